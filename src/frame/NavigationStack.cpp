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

int NavigationStack::addPage(QWidget *page, int at)
{
    // A page is laid out as it is shown: at the stack's size, which the stack's layout
    // would give it only afterwards, so that its texts are not first laid out for the size
    // of a widget just made and then again.
    page->setGeometry(contentsRect());
    return at < 0 ? addWidget(page) : insertWidget(at, page);
}

void NavigationStack::push(QWidget *page)
{
    setCurrentIndex(addPage(page));
    Q_EMIT pagesChanged();
}

void NavigationStack::replaceTop(QWidget *page)
{
    QWidget *old = top();
    const int at = addPage(page);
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
    addPage(page, at);
    if (wasTop)
        setCurrentWidget(page);
    discard(old);
    Q_EMIT pagesChanged();
    return true;
}

void NavigationStack::replaceAll(QWidget *page)
{
    const QList<QWidget *> old = pages();
    setCurrentIndex(addPage(page));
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
