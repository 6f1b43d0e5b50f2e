#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>
#include <utility>

#include "models/ListRoles.h"
#include "models/RecordId.h"
#include "models/TitledTableModel.h"

// A table over a list of records that knows each record by its key. setRows() removes the
// rows whose record has gone, moves the staying ones into their new order, inserts the new
// ones where they stand and announces a change only for the rows whose record changed, so
// a view's selection, current row and scroll stay on the same record across a reload.
// Only a list without one distinct key per record is taken as a fresh start (a reset).
//
// A model derives from it, says how a record's key is written (keyOf) and answers the
// cells (columnCount, data) and the columns' titles (columnTitles); the rows and the
// headings are the base's. The search text and chip keys of a row are read from data()
// once and kept until the row's record changes, for the filter.
template <typename Record>
class KeyedTableModel : public TitledTableModel, public ListRowTexts {
public:
    explicit KeyedTableModel(QObject *parent = nullptr) : TitledTableModel(parent)
    {
        // A derived model that announces a change of its own may change what a row says.
        connect(this, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &top, const QModelIndex &bottom, const QList<int> &roles) {
                    if (!roles.isEmpty() && !roles.contains(ListRoles::Filter) && !roles.contains(ListRoles::ChipKeys))
                        return;
                    for (int r = std::max(0, top.row()); r <= bottom.row() && r < m_texts.size(); ++r)
                        m_texts[r] = RowTexts();
                });
        connect(this, &QAbstractItemModel::modelReset, this, [this] { m_texts = QList<RowTexts>(m_rows.size()); });
    }

    // The record's key: the same record keeps the same key across reloads. A record without
    // a usable id answers RecordId::noIdKey; such keys that repeat are numbered in the order
    // of the rows, so each row keeps a key of its own (keyAt).
    virtual QString keyOf(const Record &record) const = 0;

    void setRows(QList<Record> rows);
    // Takes the rows as a new list, keeping nothing: views lose their selection and scroll.
    void replaceRows(QList<Record> rows) { reset(std::move(rows)); }
    const QList<Record> &rows() const { return m_rows; }
    const Record &record(int row) const { return m_rows.at(row); }
    // The record of a row, none outside the rows.
    const Record *recordAt(int row) const { return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr; }
    // The row of a key, -1 when no record has it.
    int rowOf(const QString &key) const;
    // The key of a row (keyOf, numbered for a row without an id); empty outside the rows.
    QString keyAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    const QString &filterTextAt(int row) const override
    {
        static const QString none;
        if (row < 0 || row >= m_texts.size())
            return none;
        RowTexts &texts = m_texts[row];
        if (!texts.filterRead) {
            texts.filter = data(index(row, 0), ListRoles::Filter).toString();
            texts.filterRead = true;
        }
        return texts.filter;
    }
    const QStringList &chipKeysAt(int row) const override
    {
        static const QStringList none;
        if (row < 0 || row >= m_texts.size())
            return none;
        RowTexts &texts = m_texts[row];
        if (!texts.chipsRead) {
            texts.chips = data(index(row, 0), ListRoles::ChipKeys).toStringList();
            texts.chipsRead = true;
        }
        return texts.chips;
    }

protected:
    // A reload whose records come and go in more than `runs` separate runs of rows (a
    // server's filter answering another part of the list) is taken as one layout change:
    // views keep their selection and current row on the same records by key, as with any
    // reload, but neither they nor the proxies above lay out their rows once per run.
    // 0 (the default) announces every run.
    void setOneLayoutOverRuns(int runs) { m_oneLayoutOverRuns = std::max(0, runs); }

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
    // The key of each of `rows`: keyOf, with the keys of rows without an id numbered.
    QStringList rowKeys(const QList<Record> &rows) const;
    // The keys of `rows`, empty when two records share one or one has none; `rowOfKey`, when
    // given, takes the row of each key.
    QStringList distinctKeys(const QList<Record> &rows, QHash<QString, int> *rowOfKey = nullptr) const;
    void reset(QList<Record> rows);
    // Whether `rows` have the keys of the rows shown, in the same order.
    bool sameKeysInOrder(const QList<Record> &rows) const;
    // Step 3 of setRows(): `rows` (of `incomingKeys`) over the rows shown (of `keys`, in
    // the incoming order already, the gone ones removed), inserting the new ones.
    void takeIncoming(QList<Record> &rows, QStringList &keys, const QStringList &incomingKeys);
    // The runs of rows that go from `keys` and come in `incomingKeys`, counted up to
    // `limit` + 1.
    static int changedRuns(const QStringList &keys, const QHash<QString, int> &incomingRow, const QStringList &incomingKeys,
                           const QHash<QString, int> &rowOfKey, int limit);
    // `rows` (of `incomingKeys`) in place of the rows of `keys`, in one layout change, each
    // persistent index following its record's key.
    void relayout(QList<Record> rows, const QStringList &keys, const QStringList &incomingKeys,
                  const QHash<QString, int> &incomingRow);

    // What a row's search and chips read, taken from data() when first asked for.
    struct RowTexts {
        QString filter;
        QStringList chips;
        bool filterRead = false;
        bool chipsRead = false;
    };

    QList<Record> m_rows;
    // Kept beside the rows, in their order.
    mutable QList<RowTexts> m_texts;
    // The keys of the rows, known after a keyed setRows() (a reload then works out only
    // the incoming ones).
    mutable QStringList m_keys;
    mutable bool m_keysKnown = false;
    // Rows that came into an empty model: their keys are written when a reload or a look-up
    // first needs them, not while the first page waits.
    mutable bool m_keysOwed = false;
    void writeOwedKeys() const;
    int m_oneLayoutOverRuns = 0;
};

