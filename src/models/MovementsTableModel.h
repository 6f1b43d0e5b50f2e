#pragma once
#include "models/KeyedTableModel.h"
#include "models/StockMovementModel.h"

#include <QHash>

// The stock movement log as a table, the movement id as the row key (a key of its own and the "No Entry ID" badge for
// a movement without a usable id); the type is a pill
// (green in, red out) through ListRoles; the last column holds the row's delete, drawn by
// the action column's delegate.
class MovementsTableModel : public KeyedTableModel<StockMovementModel> {
    Q_OBJECT
public:
    enum Column { Position, When, Item, Type, Quantity, UnitPrice, Reason, Action, ColumnCount };

    explicit MovementsTableModel(QObject *parent = nullptr);

    QString keyOf(const StockMovementModel &movement) const override;
    // Why a movement without a usable id is not deleted.
    static QString noIdReason() { return RecordId::reason(QStringLiteral("log entry"), QStringLiteral("deleted")); }
    // The log as loaded; the times shown are worked out again.
    void setMovements(const QList<StockMovementModel> &movements);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;

private:
    // Worked out when a row is first shown: the time zone rules are not free, and a long
    // log is seen a page at a time.
    // By row key.
    mutable QHash<QString, QString> m_times;
};
