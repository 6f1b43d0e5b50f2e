#pragma once
#include "models/KeyedTableModel.h"
#include "models/ListRoles.h"
#include "models/TypedSearch.h"

#include <QString>
#include <QVariant>

// A directory as a table (the referring doctors, the patients): the row's number in the
// first column, centred, the row's key, whether its record came without an id, and the
// row's search text under the search as typed. A directory derives from it and says
// whether a record has an id (hasId), what the row is searched by (searchText) and whether
// a search with a blank at an end still finds it (matchesTyped), and answers its other
// cells and roles (cell).
template <typename Record>
class DirectoryTableModel : public KeyedTableModel<Record> {
public:
    using KeyedTableModel<Record>::KeyedTableModel;

    // The search as typed (see TypedSearch).
    void setSearch(const QString &search)
    {
        if (m_search.set(search) && this->rowCount() > 0)
            Q_EMIT this->dataChanged(this->index(0, 0), this->index(this->rowCount() - 1, 0), {ListRoles::Filter});
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        const Record *record = index.isValid() ? this->recordAt(index.row()) : nullptr;
        if (!record)
            return {};
        if (role == ListRoles::RowKey)
            return this->keyAt(index.row());
        if (role == ListRoles::NoId)
            return !hasId(*record);
        if (role == ListRoles::Filter)
            return m_search.hasBlanks() && !matchesTyped(*record, m_search.text()) ? QString() : searchText(index.row());
        if (index.column() == 0 && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
            return QString::number(index.row() + 1);
        if (index.column() == 0 && role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return cell(*record, index, role);
    }

protected:
    virtual bool hasId(const Record &record) const = 0;
    // The row's search text, one field a line so that a search never matches across two.
    virtual QString searchText(int row) const = 0;
    virtual bool matchesTyped(const Record &record, const QString &typed) const = 0;
    // The other cells of the row, and the roles the base does not answer.
    virtual QVariant cell(const Record &record, const QModelIndex &index, int role) const = 0;

private:
    TypedSearch m_search;
};
