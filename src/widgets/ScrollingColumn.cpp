/*
 * Builds a scroll area, a centring row inside its page and a width-limited column whose vertical
 * layout callers fill. The resize follower is a child of the viewport it watches, so it and its
 * callback go when the viewport does.
 */
#include "widgets/ScrollingColumn.h"

#include "widgets/PageScroll.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

class ResizeFollower : public QObject {
public:
    ResizeFollower(QWidget *viewport, std::function<void()> arrange) : QObject(viewport), m_arrange(std::move(arrange))
    {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && !m_scheduled) {
            m_scheduled = true;
            QMetaObject::invokeMethod(this, [this] {
                // Cleared before the call, so a resize that the arranging itself causes queues
                // another run.
                m_scheduled = false;
                m_arrange();
            }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_arrange;
    bool m_scheduled = false;
};

} // namespace

void ScrollingColumn::arrangeOnResize(std::function<void()> arrange) const { new ResizeFollower(scroll->viewport(), std::move(arrange)); }

ScrollingColumn::ScrollingColumn(QWidget *page, const QString &name, int maxWidth, const QMargins &margins, int spacing, bool alignTop)
{
    const PageScroll whole(page, name);
    scroll = whole.scroll;
    QWidget *inner = whole.page;
    auto *centre = new QHBoxLayout(inner);
    centre->setContentsMargins(margins);
    column = new QWidget(inner);
    column->setObjectName(name + QStringLiteral("Column"));
    // maxWidth includes the margins: 800 with 20 on each side leaves a column of 760.
    column->setMaximumWidth(maxWidth - margins.left() - margins.right());
    // Ignored drops the column's width hint, so wide blocks do not widen the page.
    column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    blocks = new QVBoxLayout(column);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(spacing);
    // Aligned to the top, the column keeps its own height; otherwise it fills the height of the
    // row.
    if (alignTop)
        centre->addWidget(column, 0, Qt::AlignTop);
    else
        centre->addWidget(column);
}
