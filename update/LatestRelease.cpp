/*
 * Finds the release number in the version text, compares it with the running release and words the
 * answer. ReadLatestRelease cuts six bytes at a fixed distance from the token, and readWholeNumber
 * turns them into the number that settles the kind. AnswerFor then maps the kind to a message and
 * two flags. VersionText gathers the text beforehand and bounds how much of it is searched.
 */
#include "update/LatestRelease.h"

#include <algorithm>

namespace {

// Leading spaces, a sign and decimal digits, as a whole number is written; a
// hexadecimal prefix or anything after the digits means the text is not what
// this program reads.
bool readWholeNumber(QByteArrayView text, int &value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Nothing but spaces, or a sign with no digit after it.
    if (i == text.size())
        return false;
    value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        // Cannot overflow: the caller passes six characters, so 999999 is the largest value.
        value = value * 10 + (text[i] - '0');
    }
    if (negative)
        value = -value;
    return true;
}

} // namespace

LatestRelease ReadLatestRelease(QByteArrayView body)
{
    const qsizetype at = body.indexOf(QByteArrayView(ReleaseToken));
    if (at < 0)
        return {};
    // A short answer reads as if zero bytes followed it; they are no digits.
    const qsizetype start = at + ReleaseOffset;
    // With the token at 10 the release starts at 26; a body of 30 bytes then fills four places,
    // and the two zero bytes left make the result Unreadable.
    QByteArray six(ReleaseLength, '\0');
    if (start < body.size()) {
        const QByteArrayView present = body.sliced(start, std::min<qsizetype>(ReleaseLength, body.size() - start));
        std::copy(present.begin(), present.end(), six.begin());
    }
    const QString characters = QString::fromLatin1(six);
    int value = 0;
    if (!readWholeNumber(six, value))
        return {LatestRelease::Unreadable, characters};
    // An equal or lower number falls through to the default result, NoNewer without characters.
    if (value > CurrentRelease)
        return {LatestRelease::Newer, characters};
    return {};
}

bool VersionText::append(QByteArrayView piece)
{
    const qsizetype room = MaxBytes - m_bytes.size();
    // With 65530 bytes held, a piece of 10 gives up its first 6 and append returns false.
    if (room > 0)
        m_bytes.append(piece.first(std::min(room, piece.size())));
    return !isFull();
}

NewVersionAnswer AnswerFor(const LatestRelease &release)
{
    switch (release.kind) {
    case LatestRelease::NoNewer:
        return {QStringLiteral("A newly version of Quorvaline Lite was not found."), false, false};
    case LatestRelease::NoConnection:
        return {QStringLiteral("Server connection failed. Please check your Internet connection and try again!"),
                false, false};
    case LatestRelease::Unreadable:
        return {QStringLiteral("The version information could not be read: the server's release number "
                               "is not a number."),
                false, true};
    case LatestRelease::Newer:
        break;
    }
    // 201302 is shown as 2013.02.
    const QString shown = release.characters.left(4) + u'.' + release.characters.mid(4);
    return {QStringLiteral("A newly version ") + shown
                + QStringLiteral(" of Quorvaline Lite is available on the home page. "
                                 "Press 'Download' button to download it right now."),
            true, false};
}
