#include "run/RunKeys.h"

#include "playback/SyncCommand.h"
#include "windows/SyncMenu.h"
#include "windows/TForm1.h"
#include "windows/TFormRC1.h"
#include "windows/TFrameRC.h"
#include "windows/TFrameView.h"
#include "windows/TRPopupMenu.h"

#include <QAction>
#include <QKeySequence>

#include <utility>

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
    const auto sequence = [&keys](RunKey which) {
        const std::optional<KeyChord> &chord = keys[which].chord;
        return chord ? QKeySequence(QKeyCombination(chord->modifiers, chord->key)) : QKeySequence();
    };
    const auto withPartKey = [&](QKeyCombination part, RunKey which) {
        QList<QKeySequence> list{QKeySequence(part)};
        if (!sequence(which).isEmpty())
            list << sequence(which);
        return list;
    };
    const std::pair<SyncCommand, RunKey> syncKeys[] = {
        {SyncCommand::EarlierSmall, RunKey::Earlier}, {SyncCommand::LaterSmall, RunKey::Later},
        {SyncCommand::PreviousCue, RunKey::PreviousCue}, {SyncCommand::NextCue, RunKey::NextCue},
        {SyncCommand::SyncHere, RunKey::SyncHere}};
    for (QAction *pause : {m_overlay->FrameView->MenuPause, m_remote->FrameRC->MenuPause})
        pause->setShortcuts(withPartKey(Qt::CTRL | Qt::Key_P, RunKey::PlayPause));
    for (QAction *close : {m_overlay->FrameView->MenuClose, m_remote->FrameRC->MenuClose})
        close->setShortcuts(withPartKey(Qt::CTRL | Qt::Key_C, RunKey::Close));
    for (TRPopupMenu *menu : {m_overlay->FrameView->PopupMenu, m_remote->FrameRC->PopupMenu}) {
        for (const auto &[command, which] : syncKeys)
            menu->Sync->action(command)->setShortcut(sequence(which));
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
    if (!m_overlay->isVisible())
        return;
    switch (key) {
    case RunKey::PlayPause:
        m_overlay->FrameViewPauseClick();
        break;
    case RunKey::Earlier:
        m_overlay->FrameViewSyncClick(SyncCommand::EarlierSmall);
        break;
    case RunKey::Later:
        m_overlay->FrameViewSyncClick(SyncCommand::LaterSmall);
        break;
    case RunKey::PreviousCue:
        m_overlay->FrameViewSyncClick(SyncCommand::PreviousCue);
        break;
    case RunKey::NextCue:
        m_overlay->FrameViewSyncClick(SyncCommand::NextCue);
        break;
    case RunKey::SyncHere:
        m_overlay->FrameViewSyncClick(SyncCommand::SyncHere);
        break;
    case RunKey::Close:
        m_overlay->FrameViewCloseClick();
        break;
    }
}
