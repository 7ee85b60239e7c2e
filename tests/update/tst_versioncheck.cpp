// The update check without a display: reading the version text, and fetching it
// from a server on the loopback address that the test runs itself.

#include "../common/LoopbackHttp.h"

#include "desktop/WebAddress.h"
#include "update/LatestRelease.h"
#include "update/VersionFetch.h"

#include <QTest>

using namespace std::chrono_literals;

// Exercises the update check at two levels. Table-driven tests pass bytes straight to the reader,
// the bounded buffer, the answer text and the address test. The fetch tests send the same kind of
// body through a real HTTP exchange on the event loop and expect the same release kinds to come
// out. Each network test sets up its own server before starting a fetch, then compares what the
// callback stored in a Fetched record. A row of data names the expected kind and, where used, the
// six characters taken as the release.
Q_DECLARE_METATYPE(LatestRelease::Kind)
Q_DECLARE_METATYPE(LoopbackHttp::Behaviour)

namespace {

// The token, four characters, then the release: the layout the server publishes.
QByteArray line(const char *release)
{
    // The token takes 12 bytes and the separator 4, so the release starts 16 bytes after the token
    // does. With a six-digit release the whole line is 22 bytes, a size some rows below rely on.
    return QByteArray("QuorvalineLt v. ") + release;
}

QByteArray binary(int size)
{
    // Gives repeatable bytes that cover every value, zero and those above 127 included: 37 is odd,
    // so the sequence 11, 48, 85 and so on visits all 256 values before it repeats. Neighbours
    // always differ by 37 modulo 256, while 'Q' and 'u' differ by 36, so the token can never
    // appear in it by chance.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 37 + 11) & 0xFF);
    return bytes;
}

// Runs one fetch to its end on the event loop.
struct Fetched
{
    bool done = false;
    // Counted apart from done, so that a callback which fires twice is noticed.
    int calls = 0;
    LatestRelease result;
};

// Starts a fetch and spins the event loop until the callback has run. False means that the start
// was refused or that 60 seconds passed. The callback writes through a reference, so the caller's
// record must still exist when it fires. Tests call this as ::fetch, because inside the class the
// plain name finds the test slot instead.
bool fetch(VersionFetch &fetcher, const QString &address, Fetched &out)
{
    const bool started = fetcher.start(address, [&out](const LatestRelease &r) {
        out.done = true;
        ++out.calls;
        out.result = r;
    });
    return started && QTest::qWaitFor([&out] { return out.done; }, 60000);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot whose name ends in _data
// is not a test: it fills the table for the slot it is named after, which then runs once per row.
class TestVersionCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readLatest_data();
    void readLatest();
    void piecesAndTheBound_data();
    void piecesAndTheBound();
    void answers_data();
    void answers();
    void webAddresses_data();
    void webAddresses();

    void fetch_data();
    void fetch();
    void refusedConnection();
    void notAWebAddress_data();
    void notAWebAddress();
    void tlsFailure();
    void redirectToAnotherScheme();
    void requestHeaders();
    void secondStartWhileRunning();
    void timeoutIsASetting();
};

// Runs once, before the first test. Both letter cases are cleared because environment names are
// case-sensitive on Unix.
void TestVersionCheck::initTestCase()
{
    // The loopback server is reached directly, whatever proxy the machine names.
    for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}

void TestVersionCheck::readLatest_data()
{
    // A plain string literal streamed into a row is stored as a QString, so values for this column
    // must be wrapped in QByteArray or the types will not match.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<LatestRelease::Kind>("kind");
    QTest::addColumn<QString>("characters");

    QTest::newRow("token absent") << QByteArray("no release here") << LatestRelease::NoNewer << QString();
    QTest::newRow("empty body") << QByteArray() << LatestRelease::NoNewer << QString();
    QTest::newRow("other letter case") << QByteArray("quorvalinelt v. 201302") << LatestRelease::NoNewer
                                       << QString();
    // This row and the next pin the threshold: 201301 itself gives no newer release, 201302 is the
    // first that does.
    QTest::newRow("201301 is not newer") << line("201301") << LatestRelease::NoNewer << QString();
    QTest::newRow("201302 is newer") << line("201302") << LatestRelease::Newer << "201302";
    QTest::newRow("older") << line("201212") << LatestRelease::NoNewer << QString();
    // Exactly six characters are taken after the separator, so the line end and whatever follows
    // do not spoil the number.
    QTest::newRow("text after the number") << line("201402\r\nnotes") << LatestRelease::Newer << "201402";
    QTest::newRow("body shorter than 255 bytes") << QByteArray("Latest: QuorvalineLt v. 201310.\n")
                                                 << LatestRelease::Newer << "201310";
    QTest::newRow("token past byte 255") << QByteArray(300, 'x') + line("201305") << LatestRelease::Newer
                                         << "201305";
    // The search stops at the first token. Its 201301 decides, although the later 209912 would
    // count as newer.
    QTest::newRow("first token counts") << line("201301") + line("209912") << LatestRelease::NoNewer << QString();
    // When the body ends early, the missing characters are filled with zero characters up to six.
    // The explicit length 6 keeps them in the expected string, which would otherwise end at the
    // first zero.
    QTest::newRow("token at the very end, three digits after the offset")
        << line("201") << LatestRelease::Unreadable << QString::fromLatin1("201\0\0\0", 6);
    QTest::newRow("token alone at the end") << QByteArray("xxQuorvalineLt") << LatestRelease::Unreadable
                                            << QString(6, QChar(0));
    QTest::newRow("not a number") << line("20a302") << LatestRelease::Unreadable << "20a302";
    QTest::newRow("space inside") << line("2013 2") << LatestRelease::Unreadable << "2013 2";
    // Read as hexadecimal this would be 1048575, well above the threshold, so accepting that
    // notation would report a newer release.
    QTest::newRow("hexadecimal is no decimal number") << line("$FFFFF") << LatestRelease::Unreadable
                                                      << "$FFFFF";
    // Leading spaces are tolerated, unlike a space inside the number: this reads as 2014, which is
    // below 201301.
    QTest::newRow("leading spaces") << line("  2014") << LatestRelease::NoNewer << QString();
    QTest::newRow("negative") << line("-00001") << LatestRelease::NoNewer << QString();
    // Zero bytes must not end the search as they would end a C string.
    QTest::newRow("zero bytes before the token") << QByteArray(20, '\0') + line("201302") << LatestRelease::Newer
                                                 << "201302";
    QTest::newRow("binary without the token") << binary(4096) << LatestRelease::NoNewer << QString();
    QTest::newRow("binary around the token") << binary(700) + line("201302") + binary(900)
                                             << LatestRelease::Newer << "201302";
    // Each byte becomes one character, so bytes above 127 come back unchanged in the characters
    // reported.
    QTest::newRow("Latin-1 bytes in the number") << line("2013\xe9\xff") << LatestRelease::Unreadable
                                                 << QString::fromLatin1("2013\xe9\xff");
}

void TestVersionCheck::readLatest()
{
    QFETCH(QByteArray, body);
    const LatestRelease found = ReadLatestRelease(body);
    QTEST(found.kind, "kind");
    QTEST(found.characters, "characters");
}

void TestVersionCheck::piecesAndTheBound_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<bool>("full");
    QTest::addColumn<LatestRelease::Kind>("kind");

