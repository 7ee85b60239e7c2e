#include "app/SecondFileField.h"

#include "app/MainSession.h"
#include "app/UserDialogs.h"

#include <QLineEdit>

SecondFileField::SecondFileField(QWidget *window, MainSession &session, UserDialogs &dialogs, QLineEdit *edit)
    : m_window(window), m_session(session), m_dialogs(dialogs), m_edit(edit)
{
    // Only emptied by hand: any other edit goes back to the file's name.
    QObject::connect(m_edit, &QLineEdit::textEdited, m_window, [this](const QString &text) {
        if (text.isEmpty())
            m_session.clearSecond();
        showName();
    });
}

void SecondFileField::openRecorded()
{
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
    showName();
    if (!outcome.loaded())
        m_dialogs.error(m_window, outcome.message);
}

void SecondFileField::showName()
{
    m_edit->setText(m_session.secondFile.fileName);
    m_edit->setToolTip(m_edit->text());
}
