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
    if (colour == m_colour)
        return;
    m_colour = colour;
    m_drawn = QPixmap();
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
    if (m_size.isValid())
        return m_size;
    const QFontMetrics metrics(font());
    m_size = m_text.isEmpty()
                 ? QSize(0, metrics.height())
                 : metrics.boundingRect(QRect(0, 0, 100000, 100000), TextFlags, displayText()).size();
    return m_size;
}

void MnemonicLabel::textSizeChanged()
{
    m_size = QSize();
    m_drawn = QPixmap();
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

void MnemonicLabel::resizeEvent(QResizeEvent *event)
{
    m_drawn = QPixmap();
    QWidget::resizeEvent(event);
}

void MnemonicLabel::paintEvent(QPaintEvent *)
{
    // An opaque label fills its own background; Qt leaves that to it.
    if (testAttribute(Qt::WA_OpaquePaintEvent))
        QPainter(this).fillRect(rect(), palette().window());
    if (m_text.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const qreal ratio = devicePixelRatioF();
    if (m_drawn.isNull()) {
        m_drawn = QPixmap(size() * ratio);
        m_drawn.setDevicePixelRatio(ratio);
        m_drawn.fill(Qt::transparent);
        QPainter text(&m_drawn);
        text.setPen(m_colour);
        text.setFont(font());
        text.drawText(rect(), TextFlags, displayText());
    }
    QPainter(this).drawPixmap(0, 0, m_drawn);
}
