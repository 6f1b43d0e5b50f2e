/*
 * Puts a form into a sheet or dialog, tracks whether it is busy, changed or closed, and sees its
 * writes through to an outcome. Both open calls settle the outcome page, hand the form to a holder
 * and then call attach(), which records the inputs' opening values and relays the holder's
 * finished signal. From then on the form closes through that holder, or by its own signals where
 * no open holder is found. The coroutines can outlive the form, so after waiting they check a
 * QPointer before touching a member. Message texts are kept apart from their boxes, which are
 * built on first request.
 */
#include "widgets/FormSheet.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/CloseBox.h"
#include "widgets/CustomButton.h"
#include "widgets/Icons.h"
#include "widgets/WriteOutcomeBar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMetaProperty>
#include <QPointer>
#include <QToolButton>

FormSheet::FormSheet(QWidget *parent) : QWidget(parent) {}

BottomSheet *FormSheet::openInSheet(QWidget *context, FormSheet *form)
{
    // A page set beforehand through setOutcomePage() wins over the context.
    if (!form->m_page)
        form->m_page = context;
    BottomSheet *holder = BottomSheet::open(context, form);
    form->attach(holder);
    return holder;
}

ModalOverlay *FormSheet::openInDialog(QWidget *context, FormSheet *form, StandardDialog::Options options)
{
    if (!form->m_page)
        form->m_page = context;
    options.body = form;
    // The dialog's action may run after the form is destroyed, so it holds a guarded pointer and
    // then does nothing.
    QPointer<FormSheet> guard(form);
    if (!options.onPrimaryAction) {
        options.onPrimaryAction = [guard] {
            if (guard)
                guard->primaryAction();
        };
    }
    ModalOverlay *holder = StandardDialog::open(context, std::move(options));
    // Only a holder whose content really is a StandardDialog has a primary button to spin; with
    // other content the form works without this link.
    if (auto *dialog = qobject_cast<StandardDialog *>(holder->content()))
        connect(form, &FormSheet::busyChanged, dialog, &StandardDialog::setPrimaryLoading);
    form->attach(holder);
    return holder;
}

// Runs after the holder was opened, so whatever opening did to the inputs counts as their starting
// value. Inputs added to the form later are not in the list and never count as changes.
void FormSheet::attach(ModalOverlay *holder)
{
    // The value of each input as opened: a stray press is weighed against it.
    m_openedWith.clear();
    for (QWidget *input : findChildren<QWidget *>()) {
        // The user property is the one Qt marks as a widget's main value: the text of a QLineEdit,
        // the checked state of a QCheckBox. Widgets without one, such as plain labels, are left
        // out.
        const QMetaProperty value = input->metaObject()->userProperty();
        if (value.isValid())
            m_openedWith.append({input, value.read(input)});
    }
    QPointer<FormSheet> form(this);
    // The guard answers whether a backdrop press may close the holder. With the form gone there is
    // nothing to lose, so it answers yes.
    holder->setBackdropGuard([form] {
        if (!form)
            return true;
        switch (form->m_strayPress) {
        case StrayPress::closes: return true;
        case StrayPress::closesUnchanged: return !form->hasChanges();
        case StrayPress::keepsOpen: return false;
        }
        return true;
    });
    connect(holder, &ModalOverlay::finished, this, [this](std::optional<QVariant> result) {
        m_closed = true;
        Q_EMIT finished(std::move(result));
    });
}

// The holder is asked as well as the flag, because it can already be finished before its finished
// signal has set m_closed here.
bool FormSheet::isClosed() const
{
    if (m_closed)
        return true;
    const ModalOverlay *holder = ModalOverlay::enclosing(this);
    return holder && holder->isFinished();
}

// The texts are taken by value because the coroutine keeps running after the caller's own strings
// may be gone.
QCoro::Task<bool> FormSheet::askFirst(QString title, QString text, QString confirm)
{
    QPointer<FormSheet> self(this);
    // Raised before the coroutine first waits, so a press handled while the question is open can
    // already see it.
    m_asking = true;
    auto asking = StandardDialog::confirm(this, title, text, confirm, QStringLiteral("help"));
    const std::optional<bool> yes = co_await std::move(asking);
    if (!self)
        co_return false;
    m_asking = false;
    // A question closed without an answer counts as no. The form's state is read again here, since
    // it may have been closed or become busy while the question was open.
    co_return yes.value_or(false) && !isClosed() && !isBusy();
}

