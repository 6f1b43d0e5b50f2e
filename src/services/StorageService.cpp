/*
 * Keeps the client's local state in an INI settings file, a folder of cache files and the
 * credential store, which holds the session token. Keys starting with cached_ live in cache files,
 * other keys in the settings, which are synced after a change. Cache files are written either at
 * once on the calling thread or by one background thread, and reads look at the copies still
 * waiting before the disk. That thread touches only files and the mutex-guarded CacheWrites, not
 * the settings or the token mirror. Session expiry is worked out from the stored login time and
 * length on each call.
 */
#include "services/StorageService.h"

#include "models/SessionLength.h"
#include "services/Clock.h"
#include "services/CredentialStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <QtNumeric>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

Q_LOGGING_CATEGORY(lcStorage, "quillon.storage")

namespace {

// Folder overrides; an empty one stands for the platform's standard location.
struct Paths {
    QString dataDir;
    QString cacheDir;
};

Paths &paths()
{
    static Paths p;
    return p;
}

// Held by pointer so that a change of folder can drop it; the next settings() call then opens the
// file in the new folder.
std::unique_ptr<QSettings> &settingsHolder()
{
    static std::unique_ptr<QSettings> s;
    return s;
}

QSettings &settings()
{
    auto &s = settingsHolder();
    if (!s) {
        const QString file = StorageService::settingsFilePath();
        QDir().mkpath(QFileInfo(file).absolutePath());
        s = std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
    return *s;
}

// setValue() and remove() on QSettings report nothing, so a failed write shows only in the status
// after sync().
bool commit()
{
    QSettings &s = settings();
    s.sync();
    if (s.status() != QSettings::NoError) {
        qCWarning(lcStorage) << "The settings file could not be written:" << s.fileName();
        return false;
    }
    return true;
}

// The token is mirrored in memory once read or written, so that building the headers of
// every request does not go to the keychain each time.
struct TokenMirror {
    // Tells a token not looked up yet from one known to be absent: true with an empty value means
    // there is no token, and the credential store need not be asked.
    bool known = false;
    std::optional<QString> value;
};

TokenMirror &tokenMirror()
{
    static TokenMirror m;
    return m;
}

bool isCacheKey(const QString &key) { return key.startsWith(QLatin1String("cached_")); }

// Copies written behind the interface: one writer thread, in order, without a disk sync
// (a copy lost to a power cut is only a cache miss). Until a copy is on disk its bytes
// are answered from memory, so a read right after the write sees it.
struct CacheWrites {
    QMutex mutex;
    struct Pending {
        // The same bytes the queued job holds, shared rather than copied.
        QByteArray bytes;
        // Ties the entry to the job that was queued with it: a job may write only while the entry
        // under its key still carries its own number.
        quint64 serial = 0;
    };
    QHash<QString, Pending> pending;
    // One rising counter for all keys, changed only under the mutex.
    quint64 serial = 0;
    quint64 generation = 0;   // bumped when the cache is emptied: older writes are dropped
    QThreadPool writer;

    // With a single thread two jobs never work on the same .part file at the same time.
    CacheWrites() { writer.setMaxThreadCount(1); }
};

CacheWrites &cacheWrites()
{
    static CacheWrites w;
    return w;
}

QList<void (*)()> &storesBesideSettings()
{
    static QList<void (*)()> closes;
    return closes;
}

} // namespace

// No laboratory and laboratory 0 share one key: both give cached_patients_lab_0, while 7 gives
// cached_patients_lab_7.
QString StorageService::patientsCacheKey(std::optional<qint64> labId)
{
    return QStringLiteral("cached_patients_lab_") + QString::number(labId.value_or(0));
}

void StorageService::setDirectoriesForTesting(const QString &dataDir, const QString &cacheDir)
{
    // Copies of the last folders land there, not in the next ones.
    cacheWrites().writer.waitForDone();
    paths() = {dataDir, cacheDir};
    // Destroying the QSettings writes any unsaved change to the old file, so this belongs before
    // anything opens the new one.
    settingsHolder().reset();
    tokenMirror() = {};
    // The stores close after the folders have changed, so whatever reopens later resolves its path
    // in the new ones.
    for (void (*close)() : storesBesideSettings())
        close();
}

// Registers a function to be called whenever the folders change. Registering the same one again
// has no effect, so a store may do it each time it opens.
void StorageService::closeWithFolders(void (*close)())
{
    if (!storesBesideSettings().contains(close))
        storesBesideSettings().append(close);
}

QString StorageService::settingsFilePath()
{
    QString dir = paths().dataDir;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("quillon.ini"));
}

