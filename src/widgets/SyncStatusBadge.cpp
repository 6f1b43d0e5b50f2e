/*
 * Paints a button that tells how the queue of bookings stands and starts a sync pass when tapped.
 * A change in the queue runs refresh, which reads the provider's state and hands it to display;
 * lookFor turns that state into words, icon and colours. display then sets up a short animation
 * from the old look to the new, and targetSize and paintEvent both read its progress from m_blend.
 * A second timer turns the arc while a pass runs. Storage notices wait until the badge is visible.
 */
#include "widgets/SyncStatusBadge.h"

#include "config/AppTheme.h"
#include "providers/SyncQueueProvider.h"
#include "widgets/BusySpinner.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/WrapLabel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// A straight mix of each channel, alpha too: t = 0 gives a and t = 1 gives b. A red of 0.2 going
// to 1.0 is 0.4 at t = 0.25.
QColor blend(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// Shared by targetSize and paintEvent, so that the width measured is the width drawn.
QFont textFont() { return AppTheme::font(11, QFont::Bold); }

} // namespace

SyncStatusBadge::SyncStatusBadge(bool compact, QWidget *parent)
    : QAbstractButton(parent), m_compact(compact)
{
    setObjectName(compact ? QStringLiteral("syncBadgeCompact") : QStringLiteral("syncBadge"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_change.setDuration(250);
    m_change.setStartValue(0.0);
    m_change.setEndValue(1.0);
    // The size is fixed anew on each step, so the layout around the badge follows its width as it
    // grows or shrinks.
    connect(&m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_blend = v.toReal();
        setFixedSize(targetSize());
        update();
    });
    m_spin.setInterval(16);
    // Steps of 8 bring the angle round to 0 after 45 ticks, about 0.72 s at 16 ms a tick.
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        update();
    });
    connect(this, &QAbstractButton::clicked, this, &SyncStatusBadge::onTapped);
    SyncQueueProvider::onChanged(this, [this] { refresh(); });

    m_status = SyncQueueProvider::status();
    m_pending = SyncQueueProvider::pendingCount();
    m_setAside = SyncQueueProvider::setAsideCount();
    m_unreadable = !SyncQueueProvider::queueReadable();
    // Both ends start as the same look, so the refresh below finds no change of look and the badge
    // appears without an animation.
    m_to = m_from = lookFor(m_status, m_pending, m_setAside, m_unreadable);
    // Sizes the badge too.
    refresh();
}

// The order of the checks is the order of importance: an unreadable queue, then set-aside
// bookings, then the status. With 2 set aside and 3 pending, a running pass reads "Syncing 3 in
// background..."; once it ends, "2 queued bookings cannot be sent" is back.
SyncStatusBadge::Look SyncStatusBadge::lookFor(SyncStatus status, int n, int setAside, bool unreadable)
{
    // A queue that cannot be read is never shown as nothing waiting.
    if (unreadable)
        return {n > 0 ? QStringLiteral("Queued bookings cannot be read (%1 waiting)").arg(n)
                      : QStringLiteral("Queued bookings cannot be read"),
                QStringLiteral("error"), AppTheme::errorWash, AppTheme::errorDeep};
    // Bookings that will never go by themselves outweigh every other state but a pass.
    if (setAside > 0 && status != SyncStatus::syncing)
        return {setAside == 1 ? QStringLiteral("1 queued booking cannot be sent")
                              : QStringLiteral("%1 queued bookings cannot be sent").arg(setAside),
                QStringLiteral("error"), AppTheme::errorWash, AppTheme::errorDeep};
    switch (status) {
    case SyncStatus::offline:
        return {n > 0 ? QStringLiteral("Offline (%1 pending sync)").arg(n) : QStringLiteral("Offline (Local mode)"),
                QStringLiteral("cloud_off"), AppTheme::warningGround, AppTheme::warningText};
    // No icon is named here: paintEvent draws the turning arc in its place.
    case SyncStatus::syncing:
        return {n > 0 ? QStringLiteral("Syncing %1 in background...").arg(n) : QStringLiteral("Syncing live..."),
                QString(), AppTheme::primarySoft, AppTheme::primary};
    case SyncStatus::checking:
        // Nothing is known of the server yet: neither synced nor offline.
        return {n > 0 ? QStringLiteral("Checking server (%1 pending sync)").arg(n) : QStringLiteral("Checking server..."),
                QStringLiteral("hourglass_empty"), AppTheme::mutedGround, AppTheme::inkSecondary};
    case SyncStatus::online:
        break;
    }
    // Bookings still waiting are never covered by a "synced" badge, even while the server
    // answers (say it refused them, or they belong to another laboratory's user).
    if (n > 0)
        return {QStringLiteral("Online (%1 pending sync)").arg(n), QStringLiteral("cloud_upload"),
                AppTheme::warningTint, AppTheme::warningText};
    return {QStringLiteral("Live Server Synced"), QStringLiteral("cloud_done"), AppTheme::successSoft,
            AppTheme::successInk};
}

