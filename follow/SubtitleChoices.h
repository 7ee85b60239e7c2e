#pragma once

#include "follow/SubtitleBeside.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The subtitle file the user chose for each film that had subtitles beside
// it, for the last MaxFilms films: the next time the film is followed, that
// file is offered first, as long as it is still there. Films and subtitles
// are known by their system names, whatever bytes those hold.
class SubtitleChoices
{
public:
    static constexpr int MaxFilms = 50;

    // A film and the subtitle chosen for it, as system names.
    using Pair = std::pair<QByteArray, QByteArray>;

    SubtitleChoices() = default;
    // The pairs as pairs() gave them, the latest first; beyond MaxFilms, and a
    // film's later pairs, are dropped.
    explicit SubtitleChoices(const QList<Pair> &pairs);

    // The user opened the subtitle file at path while the film at filmUrl was
    // followed. Remembered when the film is a local file with subtitles beside
    // it (candidates, as find gave them): the film's choice before is
    // replaced, and the film that was chosen for longest ago goes beyond
    // MaxFilms. False when nothing changed.
    bool opened(const QString &filmUrl, const QList<SubtitleBeside::Candidate> &candidates, const QString &path);
    // The candidates beside the film, the one chosen for it first when it is
    // still a file: among them, or elsewhere.
    QList<SubtitleBeside::Candidate> ordered(const QString &filmUrl,
                                             QList<SubtitleBeside::Candidate> candidates) const;

    // The latest first.
    const QList<Pair> &pairs() const { return m_pairs; }

private:
    QList<Pair> m_pairs;
};
