/*
 * Keeps the ticked ids in one list that never holds an id twice. set() is the one place that adds,
 * so setAll() keeps that rule and the ticking order by going through it.
 */
#include "models/CatalogSelection.h"

void CatalogSelection::set(qint64 id, bool ticked)
{
    if (ticked && !m_ids.contains(id))
        m_ids.append(id);
    else if (!ticked)
        m_ids.removeAll(id);
}

bool CatalogSelection::allTicked(const QList<qint64> &listed) const
{
    // Without this check the loop would find nothing unticked in an empty list and answer true.
    if (listed.isEmpty())
        return false;
    for (qint64 id : listed)
        if (!m_ids.contains(id))
            return false;
    return true;
}

void CatalogSelection::setAll(const QList<qint64> &listed, bool ticked)
{
    for (qint64 id : listed)
        set(id, ticked);
}

QList<qint64> CatalogSelection::listedTicked(const QList<qint64> &listed) const
{
    QList<qint64> out;
    // Walks the ticked ids, not the listed ones, to keep ticking order: ticked 7, 3, 9 with 3, 7
    // listed gives 7, 3.
    for (qint64 id : m_ids)
        if (listed.contains(id))
            out.append(id);
    return out;
}

void CatalogSelection::keepOnly(const QList<qint64> &existing)
{
    m_ids.removeIf([&](qint64 id) { return !existing.contains(id); });
}

void CatalogSelection::remove(const QList<qint64> &ids)
{
    m_ids.removeIf([&](qint64 id) { return ids.contains(id); });
}

void CatalogSelection::remove(const QList<RecordId> &ids)
{
    m_ids.removeIf([&](qint64 id) { return RecordId::of(id) && ids.contains(*RecordId::of(id)); });
}
