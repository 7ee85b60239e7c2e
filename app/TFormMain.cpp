#include "app/TFormMain.h"

#include "app/FontDialog.h"
#include "app/FramePlacement.h"
#include "app/SecondFileField.h"
#include "app/SplashStepAside.h"
#include "app/UserDialogs.h"
#include "follow/FollowChoice.h"
#include "look/TXPMenu.h"
#include "playback/TimeText.h"
#include "run/BandScreens.h"
#include "run/RunController.h"
#include "run/RunKeys.h"
#include "run/RunView.h"
#include "windows/PixelFont.h"
#include "windows/TForm1.h"
#include "windows/TFormRC1.h"
#include "windows/TFrameRC.h"
#include "windows/TFrameView.h"
#include "windows/Topmost.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDBusConnection>
#include <QStandardItemModel>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

#include <ctime>
#include <utility>

// Logs what a run shows, for the benchmarks: QT_LOGGING_RULES="quorvaline.*.debug=true".
Q_LOGGING_CATEGORY(lcMain, "quorvaline.main", QtWarningMsg)

TFormMain::TFormMain(const MainServices &services, QWidget *parent)
    : QMainWindow(parent), m_session(LocaleTimeSeparator()), AppDir(services.appDir), m_services(services),
      m_help(this, services.dialogs, m_session, AppDir, [this] { return m_run && m_run->inRun(); })
{
    setWindowTitle(QStringLiteral("Quorvaline Lite 2013"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFont(tahoma(11));
    buildMenu(this);
    buildControls(this);
    m_secondFile = std::make_unique<SecondFileField>(this, m_session, services.dialogs, EditFile2, ButtonFont2);
    m_follow = std::make_unique<FollowChoice>(QDBusConnection::sessionBus(), services.clock);
    m_follow->onChange = [this] { showFollowChoice(); };
    m_follow->onFilm = [this] { offerSubtitleBeside(); };
    showFollowChoice();
    connectCommands();
    showPreviewFont();
    if (MenuPainter) // absent only where a test builds the window on its own
        MenuPainter->Add(menuBar(), nullptr);

    Timer5 = new QTimer(this);
    Timer5->setInterval(5);
    QObject::connect(Timer5, &QTimer::timeout, this, [this] { Timer5Timer(); });
    m_placement = std::make_unique<FramePlacement>(this);

    setSettingsFile(services.settingsFile);
    setWindowOpacity(0); // faded in at the first activation
}

TFormMain::~TFormMain()
{
    delete m_splash; // not handed over yet: closed before the first activation
}

void TFormMain::connectCommands()
{
    const auto on = [this](QAction *action, void (TFormMain::*handler)()) {
        QObject::connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(MenuOpen1, &TFormMain::ButtonFile1Click);
    on(MenuFont1, &TFormMain::ButtonFont1Click);
    on(MenuGo, &TFormMain::ButtonGoClick);
    on(MenuExit, &TFormMain::ButtonExitClick);
    on(MenuHlp, &TFormMain::MenuHlpClick);
    on(MenuAbout, &TFormMain::MenuAboutClick);
    on(MenuNewV, &TFormMain::MenuNewVClick);
    on(MenuHomepage, &TFormMain::MenuHomepageClick);
    QObject::connect(ButtonFile1, &QPushButton::clicked, this, [this] { ButtonFile1Click(); });
    QObject::connect(ButtonFont1, &QPushButton::clicked, this, [this] { ButtonFont1Click(); });
    QObject::connect(ButtonFile2, &QPushButton::clicked, this, [this] { m_secondFile->choose(EditFile1->text()); });
    QObject::connect(ButtonGo, &QPushButton::clicked, this, [this] { ButtonGoClick(); });
    QObject::connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExitClick(); });
    QObject::connect(EditStart1, &QLineEdit::textChanged, this, [this] { EditStart1Change(); });
    QObject::connect(EditFile1, &QLineEdit::textChanged, this, [this] { EditFile1Change(); });
    // Queued: the choice rebuilds the drop-down and the menu, which must not
    // happen inside their own signals.
    QObject::connect(ComboFollow, &QComboBox::activated, this, [this](int index) { m_follow->choose(index); },
                     Qt::QueuedConnection);
}

void TFormMain::showFollowChoice()
{
    const QList<FollowChoice::Entry> entries = m_follow->entries();
    const int chosen = m_follow->chosenIndex();
    {
        const QSignalBlocker quiet(ComboFollow);
        ComboFollow->clear();
        auto *model = qobject_cast<QStandardItemModel *>(ComboFollow->model());
        for (int i = 0; i < int(entries.size()); ++i) {
            ComboFollow->addItem(entries[i].label);
            if (!entries[i].enabled && model)
                model->item(i)->setEnabled(false);
        }
        ComboFollow->setCurrentIndex(chosen);
    }
    MenuFollow->clear();
    qDeleteAll(MenuFollow->findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly));
    auto *group = new QActionGroup(MenuFollow);
    for (int i = 0; i < int(entries.size()); ++i) {
        QAction *action = MenuFollow->addAction(entries[i].label);
        action->setCheckable(entries[i].enabled);
        action->setEnabled(entries[i].enabled);
        action->setChecked(i == chosen);
        if (entries[i].enabled)
            group->addAction(action);
        QObject::connect(action, &QAction::triggered, this, [this, i] { m_follow->choose(i); },
                         Qt::QueuedConnection);
    }
}

