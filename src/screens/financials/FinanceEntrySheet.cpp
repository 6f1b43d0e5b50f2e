/*
 * Builds the form for a ledger entry, wraps it in a dialog, and carries the typed values through
 * validation to the provider. Whether an id was given decides nearly everything: titles, hints,
 * wording and the way a save travels. Without an id the constructor makes a payment guard, and the
 * save later takes the guarded path because that pointer is set; with an id the entry goes
 * straight to the provider. Both paths end in the same optional outcome, which decides whether the
 * sheet is accepted, closed or left open.
 */
#include "screens/financials/FinanceEntrySheet.h"

#include "config/AppTheme.h"
#include "services/Clock.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/PaymentGuard.h"
#include "widgets/ModalOverlay.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

bool isIncome(FinanceEntrySheet::Ledger ledger) { return ledger == FinanceEntrySheet::Ledger::income; }

// Marks each input as a sheet input in one place, so the three fields are set up alike. An empty
// hint, as an edited entry passes, leaves the field without a placeholder.
QLineEdit *field(QWidget *parent, const QString &objectName, const QString &hint)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    FormSheet::markSheetInput(edit);
    return edit;
}

} // namespace

// The order here matters: the guard's box is added first so it stands above the errors and fields,
// and the fields must exist before the draft, or an unconfirmed entry, can be written into them.
FinanceEntrySheet::FinanceEntrySheet(FinancialsProvider &financials, Ledger ledger, std::optional<RecordId> id,
                                     FinanceEntryDraft draft, QWidget *parent)
    : FormSheet(parent), m_financials(financials), m_ledger(ledger), m_id(id)
{
    setObjectName(QStringLiteral("financeEntrySheet"));
    const bool adding = !m_id;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (adding) {
        // A new entry moves money: it goes with a key of its own, and one whose answer was
        // not known is named here, asked about and sent again with its first key.
        const UnconfirmedPayments::Route route = FinancialsProvider::routeOf(ledger);
        m_guard = new PaymentGuard(this, route, UnconfirmedPayments::Subject::ofLedger(route));
        column->addWidget(m_guard->box());
    }
    column->addWidget(errorBox());
    column->addWidget(noticeBox());

    const bool income = isIncome(ledger);
    m_category = field(this, QStringLiteral("entryCategory"),
                       !adding ? QString()
                       : income ? QStringLiteral("e.g. Doctor Consultation / Direct Billing / Misc")
                                : QStringLiteral("e.g. Reagents / Consumables / Rent / Salaries / Electricity"));
    addField(column, income ? QStringLiteral("Income Category *") : QStringLiteral("Expense Category *"), m_category);
    m_amount = field(this, QStringLiteral("entryAmount"),
                     !adding ? QString() : income ? QStringLiteral("e.g. 1500.00") : QStringLiteral("e.g. 850.00"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The rupee sign stands before the figure, as on every other amount field.
    m_amount->addAction(Icons::icon(QStringLiteral("currency_rupee"), AppTheme::muted), QLineEdit::LeadingPosition);
    addField(column, QStringLiteral("Amount (\u20B9) *"), m_amount);
    m_description = field(this, QStringLiteral("entryDescription"),
                          !adding ? QString()
                          : income ? QStringLiteral("Optional remarks or invoice reference...")
                                   : QStringLiteral("Optional vendor name or bill details..."));
    addField(column, income ? QStringLiteral("Description / Reference Notes") : QStringLiteral("Description / Notes"), m_description);

    // The amount goes in as the draft's own text, not as a parsed figure, so nothing is
    // reformatted before the person edits it.
    m_category->setText(draft.category);
    m_amount->setText(draft.amountText);
    m_description->setText(draft.description);
    // An entry in doubt may stand although the ledger does not show it yet: the form starts
    // from it, so that saving it sends that entry again.
    if (m_guard) {
        const QList<UnconfirmedPayments::Payment> unconfirmed = m_guard->refresh();
        // Only a wholly empty draft gives way to an unconfirmed entry; values passed in by the
        // caller are kept. With several in doubt, the last of the list fills the form.
        if (!unconfirmed.isEmpty() && draft == FinanceEntryDraft{}) {
            const UnconfirmedPayments::Payment &last = unconfirmed.last();
            // The payment's mode holds the category and its notes the description, matching the
            // order in which saveTask hands them to prepare. Change one side and the other must
            // follow.
            m_category->setText(last.mode);
            m_amount->setText(last.amount.plainText());
            m_description->setText(last.notes);
        }
    }
    // Enter in any of the three fields saves, so saveTask can be reached without the dialog's
    // button and has to check for a running save itself.
    for (QLineEdit *edit : {m_category, m_amount, m_description}) {
        addBusyControl(edit);
        connect(edit, &QLineEdit::returnPressed, this, &FinanceEntrySheet::save);
    }
}

StandardDialog::Options FinanceEntrySheet::dialogOptions(Ledger ledger, bool adding)
{
    StandardDialog::Options options;
    const bool income = isIncome(ledger);
    if (adding) {
        options.title = income ? QStringLiteral("Add Custom Income Entry") : QStringLiteral("Add New Lab Expense");
        options.icon = income ? QStringLiteral("add_circle") : QStringLiteral("receipt_long");
        options.iconColor = income ? AppTheme::accent : AppTheme::danger;
        options.iconBackground = income ? AppTheme::accentSoft : AppTheme::dangerSoft;
        options.primaryActionText = income ? QStringLiteral("Save Income") : QStringLiteral("Record Expense");
    } else {
        options.title = income ? QStringLiteral("Edit Income Entry") : QStringLiteral("Edit Expense Entry");
        options.icon = QStringLiteral("notes");
        options.iconColor = AppTheme::info;
        options.iconBackground = AppTheme::infoWash;
        options.primaryActionText = QStringLiteral("Save Changes");
    }
    // True for a new expense alone: adding with income false gives true, while a new income or any
    // edit gives false.
    options.isPrimaryDestructive = adding && !income;
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize{480};
    return options;
}

ModalOverlay *FinanceEntrySheet::openAdd(QWidget *page, FinancialsProvider &financials, Ledger ledger)
{
    auto *form = new FinanceEntrySheet(financials, ledger, std::nullopt, FinanceEntryDraft{});
    return openInDialog(page, form, dialogOptions(ledger, true));
}

ModalOverlay *FinanceEntrySheet::openEdit(QWidget *page, FinancialsProvider &financials, Ledger ledger, RecordId id,
                                          FinanceEntryDraft draft)
{
    auto *form = new FinanceEntrySheet(financials, ledger, id, std::move(draft));
    return openInDialog(page, form, dialogOptions(ledger, false));
}

// Returns the text exactly as typed, spaces included; saveTask trims the category and description
// when it prepares a new payment.
FinanceEntryDraft FinanceEntrySheet::draft() const
{
    return FinanceEntryDraft{m_category->text(), m_amount->text(), m_description->text()};
}

QString FinanceEntrySheet::successText() const
{
    const bool income = isIncome(m_ledger);
    if (m_id)
        return income ? QStringLiteral("Income updated successfully!") : QStringLiteral("Expense updated successfully!");
    return income ? QStringLiteral("Income saved successfully!") : QStringLiteral("Expense recorded successfully!");
}

// Ledger and id choose the two words put into each sentence: an expense with an id gives "The
// expense was not updated", a new income "The income was not saved".
OutcomeWords FinanceEntrySheet::outcomeWords() const
{
    const QString what = isIncome(m_ledger) ? QStringLiteral("income") : QStringLiteral("expense");
    const QString verb = m_id ? QStringLiteral("updated") : QStringLiteral("saved");
    return {successText(), QStringLiteral("The %1 was not %2").arg(what, verb),
            QStringLiteral("No clear answer from the server: the %1 may have been %2. The ledgers are reloaded; "
                           "check them before entering it again.")
                .arg(what, verb)};
}

// The task object is dropped at once, but a QCoro coroutine runs on without it, so save returns at
// the first suspension and the rest follows later.
void FinanceEntrySheet::save() { auto run = saveTask(); }

QCoro::Task<void> FinanceEntrySheet::saveTask()
{
    if (isBusy() || isClosed())
        co_return;
    // Taken once, before anything is awaited: the check, the payment and the request all use this
    // same copy.
    const FinanceEntryDraft entry = draft();
    if (!entry.isValid()) {
        setError(FinancialsProvider::kEntryNotValid);
        co_return;
    }
    // Clears the message of an earlier failed attempt before the new one starts.
    setError(std::nullopt);

    // The sheet can be destroyed while the request is awaited; this pointer then turns null, which
    // a plain this would not show.
    QPointer<FinanceEntrySheet> self(this);
    std::optional<WriteOutcome> outcome;
    if (m_guard) {
        const UnconfirmedPayments::Route route = FinancialsProvider::routeOf(m_ledger);
        // Settled later by this ledger's own entries of the same meaning, never by a total
        // that test payments move too.
        const Money seen = m_financials.entryFigure(m_ledger, entry, Clock::instance().now().date());
        PaymentGuard::Press press;
        press.payment = UnconfirmedPayments::prepare(route, std::nullopt, m_guard->subject(), entry.toBody(), entry.amount(),
                                                     entry.category.trimmed(), entry.description.trimmed(), {seen, Money()});
        // An entry is owed by nobody: no due to go past.
        FinancialsProvider *financials = &m_financials;
        const FinancialsProvider::Ledger ledger = m_ledger;
        // Captures the provider's address and the ledger by value instead of the sheet, so sending
        // doesn't depend on the form still existing. The provider itself must outlive the request.
        press.send = [financials, ledger](UnconfirmedPayments::Payment payment) { return financials->addEntry(ledger, std::move(payment)); };
        const OutcomeWords words = outcomeWords();
        press.done = words.done;
        press.refused = words.refused;
        auto saving = m_guard->send(std::move(press));
        outcome = co_await std::move(saving);
    } else {
        // A changed entry carries its id and has no guard; submit is given the words for each
        // outcome along with the running task.
        auto saving = m_financials.saveEntry(m_ledger, m_id, entry);
        outcome = co_await submit(std::move(saving), outcomeWords());
    }
    // Must come before any use of a member, since accept and closeSheet would otherwise run on a
    // destroyed sheet.
    if (!self)
        co_return;
    // Refused, the form stays with what was typed; closed while it ran, the page has said it.
    if (!outcome)
        co_return;
    // Done accepts the dialog with true; an unknown outcome closes it without that result, and any
    // other outcome leaves it open.
    if (outcome->done())
        accept(QVariant(true));
    else if (outcome->unknown())
        closeSheet();
}
