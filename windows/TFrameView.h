#pragma once

#include <QWidget>

#include <functional>

class MnemonicLabel;
class QAction;
class QLabel;
class TRPopupMenu;

// The overlay's content: the banner strip along the top, the text area with the
// subtitle label below it (and the second file's label just above that), and
// the context menu.
class TFrameView : public QWidget
{
public:
    explicit TFrameView(QWidget *parent = nullptr);

    QWidget *PanelText;
    MnemonicLabel *LabelSubt;
    // The second file's text, in another language: above the subtitle's,
    // smaller and in a colour of its own. Takes no room while empty.
    MnemonicLabel *LabelSecond;
    TRPopupMenu *PopupMenu;
    QAction *MenuPause;
    QAction *N4;
    QAction *MenuBorders;
    QAction *MenuSeeThrough;
    QAction *N6;
    QAction *MenuClose;
    MnemonicLabel *LabelRek;
    QWidget *PanelRek;
    bool IsMenuOpen = false;
    // A notice for a moment at the right of the banner strip, over any banner.
    QLabel *LabelNotice;

    void PopupMenuPopup() { IsMenuOpen = true; }
    void PopupMenuHide() { IsMenuOpen = false; }
    // The pause item's caption: "&Play" while paused, else "&Pause".
    void SpeedButtonPauseClick(bool paused);

    // From the first Go on, the subtitle label spans the text area and sits on
    // its lower edge; before, it keeps its own size at the area's top left.
    void setSubtitleBottomAligned(bool bottom);
    bool subtitleBottomAligned() const { return m_bottomAligned; }

    // Shows or hides the banner; the strip is as high as the banner label while
    // the banner shows.
    void setBannerVisible(bool visible);
    // Shows the notice, or hides it with an empty text. A notice wider than the
    // strip wraps at word boundaries, and the strip grows to hold its lines.
    void setNotice(const QString &text);
    bool bannerShown() const { return m_bannerShown; }
    // With the banner drawn by a window of its own, the label only keeps its
    // text, size and place, hidden.
    void setBannerDrawnElsewhere(bool elsewhere);

    // The height the frame needs to show the strip and the whole cue (both
    // files' texts), its lines wrapped to the text area's width.
    int neededHeight() const;

    // Runs whenever the text area changes size.
    std::function<void()> onPanelTextResize;
    // Runs when the height the frame needs may have changed.
    std::function<void()> onNeededHeightChanged;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutStrip();
    void layoutSubtitle();
    int secondHeight() const;
    void sizeNotice();
    void neededHeightMayHaveChanged();

    bool m_bottomAligned = false;
    bool m_bannerShown = false;
    bool m_bannerElsewhere = false;
    int m_neededHeight = -1;
};
