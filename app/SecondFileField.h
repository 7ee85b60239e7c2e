#pragma once

#include <QString>

class MainSession;
class QLineEdit;
class QPushButton;
class QWidget;
class UserDialogs;

// The main window's row for a second file, shown above the first in another
// language: its name in the field, "..." to choose it (Alt+C, through the
// label), and emptying the field to have none. A file that cannot be read is
// reported in the usual "Error" box naming it; the first file plays alone.
// Its font button chooses between the first font and one of its own, whose
// charset decodes it; its tip says which.
class SecondFileField
{
public:
    SecondFileField(QWidget *window, MainSession &session, UserDialogs &dialogs, QLineEdit *edit,
                    QPushButton *fontButton);

    // At start-up: the file the settings name, if any.
    void openRecorded();
    // The open dialog, starting in the second file's folder or else the first's.
    void choose(const QString &firstFile);
    void open(const QString &path);
    void chooseFont();
    // After the first font changed, which the second may take.
    void showFont();

private:
    void showName();

    QWidget *m_window;
    MainSession &m_session;
    UserDialogs &m_dialogs;
    QLineEdit *m_edit;
    QPushButton *m_fontButton;
};
