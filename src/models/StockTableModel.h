#pragma once
#include "models/StockItemModel.h"

#include <QAbstractTableModel>
#include <QList>

// One page of stock items as a table: display text per cell, the current stock as a pill
// (red when low, green otherwise) through ListRoles, the item id as the row key. "#" counts
// from `firstNumber`.
class StockTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Position, Name, Category, Vendor, CurrentStock, ReorderLevel, ColumnCount };

    explicit StockTableModel(QObject *parent = nullptr);

    void setRows(const QList<StockItemModel> &rows, int firstNumber);
    const QList<StockItemModel> &rows() const { return m_rows; }
    std::optional<StockItemModel> item(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<StockItemModel> m_rows;
    int m_first = 1;
};
