#include "models/ListFilterProxy.h"

#include "models/ListRoles.h"

ListFilterProxy::ListFilterProxy(QObject *parent) : QSortFilterProxyModel(parent) {}

bool ListFilterProxy::passes(const QString &search, const QString &chip, const QString &filterText, const QStringList &chipKeys)
{
    if (!chip.isEmpty() && chip != allChip && !chipKeys.contains(chip))
        return false;
    return search.isEmpty() || filterText.contains(search, Qt::CaseInsensitive);
}

void ListFilterProxy::setSearch(const QString &search) { setFilter(search, m_chip); }

void ListFilterProxy::setChip(const QString &chip) { setFilter(m_search, chip); }

void ListFilterProxy::setFilter(const QString &search, const QString &chip)
{
    const QString trimmed = search.trimmed();
    if (trimmed == m_search && chip == m_chip)
        return;
    m_search = trimmed;
    m_chip = chip;
    // One change of the rows rather than a signal per range that came or went: a chip over
    // thousands of rows would otherwise send thousands.
    invalidateRowsFilter();
}

bool ListFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return false;
    if (m_search.isEmpty() && (m_chip.isEmpty() || m_chip == allChip))
        return true;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    return passes(m_search, m_chip, m_search.isEmpty() ? QString() : index.data(ListRoles::Filter).toString(),
                  index.data(ListRoles::ChipKeys).toStringList());
}
