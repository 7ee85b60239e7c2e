#include "windows/MnemonicLabel.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int TextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic;

} // namespace

MnemonicLabel::MnemonicLabel(QWidget *parent) : QWidget(parent) {}

void MnemonicLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    textSizeChanged();
    update();
}

void MnemonicLabel::setTextColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

QString MnemonicLabel::displayText() const
{
    // A label would show LF CR as a break followed by a stray space.
    QString shown = m_text;
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QSize MnemonicLabel::textSize() const
{
    const QFontMetrics metrics(font());
    if (m_text.isEmpty())
        return QSize(0, metrics.height());
    return metrics.boundingRect(QRect(0, 0, 100000, 100000), TextFlags, displayText()).size();
}

void MnemonicLabel::textSizeChanged()
{
    updateGeometry();
    if (onTextSizeChanged)
        onTextSizeChanged();
}

void MnemonicLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        textSizeChanged();
    QWidget::changeEvent(event);
}

void MnemonicLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setPen(m_colour);
    p.setFont(font());
    p.drawText(rect(), TextFlags, displayText());
}
