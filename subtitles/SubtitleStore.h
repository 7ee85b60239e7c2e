#pragma once

#include "cues/TSubT.h"
#include "subtitles/LoadFailure.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

class TextLineReader;
enum class SubtitleFormat;

// The program's one cue list and the reader that fills it. The main window holds
// it; the command-line inspection tool uses the same code.
//
// A file's text decides how it is read: WebVTT, ASS/SSA and MicroDVD go to their
// readers (formats/), whose events become one entry per stretch of time, the
// entries numbered from 1; anything else is SubRip. In a SubRip list the entries
// are indexed by cue number: entry k-1 holds the cue numbered k. Where the
// numbering goes back (parts that each count from 1, a count from 0), the
// numbers are only labels and each such cue takes the entry after the last.
class SubtitleStore
{
public:
    SubtitleStore();

    std::vector<TSubT> Subt1;
    quint16 Cnt1 = 0; // number of cues; 0 while no list is loaded

    // Reads a subtitle file into Subt1, setting count (the callers pass Cnt1).
    // True when the file was accepted, also when a SubRip file held no cue. False
    // when it was refused (no such file, UTF-16 text, no line at all, a WebVTT,
    // ASS/SSA or MicroDVD file that gave no entry) or could not be read (not a
    // regular file, or the system refused); LoadError() tells the two apart. On
    // false nothing is changed.
    bool LoadSubtitles(quint16 &count, const QString &fileName);
    // The same for a name as the system gives it, which need not be valid in
    // the locale's encoding (Latin-1 names on an old disk).
    bool LoadSubtitlesFromSystemName(quint16 &count, const QByteArray &systemName);

    // Why the last load could not read its file; empty after an accepted or a
    // refused file.
    QString LoadError() const { return m_loadError; }
    // Why the last load returned false, refused or not read; kind None after true.
    const LoadFailure &loadFailure() const { return m_failure; }
    // Whether the last accepted file held a cue; one without leaves the list as it was.
    bool foundCue() const { return m_foundCue; }

    // A SubRip time "hh:mm:ss,mmm" as a fraction of a day; 0 when unreadable.
    static TTime ParseTimeCode(QStringView text);

    // Rebuilds Text of the first count entries from TextOrig in a code page. A
    // list read from a WebVTT, ASS/SSA or MicroDVD file in a code page is read
    // again from that file instead, whole (its text was decoded before it was
    // parsed), and becomes what loading the file for this code page gives, Cnt1
    // included; while the file no longer reads as one of them the list stays.
    void RecodeSubtitles(quint16 count, quint16 codePage);

    // Where the reader takes the font charset that decides the code page.
    void setFontCharsetSource(std::function<quint8()> source) { m_fontCharset = std::move(source); }

private:
    bool walkLines(TextLineReader &reader, std::vector<TSubT> &list, quint16 &count,
                   bool &foundCue, bool linesBefore);
    bool loadEvents(TextLineReader &reader, SubtitleFormat format, quint16 codePage,
                    const QByteArray &systemName, quint16 &count);
    void rereadEventFile(quint16 codePage);

    std::function<quint8()> m_fontCharset;
    bool m_textIsUnicode = false;
    bool m_foundCue = false;
    // The file the list was read from, while it is a WebVTT, ASS/SSA or MicroDVD
    // file in a code page: re-decoding reads it again.
    QByteArray m_eventFile;
    QString m_loadError;
    LoadFailure m_failure;
};
