// The run keys through the desktop portal, against a portal of our own on a
// private session bus: the session, the keys asked for, Activated, the keys the
// desktop refuses, and closing the session when the run stops, also when the
// desktop answers only after the stop or after the next Go.

#include "desktop/PortalGlobalKeys.h"
#include "desktop/PortalShortcut.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QProcess>
#include <QTest>
#include <QThread>

namespace {

// Exercises PortalGlobalKeys over real D-Bus messages, with FakePortal answering in the desktop's
// place. initTestCase starts a private bus and puts the fake on it; each test then connects as a
// client of its own, so its calls travel to handleMessage, and results and key presses come back
// as signals. The fake's records are written on the portal's thread and read by the tests, so both
// sides take its mutex. The tests share the one fake, so what one leaves in it the next finds.
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// The desktop's side: answers every request at once (a new session only when
// told to, as a desktop that asks the user first), binds every key asked for
// but the ones it is told to refuse, and records what it was asked.
class FakePortal : public QDBusVirtualObject
{
public:
    explicit FakePortal(const QDBusConnection &bus) : m_bus(bus) {}

    QString introspect(const QString &) const override { return QString(); }

    // A request is answered in two steps: the method reply names a request object, and the result
    // follows as a Response signal on that object. Get and Close return early, so they never
    // appear in calls.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        const QString member = message.member();
        if (member == QLatin1String("Get")) {
            m_bus.send(message.createReply(QVariant::fromValue(QDBusVariant(1u))));
            return true;
        }
        // Close is sent to the session's own path, so the message path tells which session is
        // meant.
        if (member == QLatin1String("Close")) {
            QMutexLocker lock(&mutex);
            closed << message.path();
            m_bus.send(message.createReply());
            return true;
        }
        {
            // The interface's signatures, as a real portal checks them.
            QMutexLocker lock(&mutex);
            calls << member + u'(' + message.signature() + u')';
        }
        const QList<QVariant> args = message.arguments();
        const QVariantMap options = qdbus_cast<QVariantMap>(args.last());
        // A caller the bus knows as :1.42, with the token t, gets a path ending in
        // /request/1_42/t. The caller can build the same path itself and so listen for the
        // Response before it makes the call.
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString request = QStringLiteral("%1/request/%2/%3")
                                    .arg(Path, sender, options.value(QStringLiteral("handle_token")).toString());
        m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QVariantMap results;
        QMutexLocker lock(&mutex);
        // Only session answers are held back; BindShortcuts is answered at once even while
        // holdSessions is set.
        const bool later = member == QLatin1String("CreateSession") && holdSessions;
        if (member == QLatin1String("CreateSession")) {
            session = QStringLiteral("%1/session/%2/%3")
                          .arg(Path, sender, options.value(QStringLiteral("session_handle_token")).toString());
            sessions << session;
            results.insert(QStringLiteral("session_handle"), QVariant::fromValue(QDBusObjectPath(session)));
        } else if (member == QLatin1String("BindShortcuts")) {
            QList<PortalShortcut> asked, bound;
            args.at(1).value<QDBusArgument>() >> asked;
            boundSession = qdbus_cast<QDBusObjectPath>(args.at(0)).path();
            boundSessions << boundSession;
            for (const PortalShortcut &s : asked) {
                // The trigger is noted before the refusal is looked at, so a refused key is in
                // triggers but missing from the shortcuts sent back.
                triggers << s.id + u'=' + s.properties.value(QStringLiteral("preferred_trigger")).toString();
                if (!refuse.contains(s.id))
                    bound << s;
            }
            results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(bound));
        }
        QDBusMessage response =
            QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        // The code 0 means success and is sent even when keys are refused; a refusal shows only as
        // an id absent from the list.
        response << 0u << results;
        if (later)
            heldAnswers << response;
        else
            m_bus.send(response);
        return true;
    }

    // Sends the answers held back, in the order given.
    void answer(const QList<int> &order)
    {
        QMutexLocker lock(&mutex);
        // The numbers are indexes into heldAnswers in order of arrival, so {1, 0} sends the second
        // answer first. They must be in range, so the caller waits until that many sessions are
        // recorded; handleMessage records a session and holds its answer under one lock, so a
        // session seen means its answer is there.
        for (int i : order)
            m_bus.send(heldAnswers.at(i));
        heldAnswers.clear();
    }

    QMutex mutex;
    QString session, boundSession;
    QStringList calls, sessions, boundSessions, triggers, closed, refuse;
    bool holdSessions = false;
    QList<QDBusMessage> heldAnswers;

private:
    QDBusConnection m_bus;
};

} // namespace

class TestPortal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void runKeysThroughThePortal();
    void answersAfterTheStop_data();
    void answersAfterTheStop();

private:
    void activate(const QString &session, const QString &id);

    QProcess m_daemon;
    QString m_address;
    QThread m_portalThread;
    std::unique_ptr<FakePortal> m_portal;
};

