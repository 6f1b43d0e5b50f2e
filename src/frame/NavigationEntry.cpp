/*
 * Makes and restyles the buttons of the navigation lists. A button is created with its text and
 * icon size, then styled with an icon and a current state, and may be given a widget at its right
 * end. Styling can be repeated: the last state is kept in dynamic properties on the button, which
 * the style sheet and the next call both read. The sign-out row is made in one call, outside that
 * cycle.
 */
#include "frame/NavigationEntry.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QPushButton *NavigationEntry::create(const QString &label, const QString &objectName, bool sub, QWidget *parent)
{
    auto *button = new QPushButton(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(sub ? 18 : 20, sub ? 18 : 20));
    return button;
}

void NavigationEntry::style(QPushButton *button, const QString &icon, bool current, bool sub)
{
    button->setProperty("iconName", icon);
    // Only on a change: the new font must meet the style sheet's rules (QPushButton's
    // weight), which apply over it when the button is polished again.
    if (button->property("nav").toString() == QLatin1String("entry") && button->property("sub") == QVariant(sub)
        && button->property("current") == QVariant(current))
        return;
    const QColor accent = AppTheme::primary;
    button->setIcon(Icons::icon(icon, current ? accent : AppTheme::muted));
    button->setFont(AppTheme::font(sub ? 13.5 : 14, current ? QFont::Bold : QFont::Medium));
    // The rules of QPushButton[nav="entry"] in the application style sheet.
    button->setProperty("nav", QStringLiteral("entry"));
    button->setProperty("sub", sub);
    // Set last and with a forced polish, so that the style sheet is applied once "nav" and "sub"
    // already hold their new values.
    AppStyle::setStyleProperty(button, "current", current, AppStyle::Polish::always);
}

void NavigationEntry::addTrailing(QPushButton *button, QWidget *widget)
{
    // A widget holds a single layout, so a button can take one trailing widget; addArrowSlot()
    // uses up that place too.
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 10, 0);
    row->addStretch(1);
    row->addWidget(widget);
}

QLabel *NavigationEntry::addArrowSlot(QPushButton *button)
{
    auto *arrow = new QLabel(button);
    arrow->setFixedSize(20, 20);
    // Lets a click on the arrow reach the row's button below it.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    addTrailing(button, arrow);
    return arrow;
}

QPushButton *NavigationEntry::createSignOut(const QString &objectName, const QString &icon, const QColor &color, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("Logout Session"), parent);
    button->setObjectName(objectName);
    button->setAccessibleName(QStringLiteral("Logout Session"));
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(Icons::icon(icon, color));
    button->setIconSize(QSize(20, 20));
    button->setFont(AppTheme::font(14, QFont::DemiBold));
    // The rules of QPushButton[nav="signOut"]; the text's colour goes by the object name.
    AppStyle::setStyleProperty(button, "nav", QStringLiteral("signOut"));
    return button;
}