QString StorageService::cacheDirectory()
{
    QString dir = paths().cacheDir;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return QDir(dir).filePath(QStringLiteral("store"));
}

QString StorageService::cacheFilePath(const QString &key)
{
    // Variants come from callers; encoding keeps every name a single plain file name.
    const QByteArray name = QUrl::toPercentEncoding(key, QByteArray(), QByteArray("~"));
    // A key such as cached_a/b becomes cached_a%2Fb.cache, so a slash in it cannot lead into
    // another folder.
    return QDir(cacheDirectory()).filePath(QString::fromLatin1(name) + QStringLiteral(".cache"));
}

bool StorageService::writeCacheFile(const QString &key, const QByteArray &bytes)
{
    {
        // This copy is newer than any still waiting for the writer.
        CacheWrites &w = cacheWrites();
        QMutexLocker lock(&w.mutex);
        // A queued job for this key now finds no entry and leaves the file alone. Its rename runs
        // under the same mutex, so it either happened before this point, and is replaced below, or
        // does not happen.
        w.pending.remove(key);
    }
    QDir().mkpath(cacheDirectory());
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the former copy whole.
    QSaveFile file(cacheFilePath(key));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcStorage) << "A cached copy could not be written:" << key;
        return false;
    }
    return true;
}

// Returns before anything is on disk; a failure is only logged. If a key is stored twice before
// the writer runs, with serials 1 and 2, the entry holds 2: the first job sees the mismatch and
// returns, the second writes.
void StorageService::storeCacheCopy(const QString &key, QByteArray bytes)
{
    CacheWrites &w = cacheWrites();
    QMutexLocker lock(&w.mutex);
    const quint64 serial = ++w.serial;
    const quint64 generation = w.generation;
    w.pending.insert(key, CacheWrites::Pending{bytes, serial});
    // Resolved here, on the calling thread, so that the job does not read the shared folder paths
    // while they may be changing.
    const QString path = cacheFilePath(key);
    const QString dir = cacheDirectory();
    // The bytes may be moved only now, after the pending entry has taken its share of them.
    w.writer.start([key, bytes = std::move(bytes), serial, generation, path, dir] {
        CacheWrites &w = cacheWrites();
        {
            // A newer copy of the same key is on its way, or the cache was emptied.
            QMutexLocker lock(&w.mutex);
            const auto it = w.pending.constFind(key);
            if (w.generation != generation || it == w.pending.cend() || it->serial != serial)
                return;
        }
        QDir().mkpath(dir);
        // The bytes go to a neighbouring file first, so a reader never opens a half-written copy
        // under the real name.
        const QString part = path + QStringLiteral(".part");
        QFile::remove(part);
        QFile file(part);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qCWarning(lcStorage) << "A cached copy could not be written:" << key;
            file.remove();
            return;
        }
        file.close();
        QMutexLocker lock(&w.mutex);
        const auto it = w.pending.constFind(key);
        // Checked a second time because the mutex was free during the write. It is now held
        // through the rename, so neither a newer copy nor clearAll() can come between the check
        // and the replacement.
        if (w.generation != generation || it == w.pending.cend() || it->serial != serial) {
            QFile::remove(part);
            return;
        }
        std::error_code error;
        // Replaces an existing target, which QFile::rename() refuses to do.
        std::filesystem::rename(std::filesystem::path(part.toStdU16String()), std::filesystem::path(path.toStdU16String()), error);
        if (error) {
            qCWarning(lcStorage) << "A cached copy could not be written:" << key;
            QFile::remove(part);
        }
        // From here on reads go to the file. The entry leaves under the same lock as the rename,
        // so a reader that finds no entry finds the new file already in place.
        w.pending.remove(key);
    });
}

// Blocks until the queued jobs have run. Never call it while holding the CacheWrites mutex: the
// jobs need it to finish.
void StorageService::waitForCacheWrites()
{
    cacheWrites().writer.waitForDone();
}