    QTest::newRow("several pieces") << QList<QByteArray>{"Quorva", "lineLt v", ". 2013", "02", "\n"} << false
                                    << LatestRelease::Newer;
    QTest::newRow("a piece per byte")
        << [] {
               QList<QByteArray> bytes;
               // Splits the 22-byte line into 22 pieces, so the token and the number are both
               // assembled across appends.
               for (char c : line("201302"))
                   bytes << QByteArray(1, c);
               return bytes;
           }()
        << false << LatestRelease::Newer;
    // One piece that fills the buffer exactly, leaving no room for anything after it.
    const QByteArray big(VersionText::MaxBytes, 'x');
    QTest::newRow("token at the start of a huge body") << QList<QByteArray>{line("201302"), big, big} << true
                                                       << LatestRelease::Newer;
    QTest::newRow("token after the bound is never read") << QList<QByteArray>{big, line("201302")} << true
                                                         << LatestRelease::NoNewer;
    // Only 20 of the line's 22 bytes fit: 12 for the token, 4 for the separator and 4 digits. The
    // reader sees 2013 without its last two digits and must call it unreadable, not take 2013 for
    // an old release.
    QTest::newRow("number cut by the bound")
        << QList<QByteArray>{QByteArray(VersionText::MaxBytes - 20, 'x'), line("201302")} << true
        << LatestRelease::Unreadable;
}

