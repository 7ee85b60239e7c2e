#include "update/VersionFetch.h"

#include "desktop/WebAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// The system's proxy settings for this manager alone, without changing the
// application-wide proxy that other code may rely on.
class SystemProxies : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

bool answered(const QNetworkReply &reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    // An error status still comes with a page, which is searched like any answer.
    const int error = reply.error();
    return error == QNetworkReply::NoError
        || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

} // namespace

VersionFetch::VersionFetch(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setProxyFactory(new SystemProxies);
    m_deadline.setSingleShot(true);
    QObject::connect(&m_deadline, &QTimer::timeout, this, [this] { finish({LatestRelease::NoConnection, {}}); });
}

VersionFetch::~VersionFetch()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool VersionFetch::start(const QString &address, Done done)
{
    if (isRunning())
        return false;
    m_done = std::move(done);
    m_body.clear();
    if (!IsWebAddress(address)) {
        // Nothing else is fetched or opened; the answer still comes from the event loop.
        QTimer::singleShot(0, this, [this] { finish({LatestRelease::NoConnection, {}}); });
        return true;
    }
    QNetworkRequest request{QUrl(address, QUrl::StrictMode)};
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects to http or https only, never from https down to http; a loop
    // ends at the bound as a failed connection.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    m_reply = m_manager->get(request);
    // What lies beyond the bound is never read, so never held either.
    m_reply->setReadBufferSize(VersionText::MaxBytes);
    QObject::connect(m_reply, &QNetworkReply::readyRead, this, &VersionFetch::readBody);
    QObject::connect(m_reply, &QNetworkReply::finished, this, &VersionFetch::replyFinished);
    m_deadline.start(m_timeout);
    return true;
}

void VersionFetch::readBody()
{
    if (!m_reply)
        return;
    while (m_reply && m_reply->bytesAvailable() > 0) {
        if (!m_body.append(m_reply->read(VersionText::MaxBytes - m_body.bytes().size()))) {
            // Bound reached: what came is all that is searched.
            finish(m_body.latest());
            return;
        }
    }
}

void VersionFetch::replyFinished()
{
    if (!m_reply)
        return;
    readBody();
    if (!m_reply)
        return;
    finish(answered(*m_reply) ? m_body.latest() : LatestRelease{LatestRelease::NoConnection, {}});
}

void VersionFetch::finish(const LatestRelease &result)
{
    m_deadline.stop();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_body.clear();
    // Taken first, so that the answer may start the next fetch.
    const Done done = std::exchange(m_done, nullptr);
    if (done)
        done(result);
}
