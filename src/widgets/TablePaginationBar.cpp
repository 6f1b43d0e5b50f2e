/*
 * Turns a total, a page and a page size into a range text, a page-size chip and a row of page
 * buttons. Each setter goes through setState(), which stores the values and calls rebuild(); that
 * works out the page row, makes places that are still lacking, relabels the rest and refits Prev
 * and Next. A click changes nothing here: it emits pageChanged, and the row moves once the owner
 * sets the new page. Resizing picks between the stacked and the side-by-side form, which arrange()
 * lays out.
 */
#include "widgets/TablePaginationBar.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// Also the height of the "..." labels, so that they line up with the buttons.
constexpr int pageButtonSide = 28;

} // namespace

TablePaginationBar::TablePaginationBar(QWidget *parent)
    : QWidget(parent),
      m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this)),
      m_info(new QWidget(this)),
      m_controls(new QWidget(this)),
      m_pagesLayout(nullptr),
      m_range(new ElidedLabel(QString(), m_info)),
      m_chip(new QLabel(m_info)),
      m_prev(new QPushButton(tr("Prev"), m_controls)),
      m_next(new QPushButton(tr("Next"), m_controls))
{
    setObjectName(QStringLiteral("tablePager"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_layout->setContentsMargins(16, 10, 16, 10);
    m_layout->setSpacing(10);

    auto *infoLayout = new QHBoxLayout(m_info);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->setSpacing(10);
    m_range->setObjectName(QStringLiteral("pagerRange"));
    // In a narrow bar the range gives way, cut with an ellipsis, before the page-size chip.
    m_range->setFont(AppTheme::font(12.5, QFont::DemiBold));
    m_range->setColor(AppTheme::inkSecondary);
    m_chip->setObjectName(QStringLiteral("pagerChip"));
    infoLayout->addWidget(m_range);
    infoLayout->addWidget(m_chip);
    infoLayout->addStretch(1);

    auto *controlsLayout = new QHBoxLayout(m_controls);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    controlsLayout->setSpacing(6);
    m_prev->setObjectName(QStringLiteral("pagerPrev"));
    m_next->setObjectName(QStringLiteral("pagerNext"));
    m_prev->setAccessibleName(tr("Previous page"));
    m_next->setAccessibleName(tr("Next page"));
    for (QPushButton *b : {m_prev, m_next}) {
        AppStyle::setStyleProperty(b, "pager", QStringLiteral("nav"));
        b->setCursor(Qt::PointingHandCursor);
        b->setIconSize(QSize(16, 16));
    }
    QIcon prevIcon = Icons::icon(QStringLiteral("chevron_left"), AppTheme::ink);
    m_prev->setIcon(prevIcon);
    m_next->setIcon(Icons::icon(QStringLiteral("chevron_right"), AppTheme::ink));
    m_next->setLayoutDirection(Qt::RightToLeft); // the chevron after the word
    // m_page is read at the time of the click, so the connection holds for whatever page is set
    // later.
    connect(m_prev, &QPushButton::clicked, this, [this] {
        if (m_page > 1)
            Q_EMIT pageChanged(m_page - 1);
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_page < pageCount())
            Q_EMIT pageChanged(m_page + 1);
    });
    controlsLayout->addWidget(m_prev);
    m_pagesLayout = new QHBoxLayout();
    m_pagesLayout->setSpacing(4);
    controlsLayout->addLayout(m_pagesLayout);
    controlsLayout->addWidget(m_next);

    // Needs m_pagesLayout, because it puts the first page button there. The outer layout stays
    // empty until arrange() fills it.
    rebuild();
    arrange();
}

// Division rounded up: 101 items at 50 a page give 150 / 50 = 3, and 100 items give 149 / 50 = 2.
// An empty list still counts as one page, so the row has a button 1.
int TablePaginationBar::pageCount(int totalItems, int pageSize)
{
    if (totalItems <= 0 || pageSize <= 0)
        return 1;
    return (totalItems + pageSize - 1) / pageSize;
}

// Up to 7 pages are all listed. Beyond that the row is the first page, the current one with its
// neighbours, and the last: page 5 of 10 gives 1 ... 4 5 6 ... 10, and page 1 gives 1 2 ... 10.
// With the current page in range, the row has at most 7 items.
QList<int> TablePaginationBar::pageItems(int count, int p)
{
    QList<int> items;
    if (count <= 7) {
        for (int i = 1; i <= count; ++i)
            items << i;
        return items;
    }
    items << 1;
    if (p > 3)
        items << ellipsis;
    // Both ends are clamped to 2 and count - 1, because the first and last page are added on their
    // own and would otherwise appear twice. On page 10 of 10 both come to 9.
    const int from = std::max(2, std::min(p - 1, count - 1));
    const int to = std::max(2, std::min(p + 1, count - 1));
    for (int i = from; i <= to; ++i)
        items << i;
    if (p < count - 2)
        items << ellipsis;
    items << count;
    return items;
}

QString TablePaginationBar::rangeText(int n, int p, int s)
{
    if (n <= 0)
        return QStringLiteral("No entries found");
    // 64-bit, as page times size can exceed an int. Page 3 of 120 items at 50 a page starts at 2 *
    // 50 + 1 = 101 and ends at 120, the smaller of 120 and 150.
    const qint64 first = qint64(p - 1) * s + 1;
    const qint64 last = std::min<qint64>(n, qint64(p) * s);
    return QStringLiteral("Showing %1 to %2 of %3 entries").arg(first).arg(last).arg(n);
}

void TablePaginationBar::setTotalItems(int total) { setState(total, m_page, m_pageSize); }
void TablePaginationBar::setCurrentPage(int page) { setState(m_total, page, m_pageSize); }
void TablePaginationBar::setPageSize(int size) { setState(m_total, m_page, size); }

// A negative total becomes 0 and a page size that is not positive becomes the default. The page is
// kept as given, so the caller has to keep it between 1 and pageCount().
void TablePaginationBar::setState(int totalItems, int currentPage, int pageSize)
{
    if (totalItems == m_total && currentPage == m_page && pageSize == m_pageSize)
        return;
    m_total = std::max(0, totalItems);
    m_page = currentPage;
    m_pageSize = pageSize > 0 ? pageSize : defaultPageSize;
    rebuild();
}

void TablePaginationBar::addSlots(int wanted)
{
    // Places are made as the pages first need them (most lists have one page) and kept
    // after; a hidden one takes no room.
    while (m_slots.size() < wanted) {
        auto *button = new QPushButton(m_controls);
        button->setFixedSize(pageButtonSide, pageButtonSide);
        button->setCursor(Qt::PointingHandCursor);
        button->hide();
        // The number is looked up at the click, because rebuild() gives the same button other
        // pages over time; a captured number would go stale.
        connect(button, &QPushButton::clicked, this, [this, button] { Q_EMIT pageChanged(button->property("page").toInt()); });
        // Tab goes through the pages in order after Next, however late a place is made.
        QWidget::setTabOrder(m_slots.isEmpty() ? static_cast<QWidget *>(m_next) : m_slots.last().page, button);
        m_pagesLayout->addWidget(button);
        // The place's "..." until it is made: an empty item, as a hidden label is, so that
        // the row is laid out the same.
        m_pagesLayout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
        m_slots << Slot{button};
    }
}

QLabel *TablePaginationBar::dotsOf(int i)
{
    Slot &slot = m_slots[i];
    if (slot.dots)
        return slot.dots;
    // Most places only ever show a page: their "..." is made when first needed, after the
    // place's button.
    slot.dots = new QLabel(QStringLiteral("..."), m_controls);
    slot.dots->setFixedSize(20, pageButtonSide);
    slot.dots->setAlignment(Qt::AlignCenter);
    AppStyle::setTextRole(slot.dots, AppTheme::TextRole::caption, AppTheme::bodyPixelSize, QFont::Bold);
    slot.dots->setAccessibleName(tr("More pages"));
    slot.dots->hide();
    // The button's empty item sits right after it. The label takes over that index, so the order
    // of button and "..." stays the same for the places that follow. takeAt() hands the item over,
    // hence the delete.
    const int at = m_pagesLayout->indexOf(slot.page) + 1;
    delete m_pagesLayout->takeAt(at);
    m_pagesLayout->insertWidget(at, slot.dots);
    return slot.dots;
}

// Places are reused from left to right: place i shows item i of the row, as a button or as "...",
// and places beyond the row are hidden. The focus is noted before the relabelling and put back
// after it.
void TablePaginationBar::rebuild()
{
    const int count = pageCount();
    m_range->setText(rangeText(m_total, m_page, m_pageSize));
    m_chip->setText(QStringLiteral("Max %1 / page").arg(m_pageSize));
    m_chip->setAccessibleName(m_chip->text());
    m_prev->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < count);

    const QList<int> items = pageItems(count, m_page);
    addSlots(int(items.size()));
    // The buttons change their numbers under the keyboard focus: it follows its page.
    int focusedPage = 0;
    // Has to run before the loop below changes the "page" properties. 0 stands for no page button
    // having the focus.
    for (const Slot &slot : std::as_const(m_slots))
        if (slot.page->hasFocus())
            focusedPage = slot.page->property("page").toInt();
    int ellipsisIndex = 0;
    for (int i = 0; i < m_slots.size(); ++i) {
        const Slot &slot = m_slots[i];
        // A place beyond the row gets -1 and shows neither part. `ellipsis` is 0, so the test for
        // item <= 0 further down hides the button in both cases.
        const int item = i < items.size() ? items[i] : -1;
        if (item == ellipsis) {
            QLabel *dots = dotsOf(i);
            dots->setObjectName(QStringLiteral("pagerEllipsis%1").arg(++ellipsisIndex));
            dots->show();
        } else if (slot.dots) {
            slot.dots->hide();
            // Look-ups by name find only what is shown.
            slot.dots->setObjectName(QString());
        }
        if (item <= 0) {
            slot.page->hide();
            slot.page->setObjectName(QString());
            continue;
        }
        QPushButton *button = slot.page;
        const bool current = item == m_page;
        button->setProperty("page", item);
        button->setText(QString::number(item));
        button->setObjectName(QStringLiteral("pagerPage%1").arg(item));
        button->setAccessibleName(tr("Page %1").arg(item));
        button->setAccessibleDescription(current ? tr("Current page") : QString());
        button->setProperty("currentPage", current);
        AppStyle::setStyleProperty(button, "pager", current ? QStringLiteral("current") : QStringLiteral("page"));
        // The layout would only show it on the next turn of the event loop.
        button->show();
    }
    // Going from page 5 to 6 of 10 moves page 6 from the fifth place to the fourth, so the focus
    // moves one button to the left. If the page has left the row, the current page takes the
    // focus.
    if (focusedPage > 0) {
        QPushButton *target = nullptr;
        // Hidden places keep their old number, so visibility is checked too. It is asked relative
        // to the bar, which may not be on screen itself yet.
        for (const Slot &slot : std::as_const(m_slots))
            if (slot.page->isVisibleTo(this) && slot.page->property("page").toInt() == focusedPage)
                target = slot.page;
        for (const Slot &slot : std::as_const(m_slots))
            if (!target && slot.page->isVisibleTo(this) && slot.page->property("page").toInt() == m_page)
                target = slot.page;
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    }
    updateGeometry();
    // New page numbers change the width of the row, so whether the words still fit is decided
    // anew.
    fitControls();
}

