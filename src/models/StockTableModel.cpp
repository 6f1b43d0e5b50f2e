#include "models/StockTableModel.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "models/StockRules.h"

StockTableModel::StockTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void StockTableModel::setRows(const QList<StockItemModel> &rows, int firstNumber)
{
    bool sameKeys = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameKeys && i < rows.size(); ++i)
        sameKeys = rows[i].id == m_rows[i].id;
    if (sameKeys) {
        if (rows == m_rows && firstNumber == m_first)
            return;
        m_rows = rows;
        m_first = firstNumber;
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
        return;
    }
    beginResetModel();
    m_rows = rows;
    m_first = firstNumber;
    endResetModel();
}

std::optional<StockItemModel> StockTableModel::item(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return std::nullopt;
    return m_rows[index.row()];
}

int StockTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StockTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StockTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const StockItemModel &it = m_rows[index.row()];
    if (role == ListRoles::RowKey)
        return QString::number(it.id);
    const bool low = StockRules::isLow(it);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == ListRoles::PillText) {
        switch (index.column()) {
        case Position: return QString::number(m_first + index.row());
        case Name: return it.name;
        case Category: return it.category;
        case Vendor: return StockRules::vendorText(it);
        case CurrentStock:
            if (role == Qt::AccessibleTextRole)
                return QStringLiteral("%1 %2%3").arg(it.currentStock).arg(it.unit, low ? QStringLiteral(", low") : QString());
            return QStringLiteral("%1 %2").arg(it.currentStock).arg(it.unit);
        case ReorderLevel: return QStringLiteral("%1 %2").arg(it.reorderLevel).arg(it.unit);
        default: return {};
        }
    }
    if (role == ListRoles::PillTone) {
        if (index.column() == CurrentStock)
            return QVariant::fromValue(low ? Tone::danger : Tone::success);
        if (index.column() == Category)
            return QVariant::fromValue(Tone::neutral);
    }
    return {};
}

QVariant StockTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("Item Name"), QStringLiteral("Category"),
                                    QStringLiteral("Vendor"), QStringLiteral("Current Stock"), QStringLiteral("Reorder Level")};
    return titles.value(section);
}