void TestVersionCheck::piecesAndTheBound()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, full);
    VersionText text;
    bool more = true;
    for (const QByteArray &piece : pieces)
        more = text.append(piece);
    QCOMPARE(text.isFull(), full);
    // The last append tells whether more bytes are wanted, which must agree with the buffer not
    // being full.
    QCOMPARE(more, !full);
    QCOMPARE_LE(text.bytes().size(), VersionText::MaxBytes);
    QTEST(text.latest().kind, "kind");
}

void TestVersionCheck::answers_data()
{
    QTest::addColumn<LatestRelease>("release");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("offerDownload");
    QTest::addColumn<bool>("isError");
    // A default-constructed release gives the same answer as finding nothing newer.
    QTest::newRow("not found") << LatestRelease{} << "A newly version of Quorvaline Lite was not found." << false
                               << false;
    // A failed connection has its own message but is not flagged as an error; of these rows only
    // the unreadable number is.
    QTest::newRow("connection failed")
        << LatestRelease{LatestRelease::NoConnection, {}}
        << "Server connection failed. Please check your Internet connection and try again!" << false << false;
    // The six digits are shown as year and month, 201302 becoming 2013.02, and this is the one row
    // that offers the download.
    QTest::newRow("newer") << LatestRelease{LatestRelease::Newer, QStringLiteral("201302")}
                           << "A newly version 2013.02 of Quorvaline Lite is available on the home page. "
                              "Press 'Download' button to download it right now."
                           << true << false;
    QTest::newRow("unreadable") << LatestRelease{LatestRelease::Unreadable, QStringLiteral("20a302")}
                                << "The version information could not be read: the server's release number "
                                   "is not a number."
                                << false << true;
}

void TestVersionCheck::answers()
{
    QFETCH(LatestRelease, release);
    const NewVersionAnswer answer = AnswerFor(release);
    QTEST(answer.message, "message");
    QTEST(answer.offerDownload, "offerDownload");
    QTEST(answer.isError, "isError");
}

void TestVersionCheck::webAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("http") << "http://127.0.0.1:8000/version.txt" << true;
    // The scheme is compared without regard to letter case.
    QTest::newRow("https in capitals") << "HTTPS://www.quorvaline.com/version.txt" << true;
    QTest::newRow("ftp") << "ftp://127.0.0.1/version.txt" << false;
    QTest::newRow("file") << "file:///etc/hostname" << false;
    QTest::newRow("no scheme") << "127.0.0.1/version.txt" << false;
    QTest::newRow("no host") << "http:///version.txt" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
}

void TestVersionCheck::webAddresses()
{
    QFETCH(QString, address);
    QTEST(IsWebAddress(address), "web");
}

