/*
 * Finds the subtitle files lying in a film's folder and orders them by the user's languages. The
 * film's address is first turned into an absolute path, whose file name is split into base and
 * ending; each folder entry is then compared with these, and the regular files that fit are
 * ranked. Names stay raw bytes throughout, so a file whose name is not valid UTF-8 can still be
 * matched and opened; text is made from them only for comparing and for display.
 */
#include "follow/SubtitleBeside.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace SubtitleBeside {

namespace {

std::optional<QString> utf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error too, instead of being kept for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameAscii(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// Names alike but for case: of any letters when both are UTF-8, otherwise of
// ASCII letters only, the other bytes as they are.
bool sameName(const QByteArray &a, const QByteArray &b)
{
    const auto ta = utf8(a);
    const auto tb = utf8(b);
    if (ta && tb)
        return ta->compare(*tb, Qt::CaseInsensitive) == 0;
    return sameAscii(a, b);
}

// A language tag: two or three letters, and a region after "-" or "_".
bool isLanguageTag(const QByteArray &tag)
{
    // With one kind of separator the other search gives -1, so the maximum is its place: "pt-BR"
    // is cut at 2 into "pt" and "BR". With both kinds, the later of the two places cuts, and a
    // code still holding a separator fails the letters test.
    const qsizetype cut = std::max(tag.indexOf('-'), tag.indexOf('_'));
    const QByteArray code = cut < 0 ? tag : tag.left(cut);
    const QByteArray region = cut < 0 ? QByteArray() : tag.mid(cut + 1);
    const auto letters = [](const QByteArray &s) {
        return std::all_of(s.cbegin(), s.cend(), [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
    };
    const auto alnum = [](const QByteArray &s) {
        return std::all_of(s.cbegin(), s.cend(),
                           [](char c) { return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= '0' && c <= '9'); });
    };
    if (code.size() < 2 || code.size() > 3 || !letters(code))
        return false;
    return cut < 0 || (region.size() >= 2 && region.size() <= 4 && alnum(region));
}

// The language of entry when it is a subtitle of the film whose name is
// base and ending: empty for none, or none when it is no subtitle of this
// film. "Film.mkv.srt" is one with no language.
std::optional<QString> subtitleOf(const QByteArray &entry, const QByteArray &base, const QByteArray &filmEnding)
{
    for (const QString &extension : Extensions) {
        const QByteArray ending = '.' + extension.toLatin1();
        if (entry.size() <= ending.size() || !sameAscii(entry.right(ending.size()), ending))
            continue;
        const QByteArray stem = entry.chopped(ending.size());
        if (sameName(stem, base))
            return QString();
        // For "Film.en.srt" the stem is "Film.en", which splits here into "Film" and the tag "en".
        // A dot at the very start leaves no name before it and does not count.
        const qsizetype dot = stem.lastIndexOf('.');
        if (dot <= 0 || !sameName(stem.left(dot), base))
            continue;
        const QByteArray tag = stem.mid(dot + 1);
        // Must come before the language test: "mkv" is three letters and would pass for a language
        // tag.
        if (!filmEnding.isEmpty() && sameAscii(tag, filmEnding))
            return QString();
        if (isLanguageTag(tag))
            return QString::fromLatin1(tag);
    }
    return std::nullopt;
}

QLocale::Language languageOf(const QString &tag)
{
    // The region is dropped, so "pt-BR" and "pt_PT" both rank as "pt".
    const QString code = tag.section(u'-', 0, 0).section(u'_', 0, 0);
    return QLocale::codeToLanguage(code);
}

} // namespace

std::optional<QByteArray> localFile(const QString &url)
{
    QByteArray bytes = url.toUtf8();
    if (!sameAscii(bytes.left(5), "file:"))
        return std::nullopt;
    bytes = bytes.mid(5);
    // The query and the fragment are no part of the name; a '#' or '?' in a
    // name comes percent-encoded.
    const qsizetype query = bytes.indexOf('?');
    const qsizetype fragment = bytes.indexOf('#');
    const qsizetype end = query < 0 ? fragment : fragment < 0 ? query : std::min(query, fragment);
    if (end >= 0)
        bytes.truncate(end);
    if (bytes.startsWith("//")) {
        const qsizetype slash = bytes.indexOf('/', 2);
        const QByteArray host = bytes.mid(2, slash < 0 ? -1 : slash - 2);
        if (!host.isEmpty() && !sameAscii(host, "localhost"))
            return std::nullopt;
        bytes = slash < 0 ? QByteArray() : bytes.mid(slash);
    }
    // Decoded only after the cuts above, so that a "%23" in a name becomes '#' without ending it.
    const QByteArray name = QByteArray::fromPercentEncoding(bytes);
    // A zero byte, from "%00", would end the path early in the C calls that take it. The leading
    // slash is what lets find() count on there being one.
    if (!name.startsWith('/') || name.contains('\0'))
        return std::nullopt;
    return name;
}

QList<Candidate> find(const QString &filmUrl, const QStringList &languages)
{
    const auto film = localFile(filmUrl);
    if (!film)
        return {};
    const qsizetype slash = film->lastIndexOf('/');
    // For "/Film.mkv" the part before the slash is empty, so the root is named outright.
    const QByteArray folder = slash == 0 ? QByteArray("/") : film->left(slash);
    const QByteArray fileName = film->mid(slash + 1);
    const qsizetype dot = fileName.lastIndexOf('.');
    const QByteArray base = dot > 0 ? fileName.left(dot) : fileName;
    const QByteArray ending = dot > 0 ? fileName.mid(dot + 1) : QByteArray();
    if (base.isEmpty())
        return {};

    QList<Candidate> found;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return {};
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const auto language = subtitleOf(name, base, ending);
        if (!language)
            continue;
        const QByteArray systemName = (folder.endsWith('/') ? folder : folder + '/') + name;
        // stat follows symbolic links: a link to a regular file is taken, while a dangling link or
        // a folder named like a subtitle is not.
        struct stat status;
        if (::stat(systemName.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        found << Candidate{systemName, QFile::decodeName(systemName), *language};
    }
    ::closedir(dir);

    // The user's languages by their order, then none, then the others.
    QList<QLocale::Language> wanted;
    for (const QString &tag : languages) {
        const QLocale::Language language = languageOf(tag);
        // An unknown tag gives AnyLanguage; kept here, it would make every candidate with an
        // unknown tag match it.
        if (language != QLocale::AnyLanguage && !wanted.contains(language))
            wanted << language;
    }
    const auto rank = [&wanted](const Candidate &candidate) {
        if (candidate.language.isEmpty())
            return wanted.size();
        const qsizetype at = wanted.indexOf(languageOf(candidate.language));
        // With two languages wanted, their files rank 0 and 1, files without a tag 2, and the rest
        // 3.
        return at >= 0 ? at : wanted.size() + 1;
    };
    std::stable_sort(found.begin(), found.end(), [&rank](const Candidate &a, const Candidate &b) {
        const qsizetype ra = rank(a);
        const qsizetype rb = rank(b);
        // Equal ranks go by name, as readdir promises no order.
        return ra != rb ? ra < rb : a.systemName < b.systemName;
    });
    return found;
}

} // namespace SubtitleBeside
