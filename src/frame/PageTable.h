#pragma once
#include "frame/Page.h"

#include <QStringView>
#include <span>

class QWidget;

// A view of the test management page: one entry of its sub-menu in the sidebar and the
// drawer alike, and a page of its own.
struct TestViewRow {
    QStringView title;  // the app bar's title
    QStringView label;
    QStringView icon;
};

// One page of the main frame: the app bar's title, the stand-in's words while it has no
// factory, its entries in the sidebar and in the drawer, and what makes it. The rows are
// written in app/PageTable.cpp: only the app layer sees every screen.
struct PageRow {
    // The sidebar's two blocks, parted by a divider, in their order.
    enum class SidebarPlace { none, top, modules };
    // The drawer's groups, in their order: each but the first under a heading.
    enum class DrawerGroup { main, clinical, finance, administration };
    // A page is made straight into the page area (`parent`): one built loose and moved in
    // afterwards is styled twice. Plain functions, so that a lambda without captures fits
    // and the table stays constant.
    using Make = QWidget *(*)(QWidget *parent);
    using MakeView = QWidget *(*)(int view, QWidget *parent);

    Page page;
    QStringView title;     // the narrow-window app bar's title
    QStringView areaName;  // what the stand-in page names while the area is missing
    SidebarPlace sidebar;  // none: the sidebar has no entry for it
    QStringView sidebarLabel;
    QStringView sidebarIcon;
    DrawerGroup drawer;
    QStringView drawerLabel;
    QStringView drawerIcon;
    QStringView drawerBadge = {};  // a pill at the entry's end
    Make make = nullptr;           // none: the stand-in
    // The test management page is listed as the menu of its views, and makes a page per view.
    std::span<const TestViewRow> views = {};
    MakeView makeView = nullptr;
};

// The pages of the main frame, one row each, in the order the sidebar lists them; the drawer
// lists them in the same order within each of its groups. The sidebar, the drawer and the
// page area read the table the app installs at start (registerPages()); before that the
// frame has no pages.
class PageTable {
public:
    PageTable() = delete;

    static void install(std::span<const PageRow> rows);
    static std::span<const PageRow> rows();
    // The row of a page; none for a number that names no page.
    static const PageRow *row(Page page);
    // The test management page's views, by sub-tab.
    static std::span<const TestViewRow> testViews();
    // The heading above a drawer group; none above the first.
    static QStringView drawerHeading(PageRow::DrawerGroup group);
    static constexpr PageRow::SidebarPlace sidebarPlaces[] = {PageRow::SidebarPlace::top, PageRow::SidebarPlace::modules};
    static constexpr PageRow::DrawerGroup drawerGroups[] = {PageRow::DrawerGroup::main, PageRow::DrawerGroup::clinical,
                                                           PageRow::DrawerGroup::finance,
                                                           PageRow::DrawerGroup::administration};
};
