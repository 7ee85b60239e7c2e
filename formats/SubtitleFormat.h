#pragma once

#include <QStringView>

#include <memory>

class EventReader;

// The formats a subtitle file is read in. Which one is decided by the file's
// text, never by its name.
enum class SubtitleFormat { SubRip, WebVtt, Ass, MicroDvd };

// Decides a file's format from its first lines, fed one by one until it knows.
// WebVTT starts with a "WEBVTT" line; an ASS/SSA file's first line that is not
// blank is "[Script Info]"; a MicroDVD file's starts with "{digits}{digits}";
// anything else is SubRip.
class FormatDetector
{
public:
    // The next line (decoded; the byte-order mark already gone). True once the
    // format is known: this line decided it, and the lines before it were blank.
    bool addLine(QStringView line);
    // SubRip until a line said otherwise, also when the text ended undecided.
    SubtitleFormat format() const { return m_format; }

private:
    bool m_firstLine = true;
    SubtitleFormat m_format = SubtitleFormat::SubRip;
};

// The reader of an event format; nullptr for SubRip, which has a reader of its own.
std::unique_ptr<EventReader> makeEventReader(SubtitleFormat format);
