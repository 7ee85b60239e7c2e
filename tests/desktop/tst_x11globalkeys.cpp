// The run keys' grab on X11 when there is no X server to grab on: nothing is
// made, and nothing is read from a connection that is not there.

#include "desktop/X11GlobalKeys.h"

#include <QTest>

#include <xcb/xcb.h>

#include <memory>

class TestX11GlobalKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noServerNoGrab_data();
    void noServerNoGrab();
};

void TestX11GlobalKeys::noServerNoGrab_data()
{
    QTest::addColumn<QByteArray>("display"); // to connect to; empty: no connection at all
    QTest::newRow("no connection") << QByteArray();
    QTest::newRow("a connection that failed") << QByteArray("no display here");
}

void TestX11GlobalKeys::noServerNoGrab()
{
    QFETCH(QByteArray, display);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(
        display.isEmpty() ? nullptr : xcb_connect(display.constData(), nullptr), xcb_disconnect);
    QVERIFY(!X11GlobalKeys::onConnection(connection.get()));
}

QTEST_APPLESS_MAIN(TestX11GlobalKeys)
#include "tst_x11globalkeys.moc"
