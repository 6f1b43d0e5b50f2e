/*
 * Lays out a directory page as one scrolling column and makes the pieces that stand on it. build()
 * puts the caller's blocks and a new ListPage into a column of limited width and returns the list,
 * whose tool row addRoundButton() then extends. headerBand() returns a band that can be given to
 * build() as one of the blocks. The functions keep no state of their own, and the widgets they
 * make are held by their Qt parents.
 */
#include "screens/directory/DirectoryFrame.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/PageScroll.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/WrapLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace DirectoryFrame {

namespace {
constexpr int maxContentWidth = 1400;
} // namespace

// The page's object name is read here, so it must be set before the call. The blocks are stacked
// in the order given and become children of the column's widget through its layout.
ListPage *build(QWidget *page, const QList<QWidget *> &blocksAbove, QScrollArea **scroll)
{
    const PageScroll whole(page, page->objectName());
    if (scroll)
        *scroll = whole.scroll;
    QWidget *holder = whole.page;
    AppStyle::setStyleProperty(holder, "surface", QStringLiteral("clear"));
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 16, 16, 24);
    auto *content = new QWidget(holder);
    content->setMaximumWidth(maxContentWidth);
    // Past the maximum width the spare room is split evenly: a holder 1600 wide has 1568 inside
    // its margins, so the content takes 1400 and 84 stay free on each side.
    centre->addWidget(content, 1);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    for (QWidget *block : blocksAbove)
        column->addWidget(block);

    auto *list = new ListPage(content);
    list->setGrowsWithRows(true);
    column->addWidget(list, 1);
    return list;
}

QToolButton *addRoundButton(ListPage *list, const QString &objectName, const QString &name, std::function<void()> act)
{
    auto *button = new QToolButton(list);
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setFixedSize(56, 56);
    button->setIconSize(QSize(26, 26));
    button->setIcon(Icons::icon(QStringLiteral("add"), AppTheme::surface));
    button->setCursor(Qt::PointingHandCursor);
    // The list is the connection's context, so the action is no longer called once the list is
    // gone.
    QObject::connect(button, &QToolButton::clicked, list, std::move(act));
    list->toolRow()->addSpacing(4);
    list->toolRow()->addWidget(button);
    return button;
}

void setHeadingLook(RecordTableView *table)
{
    QFont heading = AppTheme::font(10, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    table->setHeaderLook(heading, AppTheme::tableHeadingStrong);
}

QFrame *headerBand(QWidget *parent, const QString &objectName, QWidget *leading, int gap, const QString &title,
                   const QString &line)
{
    auto *band = new QFrame(parent);
    band->setObjectName(objectName);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 18, 20, 18);
    // A gap of 0 is set as given and closes the space; only a negative one leaves the style's
    // spacing.
    if (gap >= 0)
        row->setSpacing(gap);
    leading->setParent(band);
    row->addWidget(leading);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto *heading = new WrapLabel(title, band);
    heading->setFont(AppTheme::font(22, QFont::Bold));
    heading->setWordWrap(true);
    heading->setAccessibleName(title);
    auto *under = new WrapLabel(line, band);
    under->setWordWrap(true);
    under->setFont(AppTheme::font(13));
    texts->addWidget(heading);
    texts->addWidget(under);
    row->addLayout(texts, 1);
    return band;
}

} // namespace DirectoryFrame
