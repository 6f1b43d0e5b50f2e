#pragma once
#include <QtGlobal>

// Sorts a window into a width class by its width in logical pixels. Each bound belongs to
// the class above it: exactly 650 is tablet and exactly 1050 is desktop.
class ResponsiveHelper {
public:
    ResponsiveHelper() = delete;

    enum class WidthClass { mobile, tablet, desktop };

    static constexpr int tabletFrom = 650;
    static constexpr int desktopFrom = 1050;

    static WidthClass widthClass(qreal windowWidth);
    static bool isMobile(qreal windowWidth) { return widthClass(windowWidth) == WidthClass::mobile; }
    static bool isTablet(qreal windowWidth) { return widthClass(windowWidth) == WidthClass::tablet; }
    static bool isDesktop(qreal windowWidth) { return widthClass(windowWidth) == WidthClass::desktop; }
    // Columns of the icon grids: 6, 4 or 3.
    static int gridCrossAxisCount(qreal windowWidth);
    // Side padding of a page's content: 32, 20 or 16.
    static int sidePadding(qreal windowWidth);
};
