#include "windows/MnemonicLabel.h"

#include "lettering/TextShape.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>
#include <QTextBoundaryFinder>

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

int MnemonicLabel::textFlags() const
{
    return m_wrapWidth > 0 ? TextFlags | Qt::TextWordWrap : TextFlags;
}

QString MnemonicLabel::laidOutText() const
{
    if (m_laidOutMade)
        return m_laidOut;
    m_laidOutMade = true;
    m_laidOut = displayText();
    if (m_wrapWidth <= 0)
        return m_laidOut;
    // Lines wrap at spaces; a word too wide for any line gets a chance to break
    // between each two of its characters (a zero-width space), as it would
    // otherwise stick out at both sides. Never right after "&": the character
    // it underlines stays with it.
    const QString text = m_laidOut;
    const QFontMetrics metrics(font());
    const int width = lineWidth();
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString word = text.mid(start, end - start);
        if (!word.isEmpty() && metrics.horizontalAdvance(word) > width) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
            qsizetype from = 0;
            for (qsizetype to = graphemes.toNextBoundary(); to > 0; to = graphemes.toNextBoundary()) {
                out += QStringView(word).mid(from, to - from);
                if (to < word.size() && word.at(to - 1) != u'&')
                    out += QChar(0x200B);
                from = to;
            }
        } else {
            out += word;
        }
        qsizetype next = end;
        while (next < text.size() && text.at(next).isSpace())
            ++next;
        out += QStringView(text).mid(end, next - end);
        start = next;
    }
    m_laidOut = out;
    return m_laidOut;
}

void MnemonicLabel::setWrapWidth(int width)
{
    width = std::max(0, width);
    if (width == m_wrapWidth)
        return;
    m_wrapWidth = width;
    textSizeChanged();
    update();
}

int MnemonicLabel::lineWidth() const
{
    return m_wrapWidth > 0 ? std::max(1, m_wrapWidth - 2 * outline()) : 0;
}

bool MnemonicLabel::largeLetters() const
{
    return QFontInfo(font()).pixelSize() > GlyphText::LargestCachedByQt;
}

const GlyphText &MnemonicLabel::glyphs() const
{
    if (!m_glyphsMade) {
        m_glyphs.setText(laidOutText(), font(), lineWidth());
        m_glyphsMade = true;
    }
    return m_glyphs;
}

QSize MnemonicLabel::textSize() const
{
    if (m_size.isValid())
        return m_size;
    const QFontMetrics metrics(font());
    const int rim = outline();
    if (m_text.isEmpty())
        m_size = QSize(0, metrics.height());
    else if (largeLetters())
        m_size = glyphs().size();
    else
        m_size = metrics.boundingRect(QRect(0, 0, m_wrapWidth > 0 ? lineWidth() : 100000, 100000), textFlags(), laidOutText())
                     .size();
    m_size += QSize(2 * rim, 2 * rim);
    return m_size;
}

void MnemonicLabel::textSizeChanged()
{
    m_size = QSize();
    m_laidOutMade = false;
    m_glyphsMade = false;
    updateGeometry();
    if (onTextSizeChanged)
        onTextSizeChanged();
    drawnChanged();
}

void MnemonicLabel::drawnChanged()
{
    // The picture's memory is kept to draw into again.
    m_drawnArea = QRect();
    m_drawnMade = false;
    m_rim = QRegion();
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

QRect MnemonicLabel::textBox() const
{
    const int rim = outline();
    return rect().adjusted(rim, rim, -rim, -rim);
}

QRect MnemonicLabel::visibleArea() const
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return rect();
    return rect() & QRect(-pos(), parent->size());
}

