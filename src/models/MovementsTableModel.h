#pragma once
#include "models/StockMovementModel.h"

#include <QAbstractTableModel>
#include <QList>

// One page of the stock movement log as a table; "#" counts from `firstNumber`, the type is
// a pill (green in, red out) through ListRoles.
class MovementsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Position, When, Item, Type, Quantity, UnitPrice, Reason, ColumnCount };

    explicit MovementsTableModel(QObject *parent = nullptr);

    void setRows(const QList<StockMovementModel> &rows, int firstNumber);
    const QList<StockMovementModel> &rows() const { return m_rows; }
    std::optional<StockMovementModel> movement(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<StockMovementModel> m_rows;
    QList<QString> m_times;   // worked out once per row: the time zone rules are not free
    int m_first = 1;
};
