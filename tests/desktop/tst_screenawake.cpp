// Keeping the screen awake, against desktop services that this test puts on a
// session bus of its own: which service is asked, what is released and when.

#include "desktop/ScreenAwake.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QTest>
#include <QVariantMap>

namespace {

// A fake answers to its name only in the tests that offer() it, though its object stays registered
// for the whole run.
const QString ScreenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");
const QString PortalName = QStringLiteral("org.freedesktop.portal.Desktop");

} // namespace

// org.freedesktop.ScreenSaver; refuses every Inhibit when told to.
class FakeScreenSaver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;
    bool refuse = false;
    int refuseFrom = 0;  // from this Inhibit on (counting from 1), refuse; 0 never
    uint nextCookie = 7; // each Inhibit its own cookie

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls << QStringLiteral("Inhibit %1: %2").arg(application, reason);
        // The call is logged first, so the size includes it: with refuseFrom 2 the first Inhibit
        // makes it 1 and is granted, the second makes it 2 and is refused. UnInhibit entries count
        // as well.
        if (refuse || (refuseFrom > 0 && calls.size() >= refuseFrom))
            sendErrorReply(QDBusError::NotSupported, QStringLiteral("not here"));
        // Reached after an error reply too: Qt then drops the return value, but the cookie is used
        // up.
        return nextCookie++;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
};

// The portal's request object, which Close ends.
class FakeRequest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    explicit FakeRequest(QStringList &calls) : m_calls(calls) {}

public Q_SLOTS:
    void Close() { m_calls << QStringLiteral("Close"); }

private:
    // The portal's own list, so that a Close stands in order after the Inhibit it ends.
    QStringList &m_calls;
};

// org.freedesktop.portal.Inhibit on the portal's desktop object.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

public:
    QStringList calls;

public Q_SLOTS:
    QDBusObjectPath Inhibit(const QString &window, uint flags, const QVariantMap &options)
    {
        calls << QStringLiteral("Inhibit '%1' %2 %3").arg(window).arg(flags).arg(options.value(QStringLiteral("reason")).toString());
        // The path where initTestCase registers m_request, so that a Close on this handle reaches
        // it.
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/1/t"));
    }
};

// The fakes sit on one connection for the whole run, while each test gives ScreenAwake a
// connection of its own, as a separate program would have. Both ends share this thread: a fake can
// answer only while a test runs the event loop, in a QTRY_ macro or qWait, so calls made back to
// back all go out before the first answer.
class TestScreenAwake : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void screenSaverServiceFirst();
    void portalWhenTheServiceRefuses();
    void portalAlone();
    void nothingOffered();
    void stoppedBeforeTheAnswer();
    void goneAgainBeforeTheAnswer();
    void secondAskRefusedWhileTheFirstHolds();

private:
    void offer(const QString &name);

    QProcess m_daemon;
    QString m_address;
    // QDBusConnection has no default constructor; initTestCase puts the connected one here.
    QDBusConnection m_desktop{QString()};
    FakeScreenSaver m_saver;
    FakePortal m_portal;
    // Must stay below m_portal: members are made in the order they are declared, and this one
    // takes a reference into it.
    FakeRequest m_request{m_portal.calls};
    QStringList m_offered;
    int m_connections = 0;
};

void TestScreenAwake::initTestCase()
{
    // With --nofork the daemon stays a child that cleanupTestCase can kill; it prints the address
    // of its new bus on standard output, the only way to find that bus.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon (package dbus-daemon) is needed");
    QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 10000);
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    m_desktop = QDBusConnection::connectToBus(m_address, QStringLiteral("desktop"));
    QVERIFY(m_desktop.isConnected());
    // Objects go up once, without a bus name; offer() adds the names test by test.
    QVERIFY(m_desktop.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &m_saver,
                                     QDBusConnection::ExportAllSlots));
    QVERIFY(m_desktop.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal,
                                     QDBusConnection::ExportAllSlots));
    QVERIFY(m_desktop.registerObject(QStringLiteral("/org/freedesktop/portal/desktop/request/1/t"), &m_request,
                                     QDBusConnection::ExportAllSlots));
}

void TestScreenAwake::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    m_daemon.kill();
    m_daemon.waitForFinished();
}

void TestScreenAwake::init()
{
    m_saver.calls.clear();
    m_saver.refuse = false;
    m_saver.refuseFrom = 0;
    // Each test starts from cookie 7 again, so "UnInhibit 7" can be expected whichever tests ran
    // before.
    m_saver.nextCookie = 7;
    m_portal.calls.clear();
}

void TestScreenAwake::cleanup()
{
    // Qt Test calls this after a failed test too, so no name is left over for the next one.
    for (const QString &name : std::as_const(m_offered))
        m_desktop.unregisterService(name);
    m_offered.clear();
}

void TestScreenAwake::offer(const QString &name)
{
    // On failure QVERIFY leaves only this function: the name is not noted for cleanup, and the
    // calling test is marked failed but runs on.
    QVERIFY(m_desktop.registerService(name));
    m_offered << name;
}

void TestScreenAwake::screenSaverServiceFirst()
{
    offer(ScreenSaverName);
    offer(PortalName);
    {
        // The connection name must be new: for a name in use, connectToBus gives back the existing
        // connection.
        ScreenAwake awake(QDBusConnection::connectToBus(m_address, QStringLiteral("program1")));
        awake.hold();
        QTRY_COMPARE(awake.way(), ScreenAwake::Way::ScreenSaverService);
        awake.hold(); // a second Go-like call asks nothing more
        // Gives a second Inhibit, if one was sent, the time to arrive and be logged.
        QTest::qWait(100);
        QCOMPARE(m_saver.calls, QStringList{QStringLiteral("Inhibit %1: Showing subtitles")
                                                .arg(QCoreApplication::applicationName())});
        awake.release();
        QTRY_COMPARE(m_saver.calls.size(), 2);
        QCOMPARE(m_saver.calls.last(), QStringLiteral("UnInhibit 7"));
        QCOMPARE(awake.way(), ScreenAwake::Way::Nothing);
        QVERIFY(m_portal.calls.isEmpty());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("program1"));
}

