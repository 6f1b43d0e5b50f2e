#pragma once
#include "models/KeyedTableModel.h"
#include "models/ProfileDrafts.h"

// The user's sign-in history as a table: "#", the action, the time and the address. A
// sign-in is known by its time, action and address, so a reload that adds the newest keeps
// the others in place.
class LoginHistoryTableModel : public KeyedTableModel<LoginHistoryRow> {
    Q_OBJECT
public:
    using KeyedTableModel<LoginHistoryRow>::KeyedTableModel;

    QString keyOf(const LoginHistoryRow &row) const override
    {
        return row.createdAt + QLatin1Char('\n') + row.action + QLatin1Char('\n') + row.ipAddress;
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;
};
