/*
 * Runs a chain of portal calls whose outcomes arrive later as signals. take asks for a session;
 * when one arrives and m_session keeps it, bind asks for the keys in m_keys on it, and from then
 * on an Activated signal for that session is matched by name and passed to m_handler. Both calls
 * go through request, which listens on the request's path before it sends, and hands the results
 * of a success on. Refusals end in report, and a session is given up through m_session, which
 * calls closeSession.
 */
#include "desktop/PortalGlobalKeys.h"

#include "desktop/PortalShortcut.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QLoggingCategory>

#include <algorithm>

// The debug messages, such as the one for each run key pressed, stay off unless the logging rules
// turn them on.
Q_LOGGING_CATEGORY(lcKeys, "quorvaline.keys", QtInfoMsg)

namespace {

const QString Interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// Reads a path sent either as an object path or as plain text. A missing value gives an empty
// string, which take treats as no session.
QString pathText(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QDBusObjectPath>() ? value.value<QDBusObjectPath>().path()
                                                                      : value.toString();
}

} // namespace

PortalRequest::PortalRequest(const QString &path, const QDBusConnection &bus, QObject *parent)
    : QDBusAbstractInterface(QString::fromLatin1(PortalGlobalKeys::Service), path, "org.freedesktop.portal.Request",
                             bus, parent)
{
}

PortalShortcutsInterface::PortalShortcutsInterface(const QDBusConnection &bus, QObject *parent)
    : QDBusAbstractInterface(QString::fromLatin1(PortalGlobalKeys::Service), QString::fromLatin1(PortalGlobalKeys::Path),
                             "org.freedesktop.portal.GlobalShortcuts", bus, parent)
{
}

bool PortalGlobalKeys::offered(const QDBusConnection &bus)
{
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << Interface << QStringLiteral("version");
    // Blocks for two seconds at most. An error or a timeout makes the reply invalid, which counts
    // as not offered.
    const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, 2000);
    return reply.isValid() && reply.value().variant().toUInt() >= 1;
}

PortalGlobalKeys::PortalGlobalKeys(const QDBusConnection &bus) : m_bus(bus), m_portal(bus)
{
    PortalShortcut::registerDBusTypes();
    // QtDBus matches the signal's arguments by their types' names, which an
    // object path has only once registered.
    qRegisterMetaType<QDBusObjectPath>();
    const auto activated = [this](const QDBusObjectPath &session, const QString &id) {
        // A press counts only for the session held now; one still on its way from a session closed
        // since is dropped.
        if (session.path() != m_session.held().value_or(QString()) || !m_handler)
            return;
        for (const Hotkey &key : m_keys.keys) {
            if (key.name == id) {
                qCDebug(lcKeys, "run key %d", int(key.which));
                m_handler(key.which);
            }
        }
    };
    QObject::connect(&m_portal, &PortalShortcutsInterface::Activated, this,
                     [activated](const QDBusObjectPath &session, const QString &id, qulonglong, const QVariantMap &) {
                         activated(session, id);
                     });
}

PortalGlobalKeys::~PortalGlobalKeys()
{
    // LateGrant lets nothing go when it is destroyed, so a session still held has to be closed
    // here, while m_bus and the callback exist.
    release();
}

void PortalGlobalKeys::report(const QString &text)
{
    // The whole text is the key: the same refusal at the next Go is silent, while one with another
    // method or answer is still said.
    if (m_reported.contains(text))
        return; // said once a session
    m_reported.insert(text);
    qCWarning(lcKeys, "%s", qPrintable(text));
    if (onReport)
        onReport(text);
}

