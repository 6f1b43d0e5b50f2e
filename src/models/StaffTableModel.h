#pragma once
#include "models/KeyedTableModel.h"
#include "models/StaffModel.h"

// The staff accounts as a table: display text per cell, the permission and status pills
// through ListRoles, the row's actions (drawn by the action column's delegate; the "No Entry
// ID" badge for an account without a usable id), the account id as the row key (a key of
// its own without one), the searchable text and the status chip ("active" or
// "deactivated") for the list's filter.
class StaffTableModel : public KeyedTableModel<StaffModel> {
    Q_OBJECT
public:
    enum Column { Position, Name, Email, Phone, Permissions, Status, Actions, ColumnCount };

    explicit StaffTableModel(QObject *parent = nullptr);

    QString keyOf(const StaffModel &account) const override
    {
        return RecordId::rowKey(account.id, [&account] { return account.name + QLatin1Char('\n') + account.email; });
    }
    // Why an account without a usable id offers none of its actions.
    static QString noIdReason() { return RecordId::reason(QStringLiteral("staff account"), QStringLiteral("changed")); }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;
};
