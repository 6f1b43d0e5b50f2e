/*
 * Keeps the room of a vertical scroll bar steady and lets a layout beside the scroll area match
 * it. A follower filters the viewport's events and, at each resize, measures what the viewport
 * leaves free on the right and adds it to the layout's margin. It is a child of the layout and is
 * deleted with it.
 */
#include "widgets/ScrollGutter.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Sets the layout's right margin each time the viewport changes its width (the window, or a
// scroll bar that comes and goes where the gutter is not kept).
class ScrollGutterFollower : public QObject {
public:
    ScrollGutterFollower(QScrollArea *scroll, QBoxLayout *layout)
        : QObject(layout), m_scroll(scroll), m_layout(layout), m_ownRight(layout->contentsMargins().right())
    {
        scroll->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && m_scroll)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        // QRect::right() is the last pixel inside, hence the 1: a 400 wide area whose viewport
        // covers 0 to 387 gives 12.
        const int gutter = std::max(0, m_scroll->width() - (m_scroll->viewport()->geometry().right() + 1));
        QMargins margins = m_layout->contentsMargins();
        if (margins.right() == m_ownRight + gutter)
            return;
        margins.setRight(m_ownRight + gutter);
        m_layout->setContentsMargins(margins);
    }

    QPointer<QScrollArea> m_scroll;
    QBoxLayout *m_layout;
    // Read once at construction; adding to the current margin instead would make it grow at each
    // change.
    int m_ownRight;
};

} // namespace

void ScrollGutter::keep(QScrollArea *scroll)
{
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar *bar = scroll->verticalScrollBar();
    // rangeChanged reports only later changes, so the present range is applied here.
    bar->setEnabled(bar->maximum() > bar->minimum());
    QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar](int min, int max) { bar->setEnabled(max > min); });
}

void ScrollGutter::follow(QScrollArea *scroll, QBoxLayout *layout) { new ScrollGutterFollower(scroll, layout); }