void TFormMain::setRunWindows(TForm1 *overlay, TFormRC1 *remote, TFormAbout *about)
{
    m_overlay = overlay;
    m_help.setAboutForm(about);
    m_runView = std::make_unique<RunView>(
        overlay, remote,
        RunFields{this, EditStart1, EditFile1, &PreviewFont, PanelExmp, LabelExmp1,
                  [this] { return qfontOf(PreviewFont); }, &m_session.secondFile});
    m_bandScreens = std::make_unique<BandScreens>(overlay);
    m_runKeys = std::make_unique<RunKeys>(overlay, remote, m_services.runKeys);
    m_run = std::make_unique<RunController>(
        m_session.playbackState(overlay->FrameView->IsMenuOpen), m_services.clock, RunController::bannerDraws(),
        RunServices{*m_runView, m_services.screen, *m_runKeys, *m_bandScreens});
    m_run->engine().setHomePage(m_session.addresses().homePage);
    m_run->engine().setTimeSeparator(m_session.timeSeparator());
    m_run->engine().setSecondList(m_session.secondList(), m_session.secondCount());
    m_run->onEnd = [this](const RunEnd &end) { returnFromRun(end); };
    remote->FrameRC->setTimeSeparator(m_session.timeSeparator());
    remote->FrameRC->setRunState(&m_run->engine().run());
}

void TFormMain::setSplash(QWidget *splash)
{
    m_splash = splash;
    if (splash)
        new SplashStepAside(splash);
}

void TFormMain::setSettingsFile(const SettingsFile &settings)
{
    m_session.setSettingsFile(settings);
    if (m_run)
        m_run->engine().setHomePage(m_session.addresses().homePage);
}

void TFormMain::setNewVersionForm(TFormNewV *form)
{
    m_help.setNewVersionForm(form);
}

void TFormMain::ButtonGoClick()
{
    if (!m_run)
        return;
    // A start text pasted in that is no number: the run does not start.
    const GoStart start = m_session.goStart(EditStart1->text());
    if (!start.number) {
        m_services.dialogs.error(this, start.error);
        return;
    }
    setEnabled(false);
    m_run->setFilmTimeSource(m_follow->following() ? m_follow.get() : nullptr);
    m_run->go(*start.number, m_session.hotkeys(), frameGeometry().center());
}

void TFormMain::Timer1Timer()
{
    if (m_run)
        m_run->tick();
}

void TFormMain::returnFromRun(const RunEnd &end)
{
    setEnabled(true);
    if (end.startNumber)
        EditStart1->setText(QString::number(*end.startNumber));
    show(); // reads nothing again: the settings belong to the first showing
    SetForeground(this);
    m_help.showHeldAnswerLater();
}

void TFormMain::MenuHlpClick()
{
    m_help.help();
    // Step down from the top, so that the help viewer can come in front.
    setStaysOnTop(false);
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
    if (!std::exchange(m_shownBefore, true)) {
        LoadSettings();
        m_secondFile->openRecorded();
        if (!m_startupFile.isEmpty())
            OpenFile1(std::exchange(m_startupFile, QString()));
        offerSubtitleBeside();
        // Without a splash to hand over from, the run starts as soon as the window is up.
        if (m_goAtStart && !m_splash)
            QTimer::singleShot(0, this, [this] { goAtStart(); });
    }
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
    m_placement->settle();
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
    goAtStart();
}

void TFormMain::setStartupFollow(const QString &player, const QString &mpvSocket)
{
    m_goAtStart = true;
    if (mpvSocket.isEmpty())
        m_follow->chooseMatching(player);
    else
        m_follow->setChoice(QString(), mpvSocket);
}

void TFormMain::goAtStart()
{
    // Once the window is up with a list (which may come from beside the film
    // later); once only: a run that ends comes back to the window.
    if (!m_goAtStart || !m_session.hasList() || !isEnabled() || m_splash || (m_run && m_run->inRun()))
        return;
    m_goAtStart = false;
    ButtonGoClick();
}

