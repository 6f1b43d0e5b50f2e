/*
 * Builds a framed card from an Options value and runs it inside a modal overlay. The constructor
 * stacks header, scrolling body and footer, and the stored options remain the state that the
 * buttons and refreshPrimary() read later. open() makes overlay and card, ties closeRequested to
 * the overlay's dismissal and supplies the function that sizes and centres the card. Values come
 * back through closeWith(), which finds the overlay from a widget inside it; show(), openConfirm()
 * and confirm() pick them up from the overlay.
 */
#include "widgets/StandardDialog.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/BusySpinner.h"
#include "widgets/CloseBox.h"
#include "widgets/ElidedLabel.h"
#include "widgets/IconTile.h"
#include "widgets/Icons.h"
#include "widgets/ModalOverlay.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the shadow property and the painted outline, so that both follow the same corners.
constexpr int cardRadius = 16;
constexpr int narrowBelow = 600;
constexpr int bodyMargin = 18;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("dialogDivider"));
    line->setFixedHeight(1);
    AppStyle::setStyleProperty(line, "surface", QStringLiteral("rule"));
    return line;
}

} // namespace

StandardDialog::StandardDialog(Options options, QWidget *parent)
    : QFrame(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("standardDialog"));
    setAccessibleName(m_options.title);
    setProperty("overlayShadow", true);
    setProperty("overlayShadowRadius", cardRadius);

    auto *layout = new QVBoxLayout(this);
    // One pixel on each side stays free for the border that paintEvent() draws.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    m_header = buildHeader();
    layout->addWidget(m_header);
    layout->addWidget(divider(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("dialogBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppStyle::setStyleProperty(m_scroll, "surface", QStringLiteral("clear"));
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *bodyHolder = new QWidget();
    bodyHolder->setAutoFillBackground(false);
    auto *bodyLayout = new QVBoxLayout(bodyHolder);
    bodyLayout->setContentsMargins(bodyMargin, bodyMargin, bodyMargin, bodyMargin);
    // Adding the body to the layout makes it a child of the holder, so it is deleted with the
    // dialog.
    if (m_options.body)
        bodyLayout->addWidget(m_options.body);
    m_scroll->setWidget(bodyHolder);
    layout->addWidget(m_scroll, 1);

    if (hasFooter()) {
        layout->addWidget(divider(this));
        m_footer = buildFooter();
        layout->addWidget(m_footer);
    }
}

// Asks whether a text was given, not whether it has characters: an empty string still makes a
// footer.
bool StandardDialog::hasFooter() const { return m_options.primaryActionText || m_options.secondaryActionText; }

QWidget *StandardDialog::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("dialogHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);

    auto *iconBox = new IconTile(m_options.icon, m_options.iconColor, m_options.iconBackground, 36, 20, 8, header);
    iconBox->setObjectName(QStringLiteral("dialogIcon"));
    row->addWidget(iconBox, 0, Qt::AlignVCenter);

    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *title = new ElidedLabel(m_options.title, header);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setFont(AppTheme::font(15.5, QFont::ExtraBold));
    title->setColor(AppTheme::ink);
    titles->addWidget(title);
    if (m_options.subtitle && !m_options.subtitle->isEmpty()) {
        auto *subtitle = new ElidedLabel(*m_options.subtitle, header);
        subtitle->setObjectName(QStringLiteral("dialogSubtitle"));
        subtitle->setFont(AppTheme::font(11.5));
        subtitle->setColor(AppTheme::muted);
        titles->addWidget(subtitle);
    }
    row->addLayout(titles, 1);

    if (m_options.headerTrailing) {
        m_options.headerTrailing->setParent(header);
        row->addWidget(m_options.headerTrailing, 0, Qt::AlignVCenter);
    }

    QToolButton *close = CloseBox::make(header, QStringLiteral("dialogClose"), {30, 18}, [this] { Q_EMIT closeRequested(); });
    row->addWidget(close, 0, Qt::AlignVCenter);
    return header;
}

QWidget *StandardDialog::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("dialogFooter"));
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    row->addStretch(1);

    if (m_options.secondaryActionText) {
        m_secondary = new QPushButton(*m_options.secondaryActionText, footer);
        m_secondary->setObjectName(QStringLiteral("dialogSecondary"));
        m_secondary->setAccessibleName(*m_options.secondaryActionText);
        m_secondary->setCursor(Qt::PointingHandCursor);
        m_secondary->setMinimumHeight(36);
        connect(m_secondary, &QPushButton::clicked, this, [this] {
            if (m_options.onSecondaryAction)
                m_options.onSecondaryAction();
            else
                Q_EMIT closeRequested();
        });
        row->addWidget(m_secondary);
    }

    if (m_options.primaryActionText) {
        m_primary = new QPushButton(*m_options.primaryActionText, footer);
        m_primary->setObjectName(QStringLiteral("dialogPrimary"));
        m_primary->setAccessibleName(*m_options.primaryActionText);
        m_primary->setCursor(Qt::PointingHandCursor);
        m_primary->setMinimumHeight(36);
        m_primary->setMinimumWidth(90);
        AppStyle::setStyleProperty(m_primary, "destructive", m_options.isPrimaryDestructive);
        m_primarySpinner = new BusySpinner(16, 2.0, AppTheme::onAccent, m_primary);
        m_primarySpinner->hide();
        connect(m_primary, &QPushButton::clicked, this, [this] {
            if (m_options.onPrimaryAction && !m_options.isPrimaryLoading)
                m_options.onPrimaryAction();
        });
        row->addWidget(m_primary);
        refreshPrimary();
    }
    return footer;
}

