#include "models/ListFilterProxy.h"

#include "models/ListRoles.h"

#include <algorithm>
#include <utility>

ListFilterProxy::ListFilterProxy(QObject *parent) : QSortFilterProxyModel(parent) {}

void ListFilterProxy::setSourceModel(QAbstractItemModel *source)
{
    m_searched.clear();
    m_textsSource = source;
    m_texts = dynamic_cast<const ListRowTexts *>(source);
    QSortFilterProxyModel::setSourceModel(source);
}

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
    if (trimmed != m_search)
        m_searched.setSearch(trimmed);
    m_search = trimmed;
    m_chip = chip;
    m_passesAll = m_search.isEmpty() && (m_chip.isEmpty() || m_chip == allChip);
    // One layout change rather than a signal per range of rows that came or went: a chip
    // over thousands of rows would otherwise send thousands, and the page proxy above would
    // work out its window again for each.
    invalidate();
}

bool ListFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // A list filtered by its page alone passes every row through here, each time the
    // page's own filter changes: no more than a flag a row.
    if (m_passesAll)
        return true;
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return false;
    const bool anyChip = m_chip.isEmpty() || m_chip == allChip;
    if (m_texts && m_textsSource == source && !sourceParent.isValid()) {
        if (!anyChip && !m_texts->chipKeysAt(sourceRow).contains(m_chip))
            return false;
        return m_search.isEmpty() || m_searched.holds(sourceRow, source->rowCount(), {&m_texts->filterTextAt(sourceRow)});
    }
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    return passes(m_search, m_chip, m_search.isEmpty() ? QString() : index.data(ListRoles::Filter).toString(),
                  index.data(ListRoles::ChipKeys).toStringList());
}
