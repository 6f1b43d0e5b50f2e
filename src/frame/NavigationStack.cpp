#include "frame/NavigationStack.h"

NavigationStack::NavigationStack(QWidget *parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("navigationStack"));
}

NavigationStack *NavigationStack::of(const QWidget *context)
{
    for (QWidget *w = context ? context->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<NavigationStack *>(w))
            return stack;
    }
    return nullptr;
}

void NavigationStack::discard(QWidget *page)
{
    removeWidget(page);
    page->hide();
    page->deleteLater();
}

void NavigationStack::push(QWidget *page)
{
    setCurrentIndex(addWidget(page));
    Q_EMIT pagesChanged();
}

void NavigationStack::replaceTop(QWidget *page)
{
    QWidget *old = top();
    const int at = addWidget(page);
    setCurrentIndex(at);
    if (old)
        discard(old);
    Q_EMIT pagesChanged();
}

bool NavigationStack::replace(QWidget *old, QWidget *page)
{
    const int at = indexOf(old);
    if (at < 0)
        return false;
    const bool wasTop = old == top();
    insertWidget(at, page);
    if (wasTop)
        setCurrentWidget(page);
    discard(old);
    Q_EMIT pagesChanged();
    return true;
}

void NavigationStack::replaceAll(QWidget *page)
{
    const QList<QWidget *> old = pages();
    setCurrentIndex(addWidget(page));
    for (QWidget *w : old)
        discard(w);
    Q_EMIT pagesChanged();
}

bool NavigationStack::pop()
{
    if (count() < 2)
        return false;
    QWidget *old = top();
    setCurrentIndex(count() - 2);
    discard(old);
    Q_EMIT pagesChanged();
    return true;
}

QWidget *NavigationStack::top() const { return count() ? widget(count() - 1) : nullptr; }

QList<QWidget *> NavigationStack::pages() const
{
    QList<QWidget *> list;
    for (int i = 0; i < count(); ++i)
        list << widget(i);
    return list;
}

bool NavigationStack::holds(const QWidget *page) const { return page && indexOf(const_cast<QWidget *>(page)) >= 0; }