template <typename Record>
int KeyedTableModel<Record>::changedRuns(const QStringList &keys, const QHash<QString, int> &incomingRow,
                                         const QStringList &incomingKeys, const QHash<QString, int> &rowOfKey, int limit)
{
    int runs = 0;
    bool inRun = false;
    for (const QString &key : keys) {
        const bool gone = !incomingRow.contains(key);
        runs += gone && !inRun;
        inRun = gone;
        if (runs > limit)
            return runs;
    }
    inRun = false;
    for (const QString &key : incomingKeys) {
        const bool fresh = !rowOfKey.contains(key);
        runs += fresh && !inRun;
        inRun = fresh;
        if (runs > limit)
            return runs;
    }
    return runs;
}

template <typename Record>
void KeyedTableModel<Record>::relayout(QList<Record> rows, const QStringList &keys, const QStringList &incomingKeys,
                                       const QHash<QString, int> &incomingRow)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // A staying record that shows the same keeps the texts read for it.
    QList<RowTexts> texts(rows.size());
    for (int i = 0; i < keys.size(); ++i) {
        const int to = incomingRow.value(keys[i], -1);
        if (to >= 0 && sameRecord(std::as_const(m_rows)[i], std::as_const(rows)[to]))
            texts[to] = std::move(m_texts[i]);
    }
    m_rows = std::move(rows);
    m_texts = std::move(texts);
    m_keys = incomingKeys;
    m_keysKnown = true;
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before) {
        const int to = index.row() < keys.size() ? incomingRow.value(keys[index.row()], -1) : -1;
        after << (to < 0 ? QModelIndex() : this->index(to, index.column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

template <typename Record>
void KeyedTableModel<Record>::writeOwedKeys() const
{
    if (!m_keysOwed)
        return;
    m_keysOwed = false;
    m_keys = distinctKeys(m_rows);
    m_keysKnown = !m_keys.isEmpty();
}

template <typename Record>
int KeyedTableModel<Record>::rowOf(const QString &key) const
{
    writeOwedKeys();
    return int((m_keysKnown ? m_keys : rowKeys(m_rows)).indexOf(key));
}

template <typename Record>
QString KeyedTableModel<Record>::keyAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    writeOwedKeys();
    if (m_keysKnown)
        return m_keys.value(row);
    // Known only after a keyed reload: while the rows change, or after a reset.
    if (!RecordId::isNoIdKey(keyOf(m_rows[row])))
        return keyOf(m_rows[row]);
    return rowKeys(m_rows).value(row);
}

template <typename Record>
QStringList KeyedTableModel<Record>::rowKeys(const QList<Record> &rows) const
{
    QStringList keys;
    keys.reserve(rows.size());
    QHash<QString, int> seen;
    for (const Record &record : rows) {
        QString key = keyOf(record);
        if (RecordId::isNoIdKey(key))
            key += QLatin1Char('#') + QString::number(++seen[key]);
        keys << std::move(key);
    }
    return keys;
}

template <typename Record>
QStringList KeyedTableModel<Record>::distinctKeys(const QList<Record> &rows, QHash<QString, int> *rowOfKey) const
{
    QStringList keys;
    keys.reserve(rows.size());
    QHash<QString, int> local;
    QHash<QString, int> &seen = rowOfKey ? *rowOfKey : local;
    seen.clear();
    seen.reserve(rows.size());
    QStringList all = rowKeys(rows);
    for (int i = 0; i < rows.size(); ++i) {
        QString key = std::move(all[i]);
        const qsizetype before = seen.size();
        if (!key.isEmpty())
            seen.insert(key, i);
        if (seen.size() == before) {
            // No key, or one seen before.
            seen.clear();
            return {};
        }
        keys << std::move(key);
    }
    return keys;
}

template <typename Record>
void KeyedTableModel<Record>::reset(QList<Record> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // The end of the reset gives each row its texts afresh, before anyone hears of it.
    m_texts.clear();
    m_keys.clear();
    m_keysKnown = false;
    m_keysOwed = false;
    endResetModel();
}

template <typename Record>
bool KeyedTableModel<Record>::sameKeysInOrder(const QList<Record> &rows) const
{
    if (!m_keysKnown || m_rows.isEmpty() || rows.size() != m_keys.size())
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        if (keyOf(rows[i]) != m_keys[i])
            return false;
    }
    return true;
}

template <typename Record>
void KeyedTableModel<Record>::setRows(QList<Record> rows)
{
    writeOwedKeys();
    if (m_rows.isEmpty() && !rows.isEmpty()) {
        // Nothing shown to keep: the rows come as one range, whatever their keys.
        beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
        m_rows = std::move(rows);
        m_texts = QList<RowTexts>(m_rows.size());
        m_keys.clear();
        m_keysKnown = false;
        m_keysOwed = true;
        endInsertRows();
        return;
    }
    // The usual reload: the same records in the same order, a few of them changed. The keys
    // kept from the last reload say so, read in step with the incoming rows, without a
    // look-up of the incoming keys; then only the rows whose record changed are announced.
    if (sameKeysInOrder(rows)) {
        QStringList keys = m_keys;
        takeIncoming(rows, keys, m_keys);
        return;
    }

    QHash<QString, int> incomingRow;
    const QStringList incomingKeys = distinctKeys(rows, &incomingRow);
    QStringList keys = m_keysKnown ? m_keys : distinctKeys(m_rows);
    // Whatever way the rows change below, the keys are those of `rows` afterwards.
    const auto keepKeys = [&] {
        m_keys = incomingKeys;
        m_keysKnown = true;
    };
    // While the rows change, a look-up by key goes through the rows themselves.
    m_keysKnown = false;
    if ((incomingKeys.isEmpty() && !rows.isEmpty()) || (keys.isEmpty() && !m_rows.isEmpty())) {
        reset(std::move(rows));
        return;
    }
    if (m_rows.isEmpty() || rows.isEmpty()) {
        // Nothing to keep: the rows go or come as one range.
        if (!m_rows.isEmpty()) {
            beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
            m_rows.clear();
            m_texts.clear();
            keepKeys();
            endRemoveRows();
        } else if (!rows.isEmpty()) {
            beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
            m_rows = std::move(rows);
            m_texts = QList<RowTexts>(m_rows.size());
            keepKeys();
            endInsertRows();
        } else {
            keepKeys();
        }
        return;
    }

    if (m_oneLayoutOverRuns > 0) {
        QHash<QString, int> rowOfKey;
        rowOfKey.reserve(keys.size());
        for (int i = 0; i < keys.size(); ++i)
            rowOfKey.insert(keys[i], i);
        if (changedRuns(keys, incomingRow, incomingKeys, rowOfKey, m_oneLayoutOverRuns) > m_oneLayoutOverRuns) {
            relayout(std::move(rows), keys, incomingKeys, incomingRow);
            return;
        }
    }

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
        m_texts.remove(first, i - first + 1);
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
        QList<RowTexts> sortedTexts;
        QStringList sortedKeys;
        sorted.reserve(order.size());
        sortedTexts.reserve(order.size());
        for (int i = 0; i < order.size(); ++i) {
            newRowOf[order[i]] = i;
            sorted << std::move(m_rows[order[i]]);
            sortedTexts << std::move(m_texts[order[i]]);
            sortedKeys << keys[order[i]];
        }
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &index : before)
            after << this->index(newRowOf[index.row()], index.column());
        m_rows = std::move(sorted);
        m_texts = std::move(sortedTexts);
        keys = std::move(sortedKeys);
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // 3. The new records where they stand; the staying ones take their new values.
    takeIncoming(rows, keys, incomingKeys);
}

