/*
 * Centres one content widget in a box of limited width, with padding that is either set or taken
 * from the window's width. The class has no layout: contentRect() computes the rectangle and
 * place() applies it on show, on resize, when a setter changes something and when the content asks
 * for a new size. The size hints add the same padding, so they agree with the placement. An event
 * filter on the top-level window catches width changes that alter the padding.
 */
#include "widgets/AdaptiveContainer.h"

#include "config/ResponsiveHelper.h"

#include <QEvent>

AdaptiveContainer::AdaptiveContainer(QWidget *child, qreal maxWidth, std::optional<QMargins> padding, QWidget *parent)
    : QWidget(parent), m_maxWidth(maxWidth), m_padding(padding)
{
    if (child)
        setChild(child);
}

void AdaptiveContainer::setChild(QWidget *child)
{
    // Without this check, setting the same widget again would schedule the content still in use
    // for deletion.
    if (m_child == child)
        return;
    // The old content is destroyed once control returns to the event loop, so one of its own
    // signal handlers may replace it.
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (child) {
        // Content made as this container's child is already in place; moving a loose tree
        // in would have the style sheet polish all of it again.
        if (child->parentWidget() != this)
            child->setParent(this);
        // Qt leaves a child hidden when it is added to a parent that is already visible.
        child->show();
    }
    updateGeometry();
    // Until shown there is nothing to place, and asking the content for its size now
    // would lay out a tree that is still being filled; the Show event places it.
    if (isVisible())
        place();
}

void AdaptiveContainer::setMaxWidth(qreal maxWidth)
{
    m_maxWidth = maxWidth;
    updateGeometry();
    place();
}

void AdaptiveContainer::setPadding(std::optional<QMargins> padding)
{
    m_padding = padding;
    updateGeometry();
    place();
}

QMargins AdaptiveContainer::defaultPaddingFor(qreal windowWidth)
{
    const int side = ResponsiveHelper::sidePadding(windowWidth);
    return QMargins(side, 12, side, 12);
}

QMargins AdaptiveContainer::effectivePadding() const
{
    // Set margins win even when they are all zero; only an unset value falls back to the window.
    if (m_padding)
        return *m_padding;
    return defaultPaddingFor(window()->width());
}

QRect AdaptiveContainer::contentRect(const QSize &containerSize) const
{
    // With a 1600 by 900 container, a largest width of 1400 and padding of 32 and 12, the box
    // starts at 100 and the content at 132, 1336 wide with 876 of height available.
    const QMargins pad = effectivePadding();
    // The padded content sits in a box no wider than the largest width.
    const int boxWidth = std::max(0, std::min(containerSize.width(), int(m_maxWidth)));
    const int left = (containerSize.width() - boxWidth) / 2;
    const int contentWidth = std::max(0, boxWidth - pad.left() - pad.right());
    const int available = std::max(0, containerSize.height() - pad.top() - pad.bottom());
    int height = available;
    // Content with an expanding vertical policy fills the height; other content gets the height it
    // wants, at least its minimum hint, cut to what is available.
    if (m_child && !(m_child->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag)) {
        const int wanted = m_child->hasHeightForWidth() ? m_child->heightForWidth(contentWidth)
                                                        : m_child->sizeHint().height();
        height = std::min(available, std::max(wanted, m_child->minimumSizeHint().height()));
    }
    return QRect(left + pad.left(), pad.top(), contentWidth, height);
}

QSize AdaptiveContainer::sizeHint() const
{
    const QMargins pad = effectivePadding();
    const QSize inner = m_child ? m_child->sizeHint() : QSize(0, 0);
    const int width = std::min(int(m_maxWidth), inner.width() + pad.left() + pad.right());
    return QSize(width, inner.height() + pad.top() + pad.bottom());
}

QSize AdaptiveContainer::minimumSizeHint() const
{
    const QMargins pad = effectivePadding();
    const QSize inner = m_child ? m_child->minimumSizeHint() : QSize(0, 0);
    return QSize(std::min(int(m_maxWidth), inner.width() + pad.left() + pad.right()),
                 inner.height() + pad.top() + pad.bottom());
}

bool AdaptiveContainer::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }

int AdaptiveContainer::heightForWidth(int width) const
{
    const QMargins pad = effectivePadding();
    if (!m_child)
        return pad.top() + pad.bottom();
    // Must match the width contentRect() gives, or wrapped content would report the wrong height.
    const int contentWidth = std::max(0, std::min(width, int(m_maxWidth)) - pad.left() - pad.right());
    return m_child->heightForWidth(contentWidth) + pad.top() + pad.bottom();
}

void AdaptiveContainer::place()
{
    if (m_child)
        m_child->setGeometry(contentRect(size()));
}

void AdaptiveContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool AdaptiveContainer::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        watchWindow();
        place();
        break;
    case QEvent::LayoutRequest:
        // The content asked for another size.
        updateGeometry();
        place();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void AdaptiveContainer::watchWindow()
{
    QWidget *top = window();
    // A container that is itself the window is already covered by resizeEvent().
    if (top == m_watchedWindow || top == this)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = top;
    top->installEventFilter(this);
    // Connections to earlier windows stay, so only the loss of the current one clears the pointer.
    connect(top, &QObject::destroyed, this, [this](QObject *gone) {
        if (gone == m_watchedWindow)
            m_watchedWindow = nullptr;
    });
}

bool AdaptiveContainer::eventFilter(QObject *watched, QEvent *event)
{
    // The padding follows the window's width class, not the container's own width.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize) {
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, event);
}
