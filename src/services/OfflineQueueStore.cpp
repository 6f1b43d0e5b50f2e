#include "services/OfflineQueueStore.h"

#include "services/StorageService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

Q_LOGGING_CATEGORY(lcQueue, "quillon.queue")

namespace {

const QString kConnection = QStringLiteral("quillon_offline_queue");
const QString kUnreadable = QStringLiteral("The queued item cannot be read.");

struct Row {
    QString queueId;
    QJsonObject item;
    QString text;
    QString reason; // empty while the item waits
};

struct State {
    bool open = false;
    QList<Row> rows;
    qint64 lastId = 0;
    QStringList notices;
};

State &state()
{
    static State s;
    return s;
}

QString folder() { return QFileInfo(StorageService::settingsFilePath()).absolutePath(); }
QString legacyFilePath() { return folder() + QStringLiteral("/sync_queue.json"); }
QString stamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

// SQLite's own codes for a file that is not a sound database.
bool isDamage(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26");
}

bool exec(QSqlDatabase &db, const QString &sql, QSqlError *error = nullptr)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError();
    qCWarning(lcQueue).noquote() << "Queue database:" << q.lastError().text();
    return false;
}

std::optional<QJsonObject> objectOf(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// What can still be read of a queue list written by an earlier version: every object of
// the list, also from a list cut short or with garbage in it. `whole` is false when
// anything in the text was not a readable item.
struct Salvage {
    QList<QJsonObject> items;
    bool whole = true;
};

Salvage salvage(const QByteArray &text)
{
    Salvage out;
    if (text.trimmed().isEmpty())
        return out;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError && doc.isArray()) {
        for (const QJsonValue &v : doc.array()) {
            if (v.isObject())
                out.items.append(v.toObject());
            else
                out.whole = false;
        }
        return out;
    }
    out.whole = false;
    if (error.error == QJsonParseError::NoError && doc.isObject()) {
        out.items.append(doc.object());
        return out;
    }
    // Walk the text for the objects directly inside the outer list, each read on its own.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (c == '{' && depth == 1)
                start = i;
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
            if (c == '}' && depth == 1 && start >= 0) {
                if (const auto object = objectOf(text.mid(start, i - start + 1)))
                    out.items.append(*object);
                start = -1;
            }
            if (depth < 0)
                depth = 0;
        }
    }
    return out;
}

QString compact(const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

bool insertRow(QSqlDatabase &db, const QString &queueId, const QString &text)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO queue (queue_id, item) VALUES (?, ?)"));
    q.addBindValue(queueId);
    q.addBindValue(text);
    if (q.exec())
        return true;
    qCWarning(lcQueue).noquote() << "A queued booking could not be stored:" << q.lastError().text();
    return false;
}

