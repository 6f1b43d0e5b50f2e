#pragma once
#include "models/KeyedTableModel.h"
#include "models/StockMovementModel.h"

#include <QHash>

// The stock movement log as a table, the movement id as the row key; the type is a pill
// (green in, red out) through ListRoles; the last column holds the row's delete, drawn by
// the action column's delegate.
class MovementsTableModel : public KeyedTableModel<StockMovementModel> {
    Q_OBJECT
public:
    enum Column { Position, When, Item, Type, Quantity, UnitPrice, Reason, Action, ColumnCount };

    explicit MovementsTableModel(QObject *parent = nullptr);

    QString keyOf(const StockMovementModel &movement) const override { return QString::number(movement.id); }
    // The log as loaded; the times shown are worked out again.
    void setMovements(const QList<StockMovementModel> &movements);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Worked out when a row is first shown: the time zone rules are not free, and a long
    // log is seen a page at a time.
    mutable QHash<qint64, QString> m_times;
};
