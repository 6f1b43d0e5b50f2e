#include "widgets/list/RecordTableView.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/LayoutSettle.h"

#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <cmath>
#include <utility>

namespace {

// The header row drawn by hand: the application's style sheet gives headers a light look
// that this table does not have.
class RecordHeaderView : public QHeaderView {
public:
    explicit RecordHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        // The width rule decides; the style's minimum would widen a narrow first column.
        setMinimumSectionSize(1);
        setSectionsClickable(false);
        setHighlightSections(false);
        setFixedHeight(RecordTableView::headerHeight);
        AppStyle::setStyleProperty(this, "surface", QStringLiteral("clear"));
    }
    QFont font = AppTheme::font(10, QFont::ExtraBold);
    QColor ground = AppTheme::tableHeading;
    QColor text = AppTheme::onTableHeading;

    // The row stands at its fixed height whatever it proposes; the base class would measure
    // every heading's text through the style sheet to propose one, each time the table lays
    // itself out.
    QSize sizeHint() const override { return QSize(length(), RecordTableView::headerHeight); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), ground);
        p.end();
        QHeaderView::paintEvent(event);
    }
    void paintSection(QPainter *painter, const QRect &rect, int section) const override
    {
        painter->save();
        painter->fillRect(rect, ground);
        const auto align = model() ? model()->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                                   : Qt::Alignment();
        // Centred headings may use the whole column; the others line up with their cells.
        const int pad = RecordTableView::headingPadding;
        const QRect r = align & Qt::AlignHCenter ? rect : rect.adjusted(pad, 0, -pad, 0);
        painter->setFont(font);
        painter->setPen(text);
        const QString label = model() ? model()->headerData(section, Qt::Horizontal).toString() : QString();
        painter->drawText(r, int(align ? align : Qt::AlignLeft | Qt::AlignVCenter), label);
        painter->restore();
    }
};

// The region of a table of `size` inside its rounded frame. A page is laid out more than
// once as it first shows, and the tables of the pages share their sizes: a region, slow to
// work out from the frame's outline, is kept for each size met.
QRegion recordTableMask(const QSize &size)
{
    static QHash<quint64, QRegion> kept;
    const quint64 key = (quint64(quint32(size.width())) << 32) | quint32(size.height());
    const auto found = kept.constFind(key);
    if (found != kept.cend())
        return *found;
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), RecordTableView::cornerRadius, RecordTableView::cornerRadius);
    const QRegion region(path.toFillPolygon().toPolygon());
    // A window dragged through many sizes leaves no trail.
    if (kept.size() >= 64)
        kept.clear();
    kept.insert(key, region);
    return region;
}

} // namespace

RecordTableView::RecordTableView(QWidget *parent) : QTableView(parent)
{
    setHorizontalHeader(new RecordHeaderView(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab leaves the table; the arrow keys move between rows.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    // The rule of QTableView[surface="records"] draws the frame with corners of cornerRadius.
    AppStyle::setStyleProperty(this, "surface", QStringLiteral("records"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The vertical scroll bar comes and goes with the rows: the columns follow it.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &RecordTableView::scheduleFit);
}

void RecordTableView::setColumnWidthRule(WidthRule rule)
{
    m_widthRule = std::move(rule);
    m_widthsChanged = true;
    m_minimumContentWidth = 0;
    if (m_widthRule)
        for (qreal w : m_widthRule(0))
            m_minimumContentWidth += int(std::round(w));
    scheduleFit();
}

void RecordTableView::setFitsRows(bool fits)
{
    m_fitsRows = fits;
    setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, fits ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    scheduleFit();
}

void RecordTableView::setFixedRowHeight(int height)
{
    m_fixedRowHeight = std::max(0, height);
    if (m_fixedRowHeight > 0)
        verticalHeader()->setDefaultSectionSize(m_fixedRowHeight);
    m_widthsChanged = true;
    scheduleFit();
}

void RecordTableView::setHeaderLook(const QFont &font, const QColor &ground, const QColor &text)
{
    auto *header = static_cast<RecordHeaderView *>(horizontalHeader());
    header->font = font;
    header->ground = ground;
    header->text = text;
    header->viewport()->update();
}

int RecordTableView::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void RecordTableView::setModel(QAbstractItemModel *model)
{
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QTableView::setModel(model);
    if (!model)
        return;
    // Row heights follow the content. Only the rows that came or changed are measured, at
    // once, so that they are drawn at their height the first time rather than drawn and
    // laid out again; the columns and the table's own height follow once per burst.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { rowsChanged(0, this->model()->rowCount() - 1); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { rowsChanged(0, this->model()->rowCount() - 1); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) { rowsChanged(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RecordTableView::scheduleFit);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) { rowsChanged(topLeft.row(), bottomRight.row()); });
    m_widthsChanged = true;
    fit();
}

// Moving between rows keeps the sideways scroll; only moving to another column brings
// that column into view.
void RecordTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const int x = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.isValid() && index.column() == m_scrolledColumn)
        horizontalScrollBar()->setValue(x);
    m_scrolledColumn = index.column();
}

void RecordTableView::scheduleFit()
{
    if (m_fitScheduled)
        return;
    m_fitScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        m_fitScheduled = false;
        fit();
    }, Qt::QueuedConnection);
}