// Moves the items of an earlier version's queue (its file, or before that its key in the
// settings file) into the database. The old copy goes only once every item is in, and a
// copy that was not read whole is kept beside under another name.
void moveLegacyQueue(QSqlDatabase &db)
{
    State &s = state();
    const auto moveIn = [&](const QByteArray &text) -> std::optional<Salvage> {
        Salvage found = salvage(text);
        if (!db.transaction())
            return std::nullopt;
        QSqlQuery existing(db);
        existing.prepare(QStringLiteral("SELECT item FROM queue WHERE queue_id = ?"));
        for (QJsonObject item : std::as_const(found.items)) {
            QString id = item.value(QLatin1String("queue_id")).toString();
            bool numeric = false;
            const qint64 value = id.toLongLong(&numeric);
            if (numeric) {
                existing.bindValue(0, id);
                if (!existing.exec()) {
                    db.rollback();
                    return std::nullopt;
                }
                const bool taken = existing.next();
                const bool same = taken && existing.value(0).toString() == compact(item);
                existing.finish();
                // Moved already by a start that ended before the old copy went.
                if (same)
                    continue;
                numeric = !taken;
            }
            if (!numeric) {
                id = QString::number(++s.lastId);
                item.insert(QStringLiteral("queue_id"), id);
            } else {
                s.lastId = std::max(s.lastId, value);
            }
            if (!insertRow(db, id, compact(item))) {
                db.rollback();
                return std::nullopt;
            }
        }
        if (!db.commit())
            return std::nullopt;
        return found;
    };

    if (QFile file(legacyFilePath()); file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            s.notices << QStringLiteral("The bookings queued by an earlier version could not be read; the file %1 was left as it is.")
                             .arg(legacyFilePath());
        } else if (const auto moved = moveIn(file.readAll())) {
            file.close();
            if (moved->whole) {
                QFile::remove(legacyFilePath());
            } else {
                const QString aside = legacyFilePath() + QStringLiteral(".unreadable-") + stamp();
                QFile::rename(legacyFilePath(), aside);
                s.notices << QStringLiteral("The offline queue was damaged. %1 queued booking(s) could be read and will be sent; "
                                            "the damaged file was kept as %2.")
                                 .arg(moved->items.size())
                                 .arg(QFileInfo::exists(aside) ? aside : legacyFilePath());
            }
        }
    }

    if (const auto old = StorageService::value(StorageService::kSyncQueue)) {
        const QByteArray text = old->toUtf8();
        if (const auto moved = moveIn(text)) {
            bool keep = true;
            if (!moved->whole) {
                const QString aside = folder() + QStringLiteral("/sync_queue.unreadable-") + stamp() + QStringLiteral(".json");
                QFile copy(aside);
                keep = !(copy.open(QIODevice::WriteOnly) && copy.write(text) == text.size() && copy.flush());
                s.notices << QStringLiteral("The offline queue was damaged. %1 queued booking(s) could be read and will be sent; "
                                            "the damaged copy was kept as %2.")
                                 .arg(moved->items.size())
                                 .arg(keep ? StorageService::settingsFilePath() : aside);
            }
            if (!keep || moved->whole)
                StorageService::removeValue(StorageService::kSyncQueue);
        }
    }
}

bool prepare(QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery mode(db);
    if (!mode.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        *error = mode.lastError();
        return false;
    }
    return exec(db, QStringLiteral("PRAGMA synchronous=FULL"), error)
        && exec(db, QStringLiteral("PRAGMA busy_timeout=3000"), error)
        && exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS queue ("
                                   "seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "queue_id TEXT NOT NULL UNIQUE, "
                                   "item TEXT NOT NULL, "
                                   "set_aside TEXT)"),
                error);
}

bool loadRows(QSqlDatabase &db, QSqlError *error)
{
    State &s = state();
    s.rows.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT queue_id, item, set_aside FROM queue ORDER BY seq"))) {
        *error = q.lastError();
        return false;
    }
    QStringList unreadable;
    while (q.next()) {
        Row row;
        row.queueId = q.value(0).toString();
        row.text = q.value(1).toString();
        row.reason = q.value(2).toString();
        bool numeric = false;
        const qint64 id = row.queueId.toLongLong(&numeric);
        if (numeric)
            s.lastId = std::max(s.lastId, id);
        if (const auto object = objectOf(row.text.toUtf8()))
            row.item = *object;
        else if (row.reason.isEmpty()) {
            row.reason = kUnreadable;
            unreadable << row.queueId;
        }
        s.rows.append(row);
    }
    for (const QString &id : std::as_const(unreadable)) {
        QSqlQuery mark(db);
        mark.prepare(QStringLiteral("UPDATE queue SET set_aside = ? WHERE queue_id = ?"));
        mark.addBindValue(kUnreadable);
        mark.addBindValue(id);
        mark.exec();
    }
    return true;
}

QSqlDatabase connection()
{
    if (QSqlDatabase::contains(kConnection))
        return QSqlDatabase::database(kConnection, false);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    return db;
}

void dropConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(kConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnection);
}

} // namespace

QString OfflineQueueStore::databasePath() { return folder() + QStringLiteral("/sync_queue.sqlite"); }

bool OfflineQueueStore::open()
{
    State &s = state();
    if (s.open)
        return true;
    if (!QDir().mkpath(folder()))
        return false;

    for (int attempt = 0; attempt < 2; ++attempt) {
        QSqlError error;
        {
            QSqlDatabase db = connection();
            db.setDatabaseName(databasePath());
            if (db.open() && prepare(db, &error) && loadRows(db, &error)) {
                s.open = true;
                moveLegacyQueue(db);
                if (loadRows(db, &error))
                    return true;
                s.open = false;
            }
            if (!error.isValid())
                error = db.lastError();
        }
        dropConnection();
        if (attempt > 0 || !isDamage(error) || !QFileInfo(databasePath()).isFile()) {
            qCWarning(lcQueue).noquote() << "The offline queue cannot be opened:" << error.text();
            return false;
        }
        // Never build a new queue over one that may still hold bookings.
        const QString aside = databasePath() + QStringLiteral(".damaged-") + stamp();
        if (!QFile::rename(databasePath(), aside))
            return false;
        for (const char *suffix : {"-wal", "-shm"})
            QFile::rename(databasePath() + QLatin1String(suffix), aside + QLatin1String(suffix));
        s.notices << QStringLiteral("The offline queue was damaged and could not be read. It was kept as %1; "
                                    "bookings queued in it have not been sent.")
                         .arg(aside);
    }
    return false;
}

