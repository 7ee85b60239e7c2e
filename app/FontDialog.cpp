/*
 * Lets the user pick face, style, size and script, with a sample redrawn as the first three
 * change. The constructor fills the controls from the current font, selected() reads them back as
 * a SubtitleFont, and updateSample() draws with that same result. The free functions turn a
 * SubtitleFont into a QFont sized in pixels and find the family that really draws it.
 */
#include "app/FontDialog.h"

#include "subtitles/CharsetNames.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

QString drawnFamily(const SubtitleFont &font)
{
    // Without the foundry that fontconfig may add: "Nimbus Sans [urw]".
    QString family = QFontInfo(qfontOf(font)).family();
    const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
    if (foundry > 0 && family.endsWith(u']'))
        family.truncate(foundry);
    return family;
}

int pointsToPixels(int points)
{
    // A point is 1/72 inch. Adding 36, half the divisor, rounds to the nearest pixel: 10 points
    // give (960 + 36) / 72 = 13, and 12 points give 16.
    return (points * 96 + 36) / 72;
}

QFont qfontOf(const SubtitleFont &choice)
{
    QFont font(choice.name);
    // A size in pixels does not depend on the screen's own resolution; setPixelSize() needs at
    // least 1, hence the floor.
    font.setPixelSize(qMax(1, pointsToPixels(choice.size)));
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    return font;
}

QList<quint8> FontDialog::charsets()
{
    return {0, 238, 204, 161, 162, 177, 178, 186, 163, 222, 128, 129, 130, 134, 136, 255, 2, 77, 1};
}

void FontDialog::fillScripts(QComboBox *script, quint8 current)
{
    for (quint8 charset : charsets()) {
        QString name;
        CharsetDisplayName(charset, name);
        // Two charsets share each of these names; tell them apart here.
        if (charset == 129 || charset == 130 || charset == 134 || charset == 136)
            name += charset == 129 ? QStringLiteral(" (Hangeul)") : charset == 130 ? QStringLiteral(" (Johab)")
                    : charset == 134 ? QStringLiteral(" (GB2312)") : QStringLiteral(" (Big5)");
        script->addItem(name, int(charset));
    }
    const int at = script->findData(int(current));
    if (at >= 0) {
        script->setCurrentIndex(at);
    } else {
        // A charset outside the list is kept as an extra entry, so that OK without touching the
        // script does not change it.
        script->addItem(QStringLiteral("Charset %1").arg(current), int(current));
        script->setCurrentIndex(script->count() - 1);
    }
}

FontDialog::FontDialog(const SubtitleFont &current, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Font"));
    m_face = new QFontComboBox(this);
    // A face this machine lacks cannot be offered: open on the family that draws
    // in its place and say so, so that OK records what the user saw.
    const QString drawn = drawnFamily(current);
    m_face->setCurrentFont(QFont(drawn));
    m_style = new QComboBox(this);
    m_style->addItems({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"),
                       QStringLiteral("Bold Italic")});
    // The index is made of two flags, bold adding 2 and italic 1, in the order of the names above.
    // selected() takes it apart the same way, so the order must stay.
    m_style->setCurrentIndex((current.bold ? 2 : 0) + (current.italic ? 1 : 0));
    m_size = new QSpinBox(this);
    m_size->setRange(6, 72);
    // The spin box moves a size outside 6 to 72 to the nearer end, and OK then returns that one.
    m_size->setValue(current.size);
    m_script = new QComboBox(this);
    fillScripts(m_script, current.charset);
    m_sample = new QLabel(QStringLiteral("AaBbYyZz"), this);
    m_sample->setMinimumHeight(60);
    m_sample->setAlignment(Qt::AlignCenter);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Font:"), m_face);
    form->addRow(QStringLiteral("Font st&yle:"), m_style);
    form->addRow(QStringLiteral("&Size:"), m_size);
    form->addRow(QStringLiteral("Sc&ript:"), m_script);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    if (drawn.compare(current.name, Qt::CaseInsensitive) != 0) {
        auto *note = new QLabel(QStringLiteral("%1 is not installed: %2 is shown in its place.").arg(current.name, drawn),
                                this);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addLayout(form);
    layout->addWidget(m_sample);
    layout->addWidget(buttons);

    // Connected after the controls are filled, so that filling them does not redraw the sample;
    // the call below draws it first. The script needs no connection, since qfontOf() does not use
    // the charset.
    QObject::connect(m_face, &QFontComboBox::currentFontChanged, this, [this] { updateSample(); });
    QObject::connect(m_style, &QComboBox::currentIndexChanged, this, [this] { updateSample(); });
    QObject::connect(m_size, &QSpinBox::valueChanged, this, [this] { updateSample(); });
    updateSample();
}

SubtitleFont FontDialog::selected() const
{
    SubtitleFont font;
    font.name = m_face->currentFont().family();
    font.size = m_size->value();
    font.charset = quint8(m_script->currentData().toInt());
    // Indexes 2 and 3 are the bold ones, 1 and 3 the italic ones, so "Bold Italic" at 3 sets both.
    font.bold = m_style->currentIndex() >= 2;
    font.italic = m_style->currentIndex() % 2 == 1;
    return font;
}

void FontDialog::updateSample()
{
    m_sample->setFont(qfontOf(selected()));
}
