#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The subtitle files that lie beside a film: "Film.srt", "Film.en.srt",
// "Film.eng.srt" beside "Film.mkv", in any case. File names are bytes, and
// any bytes are kept as they are: a film named in Latin-1 on an old disk
// still finds its subtitles.
namespace SubtitleBeside {

// One subtitle file found.
struct Candidate
{
    QByteArray systemName; // as the system names it
    QString path;          // as the program shows and keeps it
    QString language;      // the language tag in its name ("en", "eng", "pt-BR"); empty when none

    bool operator==(const Candidate &) const = default;
};

// The endings of the subtitle files the reader reads.
inline const QStringList Extensions{QStringLiteral("srt")};

// The system's name of the local file an address names: a file:// address
// (with no host, or localhost), percent-decoded to bytes. None for any
// other address.
std::optional<QByteArray> localFile(const QString &url);

// The subtitle files beside the film at filmUrl, best first: those in the
// user's languages (as QLocale::uiLanguages gives them, "de-DE", "en"), in
// their order; then one with no language in its name; then the others by
// name.
QList<Candidate> find(const QString &filmUrl, const QStringList &languages);

} // namespace SubtitleBeside
