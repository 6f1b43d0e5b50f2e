#include "frame/NavigationEntry.h"

#include "config/AppTheme.h"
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
    const QColor accent = AppTheme::primary;
    button->setIcon(Icons::icon(icon, current ? accent : AppTheme::muted));
    button->setFont(AppTheme::font(sub ? 13.5 : 14, current ? QFont::Bold : QFont::Medium));
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 12px; padding: %1px 12px %1px %2px;"
                                         " color: %3; background-color: %4; } QPushButton:hover { background-color: %5; }")
                              .arg(sub ? 8 : 10)
                              .arg(sub ? 34 : 12)
                              .arg(AppTheme::css(current ? accent : AppTheme::slate),
                                   current ? AppTheme::css(AppTheme::primarySoft) : QStringLiteral("transparent"),
                                   AppTheme::css(AppTheme::primarySoft)));
    button->setProperty("current", current);
}

void NavigationEntry::addTrailing(QPushButton *button, QWidget *widget)
{
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 10, 0);
    row->addStretch(1);
    row->addWidget(widget);
}

QLabel *NavigationEntry::addArrowSlot(QPushButton *button)
{
    auto *arrow = new QLabel(button);
    arrow->setFixedSize(20, 20);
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
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 12px; padding: 10px 12px;"
                                         " color: %1; background-color: %2; } QPushButton:hover { background-color: %3; }")
                              .arg(AppTheme::css(color), AppTheme::css(AppTheme::errorSoft), AppTheme::css(AppTheme::dangerSoft)));
    return button;
}