// Compares present values, not edits: a text opened as "abc", changed to "abd" and typed back to
// "abc" is unchanged. Inputs destroyed since opening are skipped. A form that was never attached
// has an empty list and reports no changes.
bool FormSheet::hasChanges() const
{
    for (const auto &[input, opened] : m_openedWith)
        if (input && input->metaObject()->userProperty().read(input) != opened)
            return true;
    return false;
}

void FormSheet::closeSheet()
{
    if (m_closed)
        return;
    // An open holder does the closing, and finished then comes through the connection made in
    // attach(). Emitting it here too would announce the close twice.
    if (ModalOverlay *holder = ModalOverlay::enclosing(this); holder && !holder->isFinished()) {
        holder->dismiss(); // reports back through finished
        m_closed = true;
        return;
    }
    // Set before the signals go out, so a slot that calls closeSheet() or accept() again returns
    // at once.
    m_closed = true;
    Q_EMIT finished(std::nullopt);
    Q_EMIT closeRequested();
}

// Takes the same two ways out as closeSheet(), but with a value. The first close wins: accepting a
// form that is already closed drops the value.
void FormSheet::accept(const QVariant &value)
{
    if (m_closed)
        return;
    if (ModalOverlay *holder = ModalOverlay::enclosing(this); holder && !holder->isFinished()) {
        holder->done(value);
        m_closed = true;
        return;
    }
    m_closed = true;
    Q_EMIT finished(value);
    Q_EMIT closeRequested();
}

