#pragma once

#include "cues/TSubT.h"

#include <QString>
#include <QStringView>

// Trims the line that starts at text[lineStart] and runs to the end of text
// (characters up to U+0020) where it lies; when nothing is left, drops it with
// the line break before it, text[lineFrom..lineStart).
inline void trimLineInPlace(QString &text, qsizetype lineFrom, qsizetype lineStart)
{
    qsizetype end = text.size();
    while (end > lineStart && text[end - 1].unicode() <= 0x20)
        --end;
    qsizetype begin = lineStart;
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    if (begin == end) {
        text.truncate(lineFrom);
        return;
    }
    text.truncate(end);
    if (begin > lineStart)
        text.remove(lineStart, begin - lineStart);
}

// Builds a cue's text in place, line by line: the pieces of a line are appended
// as they come, and when the line ends it is trimmed (characters up to U+0020)
// where it lies, and dropped with its line break when nothing is left. No line
// is copied on its way, so a line of many megabytes is held once.
class CueTextBuilder
{
public:
    // Starts the cue's first line in text, which is emptied (its capacity kept).
    explicit CueTextBuilder(QString &text) : m_text(text)
    {
        m_text.resize(0);
        startLine();
    }

    void append(QStringView piece) { m_text.append(piece); }
    void append(QChar c) { m_text.append(c); }

    // Whether nothing has been appended to the line yet.
    bool lineIsEmpty() const { return m_text.size() == m_lineStart; }

    // Ends the line and starts the next.
    void breakLine()
    {
        endLine();
        startLine();
    }

    // Ends the last line; the text is the cue's lines joined by CueLineBreak.
    void finish() { endLine(); }

private:
    void startLine()
    {
        m_lineFrom = m_text.size();
        if (!m_text.isEmpty())
            m_text.append(CueLineBreak);
        m_lineStart = m_text.size();
    }

    void endLine() { trimLineInPlace(m_text, m_lineFrom, m_lineStart); }

    QString &m_text;
    qsizetype m_lineFrom = 0;  // where the line's break before it starts
    qsizetype m_lineStart = 0; // where the line's own text starts
};

// The text gathered in buffer, holding exactly its characters. A small buffer is
// copied and kept for the next cue; a large one is handed over and shrunk in
// place, as a copy would double what a cue of many megabytes takes.
inline QString takeCueText(QString &buffer)
{
    constexpr qsizetype KeptCapacity = 64 * 1024;
    if (buffer.capacity() <= KeptCapacity)
        return QString(buffer.constData(), buffer.size());
    QString taken = std::move(buffer);
    buffer = QString();
    taken.squeeze();
    return taken;
}
