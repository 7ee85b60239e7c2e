#pragma once

#include "JsonWriter.h"

#include "cues/TSubT.h"

#include <QByteArrayView>
#include <QStringView>

#include <vector>

// Pieces of srtdump's JSON output.
namespace CueListJson {

// A JSON string in UTF-8: LF and CR as \n and \r, other control characters and
// unpaired surrogates as \uXXXX.
void appendString(JsonWriter &out, QStringView text);

// appendString's two ways to the same bytes, by name for the tests: a unit at a
// time, portable; and on x86, where haveSsse3(), eight units a step, which
// appendString takes there.
void appendStringPlain(JsonWriter &out, QStringView text);
#if defined(__x86_64__) || defined(__i386__)
bool haveSsse3();
void appendStringSsse3(JsonWriter &out, QStringView text);
#endif

// A file name as the system gives it, as a JSON string that loses nothing: valid
// UTF-8 as appendString has it, and each other byte B as the lone surrogate
// U+DC00+B (\udcXX), the form Python's "surrogateescape" reads back to the bytes.
void appendSystemName(JsonWriter &out, QByteArrayView name);

// The shortest decimal that reads back to the same double.
void appendNumber(JsonWriter &out, double value);
void appendNumber(JsonWriter &out, int value);

// {"show":..,"hide":..,"style":..,"text":..,"orig":..} for each of the first
// count entries, as a JSON array.
void appendCues(JsonWriter &out, const std::vector<TSubT> &list, quint16 count);

} // namespace CueListJson
