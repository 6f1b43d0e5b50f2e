/*
 * Turns a window width into one of three classes by testing the larger bound first, then picks
 * grid columns and side padding from that class, so a width of 800 gives tablet, 4 columns and a
 * padding of 20.
 */
#include "config/ResponsiveHelper.h"

ResponsiveHelper::WidthClass ResponsiveHelper::widthClass(qreal windowWidth)
{
    if (windowWidth >= desktopFrom)
        return WidthClass::desktop;
    if (windowWidth >= tabletFrom)
        return WidthClass::tablet;
    return WidthClass::mobile;
}

int ResponsiveHelper::gridCrossAxisCount(qreal windowWidth)
{
    switch (widthClass(windowWidth)) {
    case WidthClass::desktop:
        return 6;
    case WidthClass::tablet:
        return 4;
    case WidthClass::mobile:
        break;
    }
    return 3;
}

int ResponsiveHelper::sidePadding(qreal windowWidth)
{
    switch (widthClass(windowWidth)) {
    case WidthClass::desktop:
        return 32;
    case WidthClass::tablet:
        return 20;
    case WidthClass::mobile:
        break;
    }
    return 16;
}
