#include "windows/MnemonicLabel.h"

#include <QBitmap>
#include <QEvent>
#include <QFontInfo>
#include <QPainter>

#include <algorithm>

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
    drawnChanged();
    update();
}

int MnemonicLabel::outlineWidth(int fontPixelSize)
{
    return std::max(1, (fontPixelSize + 7) / 14);
}

void MnemonicLabel::setOutlined(bool outlined)
{
    if (outlined == m_outlined)
        return;
    m_outlined = outlined;
    textSizeChanged();
    update();
}

int MnemonicLabel::outline() const
{
    return m_outlined ? outlineWidth(QFontInfo(font()).pixelSize()) : 0;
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
    const int rim = outline();
    m_size += QSize(2 * rim, 2 * rim);
    return m_size;
}

void MnemonicLabel::textSizeChanged()
{
    m_size = QSize();
    updateGeometry();
    if (onTextSizeChanged)
        onTextSizeChanged();
    drawnChanged();
}

void MnemonicLabel::drawnChanged()
{
    m_drawn = QPixmap();
    m_region = QRegion();
    m_regionMade = false;
    if (onShownChanged)
        onShownChanged();
}

void MnemonicLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        textSizeChanged();
    QWidget::changeEvent(event);
}

void MnemonicLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    drawnChanged();
}

const QPixmap &MnemonicLabel::drawn() const
{
    if (!m_drawn.isNull() || m_text.isEmpty() || width() <= 0 || height() <= 0)
        return m_drawn;
    const qreal ratio = devicePixelRatioF();
    m_drawn = QPixmap(size() * ratio);
    m_drawn.setDevicePixelRatio(ratio);
    m_drawn.fill(Qt::transparent);
    QPainter text(&m_drawn);
    text.setFont(font());
    const int rim = outline();
    const QRect box = rect().adjusted(rim, rim, -rim, -rim);
    if (rim > 0) {
        // The rim: the text drawn dark at every offset within a disc.
        text.setPen(outlineColour());
        for (int dy = -rim; dy <= rim; ++dy) {
            for (int dx = -rim; dx <= rim; ++dx) {
                if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= rim * rim + rim)
                    text.drawText(box.translated(dx, dy), TextFlags, displayText());
            }
        }
    }
    text.setPen(m_colour);
    text.drawText(box, TextFlags, displayText());
    return m_drawn;
}

QRegion MnemonicLabel::shownRegion() const
{
    if (!m_regionMade) {
        const QPixmap &pixmap = drawn();
        // Pixels at least half covered belong to the text.
        m_region = pixmap.isNull() ? QRegion() : QRegion(QBitmap::fromImage(pixmap.toImage().createAlphaMask()));
        m_regionMade = true;
    }
    return m_region;
}

void MnemonicLabel::paintEvent(QPaintEvent *)
{
    // An opaque label fills its own background; Qt leaves that to it.
    if (testAttribute(Qt::WA_OpaquePaintEvent))
        QPainter(this).fillRect(rect(), palette().window());
    const QPixmap &pixmap = drawn();
    if (!pixmap.isNull())
        QPainter(this).drawPixmap(0, 0, pixmap);
}
