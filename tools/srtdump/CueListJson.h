#pragma once

#include "subtitles/TSubT.h"

#include <QByteArray>
#include <QString>

#include <vector>

// One line of srtdump's JSON output.
namespace CueListJson {

// A JSON string in UTF-8: LF and CR as \n and \r, other control characters and
// unpaired surrogates as \uXXXX.
void appendString(QByteArray &out, QStringView text);

// The shortest decimal that reads back to the same double.
void appendNumber(QByteArray &out, double value);

// {"show":..,"hide":..,"style":..,"text":..,"orig":..} for each of the first
// count entries, as a JSON array.
void appendCues(QByteArray &out, const std::vector<TSubT> &list, quint16 count);

} // namespace CueListJson