void TestScreenAwake::portalWhenTheServiceRefuses()
{
    offer(ScreenSaverName);
    offer(PortalName);
    m_saver.refuse = true;
    {
        ScreenAwake awake(QDBusConnection::connectToBus(m_address, QStringLiteral("program2")));
        awake.hold();
        // The service is on the bus and answers with an error; that answer, not a missing name,
        // has to lead to the portal.
        QTRY_COMPARE(awake.way(), ScreenAwake::Way::Portal);
        QCOMPARE(m_portal.calls, QStringList{QStringLiteral("Inhibit '' 8 Showing subtitles")});
    } // the end of the program lets go
    // Inhibit and Close share one list, hence 2. Waited for, since the call made as awake went
    // away may still be on the bus.
    QTRY_COMPARE(m_portal.calls.size(), 2);
    QCOMPARE(m_portal.calls.last(), QStringLiteral("Close"));
    QDBusConnection::disconnectFromBus(QStringLiteral("program2"));
}

void TestScreenAwake::portalAlone()
{
    offer(PortalName);
    ScreenAwake awake(QDBusConnection::connectToBus(m_address, QStringLiteral("program3")));
    awake.hold();
    QTRY_COMPARE(awake.way(), ScreenAwake::Way::Portal);
    awake.release();
    QTRY_COMPARE(m_portal.calls.size(), 2);
    QVERIFY(m_saver.calls.isEmpty());
}

void TestScreenAwake::nothingOffered()
{
    // No service on the bus, and no X server on this platform: nothing to ask.
    ScreenAwake awake(QDBusConnection::connectToBus(m_address, QStringLiteral("program4")));
    awake.hold();
    // held() tells what was asked for, way() what was obtained, so true and Nothing go together
    // here.
    QVERIFY(awake.held());
    QTest::qWait(100);
    QCOMPARE(awake.way(), ScreenAwake::Way::Nothing);
    awake.release();
    QVERIFY(!awake.held());
    QVERIFY(m_saver.calls.isEmpty() && m_portal.calls.isEmpty());
}

void TestScreenAwake::stoppedBeforeTheAnswer()
{
    offer(ScreenSaverName);
    ScreenAwake awake(QDBusConnection::connectToBus(m_address, QStringLiteral("program5")));
    awake.hold();
    awake.release(); // Go, then stop before the desktop has answered
    // The grant of cookie 7 comes when nobody wants it any more and has to be handed back: one
    // Inhibit, one UnInhibit.
    QTRY_COMPARE(m_saver.calls.size(), 2);
    QCOMPARE(m_saver.calls.last(), QStringLiteral("UnInhibit 7"));
    QCOMPARE(awake.way(), ScreenAwake::Way::Nothing);
}

void TestScreenAwake::goneAgainBeforeTheAnswer()
{
    offer(ScreenSaverName);
    ScreenAwake awake(QDBusConnection::connectToBus(m_address, QStringLiteral("program6")));
    // Go, stop and Go again before the desktop has answered: two Inhibits are
    // granted, and both must be let go by the end of the run.
    awake.hold();
    awake.release();
    awake.hold();
    // Filtering on "Inhibit" would match the UnInhibit entries as well; the reason text stands in
    // the asks alone.
    QTRY_COMPARE(m_saver.calls.filter(QStringLiteral(": Showing subtitles")).size(), 2);
    QTRY_COMPARE(awake.way(), ScreenAwake::Way::ScreenSaverService);
    awake.release();
    QTRY_COMPARE(m_saver.calls.filter(QStringLiteral("UnInhibit")).size(), 2);
    QStringList released = m_saver.calls.filter(QStringLiteral("UnInhibit"));
    // Either cookie may be let go first.
    released.sort();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(released, (QStringList{QStringLiteral("UnInhibit 7"), QStringLiteral("UnInhibit 8")}));
    QCOMPARE(awake.way(), ScreenAwake::Way::Nothing);
    QDBusConnection::disconnectFromBus(QStringLiteral("program6"));
}

void TestScreenAwake::secondAskRefusedWhileTheFirstHolds()
{
    offer(ScreenSaverName);
    offer(PortalName);
    // The first ask gets cookie 7, the second an error.
    m_saver.refuseFrom = 2;
    ScreenAwake awake(QDBusConnection::connectToBus(m_address, QStringLiteral("program7")));
    awake.hold();
    awake.release();
    awake.hold();
    QTRY_COMPARE(m_saver.calls.filter(QStringLiteral(": Showing subtitles")).size(), 2);
    QTRY_COMPARE(awake.way(), ScreenAwake::Way::ScreenSaverService);
    // Time for a portal call to show up, had the refusal led to one.
    QTest::qWait(200);
    // The first grant holds the screen: the refusal asks nothing else.
    QVERIFY2(m_portal.calls.isEmpty(), qPrintable(m_portal.calls.join(u',')));
    awake.release();
    // Cookie 7 is the only one granted, so it is the only one to give back.
    QTRY_COMPARE(m_saver.calls.last(), QStringLiteral("UnInhibit 7"));
    QDBusConnection::disconnectFromBus(QStringLiteral("program7"));
}

// A QCoreApplication is enough: D-Bus and QProcess need its event loop, not a display.
QTEST_GUILESS_MAIN(TestScreenAwake)
#include "tst_screenawake.moc"
