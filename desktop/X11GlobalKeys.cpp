/*
 * Grabs global hotkeys from the X server and hands their presses to a handler. take() drops the
 * former grabs, finds a keycode for each chord, grabs it in each lock variant and returns text for
 * the user about chords newly found unusable, or an empty string. nativeEventFilter() then
 * compares presses with m_grabs and posts the handler to the event loop; while m_grabs is empty it
 * lets everything through. The connection is borrowed, and the destructor still uses it through
 * release().
 */
#include "desktop/X11GlobalKeys.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

Q_DECLARE_LOGGING_CATEGORY(lcKeys)

namespace {

constexpr quint32 NumLockKeysym = 0xff7f;
constexpr quint8 BadAccess = 10;

// Takes Mod1 for Alt and Mod4 for Meta without asking the server: Ctrl+Alt gives 4 | 8 = 12. Other
// Qt modifiers are dropped.
quint16 xModifiers(Qt::KeyboardModifiers modifiers)
{
    quint16 mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

QString chordText(const KeyChord &chord)
{
    return QKeySequence(QKeyCombination(chord.modifiers, chord.key)).toString(QKeySequence::NativeText);
}

} // namespace

X11GlobalKeys::X11GlobalKeys(xcb_connection_t *connection, quint32 root)
    : m_connection(connection), m_root(root)
{
}

std::unique_ptr<X11GlobalKeys> X11GlobalKeys::onConnection(xcb_connection_t *connection)
{
    // A connection that failed has no setup to read.
    if (!connection || xcb_connection_has_error(connection))
        return nullptr;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_screen_t *screen = setup ? xcb_setup_roots_iterator(setup).data : nullptr;
    if (!screen)
        return nullptr;
    return std::make_unique<X11GlobalKeys>(connection, screen->root);
}

X11GlobalKeys::~X11GlobalKeys()
{
    release();
    // The application object must still exist here once take() has installed the filter.
    if (m_filtering)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Gives the lowest keycode that makes keysym, or 0 when none does or the server does not answer. X
// keycodes begin at 8, so 0 is never a real one.
quint8 X11GlobalKeys::keycodeOf(quint32 keysym) const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(count)), nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per = reply->keysyms_per_keycode;
    quint8 found = 0;
    // The first two columns: the key alone and with Shift (a and A).
    for (int k = 0; k < count && !found; ++k) {
        for (int c = 0; c < qMin(per, 2); ++c) {
            // The table is flat, per keysyms for each keycode: with min_keycode 8 and per 7, k =
            // 30 and c = 0 read index 210, which belongs to keycode 38.
            if (syms[k * per + c] == keysym) {
                found = quint8(setup->min_keycode + k);
                break;
            }
        }
    }
    std::free(reply);
    return found;
}

quint16 X11GlobalKeys::maskOfKeysym(quint32 keysym) const
{
    const quint8 keycode = keycodeOf(keysym);
    if (!keycode)
        return 0;
    xcb_get_modifier_mapping_reply_t *reply =
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
    if (!reply)
        return 0;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply);
    const int per = reply->keycodes_per_modifier;
    quint16 mask = 0;
    for (int m = 0; m < 8 && !mask; ++m) {
        for (int i = 0; i < per; ++i) {
            // The mapping has 8 rows, from Shift, Lock and Control to Mod5, and the row number is
            // the bit: a key in row 4 (Mod2) gives 1 << 4 = 16.
            if (codes[m * per + i] == keycode) {
                mask = quint16(1u << m);
                break;
            }
        }
    }
    std::free(reply);
    return mask;
}

// X matches a grab's modifiers exactly, so a plain grab alone would miss the chord while CapsLock
// is on. With NumLock at 16 the list is 0, 2, 16, 18. The 0 must stay first: take() judges a chord
// by its first cookie.
std::vector<quint16> X11GlobalKeys::lockVariants() const
{
    const quint16 num = maskOfKeysym(NumLockKeysym);
    std::vector<quint16> variants{0, XCB_MOD_MASK_LOCK};
    if (num)
        variants.insert(variants.end(), {num, quint16(num | XCB_MOD_MASK_LOCK)});
    return variants;
}

