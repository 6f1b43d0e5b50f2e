#include "widgets/PageScroll.h"

#include "widgets/AppStyle.h"
#include "widgets/ScrollGutter.h"

#include <QScrollArea>
#include <QVBoxLayout>

PageScroll::PageScroll(QWidget *owner, const QString &name)
{
    auto *outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll = new QScrollArea(owner);
    scroll->setObjectName(name + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollGutter::keep(scroll);
    AppStyle::setStyleProperty(scroll, "surface", QStringLiteral("clear"));
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    page = new QWidget();
    page->setObjectName(name + QStringLiteral("Page"));
    // setWidget has the page fill itself with the window's ground. The fill is kept: an
    // opaque page lets a repaint inside it stop at it rather than paint everything under it.
    scroll->setWidget(page);
}