QWidget *FormSheet::heading(QWidget *content, QLayout *titles)
{
    auto *row = new QWidget(content);
    row->setObjectName(QStringLiteral("formHeading"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addLayout(titles, 1);
    // The button sits in a row that is a child of content, so the captured pointer lives as long
    // as the button does while the row stays there.
    QToolButton *close = CloseBox::make(row, QStringLiteral("closeButton"), {34, 20}, [content] {
        if (auto *form = qobject_cast<FormSheet *>(content))
            form->closeSheet();
        else if (ModalOverlay *holder = ModalOverlay::enclosing(content))
            holder->dismiss();
    });
    line->addWidget(close, 0, Qt::AlignTop);
    return row;
}

void FormSheet::markSheetInput(QWidget *field) { AppStyle::setStyleProperty(field, "field", QStringLiteral("sheet")); }

void FormSheet::placeField(QBoxLayout *column, const QString &label, QWidget *field)
{
    column->addWidget(fieldLabel(label, field));
    column->addWidget(field);
}

// The buddy must not be null, since its accessible name is set here. The label has no parent until
// a layout takes it.
QLabel *FormSheet::fieldLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    AppStyle::setTextRole(label, AppTheme::TextRole::label);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

// Hands the text label back through `text`, so each caller can keep it and give it an object name.
// The text is shown as plain text, so markup in a server's message appears literally.
QWidget *FormSheet::buildMessageBox(const QString &objectName, const QString &icon, AppTheme::TextRole role, QLabel **text)
{
    // The box's ground comes from the rule of its object name in the application style sheet.
    auto *box = new QFrame(this);
    box->setObjectName(objectName);
    const QColor ink = AppTheme::textRoleColour(role);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto *iconLabel = new QLabel(box);
    iconLabel->setFixedSize(20, 20);
    iconLabel->setPixmap(Icons::pixmap(icon, ink, 20, devicePixelRatioF()));
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    *text = new QLabel(box);
    (*text)->setWordWrap(true);
    (*text)->setTextFormat(Qt::PlainText);
    AppStyle::setTextRole(*text, role);
    row->addWidget(*text, 1);
    return box;
}

QWidget *FormSheet::errorBox()
{
    if (!m_errorBox) {
        m_errorBox = buildMessageBox(QStringLiteral("errorBox"), QStringLiteral("error"), AppTheme::TextRole::error, &m_errorText);
        m_errorText->setObjectName(QStringLiteral("errorText"));
        // Applies a text that was set before the box existed, or hides the new box when there is
        // none. m_errorBox must be assigned by now, as setError() leaves the widgets alone without
        // it.
        setError(m_error);
    }
    return m_errorBox;
}

QWidget *FormSheet::noticeBox()
{
    if (!m_noticeBox) {
        m_noticeBox = buildMessageBox(QStringLiteral("noticeBox"), QStringLiteral("check_circle"), AppTheme::TextRole::success,
                                      &m_noticeText);
        m_noticeText->setObjectName(QStringLiteral("noticeText"));
        setNotice(m_notice);
    }
    return m_noticeBox;
}

QWidget *FormSheet::cautionBox()
{
    if (!m_cautionBox) {
        m_cautionBox = buildMessageBox(QStringLiteral("cautionBox"), QStringLiteral("pending"), AppTheme::TextRole::warning,
                                       &m_cautionText);
        m_cautionText->setObjectName(QStringLiteral("cautionText"));
        setCaution(m_caution);
    }
    return m_cautionBox;
}

// Safe to call before cautionBox(): the text is kept and shown once the box is built. Visibility
// follows whether a text is present, so an empty string still shows the box while std::nullopt
// hides it.
void FormSheet::setCaution(std::optional<QString> text)
{
    m_caution = std::move(text);
    if (m_cautionBox) {
        m_cautionText->setText(m_caution.value_or(QString()));
        m_cautionBox->setVisible(m_caution.has_value());
    }
}

void FormSheet::setError(std::optional<QString> text)
{
    m_error = std::move(text);
    if (m_errorBox) {
        m_errorText->setText(m_error.value_or(QString()));
        m_errorBox->setVisible(m_error.has_value());
    }
}

void FormSheet::setNotice(std::optional<QString> text)
{
    m_notice = std::move(text);
    if (m_noticeBox) {
        m_noticeText->setText(m_notice.value_or(QString()));
        m_noticeBox->setVisible(m_notice.has_value());
    }
}

void FormSheet::addBusyButton(CustomButton *button, const QString &busyText)
{
    if (!busyText.isEmpty())
        button->setBusyText(busyText);
    m_busyButtons.append(button);
    // A button added in the middle of a submission starts out loading like the others.
    button->setLoading(m_busy);
}

// The busy state owns the control's enabled flag from here on: adding it to an idle form enables
// it, and so does the end of each submission, even if it was disabled for another reason.
void FormSheet::addBusyControl(QWidget *control)
{
    m_busyControls.append(control);
    control->setEnabled(!m_busy);
}

void FormSheet::setBusy(bool busy)
{
    // Without a real change nothing is emitted, so busyChanged strictly alternates between true
    // and false.
    if (busy == m_busy)
        return;
    m_busy = busy;
    for (const QPointer<CustomButton> &button : std::as_const(m_busyButtons))
        if (button)
            button->setLoading(busy);
    for (const QPointer<QWidget> &control : std::as_const(m_busyControls))
        if (control)
            control->setEnabled(!busy);
    Q_EMIT busyChanged(busy);
}

// Presses the earliest added button that still exists. If the first of two was destroyed, the
// second becomes the primary action; with none left nothing happens.
void FormSheet::primaryAction()
{
    for (const QPointer<CustomButton> &button : std::as_const(m_busyButtons)) {
        if (button) {
            button->click();
            return;
        }
    }
}

QWidget *FormSheet::outcomePage() const
{
    return m_page ? m_page.data() : window();
}

// Wraps the fixed words in a function that ignores the outcome, so both overloads share one path.
// The words are copied into it and need nothing from the caller.
QCoro::Task<std::optional<WriteOutcome>> FormSheet::submit(QCoro::Task<WriteOutcome> &&request, OutcomeWords words)
{
    std::function<OutcomeWords(const WriteOutcome &)> fixed = [words](const WriteOutcome &) { return words; };
    auto submitting = submit(std::move(request), std::move(fixed));
    co_return co_await std::move(submitting);
}

QCoro::Task<std::optional<WriteOutcome>> FormSheet::submit(QCoro::Task<WriteOutcome> &&request,
                                                           std::function<OutcomeWords(const WriteOutcome &)> words)
{
    // A request passed in now is not awaited here and its outcome goes unsaid, which is why
    // callers check isBusy() before starting one.
    if (m_busy || isClosed())
        co_return std::nullopt;
    setBusy(true);
    QPointer<FormSheet> self(this);
    // Taken now: the form may be gone when the answer comes, and the page says it then.
    const QPointer<QWidget> page = outcomePage();
    const WriteOutcome outcome = co_await std::move(request);
    // From here `this` may be gone: only `self` is asked.
    const OutcomeWords said = words(outcome);
    WriteOutcomeBar::show(page, outcome, said);
    // The page has been told by now, so a form closed or destroyed meanwhile loses only the
    // follow-up. The empty answer tells the caller to leave the form alone.
    if (!self || self->isClosed())
        co_return std::nullopt;
    self->setBusy(false);
    // Only a refusal writes the error text. One left by an earlier send stays until setError() is
    // called again.
    if (outcome.refused())
        self->setError(outcome.said(said));
    co_return outcome;
}
