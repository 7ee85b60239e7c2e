#pragma once

#include "basics/Version.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What the version-information text says about releases after this one.
struct LatestRelease
{
    enum Kind {
        NoNewer,      // answered, but no token, or the number behind it is not above ours
        Newer,        // characters holds the newer release, as the text wrote it
        Unreadable,   // the characters behind the token are no whole number
        NoConnection, // no answer from the server
    };

    Kind kind = NoNewer;
    QString characters; // the six characters behind the token (Newer, Unreadable)

    bool operator==(const LatestRelease &) const = default;
};

// The running release, and how the version-information text names releases:
// the six characters of a release begin ReleaseOffset characters after the
// first character of the token.
constexpr int CurrentRelease = ProgramRelease;
inline constexpr char ReleaseToken[] = "QuorvalineLt";
constexpr int ReleaseOffset = 16;
constexpr int ReleaseLength = 6;

// Looks for the token in the body (bytes read as Latin-1, so any bytes will do)
// and reads the release behind its first occurrence.
LatestRelease ReadLatestRelease(QByteArrayView body);

// The body of the answer, gathered from the pieces it arrives in, up to a bound:
// what comes after the bound is never kept.
class VersionText
{
public:
    static constexpr qsizetype MaxBytes = 64 * 1024;

    // Keeps as much of the piece as the bound allows; false once the bound is
    // reached, when nothing more needs reading.
    bool append(QByteArrayView piece);
    bool isFull() const { return m_bytes.size() >= MaxBytes; }
    const QByteArray &bytes() const { return m_bytes; }
    void clear() { m_bytes.clear(); }

    LatestRelease latest() const { return ReadLatestRelease(m_bytes); }

private:
    QByteArray m_bytes;
};

// What the update check tells the user about a result.
struct NewVersionAnswer
{
    QString message;
    bool offerDownload = false;
    bool isError = false; // an "Error" box rather than the update-check dialog
};

NewVersionAnswer AnswerFor(const LatestRelease &release);
