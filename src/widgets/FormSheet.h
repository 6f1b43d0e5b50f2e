#pragma once
#include "config/AppTheme.h"
#include "models/WriteOutcome.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class BottomSheet;
class CustomButton;
class QBoxLayout;
class QLabel;
class QLayout;

// The base of editor sheets and dialogs: a form held in a bottom sheet or a standard
// dialog (or placed anywhere, closing through closeRequested()). It gives
//  - labelled fields: the label is the field's buddy and its text the field's accessible name;
//  - an inline error box and a notice box, shown while they hold a text;
//  - a busy state: the primary buttons spin and take no second press, other controls are
//    disabled, while a submission runs;
//  - submit(): one write at a time, whose outcome the page that opened the form says
//    (WriteOutcomeBar), also when the form was closed or destroyed while it was awaited;
//  - a result: accept(value) closes the holder with it, and result<T>() awaits it typed.
class FormSheet : public QWidget {
    Q_OBJECT
public:
    explicit FormSheet(QWidget *parent = nullptr);

    // Opens the form in a bottom sheet over the window of `context`; the sheet owns it.
    // `context` is the page that says the outcome of the form's writes.
    static BottomSheet *openInSheet(QWidget *context, FormSheet *form);
    // Opens the form as the body of a standard dialog. Without an action of its own, the
    // dialog's primary button runs the form's primaryAction(); it spins while the form is busy.
    // `context` is the page that says the outcome of the form's writes.
    static ModalOverlay *openInDialog(QWidget *context, FormSheet *form, StandardDialog::Options options);
    // What the form in `holder` was accepted with, or none when it closed any other way (or
    // with a value of another type).
    template <typename R>
    static QCoro::Task<std::optional<R>> result(ModalOverlay *holder);

    bool isBusy() const { return m_busy; }
    std::optional<QString> errorText() const { return m_error; }
    std::optional<QString> noticeText() const { return m_notice; }
    std::optional<QString> cautionText() const { return m_caution; }
    void setError(std::optional<QString> text);
    void setNotice(std::optional<QString> text);
    // What the desk must weigh before it sends (a payment not confirmed), in amber.
    void setCaution(std::optional<QString> text);
    // True once the form was closed, by itself or by its holder (Escape, backdrop).
    bool isClosed() const;
    // Asks the desk a yes-or-no question over the form before a send (a payment that may
    // already have gone). Answers yes only when the desk said yes and the form is still
    // open and idle; the caller checks that it still exists. While the question is open,
    // isAsking() is true, so that a second press asks nothing more.
    QCoro::Task<bool> askFirst(QString title, QString text, QString confirm);
    bool isAsking() const { return m_asking; }

    // What a press beside the form (on the dimmed backdrop of its sheet or dialog) does:
    // closes it; closes it only while nothing in the form was changed since it opened, so
    // that a stray press loses nothing typed (the default); or never closes it. Escape,
    // the close box and "Cancel" close it whatever the rule.
    enum class StrayPress { closes, closesUnchanged, keepsOpen };
    void setStrayPress(StrayPress rule) { m_strayPress = rule; }
    StrayPress strayPress() const { return m_strayPress; }
    // Whether an input of the form (a text, a tick, a choice) holds another value than
    // when the form was opened in its sheet or dialog.
    bool hasChanges() const;

    // Where the outcome of the form's writes is said: the page it was opened from, else the
    // window the form is in.
    QWidget *outcomePage() const;
    void setOutcomePage(QWidget *page) { m_page = page; }

    // The heading row of a form, or of another sheet's content: `titles` (the title and what
    // stands under it) over the width, and at the right the close box, which closes the form
    // (closeSheet), else the sheet or dialog that holds `content`. Closing never stops a write
    // under way: its outcome still reaches the page. The content places the row at the top
    // of its column.
    static QWidget *heading(QWidget *content, QLayout *titles);

