/*
 * Holds what the main window works with apart from its widgets: the subtitle lists, the font
 * choices, the settings and the message texts. A load reports through LoadOutcome, a font choice
 * decodes loaded lists again, and playbackState() gathers what a run reads. setSettingsFile() has
 * to come before loadSettings() and saveSettings(), which use the file it stores. loadSettings()
 * in turn notes whether the settings could be read, and saveSettings() refuses to write if not.
 */
#include "app/MainSession.h"

#include "desktop/SystemFileName.h"
#include "settings/WindowPlacement.h"
#include "playback/CueSearch.h"
#include "playback/TimeText.h"
#include "subtitles/CharsetNames.h"
#include "basics/IntegerText.h"
#include "subtitles/UConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// The two banner texts, stored with every byte raised by BannerTextOffset:
// "Quorvaline Lite: subtitles over any player" and
// "Quorvaline standard: more formats, more control".
const char StoredBanner0[] = "\x58\x7c\x76\x79\x7d\x68\x73\x70\x75\x6c\x27\x53\x70\x7b\x6c\x41\x27\x7a"
                             "\x7c\x69\x7b\x70\x7b\x73\x6c\x7a\x27\x76\x7d\x6c\x79\x27\x68\x75\x80\x27"
                             "\x77\x73\x68\x80\x6c\x79";
const char StoredBanner1[] = "\x58\x7c\x76\x79\x7d\x68\x73\x70\x75\x6c\x27\x7a\x7b\x68\x75\x6b\x68\x79"
                             "\x6b\x41\x27\x74\x76\x79\x6c\x27\x6d\x76\x79\x74\x68\x7b\x7a\x33\x27\x74"
                             "\x76\x79\x6c\x27\x6a\x76\x75\x7b\x79\x76\x73";

QString notAnInteger(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// The film time a run from start number 1..count starts at, before the lead. A
// number no cue filled starts at the next cue, or where the list ends when none
// comes after it, as the engine's Go does.
TTime startTime(const std::vector<TSubT> &list, quint16 count, quint16 number)
{
    // The smaller of the two bounds the indexes below, whichever of count and list is shorter.
    const std::size_t end = qMin<std::size_t>(count, list.size());
    // Cue numbers start at 1, list indexes at 0. A number of 0 would wrap to 65535 here;
    // startNumber() deals with 0 before it calls.
    const std::size_t cue = FirstCueFrom(list, count, quint16(number - 1));
    if (cue < end)
        return list[cue].Show;
    return end > 0 ? list[end - 1].Hide : 0;
}

// The name that tells whether two names open the same file: links and "." and
// ".." resolved, as bytes, since the name need not be valid UTF-8.
QByteArray resolvedName(const QByteArray &systemName)
{
    std::error_code error;
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::path(systemName.toStdString()), error);
    // If the name cannot be resolved it is compared as given, and two spellings of one file may
    // then count as two files.
    return error ? systemName : QByteArray::fromStdString(resolved.native());
}

} // namespace

MainSession::MainSession(QChar timeSeparator)
    : sss0(StoredBanner0), sss1(StoredBanner1), m_timeSeparator(timeSeparator)
{
    // Each store gets a function to ask, not a copy of the value, so it learns the charset in
    // force at the time of the call. Both functions capture this, so they hold only while the
    // session stays at its address.
    m_store.setFontCharsetSource([this] { return FontDialog1.charset; });
    m_secondStore.setFontCharsetSource([this] { return secondCharset(); });
}

MainSession::~MainSession() = default;

// Turns the start field's text into a number within the loaded list, the text to put back and the
// time to show with it. Empty text becomes "1" and returns before a number or time is worked out;
// text that is no integer comes back unchanged, with an error.
StartNumber MainSession::startNumber(const QString &text) const
{
    StartNumber start;
    if (text.isEmpty()) {
        start.text = QStringLiteral("1");
        return start;
    }
    start.text = text;
    qint32 value = 0;
    if (!ParseIntegerText(text, value)) {
        start.error = notAnInteger(text);
        return start;
    }
    start.number = quint16(value);
    // With 300 cues, 500 becomes 300, and the text is changed along with the number so that the
    // two agree.
    if (start.number > Cnt1) {
        start.number = Cnt1;
        start.text = QString::number(Cnt1);
    }
    // An empty list has no time to show. Number 0 stands for the very beginning of the film, and
    // the others for the time their cue appears.
    if (Cnt1 == 0)
        start.timeText.clear();
    else if (start.number == 0)
        start.timeText = FormatClockTime(0, m_timeSeparator);
    else
        start.timeText = FormatClockTime(startTime(Subt1, Cnt1, start.number), m_timeSeparator);
    return start;
}

// Unlike startNumber(), this neither holds the number to Cnt1 nor reads empty text as 1: the text
// goes to the parser as it is.
GoStart MainSession::goStart(const QString &startText) const
{
    GoStart go;
    qint32 value = 0;
    if (ParseIntegerText(startText, value))
        go.number = quint16(value);
    else
        go.error = notAnInteger(startText);
    return go;
}

