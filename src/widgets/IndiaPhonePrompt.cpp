/*
 * Builds a one-field sheet for an Indian number and runs it as an awaited dialog. The constructor
 * lays out the sheet and installs a filter that compares each edit with the last accepted text.
 * ask() opens the sheet in a dialog and suspends until it finishes. primaryAction() either shows
 * an error and keeps the sheet open or accepts the trimmed text, which becomes the result. Layout
 * changes on the way, such as the error line appearing, lead through event() to fitDialog(), which
 * places the dialog again.
 */
#include "widgets/IndiaPhonePrompt.h"

#include "config/AppTheme.h"
#include "services/WhatsAppMessageRules.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/ModalOverlay.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kDigits = 10;

// Compares with ASCII 0 to 9, so digits of other scripts are refused. Empty text passes, which
// lets the user clear the field.
bool digitsOnly(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

IndiaPhonePrompt::IndiaPhonePrompt(const QString &subtitle, const QString &initialPhone, QWidget *parent)
    : FormSheet(parent)
{
    setObjectName(QStringLiteral("indiaPhonePrompt"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(10);

    auto *lead = new WrapLabel(subtitle, this);
    lead->setObjectName(QStringLiteral("phonePromptSubtitle"));
    lead->setWordWrap(true);
    AppStyle::setTextRole(lead, AppTheme::TextRole::paragraph);
    column->addWidget(lead);

    auto *fieldRow = new QWidget(this);
    auto *row = new QHBoxLayout(fieldRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The flag is a picture of its own: few desk machines have a font that draws the flag
    // emoji, and without one it shows as empty boxes.
    auto *flag = new QLabel(fieldRow);
    flag->setObjectName(QStringLiteral("phoneFlag"));
    flag->setAccessibleName(QStringLiteral("India"));
    const qreal ratio = devicePixelRatioF();
    // Drawn at the screen's ratio to stay sharp: at ratio 2 the pixmap holds 48 by 32 device
    // pixels and still fills the 24 by 16 label.
    QPixmap picture = QIcon(QStringLiteral(":/images/flag-india.svg")).pixmap(QSize(24, 16), ratio);
    flag->setPixmap(picture);
    flag->setFixedSize(24, 16);
    row->addWidget(flag);
    auto *prefix = new QLabel(QStringLiteral("+91 |"), fieldRow);
    prefix->setObjectName(QStringLiteral("phonePrefix"));
    prefix->setAccessibleName(QStringLiteral("India +91"));
    AppStyle::setTextRole(prefix, AppTheme::TextRole::body, 15, QFont::DemiBold);
    row->addWidget(prefix);
    m_number = new QLineEdit(fieldRow);
    m_number->setObjectName(QStringLiteral("phoneNumberField"));
    m_number->setPlaceholderText(QStringLiteral("9876543210"));
    // These hints only steer an on-screen keyboard; the textEdited filter below is what keeps
    // other characters out.
    m_number->setInputMethodHints(Qt::ImhDialableCharactersOnly | Qt::ImhDigitsOnly);
    markSheetInput(m_number);
    row->addWidget(m_number, 1);
    column->addWidget(fieldLabel(QStringLiteral("Patient WhatsApp Number"), m_number));
    column->addWidget(fieldRow);

    column->addWidget(errorBox());

    auto *hintRow = new QHBoxLayout();
    hintRow->setSpacing(6);
    // The dark green keeps the icon at 3:1 on white, which the messaging green is not.
    hintRow->addWidget(Icons::label(QStringLiteral("schedule"), AppTheme::successInk, 16, this), 0, Qt::AlignTop);
    auto *hint = new WrapLabel(QStringLiteral("Dispatches silently in the background (No browser opened)"), this);
    hint->setObjectName(QStringLiteral("phonePromptHint"));
    hint->setWordWrap(true);
    AppStyle::setTextRole(hint, AppTheme::TextRole::caption, 12);
    hintRow->addWidget(hint, 1);
    column->addLayout(hintRow);

    // Typing is filtered as it happens: a letter, or a digit past the tenth, is undone.
    // Shortening a longer starting number is always allowed.
    m_lastText = WhatsAppMessageRules::promptPrefill(initialPhone);
    // setText() does not emit textEdited, so neither this call nor the restore in the filter runs
    // the filter again.
    m_number->setText(m_lastText);
    connect(m_number, &QLineEdit::textEdited, this, [this](const QString &text) {
        // With a 12-digit start, deleting one digit leaves 11, which is fewer than 12 and is kept;
        // typing one makes 13, which is undone.
        if (digitsOnly(text) && (text.size() <= kDigits || text.size() < m_lastText.size())) {
            m_lastText = text;
            return;
        }
        // Steps the cursor back by what the edit added: a letter typed after "987" puts it at 4,
        // and 4 - (4 - 3) returns it to 3. The clamp keeps it inside the restored text.
        const int cursor = m_number->cursorPosition() - int(text.size() - m_lastText.size());
        m_number->setText(m_lastText);
        m_number->setCursorPosition(std::clamp(cursor, 0, int(m_lastText.size())));
    });
    connect(m_number, &QLineEdit::returnPressed, this, &IndiaPhonePrompt::primaryAction);
    setFocusProxy(m_number);
}

bool IndiaPhonePrompt::event(QEvent *event)
{
    const bool handled = FormSheet::event(event);
    // The error line comes and goes: the dialog is made as tall as its content again, so
    // that the hint under the field never goes behind a scroll bar.
    if (event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &IndiaPhonePrompt::fitDialog, Qt::QueuedConnection);
    return handled;
}

void IndiaPhonePrompt::fitDialog()
{
    ModalOverlay *overlay = ModalOverlay::enclosing(this);
    auto *dialog = overlay ? qobject_cast<StandardDialog *>(overlay->content()) : nullptr;
    // Without an enclosing overlay that holds a StandardDialog there is nothing to place, and a
    // finished one must not be moved.
    if (!dialog || overlay->isFinished())
        return;
    // The overlay keeps the placement function, which may run after the dialog is gone; the guard
    // then yields an empty rectangle.
    QPointer<StandardDialog> guard(dialog);
    overlay->setPlacement([guard](const QSize &area) {
        if (!guard)
            return QRect();
        const QSize max = StandardDialog::maxSizeFor(area, guard->size());
        // The height is asked for at the final width, because the wrapped labels grow taller as
        // the width shrinks.
        const int height = guard->preferredHeight(max.width(), max.height());
        return QRect((area.width() - max.width()) / 2, (area.height() - height) / 2, max.width(), height);
    });
}

// Reached from Return in the field as well as from the dialog's primary button. An error leaves
// the sheet open with the field focused; otherwise any earlier error is cleared before accepting.
void IndiaPhonePrompt::primaryAction()
{
    if (const auto error = WhatsAppMessageRules::promptError(m_number->text())) {
        setError(*error);
        m_number->setFocus();
        return;
    }
    setError(std::nullopt);
    accept(m_number->text().trimmed());
}

// The strings are taken by value because a coroutine outlives its caller's temporaries once it
// suspends; references could dangle.
QCoro::Task<std::optional<QString>> IndiaPhonePrompt::ask(QWidget *context, QString title, QString subtitle,
                                                           QString buttonLabel, QString initialPhone)
{
    if (!context)
        co_return std::nullopt;
    auto *prompt = new IndiaPhonePrompt(subtitle, initialPhone);
    StandardDialog::Options options;
    options.title = title;
    options.subtitle = QStringLiteral("India (+91) WhatsApp Dispatch");
    options.icon = QStringLiteral("chat_bubble");
    options.iconColor = AppTheme::whatsApp;
    options.iconBackground = AppTheme::whatsAppWash;
    options.primaryActionText = buttonLabel;
    options.secondaryActionText = QStringLiteral("Cancel");
    ModalOverlay *holder = openInDialog(context, prompt, options);
    // The button is looked up by object name, so this must follow openInDialog(), and a different
    // name would leave the accent unset.
    if (auto *send = holder->findChild<QPushButton *>(QStringLiteral("dialogPrimary")))
        AppStyle::setStyleProperty(send, "accent", QStringLiteral("whatsApp"));
    prompt->numberField()->setFocus();
    co_return co_await result<QString>(holder);
}