namespace {

// Rounds down to a multiple of cell, below zero too.
int cellStart(int value, int cell)
{
    return value >= 0 ? value / cell * cell : -((-value + cell - 1) / cell * cell);
}

QRect cellCover(const QRect &area, int cell)
{
    const QPoint topLeft(cellStart(area.left(), cell), cellStart(area.top(), cell));
    const QPoint end(cellStart(area.right(), cell) + cell, cellStart(area.bottom(), cell) + cell);
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

// The rim is worked out exactly up to this width; a wider one, from the text
// drawn smaller, so that the work stays within bounds whatever the font size.
// Its edge then steps by a few pixels, on a rim many times as wide.
constexpr int LargestExactRim = 16;

} // namespace

QImage MnemonicLabel::drawText(const QRect &area, int cell, qreal ratio, std::vector<uchar> *memory,
                               QColor colour) const
{
    const QSize size = (cell > 1 ? area.size() / cell : (QSizeF(area.size()) * ratio).toSize()).expandedTo(QSize(1, 1));
    QImage image;
    if (memory) {
        // A band-sized picture is megabytes, and fresh memory costs a page fault
        // each 4 kB when first written: more than the drawing. The memory is
        // kept, and grows only.
        const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
        const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
        if (memory->size() < bytes)
            *memory = std::vector<uchar>(bytes);
        image = QImage(memory->data(), size.width(), size.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied);
    } else {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    image.setDevicePixelRatio(cell > 1 ? 1.0 : ratio);
    image.setOffset(area.topLeft());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(1.0 / cell, 1.0 / cell);
    painter.translate(-area.topLeft());
    const QColor pen = colour.isValid() ? colour : m_colour;
    if (largeLetters()) {
        glyphs().draw(painter, textBox(), pen);
    } else {
        painter.setFont(font());
        painter.setPen(pen);
        painter.drawText(textBox(), textFlags(), laidOutText());
    }
    return image;
}

QRegion MnemonicLabel::rimShape(const QRect &area, QImage *text, std::vector<uchar> *memory) const
{
    const int rim = outline();
    const int cell = (rim + LargestExactRim - 1) / LargestExactRim;
    const int reach = (rim + cell - 1) / cell;
    // The text within the rim's reach of the area, a pixel a cell.
    const QRect near = cellCover(area.adjusted(-rim, -rim, rim, rim) & rect(), cell);
    const QRect target = cellCover(area, cell);
    const QRect cells(near.topLeft() / cell, near.size() / cell);
    const QRect targetCells(target.topLeft() / cell, target.size() / cell);
    // Drawn at full size in an opaque colour, the coverage is the text itself:
    // drawing large letters is the costly part. Only the alpha counts for the
    // coverage: an opaque pen where the text's own colour will not do.
    const bool same = text && cell == 1 && m_colour.alpha() == 255 && devicePixelRatioF() == 1.0;
    const QImage coverage = drawText(near, cell, 1.0, same ? memory : nullptr, same ? m_colour : QColor(Qt::black));
    const QRegion shape = TextShape::widened(coverage, cells.topLeft(), reach, targetCells);
    if (same)
        *text = coverage;
    else if (text)
        *text = drawText(area, 1, devicePixelRatioF(), memory);
    return TextShape::enlarged(shape, cell) & area;
}

void MnemonicLabel::paintDrawn(QPainter &painter, const QRegion &rim, const QImage &text) const
{
    if (!rim.isEmpty()) {
        // The text itself covers part of the rim: the rim is drawn first.
        painter.save();
        painter.setClipRegion(rim, Qt::IntersectClip);
        painter.fillRect(rim.boundingRect(), outlineColour());
        painter.restore();
    }
    if (!text.isNull())
        painter.drawImage(text.offset(), text);
}

QImage MnemonicLabel::picture(const QRect &area) const
{
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(area.size()) * ratio).toSize().expandedTo(QSize(1, 1)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    if (m_text.isEmpty() || area.isEmpty())
        return image;
    QImage text;
    const QRegion rim = outline() > 0 ? rimShape(area, &text, nullptr) : QRegion();
    if (text.isNull())
        text = drawText(area, 1, ratio);
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    painter.setClipRect(area);
    paintDrawn(painter, rim, text);
    return image;
}

void MnemonicLabel::makeDrawn() const
{
    const QRect visible = visibleArea();
    if (m_drawnMade && (visible.isEmpty() || m_drawnArea.contains(visible)))
        return;
    // A parent's width either side: the banner moves that far before it is drawn again.
    int side = 0;
    if (const QWidget *parent = parentWidget())
        side = parent->width();
    m_drawnArea = visible.isEmpty() ? QRect() : visible.adjusted(-side, 0, side, 0) & rect();
    m_drawnMade = true;
    m_rim = QRegion();
    m_regionMade = false;
    m_textPicture = QImage(); // it shows the memory drawn into next
    if (m_drawnArea.isEmpty() || m_text.isEmpty())
        return;
    if (outline() > 0)
        m_rim = rimShape(m_drawnArea, &m_textPicture, &m_pictureMemory);
    else
        m_textPicture = drawText(m_drawnArea, 1, devicePixelRatioF(), &m_pictureMemory);
}

QRegion MnemonicLabel::shownRegion() const
{
    makeDrawn();
    if (outline() > 0)
        return m_rim; // it holds the text
    if (!m_regionMade) {
        m_region = QRegion();
        if (!m_textPicture.isNull())
            m_region = TextShape::covered(devicePixelRatioF() == 1.0 && m_colour.alpha() == 255 ? m_textPicture
                                                                     : drawText(m_drawnArea, 1, 1.0, nullptr, Qt::black),
                                          m_drawnArea.topLeft())
                       & m_drawnArea;
        m_regionMade = true;
    }
    return m_region;
}

void MnemonicLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An opaque label fills its own background; Qt leaves that to it.
    if (testAttribute(Qt::WA_OpaquePaintEvent))
        painter.fillRect(rect(), palette().window());
    makeDrawn();
    paintDrawn(painter, m_rim, m_textPicture);
}