template <typename Record>
void KeyedTableModel<Record>::takeIncoming(QList<Record> &rows, QStringList &keys, const QStringList &incomingKeys)
{
    // A run of rows at a time; the staying ones take their new values, announced for the
    // runs of rows that changed. A caller that keeps its list (a state object's value)
    // shares it with `rows`: its records are read, and only those that come in are copied,
    // rather than the whole list copied to move them.
    const bool shared = !rows.isDetached();
    const auto take = [&rows, shared](int i) { return shared ? Record(std::as_const(rows)[i]) : std::move(rows[i]); };
    int changedFirst = -1;
    const auto flushChanged = [&](int end) {
        if (changedFirst >= 0)
            Q_EMIT dataChanged(this->index(changedFirst, 0), this->index(end - 1, columnCount() - 1));
        changedFirst = -1;
    };
    for (int i = 0; i < rows.size();) {
        if (i < keys.size() && keys[i] == incomingKeys[i]) {
            if (!sameRecord(std::as_const(m_rows)[i], std::as_const(rows)[i])) {
                m_rows[i] = take(i);
                m_texts[i] = RowTexts();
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
        m_texts.insert(i, end - i, RowTexts());
        for (int j = i; j < end; ++j) {
            m_rows.insert(j, take(j));
            keys.insert(j, incomingKeys[j]);
        }
        endInsertRows();
        i = end;
    }
    m_keys = incomingKeys;
    m_keysKnown = true;
    flushChanged(int(m_rows.size()));
}
