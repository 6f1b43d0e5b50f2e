/*
 * Builds a panel that slides up from the bottom of its window, scrolls its content and can be
 * dragged down to close. open() creates the sheet, gives it the content and then opens the
 * overlay. geometryAt() works out the panel's rectangle from the opening progress and the drag
 * offset, both for the moving panel and for its resting place. The sheet filters the events of its
 * handle and its content, so a drag and a change in the content's size both end in relayout().
 */
#include "widgets/BottomSheet.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The white panel with rounded top corners; its handle is drawn by the handle strip.
class SheetPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        const qreal radius = BottomSheet::topRadius;
        QPainterPath shape;
        // The outline runs clockwise from the bottom left. Each arc is a quarter of a circle in a
        // square two radii wide, and the bottom corners stay square where the panel meets the
        // window's edge.
        shape.moveTo(r.left(), r.bottom());
        shape.lineTo(r.left(), r.top() + radius);
        shape.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
        shape.lineTo(r.right() - radius, r.top());
        shape.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
        shape.lineTo(r.right(), r.bottom());
        shape.closeSubpath();
        painter.fillPath(shape, AppTheme::surface);
    }
};

// Only paints the grip and shows the cursor; the sheet follows the drag through its event filter.
// In a strip 400 pixels wide the 40-pixel bar starts at x = 180.
class DragHandle : public QWidget {
public:
    explicit DragHandle(QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(22);
        setCursor(Qt::SizeVerCursor);
        setToolTip(QObject::tr("Drag down to close"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::scrollHandle);
        painter.drawRoundedRect(QRectF((width() - 40) / 2.0, 10, 40, 4), 2, 2);
    }
};

} // namespace

BottomSheet *BottomSheet::open(QWidget *context, QWidget *content)
{
    auto *sheet = new BottomSheet(context);
    sheet->setSheetContent(content);
    sheet->ModalOverlay::open();
    return sheet;
}

BottomSheet::BottomSheet(QWidget *context)
    : ModalOverlay(context), m_panel(new SheetPanel(this)), m_handle(new DragHandle(m_panel)),
      m_scroll(new QScrollArea(m_panel))
{
    setObjectName(QStringLiteral("bottomSheet"));
    m_panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    m_panel->setProperty("overlayShadow", true);
    m_panel->setProperty("overlayShadowRadius", topRadius);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_handle);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppStyle::setStyleProperty(m_scroll, "surface", QStringLiteral("clear"));
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    m_handle->installEventFilter(this);
    setContent(m_panel);
}

void BottomSheet::setSheetContent(QWidget *content)
{
    m_inner = content;
    if (content) {
        content->setAutoFillBackground(false);
        content->installEventFilter(this);
    }
    m_scroll->setWidget(content);
    // QScrollArea::setWidget() turns the content's background filling on, so it has to be turned
    // off after that call for the panel's white to show through.
    if (m_scroll->widget())
        m_scroll->widget()->setAutoFillBackground(false);
    relayout();
}

QRect BottomSheet::panelRect() const { return m_panel->geometry(); }

QRect BottomSheet::contentGeometry() const { return geometryAt(presence(), m_dragOffset); }

// The height is the handle plus the content, at most the window less topGap and never below 0. In
// a window 1000 by 800, content 900 high wants 922 with the handle and gets 776: at presence 1 the
// panel is 640 wide at x = 180, y = 24, and at presence 0.5 its top is at 412. An upward drag
// gives a negative offset, which counts as 0.
QRect BottomSheet::geometryAt(qreal presence, qreal dragOffset) const
{
    const int width = std::min(this->width(), maxSheetWidth);
    int wanted = m_handle->height();
    if (m_inner) {
        const int innerWidth = width;
        wanted += m_inner->hasHeightForWidth() ? m_inner->heightForWidth(innerWidth) : m_inner->sizeHint().height();
    }
    const int height = std::max(0, std::min(wanted, this->height() - topGap));
    // Rises from below as the sheet opens; follows the handle while it is dragged.
    const int top = this->height() - int(height * presence) + int(std::max<qreal>(0, dragOffset));
    return QRect((this->width() - width) / 2, top, width, height);
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_inner && event->type() == QEvent::LayoutRequest) {
        // The content grew or shrank (a message box appeared, the step changed).
        relayout();
    }
    if (watched == m_handle) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() == Qt::LeftButton)
                m_dragStartY = e->globalPosition().y();
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragStartY) {
                // Measured in global coordinates, because the handle moves with the panel and a
                // position local to it would shift during the drag.
                m_dragOffset = static_cast<QMouseEvent *>(event)->globalPosition().y() - *m_dragStartY;
                relayout();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragStartY) {
                // Closing takes a drag of more than 30% of the panel's height: over 150 pixels for
                // a panel of 500. On closing, the offset is kept, so contentGeometry() still
                // counts it and the panel does not jump back up first.
                const bool closeIt = m_dragOffset > m_panel->height() * 0.3;
                m_dragStartY.reset();
                if (closeIt) {
                    dismiss();
                } else {
                    m_dragOffset = 0;
                    relayout();
                }
                return true;
            }
            break;
        default:
            break;
        }
    }
    return ModalOverlay::eventFilter(watched, event);
}
