#pragma once
#include "models/CatalogSelection.h"
#include "models/KeyedTableModel.h"
#include "models/ListRoles.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

// The rows a catalogue list shows, already searched and filtered by its view: a tick
// column first (ticked when the row's id is in the selection), then a "#" column that
// counts the listed rows, then the view's own columns. Rows are known by their id, so a
// reload keeps the current row, selection and scroll on the same record.
struct CatalogRow {
    qint64 id = 0;
    QStringList cells;    // the view's own columns
    QStringList details;  // the quieter line under a cell, by column; may be shorter
    QString name;         // how the row is named to a screen reader and in messages
    // The first own cell drawn as a chip in this tone (ListRoles::PillText, PillTone).
    std::optional<Tone> chipTone;
    // What a long list's rows keep in place of some texts (amounts, counts), for the model's
    // cell writer to write them from when the row is first shown (setCellWriter): a list of
    // thousands then writes the texts of the rows in sight, not of all of them.
    QVariantList values;
    // The cells the writer wrote from `values`, kept once written.
    mutable std::optional<QStringList> written;

    // Rows are the same by what they hold, whether written yet or not.
    bool operator==(const CatalogRow &other) const
    {
        return id == other.id && cells == other.cells && details == other.details && name == other.name && chipTone == other.chipTone
               && values == other.values;
    }
};

class CatalogTableModel : public KeyedTableModel<CatalogRow> {
public:
    using Row = CatalogRow;

    static constexpr int tickColumn = 0;
    static constexpr int numberColumn = 1;
    static constexpr int firstOwnColumn = 2;

    explicit CatalogTableModel(QStringList headers, QObject *parent = nullptr);

    // A row without a usable id is known by its name (numbered where that repeats), is
    // never ticked, and answers ListRoles::NoId: its actions name a record by id.
    QString keyOf(const Row &row) const override { return RecordId::rowKey(row.id, row.name); }

    void setSelection(CatalogSelection *selection, std::function<void()> ticked);
    // Writes all the own cells of a row that holds values (CatalogRow::values), from them
    // and its cells; a row without values shows its cells as they are.
    using CellWriter = std::function<QStringList(const CatalogRow &row)>;
    void setCellWriter(CellWriter write) { m_write = std::move(write); }
    // The own cells of a row as shown: written when first asked for.
    const QStringList &cellsOf(const Row &row) const;
    // A reload keeps each staying row in place (KeyedTableModel); a search that lists
    // another set of rows starts afresh, as a long list takes hundreds of scattered row
    // insertions and removals more slowly than one reset.
    void setRows(QList<Row> rows);
    QList<qint64> ids() const;
    qint64 idAt(int row) const
    {
        const Row *r = recordAt(row);
        return r ? r->id : 0;
    }
    using KeyedTableModel<CatalogRow>::rowOf;
    int rowOf(qint64 id) const;
    // Re-reads the ticks after the selection changed elsewhere.
    void ticksChanged();

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList columnTitles() const override;

private:
    QStringList m_headers;
    CatalogSelection *m_selection = nullptr;
    std::function<void()> m_ticked;
    CellWriter m_write;
};
