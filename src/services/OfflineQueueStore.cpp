#include "services/OfflineQueueStore.h"

#include "services/StorageService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>
#include <functional>
#include <memory>

Q_LOGGING_CATEGORY(lcQueue, "quillon.queue")

namespace {

const QString kConnection = QStringLiteral("quillon_offline_queue");
const QString kUnreadable = QStringLiteral("The queued item cannot be read.");

struct Row {
    qint64 seq = 0; // the row's number in the file
    QString queueId;
    QJsonObject item;
    QString text;
    QString reason; // empty while the item waits
};

// The rows in their order, with what queueing and sending ask of them per booking (is this
// key stored, does it wait, how many wait) kept beside, so that queueing one more costs the
// same whatever the length of the queue.
class QueueRows {
public:
    const QList<Row> &list() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int waiting() const { return m_waiting; }
    bool contains(const QString &queueId) const { return m_waits.contains(queueId); }
    // True while the row waits, false when it was set aside or is not stored.
    bool waits(const QString &queueId) const { return m_waits.value(queueId, false); }
    bool isAside(const QString &queueId) const { return !m_waits.value(queueId, true); }

    void clear()
    {
        m_rows.clear();
        m_waits.clear();
        m_waiting = 0;
    }
    void append(Row row)
    {
        const bool waits = row.reason.isEmpty();
        m_waits.insert(row.queueId, waits);
        m_waiting += waits ? 1 : 0;
        m_rows.append(std::move(row));
    }
    void setReason(const QString &queueId, const QString &reason)
    {
        for (Row &row : m_rows) {
            if (row.queueId != queueId)
                continue;
            m_waiting += (reason.isEmpty() ? 1 : 0) - (row.reason.isEmpty() ? 1 : 0);
            row.reason = reason;
            m_waits.insert(queueId, reason.isEmpty());
            return;
        }
    }
    // The numbers in the file of the rows picked.
    template <typename Pick>
    QList<qint64> seqs(Pick pick) const
    {
        QList<qint64> out;
        for (const Row &row : m_rows)
            if (pick(row))
                out.append(row.seq);
        return out;
    }
    template <typename Gone>
    void removeIf(Gone gone)
    {
        m_rows.removeIf([&](const Row &row) {
            if (!gone(row))
                return false;
            m_waits.remove(row.queueId);
            m_waiting -= row.reason.isEmpty() ? 1 : 0;
            return true;
        });
    }

private:
    QList<Row> m_rows;
    QHash<QString, bool> m_waits;
    int m_waiting = 0;
};

struct State {
    bool open = false;
    QueueRows rows;
    qint64 lastId = 0;
    QStringList notices;
    // The database exists but could not be opened for writing at the last try.
    bool unreadable = false;
    int knownWaiting = -1;
    // What the count record beside the database says now; -1 before it was read.
    int recordedWaiting = -1;
    bool missingTold = false;
    std::unique_ptr<QFile> countFile;
    bool readOnlyForTesting = false;
};

State &state()
{
    static State s;
    // What it holds belongs to the folder it was read from.
    static const bool closesWithFolders = (StorageService::closeWithFolders(&OfflineQueueStore::close), true);
    Q_UNUSED(closesWithFolders);
    return s;
}

QString folder() { return QFileInfo(StorageService::settingsFilePath()).absolutePath(); }
QString legacyFilePath() { return folder() + QStringLiteral("/sync_queue.json"); }
QString stamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

// SQLite's own codes for a file that is not a sound database.
bool isDamage(const QSqlError &error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff; // primary code of an extended one
    return numeric && (code == 11 || code == 26);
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
        for (const QJsonArray items = doc.array(); const QJsonValue &v : items) {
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

// The statements every queued booking runs, prepared once while the connection lasts
// rather than parsed again for each booking. Dropped before the connection closes.
struct Prepared {
    std::unique_ptr<QSqlQuery> insert;
    std::unique_ptr<QSqlQuery> checkpoint;
};

Prepared &prepared()
{
    static Prepared p;
    return p;
}

// The statement kept in `slot` for the queue's own connection, prepared on first use; null
// with the reason in `error` when it cannot be prepared.
QSqlQuery *preparedOn(QSqlDatabase &db, std::unique_ptr<QSqlQuery> &slot, const QString &sql, QSqlError *error)
{
    if (slot)
        return slot.get();
    auto query = std::make_unique<QSqlQuery>(db);
    if (!query->prepare(sql)) {
        *error = query->lastError();
        qCWarning(lcQueue).noquote() << "Queue database:" << error->text();
        return nullptr;
    }
    slot = std::move(query);
    return slot.get();
}

// Copies what was just committed from the WAL into the main file: a booking queued must
// survive the WAL file being lost after a hard stop. False when some of it is still only
// in the WAL.
bool checkpoint(QSqlDatabase &db)
{
    QSqlError error;
    QSqlQuery *q = preparedOn(db, prepared().checkpoint, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"), &error);
    if (!q)
        return false;
    if (!q->exec() || !q->next()) {
        qCWarning(lcQueue).noquote() << "Queue database checkpoint:" << q->lastError().text();
        q->finish();
        return false;
    }
    const bool busy = q->value(0).toInt() != 0;
    const int logged = q->value(1).toInt();
    const int copied = q->value(2).toInt();
    // Reset at once: a statement left open would hold back the next commit.
    q->finish();
    return !busy && copied >= logged;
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
        checkpoint(db);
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

// One row per booking, in one tree keyed by its number: every booking queued writes one
// page to the WAL and one to the main file, and syncs both. A row number one past the
// highest now stored keeps the order queued (a number freed by the newest row's removal
// comes back after every row still waiting), so no counter is kept beside the table, as
// AUTOINCREMENT would. A key is stored once because queueing looks it up in the rows held
// in memory, which mirror the file (one process, one connection, the file's lock held),
// not through an index of the keys, a second tree to write and sync with every booking;
// changes find their rows by number.
const QString kSchema = QStringLiteral("CREATE TABLE IF NOT EXISTS queue ("
                                       "seq INTEGER PRIMARY KEY, "
                                       "queue_id TEXT NOT NULL, "
                                       "item TEXT NOT NULL, "
                                       "set_aside TEXT)");

// A store of an earlier form (AUTOINCREMENT, an index of the keys) moves, in one
// transaction, into a table of the present form, each row keeping its number and its
// text. A store that cannot move now is used as it is: it keeps its order either way.
void moveToPresentForm(QSqlDatabase &db)
{
    QSqlQuery schema(db);
    if (!schema.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'queue'"))
        || !schema.next())
        return;
    const QString sql = schema.value(0).toString();
    schema.finish();
    if (!sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
        return;
    const bool moved = exec(db, QStringLiteral("BEGIN IMMEDIATE"))
        && exec(db, QStringLiteral("ALTER TABLE queue RENAME TO queue_earlier")) && exec(db, kSchema)
        && exec(db, QStringLiteral("INSERT INTO queue (seq, queue_id, item, set_aside) "
                                   "SELECT seq, queue_id, item, set_aside FROM queue_earlier ORDER BY seq"))
        && exec(db, QStringLiteral("DROP TABLE queue_earlier")) && exec(db, QStringLiteral("COMMIT"));
    if (!moved) {
        exec(db, QStringLiteral("ROLLBACK"));
        qCWarning(lcQueue) << "The queue's table could not be moved to its present form; it is used as it is";
        return;
    }
    checkpoint(db);
}

bool prepare(QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery mode(db);
    if (!mode.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        *error = mode.lastError();
        return false;
    }
    // A statement left open would hold back the commits below until it ends.
    mode.finish();
    // Every change is followed by a checkpoint, which syncs the WAL and then the main file:
    // a commit's own sync (FULL) would be a third, adding nothing a returned call relies on.
    if (!exec(db, QStringLiteral("PRAGMA synchronous=NORMAL"), error)
        || !exec(db, QStringLiteral("PRAGMA busy_timeout=3000"), error) || !exec(db, kSchema, error))
        return false;
    // Damage anywhere (the rows, the key index) is found now, not by a booking that then
    // cannot be settled.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
        *error = check.lastError();
        return false;
    }
    const bool sound = check.next() && check.value(0).toString() == QLatin1String("ok");
    check.finish();
    if (!sound) {
        *error = QSqlError(QStringLiteral("The queue database failed its check"), QString(), QSqlError::StatementError,
                           QStringLiteral("11"));
        return false;
    }
    // A store that cannot be written must say so at once, not when a booking is queued: a
    // change of nothing, rolled back, fails on a read-only file.
    if (!exec(db, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    const bool writable = exec(db, QStringLiteral("PRAGMA user_version = 0"), error);
    exec(db, QStringLiteral("ROLLBACK"));
    if (!writable)
        return false;
    // One process owns the queue (the single-instance lock), through this one connection:
    // holding the file's lock from the first change until it closes spares every change
    // the dozen lock calls on the WAL's shared index. Asked for only once the file is
    // known to be writable: a file opened read-only cannot take that lock, and would answer
    // its reads with an I/O error in place of the reason it cannot be written.
    if (!exec(db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), error))
        return false;
    moveToPresentForm(db);
    return true;
}

// Everything the scan read, or the error it stopped at: a scan that ends early on damage
// must never pass for the whole queue.
bool loadRows(QSqlDatabase &db, QSqlError *error)
{
    State &s = state();
    s.rows.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT seq, queue_id, item, set_aside FROM queue ORDER BY seq"))) {
        *error = q.lastError();
        return false;
    }
    QList<qint64> unreadable;
    while (q.next()) {
        Row row;
        row.seq = q.value(0).toLongLong();
        row.queueId = q.value(1).toString();
        row.text = q.value(2).toString();
        row.reason = q.value(3).toString();
        bool numeric = false;
        const qint64 id = row.queueId.toLongLong(&numeric);
        if (numeric)
            s.lastId = std::max(s.lastId, id);
        if (const auto object = objectOf(row.text.toUtf8()))
            row.item = *object;
        else if (row.reason.isEmpty()) {
            row.reason = kUnreadable;
            unreadable << row.seq;
        }
        s.rows.append(std::move(row));
    }
    if (q.lastError().isValid()) {
        *error = q.lastError();
        s.rows.clear();
        return false;
    }
    for (const qint64 seq : std::as_const(unreadable)) {
        QSqlQuery mark(db);
        mark.prepare(QStringLiteral("UPDATE queue SET set_aside = ? WHERE seq = ?"));
        mark.addBindValue(kUnreadable);
        mark.addBindValue(seq);
        mark.exec();
    }
    return true;
}

// A file cut short (a copy stopped half-way, a disk that lost its tail) is damaged even
// where SQLite would read it as a shorter database.
bool cutShort(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(100);
    if (head.size() < 100 || !head.startsWith("SQLite format 3"))
        return false;
    const uchar *h = reinterpret_cast<const uchar *>(head.constData());
    qint64 pageSize = qFromBigEndian<quint16>(h + 16);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 changes = qFromBigEndian<quint32>(h + 24);
    const quint32 pages = qFromBigEndian<quint32>(h + 28);
    const quint32 validFor = qFromBigEndian<quint32>(h + 92);
    // The page count means something only when written with the change counter.
    return pages > 0 && validFor == changes && file.size() < pageSize * pages;
}

struct RescuedRow {
    QString queueId;
    QString text;
    QVariant reason;
};

struct Rescue {
    QList<RescuedRow> rows;
    int failed = 0;
};

qint64 oneNumber(QSqlDatabase &db, const QString &sql, bool *ok)
{
    QSqlQuery q(db);
    *ok = q.exec(sql) && q.next() && !q.value(0).isNull();
    return *ok ? q.value(0).toLongLong() : 0;
}

// Every row of a damaged database that can still be read, each looked up by its own row
// number so that a damaged page loses only the rows on it.
Rescue rescueRows(const QString &keptPath)
{
    static const QString name = QStringLiteral("quillon_offline_queue_rescue");
    Rescue out;
    // Read from a copy: the file kept aside stays as it was found. A copy cut short is
    // filled out to its stated length, so that SQLite reads the pages that are there.
    const QString path = keptPath + QStringLiteral(".reading");
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::copy(keptPath, path);
    QFile::copy(keptPath + QStringLiteral("-wal"), path + QStringLiteral("-wal"));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (cutShort(path)) {
        QFile padded(path);
        if (padded.open(QIODevice::ReadOnly)) {
            const QByteArray head = padded.read(100);
            padded.close();
            const uchar *h = reinterpret_cast<const uchar *>(head.constData());
            qint64 pageSize = qFromBigEndian<quint16>(h + 16);
            if (pageSize == 1)
                pageSize = 65536;
            padded.resize(pageSize * qFromBigEndian<quint32>(h + 28));
        }
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            bool haveLow = false, haveHigh = false, haveCounter = false;
            const qint64 low = oneNumber(db, QStringLiteral("SELECT min(seq) FROM queue"), &haveLow);
            const qint64 high = oneNumber(db, QStringLiteral("SELECT max(seq) FROM queue"), &haveHigh);
            const qint64 counter =
                oneNumber(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'queue'"), &haveCounter);
            const bool bounded = haveHigh || haveCounter;
            const qint64 last = std::max(haveHigh ? high : 0, haveCounter ? counter : 0);
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT queue_id, item, set_aside FROM queue WHERE seq = ?"));
            qint64 lastFound = 0;
            // Without a known end, the search goes on a good stretch past the last row found.
            for (qint64 seq = haveLow ? low : 1; bounded ? seq <= last : seq <= lastFound + 10000; ++seq) {
                q.bindValue(0, seq);
                if (!q.exec()) {
                    ++out.failed;
                    continue;
                }
                if (q.next()) {
                    out.rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2)});
                    lastFound = seq;
                } else if (q.lastError().isValid()) {
                    ++out.failed;
                }
                q.finish();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    return out;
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
    prepared() = {};
    {
        QSqlDatabase db = QSqlDatabase::database(kConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnection);
}

// How many bookings wait, kept in a small file of its own beside the database and written
// after every change of the queue: damage to the database cannot take with it the
// knowledge of how many it held, so the desk can be told how many were lost. The count is
// a hint beside the store, not the store: it is written over in place at a fixed width
// (so that no write leaves a shorter, cut text behind) and left to the system to put on
// disk, costing no sync and no rename of its own. A record lost with a hard stop reads as
// none, or as the count shortly before.
QString countRecordPath() { return folder() + QStringLiteral("/sync_queue.count"); }

// The count as last recorded, or none when there is no readable record (a queue of an
// earlier version, or the record itself lost).
std::optional<int> readCountRecord()
{
    QFile file(countRecordPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto record = objectOf(file.read(4096));
    const QJsonValue waiting = record ? record->value(QLatin1String("waiting")) : QJsonValue();
    if (!waiting.isDouble() || waiting.toDouble() < 0 || waiting.toDouble() > 1e9)
        return std::nullopt;
    return int(waiting.toDouble());
}

void recordCount()
{
    State &s = state();
    const int waiting = s.rows.waiting();
    if (s.recordedWaiting < 0)
        s.recordedWaiting = readCountRecord().value_or(-1);
    if (waiting == s.recordedWaiting)
        return;
    // Spaces after the object are read as nothing; the width covers any count and any
    // record an earlier version wrote.
    constexpr int kWidth = 64;
    QByteArray text = QByteArrayLiteral("{\"waiting\":") + QByteArray::number(waiting) + '}';
    text.append(kWidth - 1 - text.size(), ' ').append('\n');
    // Kept open while the store is: each change writes the record over in place and nothing else.
    if (!s.countFile) {
        auto file = std::make_unique<QFile>(countRecordPath());
        if (file->open(QIODevice::ReadWrite | QIODevice::Unbuffered) && (file->size() <= kWidth || file->resize(kWidth)))
            s.countFile = std::move(file);
    }
    if (s.countFile && s.countFile->seek(0) && s.countFile->write(text) == text.size()) {
        s.recordedWaiting = waiting;
        return;
    }
    s.countFile.reset();
    qCWarning(lcQueue) << "The count of queued bookings could not be recorded beside the queue";
}

// What the desk is told of a damaged queue: how many were waiting (from the record),
// how many of them were recovered and will be sent, and how many must be booked again.
QString damageNotice(std::optional<int> wereWaiting, int recovered, bool partRead, const QString &keptAs)
{
    if (wereWaiting) {
        const int waiting = std::max(*wereWaiting, recovered);
        const int lost = waiting - recovered;
        if (lost == 0)
            return QStringLiteral("The offline queue was damaged. All %1 booking(s) waiting to be sent were recovered "
                                  "and will be sent. The damaged file was kept as %2.")
                .arg(waiting)
                .arg(keptAs);
        return QStringLiteral("The offline queue was damaged. %1 booking(s) were waiting to be sent: %2 were recovered "
                              "and will be sent, %3 could not be recovered and must be booked again. The damaged file "
                              "was kept as %4.")
            .arg(waiting)
            .arg(recovered)
            .arg(lost)
            .arg(keptAs);
    }
    if (partRead)
        return QStringLiteral("The offline queue was damaged. %1 booking(s) were recovered and will be sent; how many "
                              "were waiting is not known, so some may not have been recovered: check the bookings made "
                              "while offline and book again any that are missing. The damaged file was kept as %2.")
            .arg(recovered)
            .arg(keptAs);
    return QStringLiteral("The offline queue was damaged. %1 booking(s) were recovered and will be sent. The damaged "
                          "file was kept as %2.")
        .arg(recovered)
        .arg(keptAs);
}

// How many wait in a database that cannot be opened for writing, read without writing
// anything; -1 when it cannot be read at all.
int countWithoutWriting(const QString &path)
{
    static const QString name = QStringLiteral("quillon_offline_queue_count");
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*) FROM queue WHERE set_aside IS NULL")) && q.next())
                n = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

bool insertRescued(QSqlDatabase &db, const QList<RescuedRow> &rows)
{
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO queue (queue_id, item, set_aside) VALUES (?, ?, ?)"));
    for (const RescuedRow &row : rows) {
        q.addBindValue(row.queueId);
        q.addBindValue(row.text);
        q.addBindValue(row.reason);
        if (!q.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit() && checkpoint(db);
}

} // namespace

QString OfflineQueueStore::databasePath() { return folder() + QStringLiteral("/sync_queue.sqlite"); }

void OfflineQueueStore::setReadOnlyForTesting(bool readOnly)
{
    close();
    state().readOnlyForTesting = readOnly;
}

bool OfflineQueueStore::open()
{
    State &s = state();
    if (s.open)
        return true;
    if (!QDir().mkpath(folder()))
        return false;

    // A database gone while the record says bookings waited in it: they are lost, and the
    // desk must know how many.
    if (!QFileInfo::exists(databasePath()) && !s.missingTold) {
        const std::optional<int> recorded = readCountRecord();
        s.missingTold = true;
        if (recorded && *recorded > 0)
            s.notices << QStringLiteral("The offline queue's file %1 was not found. %2 booking(s) were waiting to be "
                                        "sent and could not be recovered: they must be booked again.")
                             .arg(databasePath())
                             .arg(*recorded);
    }

    QList<RescuedRow> rescued;
    bool rescuing = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QSqlError error;
        bool damaged = QFileInfo(databasePath()).isFile() && cutShort(databasePath());
        if (!damaged) {
            {
                QSqlDatabase db = connection();
                db.setDatabaseName(databasePath());
                db.setConnectOptions(s.readOnlyForTesting ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
                if (db.open() && prepare(db, &error) && (!rescuing || insertRescued(db, rescued))
                    && loadRows(db, &error)) {
                    s.open = true;
                    s.unreadable = false;
                    s.knownWaiting = -1;
                    moveLegacyQueue(db);
                    if (loadRows(db, &error)) {
                        recordCount();
                        return true;
                    }
                    s.open = false;
                }
                if (!error.isValid())
                    error = db.lastError();
            }
            dropConnection();
            damaged = isDamage(error);
        }
        if (attempt > 0 || !damaged || !QFileInfo(databasePath()).isFile()) {
            qCWarning(lcQueue).noquote() << "The offline queue cannot be opened:" << error.text();
            // What it holds is kept, and the desk is told how many are known to wait; a
            // queue that could not be read is never shown as empty.
            const int counted = QFileInfo(databasePath()).isFile() ? countWithoutWriting(databasePath()) : -1;
            const int known = counted >= 0       ? counted
                : !s.rows.isEmpty()              ? s.rows.waiting()
                : s.knownWaiting >= 0            ? s.knownWaiting
                                                 : readCountRecord().value_or(-1);
            if (QFileInfo(databasePath()).isFile() && !s.unreadable) {
                s.notices << (known >= 0
                                  ? QStringLiteral("Queued bookings cannot be read: the offline queue %1 cannot be opened (%2). "
                                                   "%3 queued booking(s) wait in it; they are kept and will be sent once it can be opened.")
                                        .arg(databasePath(), error.text())
                                        .arg(known)
                                  : QStringLiteral("Queued bookings cannot be read: the offline queue %1 cannot be opened (%2). "
                                                   "How many wait in it is not known; they are kept and will be sent once it can be opened.")
                                        .arg(databasePath(), error.text()));
            }
            if (QFileInfo(databasePath()).isFile()) {
                s.unreadable = true;
                s.knownWaiting = known;
            }
            s.rows.clear();
            return false;
        }
        // Never build a new queue over one that may still hold bookings: it is kept aside,
        // and every row that can still be read of it moves into the new one.
        const std::optional<int> wereWaiting = readCountRecord();
        // A name no earlier damaged copy has taken (two within one second share a stamp).
        QString aside = databasePath() + QStringLiteral(".damaged-") + stamp();
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = databasePath() + QStringLiteral(".damaged-") + stamp() + QStringLiteral("-") + QString::number(n);
        if (!QFile::rename(databasePath(), aside))
            return false;
        for (const char *suffix : {"-wal", "-shm"})
            QFile::rename(databasePath() + QLatin1String(suffix), aside + QLatin1String(suffix));
        const Rescue rescue = rescueRows(aside);
        rescued = rescue.rows;
        rescuing = true;
        int waiting = 0;
        for (const RescuedRow &row : rescued)
            waiting += (row.reason.isNull() || row.reason.toString().isEmpty()) && objectOf(row.text.toUtf8()) ? 1 : 0;
        s.notices << damageNotice(wereWaiting, waiting, rescue.failed > 0 || rescued.isEmpty(), aside);
    }
    return false;
}

void OfflineQueueStore::close()
{
    if (QSqlDatabase::contains(kConnection))
        dropConnection();
    const bool readOnly = state().readOnlyForTesting;
    state() = {};
    state().readOnlyForTesting = readOnly;
}

QList<QJsonObject> OfflineQueueStore::waiting()
{
    QList<QJsonObject> out;
    if (!open())
        return out;
    for (const Row &row : state().rows.list())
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
        && !QFileInfo::exists(legacyFilePath()) && !StorageService::value(StorageService::kSyncQueue)
        && readCountRecord().value_or(0) == 0;
}

} // namespace

int OfflineQueueStore::waitingCount()
{
    if (nothingQueuedYet())
        return 0;
    if (!open())
        return state().unreadable ? state().knownWaiting : 0;
    return state().rows.waiting();
}

bool OfflineQueueStore::isReadable()
{
    if (nothingQueuedYet())
        return true;
    return open() || !state().unreadable;
}

bool OfflineQueueStore::isWaiting(const QString &queueId)
{
    if (!open())
        return false;
    return state().rows.waits(queueId);
}

QList<OfflineQueueStore::SetAside> OfflineQueueStore::setAside()
{
    QList<SetAside> out;
    if (nothingQueuedYet() || !open())
        return out;
    for (const Row &row : state().rows.list())
        if (!row.reason.isEmpty())
            out.append({row.queueId, row.reason, row.text, row.item.value(QLatin1String("description")).toString()});
    return out;
}

namespace {

// A change that fails on damage mends the store (the rows that can be read move into a
// fresh queue) and is tried once more there.
bool change(const std::function<bool(QSqlDatabase &, QSqlError &)> &apply)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!OfflineQueueStore::open())
            return false;
        QSqlDatabase db = connection();
        QSqlError error;
        if (apply(db, error))
            return true;
        if (!isDamage(error))
            return false;
        // Reopening finds the damage and rebuilds the queue from what can be read.
        const QStringList notices = state().notices;
        OfflineQueueStore::close();
        state().notices = notices;
    }
    return false;
}

bool run(QSqlDatabase &db, const QString &sql, const QVariantList &values, QSqlError *error)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (q.exec())
        return true;
    *error = q.lastError();
    qCWarning(lcQueue).noquote() << "Queue database:" << error->text();
    return false;
}

// Runs `sql` (its last value the row's number) on each of the rows picked from those held
// in memory, in one transaction, then checkpoints. The rows are picked inside the change,
// as a change tried again on a mended store finds them under their new numbers.
template <typename Pick>
bool onRows(QSqlDatabase &db, QSqlError &error, const QString &sql, const QVariantList &values, Pick pick)
{
    const QList<qint64> seqs = state().rows.seqs(pick);
    if (seqs.isEmpty())
        return true;
    if (!db.transaction()) {
        error = db.lastError();
        return false;
    }
    QSqlQuery q(db);
    q.prepare(sql);
    for (const qint64 seq : seqs) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        q.bindValue(int(values.size()), seq);
        if (!q.exec()) {
            error = q.lastError();
            qCWarning(lcQueue).noquote() << "Queue database:" << error.text();
            q.finish();
            db.rollback();
            return false;
        }
    }
    q.finish();
    if (!db.commit()) {
        error = db.lastError();
        return false;
    }
    checkpoint(db);
    return true;
}

} // namespace

QString OfflineQueueStore::add(const QJsonObject &item, qint64 nowMs, const QString &givenId)
{
    if (!open())
        return QString();
    State &s = state();
    // Two bookings queued in the same millisecond must still be told apart when one of
    // them is sent and removed.
    const qint64 id = std::max(nowMs, s.lastId + 1);
    const QString queueId = givenId.isEmpty() ? QString::number(id) : givenId;
    if (s.rows.contains(queueId))
        return queueId;
    QJsonObject copy = item;
    copy.insert(QStringLiteral("queued_at"),
                QDateTime::fromMSecsSinceEpoch(nowMs).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    copy.insert(QStringLiteral("queue_id"), queueId);
    const QString text = compact(copy);
    qint64 seq = 0;
    const bool stored = change([&](QSqlDatabase &db, QSqlError &error) {
        QSqlQuery *insert =
            preparedOn(db, prepared().insert, QStringLiteral("INSERT INTO queue (queue_id, item) VALUES (?, ?)"), &error);
        if (!insert)
            return false;
        insert->bindValue(0, queueId);
        insert->bindValue(1, text);
        if (!insert->exec()) {
            error = insert->lastError();
            qCWarning(lcQueue).noquote() << "Queue database:" << error.text();
            return false;
        }
        seq = insert->lastInsertId().toLongLong();
        if (checkpoint(db))
            return true;
        // Only in the WAL: not stored as promised. Taken out again, so that the desk is
        // told it was not queued and no copy goes later behind its back.
        if (run(db, QStringLiteral("DELETE FROM queue WHERE seq = ?"), {seq}, &error)) {
            qCWarning(lcQueue) << "A queued booking could not be written to the queue's main file; not queued";
            return false;
        }
        return true;
    });
    if (!stored)
        return QString();
    if (givenId.isEmpty())
        s.lastId = id;
    s.rows.append({seq, queueId, copy, text, QString()});
    recordCount();
    return queueId;
}

bool OfflineQueueStore::remove(const QString &queueId)
{
    if (!open())
        return false;
    const auto gone = [&](const Row &row) { return row.queueId == queueId; };
    const bool removed = change([&](QSqlDatabase &db, QSqlError &error) {
        return onRows(db, error, QStringLiteral("DELETE FROM queue WHERE seq = ?"), {}, gone);
    });
    if (!removed)
        qCWarning(lcQueue).noquote() << "A sent booking could not be taken out of the queue file";
    state().rows.removeIf(gone);
    recordCount();
    return removed;
}

bool OfflineQueueStore::remove(const QStringList &queueIds)
{
    if (queueIds.isEmpty())
        return true;
    if (!open())
        return false;
    // One transaction and one checkpoint for all of them: a pass that sent a hundred
    // bookings syncs once, not a hundred times.
    const QSet<QString> sent(queueIds.begin(), queueIds.end());
    const auto gone = [&](const Row &row) { return sent.contains(row.queueId); };
    const bool removed = change([&](QSqlDatabase &db, QSqlError &error) {
        return onRows(db, error, QStringLiteral("DELETE FROM queue WHERE seq = ?"), {}, gone);
    });
    if (!removed)
        qCWarning(lcQueue).noquote() << "Sent bookings could not be taken out of the queue file";
    state().rows.removeIf(gone);
    recordCount();
    return removed;
}

bool OfflineQueueStore::discard(const QString &queueId)
{
    if (!open())
        return false;
    return state().rows.isAside(queueId) && remove(queueId);
}

bool OfflineQueueStore::putAside(const QString &queueId, const QString &reason)
{
    if (!open())
        return false;
    const bool stored = change([&](QSqlDatabase &db, QSqlError &error) {
        return onRows(db, error, QStringLiteral("UPDATE queue SET set_aside = ? WHERE seq = ?"), {reason},
                      [&](const Row &row) { return row.queueId == queueId; });
    });
    // Aside for this run whatever the file says: sent again after a restart, the server's
    // refusal puts it back here.
    state().rows.setReason(queueId, reason);
    recordCount();
    return stored;
}

QStringList OfflineQueueStore::takeNotices()
{
    // Notices come from opening a queue that exists; with none there is nothing to tell.
    if (!nothingQueuedYet())
        open();
    return std::exchange(state().notices, {});
}
