#include "app/TFormMain.h"

#include "app/BandScreens.h"
#include "app/FontDialog.h"
#include "app/HelpLocation.h"
#include "app/Pictures.h"
#include "app/RunView.h"
#include "app/ScreenAwake.h"
#include "app/TFormAbout.h"
#include "app/TFormNewV.h"
#include "app/UserDialogs.h"
#include "app/VersionFetch.h"
#include "look/TGroupBoxXP.h"
#include "look/TXPMenu.h"
#include "playback/TimeText.h"
#include "windows/MnemonicLabel.h"
#include "windows/PixelFont.h"
#include "windows/SystemColours.h"
#include "windows/TForm1.h"
#include "windows/TFormRC1.h"
#include "windows/TFrameRC.h"
#include "windows/TFrameView.h"
#include "windows/Topmost.h"
#include "windows/SyncMenu.h"
#include "windows/TRPopupMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <ctime>
#include <utility>

// Logs what a run shows, for the benchmarks: QT_LOGGING_RULES="quorvaline.*.debug=true".
Q_LOGGING_CATEGORY(lcMain, "quorvaline.main", QtWarningMsg)

TFormMain::TFormMain(const Clock &clock, UserDialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), m_session(LocaleTimeSeparator()), m_clock(clock), m_dialogs(dialogs),
      m_versionFetch(new VersionFetch(this))
{
    setWindowTitle(QStringLiteral("Quorvaline Lite 2013"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFont(tahoma(11));
    buildMenu();
    buildControls();
    if (MenuPainter) // absent only where a test builds the window on its own
        MenuPainter->Add(menuBar(), nullptr);

    Timer1 = new QTimer(this);
    Timer1->setInterval(PlaybackEngine::TickInterval);
    Timer1->setTimerType(Qt::PreciseTimer); // ticks are not stretched by timer coalescing
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer3 = new QTimer(this);
    Timer3->setInterval(3000);
    QObject::connect(Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });
    Timer3->start();
    Timer5 = new QTimer(this);
    Timer5->setInterval(5);
    QObject::connect(Timer5, &QTimer::timeout, this, [this] { Timer5Timer(); });

    // FormCreate
    AppDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QDir::separator();
    setSettingsFile(SettingsFile(AppDir, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
    setWindowOpacity(0); // faded in at the first activation
}

TFormMain::~TFormMain() = default;

void TFormMain::buildMenu()
{
    MenuFile = menuBar()->addMenu(QStringLiteral("&File"));
    auto item = [this](QMenu *menu, const char *caption, int image, QKeySequence key, auto handler) {
        QAction *action = menu->addAction(QString::fromLatin1(caption));
        if (image >= 0)
            action->setIcon(Pictures::menuImage(image));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    MenuOpen1 = item(MenuFile, "&Open", 3, QKeySequence(Qt::CTRL | Qt::Key_O), &TFormMain::ButtonFile1Click);
    MenuFont1 = item(MenuFile, "&Font", 2, QKeySequence(Qt::SHIFT | Qt::Key_P), &TFormMain::ButtonFont1Click);
    MenuGo = item(MenuFile, "&Go", 7, QKeySequence(Qt::SHIFT | Qt::Key_G), &TFormMain::ButtonGoClick);
    MenuGo->setEnabled(false);
    N6 = MenuFile->addSeparator();
    MenuExit = item(MenuFile, "&Exit", 1, QKeySequence(Qt::SHIFT | Qt::Key_E), &TFormMain::ButtonExitClick);
    MenuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    MenuHlp = item(MenuHelp, "Quorvaline &help (for standard version only)", 5, QKeySequence(Qt::Key_F1),
                   &TFormMain::MenuHlpClick);
    N4 = MenuHelp->addSeparator();
    MenuAbout = item(MenuHelp, "&About Quorvaline Lite", 0, QKeySequence(), &TFormMain::MenuAboutClick);
    MenuNewV = item(MenuHelp, "&New version", -1, QKeySequence(), &TFormMain::MenuNewVClick);
    MenuHomepage = item(MenuHelp, "Home &page", -1, QKeySequence(), &TFormMain::MenuHomepageClick);

    // F10 reaches the menu bar from the keyboard, as Alt alone does.
    auto *menuKey = new QAction(this);
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    menuKey->setShortcutContext(Qt::WindowShortcut);
    addAction(menuKey);
    QObject::connect(menuKey, &QAction::triggered, this,
                     [this] { menuBar()->setActiveAction(MenuFile->menuAction()); });
}

void TFormMain::buildControls()
{
    auto *client = new QWidget(this);
    client->setFixedSize(377, 232);
    setCentralWidget(client);
    QPalette face = palette();
    face.setColor(QPalette::Window, SystemColours::buttonFace());
    setPalette(face);

    GroupFile1 = new TGroupBoxXP(client);
    GroupFile1->setGeometry(8, 0, 361, 81);
    LabelFile1 = new QLabel(QStringLiteral("Subtitles file"), GroupFile1);
    LabelFile1->move(8, 14);
    LabelFile1->adjustSize();
    EditFile1 = new QLineEdit(GroupFile1);
    EditFile1->setGeometry(8, 30, 321, 19);
    EditFile1->setReadOnly(true);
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
    EditStart1->setMaxLength(5);
    EditStart1->setFont(tahoma(11, true));
    EditStart1->setEnabled(false);
    EditStart1->installEventFilter(this);
    LabelTime1 = new QLabel(GroupFile1);
    LabelTime1->setGeometry(132, 58, 65, 13);
    LabelTime1->setEnabled(false);

    GroupFont = new TGroupBoxXP(QStringLiteral("Settings"), client);
    GroupFont->setGeometry(8, 88, 361, 97);
    // Alt+F opens the File menu, as in every program with a menu bar; two
    // claims on one Alt+letter would make neither act. The Font command keeps
    // Shift+P and File > Font.
    ButtonFont1 = new QPushButton(Pictures::fontButton(), QStringLiteral("F&ont"), GroupFont);
    ButtonFont1->setGeometry(8, 32, 81, 27);
    ButtonFont1->setToolTip(QStringLiteral("Font settings\n<Shift+P>"));
    PanelExmp = new QWidget(GroupFont);
    PanelExmp->setGeometry(104, 12, 249, 61);
    PanelExmp->setAutoFillBackground(true);
    QPalette black = PanelExmp->palette();
    black.setColor(QPalette::Window, Qt::black);
    PanelExmp->setPalette(black);
    PanelExmp1 = new QWidget(PanelExmp);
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
    ButtonGo->setGeometry(8, 195, 89, 25);
    ButtonGo->setEnabled(false);
    ButtonGo->setToolTip(QStringLiteral("Start subtitles viewing\n<Shift+G>"));
    ButtonExit = new QPushButton(Pictures::exitButton(), QStringLiteral("&Exit"), client);
    ButtonExit->setGeometry(280, 195, 89, 25);
    ButtonExit->setToolTip(QStringLiteral("<Shift+E>"));
    for (QPushButton *button : {ButtonFont1, ButtonGo, ButtonExit})
        button->setIconSize(QSize(16, 16));

    QObject::connect(ButtonFile1, &QPushButton::clicked, this, [this] { ButtonFile1Click(); });
    QObject::connect(ButtonFont1, &QPushButton::clicked, this, [this] { ButtonFont1Click(); });
    QObject::connect(ButtonGo, &QPushButton::clicked, this, [this] { ButtonGoClick(); });
    QObject::connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExitClick(); });
    QObject::connect(EditStart1, &QLineEdit::textChanged, this, [this] { EditStart1Change(); });
    QObject::connect(EditFile1, &QLineEdit::textChanged, this, [this] { EditFile1Change(); });

    showPreviewFont();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormMain::setRunWindows(TForm1 *overlay, TFormRC1 *remote, TFormAbout *about)
{
    m_overlay = overlay;
    m_remote = remote;
    m_about = about;
    TFrameRC *rc = remote->FrameRC;
    m_session.bindRun(overlay->FrameView->IsMenuOpen, m_clock,
                      [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); });
    rc->setTimeSeparator(m_session.timeSeparator());
    rc->setRunState(&m_session.engine()->run());
    m_runView = std::make_unique<RunView>(this, overlay, remote);
    m_bandScreens = std::make_unique<BandScreens>(overlay);
    m_awake = std::make_unique<ScreenAwake>(QDBusConnection::sessionBus());
    m_globalKeys = GlobalKeys::forSession();
    m_globalKeys->onReport = [this](const QString &text) {
        if (m_overlay->isVisible())
            m_overlay->showNotice(text, 10000);
    };
}

void TFormMain::setSettingsFile(const SettingsFile &settings)
{
    m_session.setSettingsFile(settings);
}

QSize TFormMain::outerSize() const
{
    const QRect frame = frameGeometry();
    return frame.isValid() && frame.size() != size() ? frame.size() : sizeHint();
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormMain::FormShow()
{
    // Shown again after a run the overlay is still visible: no second load.
    if (!m_overlay || !m_overlay->isVisible()) {
        LoadSettings();
        if (!m_startupFile.isEmpty())
            OpenFile1(std::exchange(m_startupFile, QString()));
    }
    setEnabled(true);
    // Without a window manager no window ever becomes active: hand over anyway,
    // rather than leave the splash up and this window transparent for good.
    if (m_splash)
        QTimer::singleShot(3000, this, [this] {
            if (m_splash && !m_handingOver)
                handOverFromSplash();
        });
}

void TFormMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormMain::FormActivate()
{
    if (m_splash && !m_handingOver)
        handOverFromSplash();
    setStaysOnTop(true);
}

void TFormMain::handOverFromSplash()
{
    // For the start-up benchmark: the wall clock to set beside the program's start.
    qCDebug(lcMain, "main window shown at %lld ms since the epoch, after %.0f ms of CPU",
            QDateTime::currentMSecsSinceEpoch(), 1000.0 * double(std::clock()) / CLOCKS_PER_SEC);
    m_handingOver = true;
    if (m_session.hasList())
        EditStart1->setText(QStringLiteral("1"));
    setEnabled(false);
    Timer5->start();
    // Timers and painting go on while the splash holds for a second.
    QEventLoop hold;
    QTimer::singleShot(1000, &hold, &QEventLoop::quit);
    hold.exec();
    if (m_splash) {
        m_splash->hide();
        m_splash->deleteLater();
    }
    m_splash = nullptr;
    setEnabled(true);
    m_handingOver = false;
}

void TFormMain::setStaysOnTop(bool onTop)
{
    QWindow *window = windowHandle();
    if (!window || windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Not setWindowFlags, which hides the window at once. (On X11 the native
    // window is still made anew at its next showing, for the window manager.)
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    overrideWindowFlags(flags);
    window->setFlags(flags);
}

void TFormMain::Timer5Timer()
{
    if (m_alpha < 255) {
        m_alpha = (m_alpha + 15) & 0xFF;
        setWindowOpacity(m_alpha / 255.0);
    } else {
        Timer5->stop();
        setWindowOpacity(1.0);
    }
}

void TFormMain::Timer3Timer()
{
    if (m_remote && m_remote->isVisible() && m_overlay && !m_overlay->FrameView->IsMenuOpen)
        Topmost::raise(m_remote);
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TFormMain::FormCloseQuery()
{
    if (isVisible()) {
        SaveSettings();
        return true;
    }
    // Hidden during a run: the request ends the run instead.
    if (m_overlay)
        m_overlay->close();
    return false;
}

void TFormMain::LoadSettings()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const SettingsValues v = m_session.loadSettings(screen->geometry().size(), outerSize());
    move(v.left, v.top);
    EditFile1->setText(v.fileName);
    EditFile1->setToolTip(EditFile1->text());
    showPreviewFont();
    if (m_overlay)
        m_overlay->setSeeThrough(v.seeThrough);
    setFontLabel(FontDialog1);
    // Said once, while this window has the user's attention rather than a film.
    QStringList keyNotes = m_session.hotkeys().problems;
    if (m_globalKeys && !m_globalKeys->sessionNotice().isEmpty())
        keyNotes << m_globalKeys->sessionNotice();
    if (!keyNotes.isEmpty())
        m_dialogs.warning(this, QStringLiteral("Run keys"), keyNotes.join(u'\n'));
    if (EditFile1->text().isEmpty())
        return;
    const LoadOutcome outcome = m_session.load(EditFile1->text(), LoadOrigin::Recorded);
    if (outcome.loaded()) {
        EditFile1Change();
        setGoEnabled(true);
        return;
    }
    m_dialogs.error(this, outcome.message);
    EditFile1->clear();
}

void TFormMain::SaveSettings()
{
    m_session.seeThrough = m_overlay && m_overlay->seeThrough();
    QString message;
    if (!m_session.saveSettings(frameGeometry().topLeft(), EditFile1->text(), &message))
        m_dialogs.error(this, message);
}

void TFormMain::showPreviewFont()
{
    LabelExmp1->setFont(qfontOf(PreviewFont));
}

void TFormMain::setFontLabel(const SubtitleFont &font)
{
    const QString drawn = drawnFamily(font);
    LabelFont1->setText(MainSession::fontLabelText(font, drawn));
    LabelFont1->setToolTip(MainSession::isSubstitute(font, drawn)
                               ? QStringLiteral("Font attributes\n%1 is not installed: %2 is shown in its place.")
                                     .arg(font.name, drawn)
                               : QStringLiteral("Font attributes"));
    // Sized to its text, with its right edge kept.
    const int right = LabelFont1->geometry().right();
    const int width = LabelFont1->fontMetrics().horizontalAdvance(LabelFont1->text());
    LabelFont1->setGeometry(right + 1 - width, LabelFont1->y(), width, LabelFont1->height());
}

void TFormMain::setGoEnabled(bool enabled)
{
    ButtonGo->setEnabled(enabled);
    MenuGo->setEnabled(enabled);
}

void TFormMain::ButtonFile1Click()
{
    const QString path = m_dialogs.openSubtitleFile(this, MainSession::openFolder(EditFile1->text()));
    if (path.isEmpty())
        return;
    QCoreApplication::processEvents();
    OpenFile1(path);
}

void TFormMain::OpenFile1(const QString &path)
{
    const LoadOutcome outcome = m_session.load(path, LoadOrigin::Chosen);
    if (outcome.loaded()) {
        EditFile1->setText(path);
        EditFile1->setToolTip(path);
        setGoEnabled(true);
        return;
    }
    m_dialogs.error(this, outcome.message);
    EditFile1->clear();
    setGoEnabled(false);
}

void TFormMain::ButtonFont1Click()
{
    const std::optional<SubtitleFont> chosen = m_dialogs.chooseFont(this, FontDialog1);
    if (!chosen)
        return;
    m_session.chooseFont(*chosen);
    setFontLabel(FontDialog1);
    showPreviewFont();
}

bool TFormMain::EditStart1KeyPress(QChar key)
{
    return (key >= u'0' && key <= u'9') || key == QChar(8);
}

void TFormMain::EditStart1Change()
{
    const StartNumber start = m_session.startNumber(EditStart1->text());
    if (!start.error.isEmpty()) {
        m_dialogs.error(this, start.error);
        return;
    }
    if (start.text != EditStart1->text()) {
        const bool emptied = EditStart1->text().isEmpty();
        EditStart1->setText(start.text); // runs these rules again for the new text
        // The 1 put into an emptied field is selected, so that the next digit replaces it.
        if (emptied)
            EditStart1->selectAll();
        return;
    }
    LabelTime1->setText(start.timeText);
    qCDebug(lcMain, "start number %s, start time %s", qPrintable(EditStart1->text()),
            qPrintable(LabelTime1->text()));
}

void TFormMain::EditFile1Change()
{
    EditStart1Change();
    const bool loaded = m_session.hasList();
    LabelStart1->setEnabled(loaded);
    LabelTime1->setEnabled(loaded);
    EditStart1->setEnabled(loaded);
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditStart1) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            // The menu's shortcuts act here too, though the edit would take
            // Shift and a letter as typing.
            const QKeySequence pressed(key->keyCombination());
            for (QAction *action : {MenuOpen1, MenuFont1, MenuGo, MenuExit, MenuHlp}) {
                if (action->shortcut() == pressed)
                    return true;
            }
        } else if (event->type() == QEvent::KeyPress && MainSession::isTypedCharacter(key->key(), key->text())) {
            if (!EditStart1KeyPress(key->text().front()))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::MenuHlpClick()
{
    const HelpLocation location(AppDir);
    const QString help = location.fileToOpen();
    if (help.isEmpty())
        m_dialogs.error(this, QStringLiteral("The help file was not found:\n%1\n%2")
                                  .arg(QDir::toNativeSeparators(location.compiledHelp()),
                                       QDir::toNativeSeparators(location.guide())));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        m_dialogs.error(this, QStringLiteral("No program opens the help file:\n%1").arg(QDir::toNativeSeparators(help)));
    // Step down from the top, so that the help viewer can come in front.
    setStaysOnTop(false);
}

void TFormMain::MenuAboutClick()
{
    if (!m_about)
        return;
    m_about->move(frameGeometry().center() - m_about->rect().center());
    m_dialogs.showModal(m_about);
}

void TFormMain::MenuHomepageClick()
{
    openWebPage(m_session.addresses().homePage);
}

void TFormMain::openWebPage(const QString &address)
{
    // Without a browser nothing would show: give the address, so that it can be copied.
    if (!m_dialogs.openWebAddress(this, address))
        m_dialogs.error(this, MainSession::noBrowserMessage(address));
}

void TFormMain::MenuNewVClick()
{
    // The check runs on the event loop: a second command meanwhile does nothing.
    if (m_versionFetch->isRunning())
        return;
    FetchLatestVersion(m_session.addresses().versionInfo);
}

void TFormMain::FetchLatestVersion(const QString &address)
{
    m_versionFetch->start(address, [this](const LatestRelease &v) { NewVersionAnswered(v); });
}

void TFormMain::NewVersionAnswered(const LatestRelease &v)
{
    const NewVersionAnswer answer = AnswerFor(v);
    if (answer.isError) {
        m_dialogs.error(this, answer.message);
        return;
    }
    if (!m_newVersion)
        return;
    m_newVersion->BtnOK->setVisible(answer.offerDownload);
    if (!ShowNewVersionDialog(*m_newVersion, m_dialogs, answer.message) || !answer.offerDownload)
        return;
    if (IsWebAddress(m_session.addresses().downloads))
        openWebPage(m_session.addresses().downloads);
    else
        m_dialogs.error(this, QStringLiteral("The downloads page's address is not a web address:\n%1")
                                  .arg(m_session.addresses().downloads));
}

void TFormMain::SetForeground(QWidget *window)
{
    Topmost::setForeground(window);
}

void TFormMain::ButtonGoClick()
{
    if (!m_session.engine())
        return;
    // A start text pasted in that is no number: the run does not start.
    const GoStart start = m_session.goStart(EditStart1->text());
    if (!start.number) {
        m_dialogs.error(this, start.error);
        return;
    }
    setEnabled(false);
    m_overlay->FrameView->LabelSubt->setText(QString());
    QCoreApplication::processEvents();

    m_bandScreens->placeForRun(frameGeometry().center(), PlaybackEngine::OverlayHeight);
    m_overlay->FrameView->setSubtitleBottomAligned(true);
    m_overlay->setBackgroundColour(PanelExmp->palette().color(QPalette::Window));

    m_session.engine()->Go(*start.number);

    const QFont font = qfontOf(PreviewFont);
    const QColor colour = LabelExmp1->palette().color(QPalette::WindowText);
    for (MnemonicLabel *label : {m_overlay->FrameView->LabelSubt, m_overlay->FrameView->LabelRek}) {
        label->setFont(font);
        label->setTextColour(colour);
    }
    Timer1->start();
    m_awake->hold();
    hide();
    m_overlay->show();
    m_remote->show();
    takeRunKeys();
}

void TFormMain::takeRunKeys()
{
    const Hotkeys &keys = m_session.hotkeys();
    const auto sequence = [&keys](RunKey which) {
        const std::optional<KeyChord> &chord = keys[which].chord;
        return chord ? QKeySequence(QKeyCombination(chord->modifiers, chord->key)) : QKeySequence();
    };
    const auto withPartKey = [&](QKeyCombination part, RunKey which) {
        QList<QKeySequence> list{QKeySequence(part)};
        if (!sequence(which).isEmpty())
            list << sequence(which);
        return list;
    };
    const std::pair<SyncCommand, RunKey> syncKeys[] = {
        {SyncCommand::EarlierSmall, RunKey::Earlier}, {SyncCommand::LaterSmall, RunKey::Later},
        {SyncCommand::PreviousCue, RunKey::PreviousCue}, {SyncCommand::NextCue, RunKey::NextCue},
        {SyncCommand::SyncHere, RunKey::SyncHere}};
    for (QAction *pause : {m_overlay->FrameView->MenuPause, m_remote->FrameRC->MenuPause})
        pause->setShortcuts(withPartKey(Qt::CTRL | Qt::Key_P, RunKey::PlayPause));
    for (QAction *close : {m_overlay->FrameView->MenuClose, m_remote->FrameRC->MenuClose})
        close->setShortcuts(withPartKey(Qt::CTRL | Qt::Key_C, RunKey::Close));
    for (TRPopupMenu *menu : {m_overlay->FrameView->PopupMenu, m_remote->FrameRC->PopupMenu}) {
        for (const auto &[command, which] : syncKeys)
            menu->Sync->action(command)->setShortcut(sequence(which));
    }
    if (!m_globalKeys)
        return;
    const QString report = m_globalKeys->take(keys, [this](RunKey key) { RunKeyPressed(key); });
    if (!report.isEmpty())
        m_overlay->showNotice(report, 10000);
}

void TFormMain::RunKeyPressed(RunKey key)
{
    if (!m_overlay->isVisible())
        return;
    switch (key) {
    case RunKey::PlayPause:
        m_overlay->FrameViewPauseClick();
        break;
    case RunKey::Earlier:
        m_overlay->FrameViewSyncClick(SyncCommand::EarlierSmall);
        break;
    case RunKey::Later:
        m_overlay->FrameViewSyncClick(SyncCommand::LaterSmall);
        break;
    case RunKey::PreviousCue:
        m_overlay->FrameViewSyncClick(SyncCommand::PreviousCue);
        break;
    case RunKey::NextCue:
        m_overlay->FrameViewSyncClick(SyncCommand::NextCue);
        break;
    case RunKey::SyncHere:
        m_overlay->FrameViewSyncClick(SyncCommand::SyncHere);
        break;
    case RunKey::Close:
        m_overlay->FrameViewCloseClick();
        break;
    }
}

void TFormMain::Timer1Timer()
{
    if (m_session.engine() && m_runView)
        m_session.engine()->Timer1Timer(*m_runView);
}

void TFormMain::PauseClockStep()
{
    if (m_session.engine()->PauseClick())
        Timer1->start();
    else
        Timer1->stop();
}

bool TFormMain::RunPaused() const
{
    return m_session.engine() && m_session.engine()->run().paused();
}

void TFormMain::StopCueTick()
{
    Timer1->stop();
    if (m_globalKeys)
        m_globalKeys->release();
    if (m_awake)
        m_awake->release();
    if (m_session.engine())
        m_session.engine()->Stop();
}

QString TFormMain::SyncStep(SyncCommand command)
{
    if (!m_session.engine() || !m_runView)
        return QString();
    const QString notice = m_session.engine()->syncCommand(*m_runView, command);
    qCDebug(lcMain, "sync: %s", qPrintable(notice));
    return notice;
}

QString TFormMain::RateStep(RatePreset preset)
{
    if (!m_session.engine() || !m_runView)
        return QString();
    const QString notice = m_session.engine()->setRate(*m_runView, preset);
    qCDebug(lcMain, "sync: %s", qPrintable(notice));
    return notice;
}

double TFormMain::RunRate() const
{
    return m_session.engine() ? m_session.engine()->run().rate : 1.0;
}

void TFormMain::ReturnFromRun()
{
    show();
    SetForeground(this);
}
