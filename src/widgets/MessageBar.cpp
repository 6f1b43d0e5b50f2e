#include "widgets/MessageBar.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int sideMargin = 16;
constexpr int bottomMargin = 16;
constexpr int maxBarWidth = 640;
} // namespace

MessageBar::MessageBar(QWidget *window)
    : QWidget(window), m_label(new QLabel(this))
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
        return AppTheme::teal;
    case Kind::failure:
        return AppTheme::error;
    case Kind::plain:
        break;
    }
    return AppTheme::ink;
}

AppTheme::TextRole MessageBar::textRoleFor(Kind kind)
{
    return kind == Kind::failure ? AppTheme::TextRole::body : AppTheme::TextRole::onAccent;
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
    m_showing = true;
    m_label->setText(m_current.text);
    AppStyle::setTextRole(m_label, textRoleFor(m_current.kind), 14, QFont::Medium);
    setAccessibleName(m_current.text);
    place();
    QWidget::show();
    raise();
    update();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    m_timer.start(m_current.durationMs);
    Q_EMIT messageShown(m_current.text);
}

void MessageBar::dismissCurrent()
{
    if (!m_showing)
        return;
    m_timer.stop();
    m_showing = false;
    QWidget::hide();
    const QString text = m_current.text;
    Q_EMIT messageHidden(text);
    if (!m_queue.isEmpty())
        m_gap.start(gapMs);
}

void MessageBar::place()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    const int width = std::max(0, std::min(maxBarWidth, window->width() - 2 * sideMargin));
    const QMargins m = layout()->contentsMargins();
    const int textHeight = m_label->heightForWidth(width - m.left() - m.right());
    const int height = std::max(48, textHeight + m.top() + m.bottom());
    setGeometry((window->width() - width) / 2, window->height() - bottomMargin - height, width, height);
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
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize && m_showing)
            place();
        // Whatever the window adds later (a dialog layer) must not cover the message.
        if (event->type() == QEvent::ChildAdded && m_showing)
            QMetaObject::invokeMethod(this, [this] { if (m_showing) raise(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}
