#pragma once

#include "formats/EventReader.h"

#include <QString>

// Reads MicroDVD: lines "{A}{B}text" with A and B frame numbers; other lines are
// passed over. A first such line of frames 0 or 1 whose text is a number gives
// the frame rate (23.976 without one). In the text, "{y:i}" / "{Y:b,u}" blocks
// style the cue, other "{x:...}" blocks are dropped, "|" breaks the line and a
// line starting with "/" is italic.
class MicroDvdReader : public EventReader
{
public:
    static constexpr double DefaultFrameRate = 23.976;

    void addLine(QStringView line) override;
    std::vector<TimedEvent> takeEvents() override;
    QString noEventReason() const override;

    double frameRate() const { return m_frameRate; }

    // A frame rate written as a decimal number ("25", "23.976", "23,976") above
    // 0; 0 when text is not one.
    static double readFrameRate(QStringView text);

private:
    bool m_sawCueLine = false;
    double m_frameRate = DefaultFrameRate;
    QString m_text;
    std::vector<TimedEvent> m_events;
};
