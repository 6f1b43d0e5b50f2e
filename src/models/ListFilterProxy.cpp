#include "models/ListFilterProxy.h"

#include "models/ListRoles.h"

#include <algorithm>
#include <utility>

ListFilterProxy::ListFilterProxy(QObject *parent) : QSortFilterProxyModel(parent) {}

void ListFilterProxy::setSourceModel(QAbstractItemModel *source)
{
    m_foldedTexts.clear();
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
    if (trimmed != m_search) {
        ++m_searchNumber;
        m_lastFoldedSearch = std::exchange(m_foldedSearch, trimmed.toCaseFolded());
    }
    m_search = trimmed;
    m_chip = chip;
    // One layout change rather than a signal per range of rows that came or went: a chip
    // over thousands of rows would otherwise send thousands, and the page proxy above would
    // work out its window again for each.
    invalidate();
}

ListFilterProxy::FoldedText &ListFilterProxy::foldedTextAt(int sourceRow, const QString &text) const
{
    if (sourceRow >= m_foldedTexts.size())
        m_foldedTexts.resize(std::max<qsizetype>(sourceRow + 1, sourceModel()->rowCount()));
    FoldedText &kept = m_foldedTexts[sourceRow];
    // The source keeps a row's text until the row changes; the copy held here keeps its
    // buffer alive, so another text never comes at the same address.
    if (kept.from.constData() != text.constData() || kept.from.size() != text.size()) {
        kept.from = text;
        kept.folded = text.toCaseFolded();
        kept.verdictSearch = -1;
    }
    return kept;
}

bool ListFilterProxy::holdsSearch(int sourceRow, const QString &text) const
{
    FoldedText &kept = foldedTextAt(sourceRow, text);
    if (kept.verdictSearch == m_searchNumber)
        return kept.held;
    // What the text said of the last search settles this one where one search holds the
    // other; an empty last search was not looked for.
    const bool readLast = kept.verdictSearch == m_searchNumber - 1;
    bool held;
    if (readLast && !m_lastFoldedSearch.isEmpty() && !kept.held && m_foldedSearch.contains(m_lastFoldedSearch))
        held = false;
    else if (readLast && kept.held && m_lastFoldedSearch.contains(m_foldedSearch))
        held = true;
    else
        held = kept.folded.contains(m_foldedSearch);
    kept.verdictSearch = m_searchNumber;
    kept.held = held;
    return held;
}

bool ListFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return false;
    const bool anyChip = m_chip.isEmpty() || m_chip == allChip;
    if (m_search.isEmpty() && anyChip)
        return true;
    if (m_texts && m_textsSource == source && !sourceParent.isValid()) {
        if (!anyChip && !m_texts->chipKeysAt(sourceRow).contains(m_chip))
            return false;
        return m_search.isEmpty() || holdsSearch(sourceRow, m_texts->filterTextAt(sourceRow));
    }
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    return passes(m_search, m_chip, m_search.isEmpty() ? QString() : index.data(ListRoles::Filter).toString(),
                  index.data(ListRoles::ChipKeys).toStringList());
}
