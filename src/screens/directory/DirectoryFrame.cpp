#include "screens/directory/DirectoryFrame.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace DirectoryFrame {

namespace {
constexpr int maxContentWidth = 1400;
// Below this the page scrolls as a whole and the list keeps room for a screenful of rows.
constexpr int listMinimumHeight = 560;
} // namespace

ListPage *build(QWidget *page, const QList<QWidget *> &blocksAbove, QScrollArea **scroll)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Only the table scrolls sideways; the page fits its width.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(area);
    if (scroll)
        *scroll = area;

    auto *holder = new QWidget(area);
    AppStyle::setStyleProperty(holder, "surface", QStringLiteral("clear"));
    area->setWidget(holder);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 16, 16, 24);
    auto *content = new QWidget(holder);
    content->setMaximumWidth(maxContentWidth);
    centre->addWidget(content, 1);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    for (QWidget *block : blocksAbove)
        column->addWidget(block);

    auto *list = new ListPage(content);
    list->setMinimumHeight(listMinimumHeight);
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
    QObject::connect(button, &QToolButton::clicked, list, std::move(act));
    list->toolRow()->addSpacing(4);
    list->toolRow()->addWidget(button);
    return button;
}

void setHeadingLook(RecordTableView *table)
{
    QFont heading = AppTheme::font(10, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    table->setHeaderLook(heading, AppTheme::tableHeadingSlate);
}

} // namespace DirectoryFrame