void RecordTableView::fit()
{
    const int frame = 1;
    int inner = std::max(0, width() - 2 * frame);
    // Beside the vertical scroll bar the columns have its width less; taking it too added
    // a sideways scroll of just that much.
    if (!m_fitsRows && verticalScrollBar()->isVisibleTo(this))
        inner = std::max(0, inner - verticalScrollBar()->width());
    const int columns = model() ? model()->columnCount() : 0;
    if (inner != m_fittedInner || columns != m_fittedColumns) {
        m_fittedInner = inner;
        m_fittedColumns = columns;
        m_widthsChanged = true;
    }
    if (m_widthsChanged && m_widthRule && model()) {
        const QList<qreal> widths = headingsKeptWhole(m_widthRule(inner));
        // Rounded edges, so that the columns end exactly where the rule's sum does.
        qreal x = 0;
        int left = 0;
        for (int c = 0; c < widths.size() && c < model()->columnCount(); ++c) {
            x += widths[c];
            const int right = int(std::round(x));
            setColumnWidth(c, right - left);
            left = right;
        }
    }

    if ((m_widthsChanged || m_rowsUnmeasured) && model()) {
        // Cells may wrap: new widths may give the rows other heights.
        m_widthsChanged = false;
        measureRows(0, model()->rowCount() - 1);
    }
    int rowsHeight = 0;
    if (model())
        rowsHeight = m_fixedRowHeight > 0 ? model()->rowCount() * m_fixedRowHeight : verticalHeader()->length();
    if (!m_fitsRows)
        return;
    int columnsWidth = 0;
    if (model())
        for (int c = 0; c < model()->columnCount(); ++c)
            columnsWidth += columnWidth(c);
    const int bar = columnsWidth > inner ? horizontalScrollBar()->sizeHint().height() : 0;
    const int wanted = 2 * frame + headerHeight + rowsHeight + bar;
    if (wanted != m_height || height() != wanted) {
        m_height = wanted;
        setFixedHeight(wanted);
        updateGeometry();
        settlePage();
    }
}

void RecordTableView::settlePage()
{
    // The page around a table that stands as tall as its rows takes their new height before
    // the next frame, which then draws them once, in place. Not from within a resize: a
    // layout above is placing the table.
    if (!m_resizing)
        ::settleLayoutsAbove(this);
}

QList<qreal> RecordTableView::headingsKeptWhole(QList<qreal> widths) const
{
    // A heading is never cut: a column narrower than its heading takes the difference from
    // the columns with room to spare, else the table grows and scrolls sideways.
    const auto *header = static_cast<const RecordHeaderView *>(horizontalHeader());
    const QFontMetricsF metrics(header->font);
    const int columns = std::min<int>(widths.size(), model()->columnCount());
    QList<qreal> needs(columns, 0);
    qreal missing = 0;
    qreal spare = 0;
    for (int c = 0; c < columns; ++c) {
        const QString label = model()->headerData(c, Qt::Horizontal).toString();
        // The padding the heading is drawn in (paintSection) and a pixel for rounding.
        needs[c] = label.isEmpty() ? 0 : std::ceil(metrics.horizontalAdvance(label)) + 2 * headingPadding + 1;
        if (widths[c] < needs[c])
            missing += needs[c] - widths[c];
        else
            spare += widths[c] - needs[c];
    }
    if (missing <= 0)
        return widths;
    const qreal taken = std::min(missing, spare);
    for (int c = 0; c < columns; ++c) {
        if (widths[c] < needs[c])
            widths[c] = needs[c];
        else if (spare > 0)
            widths[c] -= (widths[c] - needs[c]) * taken / spare;
    }
    return widths;
}

