#include "models/MovementsTableModel.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "models/StockRules.h"

MovementsTableModel::MovementsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void MovementsTableModel::setRows(const QList<StockMovementModel> &rows, int firstNumber)
{
    if (rows == m_rows && firstNumber == m_first)
        return;
    beginResetModel();
    m_rows = rows;
    m_first = firstNumber;
    m_times.clear();
    m_times.reserve(rows.size());
    for (const StockMovementModel &m : rows)
        m_times << StockRules::movementTime(m);
    endResetModel();
}

std::optional<StockMovementModel> MovementsTableModel::movement(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return std::nullopt;
    return m_rows[index.row()];
}

int MovementsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MovementsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MovementsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const StockMovementModel &m = m_rows[index.row()];
    if (role == ListRoles::RowKey)
        return QString::number(m.id);
    const bool in = StockRules::isStockIn(m);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == ListRoles::PillText) {
        switch (index.column()) {
        case Position: return QString::number(m_first + index.row());
        case When: return m_times.value(index.row());
        case Item: return StockRules::itemLabel(m);
        case Type: return StockRules::typeLabel(m);
        case Quantity: return StockRules::quantityWithUnit(m);
        case UnitPrice: return StockRules::unitPriceText(m);
        case Reason: return m.reason ? *m.reason : QStringLiteral("-");
        default: return {};
        }
    }
    if (role == Qt::ForegroundRole && index.column() == Quantity)
        return in ? AppTheme::successInk : AppTheme::danger;
    if (role == ListRoles::PillTone && index.column() == Type)
        return QVariant::fromValue(in ? Tone::success : Tone::danger);
    return {};
}

QVariant MovementsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("Date & Time"), QStringLiteral("Stock Item"),
                                    QStringLiteral("Type"), QStringLiteral("Quantity"), QStringLiteral("Unit Price"),
                                    QStringLiteral("Reason / Notes")};
    return titles.value(section);
}
