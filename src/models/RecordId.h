#pragma once
#include "models/WriteOutcome.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>
#include <type_traits>

// The one rule for the id a write names. The server's routes take a whole
// number above 0; an id that is missing, unreadable (read as 0 by a lenient
// reader) or not above 0 names no record, or the wrong one, so no write goes
// out for such a row from any route. Such a row is still listed, with a key of
// its own (noIdKey), so a selection or a look-up by key never reaches another
// row.
//
// A RecordId value exists only for such an id: it is made where a record is
// read, and every write call and request body that names a record takes one, so
// a row, a pick or a list entry without a usable id cannot be put into a
// request (a record still being created, with a temporary id of its own, has
// none either).
class RecordId {
public:
    // The id when it is above 0 and within FieldRead::kIdLimit.
    static std::optional<RecordId> of(qint64 id);
    static std::optional<RecordId> of(const std::optional<qint64> &id);
    // Every id of the list, in its order, or none when any of them is no id: a list sent
    // without one of its entries would drop that record.
    static std::optional<QList<RecordId>> allOf(const QList<qint64> &ids);
    // The ids of records (each answering recordId()), by the same rule.
    template <typename Record>
    static std::optional<QList<RecordId>> allOfRecords(const QList<Record> &records)
    {
        QList<RecordId> ids;
        ids.reserve(records.size());
        for (const Record &record : records) {
            const std::optional<RecordId> id = record.recordId();
            if (!id)
                return std::nullopt;
            ids.append(*id);
        }
        return ids;
    }

    qint64 value() const { return m_value; }
    // As a route names it: "42".
    QString text() const { return QString::number(m_value); }
    // As a request body carries it: the number 42.
    QJsonValue json() const { return QJsonValue(m_value); }
    static QJsonArray json(const QList<RecordId> &ids);
    // The number, or null for no id.
    static QJsonValue jsonOrNull(const std::optional<RecordId> &id);

    friend bool operator==(const RecordId &, const RecordId &) = default;
    friend auto operator<=>(const RecordId &, const RecordId &) = default;

    static bool usable(qint64 id) { return id > 0; }
    static bool usable(const std::optional<qint64> &id) { return id && *id > 0; }

    // What a row without a usable id shows in place of its actions.
    static inline const QString kBadge = QStringLiteral("No Entry ID");
    // Why a row without a usable id cannot be changed: "The server sent this
    // stock item without an id, so it cannot be edited or deleted here."
    // (`changes` names what the row would offer).
    static QString reason(const QString &what,
                          const QString &changes = QStringLiteral("edited or deleted"));
    // A row action's words for such a row: "Edit (not possible: no record id)".
    static QString unavailableText(const QString &action);

    // The action cell of a row without a usable id, for the roles it answers: the
    // badge as its text and pill (ListRoles::PillText), `why` as its tooltip,
    // both as its accessible text; nothing for the other roles.
    static std::optional<QVariant> badgeCell(int role, const QString &why);

    // What a write given no usable id answers, without anything sent: refused,
    // since nothing was done.
    static inline const QString kRefusal =
        QStringLiteral("This record came from the server without an id, so the "
                       "change was not sent.");
    static WriteOutcome refused();

    // The row key of a record: the id for a usable one, else a key of its own
    // made of what the row shows (`identity`) under a prefix of its own.
    // KeyedTableModel numbers the keys that repeat among such rows, so two rows
    // without an id never share a key.
    static QString rowKey(qint64 id, const QString &identity);
    static QString rowKey(const std::optional<qint64> &id, const QString &identity);
    static QString noIdKey(const QString &identity);
    static bool isNoIdKey(const QString &key);
    // The same, with the identity written only for a record without a usable id:
    // a list asks every record's key on each load, and an identity made of
    // several fields costs more than the id it stands in for.
    template <typename Identity>
    requires std::is_invocable_r_v<QString, Identity>
    static QString rowKey(qint64 id, Identity &&identity)
    {
        return usable(id) ? QString::number(id) : noIdKey(identity());
    }

private:
    explicit RecordId(qint64 value) : m_value(value) {}
    qint64 m_value;
};
