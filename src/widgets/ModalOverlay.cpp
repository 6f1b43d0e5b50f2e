/*
 * Covers a window with a dimmed layer that holds one content widget and reports a single answer.
 * open() remembers the focus and runs m_transition from 0 to 1; each step lands in m_presence,
 * which scales the painting and triggers a new layout. done() and dismiss() both go through
 * finish(), which sets m_finished, gives the focus back, fades out and emits the signal. outcome()
 * turns that signal into something a coroutine can await, and the destructor emits it if nothing
 * else has.
 */
#include "widgets/ModalOverlay.h"

#include "config/AppTheme.h"

#include <QApplication>
#include <QCoroTask>
#include <coroutine>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

ModalOverlay::ModalOverlay(QWidget *context)
    : QWidget(context ? context->window() : nullptr)
{
    setObjectName(QStringLiteral("modalOverlay"));
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    // The filter lets the layer follow the window's size; without a parent there is nothing to
    // cover, and relayout() leaves the layer's own geometry alone.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    m_transition.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_presence = v.toReal();
        // Laid out again at each step because contentGeometry() is virtual and an override may
        // depend on presence().
        relayout();
        update();
    });
}

ModalOverlay::~ModalOverlay()
{
    // Whoever waits for an answer gets none when the window takes the layer down with it.
    if (!m_finished) {
        m_finished = true;
        Q_EMIT finished(std::nullopt);
    }
}

void ModalOverlay::setContent(QWidget *content)
{
    m_content = content;
    if (content) {
        content->setParent(this);
        // setParent() hides a widget, so it has to be shown again explicitly.
        content->show();
    }
    relayout();
}

void ModalOverlay::setPlacement(std::function<QRect(const QSize &)> placement)
{
    m_placement = std::move(placement);
    relayout();
}

QRect ModalOverlay::contentGeometry() const
{
    if (!m_content)
        return QRect();
    if (m_placement)
        return m_placement(size());
    // A hint larger than the layer is cut to fit: in a 1000x700 layer a hint of 400x900 becomes
    // 400x700, placed at (300, 0).
    QSize hint = m_content->sizeHint().boundedTo(size());
    return QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint);
}

void ModalOverlay::relayout()
{
    // The layer's own size comes first, since contentGeometry() reads it.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    if (m_content)
        m_content->setGeometry(contentGeometry());
}

void ModalOverlay::open()
{
    // Must be read before focusFirst() moves the focus; finish() returns it there if the widget
    // still exists.
    m_previousFocus = QApplication::focusWidget();
    relayout();
    show();
    raise();
    focusFirst();
    const int ms = transitionMs();
    if (ms > 0) {
        m_transition.stop();
        m_transition.setDuration(ms);
        m_transition.setStartValue(0.0);
        m_transition.setEndValue(1.0);
        m_transition.start();
    } else {
        // No animation runs here to deliver the final value, so it is set by hand.
        m_presence = 1;
        relayout();
    }
}

void ModalOverlay::focusFirst()
{
    if (m_content) {
        const auto candidates = m_content->findChildren<QWidget *>();
        for (QWidget *w : candidates) {
            // The first control to use, not a close box or the frame of a scrolling area.
            if (w->property("skipInitialFocus").toBool() || qobject_cast<QScrollArea *>(w))
                continue;
            // Tests the Tab bit: StrongFocus passes, ClickFocus alone does not. Visibility is
            // judged relative to the layer.
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) {
                w->setFocus(Qt::PopupFocusReason);
                return;
            }
        }
    }
    // With no suitable control the layer itself takes the focus, so that Escape still reaches
    // keyPressEvent().
    setFocus(Qt::PopupFocusReason);
}

void ModalOverlay::done(const QVariant &value) { finish(value); }
void ModalOverlay::dismiss() { finish(std::nullopt); }

void ModalOverlay::finish(std::optional<QVariant> result)
{
    if (m_finished)
        return;
    // Set before the focus moves and the signal goes out, so that a handler calling done() or
    // dismiss() again returns at once and the first answer stands.
    m_finished = true;
    m_result = result;
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::PopupFocusReason);
    // Closed for good at once; only the picture fades.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int ms = transitionMs();
    if (ms > 0 && isVisible()) {
        m_transition.stop();
        m_transition.setDuration(ms);
        // Starts from the presence reached so far: a layer closed at 0.4 of its opening fades from
        // 0.4 instead of jumping to full.
        m_transition.setStartValue(m_presence);
        m_transition.setEndValue(0.0);
        // Connected only on closing, as the end of the opening must not hide the layer.
        connect(&m_transition, &QVariantAnimation::finished, this, [this] {
            hide();
            // Deferred deletion, because finish() can be running inside the layer's own mouse or
            // key handler.
            deleteLater();
        });
        m_transition.start();
    } else {
        hide();
        deleteLater();
    }
    // Goes out without waiting for the fade, so receivers may run while the layer is still
    // visible.
    Q_EMIT finished(result);
}