// Loads the first file. A return without a kind set here is success; NoCue means that the file was
// read but held no cue, and the other two kinds tell an unreadable file from a refused one.
LoadOutcome MainSession::load(const QString &path, LoadOrigin origin)
{
    LoadOutcome outcome;
    // The reader checks the file itself (a FIFO is never opened) and says why it
    // refused it; the name goes to it as the system gives it.
    const QByteArray systemName = SystemFileName::of(path);
    if (m_store.LoadSubtitlesFromSystemName(Cnt1, systemName)) {
        if (m_store.foundCue()) {
            QByteArray file = resolvedName(systemName);
            // Names are compared in resolved form, so loading the same file again through a link
            // is not another file. Nor is the first load of the session, when m_listFile is still
            // empty. The name changes only on success, so after a failure it still tells which
            // file was last loaded.
            outcome.otherFile = !m_listFile.isEmpty() && file != m_listFile;
            m_listFile = std::move(file);
            return outcome;
        }
        outcome.kind = LoadOutcome::NoCue;
        outcome.message = loadFailureMessage(origin, path, QStringLiteral("no subtitles found"));
        return outcome;
    }
    const LoadFailure &failure = m_store.loadFailure();
    outcome.kind = failure.kind == LoadFailure::Kind::Unreadable ? LoadOutcome::ReadError : LoadOutcome::Refused;
    outcome.message = loadFailureMessage(origin, path, failure.text());
    return outcome;
}

QString MainSession::startTextAfterLoad(const LoadOutcome &outcome, const QString &startText)
{
    // A start number belongs to the file it was typed for: another file sends it back to 0, a
    // reload of the same one keeps it.
    return outcome.otherFile ? QStringLiteral("0") : startText;
}

QString MainSession::loadFailureMessage(LoadOrigin origin, const QString &path, const QString &reason)
{
    const QString first = origin == LoadOrigin::Recorded
        ? QStringLiteral("Primary file load error or unsupported file format")
        : QStringLiteral("File load error or unsupported file format");
    return QStringLiteral("%1\n%2: %3").arg(first, QDir::toNativeSeparators(path), reason);
}

LoadOutcome MainSession::loadSecond(const QString &path)
{
    // Read as the first file is; a failure leaves no second file rather than the last one.
    LoadOutcome outcome;
    // Both failure returns go through here, so the list, count and name of an earlier second file
    // are gone before the message is shown.
    const auto failed = [&](LoadOutcome::Kind kind, const QString &reason) {
        clearSecond();
        outcome.kind = kind;
        outcome.message = QStringLiteral("Second file load error or unsupported file format\n%1: %2")
                              .arg(QDir::toNativeSeparators(path), reason);
        return outcome;
    };
    // The second store counts in its own Cnt1; the session's Cnt1 belongs to the first file and
    // must not be passed here.
    if (m_secondStore.LoadSubtitlesFromSystemName(m_secondStore.Cnt1, SystemFileName::of(path))) {
        if (!m_secondStore.foundCue())
            return failed(LoadOutcome::NoCue, QStringLiteral("no subtitles found"));
        // Recorded only once a cue was found, so a name here goes with a list that was loaded.
        secondFile.fileName = path;
        return outcome;
    }
    const LoadFailure &failure = m_secondStore.loadFailure();
    return failed(failure.kind == LoadFailure::Kind::Unreadable ? LoadOutcome::ReadError : LoadOutcome::Refused,
                  failure.text());
}

void MainSession::clearSecond()
{
    std::vector<TSubT>().swap(m_secondStore.Subt1); // its memory too: a full list is megabytes
    // The count has to fall with the list, or it would promise entries that are no longer there.
    m_secondStore.Cnt1 = 0;
    secondFile.fileName.clear();
}

QString MainSession::openFolder(const QString &fileText)
{
    return fileText.isEmpty() ? QString() : QFileInfo(fileText).absolutePath();
}

void MainSession::chooseFont(const SubtitleFont &font)
{
    // Set before the recoding, which takes the new charset from it.
    FontDialog1 = font;
    m_store.RecodeSubtitles(Cnt1, CharsetToCodePage(FontDialog1.charset));
    // The second list follows the first font's charset when it shares that font or has no charset
    // of its own; otherwise its text is left alone.
    if (secondFile.useFirstFont || !secondFile.charset)
        m_secondStore.RecodeSubtitles(m_secondStore.Cnt1, CharsetToCodePage(secondCharset()));
    PreviewFont = FontDialog1;
}

void MainSession::chooseSecondFont(const SecondFileSettings &choice)
{
    // Taken before the fields change, to compare with afterwards: a choice that alters the face
    // but not the charset in force needs no recoding.
    const quint8 before = secondCharset();
    // Only the font fields are taken over; the file name in choice is ignored, so that a font
    // choice cannot rename the loaded file.
    secondFile.useFirstFont = choice.useFirstFont;
    secondFile.fontName = choice.fontName;
    secondFile.charset = choice.charset;
    if (secondCharset() != before)
        m_secondStore.RecodeSubtitles(m_secondStore.Cnt1, CharsetToCodePage(secondCharset()));
}

