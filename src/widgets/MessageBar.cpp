#include "widgets/MessageBar.h"
#include "widgets/WrapLabel.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/ModalOverlay.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

#include <algorithm>

namespace {
// The properties keepToColumn and keepClearOf set.
constexpr char messageColumnProperty[] = "messageBarColumn";
constexpr char messageClearProperty[] = "messageBarKeepsClear";
constexpr char messageRoomProperty[] = "messageBarRoom";
// The room's margin above and below the message.
constexpr int roomMargin = 8;
constexpr int sideMargin = 16;
constexpr int bottomMargin = 16;
constexpr int maxBarWidth = 640;
// Narrower than this, a bar beside a layer's content would wrap into a column.
constexpr int minSideBarWidth = 180;
} // namespace

MessageBar::MessageBar(QWidget *window)
    : QWidget(window), m_label(new WrapLabel(this))
{
    setObjectName(QStringLiteral("messageBar"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Click to dismiss"));
    m_label->setObjectName(QStringLiteral("messageBarText"));
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    AppStyle::setTextRole(m_label, AppTheme::TextRole::onAccent, 14, QFont::Medium);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 13, 18, 13);
    layout->addWidget(m_label);
    QWidget::hide();

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessageBar::dismissCurrent);
    m_gap.setSingleShot(true);
    connect(&m_gap, &QTimer::timeout, this, &MessageBar::showNext);
    window->installEventFilter(this);
}

MessageBar *MessageBar::forWindow(QWidget *anyWidgetInWindow, bool create)
{
    if (!anyWidgetInWindow)
        return nullptr;
    QWidget *window = anyWidgetInWindow->window();
    if (auto *bar = window->findChild<MessageBar *>(QStringLiteral("messageBar"), Qt::FindDirectChildrenOnly))
        return bar;
    return create ? new MessageBar(window) : nullptr;
}

void MessageBar::keepToColumn(QWidget *column) { column->setProperty(messageColumnProperty, true); }

void MessageBar::keepClearOf(QWidget *bar) { bar->setProperty(messageClearProperty, true); }

void MessageBar::giveRoom(QWidget *room)
{
    room->setProperty(messageRoomProperty, true);
    room->setAccessibleName(QString());
    room->hide();
}

MessageBar *MessageBar::show(QWidget *anyWidgetInWindow, const QString &text, Kind kind, int durationMs)
{
    MessageBar *bar = forWindow(anyWidgetInWindow);
    if (bar)
        bar->enqueue(Message{text, kind, durationMs > 0 ? durationMs : defaultDurationMs});
    return bar;
}

namespace {
// The messages about a page that is not on screen, shown when it is shown again.
class MessagesAwaitingPage : public QObject {
public:
    struct Waiting {
        QString text;
        MessageBar::Kind kind;
        int durationMs;
    };

    static MessagesAwaitingPage *of(QWidget *page)
    {
        if (auto *waiting = page->findChild<MessagesAwaitingPage *>(objectNameForWaiting(), Qt::FindDirectChildrenOnly))
            return waiting;
        return new MessagesAwaitingPage(page);
    }
    void add(Waiting message) { m_messages.append(std::move(message)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_page && event->type() == QEvent::Show && m_page->isVisible()) {
            m_page->removeEventFilter(this);
            for (const Waiting &message : std::as_const(m_messages))
                MessageBar::show(m_page, message.text, message.kind, message.durationMs);
            m_messages.clear();
            setObjectName(QString()); // a message after this waits in a holder of its own
            deleteLater();
        }
        return false;
    }

private:
    explicit MessagesAwaitingPage(QWidget *page) : QObject(page), m_page(page)
    {
        setObjectName(objectNameForWaiting());
        page->installEventFilter(this);
    }
    static QString objectNameForWaiting() { return QStringLiteral("messagesAwaitingPage"); }

    QWidget *m_page;
    QList<Waiting> m_messages;
};
} // namespace

void MessageBar::showOnPage(QWidget *page, const QString &text, Kind kind, int durationMs)
{
    if (!page)
        return;
    if (page->isVisible()) {
        show(page, text, kind, durationMs);
        return;
    }
    MessagesAwaitingPage::of(page)->add({text, kind, durationMs});
}

QColor MessageBar::colorFor(Kind kind)
{
    switch (kind) {
    case Kind::success:
        return AppTheme::accent;
    case Kind::failure:
        return AppTheme::error;
    case Kind::plain:
        break;
    }
    return AppTheme::ink;
}

AppTheme::TextRole MessageBar::textRoleFor(Kind kind)
{
    // Every ground of the bar is deep enough for white.
    Q_UNUSED(kind);
    return AppTheme::TextRole::onAccent;
}

void MessageBar::enqueue(Message message)
{
    m_queue.append(std::move(message));
    if (!m_showing && !m_gap.isActive())
        showNext();
}

