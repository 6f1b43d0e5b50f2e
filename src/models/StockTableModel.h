#pragma once
#include "models/KeyedTableModel.h"
#include "models/StockItemModel.h"

// The stock items as a table: display text per cell, the current stock as a pill (red when
// low, green otherwise) through ListRoles, the item id as the row key, the searchable text
// (name, category, vendor) and the "low_stock" chip for the list's filter.
class StockTableModel : public KeyedTableModel<StockItemModel> {
    Q_OBJECT
public:
    enum Column { Position, Name, Category, Vendor, CurrentStock, ReorderLevel, ColumnCount };

    explicit StockTableModel(QObject *parent = nullptr);

    QString keyOf(const StockItemModel &item) const override { return QString::number(item.id); }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};