// Says what the status means for the user. It knows nothing of counts, set-aside bookings or an
// unreadable queue; onTapped deals with those first.
QString SyncStatusBadge::tapMessageFor(SyncStatus status)
{
    switch (status) {
    case SyncStatus::offline:
        return QStringLiteral("Offline Mode: Changes are saved locally and will upload automatically once connected.");
    case SyncStatus::syncing:
        return QStringLiteral("Uploading pending transactions in background...");
    case SyncStatus::checking:
        return QStringLiteral("Checking the connection to the server...");
    case SyncStatus::online:
        break;
    }
    return QStringLiteral("Live server connection active.");
}

void SyncStatusBadge::refresh()
{
    display(SyncQueueProvider::status(), SyncQueueProvider::pendingCount(), SyncQueueProvider::setAsideCount(),
            !SyncQueueProvider::queueReadable());
    tellNotices();
}

// Notices are taken from the provider only while the badge is visible. A refresh of a hidden badge
// leaves them there, and showEvent asks again.
void SyncStatusBadge::tellNotices()
{
    // Damage to the queue's own storage is told once, where the user is looking.
    if (isVisible())
        for (const QString &notice : SyncQueueProvider::takeNotices())
            MessageBar::show(this, notice, MessageBar::Kind::failure, 8000);
}

void SyncStatusBadge::display(SyncStatus status, int pending, int setAside, bool unreadable)
{
    const Look next = lookFor(status, pending, setAside, unreadable);
    // A look counts as new by its words or its ground. A refresh that alters neither lets a
    // running animation go on undisturbed.
    const bool changed = next.text != m_to.text || next.ground != m_to.ground;
    m_status = status;
    m_pending = pending;
    m_setAside = setAside;
    m_unreadable = unreadable;
    if (changed) {
        // Start from what is on screen now, also in the middle of a change.
        m_from = Look{m_to.text, m_to.icon, blend(m_from.ground, m_to.ground, m_blend), blend(m_from.accent, m_to.accent, m_blend)};
        m_to = next;
        m_blend = 0;
        m_change.stop();
        m_change.start();
    }
    setText(next.text);
    setAccessibleName(next.text);
    // The compact badge shows no words, so they go into its tool tip.
    setToolTip(m_compact ? next.text : QString());
    if (status == SyncStatus::syncing)
        m_spin.start();
    else
        m_spin.stop();
    setFixedSize(targetSize());
    update();
}

void SyncStatusBadge::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    // After the window is up, so that the bar has a window to show in.
    QMetaObject::invokeMethod(this, &SyncStatusBadge::tellNotices, Qt::QueuedConnection);
}

// Set-aside bookings open their dialog from either form of the badge; the other messages are for
// the full badge alone. A pass is started in every case, and the dialog does not hold it up, since
// open() returns at once.
void SyncStatusBadge::onTapped()
{
    if (m_setAside > 0) {
        showSetAside();
    } else if (!m_compact) {
        if (m_unreadable)
            MessageBar::show(this, statusText(), MessageBar::Kind::failure, 6000);
        else
            MessageBar::show(this, tapMessageFor(m_status), MessageBar::Kind::plain, 2000);
    }
    SyncQueueProvider::startPass();
}