void MessageBar::showNext()
{
    if (m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();
    m_label->setText(m_current.text);
    AppStyle::setTextRole(m_label, textRoleFor(m_current.kind), 14, QFont::Medium);
    setAccessibleName(m_current.text);
    m_announced = false;
    m_remainingMs = m_current.durationMs;
    m_waiting = true;
    relocate();
}

void MessageBar::reveal(int durationMs)
{
    m_waiting = false;
    m_showing = true;
    QWidget::show();
    raise();
    update();
    m_timer.start(std::max(1, durationMs));
    if (m_announced)
        return;
    m_announced = true;
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    Q_EMIT messageShown(m_current.text);
}

void MessageBar::relocate()
{
    if (m_showing) {
        if (place()) {
            raise();
            return;
        }
        // A layer's content took the room: the message waits, keeping the time it had left.
        m_remainingMs = m_timer.remainingTime();
        m_timer.stop();
        m_showing = false;
        m_waiting = true;
        QWidget::hide();
        closeRoom();
    } else if (m_waiting && place()) {
        reveal(m_remainingMs);
    }
}

void MessageBar::withdraw(QWidget *anyWidgetInWindow, const QString &text)
{
    MessageBar *bar = anyWidgetInWindow ? forWindow(anyWidgetInWindow, false) : nullptr;
    if (!bar || text.isEmpty())
        return;
    bar->m_queue.removeIf([&](const Message &m) { return m.text == text; });
    if ((bar->m_showing || bar->m_waiting) && bar->m_current.text == text)
        bar->dismissCurrent();
}

void MessageBar::dismissCurrent()
{
    if (!m_showing && !m_waiting)
        return;
    m_timer.stop();
    m_showing = false;
    m_waiting = false;
    QWidget::hide();
    closeRoom();
    const QString text = m_current.text;
    Q_EMIT messageHidden(text);
    if (!m_queue.isEmpty())
        m_gap.start(gapMs);
}

bool MessageBar::place()
{
    QWidget *window = parentWidget();
    if (!window)
        return false;
    // The contents of the layers open over the window, where they rest once open; the bar
    // follows each layer as it grows, shrinks or closes.
    QList<QRect> taken;
    for (ModalOverlay *layer : ModalOverlay::openOver(window)) {
        if (layer->isHidden())
            continue;
        layer->installEventFilter(this);
        if (QWidget *content = layer->content())
            content->installEventFilter(this);
        // Queued: a layer also finishes while the window deletes its children, when no walk
        // over them may run.
        connect(layer, &ModalOverlay::finished, this, &MessageBar::relocate,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        const QRect rest = layer->restingContentGeometry().translated(layer->pos());
        if (!rest.isEmpty())
            taken << rest;
    }

    const QMargins m = layout()->contentsMargins();
    const auto heightFor = [&](int width) {
        return std::max(48, m_label->heightForWidth(width - m.left() - m.right()) + m.top() + m.bottom());
    };
    const auto atFoot = [&](int left, int width) {
        const int height = heightFor(width);
        return QRect(left, window->height() - bottomMargin - height, width, height);
    };
    const int full = std::max(0, std::min(maxBarWidth, window->width() - 2 * sideMargin));
    const int centred = (window->width() - full) / 2;
    QList<QRect> places{atFoot(centred, full)};
    if (taken.isEmpty()) {
        // In the page's own column, where it names one.
        const QRect column = pageColumn() & window->rect().adjusted(sideMargin, 0, -sideMargin, 0);
        if (column.width() >= minSideBarWidth)
            places = {atFoot(column.left(), column.width())};
        // In the room the page gives, where it gives one: nothing of the page lies there.
        if (QWidget *room = shownRoom()) {
            const QRect across = places.first();
            const int height = heightFor(across.width());
            openRoom(room, height);
            const int top = room->mapTo(window, QPoint(0, 0)).y() + roomMargin;
            setGeometry(across.left(), top, across.width(), height);
            return true;
        }
    } else {
        int top = window->height();
        int left = window->width();
        int right = 0;
        for (const QRect &r : std::as_const(taken)) {
            top = std::min(top, r.top());
            left = std::min(left, r.left());
            right = std::max(right, r.right() + 1);
        }
        const int height = heightFor(full);
        places << QRect(centred, top - bottomMargin - height, full, height);
        const int leftWidth = std::min(maxBarWidth, left - 2 * sideMargin);
        if (leftWidth >= minSideBarWidth)
            places << atFoot(sideMargin, leftWidth);
        const int rightWidth = std::min(maxBarWidth, window->width() - right - 2 * sideMargin);
        if (rightWidth >= minSideBarWidth)
            places << atFoot(window->width() - sideMargin - rightWidth, rightWidth);
        places << QRect(centred, bottomMargin, full, height);
    }
    for (const QRect &place : std::as_const(places)) {
        const bool covers = std::any_of(taken.cbegin(), taken.cend(), [&](const QRect &r) { return r.intersects(place); });
        if (!covers && (taken.isEmpty() || place.top() >= 0)) {
            setGeometry(taken.isEmpty() ? clearOfControls(place) : place);
            return true;
        }
    }
    return false;
}

namespace {

// The child widgets of `w` on screen, the bar aside: a hidden widget's children are hidden
// too, so a walk down these reaches all that is shown.
QList<QWidget *> barShownChildren(const QWidget *w, const QWidget *bar)
{
    QList<QWidget *> shown;
    for (QObject *child : w->children())
        if (auto *inner = qobject_cast<QWidget *>(child); inner && inner != bar && !inner->isWindow() && inner->isVisible())
            shown << inner;
    return shown;
}

} // namespace

QList<QRect> MessageBar::controlsOnPage() const
{
    // What the desk works with on the page: buttons, fields and choices, where they can be
    // seen (scrolled-out rows are clipped away).
    QList<QRect> controls;
    QWidget *window = parentWidget();
    // Walked by hand over what is shown: a hidden widget's children are hidden too.
    QList<QWidget *> shown = barShownChildren(window, this);
    while (!shown.isEmpty()) {
        QWidget *w = shown.takeLast();
        shown << barShownChildren(w, this);
        if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w)
            && !qobject_cast<QAbstractSpinBox *>(w) && !qobject_cast<QAbstractSlider *>(w) && !qobject_cast<QTabBar *>(w)
            && !w->property(messageClearProperty).toBool())
            continue;
        // Clipped by what holds it (a scrolled list), not by the bar itself. A layer's
        // controls are the layer's: its content is kept clear as a whole, and one closing
        // holds the bar back no more.
        QRect seen(w->mapTo(window, QPoint(0, 0)), w->size());
        for (QWidget *holder = w->parentWidget(); holder && holder != window && !seen.isEmpty();
             holder = holder->parentWidget())
            seen = qobject_cast<ModalOverlay *>(holder) ? QRect()
                                                        : seen & QRect(holder->mapTo(window, QPoint(0, 0)), holder->size());
        if (!seen.isEmpty())
            controls << seen;
    }
    return controls;
}

