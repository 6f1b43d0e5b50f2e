#pragma once
#include <Qt>

// Item data roles that every record list model answers where they apply, so that the
// shared delegates and views of the list kit read any list the same way.
namespace ListRoles {

enum Role {
    // The record's stable key (text): a reload keeps selection and focus on it.
    RowKey = Qt::UserRole + 1,
    // What the column sorts by (a number or text).
    Sort,
    // The row's text for a local search (the same in every column).
    Filter,
    // A status pill: its word, ground and text colours (QColor).
    PillText,
    PillBackground,
    PillForeground,
    // The quieter text after a cell's main text ("(Female, 41 yrs)").
    Detail,
    // The chips of a cell (QStringList).
    Chips,
};

} // namespace ListRoles
