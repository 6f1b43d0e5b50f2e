/*
 * Hands a rendered document out by save dialog, printer, messaging or e-mail, mostly in coroutines
 * that outlive the call that started them. Saving and printing first turn the document's id into a
 * RecordId, then await the invoice or the report call and look at the page again before they
 * speak, since it may have gone meanwhile. A failed print goes on into saving. The e-mail way
 * opens a form in a dialog; the form runs the caller's send and closes or stays by its outcome.
 */
#include "widgets/DocumentOutput.h"

#include "config/AppTheme.h"
#include "providers/DocumentsProvider.h"
#include "services/DocumentHandler.h"
#include "models/ApiResult.h"
#include "widgets/AppStyle.h"
#include "widgets/FormSheet.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/WhatsAppDispatchHelper.h"
#include "widgets/WrapLabel.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace DocumentOutput {

namespace {

bool canSay(const QPointer<QWidget> &context, const Wording &wording)
{
    // The pointer is tested first, so a deleted page is not asked for its visibility. The answer
    // holds for the moment: it is asked anew after an await.
    return context && (!wording.onlyWhileVisible || context->isVisible());
}

QString lastPart(const QString &path)
{
    // The name shown is what follows the last separator of either kind.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    // For "C:\docs/a.pdf" the separators stand at 2 and 7, so the cut is 7 and "a.pdf" is left.
    // Without a separator both searches give -1 and the path is returned whole.
    return cut >= 0 ? path.mid(cut + 1) : path;
}

// The recipient's address, and the send to it; accepted with the address once sent.
class EmailForm : public FormSheet {
public:
    EmailForm(EmailWording wording, const QString &start, EmailSend send, QWidget *parent = nullptr)
        : FormSheet(parent), m_wording(std::move(wording)), m_send(std::move(send))
    {
        setObjectName(QStringLiteral("emailForm"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        // The texts come from m_wording from here on: the parameter was moved from in the
        // initialiser list.
        auto *text = new WrapLabel(m_wording.intro, this);
        text->setObjectName(QStringLiteral("emailPrompt"));
        text->setWordWrap(true);
        AppStyle::setTextRole(text, AppTheme::TextRole::paragraph);
        column->addWidget(text);
        m_address = new QLineEdit(start, this);
        m_address->setObjectName(QStringLiteral("recipientEmail"));
        m_address->setPlaceholderText(QStringLiteral("patient@example.com"));
        m_address->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
        markSheetInput(m_address);
        m_address->addAction(Icons::icon(QStringLiteral("mail"), AppTheme::muted), QLineEdit::LeadingPosition);
        addField(column, m_wording.fieldLabel, m_address);
        addBusyControl(m_address);
        column->addWidget(errorBox());
        // Enter in the field takes the same way as the dialog's button.
        connect(m_address, &QLineEdit::returnPressed, this, [this] { primaryAction(); });
    }

protected:
    // A QCoro task starts at once and runs on after its handle is dropped, so nothing here waits
    // for the answer.
    void primaryAction() override { auto task = sendMail(); }

private:
    QCoro::Task<void> sendMail()
    {
        // Enter can come again while a mail is on its way; the second press ends here instead of
        // sending twice.
        if (isBusy())
            co_return;
        // Blanks around the address are dropped, and blanks alone count as empty. The form of the
        // address is not checked here.
        const QString trimmed = m_address->text().trimmed();
        if (trimmed.isEmpty()) {
            setError(QStringLiteral("Enter the recipient's e-mail address."));
            m_address->setFocus();
            co_return;
        }
        // Takes away the message of an earlier attempt before the new one starts.
        setError(std::nullopt);
        // The wording and the address are captured as copies, so the words can still be made when
        // the form is gone.
        const EmailWording wording = m_wording;
        const std::function<OutcomeWords(const WriteOutcome &)> words = [wording, trimmed](const WriteOutcome &sent) {
            // In order: the words for sent, refused and unknown. The server's own message goes
            // before the page's text for a sent mail.
            return OutcomeWords{sent.message.isEmpty() ? wording.sent : sent.message, wording.failed,
                                QStringLiteral("No clear answer from the server: the e-mail to %1 may have been sent. "
                                               "Ask the recipient before sending it again.")
                                    .arg(trimmed)};
        };
        auto sending = m_send(trimmed);
        const std::optional<WriteOutcome> outcome = co_await submit(std::move(sending), words);
        // Without an outcome the coroutine ends without touching the form again.
        if (!outcome)
            co_return;
        // A refusal matches neither branch, so the dialog stays open with the address for another
        // try.
        if (outcome->done())
            accept(trimmed);
        else if (outcome->unknown())
            closeSheet();
    }

    EmailWording m_wording;
    // Called once for each attempt, so it must bear being called again after a refusal.
    EmailSend m_send;
    QLineEdit *m_address = nullptr;
};

} // namespace

ModalOverlay *sendByEmail(QWidget *context, EmailWording wording, QString address, EmailSend send)
{
    // Without a page there is no dialog, and the caller gets null.
    if (!context)
        return nullptr;
    StandardDialog::Options options;
    // The title and the button text are copied out before the wording is moved into the form
    // below; the other order would read emptied strings.
    options.title = wording.title;
    options.icon = QStringLiteral("mail");
    options.primaryActionText = wording.button;
    options.secondaryActionText = QStringLiteral("Cancel");
    return FormSheet::openInDialog(context, new EmailForm(std::move(wording), address, std::move(send)), options);
}

namespace {
// A document of a record listed without an id names no route: nothing is fetched, and
// the page says why.
void documentOutputNoId(const QPointer<QWidget> &context, const Document &document)
{
    // Needs the page to exist, but does not ask whether it is visible.
    if (context)
        MessageBar::show(context,
                         RecordId::reason(document.kind == Document::Kind::invoice ? QStringLiteral("invoice")
                                                                                     : QStringLiteral("report"),
                                          QStringLiteral("printed or saved")),
                         MessageBar::Kind::failure);
}
} // namespace

// The parameters are taken by value because the coroutine reads them after its awaits, when the
// caller's own may be gone.
QCoro::Task<std::optional<QString>> save(QPointer<QWidget> context, Document document, Wording wording)
{
    const std::optional<RecordId> id = RecordId::of(document.id);
    if (!id) {
        documentOutputNoId(context, document);
        co_return std::nullopt;
    }
    // Reported after the id check, so a record without an id does not leave the page's button
    // busy.
    if (wording.busySaving)
        wording.busySaving(true);
    if (canSay(context, wording) && !wording.saving.isEmpty())
        MessageBar::show(context, wording.saving, MessageBar::Kind::plain, 3000);
    // Named tasks, no co_await inside a conditional: GCC 12 frees its temporaries twice.
    QCoro::Task<std::optional<QString>> saving = document.kind == Document::Kind::invoice
        ? DocumentsProvider::saveInvoicePdf(*id, document.fileName, document.format, document.isReportId, document.paper)
        : DocumentsProvider::saveReportPdf(*id, document.fileName, document.format, document.paper);
    std::optional<QString> path = co_await saving;
    // Comes before the return below, so a cancelled dialog frees the button too. The page must
    // still exist, as the callback belongs to it; its visibility does not matter.
    if (wording.busySaving && context)
        wording.busySaving(false);
    // No document, a cancelled dialog or a failed write: the call has nothing more to say.
    if (!path || !QFileInfo::exists(*path))
        co_return std::nullopt;
    // The page's own text gets the full path; the default names the file alone, "Saved: r.pdf" for
    // "/tmp/r.pdf".
    if (canSay(context, wording))
        MessageBar::show(context, wording.savedText ? wording.savedText(*path) : QStringLiteral("Saved: ") + lastPart(*path),
                         MessageBar::Kind::success);
    // The file is the user's now: it opens also when the page has gone meanwhile, through
    // the platform seam (the system's program for PDFs, never a shell command).
    DocumentHandler::instance().openFile(*path);
    co_return path;
}

// Ends in one of three ways: a message when the system opened the document, a save when printing
// failed, and silence for other outcomes.
QCoro::Task<void> print(QPointer<QWidget> context, Document document, Wording wording)
{
    const std::optional<RecordId> id = RecordId::of(document.id);
    if (!id) {
        documentOutputNoId(context, document);
        co_return;
    }
    if (canSay(context, wording) && !wording.printing.isEmpty())
        MessageBar::show(context, wording.printing, MessageBar::Kind::plain, 2000);
    QCoro::Task<DocumentsProvider::PrintOutcome> printing = document.kind == Document::Kind::invoice
        ? DocumentsProvider::printInvoicePdf(*id, document.fileName, document.format, document.isReportId, document.paper)
        : DocumentsProvider::printReportPdf(*id, document.fileName, document.format, document.paper);
    const DocumentsProvider::PrintOutcome outcome = co_await printing;
    // This also ends the way to saving: once the page may not speak, a failed print opens no save
    // dialog.
    if (!canSay(context, wording))
        co_return;
    if (outcome == DocumentsProvider::PrintOutcome::Opened) {
        if (!wording.openedInstead.isEmpty())
            MessageBar::show(context, wording.openedInstead);
        co_return;
    }
    // The user can still keep the document when it could not be printed.
    if (outcome == DocumentsProvider::PrintOutcome::Failed) {
        // An empty savedFileName keeps the name the print was asked with.
        if (!document.savedFileName.isEmpty())
            document.fileName = document.savedFileName;
        // Both are moved, as nothing reads them afterwards. The save checks the id again and shows
        // its own messages.
        QCoro::Task<std::optional<QString>> saving = save(context, std::move(document), std::move(wording));
        co_await saving;
    }
}

QCoro::Task<void> sendByMessage(QPointer<QWidget> context, Document document, MessageWording wording, QString phone)
{
    if (!context)
        co_return;
    const std::optional<QString> number = co_await WhatsAppDispatchHelper::showIndiaPhoneDialog(
        context, wording.title, wording.prompt, wording.button, phone);
    // The page is tested again because it may have closed while the prompt stood open; no number
    // means nothing is sent.
    if (!number || !context)
        co_return;
    // Each task named before it is awaited (GCC 12 and temporaries in a co_await).
    const QString invoiceNumber = document.number.value_or(QString());
    // An invoice without a number passes an empty string, while a report passes the optional
    // itself, so a missing number stays missing.
    QCoro::Task<> sending = document.kind == Document::Kind::invoice
        ? WhatsAppDispatchHelper::handleInvoiceWhatsApp(context, document.id, *number, invoiceNumber, document.patientName, document.format)
        : WhatsAppDispatchHelper::handleReportWhatsApp(context, document.id, *number, document.number, document.format,
                                                       document.patientName);
    co_await std::move(sending);
}

} // namespace DocumentOutput
