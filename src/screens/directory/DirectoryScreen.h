#pragma once
#include <QWidget>

class ListPage;
class QKeyEvent;
class QScrollArea;
class QToolButton;
class RowActions;

// What the two directory pages (referring doctors, patients) are alike in as pages: their
// list, laid out by DirectoryFrame with its round "+" and row actions, the page of it shown,
// and F5 from anywhere on the page, not only from within the list.
class DirectoryScreen : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    ListPage *listPage() const { return m_list; }
    int currentPage() const;
    void setPage(int page);

protected:
    void keyPressEvent(QKeyEvent *event) override;

    ListPage *m_list = nullptr;
    QScrollArea *m_scroll = nullptr;
    RowActions *m_actions = nullptr;
    QToolButton *m_fab = nullptr;
};
