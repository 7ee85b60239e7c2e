#pragma once

#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <functional>

// A transparent label that sizes itself to its text, draws only the characters,
// and treats "&" as the toolkit's labels do: a single "&" is hidden and underlines
// the next character, "&&" shows one "&". The cue separator LF CR is one line
// break, and each line is centred. Outlined, each character gets a dark rim that
// keeps it readable over any picture.
class MnemonicLabel : public QWidget
{
public:
    explicit MnemonicLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setTextColour(const QColor &colour);
    QColor textColour() const { return m_colour; }

    // The rim, in pixels, for a font of the given pixel size: about 2 at the
    // usual subtitle sizes, growing with the font, at least 1.
    static int outlineWidth(int fontPixelSize);
    static QColor outlineColour() { return Qt::black; }
    void setOutlined(bool outlined);
    bool outlined() const { return m_outlined; }
    // The rim around the text now; 0 when not outlined.
    int outline() const;

    // The pixels the text (with its rim) covers, in the label's coordinates.
    QRegion shownRegion() const;

    // The size the text needs; the label takes it whenever text or font change.
    QSize textSize() const;
    QSize sizeHint() const override { return textSize(); }

    // The text as drawn: LF CR and a lone CR become one line break.
    QString displayText() const;

    // Called when the text or font change the size the label needs.
    std::function<void()> onTextSizeChanged;
    // Called whenever what the label draws may have changed.
    std::function<void()> onShownChanged;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void textSizeChanged();
    void drawnChanged();
    const QPixmap &drawn() const;

    QString m_text;
    QColor m_colour = Qt::black;
    // Laying text out is the costly part of drawing it, and the banner label
    // moves 25 times a second: keep the size and the drawn text until they change.
    mutable QSize m_size;
    mutable QPixmap m_drawn;
    mutable QRegion m_region;
    mutable bool m_regionMade = false;
    bool m_outlined = false;
};
