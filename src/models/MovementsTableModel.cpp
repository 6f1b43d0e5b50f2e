/*
 * Shows stock movements as table cells, with the wording left to StockRules and the handling of
 * ids to RecordId. setMovements() takes a new list and drops the cached times; data() then fills
 * that cache again, one row at a time, as cells are asked for. In data() the role-wide answers and
 * the badge for a missing id come first, and the texts by column after them.
 */
#include "models/MovementsTableModel.h"

#include "models/ListRoles.h"
#include "models/StockRules.h"

MovementsTableModel::MovementsTableModel(QObject *parent) : KeyedTableModel<StockMovementModel>(parent) {}

// "The same list" means the same storage: QList copies share their data until one is changed, so
// comparing pointer and size is enough and no row is read. A reload with equal rows in new storage
// still goes through.
void MovementsTableModel::setMovements(const QList<StockMovementModel> &movements)
{
    // The same list again (a state change, a failed reload) changes nothing.
    if (movements.constData() == rows().constData() && movements.size() == rows().size())
        return;
    // A movement may come back under the same key with another time, so text cached by key must
    // not outlive the list it was made from.
    m_times.clear();
    // A first fill has nothing to keep.
    if (rowCount() == 0)
        replaceRows(movements);
    else
        setRows(movements);
}

QString MovementsTableModel::keyOf(const StockMovementModel &movement) const
{
    // The lambda builds a key from what the row shows, for a movement without a usable id. Line
    // breaks keep the parts apart, so that the end of one cannot run into the start of the next.
    return RecordId::rowKey(movement.id, [&movement] {
        return StockRules::itemLabel(movement) + QLatin1Char('\n') + StockRules::typeLabel(movement) + QLatin1Char('\n')
             + StockRules::quantityWithUnit(movement) + QLatin1Char('\n')
             + (movement.createdAt ? movement.createdAt->toString(Qt::ISODateWithMs) : QString());
    });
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
        return keyAt(index.row());
    if (role == ListRoles::NoId)
        return !RecordId::usable(m.id);
    // Must stand before the switch on columns, or a row that cannot be deleted would still offer
    // "Delete Log Entry". Roles for which badgeCell() gives nothing go on to the code below.
    if (index.column() == Action && !RecordId::usable(m.id))
        if (const std::optional<QVariant> cell = RecordId::badgeCell(role, noIdReason()))
            return *cell;
    const bool in = StockRules::isStockIn(m);
    // Pill text shares the switch with the display text, so the type's pill and its accessible
    // text cannot differ.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == ListRoles::PillText) {
        switch (index.column()) {
        case Position: return index.row() + 1;
        case When: {
            const QString key = keyAt(index.row());
            // The first request for a row's time works it out and stores it; later ones, such as a
            // repaint, find it by key. The cache is mutable because data() is const.
            auto time = m_times.constFind(key);
            if (time == m_times.constEnd())
                time = m_times.insert(key, StockRules::movementTime(m));
            return *time;
        }
        case Item: return StockRules::itemLabel(m);
        case Type: return StockRules::typeLabel(m);
        case Quantity: return StockRules::quantityWithUnit(m);
        case UnitPrice: return StockRules::unitPriceText(m);
        case Reason: return m.reason ? *m.reason : QStringLiteral("-");
        case Action:
            // The action has words for display and accessibility but no pill text; a pill in this
            // column comes only from the missing-id badge above.
            return role == ListRoles::PillText ? QVariant() : QVariant(QStringLiteral("Delete Log Entry"));
        default: return {};
        }
    }
    if (role == ListRoles::PillTone && index.column() == Type)
        return QVariant::fromValue(in ? Tone::success : Tone::danger);
    return {};
}

QStringList MovementsTableModel::columnTitles() const
{
    // Titles follow the order of the Column enum, so a new column needs its place in both.
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("Date & Time"), QStringLiteral("Stock Item"),
                                    QStringLiteral("Type"), QStringLiteral("Quantity"), QStringLiteral("Unit Price"),
                                    QStringLiteral("Reason / Notes"), QStringLiteral("Action")};
    return titles;
}

Qt::Alignment MovementsTableModel::titleAlignment(int column) const
{
    // The pills stand in the middle of their cells, under their headings.
    return column == Type || column == Action ? Qt::AlignHCenter : Qt::AlignLeft;
}

