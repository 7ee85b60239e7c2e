/*
 * Runs a dbus-daemon and takes the address it prints; address is empty until start() succeeds, and
 * stop() waits for the daemon to end.
 */
#pragma once

#include <QProcess>
#include <QString>

// A private session bus for the test.
class PrivateBus
{
public:
    bool start()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted())
            return false;
        // At most 100 waits of 100 ms, ten seconds; no line by then leaves address empty and
        // start() false.
        for (int i = 0; i < 100 && !m_daemon.canReadLine(); ++i)
            m_daemon.waitForReadyRead(100);
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    void stop()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    qint64 pid() const { return m_daemon.processId(); }

    QString address;

private:
    QProcess m_daemon;
};
