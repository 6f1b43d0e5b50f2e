#pragma once
#include "models/KeyedTableModel.h"
#include "models/StockItemModel.h"

#include <QHash>

// The stock items as a table: display text per cell, the current stock as a pill (red when
// low, green otherwise) through ListRoles, the row's actions (drawn by the action column's
// delegate), the item id as the row key (a key of its own and the "No Entry ID" badge for an item
// without a usable id), the searchable text (name, category, vendor) and
// the "low_stock" chip for the list's filter.
class StockTableModel : public KeyedTableModel<StockItemModel> {
    Q_OBJECT
public:
    enum Column { Position, Name, Category, Vendor, CurrentStock, ReorderLevel, Actions, ColumnCount };

    explicit StockTableModel(QObject *parent = nullptr);

    QString keyOf(const StockItemModel &item) const override { return RecordId::rowKey(item.id, item.name); }
    // Why an item without a usable id is neither stocked in or out, edited nor deleted.
    static QString noIdReason()
    {
        return RecordId::reason(QStringLiteral("stock item"), QStringLiteral("stocked in or out, edited or deleted"));
    }
    // The items as loaded: a first fill takes them whole, a reload keeps each by its id.
    void setItems(const QList<StockItemModel> &items);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;

private:
    // Each item's searchable text by its row key, made when the search first reads it: a
    // keystroke reads every item's.
    mutable QHash<QString, QString> m_filterTexts;
};
