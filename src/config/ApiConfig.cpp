/*
 * Keeps the server's base address and preview host, and turns stored media references into full
 * addresses on that server. Both values sit in function statics that the test setters overwrite,
 * so each read sees the latest one. resolveMediaUrl() builds on rootUrl(), which is worked out
 * again on every call.
 */
#include "config/ApiConfig.h"

#include "BuildConfig.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
QString &baseStorage()
{
    static QString value = QStringLiteral(QUILLON_API_BASE);
    return value;
}
QString &previewStorage()
{
    static QString value = QStringLiteral(QUILLON_PREVIEW_HOST_DOMAIN);
    return value;
}
} // namespace

QString ApiConfig::baseUrl() { return baseStorage(); }

QString ApiConfig::rootUrl()
{
    // Only an ending "/api" or "/api/" is cut; the same text further inside the address stays.
    static const QRegularExpression apiSuffix(QStringLiteral("/api/?$"));
    QString root = baseStorage();
    root.remove(apiSuffix);
    return root;
}

QString ApiConfig::previewHostDomain() { return previewStorage(); }

void ApiConfig::setBaseUrlForTesting(const QString &base) { baseStorage() = base; }
void ApiConfig::setPreviewHostDomainForTesting(const QString &domain) { previewStorage() = domain; }

QString ApiConfig::resolveMediaUrl(const QString &reference)
{
    if (reference.isEmpty())
        return QString(QLatin1String(""));
    // Inline images are complete already; they are checked before any trimming.
    if (reference.startsWith(QLatin1String("data:")))
        return reference;

    QString text = reference.trimmed();
    const QString root = rootUrl();

    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"))) {
        // Files uploaded while the server ran locally or on a preview site carry that host;
        // only their path is meaningful on the configured server.
        const QString preview = previewHostDomain();
        const bool localHost = text.contains(QLatin1String("localhost"))
            || text.contains(QLatin1String("127.0.0.1"))
            || (!preview.isEmpty() && text.contains(preview));
        // Only the path is carried over, so a query or fragment is dropped. An address that cannot
        // be parsed, or has no path, stays as it was.
        if (localHost) {
            const QUrl url(text, QUrl::TolerantMode);
            const QString path = url.path(QUrl::FullyEncoded);
            if (url.isValid() && !path.isEmpty())
                text = root + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
        }
    } else {
        if (text.startsWith(QLatin1Char('/')))
            text.remove(0, 1);
        // "/storage/scans/a.png" has lost its slash by now; taking off the 8 characters of
        // "storage/" leaves "scans/a.png", which goes under "/media/".
        if (text.startsWith(QLatin1String("storage/")))
            text.remove(0, 8);
        else if (text.startsWith(QLatin1String("media/")))
            text.remove(0, 6);
        text = root + QLatin1String("/media/") + text;
    }

    // Reached by full addresses too, whatever their host; only the first "/storage/" is replaced.
    const int storageAt = text.indexOf(QLatin1String("/storage/"));
    if (storageAt >= 0)
        text.replace(storageAt, 9, QLatin1String("/media/"));
    return text;
}