QWidget *MessageBar::shownRoom() const
{
    QWidget *window = parentWidget();
    // A room is hidden while no message holds it open: looked for among the children of
    // what is shown, the window among them, itself shown or not.
    QList<QWidget *> shown{window};
    while (!shown.isEmpty()) {
        QWidget *w = shown.takeFirst();
        for (QObject *child : w->children())
            if (auto *room = qobject_cast<QWidget *>(child); room && room->property(messageRoomProperty).toBool())
                return room;
        shown << barShownChildren(w, this);
    }
    return nullptr;
}

void MessageBar::openRoom(QWidget *room, int height)
{
    if (m_room != room)
        closeRoom();
    m_room = room;
    const int needed = height + 2 * roomMargin;
    if (room->isVisible() && room->height() == needed)
        return;
    room->setFixedHeight(needed);
    room->show();
    // Laid out at once, so that the message stands where the room now is.
    if (QWidget *page = room->parentWidget(); page && page->layout())
        page->layout()->activate();
}

void MessageBar::closeRoom()
{
    if (m_room)
        m_room->hide();
    m_room = nullptr;
}

QRect MessageBar::pageColumn() const
{
    QWidget *window = parentWidget();
    // Walked by hand over what is shown, as the controls are.
    QList<QWidget *> shown = barShownChildren(window, this);
    while (!shown.isEmpty()) {
        QWidget *w = shown.takeFirst();
        if (w->property(messageColumnProperty).toBool())
            return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
        shown << barShownChildren(w, this);
    }
    return {};
}

QRect MessageBar::clearOfControls(const QRect &foot) const
{
    const QList<QRect> controls = controlsOnPage();
    const auto firstCovered = [&](const QRect &place) -> const QRect * {
        for (const QRect &r : controls)
            if (r.intersects(place))
                return &r;
        return nullptr;
    };
    // Up from the foot, over each control it would cover, while it stays in the window.
    QRect place = foot;
    while (const QRect *covered = firstCovered(place)) {
        place.moveBottom(covered->top() - 1 - bottomMargin / 2);
        if (place.top() < 0)
            break;
    }
    if (place.top() >= 0 && !firstCovered(place))
        return place;
    // Down from the top of the window.
    place.moveTop(bottomMargin);
    while (const QRect *covered = firstCovered(place)) {
        place.moveTop(covered->bottom() + 1 + bottomMargin / 2);
        if (place.bottom() >= parentWidget()->height())
            break;
    }
    if (place.bottom() < parentWidget()->height() && !firstCovered(place))
        return place;
    // A page of controls from top to bottom: the foot, where a message has always stood.
    return foot;
}

void MessageBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorFor(m_current.kind));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

void MessageBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    dismissCurrent();
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    const bool active = m_showing || m_waiting;
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize && active) {
            relocate();
            // Again once the page has laid itself out at the new size.
            QMetaObject::invokeMethod(this, &MessageBar::relocate, Qt::QueuedConnection);
        }
        // Whatever the window adds later (a dialog layer) must not cover the message, and
        // the message must not cover what a layer holds.
        if ((event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) && active)
            QMetaObject::invokeMethod(this, &MessageBar::relocate, Qt::QueuedConnection);
    } else if (event->type() == QEvent::Resize && active) {
        // An open layer, or its content, changed size.
        relocate();
    }
    return QWidget::eventFilter(watched, event);
}
