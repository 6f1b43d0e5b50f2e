#pragma once
#include <QList>
#include <QString>
#include <functional>

class ListPage;
class QScrollArea;
class QToolButton;
class QWidget;
class RecordTableView;

// What the two directory pages (referring doctors, patients) share around their list: the
// page centred and at most 1400 wide with its blocks (the header band, the totals) above
// the list, the round "+" beside the view switch, and the look of the table's heading.
namespace DirectoryFrame {

// Lays `page` out and returns its list, made here. The page scrolls as a whole: the list
// stands as tall as its rows, which have the window's height once the blocks are scrolled
// past.
ListPage *build(QWidget *page, const QList<QWidget *> &blocksAbove, QScrollArea **scroll = nullptr);

// The round "+" beside the view switch, named for the screen reader and its tip.
QToolButton *addRoundButton(ListPage *list, const QString &objectName, const QString &name, std::function<void()> act);

// The dark heading of the directory tables.
void setHeadingLook(RecordTableView *table);

} // namespace DirectoryFrame