void TestVersionCheck::fetch_data()
{
    QTest::addColumn<LoopbackHttp::Behaviour>("behaviour");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<LatestRelease::Kind>("kind");
    QTest::addColumn<QString>("characters");

    using B = LoopbackHttp::Behaviour;
    const QString v = QStringLiteral("/version.txt");
    QTest::newRow("newer") << B::Answer << v << 200 << line("201302\r\n") << 0 << LatestRelease::Newer << "201302";
    QTest::newRow("same") << B::Answer << v << 200 << line("201301\r\n") << 0 << LatestRelease::NoNewer << QString();
    QTest::newRow("older") << B::Answer << v << 200 << line("201112\r\n") << 0 << LatestRelease::NoNewer
                           << QString();
    QTest::newRow("no token") << B::Answer << v << 200 << QByteArray("Welcome!") << 0 << LatestRelease::NoNewer
                              << QString();
    QTest::newRow("wrong case") << B::Answer << v << 200 << QByteArray("QUORVALINELT v. 201302") << 0
                                << LatestRelease::NoNewer << QString();
    QTest::newRow("not a number") << B::Answer << v << 200 << line("2013x2") << 0 << LatestRelease::Unreadable
                                  << "2013x2";
    QTest::newRow("404 page") << B::Answer << v << 404 << QByteArray("<h1>Not Found</h1>") << 0
                              << LatestRelease::NoNewer << QString();
    // The status code does not decide the result: the body of an error page is read like any
    // other, so a release named there counts.
    QTest::newRow("404 page naming a release") << B::Answer << v << 404 << line("201302") << 0
                                               << LatestRelease::Newer << "201302";
    QTest::newRow("500 page") << B::Answer << v << 500 << QByteArray("oops") << 0 << LatestRelease::NoNewer
                              << QString();
    // The token starts at byte 400 and the number at byte 416. Cut every seven bytes, the token
    // breaks at byte 406 and the number at byte 420, so neither arrives whole in one piece.
    QTest::newRow("body in several pieces") << B::Answer << v << 200 << QByteArray(400, ' ') + line("201302")
                                            << 7 << LatestRelease::Newer << "201302";
    QTest::newRow("huge body, token at its start")
        << B::Answer << v << 200 << line("201302") + QByteArray(8 << 20, 'x') << 0 << LatestRelease::Newer
        << "201302";
    // This body has no end, so the fetch has to finish by itself once it has read enough, and that
    // counts as a proper answer. The next row shows the same without a token: no newer release,
    // not a failed connection.
    QTest::newRow("endless body, token at its start")
        << B::Endless << v << 200 << line("201302") << 0 << LatestRelease::Newer << "201302";
    QTest::newRow("endless body without the token") << B::Endless << v << 200 << QByteArray() << 0
                                                    << LatestRelease::NoNewer << QString();
    QTest::newRow("binary body") << B::Answer << v << 200 << binary(3000) + line("201302") + binary(100) << 0
                                 << LatestRelease::Newer << "201302";
    QTest::newRow("binary body without the token") << B::Answer << v << 200 << binary(5000) << 0
                                                   << LatestRelease::NoNewer << QString();
    QTest::newRow("redirect loop") << B::RedirectLoop << v << 200 << QByteArray() << 0
                                   << LatestRelease::NoConnection << QString();
    QTest::newRow("three redirects") << B::Redirects << "/hop3" << 200 << line("201302") << 0
                                     << LatestRelease::Newer << "201302";
    // Five redirects are the most that are followed; the sixth in the next row turns the result
    // into a failed connection.
    QTest::newRow("five redirects") << B::Redirects << "/hop5" << 200 << line("201302") << 0
                                    << LatestRelease::Newer << "201302";
    QTest::newRow("six redirects") << B::Redirects << "/hop6" << 200 << line("201302") << 0
                                   << LatestRelease::NoConnection << QString();
    QTest::newRow("never answers") << B::Silent << v << 200 << QByteArray() << 0 << LatestRelease::NoConnection
                                   << QString();
    // The body names a newer release, yet an answer cut off by the time-out is reported as no
    // connection and its partial text is not used.
    QTest::newRow("answer never completes") << B::Stalls << v << 200 << line("201302") << 0
                                            << LatestRelease::NoConnection << QString();
}

void TestVersionCheck::fetch()
{
    QFETCH(LoopbackHttp::Behaviour, behaviour);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, pieceSize);
    LoopbackHttp server;
    server.answer(body, status);
    server.behave(behaviour);
    server.setPieceSize(pieceSize);
    VersionFetch fetcher;
    // Only a server that never completes its answer waits for the time-out;
    // everything else ends on its own, so no other row depends on it.
    if (behaviour == LoopbackHttp::Behaviour::Silent || behaviour == LoopbackHttp::Behaviour::Stalls)
        fetcher.setTimeout(300ms);
    Fetched out;
    QVERIFY(::fetch(fetcher, server.url(path), out));
    QTEST(out.result.kind, "kind");
    QTEST(out.result.characters, "characters");
    QVERIFY(!fetcher.isRunning());
    QTest::qWait(50); // nothing more arrives after the answer
    QCOMPARE(out.calls, 1);
}

void TestVersionCheck::refusedConnection()
{
    quint16 port = 0;
    {
        LoopbackHttp closed;
        // The port number is kept while the server is destroyed at the end of this block, which
        // leaves a port where nothing should be listening.
        port = closed.port();
    }
    VersionFetch fetcher;
    Fetched out;
    QVERIFY(::fetch(fetcher, QStringLiteral("http://127.0.0.1:%1/version.txt").arg(port), out));
    QCOMPARE(out.result.kind, LatestRelease::NoConnection);
}

void TestVersionCheck::notAWebAddress_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("ftp") << "ftp";
    QTest::newRow("file") << "file";
    QTest::newRow("no scheme") << "";
}

