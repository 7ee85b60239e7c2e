/*
 * Ties the second file's name field and font button to the session, which holds the actual choice.
 * An action changes the session first and the widgets are then filled from it, so they show what
 * the session holds even after a failed load.
 */
#include "app/SecondFileField.h"

#include "app/MainSession.h"
#include "app/SecondFontDialog.h"
#include "app/UserDialogs.h"

#include <QLineEdit>
#include <QPushButton>

SecondFileField::SecondFileField(QWidget *window, MainSession &session, UserDialogs &dialogs, QLineEdit *edit,
                                 QPushButton *fontButton)
    : m_window(window), m_session(session), m_dialogs(dialogs), m_edit(edit), m_fontButton(fontButton)
{
    // The lambdas here use this object, so it must live as long as the widgets can send signals.
    QObject::connect(m_fontButton, &QPushButton::clicked, m_window, [this] { chooseFont(); });
    showFont();
    // Only emptied by hand: any other edit goes back to the file's name.
    QObject::connect(m_edit, &QLineEdit::textEdited, m_window, [this](const QString &text) {
        if (text.isEmpty())
            m_session.clearSecond();
        // setText does not emit textEdited, so putting the name back does not call this handler
        // again.
        showName();
    });
}

void SecondFileField::openRecorded()
{
    showFont(); // the settings are read
    // A copy, so that the path stays the same whatever loading does to the session's fileName.
    const QString path = m_session.secondFile.fileName;
    if (!path.isEmpty())
        open(path);
}

void SecondFileField::choose(const QString &firstFile)
{
    const QString named = m_edit->text().isEmpty() ? firstFile : m_edit->text();
    const QString path = m_dialogs.openSubtitleFile(m_window, MainSession::openFolder(named));
    if (!path.isEmpty())
        open(path);
}

void SecondFileField::open(const QString &path)
{
    const LoadOutcome outcome = m_session.loadSecond(path);
    // Before the error box, so that the field is already up to date while the box is open.
    showName();
    if (!outcome.loaded())
        m_dialogs.error(m_window, outcome.message);
}

void SecondFileField::chooseFont()
{
    SecondFontDialog dialog(m_session.secondFile, m_session.FontDialog1, m_window);
    if (m_dialogs.execModal(&dialog) != QDialog::Accepted)
        return;
    m_session.chooseSecondFont(dialog.selected());
    showFont();
}

void SecondFileField::showFont()
{
    m_fontButton->setToolTip(MainSession::secondFontText(m_session.secondFile, m_session.FontDialog1));
}

void SecondFileField::showName()
{
    m_edit->setText(m_session.secondFile.fileName);
    m_edit->setToolTip(m_edit->text());
}
