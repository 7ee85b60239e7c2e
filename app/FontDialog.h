#pragma once

#include "settings/Settings.h"

#include <QDialog>
#include <QFont>

class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

// Face, style, size and script. The script is the font charset, which decides
// the code page subtitles are decoded in; the toolkit's own dialog has no such
// choice. No effects: colour, underline and strike-out are not offered.
class FontDialog : public QDialog
{
public:
    explicit FontDialog(const SubtitleFont &current, QWidget *parent = nullptr);

    SubtitleFont selected() const;

    // The charsets offered, in the order shown.
    static QList<quint8> charsets();
    // Fills script with them, current chosen (added at the end if not offered).
    static void fillScripts(QComboBox *script, quint8 current);

private:
    void updateSample();

    QFontComboBox *m_face;
    QComboBox *m_style;
    QSpinBox *m_size;
    QComboBox *m_script;
    QLabel *m_sample;
};

// The font in which text of the given face, size in points and styles is
// drawn, at 96 pixels to the inch as the sizes were chosen.
QFont qfontOf(const SubtitleFont &font);
int pointsToPixels(int points);
// The family that really draws the font: another one when its face is missing.
QString drawnFamily(const SubtitleFont &font);
