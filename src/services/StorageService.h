#pragma once
#include "models/PlatformBrandingModel.h"
#include "models/UserModel.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The client's local state: the session in a key-value file and the token in the
// platform's protected storage. Everything runs on the UI thread, so a read-change-write
// of the queue cannot interleave with another.
//
// Small values live in an INI file that is rewritten whole on every change; the large
// copies of server data ("cached_" keys) are files of their own in the cache folder.
class StorageService {
public:
    StorageService() = delete;

    static inline const QString kToken = QStringLiteral("quillon_token");
    static inline const QString kLoginTimestamp = QStringLiteral("quillon_login_timestamp");
    static inline const QString kUser = QStringLiteral("quillon_user");
    static inline const QString kSessionHours = QStringLiteral("quillon_session_timeout_hours");
    static inline const QString kBranding = QStringLiteral("quillon_platform_branding");
    static inline const QString kSyncQueue = QStringLiteral("quillon_sync_queue");
    static inline const QString kCachedTests = QStringLiteral("cached_tests");
    static QString patientsCacheKey(std::optional<qint64> labId);

    // Session.
    static QCoro::Task<bool> saveToken(QString token);
    static QCoro::Task<std::optional<QString>> getToken();
    static bool saveUser(const UserModel &user);
    static std::optional<UserModel> getUser();
    static bool saveSessionTimeoutHours(qint64 hours);
    static qint64 getSessionTimeoutHours();
    static std::optional<qint64> getLoginTimestamp();
    static qint64 getRemainingSessionMinutes();
    static bool isSessionExpired();
    // Ends the local session. The branding stays, and so do bookings still waiting in the
    // offline queue: they were never sent, and each remembers the laboratory it belongs to.
    static QCoro::Task<void> clearAll();
    // Ends a session whose token is gone or refused: the token, the user and the login time
    // go; the branding, the caches and the offline queue stay for the next sign-in.
    static QCoro::Task<void> forgetSession();

    // Branding. Saving also stores the session length when the server gave one that a
    // session can have.
    static void savePlatformBranding(const PlatformBrandingModel &branding);
    static std::optional<PlatformBrandingModel> getPlatformBranding();
    static std::optional<QString> getPlatformBrandingText();
    static bool savePlatformBrandingText(const QString &json);

    // Caches.
    // A list's local copy, kept as its JSON text's bytes: a long list is never copied into a
    // QString and back on its way to the disk or from it.
    static bool cacheCatalog(const QString &key, const QByteArray &jsonText);
    static std::optional<QByteArray> getCachedCatalog(const QString &key);
    // The detail and document copies are written behind the caller, without a disk sync
    // (they are caches); a read right after a write answers the copy just given. The
    // detail is kept as the text that arrived, a document as its own bytes.
    static void cacheReportData(qint64 id, const QJsonObject &detail);
    static void cacheReportText(qint64 id, QByteArray detailText);
    static std::optional<QJsonObject> getCachedReportData(qint64 id);
    static void cacheInvoiceData(qint64 id, const QJsonObject &detail);
    static void cacheInvoiceText(qint64 id, QByteArray detailText);
    static std::optional<QJsonObject> getCachedInvoiceData(qint64 id);
    // Also opens a copy an earlier version stored as base64 text.
    static void saveCachedReportPdf(qint64 id, const QString &variant, const QByteArray &pdf);
    static std::optional<QByteArray> getCachedReportPdf(qint64 id, const QString &variant);
    static void saveCachedInvoicePdf(qint64 id, const QString &variant, const QByteArray &pdf);
    static std::optional<QByteArray> getCachedInvoicePdf(qint64 id, const QString &variant);
    // Returns once every copy handed to the writer is on disk.
    static void waitForCacheWrites();

    // Plain access to the key-value file, for values other classes own.
    static std::optional<QString> value(const QString &key);
    static bool setValue(const QString &key, const QString &value);
    static bool removeValue(const QString &key);

    // Where the files live; tests point this at a temporary folder. An empty text
    // returns to the standard application folders.
    static void setDirectoriesForTesting(const QString &dataDir, const QString &cacheDir);
    // The stores kept beside the settings file (the offline queue, the payments in doubt)
    // hand in how they close when they open; a change of folders closes them, and each
    // opens again in the new folder at its next use.
    static void closeWithFolders(void (*close)());
    static QString settingsFilePath();
    static QString cacheDirectory();

private:
    static bool writeCacheFile(const QString &key, const QByteArray &bytes);
    static std::optional<QByteArray> readCacheFile(const QString &key);
    static void storeCacheCopy(const QString &key, QByteArray bytes);
    static std::optional<QByteArray> readPdfCopy(const QString &key);
    static QString cacheFilePath(const QString &key);
};
