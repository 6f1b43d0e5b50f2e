#pragma once
#include "widgets/list/CardListView.h"
#include "widgets/list/ListPage.h"

#include <QList>
#include <QModelIndex>
#include <QString>
#include <functional>

class QFrame;
class QScrollArea;
class QToolButton;
class QWidget;
class RecordTableView;
class RowActions;

// What the two directory pages (referring doctors, patients) share around their list: the
// page centred and at most 1400 wide with its blocks (the header band, the totals) above
// the list, the header band, the round "+" beside the view switch, the look of the table's
// heading, and the cards, each filled from its row's record.
namespace DirectoryFrame {

// Lays `page` out and returns its list, made here. The page scrolls as a whole: the list
// stands as tall as its rows, which have the window's height once the blocks are scrolled
// past.
ListPage *build(QWidget *page, const QList<QWidget *> &blocksAbove, QScrollArea **scroll = nullptr);

// The round "+" beside the view switch, named for the screen reader and its tip.
QToolButton *addRoundButton(ListPage *list, const QString &objectName, const QString &name, std::function<void()> act);

// The dark heading of the directory tables.
void setHeadingLook(RecordTableView *table);

// The dark band over the list: `leading` (a mark, or a back button), the page's title and
// the line under it. `gap` is the room after `leading`; below 0 the style's.
QFrame *headerBand(QWidget *parent, const QString &objectName, QWidget *leading, int gap, const QString &title,
                   const QString &line);

// The record of a row of the list's page (a table's row or a card's), none outside the rows.
template <typename Model>
auto recordAt(const ListPage *list, const Model *model, const QModelIndex &pageIndex)
{
    const QModelIndex source = list->sourceIndex(pageIndex);
    return source.isValid() ? model->recordAt(source.row()) : nullptr;
}

// The list's cards, named "<prefix>Cards" in "<prefix>CardsScroll": each a Card of the
// page's row actions, shown for its row's record through `show`.
template <typename Card, typename Model, typename Record>
void setCards(ListPage *list, RowActions &actions, const Model *model, void (Card::*show)(const Record &, const QModelIndex &),
              const QString &prefix, int spacing)
{
    // Both are made when the cards first show.
    list->setCardsScrollName(prefix + QStringLiteral("CardsScroll"));
    list->setCards([&actions](QWidget *parent) -> QWidget * { return new Card(actions, parent); },
                   [list, model, show](QWidget *card, const QModelIndex &row) {
                       if (const Record *record = recordAt(list, model, row))
                           (static_cast<Card *>(card)->*show)(*record, row);
                   },
                   [name = prefix + QStringLiteral("Cards"), spacing](CardListView *cards) {
                       cards->setObjectName(name);
                       cards->setSpacing(spacing);
                   });
}

} // namespace DirectoryFrame