// Only the flag changes; refreshPrimary() derives text, enabled state and spinner from it, so
// turning loading off brings the label back from the options.
void StandardDialog::setPrimaryLoading(bool loading)
{
    m_options.isPrimaryLoading = loading;
    refreshPrimary();
}

void StandardDialog::refreshPrimary()
{
    if (!m_primary)
        return;
    const bool loading = m_options.isPrimaryLoading;
    // The width below is measured from this stored text, not from the button's own, which is blank
    // while loading: an 80 pixel label gives 120, a 30 pixel one the floor of 90.
    const QString text = m_options.primaryActionText.value_or(QString());
    // The width stays that of the label while the spinner stands in for it.
    m_primary->setMinimumWidth(std::max(90, m_primary->fontMetrics().horizontalAdvance(text) + 40));
    m_primary->setText(loading ? QString() : text);
    // A button with no action stays disabled even when nothing is loading.
    m_primary->setEnabled(!loading && bool(m_options.onPrimaryAction));
    m_primarySpinner->setVisible(loading);
    m_primarySpinner->move((m_primary->width() - 16) / 2, (m_primary->height() - 16) / 2);
    // The queued call belongs to this dialog, so Qt drops it if the dialog is deleted first.
    if (loading) {
        // Placed again once the button has its final size.
        QMetaObject::invokeMethod(this, [this] {
            if (m_primary)
                m_primarySpinner->move((m_primary->width() - 16) / 2, (m_primary->height() - 16) / 2);
        }, Qt::QueuedConnection);
    }
}

QSize StandardDialog::edgeInsetsFor(const QSize &window)
{
    return window.width() < narrowBelow ? QSize(14, 18) : QSize(24, 28);
}

QSize StandardDialog::maxSizeFor(const QSize &window, StandardDialogSize size)
{
    const bool narrow = window.width() < narrowBelow;
    // 28 and 48 are twice the side insets in edgeInsetsFor() and must change with them. In a
    // window 1000 wide a small card takes 420; in one 400 wide it takes 372.
    const int width = std::min(size.maxWidth, window.width() - (narrow ? 28 : 48));
    const QSize insets = edgeInsetsFor(window);
    // The share of the height decides in tall windows, the insets in low ones: a window of 1000 by
    // 1000 gives 820 against 944, one of 1000 by 300 gives 244 against 246.
    const int height = std::min(int(window.height() * (narrow ? 0.88 : 0.82)), window.height() - 2 * insets.height());
    return QSize(std::max(0, width), std::max(0, height));
}

// Mirrors the constructor's layout, so a row or margin added there has to be counted here too.
// With a header of 64, a body of 200 and a footer of 60 the sum is 2 + 65 + 236 + 61 = 364. At a
// limit of 300 the card is 300 high and the body, the one part that stretches, scrolls.
int StandardDialog::preferredHeight(int width, int limit) const
{
    int height = 2; // the border
    height += m_header->sizeHint().height() + 1;
    const int bodyWidth = width - 2 - 2 * bodyMargin;
    int body = 0;
    // Wrapped text needs its height at the real inner width, 382 for a card of 420; a plain size
    // hint does not take that width into account.
    if (m_options.body)
        body = m_options.body->hasHeightForWidth() ? m_options.body->heightForWidth(bodyWidth)
                                                   : m_options.body->sizeHint().height();
    height += body + 2 * bodyMargin;
    if (m_footer)
        height += 1 + m_footer->sizeHint().height();
    return std::min(height, limit);
}

void StandardDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one pixel pen on whole pixels, which keeps the straight edges
    // sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, cardRadius, cardRadius);
    painter.fillPath(shape, AppTheme::surface);
    if (m_footer) {
        // The footer's ground, clipped to the card's rounded corners.
        painter.save();
        painter.setClipPath(shape);
        // Grown by the layout's one pixel margin, so that the ground reaches under the border,
        // which is drawn last.
        painter.fillRect(QRectF(m_footer->geometry()).adjusted(-1, 0, 1, 1), AppTheme::subtleGround);
        painter.restore();
    }
    painter.setPen(QPen(AppTheme::inputBorder, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

ModalOverlay *StandardDialog::open(QWidget *context, Options options)
{
    auto *overlay = new ModalOverlay(context);
    overlay->setObjectName(QStringLiteral("standardDialogOverlay"));
    auto *dialog = new StandardDialog(std::move(options), overlay);
    QPointer<ModalOverlay> guard(overlay);
    connect(dialog, &StandardDialog::closeRequested, overlay, [guard] {
        if (guard)
            guard->dismiss();
    });
    overlay->setContent(dialog);
    // dialog->size() is the card's StandardDialogSize and hides QWidget::size(). The width is the
    // largest allowed, while the height follows the content: in an area of 1000 by 700, a small
    // card with a content height of 364 lands at x 290, y 168.
    overlay->setPlacement([dialog](const QSize &area) {
        const QSize max = maxSizeFor(area, dialog->size());
        const int height = dialog->preferredHeight(max.width(), max.height());
        return QRect((area.width() - max.width()) / 2, (area.height() - height) / 2, max.width(), height);
    });
    overlay->open();
    return overlay;
}

// False means nothing was closed: the widget stands in no overlay, or the overlay has finished
// already. A second click therefore cannot replace the first value.
bool StandardDialog::closeWith(const QWidget *widget, const QVariant &value)
{
    ModalOverlay *overlay = ModalOverlay::enclosing(widget);
    if (!overlay || overlay->isFinished())
        return false;
    overlay->done(value);
    return true;
}

QCoro::Task<std::optional<QVariant>> StandardDialog::show(QWidget *context, Options options)
{
    // context is not used after this call, so the coroutine itself does not need the page while it
    // waits.
    ModalOverlay *overlay = open(context, std::move(options));
    std::optional<QVariant> answer = co_await ModalOverlay::outcome(overlay);
    co_return answer;
}

ModalOverlay *StandardDialog::openConfirm(QWidget *context, const QString &title, const QString &message,
                                          const QString &confirmText, const QString &icon, bool destructive,
                                          std::function<void(std::optional<bool>)> answer)
{
    auto *text = new WrapLabel();
    text->setObjectName(QStringLiteral("dialogMessage"));
    text->setWordWrap(true);
    // Rich text only for the line height; the message itself is escaped.
    text->setTextFormat(Qt::RichText);
    // Escaping comes before the line breaks are put in; the other way round, the inserted tags
    // would be escaped and shown as text.
    text->setText(QStringLiteral("<p style=\"line-height:150%\">%1</p>")
                      .arg(message.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setAccessibleName(message);
    AppStyle::setTextRole(text, AppTheme::TextRole::paragraph, 13.5);

    Options options;
    options.title = title;
    options.icon = icon;
    options.iconBackground = destructive ? AppTheme::dangerSoft : AppTheme::accentSoft;
    options.iconColor = destructive ? AppTheme::danger : AppTheme::accent;
    options.body = text;
    options.isPrimaryDestructive = destructive;
    options.primaryActionText = confirmText;
    // No overlay exists yet, so the action holds the label, and closeWith() finds the overlay from
    // it at the click.
    options.onPrimaryAction = [text] { closeWith(text, true); };
    options.secondaryActionText = QStringLiteral("Cancel");
    options.onSecondaryAction = [text] { closeWith(text, false); };

    ModalOverlay *overlay = open(context, std::move(options));
    connect(overlay, &ModalOverlay::finished, overlay, [answer = std::move(answer)](std::optional<QVariant> result) {
        if (!answer)
            return;
        // Closing without a value, or with one that is not a bool, counts as no answer, which
        // callers can tell from false.
        if (result && result->typeId() == QMetaType::Bool)
            answer(result->toBool());
        else
            answer(std::nullopt);
    });
    return overlay;
}

QCoro::Task<std::optional<bool>> StandardDialog::confirm(QWidget *context, QString title, QString message,
                                                        QString confirmText, QString icon, bool destructive)
{
    // The empty callback makes the handler in openConfirm() return at once; the result is read
    // from the overlay here instead, by the same rule.
    ModalOverlay *overlay = openConfirm(context, title, message, confirmText, icon, destructive, {});
    const std::optional<QVariant> result = co_await ModalOverlay::outcome(overlay);
    if (result && result->typeId() == QMetaType::Bool)
        co_return result->toBool();
    co_return std::nullopt;
}