QString X11GlobalKeys::take(const Hotkeys &keys, Handler handler)
{
    release();
    m_handler = std::move(handler);
    if (!m_filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
    }
    const std::vector<quint16> variants = lockVariants();
    m_ignored = 0;
    for (quint16 v : variants)
        m_ignored |= v;

    QStringList held, unmade;
    for (const Hotkey &key : keys.keys) {
        if (!key.chord)
            continue;
        const quint8 keycode = keycodeOf(key.chord->keysym);
        const QString name = QStringLiteral("%1 (%2)").arg(chordText(*key.chord), key.title);
        if (!keycode) {
            // A chord is named to the user once; later calls try it again but stay quiet.
            if (!m_reported.contains(name))
                unmade << name;
            m_reported.insert(name);
            continue;
        }
        const quint16 modifiers = xModifiers(key.chord->modifiers);
        // The requests for all variants go out before the first answer is awaited, which saves
        // waiting for the server once per variant.
        std::vector<xcb_void_cookie_t> cookies;
        for (quint16 v : variants)
            cookies.push_back(xcb_grab_key_checked(m_connection, 1, m_root, quint16(modifiers | v), keycode,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bool taken = true;
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            xcb_generic_error_t *error = xcb_request_check(m_connection, cookies[i]);
            // Only the plain chord decides: a lock variant held elsewhere costs
            // the key only while that lock is on.
            if (error && i == 0)
                taken = false;
            if (error && error->error_code != BadAccess)
                qCWarning(lcKeys, "grabbing %s failed with X error %d", qPrintable(name), error->error_code);
            std::free(error);
        }
        if (taken) {
            m_grabs.push_back({key.which, keycode, modifiers});
            continue;
        }
        // Variants may have been granted although the plain chord was refused. Left in place, they
        // would swallow the chord while a lock is on, with no entry in m_grabs to act on it.
        for (quint16 v : variants)
            xcb_ungrab_key(m_connection, keycode, m_root, quint16(modifiers | v));
        if (!m_reported.contains(name))
            held << name;
        m_reported.insert(name);
    }
    xcb_flush(m_connection);
    QStringList report;
    if (!held.isEmpty())
        report << QStringLiteral("Another program already uses %1, so %2 only inside Quorvaline.")
                      .arg(held.join(QStringLiteral(", ")),
                           held.size() == 1 ? QStringLiteral("that key works") : QStringLiteral("these keys work"));
    if (!unmade.isEmpty())
        report << QStringLiteral("No key of this keyboard makes %1.").arg(unmade.join(QStringLiteral(", ")));
    if (report.isEmpty())
        return QString();
    report << QStringLiteral("Other keys can be chosen in section Hotkeys of the settings file.");
    const QString text = report.join(u' ');
    qCWarning(lcKeys, "%s", qPrintable(text));
    return text;
}

void X11GlobalKeys::release()
{
    if (m_grabs.empty())
        return;
    const std::vector<quint16> variants = lockVariants();
    for (const Grab &grab : m_grabs) {
        for (quint16 v : variants)
            xcb_ungrab_key(m_connection, grab.keycode, m_root, quint16(grab.modifiers | v));
    }
    m_grabs.clear();
    xcb_flush(m_connection);
}

bool X11GlobalKeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_grabs.empty() || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
    // 0xff drops the mouse buttons, m_ignored the locks: state 0x114 (button 1, NumLock, Ctrl)
    // with m_ignored 0x12 leaves 0x04, the Ctrl kept in the grab.
    const quint16 modifiers = press->state & 0xff & ~m_ignored;
    for (const Grab &grab : m_grabs) {
        if (grab.keycode != press->detail || grab.modifiers != modifiers)
            continue;
        qCDebug(lcKeys, "run key %d", int(grab.which));
        // Acted on from the event loop, not from inside Qt's event handling: a
        // close hides windows and gives the keys back.
        const RunKey which = grab.which;
        // The lambda holds copies instead of this: before the timer fires, this object may be gone
        // or take() may have set another handler.
        Handler handler = m_handler;
        QTimer::singleShot(0, QCoreApplication::instance(), [handler, which] {
            if (handler)
                handler(which);
        });
        // True keeps Qt from handling the press as an ordinary key too.
        return true;
    }
    return false;
}
