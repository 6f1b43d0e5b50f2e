#pragma once
#include "models/WriteOutcome.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>
#include <type_traits>

// The one rule for the id a write names. The server's routes take a whole number above 0;
// an id that is missing, unreadable (read as 0 by a lenient reader) or not above 0 names no
// record, or the wrong one, so no write goes out for such a row from any route. Such a row
// is still listed, with a key of its own (noIdKey), so a selection or a look-up by key
// never reaches another row.
namespace RecordId {

inline bool usable(qint64 id) { return id > 0; }
inline bool usable(const std::optional<qint64> &id) { return id && *id > 0; }

// What a row without a usable id shows in place of its actions.
inline const QString kBadge = QStringLiteral("No Entry ID");
// Why a row without a usable id cannot be changed: "The server sent this stock item without
// an id, so it cannot be edited or deleted here." (`changes` names what the row would
// offer).
QString reason(const QString &what, const QString &changes = QStringLiteral("edited or deleted"));
// A row action's words for such a row: "Edit (not possible: no record id)".
QString unavailableText(const QString &action);

// The action cell of a row without a usable id, for the roles it answers: the badge as its
// text and pill (ListRoles::PillText), `why` as its tooltip, both as its accessible text;
// nothing for the other roles.
std::optional<QVariant> badgeCell(int role, const QString &why);

// What a write given no usable id answers, without anything sent: refused, since nothing
// was done.
inline const QString kRefusal =
    QStringLiteral("This record came from the server without an id, so the change was not sent.");
WriteOutcome refused();

// The row key of a record: the id for a usable one, else a key of its own made of what the
// row shows (`identity`) under a prefix of its own. KeyedTableModel numbers the keys that
// repeat among such rows, so two rows without an id never share a key.
QString rowKey(qint64 id, const QString &identity);
QString rowKey(const std::optional<qint64> &id, const QString &identity);
QString noIdKey(const QString &identity);
bool isNoIdKey(const QString &key);
// The same, with the identity written only for a record without a usable id: a list asks
// every record's key on each load, and an identity made of several fields costs more than
// the id it stands in for.
template <typename Identity>
    requires std::is_invocable_r_v<QString, Identity>
QString rowKey(qint64 id, Identity &&identity)
{
    return usable(id) ? QString::number(id) : noIdKey(identity());
}

} // namespace RecordId
