/*
 * Builds the main window's menu bar and its control area, and leaves the pointers in the struct
 * for the window to connect. What is made here gets a Qt parent below the window, so the window
 * owns it and the pointers hold only as long as it lives. The two builders do not use each other's
 * results and may run in either order, but each only once, since a second run would add the same
 * menus again. Controls sit at absolute pixel positions inside an area of fixed size, so a change
 * of one height means moving what lies below it.
 */
#include "app/MainWindowControls.h"

#include "windows/Pictures.h"
#include "look/TGroupBoxXP.h"
#include "windows/PixelFont.h"
#include "look/SystemColours.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

void MainWindowControls::buildMenu(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    MenuFile = bar->addMenu(QStringLiteral("&File"));
    // Makes one command in the menu given. A negative image number means no icon, and an empty key
    // sequence leaves the command without a shortcut.
    auto item = [](QMenu *menu, const char *caption, int image, QKeySequence key) {
        QAction *action = menu->addAction(QString::fromLatin1(caption));
        if (image >= 0)
            action->setIcon(Pictures::menuImage(image));
        action->setShortcut(key);
        // The shortcut acts anywhere in the active window, with the menu closed too.
        action->setShortcutContext(Qt::WindowShortcut);
        return action;
    };
    MenuOpen1 = item(MenuFile, "&Open", 3, QKeySequence(Qt::CTRL | Qt::Key_O));
    MenuFont1 = item(MenuFile, "&Font", 2, QKeySequence(Qt::SHIFT | Qt::Key_P));
    MenuGo = item(MenuFile, "&Go", 7, QKeySequence(Qt::SHIFT | Qt::Key_G));
    // Disabled from the start, like the Go button and the start field: a run needs a cue list, and
    // none is loaded yet.
    MenuGo->setEnabled(false);
    MenuFollow = MenuFile->addMenu(QStringLiteral("Fo&llow"));
    N6 = MenuFile->addSeparator();
    MenuExit = item(MenuFile, "&Exit", 1, QKeySequence(Qt::SHIFT | Qt::Key_E));
    MenuHelp = bar->addMenu(QStringLiteral("&Help"));
    MenuHlp = item(MenuHelp, "Quorvaline &help (for standard version only)", 5, QKeySequence(Qt::Key_F1));
    N4 = MenuHelp->addSeparator();
    MenuAbout = item(MenuHelp, "&About Quorvaline Lite", 0, QKeySequence());
    MenuNewV = item(MenuHelp, "&New version", -1, QKeySequence());
    MenuHomepage = item(MenuHelp, "Home &page", -1, QKeySequence());

    // F10 reaches the menu bar from the keyboard, as Alt alone does.
    auto *menuKey = new QAction(window);
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    menuKey->setShortcutContext(Qt::WindowShortcut);
    // An action's shortcut works only once the action belongs to a widget. This one is in no menu,
    // so it is added to the window itself.
    window->addAction(menuKey);
    QMenu *file = MenuFile;
    // The lambda captures the two pointers rather than this struct, so it does not depend on where
    // the struct lives. With the bar as context, the connection ends when the bar is destroyed.
    QObject::connect(menuKey, &QAction::triggered, bar, [bar, file] { bar->setActiveAction(file->menuAction()); });
}

