#pragma once
#include "frame/Page.h"

#include <QStringView>
#include <span>

// One page of the main frame as the frame names it: the app bar's title, the stand-in's words
// while its area is missing, and its entries in the sidebar and in the drawer. What makes
// the page is no part of it: the factories live in app/Pages.cpp, which sees every screen.
struct PageRow {
    // The sidebar's two blocks, parted by a divider, in their order.
    enum class SidebarPlace { none, top, modules };
    // The drawer's groups, in their order: each but the first under a heading.
    enum class DrawerGroup { main, clinical, finance, administration };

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
};

// A view of the test management page: one entry of its sub-menu in the sidebar and the
// drawer alike.
struct TestViewRow {
    QStringView title;  // the app bar's title
    QStringView label;
    QStringView icon;
};

// The pages of the main frame, one row each, in the order the sidebar lists them; the drawer
// lists them in the same order within each of its groups. The sidebar, the drawer and the
// page area read this table, so that adding a page is a row here (and its factory in app/).
class PageTable {
public:
    PageTable() = delete;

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
