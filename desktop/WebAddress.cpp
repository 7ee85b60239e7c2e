/*
 * Parses strictly, so that a malformed address is refused and not mended; a bare path has no
 * scheme.
 */
#include "desktop/WebAddress.h"

#include <QUrl>

bool IsWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}
