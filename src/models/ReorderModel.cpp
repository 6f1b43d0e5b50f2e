/*
 * Keeps rows in an order the user can change and tells attached views of each move. A drag goes
 * from mimeData, which packs the row's record id, to dropMimeData, which finds the row with that
 * id again and hands its position to drop; moveBy turns a step into the same call. So drop is
 * where m_rows changes after construction, and moved is emitted once the rows stand in their new
 * order.
 */
#include "models/ReorderModel.h"

#include "models/CatalogRules.h"

#include <QMimeData>

ReorderModel::ReorderModel(QList<Row> rows, QObject *parent) : QAbstractListModel(parent), m_rows(std::move(rows)) {}

QList<RecordId> ReorderModel::ids() const
{
    QList<RecordId> out;
    out.reserve(m_rows.size());
    for (const Row &r : m_rows)
        out << r.id;
    return out;
}

bool ReorderModel::drop(int from, int to)
{
    // The move is tried on a copy, so a refusal by dropRow leaves m_rows as it was, and the real
    // list changes only between beginMoveRows and endMoveRows.
    QList<Row> rows = m_rows;
    if (!CatalogRules::dropRow(rows, from, to))
        return false;
    // Taking the row out shifts later slots down by one: of three rows, row 0 dropped at slot 3
    // lands at 2, while row 2 dropped at slot 0 lands at 0.
    const int landed = from < to ? to - 1 : to;
    // QAbstractItemModel counts the destination before the removal, as the drop does.
    beginMoveRows({}, from, from, {}, to);
    m_rows = std::move(rows);
    endMoveRows();
    Q_EMIT moved(landed);
    return true;
}

bool ReorderModel::moveBy(int at, int step)
{
    if (step == 0)
        return false;
    const int to = at + step;
    if (at < 0 || at >= m_rows.size() || to < 0 || to >= m_rows.size())
        return false;
    // A step down must name the slot after the target row, since drop counts slots with the row
    // still in place: row 1 with step 1 goes to slot 3 and lands at 2.
    return drop(at, step > 0 ? to + 1 : to);
}

int ReorderModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant ReorderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        if (row.detail.isEmpty())
            return QStringLiteral("%1.  %2").arg(index.row() + 1).arg(row.title);
        return QStringLiteral("%1.  %2\n      %3").arg(index.row() + 1).arg(row.title, row.detail);
    case Qt::ToolTipRole:
        return row.detail;
    case Qt::AccessibleTextRole:
        return row.detail.isEmpty() ? QStringLiteral("%1, position %2 of %3").arg(row.title).arg(index.row() + 1).arg(m_rows.size())
                                    : QStringLiteral("%1, %2, position %3 of %4").arg(row.title, row.detail).arg(index.row() + 1).arg(m_rows.size());
    case Qt::UserRole:
        return row.detail;
    default:
        return {};
    }
}

// Rows can be dragged but take no drop themselves; the invalid index, the view's root, does, so
// drops fall between or below the rows and not onto one.
Qt::ItemFlags ReorderModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    if (index.isValid())
        f |= Qt::ItemIsDragEnabled;
    else
        f |= Qt::ItemIsDropEnabled;
    return f;
}

QMimeData *ReorderModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    auto *data = new QMimeData();
    data->setData(kMimeType, QByteArray::number(m_rows[indexes.first().row()].id.value()));
    return data;
}

bool ReorderModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &) const
{
    return data && data->hasFormat(kMimeType) && action == Qt::MoveAction;
}

bool ReorderModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, 0, parent))
        return false;
    bool ok = false;
    const qint64 id = data->data(kMimeType).toLongLong(&ok);
    if (!ok)
        return false;
    int from = -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id.value() == id)
            from = int(i);
    // Dropped on a row: before it; on the empty space below the rows: at the end.
    int to = row >= 0 ? row : (parent.isValid() ? parent.row() : int(m_rows.size()));
    drop(from, to);
    // The move is made here; the view must not remove the source row again.
    return false;
}