void PortalGlobalKeys::request(const QString &method, QList<QVariant> arguments,
                               std::function<void(const QVariantMap &)> answer)
{
    // The request's path follows from our name on the bus and the token, so the
    // answer can be listened for before the call goes out.
    const QString token = nextToken();
    // A bus name of :1.42 becomes 1_42, the form in which the portal puts the caller into the
    // request's path.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    auto *pending = new PortalRequest(
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token), m_bus, this);
    QObject::connect(pending, &PortalRequest::Response, this,
                     [this, pending, method, answer](uint response, const QVariantMap &results) {
                         pending->deleteLater();
                         // A second session refused matters nothing while the first is bound.
                         const bool session = method == QLatin1String("CreateSession");
                         if (response == 0)
                             answer(results);
                         else if (session ? m_session.awaited() : m_session.wanted())
                             report(QStringLiteral("The desktop did not give Quorvaline its run keys (%1 was "
                                                   "answered %2), so they work only inside Quorvaline.")
                                        .arg(method)
                                        .arg(response));
                     });
    QVariantMap options = arguments.takeLast().toMap();
    // This must be the token in the path listened on above, or the answer would come from an
    // object nobody listens to.
    options.insert(QStringLiteral("handle_token"), token);
    arguments << options;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                                       Interface, method);
    call.setArguments(arguments);
    // A successful return only means that the portal took the request; the outcome comes with
    // Response. After an error no Response is to be expected, so the listening object is removed
    // here instead.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [this, watcher, pending, method] {
                         watcher->deleteLater();
                         if (!watcher->isError())
                             return;
                         pending->deleteLater();
                         report(QStringLiteral("The desktop portal refused %1: %2").arg(method, watcher->error().message()));
                     });
}

QString PortalGlobalKeys::nextToken()
{
    // The count goes on from run to run, quorvaline1, quorvaline2 and so on, so a late answer to
    // an earlier request cannot be taken for the answer to a new one.
    return QStringLiteral("quorvaline%1").arg(++m_token);
}

// Returns before the desktop has answered, so the text returned is always empty and a failure
// shows later through report. The release comes first, so that the session of an earlier take is
// closed before its keys and handler are replaced.
QString PortalGlobalKeys::take(const Hotkeys &keys, Handler handler)
{
    release();
    m_keys = keys;
    m_handler = std::move(handler);
    m_session.want();
    // The desktop may answer after a stop, or after a stop and the next Go:
    // the session is bound only when none is yet, and closed otherwise.
    request(QStringLiteral("CreateSession"), {QVariantMap{{QStringLiteral("session_handle_token"), nextToken()}}},
            [this](const QVariantMap &results) {
                const QString session = pathText(results.value(QStringLiteral("session_handle")));
                // After Go, stop and Go two sessions are on their way: the first to arrive is kept
                // and bound, the second is closed by arrived. The one kept may have been asked for
                // by the earlier run, which does no harm, as bind reads the keys of the latest
                // take.
                if (!session.isEmpty() && m_session.arrived(session))
                    bind(session);
            });
    return QString();
}

void PortalGlobalKeys::bind(const QString &session)
{
    QList<PortalShortcut> shortcuts;
    for (const Hotkey &key : m_keys.keys) {
        // A key without a chord has nothing to propose as its trigger, so it is not sent, and the
        // check of the answer below does not miss it.
        if (key.chord)
            shortcuts.push_back({key.name, {{QStringLiteral("description"), key.title},
                                            {QStringLiteral("preferred_trigger"), PortalTrigger(*key.chord)}}});
    }
    // The values are wrapped with their own types, so that they go out as an object path and a
    // list of structures; a path sent as plain text would not match the method's signature.
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString(), QVariantMap()},
            [this, session](const QVariantMap &results) {
                if (m_session.held() != session)
                    return; // closed since
                QList<PortalShortcut> bound;
                // QtDBus leaves a list nested in a map undecoded, so it is read out here through
                // PortalShortcut's own operator.
                results.value(QStringLiteral("shortcuts")).value<QDBusArgument>() >> bound;
                QStringList missing;
                for (const Hotkey &key : m_keys.keys) {
                    // Success can still mean fewer keys than asked for: with three chords sent and
                    // two ids back, the title of the third goes into the report.
                    const bool given = std::any_of(bound.cbegin(), bound.cend(),
                                                   [&key](const PortalShortcut &s) { return s.id == key.name; });
                    if (key.chord && !given)
                        missing << key.title;
                }
                if (!missing.isEmpty())
                    report(QStringLiteral("The desktop did not give Quorvaline the run keys for %1, so they work "
                                          "only inside Quorvaline.")
                               .arg(missing.join(QStringLiteral(", "))));
            });
}

void PortalGlobalKeys::release()
{
    // A session still to come is closed when it arrives.
    m_session.unwant();
}

// The session is an object of its own on the bus, so Close is sent to its path and not to the
// portal's. The answer is not waited for, which lets the destructor come through here without
// blocking.
void PortalGlobalKeys::closeSession(const QString &session)
{
    m_bus.asyncCall(QDBusMessage::createMethodCall(QString::fromLatin1(Service), session,
                                                   QStringLiteral("org.freedesktop.portal.Session"),
                                                   QStringLiteral("Close")));
}
