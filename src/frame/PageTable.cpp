/*
 * Looks pages up in a table of rows kept in one function-local span: install() sets the span and
 * each lookup reads it afresh, so until an install rows() is empty and row() gives null.
 */
#include "frame/PageTable.h"

#include <algorithm>

namespace {

std::span<const PageRow> &installedPageRows()
{
    static std::span<const PageRow> rows;
    return rows;
}

} // namespace

void PageTable::install(std::span<const PageRow> rows)
{
    // Copies only the span, not the rows: the caller's array must live as long as the table is
    // read.
    installedPageRows() = rows;
}

std::span<const PageRow> PageTable::rows() { return installedPageRows(); }

const PageRow *PageTable::row(Page page)
{
    const std::span<const PageRow> rows = installedPageRows();
    const auto found = std::find_if(rows.begin(), rows.end(), [page](const PageRow &row) { return row.page == page; });
    return found == rows.end() ? nullptr : &*found;
}

std::span<const TestViewRow> PageTable::testViews()
{
    const PageRow *testManagement = row(Page::testManagement);
    return testManagement ? testManagement->views : std::span<const TestViewRow>();
}

QStringView PageTable::drawerHeading(PageRow::DrawerGroup group)
{
    switch (group) {
    case PageRow::DrawerGroup::main: return {};
    case PageRow::DrawerGroup::clinical: return u"CLINICAL MODULES";
    case PageRow::DrawerGroup::finance: return u"FINANCE & LAB OPERATIONS";
    case PageRow::DrawerGroup::administration: return u"LAB ADMINISTRATION";
    }
    return {};
}