void TFormMain::offerSubtitleBeside()
{
    // Before the settings are read the file field is not yet what the user chose.
    if (!m_shownBefore)
        return;
    const QString path = m_follow->subtitleBeside(QLocale().uiLanguages());
    if (path.isEmpty() || path == EditFile1->text() || path == m_besideFilm)
        return;
    m_besideFilm = path;
    if (EditFile1->text().isEmpty() && !(m_run && m_run->inRun())) {
        OpenFile1(path);
        goAtStart();
        return;
    }
    EditFile1->setToolTip(QStringLiteral("%1\nBeside the film: %2").arg(EditFile1->text(), path));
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
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->geometry();
    const SettingsValues v =
        m_session.loadSettings(QGuiApplication::primaryScreen()->geometry(), screens, outerSize());
    m_placement->place(QPoint(v.left, v.top));
    // The command line's player in place of the one remembered.
    if (!m_goAtStart)
        m_follow->setChoice(v.followPlayer, v.mpvSocket);
    static_assert(SubtitleChoices::MaxFilms == SettingsValues::MaxSubtitleChoices);
    m_follow->setSubtitleChoices(SubtitleChoices(v.subtitleChoices));
    EditFile1->setText(v.fileName);
    EditFile1->setToolTip(EditFile1->text());
    showPreviewFont();
    if (m_overlay)
        m_overlay->setSeeThrough(v.seeThrough);
    setFontLabel(FontDialog1);
    // Said once, while this window has the user's attention rather than a film.
    QStringList keyNotes = m_session.hotkeys().problems;
    if (m_run && !m_run->keysNotice().isEmpty())
        keyNotes << m_run->keysNotice();
    if (!keyNotes.isEmpty())
        m_services.dialogs.warning(this, QStringLiteral("Run keys"), keyNotes.join(u'\n'));
    if (EditFile1->text().isEmpty())
        return;
    const LoadOutcome outcome = m_session.load(EditFile1->text(), LoadOrigin::Recorded);
    if (outcome.loaded()) {
        EditFile1Change();
        setGoEnabled(true);
        return;
    }
    m_services.dialogs.error(this, outcome.message);
    forgetFile();
}

void TFormMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (m_placement && m_placement->pending())
        QMetaObject::invokeMethod(this, [this] { m_placement->settle(); }, Qt::QueuedConnection);
}

void TFormMain::SaveSettings()
{
    m_session.seeThrough = m_overlay && m_overlay->seeThrough();
    m_session.followPlayer = m_follow->player();
    m_session.mpvSocket = m_follow->mpvSocket();
    m_session.subtitleChoices = m_follow->subtitleChoices().pairs();
    QString message;
    // The frame's corner, as it is placed at start-up.
    if (!m_session.saveSettings(m_placement->frameTopLeft(), EditFile1->text(), &message))
        m_services.dialogs.error(this, message);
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
    // The subtitle beside the film followed is offered where the dialog starts.
    const QString path = m_services.dialogs.openSubtitleFile(
        this, MainSession::openFolder(m_besideFilm.isEmpty() ? EditFile1->text() : m_besideFilm));
    if (path.isEmpty())
        return;
    QCoreApplication::processEvents();
    OpenFile1(path);
    // The user's own choice for the film followed: offered first the next time.
    if (EditFile1->text() == path)
        m_follow->subtitleOpened(path);
}

void TFormMain::OpenFile1(const QString &path)
{
    const LoadOutcome outcome = m_session.load(path, LoadOrigin::Chosen);
    if (outcome.loaded()) {
        // Before the file field, whose change judges the start number against the new list.
        EditStart1->setText(MainSession::startTextAfterLoad(outcome, EditStart1->text()));
        EditFile1->setText(path);
        EditFile1->setToolTip(path);
        setGoEnabled(true);
        return;
    }
    m_services.dialogs.error(this, outcome.message);
    forgetFile();
}

void TFormMain::forgetFile()
{
    EditFile1->clear();
    // Emptied as it stands: the rule that puts 1 into an emptied field is for typing.
    const QSignalBlocker quiet(EditStart1);
    EditStart1->clear();
    LabelTime1->clear();
    setGoEnabled(false);
}

void TFormMain::ButtonFont1Click()
{
    const std::optional<SubtitleFont> chosen = m_services.dialogs.chooseFont(this, FontDialog1);
    if (!chosen)
        return;
    m_session.chooseFont(*chosen);
    setFontLabel(FontDialog1);
    showPreviewFont();
    m_secondFile->showFont();
}

bool TFormMain::EditStart1KeyPress(QChar key)
{
    return (key >= u'0' && key <= u'9') || key == QChar(8);
}

void TFormMain::EditStart1Change()
{
    const StartNumber start = m_session.startNumber(EditStart1->text());
    if (!start.error.isEmpty()) {
        m_services.dialogs.error(this, start.error);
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
    if (watched == EditStart1 && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // Only these two are key events; the edit's others must not be cast to one.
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

void TFormMain::SetForeground(QWidget *window)
{
    Topmost::setForeground(window);
}