ModalOverlay *ModalOverlay::enclosing(const QWidget *widget)
{
    // Starts at the widget itself, so a layer passed in finds itself; null gives null.
    for (QObject *o = const_cast<QWidget *>(widget); o; o = o->parent()) {
        if (auto *overlay = qobject_cast<ModalOverlay *>(o))
            return overlay;
    }
    return nullptr;
}

QList<ModalOverlay *> ModalOverlay::openOver(const QWidget *widget)
{
    QList<ModalOverlay *> open;
    if (!widget)
        return open;
    const auto all = widget->window()->findChildren<ModalOverlay *>(QString(), Qt::FindDirectChildrenOnly);
    for (ModalOverlay *overlay : all) {
        // A closed layer remains a child of the window until its fade ends and it is deleted,
        // hence the check.
        if (!overlay->isFinished())
            open << overlay;
    }
    return open;
}

void ModalOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor dim = AppTheme::scrim;
    dim.setAlphaF(0.45 * m_presence);
    painter.fillRect(rect(), dim);

    if (m_content && m_content->property("overlayShadow").toBool()) {
        // A soft shadow under the content, drawn here so that the content itself needs no
        // graphics effect.
        const QRectF box = QRectF(m_content->geometry());
        const qreal radius = m_content->property("overlayShadowRadius").toReal();
        // Ten overlapping rounded boxes, each wider and fainter: at full presence the alpha falls
        // from 0.035 to 0.0035. Shifted 6 down, the widest reaches 4 pixels above the content and
        // 16 below it.
        for (int i = 1; i <= 10; ++i) {
            QColor shade = AppTheme::shadow;
            shade.setAlphaF(0.035 * m_presence * (11 - i) / 10.0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(shade);
            painter.drawRoundedRect(box.translated(0, 6).adjusted(-i, -i, i, i), radius + i, radius + i);
        }
    }
}

void ModalOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A press that the content ignored also arrives here, so its position is checked. The guard
    // comes last and is asked only when the press would otherwise dismiss.
    if (m_dismissOnBackdrop && m_content && !m_content->geometry().contains(event->position().toPoint())
        && (!m_backdropGuard || m_backdropGuard()))
        dismiss();
}

void ModalOverlay::keyPressEvent(QKeyEvent *event)
{
    // Neither the backdrop setting nor the backdrop guard is consulted for these keys.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ModalOverlay::focusNextPrevChild(bool next)
{
    // The focus goes round inside the layer, never to the page beneath it.
    QList<QWidget *> chain;
    // The focus chain is a ring through the whole window, so only descendants of the layer are
    // kept.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            chain << w;
    }
    if (chain.isEmpty())
        return true;
    QWidget *current = QApplication::focusWidget();
    int index = chain.indexOf(current);
    // When the focus is on none of them, forward lands on the first control and backward on the
    // last.
    if (index < 0)
        index = next ? -1 : 0;
    // Adding the size keeps the sum from going negative: with three controls, back from 0 gives (0
    // - 1 + 3) % 3 = 2.
    index = (index + (next ? 1 : -1) + chain.size()) % chain.size();
    chain.at(index)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

namespace {

// Resumes the waiting coroutine from the event loop once the layer has closed. The layer
// may be in the middle of its destruction when it announces the close.
struct OverlayClosed {
    QPointer<ModalOverlay> overlay;
    std::optional<QVariant> answer;
    QMetaObject::Connection connection;
    // Tells await_resume() whether the answer came through the signal or must be read from the
    // layer.
    bool waited = false;

    bool await_ready() const noexcept { return !overlay || overlay->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        waited = true;
        connection = QObject::connect(overlay.data(), &ModalOverlay::finished, [this, waiting](std::optional<QVariant> r) {
            QObject::disconnect(connection);
            answer = std::move(r);
            // Queued on the application object, not the layer, which may be gone before the event
            // loop gets to it.
            QMetaObject::invokeMethod(qApp, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
        });
    }
    std::optional<QVariant> await_resume()
    {
        if (!waited)
            return overlay ? overlay->result() : std::nullopt; // closed before anyone waited
        return answer;
    }
};

} // namespace

QCoro::Task<std::optional<QVariant>> ModalOverlay::outcome(ModalOverlay *overlay)
{
    // A named awaiter: GCC 12 mishandles the reference counts of a temporary one.
    OverlayClosed closed{QPointer<ModalOverlay>(overlay), std::nullopt, {}, false};
    std::optional<QVariant> answer = co_await closed;
    co_return answer;
}