QString MainSession::secondFace(const SecondFileSettings &second, const SubtitleFont &first)
{
    return second.useFirstFont || second.fontName.isEmpty() ? first.name : second.fontName;
}

QString MainSession::secondFontText(const SecondFileSettings &second, const SubtitleFont &first)
{
    if (second.useFirstFont)
        return QStringLiteral("Second file's font: the same as the first");
    QString charsetName;
    CharsetDisplayName(second.charsetBeside(first.charset), charsetName);
    return QStringLiteral("Second file's font: %1 / charset: %2").arg(secondFace(second, first), charsetName);
}

QString MainSession::fontLabelText(const SubtitleFont &font, const QString &drawnFamily)
{
    QString charsetName;
    CharsetDisplayName(font.charset, charsetName);
    QString face = font.name;
    if (isSubstitute(font, drawnFamily))
        face += QStringLiteral(" (shown in %1)").arg(drawnFamily);
    return QStringLiteral("Font: %1 / size: %2 / charset: %3").arg(face).arg(font.size).arg(charsetName);
}

bool MainSession::isSubstitute(const SubtitleFont &font, const QString &drawnFamily)
{
    // An empty drawnFamily counts as no substitute, and so does a difference in case alone, such
    // as "arial" drawn by "Arial".
    return !drawnFamily.isEmpty() && drawnFamily.compare(font.name, Qt::CaseInsensitive) != 0;
}

QString MainSession::noBrowserMessage(const QString &address)
{
    return QStringLiteral("No program to open web pages was found. The address is:\n%1").arg(address);
}

QString MainSession::noHelpViewerMessage(const QString &path)
{
    return QStringLiteral("No program opens the help file:\n%1").arg(path);
}

bool MainSession::isTypedCharacter(int key, const QString &text)
{
    // Delete can carry a control character as its text, so text alone does not prove that a
    // character was typed.
    return !text.isEmpty() && key != Qt::Key_Delete;
}

void MainSession::setSettingsFile(const SettingsFile &settings)
{
    m_settings = std::make_unique<SettingsFile>(settings);
    // Read here and not in loadSettings(), so that the addresses are known as soon as the file is
    // set.
    m_addresses = m_settings->addresses();
}

// Reads the settings, corrects the window's place and copies the values into the session. The
// returned values hold the corrected place, not the one in the file.
SettingsValues MainSession::loadSettings(QRect primaryScreen, const QList<QRect> &screens, QSize window)
{
    // Cleared first, so that trouble with an earlier load does not block saving after a good one.
    m_settingsUnreadable.clear();
    SettingsValues values = m_settings->load(primaryScreen, window, &m_settingsUnreadable);
    const SettingsValues defaults = SettingsFile::defaults(primaryScreen, window);
    const QPoint centred(defaults.left, defaults.top);
    // The saved place may lie on a screen that is no longer there; the default place is handed
    // over as the one to fall back on.
    const QPoint place = WindowPlacement::reachable(QPoint(values.left, values.top), window, screens, centred);
    values.left = place.x();
    values.top = place.y();
    PreviewFont = values.font;
    FontDialog1 = PreviewFont;
    seeThrough = values.seeThrough;
    secondFile = values.second;
    followPlayer = values.followPlayer;
    mpvSocket = values.mpvSocket;
    subtitleChoices = values.subtitleChoices;
    m_hotkeys = m_settings->hotkeys();
    return values;
}

bool MainSession::saveSettings(QPoint topLeft, const QString &fileText, QString *message) const
{
    const QString failed = QStringLiteral("The settings could not be saved.\n\n");
    // After a failed read the session does not hold what the user had stored, and saving would
    // write over it. The save is refused with the reason the load gave.
    if (!m_settingsUnreadable.isEmpty()) {
        if (message)
            *message = failed + m_settingsUnreadable;
        return false;
    }
    SettingsValues values;
    values.left = topLeft.x();
    values.top = topLeft.y();
    values.fileName = fileText;
    // loadSettings() and chooseFont() both leave PreviewFont equal to FontDialog1; a new way of
    // choosing a font must set it too, or the choice is not saved.
    values.font = PreviewFont;
    values.seeThrough = seeThrough;
    values.second = secondFile;
    values.followPlayer = followPlayer;
    values.mpvSocket = mpvSocket;
    values.subtitleChoices = subtitleChoices;
    QString error;
    if (m_settings->save(values, &error))
        return true;
    if (message)
        *message = failed + error;
    return false;
}

PlaybackState MainSession::playbackState(const bool &isMenuOpen)
{
    // isMenuOpen is passed on by reference: give it a variable that outlives the returned state,
    // not a temporary.
    return PlaybackState{Subt1, Cnt1, ShowTime1, isMenuOpen, sss0, sss1};
}
