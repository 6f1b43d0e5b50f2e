#pragma once
#include "models/KeyedTableModel.h"
#include "models/StockItemModel.h"

#include <QHash>

// The stock items as a table: display text per cell, the current stock as a pill (red when
// low, green otherwise) through ListRoles, the row's actions (drawn by the action column's
// delegate), the item id as the row key, the searchable text (name, category, vendor) and
// the "low_stock" chip for the list's filter.
class StockTableModel : public KeyedTableModel<StockItemModel> {
    Q_OBJECT
public:
    enum Column { Position, Name, Category, Vendor, CurrentStock, ReorderLevel, Actions, ColumnCount };

    explicit StockTableModel(QObject *parent = nullptr);

    QString keyOf(const StockItemModel &item) const override { return QString::number(item.id); }
    // The items as loaded: a first fill takes them whole, a reload keeps each by its id.
    void setItems(const QList<StockItemModel> &items);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Each item's searchable text, made when the search first reads it: a keystroke reads
    // every item's.
    mutable QHash<qint64, QString> m_filterTexts;
};
