/*
 * Runs a callback once after the first paint, using an event filter that posts a low-priority
 * event to itself. The watcher belongs to the widget, or to the application when there is none, so
 * it is destroyed with that owner, and it deletes itself once the callback has run.
 */
#include "widgets/AfterFirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget *widget, std::function<void()> work)
        : QObject(widget ? static_cast<QObject *>(widget) : qApp), m_watched(widget ? static_cast<QObject *>(widget) : qApp),
          m_work(std::move(work))
    {
        m_watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window's pass starts with its update request and paints its widgets inside it.
        const bool painting = event->type() == QEvent::Paint || (event->type() == QEvent::UpdateRequest && watched == m_watched);
        // Installed on the application, the filter sees events for other objects too, so those
        // that are not widgets are skipped.
        if (painting && watched->isWidgetType() && !m_seen) {
            m_seen = true;
            m_watched->removeEventFilter(this);
            // After the whole pass, and behind whatever else that pass has queued.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
        }
        // Lets the event through, so the paint itself still happens.
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_work();
        deleteLater();
        return true;
    }

private:
    QObject *m_watched;
    std::function<void()> m_work;
    bool m_seen = false;
};

} // namespace

void afterFirstPaint(QWidget *widget, std::function<void()> work)
{
    new FirstPaintWatch(widget, std::move(work));
}
