#pragma once
#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// A row of the navigation lists (the main frame's sidebar and the drawer of screens with a
// frame of their own): a flat button with an icon and left-aligned text, tinted when it
// is the current page and indented when it belongs to a sub-menu.
class NavigationEntry {
public:
    NavigationEntry() = delete;

    // "&" in the label is shown as written, not taken for a keyboard mnemonic.
    static QPushButton *create(const QString &label, const QString &objectName, bool sub, QWidget *parent = nullptr);
    // The icon's name stays in the button's "iconName" property, where the page table's
    // test reads it.
    static void style(QPushButton *button, const QString &icon, bool current, bool sub);
    // Places `widget` at the right end of the row.
    static void addTrailing(QPushButton *button, QWidget *widget);
    // The empty 20-pixel slot at the right end of a row that opens a sub-menu; the caller
    // puts the up or down arrow in it.
    static QLabel *addArrowSlot(QPushButton *button);
    // The "Logout Session" row below the entries, in the given warning colour.
    static QPushButton *createSignOut(const QString &objectName, const QString &icon, const QColor &color,
                                      QWidget *parent = nullptr);
};
