#pragma once

#include "formats/TimedEvent.h"

#include <QString>
#include <QStringView>

#include <vector>

// A reader of one subtitle format that is fed the decoded lines of a file in
// turn, so that it never needs the whole text at once.
class EventReader
{
public:
    virtual ~EventReader() = default;

    // The next line of the file, without its line break.
    virtual void addLine(QStringView line) = 0;
    // The events read, in file order; the reader is spent afterwards.
    virtual std::vector<TimedEvent> takeEvents() = 0;
    // Why the file gave no event, naming the format ("WebVTT: no cue could be read").
    virtual QString noEventReason() const = 0;
};
