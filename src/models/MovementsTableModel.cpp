#include "models/MovementsTableModel.h"

#include "models/ListRoles.h"
#include "models/StockRules.h"

MovementsTableModel::MovementsTableModel(QObject *parent) : KeyedTableModel<StockMovementModel>(parent) {}

void MovementsTableModel::setMovements(const QList<StockMovementModel> &movements)
{
    // The same list again (a state change, a failed reload) changes nothing.
    if (movements.constData() == rows().constData() && movements.size() == rows().size())
        return;
    m_times.clear();
    // A first fill has nothing to keep.
    if (rowCount() == 0)
        replaceRows(movements);
    else
        setRows(movements);
}

int MovementsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MovementsTableModel::data(const QModelIndex &index, int role) const
{
    const StockMovementModel *movement = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!movement)
        return {};
    const StockMovementModel &m = *movement;
    if (role == ListRoles::RowKey)
        return keyOf(m);
    const bool in = StockRules::isStockIn(m);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == ListRoles::PillText) {
        switch (index.column()) {
        case Position: return index.row() + 1;
        case When: {
            auto time = m_times.constFind(m.id);
            if (time == m_times.constEnd())
                time = m_times.insert(m.id, StockRules::movementTime(m));
            return *time;
        }
        case Item: return StockRules::itemLabel(m);
        case Type: return StockRules::typeLabel(m);
        case Quantity: return StockRules::quantityWithUnit(m);
        case UnitPrice: return StockRules::unitPriceText(m);
        case Reason: return m.reason ? *m.reason : QStringLiteral("-");
        case Action:
            return role == ListRoles::PillText ? QVariant() : QVariant(QStringLiteral("Delete Log Entry"));
        default: return {};
        }
    }
    if (role == ListRoles::PillTone && index.column() == Type)
        return QVariant::fromValue(in ? Tone::success : Tone::danger);
    return {};
}

QVariant MovementsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole && section == Action)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("Date & Time"), QStringLiteral("Stock Item"),
                                    QStringLiteral("Type"), QStringLiteral("Quantity"), QStringLiteral("Unit Price"),
                                    QStringLiteral("Reason / Notes"), QStringLiteral("Action")};
    return titles.value(section);
}
