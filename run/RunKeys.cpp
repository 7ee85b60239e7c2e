#include "run/RunKeys.h"

#include "settings/BandKeys.h"
#include "windows/SyncMenu.h"
#include "windows/TForm1.h"
#include "windows/TFormRC1.h"
#include "windows/TFrameRC.h"
#include "windows/TFrameView.h"
#include "windows/TRPopupMenu.h"

#include <QAction>
#include <QKeySequence>

namespace {

// A run's context menu, the overlay's or the remote panel's.
struct RunMenu
{
    QAction *pause;
    QAction *close;
    const SyncMenu *sync;
};

template <typename Frame>
RunMenu menuOf(const Frame *frame)
{
    return {frame->MenuPause, frame->MenuClose, frame->PopupMenu->Sync};
}

// The one table from run keys to commands: the item of a run's menu that each
// run key is a shortcut of, and that a run key pressed anywhere triggers.
QAction *itemOf(const RunMenu &menu, RunKey which)
{
    switch (which) {
    case RunKey::PlayPause:
        return menu.pause;
    case RunKey::Earlier:
        return menu.sync->action(SyncCommand::EarlierSmall);
    case RunKey::Later:
        return menu.sync->action(SyncCommand::LaterSmall);
    case RunKey::PreviousCue:
        return menu.sync->action(SyncCommand::PreviousCue);
    case RunKey::NextCue:
        return menu.sync->action(SyncCommand::NextCue);
    case RunKey::SyncHere:
        return menu.sync->action(SyncCommand::SyncHere);
    case RunKey::Close:
        return menu.close;
    }
    return nullptr;
}

// The keys an item has of its own, which stay beside its run key.
QList<QKeySequence> ownKeys(const RunMenu &menu, const QAction *item)
{
    if (item == menu.pause)
        return {QKeySequence(BandKeyCombination(BandKey::PausePlay))};
    if (item == menu.close)
        return {QKeySequence(BandKeyCombination(BandKey::Close))};
    return {};
}

} // namespace

RunKeys::RunKeys(TForm1 *overlay, TFormRC1 *remote, GlobalKeys &global)
    : m_overlay(overlay), m_remote(remote), m_global(&global)
{
    m_global->onReport = [this](const QString &text) {
        if (m_overlay->isVisible())
            m_overlay->showNotice(text, 10000);
    };
}

RunKeys::~RunKeys() = default;

QString RunKeys::sessionNotice() const
{
    return m_global->sessionNotice();
}

void RunKeys::take(const Hotkeys &keys)
{
    for (const RunMenu &menu : {menuOf(m_overlay->FrameView), menuOf(m_remote->FrameRC)}) {
        for (const Hotkey &key : keys.keys) {
            QAction *item = itemOf(menu, key.which);
            QList<QKeySequence> shortcuts = ownKeys(menu, item);
            if (key.chord)
                shortcuts << QKeySequence(QKeyCombination(key.chord->modifiers, key.chord->key));
            item->setShortcuts(shortcuts);
        }
    }
    const QString report = m_global->take(keys, [this](RunKey key) { pressed(key); });
    if (!report.isEmpty())
        m_overlay->showNotice(report, 10000);
}

void RunKeys::release()
{
    m_global->release();
}

void RunKeys::pressed(RunKey key)
{
    // As a click on the overlay's menu item.
    if (m_overlay->isVisible())
        itemOf(menuOf(m_overlay->FrameView), key)->trigger();
}
