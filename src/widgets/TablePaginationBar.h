#pragma once
#include <QList>
#include <QWidget>

class ElidedLabel;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The footer under every long list: which rows the page shows and buttons to move between
// pages. It keeps no page of its own; the list sets totalItems and currentPage and moves
// when pageChanged asks it to.
class TablePaginationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultPageSize = 50;
    // Below this width the range text stands above the controls.
    static constexpr int rowLayoutMinWidth = 600;
    // Marks a "..." in pageItems().
    static constexpr int ellipsis = 0;

    explicit TablePaginationBar(QWidget *parent = nullptr);

    int totalItems() const { return m_total; }
    int currentPage() const { return m_page; }
    int pageSize() const { return m_pageSize; }
    void setTotalItems(int total);
    void setCurrentPage(int page);
    void setPageSize(int size);
    // All three at once, with one rebuild.
    void setState(int totalItems, int currentPage, int pageSize = defaultPageSize);

    int pageCount() const { return pageCount(m_total, m_pageSize); }
    bool isStacked() const { return m_stacked; }

    static int pageCount(int totalItems, int pageSize);
    // Page numbers to show, with `ellipsis` where pages are left out.
    static QList<int> pageItems(int pageCount, int currentPage);
    static QString rangeText(int totalItems, int currentPage, int pageSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The 1-based page the list is asked to show.
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void addSlots(int wanted);
    // The "..." of place `i`, made the first time the place stands for skipped pages.
    QLabel *dotsOf(int i);
    void arrange();
    void fitControls();

    int m_total = 0;
    int m_page = 1;
    int m_pageSize = defaultPageSize;
    bool m_stacked = false;
    bool m_compactControls = false;

    QBoxLayout *m_layout;
    QWidget *m_info;
    QWidget *m_controls;
    QHBoxLayout *m_pagesLayout;
    ElidedLabel *m_range;
    QLabel *m_chip;
    QPushButton *m_prev;
    QPushButton *m_next;
    // The places between Prev and Next, each a page button or a "...", shown, hidden and
    // relabelled as the pages change.
    struct Slot {
        QPushButton *page;
        QLabel *dots = nullptr;
    };
    QList<Slot> m_slots;
};