    // Gives a text field the look of the fields of forms (the rules of QLineEdit[field="sheet"]).
    static void markSheetInput(QWidget *field);

public Q_SLOTS:
    // Closes without a result.
    void closeSheet();
    // Closes with `value` as the result.
    void accept(const QVariant &value);

Q_SIGNALS:
    // Asked to close where no sheet or dialog holds it.
    void closeRequested();
    // Once, when the form closes: what it was accepted with, or none.
    void finished(std::optional<QVariant> result);
    void busyChanged(bool busy);

protected:
    // The field's label, its buddy set and its text made the field's accessible name.
    QLabel *fieldLabel(const QString &text, QWidget *buddy);
    // The label, then the field, under each other in the column.
    void placeField(QBoxLayout *column, const QString &label, QWidget *field);
    // Adds the label and the field below it to `column`.
    template <typename Field>
    Field *addField(QBoxLayout *column, const QString &label, Field *field);

    // Built once each; the subclass places them.
    QWidget *errorBox();
    QWidget *noticeBox();
    QWidget *cautionBox();

    // A button that spins while the form is busy; the first one is the primary action.
    // While busy it says `busyText` ("Saving...") beside its spinner, else its own label.
    void addBusyButton(CustomButton *button, const QString &busyText = QString());
    // A control that takes no input while the form is busy.
    void addBusyControl(QWidget *control);
    void setBusy(bool busy);

    // What the holder's primary button does: by default presses the first busy button.
    virtual void primaryAction();

    // Awaits `request`, started just now, as the form's one write: the form is busy while
    // it runs. Its outcome is said in `words` on the outcome page (WriteOutcomeBar) when it
    // comes, whether or not the form is open by then; on a form still open a refusal also
    // shows in the error box, and what was typed stays for a corrected send. Answers the
    // outcome while the form is still open, for what follows on it (a write done or not
    // known closes it: a second press could make the change twice). None when the form was
    // busy already or closed, or was closed or destroyed while it waited: the caller must
    // then touch nothing of the form. What must follow the outcome also then (a reload, a
    // payment's record) belongs in `request`.
    //
    // Start the request only while !isBusy(); the busy buttons take no second press
    // meanwhile. The request comes as a task, not as a callable that starts it: GCC 12
    // frees twice the values such a lambda captured and passed on to the request's
    // coroutine. `words` may be worked out from the outcome (the server's own words of a
    // write done); it must then hold nothing of the form.
    QCoro::Task<std::optional<WriteOutcome>> submit(QCoro::Task<WriteOutcome> &&request, OutcomeWords words);
    QCoro::Task<std::optional<WriteOutcome>> submit(QCoro::Task<WriteOutcome> &&request,
                                                    std::function<OutcomeWords(const WriteOutcome &)> words);

private:
    // The payment guard owns the form's caution box and sends through the form's one write.
    friend class PaymentGuard;

    QWidget *buildMessageBox(const QString &objectName, const QString &icon, AppTheme::TextRole role, QLabel **text);
    void attach(ModalOverlay *holder);

    bool m_busy = false;
    bool m_asking = false;
    bool m_closed = false;
    QPointer<QWidget> m_page;
    StrayPress m_strayPress = StrayPress::closesUnchanged;
    // Each input's value when the form was opened, read through its user property.
    QList<QPair<QPointer<QWidget>, QVariant>> m_openedWith;
    std::optional<QString> m_error;
    std::optional<QString> m_notice;
    QWidget *m_errorBox = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_noticeBox = nullptr;
    QLabel *m_noticeText = nullptr;
    std::optional<QString> m_caution;
    QWidget *m_cautionBox = nullptr;
    QLabel *m_cautionText = nullptr;
    QList<QPointer<CustomButton>> m_busyButtons;
    QList<QPointer<QWidget>> m_busyControls;
};

template <typename R>
QCoro::Task<std::optional<R>> FormSheet::result(ModalOverlay *holder)
{
    const std::optional<QVariant> value = co_await ModalOverlay::outcome(holder);
    if (!value || !value->canConvert<R>())
        co_return std::nullopt;
    co_return value->value<R>();
}

template <typename Field>
Field *FormSheet::addField(QBoxLayout *column, const QString &label, Field *field)
{
    placeField(column, label, field);
    return field;
}
