/*
 * Brings mouse, keyboard and assistive technology together in tap(), which emits tapped() and then
 * runs onTapped(). Nothing answers until setTappable(true), which also sets the cursor and the
 * focus policy. Pointer and focus events separately drive one animated highlight level that
 * subclasses read when they paint. A tap may delete the surface, so the event handlers touch no
 * member after it.
 */
#include "widgets/TappableSurface.h"

#include "widgets/RippleEffect.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

// A tappable surface is a button to assistive technology; one that is not is a plain
// client area, as any widget.
class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(TappableSurface *surface) : QAccessibleWidget(surface, QAccessible::Client) {}

    // Worked out at each call, because a surface can become tappable, or stop being so, after this
    // object was made.
    QAccessible::Role role() const override { return surface()->isTappable() ? QAccessible::Button : QAccessible::Client; }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (surface()->isTappable())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && surface()->isTappable())
            surface()->tap();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    TappableSurface *surface() const { return static_cast<TappableSurface *>(widget()); }
};

// A subclass is first asked for under its own name and gets null here; the match comes when the
// search reaches TappableSurface. That makes the cast hold and covers subclasses without naming
// them.
QAccessibleInterface *surfaceAccessible(const QString &className, QObject *object)
{
    // Asked for each class of the object's line, most derived first.
    if (className == QLatin1String("TappableSurface") && object && object->isWidgetType())
        return new SurfaceAccessible(static_cast<TappableSurface *>(object));
    return nullptr;
}

bool isTapKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

} // namespace

TappableSurface::TappableSurface(QWidget *parent) : QWidget(parent), m_ripple(new RippleEffect(this))
{
    // A function-local static, so the factory is installed once, with the first surface made.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(surfaceAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setFocusPolicy(Qt::NoFocus);

    m_highlight.setDuration(highlightMs);
    connect(&m_highlight, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_highlightLevel = v.toReal();
        update();
    });
}

void TappableSurface::setTappable(bool tappable)
{
    m_tappable = tappable;
    if (tappable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    // Drops a press under way, so that letting go of the button afterwards does not tap.
    if (!tappable)
        m_pressed = false;
    update();
}

void TappableSurface::setHoverHighlight(bool on) { m_hoverHighlight = on; }

void TappableSurface::tap()
{
    if (!m_tappable)
        return;
    // A receiver of tapped() may delete this surface; the guarded pointer then turns null and the
    // virtual call is skipped.
    QPointer<TappableSurface> self(this);
    Q_EMIT tapped();
    if (self)
        onTapped();
}

void TappableSurface::paintRipple(QPainter &painter, const QPainterPath &shape, const QColor &color) const
{
    m_ripple->paint(painter, shape, color);
}

void TappableSurface::mousePressEvent(QMouseEvent *event)
{
    if (m_tappable && event->button() == Qt::LeftButton && tapArea().contains(event->position())) {
        m_pressed = true;
        m_ripple->press(event->position());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TappableSurface::mouseReleaseEvent(QMouseEvent *event)
{
    // The press is closed and the event accepted before tap(), while the surface surely exists.
    // Dragging out of the tap area before letting go cancels the tap.
    if (m_pressed && event->button() == Qt::LeftButton) {
        m_pressed = false;
        m_ripple->release();
        event->accept();
        if (tapArea().contains(event->position()))
            tap(); // may delete this surface
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TappableSurface::keyPressEvent(QKeyEvent *event)
{
    // Repeats are left out, so a key held down taps once.
    if (m_tappable && !event->isAutoRepeat() && isTapKey(event)) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TappableSurface::animateHighlight(bool on)
{
    if (!m_hoverHighlight)
        return;
    m_highlight.stop();
    // Starts from the present level, so a change of direction halfway, say at 0.4, runs on from
    // there without a jump.
    m_highlight.setStartValue(m_highlightLevel);
    m_highlight.setEndValue(on ? 1.0 : 0.0);
    m_highlight.start();
}

void TappableSurface::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    animateHighlight(true);
}

void TappableSurface::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Pointer and focus share one highlight: it fades when the pointer leaves only if the focus is
    // elsewhere, and focusOutEvent() makes the matching check for the pointer.
    if (!hasFocus())
        animateHighlight(false);
}

void TappableSurface::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    animateHighlight(true);
}

void TappableSurface::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (!underMouse())
        animateHighlight(false);
}
