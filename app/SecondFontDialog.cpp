/*
 * Lets the user choose between the first font and a separate face and script for the second file.
 * It works on a copy of the settings and changes nothing itself: the caller runs it and, if it was
 * accepted, takes the result from selected().
 */
#include "app/SecondFontDialog.h"

#include "app/FontDialog.h"
#include "app/MainSession.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

SecondFontDialog::SecondFontDialog(const SecondFileSettings &current, const SubtitleFont &first, QWidget *parent)
    : QDialog(parent), m_current(current)
{
    setWindowTitle(QStringLiteral("Second file's font"));
    m_same = new QRadioButton(QStringLiteral("&Same as the first font"), this);
    m_own = new QRadioButton(QStringLiteral("Its &own font:"), this);
    m_face = new QFontComboBox(this);
    // Never chosen yet: its own starts from the first font.
    SubtitleFont own = first;
    SecondFileSettings ownFont = current;
    // Cleared in a copy only, so that secondFace is asked for the second file's own face even
    // while the first font is in use.
    ownFont.useFirstFont = false;
    own.name = MainSession::secondFace(ownFont, first);
    m_face->setCurrentFont(QFont(drawnFamily(own)));
    m_script = new QComboBox(this);
    // The script list starts at the charset recorded for the second file, or at the first font's
    // when none is recorded.
    FontDialog::fillScripts(m_script, current.charset.value_or(first.charset));
    (current.useFirstFont ? m_same : m_own)->setChecked(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Font:"), m_face);
    form->addRow(QStringLiteral("Sc&ript:"), m_script);
    auto *note = new QLabel(QStringLiteral("The script decides how the file's text is read; "
                                           "a file in UTF-8 is read as it is."),
                            this);
    note->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_same);
    layout->addWidget(m_own);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);

    const auto enableOwn = [this] {
        m_face->setEnabled(m_own->isChecked());
        m_script->setEnabled(m_own->isChecked());
    };
    // The two radio buttons share a parent and so exclude each other; watching this one catches a
    // switch in either direction.
    QObject::connect(m_own, &QRadioButton::toggled, this, enableOwn);
    // The starting choice was made before the connection, so no signal reported it; this call sets
    // the boxes to match.
    enableOwn();
}

SecondFileSettings SecondFontDialog::selected() const
{
    // Starting from the settings passed in carries over what the dialog does not offer, such as
    // the file name.
    SecondFileSettings chosen = m_current;
    chosen.useFirstFont = m_same->isChecked();
    // With the first font chosen, its own stays as it was, for the next time.
    if (!chosen.useFirstFont) {
        chosen.fontName = m_face->currentFont().family();
        // The script entry's data is an int, narrowed here to the one byte a charset takes in the
        // settings.
        chosen.charset = quint8(m_script->currentData().toInt());
    }
    return chosen;
}
