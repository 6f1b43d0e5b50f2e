#pragma once
#include "models/RecordId.h"

#include <QList>

// The ticked rows of a list, by record id, in the order they were ticked. Ids are
// compared, never counts: the select-all box is ticked when every listed row is ticked,
// and an action on the selection takes only the ticked rows that are listed now.
class CatalogSelection {
public:
    const QList<qint64> &ids() const { return m_ids; }
    bool isEmpty() const { return m_ids.isEmpty(); }
    bool contains(qint64 id) const { return m_ids.contains(id); }

    void set(qint64 id, bool ticked);
    // Every listed row ticked, at least one listed.
    bool allTicked(const QList<qint64> &listed) const;
    // Ticks every listed row, or unticks every listed row (hidden rows keep their tick).
    void setAll(const QList<qint64> &listed, bool ticked);
    // The ticked ids among the listed rows, in ticking order.
    QList<qint64> listedTicked(const QList<qint64> &listed) const;
    // Drops ids that are gone (deleted, or no longer in the list).
    void keepOnly(const QList<qint64> &existing);
    void remove(const QList<qint64> &ids);
    void remove(const QList<RecordId> &ids);
    void clear() { m_ids.clear(); }

private:
    QList<qint64> m_ids;
};