void TestVersionCheck::notAWebAddress()
{
    QFETCH(QString, scheme);
    LoopbackHttp server;
    server.answer(line("201302"));
    // Drops the scheme but keeps host, port and path, so each row aims at a server that is really
    // running. If the scheme were ignored, the request would arrive and be counted.
    QString address = server.url().mid(server.url().indexOf(QStringLiteral("127.0.0.1")));
    if (!scheme.isEmpty())
        address = scheme + QStringLiteral("://") + address;
    VersionFetch fetcher;
    Fetched out;
    // An unusable address is still accepted by start and reported through the callback. The start
    // is written out here, not left to the helper, so that the next check can run before the event
    // loop does.
    QVERIFY(fetcher.start(address, [&out](const LatestRelease &r) {
        out.done = true;
        out.result = r;
    }));
    QVERIFY(!out.done); // the answer comes from the event loop, as for every address
    QTRY_VERIFY_WITH_TIMEOUT(out.done, 60000);
    QCOMPARE(out.result.kind, LatestRelease::NoConnection);
    QCOMPARE(server.connections, 0);
}

void TestVersionCheck::tlsFailure()
{
    LoopbackHttp server; // speaks plain HTTP to a client that expects TLS
    server.answer(line("201302"));
    VersionFetch fetcher;
    Fetched out;
    QVERIFY(::fetch(fetcher, QStringLiteral("https://127.0.0.1:%1/version.txt").arg(server.port()), out));
    // The server's answer names a newer release, so any fallback to plain HTTP would show up as
    // Newer.
    QCOMPARE(out.result.kind, LatestRelease::NoConnection);
}

void TestVersionCheck::redirectToAnotherScheme()
{
    LoopbackHttp server;
    // The extra header text carries its own line end. The target is a local file, and the fetch
    // must fail instead of following it.
    server.answer(QByteArray(), 302, "Location: file:///etc/hostname\r\n");
    VersionFetch fetcher;
    Fetched out;
    QVERIFY(::fetch(fetcher, server.url(), out));
    QCOMPARE(out.result.kind, LatestRelease::NoConnection);
}

void TestVersionCheck::requestHeaders()
{
    LoopbackHttp server;
    server.answer(line("201302"));
    VersionFetch fetcher;
    Fetched out;
    QVERIFY(::fetch(fetcher, server.url(), out));
    QCOMPARE(server.requests.size(), 1);
    const QByteArray head = server.requests.constFirst();
    QVERIFY2(head.startsWith("GET /version.txt HTTP/1.1\r\n"), head.constData());
    // The line breaks on both sides make this match the whole header line, not part of a longer
    // value.
    QVERIFY2(head.contains("\r\nUser-Agent: QuorvalineLt.exe\r\n"), head.constData());
    QVERIFY2(head.contains("\r\nCache-Control: no-cache\r\n"), head.constData());
}

void TestVersionCheck::secondStartWhileRunning()
{
    LoopbackHttp server;
    // Keeps the server from answering until release is called, so the first fetch is certain to be
    // running when the second is tried.
    server.behave(LoopbackHttp::Behaviour::Held);
    VersionFetch fetcher;
    Fetched first, second;
    QVERIFY(fetcher.start(server.url(), [&first](const LatestRelease &r) {
        first.done = true;
        ++first.calls;
        first.result = r;
    }));
    QVERIFY(fetcher.isRunning());
    // The refused start returns false and drops its callback: second.calls stays 0 and the server
    // sees no further connection.
    QVERIFY(!fetcher.start(server.url(), [&second](const LatestRelease &) { ++second.calls; }));
    // Waits until the request has arrived, since the answer is to be released to a client already
    // waiting for it.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 60000);
    server.answer(line("201302"));
    server.release();
    QTRY_VERIFY_WITH_TIMEOUT(first.done, 60000);
    QCOMPARE(first.result.kind, LatestRelease::Newer);
    QCOMPARE(first.calls, 1);
    QCOMPARE(second.calls, 0);
    QCOMPARE(server.connections, 1);
    // Once the first has ended, the next check runs.
    server.behave(LoopbackHttp::Behaviour::Answer);
    server.answer(line("201301"));
    // The same fetcher is used again, which shows that a finished fetch leaves it ready for
    // another. The count of 2 covers both fetches.
    Fetched third;
    QVERIFY(::fetch(fetcher, server.url(), third));
    QCOMPARE(third.result.kind, LatestRelease::NoNewer);
    QCOMPARE(server.connections, 2);
}

void TestVersionCheck::timeoutIsASetting()
{
    VersionFetch fetcher;
    QCOMPARE(fetcher.timeout(), 15000ms);
    fetcher.setTimeout(250ms);
    QCOMPARE(fetcher.timeout(), 250ms);
}

// Creates a QCoreApplication, which gives the network code its event loop without needing a
// display. The moc output is included below because the class with Q_OBJECT is defined in a source
// file, and it has to come after that definition.
QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
