#pragma once

#include "formats/TimedEvent.h"

#include <vector>

// Lays events that may overlap out as the list's entries, one per stretch of
// time: at each start and end the set of events showing may change, and every
// stretch between two such times with an event showing becomes an entry. Its
// text is the texts of the events showing, in order of start (then of the
// file), each on its own lines; its style the styles all of them share.
// Neighbouring entries alike in text and style, the one ending where the next
// starts, become one.
//
// Each entry that joins several texts holds a copy of them, so text shown for
// long over many short events would be copied over and over: the copies are
// held to a budget of a few times the events' own text. Past it (only in files
// made to exhaust it) an entry shows its first event alone. The list holds at
// most MaxEntries entries; later ones are left out.
class OverlapFlattener
{
public:
    static constexpr std::size_t MaxEntries = 65535;

    // The budget for joined texts, in characters: this many times the events'
    // own text, and a fixed amount above it.
    static constexpr qsizetype JoinedTextFactor = 4;
    static constexpr qsizetype JoinedTextAllowance = 64 * 1024;

    // Times beyond this (about 300,000 years, a MicroDVD frame at a rate of next
    // to nothing) are no times: the program could not count them in milliseconds.
    static constexpr TTime LastTime = 1e16 / MSecsPerDay;

    // The entries of events in any order; events whose end is not after their
    // start, or past LastTime, show nowhere.
    static std::vector<TSubT> flatten(std::vector<TimedEvent> events);
};
