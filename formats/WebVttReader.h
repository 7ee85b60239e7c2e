#pragma once

#include "formats/EventReader.h"

#include <QString>

// Reads WebVTT: after the header, blocks separated by blank lines; a cue's block
// has a timing line (first, or second after an identifier) and payload lines.
// NOTE, STYLE and REGION blocks, and blocks whose timing line does not read, are
// skipped. Two habits of real files are read as meant: a blank line right after
// the timing line (video sites write a line of one space there) does not end the
// cue, and a payload line holding "-->" ends it and starts the next block.
class WebVttReader : public EventReader
{
public:
    void addLine(QStringView line) override;
    std::vector<TimedEvent> takeEvents() override;
    QString noEventReason() const override;

    // A timing line "start --> end [settings]": false when it does not read.
    static bool readTimingLine(QStringView line, TTime &show, TTime &hide);
    // The time "[H+:]MM:SS.TTT" (or with ",") at text[at]: where it ends and its
    // milliseconds; -1 when none reads there.
    static qsizetype readTime(QStringView text, qsizetype at, qint64 &milliseconds);

private:
    enum class State { Header, BetweenBlocks, AfterIdentifier, Payload, SkippingBlock };

    void startBlock(QStringView line);
    void startCue(QStringView timingLine);
    void addPayloadLine(QStringView line);
    void endCue();

    State m_state = State::Header;
    bool m_rightAfterTiming = false;
    TimedEvent m_cue;
    QString m_text;    // the cue's lines so far
    QString m_scratch; // for a line's tags
    std::vector<TimedEvent> m_events;
};
