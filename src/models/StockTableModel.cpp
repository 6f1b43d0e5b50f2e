/*
 * Serves the stock items to a table view by cell and role. setItems hands the list to the keyed
 * base, and data answers from the record at the row: first the row's key and id state, then the
 * badge for an item without a usable id, then the filter's roles and those that depend on the
 * column. The search texts are cached by row key and dropped when another list comes in.
 */
#include "models/StockTableModel.h"

#include "models/GivenText.h"
#include "models/ListRoles.h"
#include "models/StockRules.h"

StockTableModel::StockTableModel(QObject *parent) : KeyedTableModel<StockItemModel>(parent) {}

// Qt lists share their storage, so an equal data pointer and size mean the same list without
// comparing items. An equal list with storage of its own is still taken as new.
void StockTableModel::setItems(const QList<StockItemModel> &items)
{
    // The same list again (a state change, a failed reload) changes nothing.
    if (items.constData() == rows().constData() && items.size() == rows().size())
        return;
    // An item keeps its key over a reload, so a text left here could still hold its former name.
    m_filterTexts.clear();
    if (rowCount() == 0)
        replaceRows(items);
    else
        setRows(items);
}

int StockTableModel::columnCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StockTableModel::data(const QModelIndex &index, int role) const
{
    const StockItemModel *item = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!item)
        return {};
    const StockItemModel &it = *item;
    if (role == ListRoles::RowKey)
        return keyAt(index.row());
    if (role == ListRoles::NoId)
        return !RecordId::usable(it.id);
    // Comes before the column texts, so the badge replaces the actions. A role the badge has no
    // value for goes on to the code below.
    if (index.column() == Actions && !RecordId::usable(it.id))
        if (const std::optional<QVariant> cell = RecordId::badgeCell(role, noIdReason()))
            return *cell;
    const bool low = StockRules::isLow(it);
    if (role == ListRoles::Filter) {
        const QString key = keyAt(index.row());
        auto text = m_filterTexts.constFind(key);
        // The line feed keeps the fields apart, so a search does not match the end of a name
        // joined to the start of a category.
        if (text == m_filterTexts.constEnd())
            text = m_filterTexts.insert(key, QStringList{it.name, it.category, it.vendor.value_or(QString())}.join(QLatin1Char('\n')));
        return *text;
    }
    if (role == ListRoles::ChipKeys)
        return low ? QStringList{QStringLiteral("low_stock")} : QStringList{};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == ListRoles::PillText) {
        switch (index.column()) {
        case Position: return index.row() + 1;
        case Name: return it.name;
        case Category: return GivenText::orDashes(it.category);
        case Vendor: return StockRules::vendorText(it);
        case CurrentStock: {
            const QString stock = it.currentStock ? QStringLiteral("%1 %2").arg(*it.currentStock).arg(it.unit).trimmed() : GivenText::kNotGiven;
            // The pill shows low by its colour alone; a screen reader gets it in words, as in "4
            // box, low".
            if (role == Qt::AccessibleTextRole)
                return stock + (low ? QStringLiteral(", low") : QString());
            return stock;
        }
        case ReorderLevel:
            return it.reorderLevel ? QStringLiteral("%1 %2").arg(*it.reorderLevel).arg(it.unit).trimmed() : GivenText::kNotGiven;
        case Actions:
            return role == ListRoles::PillText ? QVariant() : QVariant(QStringLiteral("Stock In, Stock Out, Edit Item, Delete Item"));
        default: return {};
        }
    }
    if (role == ListRoles::PillTone) {
        // `low` is also false when a value is not known, so that case is tested first and stays
        // neutral instead of turning green.
        if (index.column() == CurrentStock)
            return QVariant::fromValue(!it.reorderLevel || !it.currentStock ? Tone::neutral : low ? Tone::danger : Tone::success);
        if (index.column() == Category)
            return QVariant::fromValue(Tone::neutral);
    }
    return {};
}

QStringList StockTableModel::columnTitles() const
{
    // Stands in the order of the Column enum, which gives each title its column.
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("Item Name"), QStringLiteral("Category"),
                                    QStringLiteral("Vendor"), QStringLiteral("Current Stock"),
                                    QStringLiteral("Reorder Level"), QStringLiteral("Stock Actions")};
    return titles;
}

Qt::Alignment StockTableModel::titleAlignment(int column) const
{
    // The pills stand in the middle of their cells, under their headings.
    return column == Category || column == CurrentStock || column == Actions ? Qt::AlignHCenter : Qt::AlignLeft;
}