void OfflineQueueStore::close()
{
    if (QSqlDatabase::contains(kConnection))
        dropConnection();
    state() = {};
}

QList<QJsonObject> OfflineQueueStore::waiting()
{
    QList<QJsonObject> out;
    if (!open())
        return out;
    for (const Row &row : std::as_const(state().rows))
        if (row.reason.isEmpty())
            out.append(row.item);
    return out;
}

namespace {

// Counting at start must not create the database: opening it loads the SQL driver and
// writes the new file through to the disk before the first window can show. With no
// database and nothing left by an earlier version, nothing is queued.
bool nothingQueuedYet()
{
    return !state().open && !QFileInfo::exists(OfflineQueueStore::databasePath())
        && !QFileInfo::exists(legacyFilePath()) && !StorageService::value(StorageService::kSyncQueue);
}

} // namespace

int OfflineQueueStore::waitingCount()
{
    if (nothingQueuedYet() || !open())
        return 0;
    int n = 0;
    for (const Row &row : std::as_const(state().rows))
        n += row.reason.isEmpty() ? 1 : 0;
    return n;
}

bool OfflineQueueStore::isWaiting(const QString &queueId)
{
    if (!open())
        return false;
    for (const Row &row : std::as_const(state().rows))
        if (row.queueId == queueId)
            return row.reason.isEmpty();
    return false;
}

QList<OfflineQueueStore::SetAside> OfflineQueueStore::setAside()
{
    QList<SetAside> out;
    if (nothingQueuedYet() || !open())
        return out;
    for (const Row &row : std::as_const(state().rows))
        if (!row.reason.isEmpty())
            out.append({row.queueId, row.reason, row.text});
    return out;
}

QString OfflineQueueStore::add(const QJsonObject &item, qint64 nowMs)
{
    if (!open())
        return QString();
    State &s = state();
    // Two bookings queued in the same millisecond must still be told apart when one of
    // them is sent and removed.
    const qint64 id = std::max(nowMs, s.lastId + 1);
    const QString queueId = QString::number(id);
    QJsonObject copy = item;
    copy.insert(QStringLiteral("queued_at"),
                QDateTime::fromMSecsSinceEpoch(nowMs).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    copy.insert(QStringLiteral("queue_id"), queueId);
    const QString text = compact(copy);
    QSqlDatabase db = connection();
    if (!insertRow(db, queueId, text))
        return QString();
    s.lastId = id;
    s.rows.append({queueId, copy, text, QString()});
    return queueId;
}

bool OfflineQueueStore::remove(const QString &queueId)
{
    if (!open())
        return false;
    QSqlDatabase db = connection();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM queue WHERE queue_id = ?"));
    q.addBindValue(queueId);
    if (!q.exec()) {
        qCWarning(lcQueue).noquote() << "A sent booking could not be taken out of the queue:" << q.lastError().text();
        return false;
    }
    state().rows.removeIf([&](const Row &row) { return row.queueId == queueId; });
    return true;
}

bool OfflineQueueStore::putAside(const QString &queueId, const QString &reason)
{
    if (!open())
        return false;
    QSqlDatabase db = connection();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE queue SET set_aside = ? WHERE queue_id = ?"));
    q.addBindValue(reason);
    q.addBindValue(queueId);
    if (!q.exec())
        return false;
    for (Row &row : state().rows)
        if (row.queueId == queueId)
            row.reason = reason;
    return true;
}

QStringList OfflineQueueStore::takeNotices()
{
    // Notices come from opening a queue that exists; with none there is nothing to tell.
    if (!nothingQueuedYet())
        open();
    return std::exchange(state().notices, {});
}