// Empties the outer layout and fills it for the current form. Deleting a layout item leaves its
// widget alone, so m_info and m_controls live on and are added again.
void TablePaginationBar::arrange()
{
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    if (m_stacked) {
        m_layout->setDirection(QBoxLayout::TopToBottom);
        m_layout->setSpacing(8);
        m_layout->addWidget(m_info);
        m_layout->addWidget(m_controls, 0, Qt::AlignLeft);
    } else {
        m_layout->setDirection(QBoxLayout::LeftToRight);
        m_layout->setSpacing(10);
        // The stretch gives the spare width to the range text and keeps the controls at their own
        // size on the right.
        m_layout->addWidget(m_info, 1);
        m_layout->addWidget(m_controls, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    updateGeometry();
}

void TablePaginationBar::fitControls()
{
    // In a narrow bar the words of Prev and Next give way to their chevrons when the row
    // would not fit otherwise.
    auto wantCompact = [this] {
        if (!m_stacked)
            return false;
        // The words are put back before measuring. Measured without them, a compact row would seem
        // to fit and the words would return at a width too small for them.
        m_prev->setText(tr("Prev"));
        m_next->setText(tr("Next"));
        const int margins = m_layout->contentsMargins().left() + m_layout->contentsMargins().right();
        return m_controls->sizeHint().width() > width() - margins;
    };
    m_compactControls = wantCompact();
    // The buttons keep the accessible names set in the constructor, so they are still announced
    // when the words are gone.
    m_prev->setText(m_compactControls ? QString() : tr("Prev"));
    m_next->setText(m_compactControls ? QString() : tr("Next"));
    for (QPushButton *b : {m_prev, m_next})
        AppStyle::setStyleProperty(b, "compact", m_compactControls);
}

// Adds up the same spacings that arrange() sets, 8 stacked and 10 side by side; a change there has
// to be made here as well.
QSize TablePaginationBar::sizeHint() const
{
    const QMargins m = m_layout->contentsMargins();
    const QSize info = m_info->sizeHint();
    const QSize controls = m_controls->sizeHint();
    if (m_stacked)
        return QSize(std::max(info.width(), controls.width()) + m.left() + m.right(),
                     info.height() + 8 + controls.height() + m.top() + m.bottom());
    return QSize(info.width() + 10 + controls.width() + m.left() + m.right(),
                 std::max(info.height(), controls.height()) + m.top() + m.bottom());
}

// The fixed width lets a parent layout shrink the bar below what its contents ask for, which is
// how it gets narrow enough to stack. The height is that of the current form.
QSize TablePaginationBar::minimumSizeHint() const
{
    QSize hint = sizeHint();
    hint.setWidth(200);
    return hint;
}

void TablePaginationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A width of exactly 600 still stands side by side; 599 stacks.
    const bool stacked = width() < rowLayoutMinWidth;
    if (stacked != m_stacked) {
        m_stacked = stacked;
        arrange();
    }
    // Runs on every resize, as the room for the words changes within the stacked form too, and
    // after m_stacked is settled, which it reads.
    fitControls();
}

void TablePaginationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    const qreal radius = 10;
    // Square at the top and rounded at the bottom. A negative sweep runs clockwise: the first arc
    // goes from the right edge down to the bottom, the second from the bottom up to the left edge.
    QPainterPath shape;
    shape.moveTo(r.topLeft());
    shape.lineTo(r.topRight());
    shape.lineTo(r.right(), r.bottom() - radius);
    shape.arcTo(QRectF(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
    shape.lineTo(r.left() + radius, r.bottom());
    shape.arcTo(QRectF(r.left(), r.bottom() - 2 * radius, 2 * radius, 2 * radius), 270, -90);
    shape.closeSubpath();
    painter.fillPath(shape, AppTheme::subtleGround);
    painter.setPen(QPen(AppTheme::divider, 1));
    // At 0.5 the 1-pixel pen covers just the top pixel row instead of blurring over two.
    painter.drawLine(QPointF(r.left(), 0.5), QPointF(r.right(), 0.5));
}