void TestPortal::initTestCase()
{
    PortalShortcut::registerDBusTypes();
    // With --nofork the daemon stays the direct child of m_daemon, so terminate() reaches it at
    // the end. The address it prints on standard output is the only way the test learns where to
    // connect.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted())
        QSKIP("needs dbus-daemon");
    QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 10000);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    // The portal answers from a thread of its own, as the desktop's would from
    // its own process, so that a blocking call of ours gets its answer.
    QDBusConnection portalBus = QDBusConnection::connectToBus(m_address, QStringLiteral("portal"));
    QVERIFY(portalBus.isConnected());
    QVERIFY(portalBus.registerService(QString::fromLatin1(PortalGlobalKeys::Service)));
    m_portal = std::make_unique<FakePortal>(portalBus);
    // SubPath makes the fake answer for everything below Path too, which the Close calls on
    // session paths need.
    QVERIFY(portalBus.registerVirtualObject(Path, m_portal.get(), QDBusConnection::SubPath));
    m_portalThread.start();
    m_portal->moveToThread(&m_portalThread);
}

void TestPortal::cleanupTestCase()
{
    // The thread has to finish before its QThread is destroyed, since destroying a running one
    // aborts the program.
    m_portalThread.quit();
    m_portalThread.wait();
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

// Sends a key press as the desktop would. It goes out on the connection that owns the portal's
// service name, looked up by the name initTestCase gave it, so the client sees the portal as its
// sender.
void TestPortal::activate(const QString &session, const QString &id)
{
    QDBusMessage signal = QDBusMessage::createSignal(Path, Interface, QStringLiteral("Activated"));
    signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(0) << QVariantMap();
    QDBusConnection(QStringLiteral("portal")).send(signal);
}

void TestPortal::runKeysThroughThePortal()
{
    const QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("client"));
    QVERIFY(PortalGlobalKeys::offered(bus));
    // A name no connection was made under gives a disconnected QDBusConnection, for which the
    // portal must not be offered.
    QVERIFY(!PortalGlobalKeys::offered(QDBusConnection(QStringLiteral("no such bus"))));

    PortalGlobalKeys keys(bus);
    QStringList reports;
    keys.onReport = [&reports](const QString &text) { reports << text; };
    std::vector<RunKey> pressed;
    Hotkeys hotkeys = Hotkeys::defaults();
    hotkeys.keys[std::size_t(RunKey::Close)].chord.reset(); // turned off: not asked for
    {
        QMutexLocker lock(&m_portal->mutex);
        m_portal->refuse = QStringList{QStringLiteral("SyncHere")};
    }
    // The same object goes through two runs, to show that it can be taken again after a release.
    for (int run = 1; run <= 2; ++run) {
        {
            QMutexLocker lock(&m_portal->mutex);
            m_portal->session.clear();
            m_portal->boundSession.clear();
        }
        QCOMPARE(keys.take(hotkeys, [&pressed](RunKey k) { pressed.push_back(k); }), QString());
        // Both paths were emptied above and would match at once, hence the check that boundSession
        // is filled.
        const auto bound = [this] {
            QMutexLocker lock(&m_portal->mutex);
            return !m_portal->boundSession.isEmpty() && m_portal->boundSession == m_portal->session;
        };
        QTRY_VERIFY_WITH_TIMEOUT(bound(), 10000);
        // The count stays at 1 in the second run as well, because the refusal is not reported
        // again.
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 10000);
        QString session;
        {
            QMutexLocker lock(&m_portal->mutex);
            session = m_portal->session;
            // Six keys are expected: Close is turned off, while SyncHere is asked for although it
            // will be refused. The lists are cleared after the check so that the second run can
            // expect the same contents.
            QCOMPARE(m_portal->triggers,
                     (QStringList{"PlayPause=CTRL+ALT+p", "Earlier=CTRL+ALT+comma", "Later=CTRL+ALT+period",
                                  "PreviousCue=CTRL+ALT+bracketleft", "NextCue=CTRL+ALT+bracketright",
                                  "SyncHere=CTRL+ALT+s"}));
            m_portal->triggers.clear();
            QCOMPARE(m_portal->calls,
                     (QStringList{"CreateSession(a{sv})", "BindShortcuts(oa(sa{sv})sa{sv})"}));
            m_portal->calls.clear();
        }
        activate(session, QStringLiteral("NextCue"));
        // Each run adds two presses: the count goes to 1 and 2 in the first, to 3 and 4 in the
        // second.
        QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), std::size_t(2 * run - 1), 10000);
        QCOMPARE(pressed.back(), RunKey::NextCue);
        // This press names a session that is not ours, so it must not be counted.
        activate(QStringLiteral("/not/our/session"), QStringLiteral("PlayPause"));
        activate(session, QStringLiteral("PlayPause"));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), std::size_t(2 * run), 10000);
        QCOMPARE(pressed.back(), RunKey::PlayPause);

        // The run stops: the session is closed, and its keys do nothing more.
        keys.release();
        const auto closed = [this, &session] {
            QMutexLocker lock(&m_portal->mutex);
            return m_portal->closed.contains(session);
        };
        QTRY_VERIFY_WITH_TIMEOUT(closed(), 10000);
        activate(session, QStringLiteral("PlayPause"));
        // A press that must not come gives nothing to wait for, so the test allows a fixed time
        // for it to show up.
        QTest::qWait(200);
        QCOMPARE(pressed.size(), std::size_t(2 * run));
    }
    // The refused key is said once over both runs.
    QCOMPARE(reports, QStringList{"The desktop did not give Quorvaline the run keys for Sync here, so they work "
                                  "only inside Quorvaline."});
}

