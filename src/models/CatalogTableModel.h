#pragma once
#include "models/CatalogSelection.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <functional>

// The rows a catalogue list shows, already searched and filtered by its view: a tick
// column first (ticked when the row's id is in the selection), then a "#" column that
// counts the listed rows, then the view's own columns.
class CatalogTableModel : public QAbstractTableModel {
public:
    struct Row {
        qint64 id = 0;
        QStringList cells;    // the view's own columns
        QStringList details;  // the quieter line under a cell, by column; may be shorter
        QString name;         // how the row is named to a screen reader and in messages
    };

    static constexpr int tickColumn = 0;
    static constexpr int numberColumn = 1;
    static constexpr int firstOwnColumn = 2;

    explicit CatalogTableModel(QStringList headers, QObject *parent = nullptr);

    void setSelection(CatalogSelection *selection, std::function<void()> ticked);
    void setRows(QList<Row> rows);
    const QList<Row> &rows() const { return m_rows; }
    QList<qint64> ids() const;
    qint64 idAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].id : 0; }
    int rowOf(qint64 id) const;
    // Re-reads the ticks after the selection changed elsewhere.
    void ticksChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_headers;
    QList<Row> m_rows;
    CatalogSelection *m_selection = nullptr;
    std::function<void()> m_ticked;
};