// Waiting bytes win over the file, which may still be the older copy. An empty file answers an
// empty array; only a missing or unopenable one answers nothing.
std::optional<QByteArray> StorageService::readCacheFile(const QString &key)
{
    {
        CacheWrites &w = cacheWrites();
        QMutexLocker lock(&w.mutex);
        const auto it = w.pending.constFind(key);
        if (it != w.pending.cend())
            return it->bytes;
    }
    QFile file(cacheFilePath(key));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<QString> StorageService::value(const QString &key)
{
    if (isCacheKey(key)) {
        const auto bytes = readCacheFile(key);
        if (!bytes)
            return std::nullopt;
        return QString::fromUtf8(*bytes);
    }
    // An absent key gives an invalid variant, which keeps it apart from a stored empty text.
    const QVariant v = settings().value(key);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

bool StorageService::setValue(const QString &key, const QString &value)
{
    if (isCacheKey(key))
        return writeCacheFile(key, value.toUtf8());
    settings().setValue(key, value);
    return commit();
}

bool StorageService::removeValue(const QString &key)
{
    settings().remove(key);
    return commit();
}

// ---- Session -------------------------------------------------------------------------

QCoro::Task<bool> StorageService::saveToken(QString token)
{
    const bool stored = co_await CredentialStore::instance().write(kToken, token);
    // Set even when the credential store did not keep the token: this run can go on using it, and
    // the false answer tells the caller that it was not stored.
    tokenMirror() = {true, token};
    settings().setValue(kLoginTimestamp, QString::number(Clock::instance().nowMs()));
    // commit() stands first so that the login time is synced even when the token was not stored.
    co_return commit() && stored;
}

QCoro::Task<std::optional<QString>> StorageService::getToken()
{
    // QCoro moves from an lvalue handed to co_return; the mirror must be copied out.
    if (tokenMirror().known) {
        std::optional<QString> copy = tokenMirror().value;
        co_return copy;
    }
    const auto token = co_await CredentialStore::instance().read(kToken);
    // An empty answer is remembered too, so the credential store is not asked again until the
    // mirror is reset.
    tokenMirror() = {true, token};
    co_return token;
}

namespace {
// A missing key, an empty text, malformed JSON and JSON that is not an object all answer nothing
// alike.
std::optional<QJsonObject> readObject(const QString &key)
{
    const auto text = StorageService::value(key);
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QString objectText(const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
} // namespace

bool StorageService::saveUser(const UserModel &user)
{
    QSettings &s = settings();
    s.setValue(kUser, objectText(user.toJson()));
    // A login time already there is kept, so saving the user again during a session does not
    // lengthen it. One that cannot be parsed counts as missing and is replaced.
    if (!getLoginTimestamp())
        s.setValue(kLoginTimestamp, QString::number(Clock::instance().nowMs()));
    return commit();
}

std::optional<UserModel> StorageService::getUser()
{
    const auto stored = readObject(kUser);
    return stored ? UserModel::fromJson(*stored) : std::nullopt;
}

// An invalid length is replaced by the default, not refused: true means only that something was
// written.
bool StorageService::saveSessionTimeoutHours(qint64 hours)
{
    const qint64 kept = SessionLength::isValid(hours) ? hours : SessionLength::defaultHours;
    settings().setValue(kSessionHours, QString::number(kept));
    return commit();
}

qint64 StorageService::getSessionTimeoutHours()
{
    const auto text = value(kSessionHours);
    if (!text)
        return SessionLength::defaultHours;
    bool ok = false;
    // Checked again on reading, since the settings file can hold a value that did not come through
    // saveSessionTimeoutHours().
    const qint64 hours = text->toLongLong(&ok);
    return ok && SessionLength::isValid(hours) ? hours : SessionLength::defaultHours;
}

std::optional<qint64> StorageService::getLoginTimestamp()
{
    const auto text = value(kLoginTimestamp);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 ms = text->toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return ms;
}

namespace {
// Where the stored session stands against the clock. The length is bounded, so only the
// distance from the login time can overflow; it saturates instead.
struct SessionPosition {
    qint64 lengthMs = 0;
    // Negative when the login time lies ahead of the clock.
    qint64 elapsedMs = 0;

    // A login time more than a whole session ahead of the clock cannot come from a real
    // sign-in (a damaged value, or a clock set far back): it ends the session rather than
    // stretching it without limit.
    bool over() const { return elapsedMs >= lengthMs || elapsedMs < -lengthMs; }
};

// For 8 hours the length is 28,800,000 ms. A login 30 minutes ahead of the clock gives an elapsed
// time of -1,800,000 ms, which over() still accepts.
SessionPosition sessionPosition(qint64 loginMs, qint64 hours)
{
    const qint64 now = Clock::instance().nowMs();
    qint64 elapsed = 0;
    // The subtraction can only overflow upwards for a negative login time and downwards otherwise.
    // Either limit lies outside the session length, so over() answers true for both.
    if (qSubOverflow(now, loginMs, &elapsed))
        elapsed = loginMs < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return {hours * 3600000, elapsed};
}
} // namespace

// Without a login time the full length is answered. With 30,000 ms left the result is already 0
// although isSessionExpired() still says false, so 0 is no proof of expiry. The upper limit
// matters when the login lies ahead of the clock: 30 minutes ahead of an 8-hour session would give
// 510 minutes and is cut to 480.
qint64 StorageService::getRemainingSessionMinutes()
{
    const qint64 hours = getSessionTimeoutHours();
    const auto login = getLoginTimestamp();
    if (!login)
        return hours * 60;
    const SessionPosition position = sessionPosition(*login, hours);
    if (position.over())
        return 0;
    // Both terms lie within one session length of each other here, so the difference is
    // small and positive; whole minutes truncate.
    return std::min((position.lengthMs - position.elapsedMs) / 60000, hours * 60);
}

// Without a login time there is nothing to measure, and the session does not count as expired.
bool StorageService::isSessionExpired()
{
    const auto login = getLoginTimestamp();
    if (!login)
        return false;
    return sessionPosition(*login, getSessionTimeoutHours()).over();
}

QCoro::Task<void> StorageService::clearAll()
{
    // Bookings an earlier version kept in the settings file stay there until the queue
    // takes them into its own store.
    const QVariant branding = settings().value(kBranding);
    const QVariant earlierQueue = settings().value(kSyncQueue);

    QSettings &s = settings();
    // Removes every key, so the two values to keep have to be read before this and put back before
    // the sync.
    s.clear();
    if (branding.isValid())
        s.setValue(kBranding, branding);
    if (earlierQueue.isValid())
        s.setValue(kSyncQueue, earlierQueue);
    commit();

    {
        // No copy of this session lands after the cache was emptied.
        CacheWrites &w = cacheWrites();
        QMutexLocker lock(&w.mutex);
        // Jobs queued earlier carry the old number and stop at their next check; one that is
        // already writing removes its .part file.
        ++w.generation;
        w.pending.clear();
        // Emptied while the mutex is held: a job needs it for its rename, so no copy can be put in
        // place during the removal.
        QDir cache(cacheDirectory());
        if (cache.exists())
            cache.removeRecursively();
    }

    // Set before the wait below, so a getToken() call made meanwhile already finds no token.
    tokenMirror() = {true, std::nullopt};
    co_await CredentialStore::instance().remove(kToken);
}

// Narrower than clearAll(): the user, the login time and the token go, while the cached copies,
// the session length and the branding stay.
QCoro::Task<void> StorageService::forgetSession()
{
    QSettings &s = settings();
    s.remove(kUser);
    s.remove(kLoginTimestamp);
    commit();
    tokenMirror() = {true, std::nullopt};
    co_await CredentialStore::instance().remove(kToken);
}

// ---- Branding ------------------------------------------------------------------------

std::optional<QString> StorageService::getPlatformBrandingText() { return value(kBranding); }

void StorageService::savePlatformBranding(const PlatformBrandingModel &branding)
{
    settings().setValue(kBranding, objectText(branding.toJson()));
    // A length that is not given or not valid leaves the stored one as it is; unlike
    // saveSessionTimeoutHours(), this does not fall back to the default.
    if (branding.sessionTimeoutGiven && SessionLength::isValid(branding.sessionTimeoutHours))
        settings().setValue(kSessionHours, QString::number(branding.sessionTimeoutHours));
    commit();
}

std::optional<PlatformBrandingModel> StorageService::getPlatformBranding()
{
    const auto stored = readObject(kBranding);
    if (!stored)
        return std::nullopt;
    return PlatformBrandingModel::fromJson(*stored);
}

// The text is not checked here. If it is no JSON object, getPlatformBranding() answers nothing
// while getPlatformBrandingText() still returns it.
bool StorageService::savePlatformBrandingText(const QString &json) { return setValue(kBranding, json); }

// ---- Caches --------------------------------------------------------------------------

bool StorageService::cacheCatalog(const QString &key, const QByteArray &jsonText)
{
    // Written on the calling thread, unlike the report and invoice copies, so the answer says
    // whether the copy was stored.
    return isCacheKey(key) ? writeCacheFile(key, jsonText) : setValue(key, QString::fromUtf8(jsonText));
}

std::optional<QByteArray> StorageService::getCachedCatalog(const QString &key)
{
    if (isCacheKey(key))
        return readCacheFile(key);
    const std::optional<QString> text = value(key);
    return text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt;
}


std::optional<QByteArray> StorageService::readPdfCopy(const QString &key)
{
    std::optional<QByteArray> bytes = readCacheFile(key);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    // The percent sign is outside the base64 alphabet, so a raw document cannot be mistaken for an
    // encoded one.
    if (bytes->startsWith("%PDF-"))
        return bytes;
    // A copy stored by an earlier version: the document as base64 text.
    const auto decoded = QByteArray::fromBase64Encoding(*bytes, QByteArray::AbortOnBase64DecodingErrors);
    // Decoding stops at the first character that is not base64, so a damaged copy counts as a
    // cache miss.
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

void StorageService::cacheReportData(qint64 id, const QJsonObject &detail)
{
    cacheReportText(id, QJsonDocument(detail).toJson(QJsonDocument::Compact));
}

void StorageService::cacheReportText(qint64 id, QByteArray detailText)
{
    // The key must match the one in getCachedReportData(), which also finds the copy while it
    // still waits to be written.
    storeCacheCopy(QStringLiteral("cached_report_") + QString::number(id), std::move(detailText));
}

std::optional<QJsonObject> StorageService::getCachedReportData(qint64 id)
{
    return readObject(QStringLiteral("cached_report_") + QString::number(id));
}

void StorageService::cacheInvoiceData(qint64 id, const QJsonObject &detail)
{
    cacheInvoiceText(id, QJsonDocument(detail).toJson(QJsonDocument::Compact));
}

void StorageService::cacheInvoiceText(qint64 id, QByteArray detailText)
{
    storeCacheCopy(QStringLiteral("cached_invoice_") + QString::number(id), std::move(detailText));
}

// A copy whose text is not a JSON object reads as a miss, since cacheInvoiceText() stores its
// bytes unchecked.
std::optional<QJsonObject> StorageService::getCachedInvoiceData(qint64 id)
{
    return readObject(QStringLiteral("cached_invoice_") + QString::number(id));
}

void StorageService::saveCachedReportPdf(qint64 id, const QString &variant, const QByteArray &pdf)
{
    // The variant is filled in last, so a percent sign in it is not taken for a place marker. Id
    // 12 with variant a4 gives cached_pdf_12_a4.
    storeCacheCopy(QStringLiteral("cached_pdf_%1_%2").arg(id).arg(variant), pdf);
}

std::optional<QByteArray> StorageService::getCachedReportPdf(qint64 id, const QString &variant)
{
    return readPdfCopy(QStringLiteral("cached_pdf_%1_%2").arg(id).arg(variant));
}

void StorageService::saveCachedInvoicePdf(qint64 id, const QString &variant, const QByteArray &pdf)
{
    // Cannot clash with the keys of the invoice details, where a number follows cached_invoice_
    // directly.
    storeCacheCopy(QStringLiteral("cached_invoice_pdf_%1_%2").arg(id).arg(variant), pdf);
}

std::optional<QByteArray> StorageService::getCachedInvoicePdf(qint64 id, const QString &variant)
{
    return readPdfCopy(QStringLiteral("cached_invoice_pdf_%1_%2").arg(id).arg(variant));
}
