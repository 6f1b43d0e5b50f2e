/*
 * Serves catalogue rows to a table view, with a tick column and a running number before the view's
 * own columns. Ticks live in a CatalogSelection shared with the view: data() reads it, setData()
 * writes it and then calls the view back, and ticksChanged() must be called when it is changed
 * from elsewhere. Texts of rows that hold values are written on first request through cellsOf(),
 * which the display, accessible and chip roles share.
 */
#include "models/CatalogTableModel.h"

#include "models/ListRoles.h"

#include <QSet>

CatalogTableModel::CatalogTableModel(QStringList headers, QObject *parent)
    : KeyedTableModel<CatalogRow>(parent), m_headers(std::move(headers))
{
}

void CatalogTableModel::setSelection(CatalogSelection *selection, std::function<void()> ticked)
{
    // Only the pointer is kept, so the selection must outlive its use here. While it is null there
    // are no check boxes and setData() refuses ticks.
    m_selection = selection;
    m_ticked = std::move(ticked);
}

void CatalogTableModel::setRows(QList<Row> rows)
{
    QSet<qint64> now;
    now.reserve(this->rows().size());
    for (const Row &r : this->rows())
        now.insert(r.id);
    qsizetype staying = 0;
    for (const Row &r : rows)
        staying += now.contains(r.id);
    // Counts leaving plus arriving rows: going from ids 1 to 10 to ids 3 to 12, 8 stay, 2 leave
    // and 2 arrive, so moving is 4 and the rows are updated in place. Replacing 10 rows by 10
    // others gives 20 and a reset.
    const qsizetype moving = (now.size() - staying) + (rows.size() - staying);
    // A few rows coming or going (an added or deleted record) keep the others' places.
    // Otherwise the new rows take the old ones' place in a single reset: emptied first, the
    // list would say for a moment that nothing is listed, its views showing and hiding their
    // empty face and drawing the rows once more after it.
    if (moving > 8) {
        replaceRows(std::move(rows));
        return;
    }
    KeyedTableModel<CatalogRow>::setRows(std::move(rows));
}

const QStringList &CatalogTableModel::cellsOf(const Row &row) const
{
    if (!m_write || row.values.isEmpty())
        return row.cells;
    // The result is stored in the row itself, so the writer runs once per row object. The
    // reference returned points into that row and must not be kept past a change of the rows.
    if (!row.written)
        row.written = m_write(row);
    return *row.written;
}

QList<qint64> CatalogTableModel::ids() const
{
    QList<qint64> out;
    out.reserve(rows().size());
    for (const Row &r : rows())
        out << r.id;
    return out;
}

int CatalogTableModel::rowOf(qint64 id) const
{
    for (qsizetype i = 0; i < rows().size(); ++i)
        if (rows()[i].id == id)
            return int(i);
    return -1;
}

void CatalogTableModel::ticksChanged()
{
    // An empty list has no last row to name, so nothing is announced.
    if (!rows().isEmpty())
        Q_EMIT dataChanged(index(0, tickColumn), index(int(rows().size()) - 1, tickColumn), {Qt::CheckStateRole});
}

int CatalogTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size()) + firstOwnColumn;
}

QVariant CatalogTableModel::data(const QModelIndex &index, int role) const
{
    const Row *at = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!at)
        return {};
    const Row &row = *at;
    // The tick and number columns give -2 and -1 here, which is why the cases below test own >= 0
    // before indexing.
    const int own = index.column() - firstOwnColumn;
    switch (role) {
    case Qt::DisplayRole: {
        if (index.column() == numberColumn)
            return QString::number(index.row() + 1);
        const QStringList &cells = cellsOf(row);
        if (own >= 0 && own < cells.size())
            return cells[own];
        return {};
    }
    case Qt::CheckStateRole:
        // A row without a usable id still answers Unchecked, so its box is drawn; flags()
        // withholds the right to tick it.
        if (index.column() == tickColumn && m_selection)
            return RecordId::usable(row.id) && m_selection->contains(row.id) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::AccessibleTextRole:
        if (index.column() == tickColumn)
            return QStringLiteral("Select %1").arg(row.name);
        if (own >= 0 && own < row.cells.size()) {
            // The bound above comes from row.cells but the text from the writer. value() gives an
            // empty text where the writer returned fewer cells.
            const QString cell = cellsOf(row).value(own);
            const QString detail = own < row.details.size() ? row.details[own] : QString();
            return detail.isEmpty() ? cell : cell + QStringLiteral(", ") + detail;
        }
        return data(index, Qt::DisplayRole);
    case ListRoles::Detail:
        if (own >= 0 && own < row.details.size())
            return row.details[own];
        return {};
    case ListRoles::PillText:
        if (own == 0 && row.chipTone)
            return cellsOf(row).value(0);
        return {};
    case ListRoles::PillTone:
        if (own == 0 && row.chipTone)
            return QVariant::fromValue(*row.chipTone);
        return {};
    case ListRoles::RowKey:
        return keyAt(index.row());
    case ListRoles::NoId:
        return !RecordId::usable(row.id);
    case Qt::ToolTipRole:
        if (index.column() == tickColumn && !RecordId::usable(row.id))
            return RecordId::reason(QStringLiteral("entry"));
        return {};
    default:
        return {};
    }
}

bool CatalogTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const Row *row = recordAt(index.row());
    if (role != Qt::CheckStateRole || index.column() != tickColumn || !m_selection || !row || !RecordId::usable(row->id))
        return false;
    // The selection changes before the signal because views answer dataChanged by reading the tick
    // again. The callback comes last, when model and selection agree.
    m_selection->set(row->id, value.toInt() == Qt::Checked);
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    if (m_ticked)
        m_ticked();
    return true;
}

Qt::ItemFlags CatalogTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const Row *row = recordAt(index.row());
    // The same conditions as in setData(): a box offered here must be one that setData() accepts.
    if (index.column() == tickColumn && m_selection && row && RecordId::usable(row->id))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// The tick's column has no title.
QStringList CatalogTableModel::columnTitles() const { return QStringList{QString(), QStringLiteral("#")} + m_headers; }