void TestPortal::answersAfterTheStop_data()
{
    QTest::addColumn<bool>("goAgain");      // Go again after the stop, before any answer
    // The length of the order is also the number of sessions the test expects to be created.
    QTest::addColumn<QList<int>>("order");  // in which the sessions' answers come
    QTest::newRow("stopped before the answer") << false << QList<int>{0};
    QTest::newRow("Go again, answers in order") << true << QList<int>{0, 1};
    QTest::newRow("Go again, the second answered first") << true << QList<int>{1, 0};
}

void TestPortal::answersAfterTheStop()
{
    QFETCH(bool, goAgain);
    QFETCH(QList<int>, order);
    {
        // With the answers held, the stop is sure to come before them, however fast the portal's
        // thread is.
        QMutexLocker lock(&m_portal->mutex);
        m_portal->holdSessions = true;
        m_portal->sessions.clear();
        m_portal->boundSessions.clear();
        m_portal->closed.clear();
        m_portal->refuse.clear();
    }
    // Returns a copy of the chosen list, made under the lock, so that the waits below can poll
    // without keeping the portal from writing.
    const auto recorded = [this](QStringList FakePortal::*list) {
        QMutexLocker lock(&m_portal->mutex);
        return (*m_portal).*list;
    };
    // connectToBus returns the existing connection when a name is already in use, so the row's tag
    // gives each row a client of its own.
    const QDBusConnection bus =
        QDBusConnection::connectToBus(m_address, QStringLiteral("late %1").arg(QTest::currentDataTag()));
    PortalGlobalKeys keys(bus);
    std::vector<RunKey> pressed;
    const auto handler = [&pressed](RunKey k) { pressed.push_back(k); };
    keys.take(Hotkeys::defaults(), handler);
    keys.release();
    if (goAgain)
        keys.take(Hotkeys::defaults(), handler);
    QTRY_COMPARE_WITH_TIMEOUT(recorded(&FakePortal::sessions).size(), order.size(), 10000);
    const QStringList sessions = recorded(&FakePortal::sessions);
    QCOMPARE(QSet<QString>(sessions.cbegin(), sessions.cend()).size(), sessions.size()); // a token each
    m_portal->answer(order);

    if (goAgain) {
        // The first session to come is bound; the other is closed at once.
        const QString kept = sessions.at(order.first());
        // For the order {1, 0} the kept session is the second one created and the stale one the
        // first.
        const QString stale = sessions.at(order.last());
        QTRY_VERIFY_WITH_TIMEOUT(recorded(&FakePortal::closed).contains(stale), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(recorded(&FakePortal::boundSessions), QStringList{kept}, 10000);
        // The stale session's key is sent first and differs from the kept one's, so if it got
        // through, PlayPause would be at the front instead of NextCue.
        activate(stale, QStringLiteral("PlayPause"));
        activate(kept, QStringLiteral("NextCue"));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), std::size_t(1), 10000);
        QCOMPARE(pressed.front(), RunKey::NextCue);
        // The kept session is closed only by this release, and the check below waits for that.
        keys.release();
    }
    // Whatever the order, every session the desktop made is closed, and only
    // the one kept was ever bound.
    QStringList all = sessions;
    all.sort();
    // The sessions close in an order that depends on the row, so both lists are sorted before they
    // are compared.
    const auto closedSorted = [&recorded] {
        QStringList closed = recorded(&FakePortal::closed);
        closed.sort();
        return closed;
    };
    QTRY_COMPARE_WITH_TIMEOUT(closedSorted(), all, 10000);
    QCOMPARE(recorded(&FakePortal::boundSessions).size(), goAgain ? 1 : 0);
    QMutexLocker lock(&m_portal->mutex);
    m_portal->holdSessions = false;
}

// The D-Bus signals and the daemon's output need an event loop, but no window is shown.
QTEST_GUILESS_MAIN(TestPortal)
#include "tst_portal.moc"
