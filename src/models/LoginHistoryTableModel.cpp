#include "models/LoginHistoryTableModel.h"

#include "models/DateText.h"
#include "models/ListRoles.h"

#include <QSize>

QVariant LoginHistoryTableModel::data(const QModelIndex &index, int role) const
{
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
            return row.ipAddress;
        }
    case Qt::SizeHintRole:
        return QSize(0, 54);
    case Qt::TextAlignmentRole:
        return int((index.column() == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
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

QVariant LoginHistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // The number's heading stands over the numbers, which line up on their right.
    if (role == Qt::TextAlignmentRole)
        return int((section == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList names{QStringLiteral("#"), QStringLiteral("Action Logged"), QStringLiteral("Login Timestamp"),
                                   QStringLiteral("IP Address")};
    return names.value(section);
}
