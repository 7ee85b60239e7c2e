/*
 * Builds a failure's message from its kind, adding detail for three kinds and ignoring it for the
 * rest.
 */
#include "subtitles/LoadFailure.h"

QString LoadFailure::text() const
{
    switch (kind) {
    case Kind::None:
        return QString();
    case Kind::Missing:
        return QStringLiteral("missing");
    case Kind::NotRegularFile:
        return QStringLiteral("not a regular file: ") + detail;
    case Kind::Utf16Text:
        return QStringLiteral("looks like UTF-16 text: save it as UTF-8");
    case Kind::NoText:
        return QStringLiteral("holds no text");
    case Kind::Unreadable:
        return QStringLiteral("unreadable: ") + detail;
    case Kind::NoEntry:
        return detail;
    }
    // Reached only when kind matches no case; without a default label, compilers can warn about an
    // unhandled new kind.
    return QString();
}
