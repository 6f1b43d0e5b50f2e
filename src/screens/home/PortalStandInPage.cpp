/*
 * Lays out a title bar over a centred message once, in the constructor, and keeps no state of its
 * own afterwards. The back button and the Escape key both end in goBack(), which asks the Router
 * to pop this very page, so there is a single way out to maintain.
 */
#include "screens/home/PortalStandInPage.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "frame/Router.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

PortalStandInPage::PortalStandInPage(const QString &title, const QString &area, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("portalStandInPage"));
    // A QWidget subclass doesn't paint a style sheet background by itself; without this attribute
    // a background rule for this page would have no effect.
    setAttribute(Qt::WA_StyledBackground, true);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("standInBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 0, 16, 0);
    row->setSpacing(8);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("standInBack"));
    back->setAccessibleName(tr("Back"));
    back->setToolTip(tr("Back"));
    back->setIcon(Icons::icon(QStringLiteral("chevron_left"), AppTheme::ink));
    back->setIconSize(QSize(26, 26));
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QToolButton::clicked, this, &PortalStandInPage::goBack);
    row->addWidget(back);
    auto *heading = new ElidedLabel(title, bar);
    heading->setObjectName(QStringLiteral("standInTitle"));
    heading->setFont(AppTheme::font(18, QFont::Bold));
    heading->setColor(AppTheme::ink);
    row->addWidget(heading, 1);

    auto *text = new QLabel(area + QStringLiteral(" — this area is not available in this version yet."), this);
    text->setObjectName(QStringLiteral("standInText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    AppStyle::setTextRole(text, AppTheme::TextRole::caption, 15, QFont::Medium);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(text, 1);

    // The context limits Escape to moments when this page or one of its children has the focus, so
    // it doesn't fire for other pages in the same window.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &PortalStandInPage::goBack);
}

void PortalStandInPage::goBack() { Router::pop(this); }
