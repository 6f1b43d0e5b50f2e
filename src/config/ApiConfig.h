#pragma once
#include <QString>

// Where the laboratory server lives. The values come from the build settings;
// tests point the client at a fake server through the setters.
class ApiConfig {
public:
    ApiConfig() = delete;

    static QString baseUrl();
    static QString rootUrl();
    static QString previewHostDomain();

    // A null reference stands for an absent one.
    static QString resolveMediaUrl(const QString &reference);

    static void setBaseUrlForTesting(const QString &base);
    static void setPreviewHostDomainForTesting(const QString &domain);
};