void MainWindowControls::buildControls(QMainWindow *window)
{
    auto *client = new QWidget(window);
    // The second file's row lies below the start field; what follows moved down by its height.
    constexpr int second = 42;
    // The height comes to 232 + 42 = 274. The file group ends at 81 + 42 = 123, the font group
    // runs from 130 to 227, and the bottom buttons from 237 to 262, which leaves 12 pixels under
    // them.
    client->setFixedSize(377, 232 + second);
    window->setCentralWidget(client);
    QPalette face = window->palette();
    face.setColor(QPalette::Window, SystemColours::buttonFace());
    // Set on the window so that the child widgets inherit the colour; those needing another change
    // their own palette below.
    window->setPalette(face);

    GroupFile1 = new TGroupBoxXP(client);
    GroupFile1->setGeometry(8, 0, 361, 81 + second);
    LabelFile1 = new QLabel(QStringLiteral("Subtitles file"), GroupFile1);
    LabelFile1->move(8, 14);
    LabelFile1->adjustSize();
    EditFile1 = new QLineEdit(GroupFile1);
    EditFile1->setGeometry(8, 30, 321, 19);
    EditFile1->setReadOnly(true);
    // Tab passes over the field, while a click still lets its text be selected and copied.
    EditFile1->setFocusPolicy(Qt::ClickFocus);
    QPalette inactive = EditFile1->palette();
    inactive.setColor(QPalette::Base, QColor(215, 228, 242)); // the inactive caption gradient
    EditFile1->setPalette(inactive);
    ButtonFile1 = new QPushButton(QStringLiteral("..."), GroupFile1);
    ButtonFile1->setGeometry(330, 28, 23, 23);
    ButtonFile1->setFont(tahoma(11, true));
    ButtonFile1->setToolTip(QStringLiteral("Browse... <Ctrl+O>"));
    LabelStart1 = new QLabel(QStringLiteral("Start from #:"), GroupFile1);
    LabelStart1->move(9, 58);
    LabelStart1->adjustSize();
    LabelStart1->setEnabled(false);
    EditStart1 = new QLineEdit(QStringLiteral("1"), GroupFile1);
    EditStart1->setGeometry(79, 55, 49, 18);
    // Five characters hold 65535, the largest quint16, but also 99999, so this limit alone does
    // not keep the number in range.
    EditStart1->setMaxLength(5);
    EditStart1->setFont(tahoma(11, true));
    EditStart1->setEnabled(false);
    // The window sees the field's events before the field does, and can drop a key before it is
    // typed.
    EditStart1->installEventFilter(window);
    LabelTime1 = new QLabel(GroupFile1);
    LabelTime1->setGeometry(132, 58, 65, 13);
    LabelTime1->setEnabled(false);

    LabelFile2 = new QLabel(QStringLiteral("Se&cond file, shown above the first"), GroupFile1);
    LabelFile2->move(8, 80);
    LabelFile2->adjustSize();
    EditFile2 = new QLineEdit(GroupFile1);
    EditFile2->setGeometry(8, 96, 321, 19);
    EditFile2->setFocusPolicy(Qt::ClickFocus);
    // Unlike the first file's field this one is not read-only: emptying it, by this button or by
    // hand, is how the second file is given up.
    EditFile2->setClearButtonEnabled(true);
    EditFile2->setPalette(inactive);
    ButtonFile2 = new QPushButton(QStringLiteral("..."), GroupFile1);
    ButtonFile2->setGeometry(330, 94, 23, 23);
    ButtonFile2->setFont(tahoma(11, true));
    ButtonFile2->setToolTip(QStringLiteral("Browse for a second file... <Alt+C>"));
    // A label's Alt+letter acts on its buddy. A button as buddy is clicked, where the field would
    // merely take the focus.
    LabelFile2->setBuddy(ButtonFile2);
    // On the label's line, clear of the field: the row keeps its height.
    ButtonFont2 = new QPushButton(QStringLiteral("Fo&nt..."), GroupFile1);
    // Its right edge, 278 + 75 = 353, lines up with the browse button's at 330 + 23, and its
    // bottom, 75 + 19 = 94, is where that button begins.
    ButtonFont2->setGeometry(278, 75, 75, 19);

    GroupFont = new TGroupBoxXP(QStringLiteral("Settings"), client);
    GroupFont->setGeometry(8, 88 + second, 361, 97);
    // Alt+F opens the File menu, as in every program with a menu bar; two
    // claims on one Alt+letter would make neither act. The Font command keeps
    // Shift+P and File > Font.
    ButtonFont1 = new QPushButton(Pictures::fontButton(), QStringLiteral("F&ont"), GroupFont);
    ButtonFont1->setGeometry(8, 32, 81, 27);
    ButtonFont1->setToolTip(QStringLiteral("Font settings\n<Shift+P>"));
    PanelExmp = new QWidget(GroupFont);
    PanelExmp->setGeometry(104, 12, 249, 61);
    // Without this a plain child widget does not paint its Window colour, and the black set below
    // would not show.
    PanelExmp->setAutoFillBackground(true);
    QPalette black = PanelExmp->palette();
    black.setColor(QPalette::Window, Qt::black);
    PanelExmp->setPalette(black);
    PanelExmp1 = new QWidget(PanelExmp);
    // The same size as the black panel, but with no fill of its own, so the black stays visible
    // behind the sample text.
    PanelExmp1->setGeometry(0, 0, 249, 61);
    LabelExmp1 = new QLabel(QStringLiteral("ABC abc 123"), PanelExmp1);
    LabelExmp1->setGeometry(0, 0, 249, 61);
    LabelExmp1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelExmp1->setToolTip(QStringLiteral("Preview"));
    QPalette white = LabelExmp1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    LabelExmp1->setPalette(white);
    LabelFont1 = new QLabel(QStringLiteral("Font: Tahoma / Size: 22"), GroupFont);
    LabelFont1->setFont(tahoma(9));
    LabelFont1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelFont1->setToolTip(QStringLiteral("Font attributes"));
    LabelFont1->setGeometry(252, 77, 101, 11);

    ButtonGo = new QPushButton(Pictures::goButton(), QStringLiteral("&Go"), client);
    ButtonGo->setGeometry(8, 195 + second, 89, 25);
    ButtonGo->setEnabled(false);
    ButtonGo->setToolTip(QStringLiteral("Start subtitles viewing\n<Shift+G>"));
    // Whom the run follows: Alt+L, the one letter free beside the others.
    LabelFollow = new QLabel(QStringLiteral("Fo&llow:"), client);
    LabelFollow->setGeometry(102, 199 + second, 45, 17);
    ComboFollow = new QComboBox(client);
    // Ends at 148 + 127 = 275, five pixels short of the Exit button.
    ComboFollow->setGeometry(148, 197 + second, 127, 21);
    ComboFollow->setToolTip(QStringLiteral("Whose clock the subtitles keep to:\ntheir own, or a video player's"));
    LabelFollow->setBuddy(ComboFollow);
    ButtonExit = new QPushButton(Pictures::exitButton(), QStringLiteral("&Exit"), client);
    ButtonExit->setGeometry(280, 195 + second, 89, 25);
    ButtonExit->setToolTip(QStringLiteral("<Shift+E>"));
    for (QPushButton *button : {ButtonFont1, ButtonGo, ButtonExit})
        button->setIconSize(QSize(16, 16));
    // The window keeps to the size its layout asks for, the fixed area plus the menu bar, so the
    // user cannot resize it and leave gaps round the absolute positions.
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}
