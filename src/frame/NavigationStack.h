#pragma once
#include <QStackedWidget>

// The window's stack of full pages: the top one is shown, the ones beneath wait for a
// return. Pages taken off the stack are deleted once control is back in the event loop, so
// a page may remove itself from inside its own handlers.
class NavigationStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit NavigationStack(QWidget *parent = nullptr);

    // The stack that holds `context`, or none.
    static NavigationStack *of(const QWidget *context);

    void push(QWidget *page);
    // Puts `page` in place of the top page.
    void replaceTop(QWidget *page);
    // Puts `page` in place of `old`, where it stands; false when `old` is not on the stack.
    bool replace(QWidget *old, QWidget *page);
    // Leaves `page` as the only page.
    void replaceAll(QWidget *page);
    // Takes the top page off; the last page stays.
    bool pop();

    QWidget *top() const;
    QList<QWidget *> pages() const;
    bool holds(const QWidget *page) const;

Q_SIGNALS:
    void pagesChanged();

private:
    // Adds `page` at the end, or at `at`; answers its index.
    int addPage(QWidget *page, int at = -1);
    void discard(QWidget *page);
};
