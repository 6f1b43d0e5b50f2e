/*
 * Serves the sign-in table's cells. data() finds the record behind the row, then chooses by role
 * and, inside a role, by column, working each value out afresh on every call. Column numbers are
 * written bare, so data(), columnTitles(), titleAlignment() and the header's columnCount() must
 * agree on what stands where.
 */
#include "models/LoginHistoryTableModel.h"

#include "models/DateText.h"
#include "models/ListRoles.h"

#include <QSize>

QVariant LoginHistoryTableModel::data(const QModelIndex &index, int role) const
{
    // An invalid index and a row with no record both end as an empty QVariant, so the cases below
    // can use the row unchecked.
    const LoginHistoryRow *at = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!at)
        return {};
    const LoginHistoryRow &row = *at;
    switch (role) {
    case ListRoles::RowKey:
        return keyOf(row);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (index.column()) {
        case 0:
            return QString::number(index.row() + 1);
        case 1:
            return row.action;
        case 2:
            return DateText::dayAndTime(row.createdAt);
        default:
            // With four columns this is column 3. A column added later would show the address too
            // until it had a case of its own.
            return row.ipAddress;
        }
    case Qt::SizeHintRole:
        return QSize(0, 54);
    case Qt::TextAlignmentRole:
        return int((index.column() == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    case ListRoles::Tone:
        if (index.column() == 0)
            return QVariant::fromValue(Tone::muted);
        if (index.column() == 1)
            return QVariant::fromValue(Tone::brand);
        return {};
    default:
        return {};
    }
}

QStringList LoginHistoryTableModel::columnTitles() const
{
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("Action Logged"), QStringLiteral("Login Timestamp"),
                                    QStringLiteral("IP Address")};
    return titles;
}

// The number's heading stands over the numbers, centred in their narrow column.
Qt::Alignment LoginHistoryTableModel::titleAlignment(int column) const { return column == 0 ? Qt::AlignHCenter : Qt::AlignLeft; }

