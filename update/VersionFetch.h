#pragma once

#include "update/LatestRelease.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// One fetch of the version-information text at a time, on the event loop, so
// the windows stay painted and answer while the server is slow. Every way an
// answer can fail to come ends in NoConnection: a refused connection, an
// unknown host, TLS, too many redirects, no whole answer within the time-out.
class VersionFetch : public QObject
{
public:
    using Done = std::function<void(const LatestRelease &)>;

    static constexpr std::chrono::milliseconds DefaultTimeout{15000};
    static constexpr int MaxRedirects = 5;
    static QByteArray userAgent() { return QByteArrayLiteral("QuorvalineLt.exe"); }

    explicit VersionFetch(QObject *parent = nullptr);
    ~VersionFetch() override;

    // The whole answer must have come within this time.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    // Starts fetching the address; done runs once, from the event loop, with the
    // result. False, and nothing started, while a fetch is still running.
    bool start(const QString &address, Done done);
    bool isRunning() const { return bool(m_done); }

private:
    void readBody();
    void replyFinished();
    void finish(const LatestRelease &result);

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
    VersionText m_body;
    Done m_done;
};
