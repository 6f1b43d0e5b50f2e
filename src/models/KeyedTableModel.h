#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>

// A table over a list of records that knows each record by its key. setRows() removes the
// rows whose record has gone, moves the staying ones into their new order, inserts the new
// ones where they stand and announces a change only for the rows whose record changed, so
// a view's selection, current row and scroll stay on the same record across a reload.
// Only a list without one distinct key per record is taken as a fresh start (a reset).
//
// A model derives from it, says how a record's key is written (keyOf) and answers the
// cells (columnCount, data); the rows are the base's.
template <typename Record>
class KeyedTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The record's key: the same record keeps the same key across reloads.
    virtual QString keyOf(const Record &record) const = 0;

    void setRows(QList<Record> rows);
    const QList<Record> &rows() const { return m_rows; }
    const Record &record(int row) const { return m_rows.at(row); }
    // The record of a row, none outside the rows.
    const Record *recordAt(int row) const { return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr; }
    // The row of a key, -1 when no record has it.
    int rowOf(const QString &key) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

protected:
    // Whether a record that keeps its key shows anything else; without a comparison every
    // staying row is announced as changed.
    static bool sameRecord(const Record &a, const Record &b)
    {
        if constexpr (requires(const Record &x) { x == x; })
            return a == b;
        else
            return false;
    }

private:
    // The keys of `rows`, empty when two records share one or one has none.
    QStringList distinctKeys(const QList<Record> &rows) const;
    void reset(QList<Record> rows);

    QList<Record> m_rows;
};

template <typename Record>
int KeyedTableModel<Record>::rowOf(const QString &key) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (keyOf(m_rows[i]) == key)
            return i;
    return -1;
}

template <typename Record>
QStringList KeyedTableModel<Record>::distinctKeys(const QList<Record> &rows) const
{
    QStringList keys;
    keys.reserve(rows.size());
    QSet<QString> seen;
    seen.reserve(rows.size());
    for (const Record &record : rows) {
        QString key = keyOf(record);
        if (key.isEmpty() || seen.contains(key))
            return {};
        seen.insert(key);
        keys << std::move(key);
    }
    return keys;
}

template <typename Record>
void KeyedTableModel<Record>::reset(QList<Record> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

template <typename Record>
void KeyedTableModel<Record>::setRows(QList<Record> rows)
{
    const QStringList incomingKeys = distinctKeys(rows);
    QStringList keys = distinctKeys(m_rows);
    if ((incomingKeys.isEmpty() && !rows.isEmpty()) || (keys.isEmpty() && !m_rows.isEmpty())) {
        reset(std::move(rows));
        return;
    }
    if (m_rows.isEmpty() || rows.isEmpty()) {
        if (m_rows.isEmpty() && rows.isEmpty())
            return;
        // Nothing to keep: one signal rather than a row range each.
        reset(std::move(rows));
        return;
    }

    QHash<QString, int> incomingRow;
    incomingRow.reserve(rows.size());
    for (int i = 0; i < incomingKeys.size(); ++i)
        incomingRow.insert(incomingKeys[i], i);

    // 1. The records that have gone, a run of rows at a time from the end.
    for (int i = int(m_rows.size()) - 1; i >= 0;) {
        if (incomingRow.contains(keys[i])) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !incomingRow.contains(keys[first - 1]))
            --first;
        beginRemoveRows(QModelIndex(), first, i);
        m_rows.remove(first, i - first + 1);
        keys.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }

    // 2. The staying records in their new order (their relative order in `rows`).
    bool moved = false;
    for (int i = 1; i < keys.size() && !moved; ++i)
        moved = incomingRow.value(keys[i - 1]) > incomingRow.value(keys[i]);
    if (moved) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QList<int> order(keys.size());
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return incomingRow.value(keys[a]) < incomingRow.value(keys[b]); });
        QList<int> newRowOf(order.size());
        QList<Record> sorted;
        QStringList sortedKeys;
        sorted.reserve(order.size());
        for (int i = 0; i < order.size(); ++i) {
            newRowOf[order[i]] = i;
            sorted << std::move(m_rows[order[i]]);
            sortedKeys << keys[order[i]];
        }
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &index : before)
            after << this->index(newRowOf[index.row()], index.column());
        m_rows = std::move(sorted);
        keys = std::move(sortedKeys);
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // 3. The new records where they stand, a run of rows at a time; the staying ones take
    //    their new values, announced for the runs of rows that changed.
    int changedFirst = -1;
    const auto flushChanged = [&](int end) {
        if (changedFirst >= 0)
            Q_EMIT dataChanged(this->index(changedFirst, 0), this->index(end - 1, columnCount() - 1));
        changedFirst = -1;
    };
    for (int i = 0; i < rows.size();) {
        if (i < keys.size() && keys[i] == incomingKeys[i]) {
            if (!sameRecord(m_rows[i], rows[i])) {
                m_rows[i] = std::move(rows[i]);
                if (changedFirst < 0)
                    changedFirst = i;
            } else {
                flushChanged(i);
            }
            ++i;
            continue;
        }
        flushChanged(i);
        int end = i + 1;
        while (end < rows.size() && (i >= keys.size() || incomingKeys[end] != keys[i]))
            ++end;
        beginInsertRows(QModelIndex(), i, end - 1);
        for (int j = i; j < end; ++j) {
            m_rows.insert(j, std::move(rows[j]));
            keys.insert(j, incomingKeys[j]);
        }
        endInsertRows();
        i = end;
    }
    flushChanged(int(m_rows.size()));
}
