#pragma once

#include "settings/Settings.h"

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QRadioButton;

// The second file's font: the first font's, or a face and a charset of its
// own. Its size stays a share of the first font's, set in the settings file.
// The face and charset of its own are kept while the first font is chosen.
class SecondFontDialog : public QDialog
{
public:
    SecondFontDialog(const SecondFileSettings &current, const SubtitleFont &first, QWidget *parent = nullptr);

    // current as given, with the choice made here.
    SecondFileSettings selected() const;

    QRadioButton *sameButton() const { return m_same; }
    QRadioButton *ownButton() const { return m_own; }
    QFontComboBox *faceBox() const { return m_face; }
    QComboBox *scriptBox() const { return m_script; }

private:
    SecondFileSettings m_current;
    QRadioButton *m_same;
    QRadioButton *m_own;
    QFontComboBox *m_face;
    QComboBox *m_script;
};
