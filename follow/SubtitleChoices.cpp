/*
 * Keeps a latest-first list of films and the subtitle picked for each, and uses it to move that
 * pick to the front of the files found beside a film. Films are compared by the bytes that
 * localFile gives, so an address that is no local file is neither remembered nor reordered.
 */
#include "follow/SubtitleChoices.h"

#include <QFile>

#include <algorithm>

#include <sys/stat.h>

namespace {

bool isFile(const QByteArray &systemName)
{
    // stat follows symbolic links, so a link to a regular file counts, while a directory or a
    // dangling link does not.
    struct stat status;
    return !systemName.isEmpty() && ::stat(systemName.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

SubtitleChoices::SubtitleChoices(const QList<Pair> &pairs)
{
    for (const Pair &pair : pairs) {
        if (m_pairs.size() >= MaxFilms)
            break;
        // With the latest first, the first pair met for a film is its newest, so later ones are
        // skipped.
        const bool known = std::any_of(m_pairs.cbegin(), m_pairs.cend(),
                                       [&pair](const Pair &each) { return each.first == pair.first; });
        if (!pair.first.isEmpty() && !pair.second.isEmpty() && !known)
            m_pairs << pair;
    }
}

bool SubtitleChoices::opened(const QString &filmUrl, const QList<SubtitleBeside::Candidate> &candidates,
                             const QString &path)
{
    const auto film = SubtitleBeside::localFile(filmUrl);
    if (!film || candidates.isEmpty() || path.isEmpty())
        return false;
    // One of the candidates by its system name, which any bytes keep; the
    // path as the program shows it may have lost some.
    const auto candidate = std::find_if(candidates.cbegin(), candidates.cend(),
                                        [&path](const SubtitleBeside::Candidate &c) { return c.path == path; });
    const Pair pair{*film, candidate != candidates.cend() ? candidate->systemName : QFile::encodeName(path)};
    // Only the front pair is compared: choosing the same subtitle again for an older film still
    // moves it up and counts as a change.
    if (!m_pairs.isEmpty() && m_pairs.constFirst() == pair)
        return false;
    // Removing before prepending keeps one pair per film.
    m_pairs.removeIf([&pair](const Pair &each) { return each.first == pair.first; });
    m_pairs.prepend(pair);
    if (m_pairs.size() > MaxFilms)
        m_pairs.resize(MaxFilms);
    return true;
}

QList<SubtitleBeside::Candidate> SubtitleChoices::ordered(const QString &filmUrl,
                                                         QList<SubtitleBeside::Candidate> candidates) const
{
    const auto film = SubtitleBeside::localFile(filmUrl);
    if (!film)
        return candidates;
    const auto pair =
        std::find_if(m_pairs.cbegin(), m_pairs.cend(), [&film](const Pair &each) { return each.first == *film; });
    // A choice whose file is gone stays in the list and works again if the file returns.
    if (pair == m_pairs.cend() || !isFile(pair->second))
        return candidates;
    const auto at = std::find_if(candidates.begin(), candidates.end(), [&pair](const SubtitleBeside::Candidate &c) {
        return c.systemName == pair->second;
    });
    SubtitleBeside::Candidate chosen{pair->second, QFile::decodeName(pair->second), QString()};
    if (at != candidates.end()) {
        // Copied out before the erase, which invalidates the iterator; this also keeps the
        // candidate's language, left empty for a file from elsewhere.
        chosen = *at;
        candidates.erase(at);
    }
    candidates.prepend(chosen);
    return candidates;
}