void RecordTableView::rowsChanged(int first, int last)
{
    measureRows(first, last);
    // The view lays itself out on the next turn of the event loop and draws everything
    // again then; done now, the rows are drawn once, already in place.
    executeDelayedItemsLayout();
    scheduleFit();
}

void RecordTableView::measureRows(int first, int last)
{
    if (!model() || m_fixedRowHeight > 0)
        return;
    // Rows that come or change while the table is hidden (its list still loading, another
    // tab shown, a page not yet shown) would be measured at widths it has not taken yet,
    // and again when it shows: measured once, as it shows.
    if (!isVisible()) {
        m_rowsUnmeasured = true;
        return;
    }
    if (std::exchange(m_rowsUnmeasured, false)) {
        first = 0;
        last = model()->rowCount() - 1;
    }
    first = std::max(0, first);
    last = std::min(last, model()->rowCount() - 1);
    if (first > last)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int columns = model()->columnCount();
    for (int r = first; r <= last; ++r) {
        int h = 1;
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model()->index(r, c);
            option.rect = QRect(0, 0, columnWidth(c), 1);
            h = std::max(h, itemDelegateForIndex(index)->sizeHint(option, index).height());
        }
        if (rowHeight(r) != h)
            setRowHeight(r, h);
    }
    // Rows come in at the default height: when the whole list shares one, the rows of the
    // next page already have it and are not laid out and drawn a second time. (A new
    // default resizes every row to it, so only then.)
    const int common = rowHeight(0);
    if (common == verticalHeader()->defaultSectionSize())
        return;
    for (int r = 1, rows = model()->rowCount(); r < rows; ++r)
        if (rowHeight(r) != common)
            return;
    verticalHeader()->setDefaultSectionSize(common);
}

QSize RecordTableView::sizeHint() const { return QSize(std::max(m_minimumContentWidth + 2, 100), m_height); }

QSize RecordTableView::minimumSizeHint() const { return QSize(100, m_fitsRows ? m_height : headerHeight * 2); }

void RecordTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    const bool resizing = std::exchange(m_resizing, true);
    fit();
    m_resizing = resizing;
    // The rounded frame clips the header and rows it holds.
    setMask(recordTableMask(size()));
}

void RecordTableView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // Before the first paint, so that the rows are drawn at their heights.
    if (m_rowsUnmeasured)
        fit();
}

void RecordTableView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Another font or style gives the cells other heights.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_widthsChanged = true;
        scheduleFit();
    }
}

void RecordTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!model())
        return;
    QPainter p(viewport());
    // A light line under every row in sight; a long list would walk all its rows.
    const int rows = model()->rowCount();
    const int right = horizontalHeader()->length() - horizontalOffset();
    p.setPen(QPen(AppTheme::mutedGround, 1));
    // On whole device pixels a line of one pixel is that row of pixels: filled as a strip, it
    // is the same line drawn without walking it pixel by pixel.
    const bool strips = right >= 0 && p.deviceTransform().type() <= QTransform::TxTranslate;
    const int top = rowAt(0);
    const int bottom = rowAt(viewport()->height());
    for (int r = std::max(0, top), end = bottom < 0 ? rows : bottom + 1; r < end; ++r) {
        const int y = rowViewportPosition(r) + rowHeight(r) - 1;
        if (y < 0 || y > viewport()->height())
            continue;
        if (strips)
            p.fillRect(QRect(0, y, right + 1, 1), AppTheme::mutedGround);
        else
            p.drawLine(0, y, right, y);
    }
    // The row that has the keyboard focus.
    const int current = currentRow();
    if (hasFocus() && current >= 0) {
        p.setPen(QPen(AppTheme::primary, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(-horizontalOffset(), rowViewportPosition(current), horizontalHeader()->length(), rowHeight(current))
                       .adjusted(0, 0, -1, -1));
    }
}

void RecordTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    viewport()->update();
}

void RecordTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    viewport()->update();
}

void RecordTableView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void RecordTableView::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    const int row = indexAt(event->position().toPoint()).row();
    if (row != m_hoveredRow) {
        m_hoveredRow = row;
        viewport()->update();
    }
}

void RecordTableView::leaveEvent(QEvent *event)
{
    QTableView::leaveEvent(event);
    if (m_hoveredRow != -1) {
        m_hoveredRow = -1;
        viewport()->update();
    }
}