void SyncStatusBadge::showSetAside()
{
    // Made on the heap and freed by WA_DeleteOnClose, because it outlives this call. Its rows are
    // the items as they stand now; ones set aside later show when it is opened again.
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("setAsideDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Bookings not sent"));
    auto *layout = new QVBoxLayout(dialog);
    auto *intro = new WrapLabel(QStringLiteral("These bookings were not made by the server and will not be sent again. "
                                            "Book them anew where needed, then discard them here."),
                             dialog);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    for (const auto &item : SyncQueueProvider::setAsideItems()) {
        auto *row = new QWidget(dialog);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        const QString what = item.description.isEmpty() ? QStringLiteral("Queued booking") : item.description;
        auto *text = new WrapLabel(what + QStringLiteral("\n") + item.reason, row);
        text->setObjectName(QStringLiteral("setAsideText"));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rowLayout->addWidget(text, 1);
        auto *discard = new QPushButton(QStringLiteral("Discard"), row);
        discard->setAccessibleName(QStringLiteral("Discard ") + what);
        rowLayout->addWidget(discard);
        // A copy for the lambda, which runs long after the loop's reference to the item is gone.
        const QString queueId = item.queueId;
        connect(discard, &QPushButton::clicked, row, [row, queueId] {
            SyncQueueProvider::discard(queueId);
            // Hidden and not deleted: the row owns the button whose click is still being handled.
            // It goes with the dialog.
            row->hide();
        });
        layout->addWidget(row);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->open();
}

// The full width is the text plus 39: 10 before the icon, 13 for it, 6 between and 10 after. Going
// from a text 100 wide to one of 160, the badge runs from 139 to 199 and is 169 at a blend of 0.5.
QSize SyncStatusBadge::targetSize() const
{
    if (m_compact)
        return QSize(14 + 12, 14 + 12);
    const QFontMetrics fm(textFont());
    const int to = 10 + 13 + 6 + fm.horizontalAdvance(m_to.text) + 10;
    const int from = 10 + 13 + 6 + fm.horizontalAdvance(m_from.text) + 10;
    const int width = int(from + (to - from) * m_blend);
    return QSize(width, std::max(fm.height(), 13) + 10);
}

QSize SyncStatusBadge::sizeHint() const { return targetSize(); }

// Colours move with m_blend, while the icon and the words are the new look's from the first frame;
// a badge still growing shows as much of the text as fits.
void SyncStatusBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ground = blend(m_from.ground, m_to.ground, m_blend);
    const QColor accent = blend(m_from.accent, m_to.accent, m_blend);
    // Half a pixel in on each side, so that a one-pixel outline falls on whole pixels and is not
    // cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    if (m_compact) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawEllipse(box);
        // In the 26 by 26 badge the centre is 13, so the icon covers 6 to 20 both ways.
        const QRectF icon(box.center() - QPointF(7, 7), QSizeF(14, 14));
        if (m_status == SyncStatus::syncing)
            BusySpinner::paintArc(painter, icon, 2.0, AppTheme::primary, m_angle);
        else
            painter.drawPixmap(icon.toRect(), Icons::pixmap(m_to.icon, accent, 14, devicePixelRatioF()));
        if (hasFocus()) {
            painter.setPen(QPen(accent, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        return;
    }

    // The outline is a faint accent at rest, and the full accent, drawn thicker, under keyboard
    // focus.
    QColor border = accent;
    border.setAlphaF(0.2f);
    painter.setPen(QPen(hasFocus() ? accent : border, hasFocus() ? 1.5 : 1.0));
    painter.setBrush(ground);
    painter.drawRoundedRect(box, 12, 12);

    const qreal iconTop = (height() - 13) / 2.0;
    // The arc is 12 wide in the 13-wide icon slot; the extra half pixel keeps both on the same
    // centre.
    if (m_status == SyncStatus::syncing)
        BusySpinner::paintArc(painter, QRectF(10.5, iconTop + 0.5, 12, 12), 1.8, AppTheme::primary, m_angle);
    else
        painter.drawPixmap(QRect(10, int(iconTop), 13, 13), Icons::pixmap(m_to.icon, accent, 13, devicePixelRatioF()));
    painter.setPen(accent);
    painter.setFont(textFont());
    painter.drawText(QRectF(10 + 13 + 6, 0, width() - (10 + 13 + 6), height()), Qt::AlignVCenter | Qt::AlignLeft, m_to.text);
}

// QAbstractButton itself answers to Space; Return and Enter are added here. A held key taps once:
// its repeats are swallowed, or each would show another message and start another pass. Returning
// early also keeps the key from a parent's default button.
void SyncStatusBadge::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// The size is fixed by hand from measured text, so nothing else would measure it again after a
// font change.
void SyncStatusBadge::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        setFixedSize(targetSize());
}
