/*
 * Builds and runs the form that changes the prices, discount and tax of one report and records a
 * payment against it. load() fetches the details, applyDetails() rebuilds the price rows and the
 * payment history from them, and showUnconfirmed() then refills the payment fields if a payment of
 * this report is still in doubt. Typing in a money field calls recalculate(), which reads the
 * widgets through input(), has ReportPaymentDraft do the sums and writes the four tiles. save()
 * checks the same input, prepares a payment and hands it to the guard. Both coroutines may resume
 * after the sheet has gone, so they test a guarded pointer before touching it.
 */
#include "screens/reports/ReportPaymentEditorSheet.h"

#include "config/AppTheme.h"
#include "models/CountText.h"
#include "models/DateText.h"
#include "models/GivenText.h"
#include "models/KeyText.h"
#include "models/ReportSheet.h"
#include "providers/PaymentsProvider.h"
#include "providers/ReportProvider.h"
#include "services/UnconfirmedPayments.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/BusySpinner.h"
#include "widgets/CustomButton.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/PaymentGuard.h"
#include "widgets/StandardDialog.h"
#include "widgets/StatusPill.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A field that starts from a figure: the figure, or blank with a dash in its place when the
// figure is not known, so that nothing the desk did not type stands in it.
void startFrom(QLineEdit *field, const Money &amount)
{
    field->setText(amount.plainText());
    // The discount and tax fields are used again on each load, so a known figure must also take
    // away the dash an earlier load may have left.
    field->setPlaceholderText(amount.known() ? QString() : kMoneyNotKnown);
}

// Empties a layout but keeps the layout itself, so that applyDetails() can fill it again. A layout
// does not own the widgets it places, so they are deleted here; deleteLater() keeps them valid
// until control is back in the event loop. Nested layouts are emptied first, because deleting one
// would leave its widgets behind in their parent.
void clearLayout(QLayout *layout)
{
    // takeAt(0) takes the item out and moves the rest up, so index 0 is right until it answers
    // null on an empty layout.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        else if (QLayout *inner = item->layout())
            clearLayout(inner);
        // For a nested layout the item is the layout object itself, so this deletes it too; for a
        // widget it deletes just the item that held it.
        delete item;
    }
}

} // namespace

// Builds the three faces and the footer but asks the server for nothing: m_loading starts as true,
// so the spinner shows until load() is called, which show() does once the sheet is in its holder.
ReportPaymentEditorSheet::ReportPaymentEditorSheet(qint64 reportId, std::optional<QString> bookingNo,
                                                   std::optional<QString> patientName, std::function<void()> onUpdated,
                                                   UnconfirmedPayments::Subject links, QWidget *parent)
    : FormSheet(parent),
      m_reportId(reportId),
      m_subject(links),
      m_bookingNo(std::move(bookingNo)),
      m_patientName(std::move(patientName)),
      m_onUpdated(std::move(onUpdated))
{
    // A usable id replaces whatever report `links` named; with an unusable one the subject stays
    // as the caller gave it.
    if (const std::optional<RecordId> report = RecordId::of(reportId))
        m_subject.report = report;
    // Made after the subject has its report, since the guard is given the subject here, and before
    // the column below asks for its box.
    m_guard = new PaymentGuard(this, UnconfirmedPayments::Route::report, m_subject);
    setObjectName(QStringLiteral("reportPaymentEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 20);
    column->setSpacing(14);
    column->addWidget(buildHeader());
    // The box stands outside the stacked faces, so switching between spinner, error and form does
    // not hide it.
    column->addWidget(m_guard->box());

    // The order in which the faces are added is their index in showForm(): 0 the spinner, 1 the
    // failure with its retry button, 2 the form.
    m_faces = new QStackedWidget(this);
    auto *loading = new QWidget(m_faces);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(32, 3, AppTheme::accent, loading), 0, Qt::AlignCenter);
    loading->setMinimumHeight(160);
    m_faces->addWidget(loading);

    auto *failed = new QWidget(m_faces);
    auto *failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    failedColumn->addWidget(Icons::label(QStringLiteral("error"), AppTheme::danger, 36, failed), 0, Qt::AlignCenter);
    m_failure = AppStyle::label(QString(), AppTheme::TextRole::danger, failed);
    m_failure->setObjectName(QStringLiteral("paymentLoadError"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    failedColumn->addWidget(m_failure);
    auto *retry = new CustomButton(tr("Try Again"), failed);
    retry->setObjectName(QStringLiteral("tryAgainButton"));
    retry->setAccessibleName(retry->text());
    retry->setButtonWidth(180);
    retry->setButtonHeight(44);
    // QCoro starts the task at once and lets it run on after the local object is dropped, so
    // nothing has to hold it.
    connect(retry, &CustomButton::clicked, this, [this] { auto task = load(); });
    failedColumn->addWidget(retry, 0, Qt::AlignCenter);
    failedColumn->addStretch(1);
    failed->setMinimumHeight(200);
    m_faces->addWidget(failed);

    m_faces->addWidget(buildLoaded());
    column->addWidget(m_faces, 1);

    m_footer = new QWidget(this);
    auto *footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(12);
    auto *cancel = new CustomButton(tr("Cancel"), m_footer);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAccessibleName(cancel->text());
    cancel->setOutlined(true);
    cancel->setColor(AppTheme::inkSecondary);
    cancel->setButtonHeight(48);
    connect(cancel, &CustomButton::clicked, this, &FormSheet::closeSheet);
    m_saveButton = new CustomButton(tr("Save & Update Payment"), m_footer);
    m_saveButton->setObjectName(QStringLiteral("savePaymentButton"));
    m_saveButton->setAccessibleName(m_saveButton->text());
    m_saveButton->setColor(AppTheme::accent);
    m_saveButton->setIcon(Icons::icon(QStringLiteral("check_circle"), AppTheme::onAccent));
    m_saveButton->setButtonHeight(48);
    addBusyButton(m_saveButton, tr("Saving..."));
    connect(m_saveButton, &CustomButton::clicked, this, [this] { auto task = save(); });
    footer->addWidget(cancel, 1);
    footer->addWidget(m_saveButton, 2);
    column->addWidget(m_footer);

    showForm();
}

// The sheet goes into its holder before load() starts, because load() can finish inside this call:
// with an id that names no report it never suspends and goes straight to the failure face.
BottomSheet *ReportPaymentEditorSheet::show(QWidget *context, qint64 reportId, std::optional<QString> bookingNo,
                                            std::optional<QString> patientName, std::function<void()> onUpdated,
                                            UnconfirmedPayments::Subject links)
{
    auto *sheet = new ReportPaymentEditorSheet(reportId, std::move(bookingNo), std::move(patientName), std::move(onUpdated), links);
    BottomSheet *holder = FormSheet::openInSheet(context, sheet);
    auto task = sheet->load();
    return holder;
}

// Texts for the desk, matched by position with paymentModeValues(): a mode added, removed or moved
// in one list needs the same change in the other. Index 1 shows "UPI / QR" and stands for "UPI".
QStringList ReportPaymentEditorSheet::paymentModeLabels()
{
    return {tr("Cash"), tr("UPI / QR"), tr("Card"), tr("Bank Transfer"), tr("Cheque"), tr("Other")};
}

// The values are not translated, so what is sent and compared stays the same in any language of
// the interface.
QStringList ReportPaymentEditorSheet::paymentModeValues()
{
    return {QStringLiteral("Cash"), QStringLiteral("UPI"), QStringLiteral("Card"), QStringLiteral("Bank Transfer"),
            QStringLiteral("Cheque"), QStringLiteral("Other")};
}

// Answers the item's data and not its text: with "UPI / QR" chosen this is "UPI".
QString ReportPaymentEditorSheet::paymentMode() const
{
    return m_mode->currentData().toString();
}

// The chips are made empty here; showForm() writes them, first from what the caller passed and
// later from the loaded details.
QWidget *ReportPaymentEditorSheet::buildHeader()
{
    auto *texts = new QVBoxLayout();
    texts->setSpacing(6);
    texts->addWidget(AppStyle::label(tr("Edit Pricing & Payment"), AppTheme::TextRole::title, this, LabelLook(19, QFont::Bold)));
    auto *chips = new QHBoxLayout();
    chips->setSpacing(8);
    m_patientChip = new QLabel(this);
    m_patientChip->setObjectName(QStringLiteral("paymentChip"));
    m_bookingChip = new QLabel(this);
    m_bookingChip->setObjectName(QStringLiteral("paymentChip"));
    for (QLabel *chip : {m_patientChip, m_bookingChip}) {
        chip->setFont(AppTheme::font(12, QFont::DemiBold));
        chips->addWidget(chip);
    }
    m_patientChip->setAccessibleName(tr("Patient"));
    m_bookingChip->setAccessibleName(tr("Booking"));
    chips->addStretch(1);
    texts->addLayout(chips);
    return heading(this, texts);
}

QLineEdit *ReportPaymentEditorSheet::moneyField(const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(accessibleName);
    markSheetInput(field);
    field->addAction(Icons::icon(QStringLiteral("currency_rupee"), AppTheme::muted), QLineEdit::LeadingPosition);
    // Connected before a text is set, so a starting figure also runs recalculate(). While
    // buildLoaded() runs, no money field may be given a text before the discount, tax, amount,
    // mode and notes widgets exist, since input() reads them without a null check; a placeholder
    // is harmless, as it emits no textChanged.
    connect(field, &QLineEdit::textChanged, this, &ReportPaymentEditorSheet::recalculate);
    addBusyControl(field);
    return field;
}

QWidget *ReportPaymentEditorSheet::buildLoaded()
{
    auto *body = new QWidget(m_faces);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *cards = new QHBoxLayout();
    cards->setSpacing(8);
    // recalculate() fills the tiles by position, so this order must match its list of values, and
    // the due must stay last at index 3.
    const QStringList captions = {tr("SUBTOTAL"), tr("NET PAYABLE"), tr("PAID"), tr("DUE")};
    for (const QString &caption : captions) {
        auto *card = new QFrame(body);
        card->setObjectName(QStringLiteral("paymentFigure"));
        auto *box = new QVBoxLayout(card);
        box->setContentsMargins(10, 8, 10, 8);
        box->setSpacing(2);
        QLabel *captionLabel = AppStyle::label(caption, AppTheme::TextRole::caption, card, LabelLook(10.5, QFont::Bold));
        box->addWidget(captionLabel);
        m_dueCaption = captionLabel;   // the last is the due's, which says what goes past the bill instead
        auto *value = AppStyle::label(QString(), AppTheme::TextRole::body, card, LabelLook(16, QFont::Bold));
        // Spaces become underscores: "NET PAYABLE" gives figure_net_payable. The name is set once,
        // so the last tile keeps it when recalculate() changes its caption.
        value->setObjectName(QStringLiteral("figure_") + caption.toLower().replace(QLatin1Char(' '), QLatin1Char('_')));
        // Read out with its figure, set with the figure (recalculate).
        value->setProperty("caption", caption);
        box->addWidget(value);
        cards->addWidget(card, 1);
        m_figureValues.append(value);
    }
    column->addLayout(cards);

    column->addWidget(AppStyle::label(tr("Profiles & Tests Pricing"), AppTheme::TextRole::title, body, LabelLook(14, QFont::Bold)));
    // This container and its layout last as long as the sheet; applyDetails() replaces just the
    // rows inside.
    m_priceRows = new QWidget(body);
    m_priceLayout = new QVBoxLayout(m_priceRows);
    m_priceLayout->setContentsMargins(0, 0, 0, 0);
    m_priceLayout->setSpacing(6);
    column->addWidget(m_priceRows);

    auto *adjust = new QGridLayout();
    adjust->setHorizontalSpacing(12);
    m_discount = moneyField(QStringLiteral("discountField"), tr("DISCOUNT (₹)"), body);
    m_tax = moneyField(QStringLiteral("taxField"), tr("TAX / GST (₹)"), body);
    adjust->addWidget(fieldLabel(tr("DISCOUNT (₹)"), m_discount), 0, 0);
    adjust->addWidget(m_discount, 1, 0);
    adjust->addWidget(fieldLabel(tr("TAX / GST (₹)"), m_tax), 0, 1);
    adjust->addWidget(m_tax, 1, 1);
    column->addLayout(adjust);

    auto *payHead = new QHBoxLayout();
    payHead->addWidget(AppStyle::label(tr("Record Payment Now"), AppTheme::TextRole::title, body, LabelLook(14, QFont::Bold)));
    payHead->addStretch(1);
    m_fullDue = new QPushButton(tr("Pay Full Due"), body);
    m_fullDue->setObjectName(QStringLiteral("payFullDueChip"));
    m_fullDue->setAccessibleName(m_fullDue->text());
    m_fullDue->setCursor(Qt::PointingHandCursor);
    connect(m_fullDue, &QPushButton::clicked, this, &ReportPaymentEditorSheet::fillFullDue);
    addBusyControl(m_fullDue);
    payHead->addWidget(m_fullDue);
    column->addLayout(payHead);

    auto *pay = new QGridLayout();
    pay->setHorizontalSpacing(12);
    m_amount = moneyField(QStringLiteral("amountField"), tr("AMOUNT (₹)"), body);
    m_amount->setPlaceholderText(QStringLiteral("0.00"));
    m_mode = new QComboBox(body);
    m_mode->setObjectName(QStringLiteral("paymentModeField"));
    m_mode->setAccessibleName(tr("PAYMENT MODE"));
    const QStringList labels = paymentModeLabels();
    // Read by the index of the label, so this list must be at least as long as the labels.
    const QStringList values = paymentModeValues();
    for (int i = 0; i < labels.size(); ++i)
        m_mode->addItem(labels[i], values[i]);
    addBusyControl(m_mode);
    pay->addWidget(fieldLabel(tr("AMOUNT (₹)"), m_amount), 0, 0);
    pay->addWidget(m_amount, 1, 0);
    pay->addWidget(fieldLabel(tr("PAYMENT MODE"), m_mode), 0, 1);
    pay->addWidget(m_mode, 1, 1);
    pay->setColumnStretch(0, 1);
    pay->setColumnStretch(1, 1);
    column->addLayout(pay);
    m_notes = new QLineEdit(body);
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setAccessibleName(tr("Notes"));
    m_notes->setPlaceholderText(tr("Transaction reference or notes (optional)..."));
    markSheetInput(m_notes);
    addBusyControl(m_notes);
    column->addWidget(m_notes);
    column->addWidget(errorBox());

    m_history = new QWidget(body);
    m_history->setObjectName(QStringLiteral("paymentHistory"));
    m_historyLayout = new QVBoxLayout(m_history);
    m_historyLayout->setContentsMargins(0, 0, 0, 0);
    m_historyLayout->setSpacing(6);
    column->addWidget(m_history);
    return body;
}

// Brings the chips, the visible face and the footer in line with m_loading, m_loadError and
// m_details. It reads state and changes none, so it is called after each change of that state.
void ReportPaymentEditorSheet::showForm()
{
    const std::optional<ReportPaymentDetails> &d = m_details;
    // A name or number given by neither the details nor the list is not known: "---", never
    // a word standing in for the patient.
    m_patientChip->setText(GivenText::orDashes(d && d->patientName ? *d->patientName : m_patientName.value_or(QString())));
    m_bookingChip->setText(tr("Booking: ") + GivenText::orDashes(d && d->bookingNo ? *d->bookingNo : m_bookingNo.value_or(QString())));
    // Loading comes before an error, so pressing retry shows the spinner at once; the form needs
    // both to be absent.
    m_faces->setCurrentIndex(m_loading ? 0 : m_loadError ? 1 : 2);
    m_failure->setText(m_loadError.value_or(QString()));
    // Cancel and Save go together with the form: neither is offered beside the spinner or the
    // failure.
    m_footer->setVisible(!m_loading && !m_loadError);
}

// Fetches the details and shows them, or the reason they could not be had. It can run again from
// the retry button; details from an earlier load stay in m_details until new ones replace them, so
// the chips can still draw on them after a failure.
QCoro::Task<void> ReportPaymentEditorSheet::load()
{
    m_loading = true;
    m_loadError.reset();
    showForm();
    // The request can outlast the sheet. After the wait the pointer is checked before any member
    // is used, and a sheet already closed takes no answer either.
    QPointer<ReportPaymentEditorSheet> self(this);
    // A report listed without an id names no route: nothing is asked for it.
    ApiAnswer<ReportPaymentDetails> answer =
        ApiAnswer<ReportPaymentDetails>::failure(RecordId::reason(QStringLiteral("report"), QStringLiteral("paid")));
    // Without a usable id the answer stays the failure prepared above, and the code below shows it
    // like a failed request.
    if (const std::optional<RecordId> id = RecordId::of(m_reportId)) {
        answer = co_await ReportProvider::loadReportPaymentDetails(*id);
        if (!self || self->isClosed())
            co_return;
    }
    // Must be cleared before applyDetails(), which ends in showForm(); otherwise the spinner would
    // stay over the filled form.
    self->m_loading = false;
    if (!answer) {
        self->m_loadError = answer.error();
        self->showForm();
        co_return;
    }
    // Figures that moved since a payment not confirmed was sent say the server holds it.
    UnconfirmedPayments::observe(self->m_subject, UnconfirmedPayments::Route::report, figuresSeen(answer.value()));
    // The order matters: applyDetails() clears the amount, mode and notes, so a payment in doubt
    // is filled in after it. The other way round its values would be wiped.
    self->applyDetails(answer.value());
    self->showUnconfirmed();
}

// Used both when details are loaded and when a payment is prepared, so the two sets of figures
// compared later are built in the same way. The paid amount is the one figure taken from the
// details; the second is a default Money in both cases.
UnconfirmedPayments::Figures ReportPaymentEditorSheet::figuresSeen(const ReportPaymentDetails &details)
{
    return UnconfirmedPayments::Figures{details.paidAmount, Money()};
}

void ReportPaymentEditorSheet::showUnconfirmed()
{
    // A payment whose outcome is not known may stand although these figures do not show
    // it yet: the editor names it and starts from one of its own, so that saving it again
    // sends the same payment with the same key.
    const std::optional<UnconfirmedPayments::Payment> own =
        UnconfirmedPayments::lastOwn(m_guard->refresh(), UnconfirmedPayments::Route::report, RecordId::of(m_reportId));
    if (!own)
        return;
    const UnconfirmedPayments::Payment &last = *own;
    // Setting the text runs recalculate(), so the tiles count this payment at once. Prices,
    // discount and tax are not restored here; save() compares them with those first sent.
    m_amount->setText(last.amount.plainText());
    // The mode as another form spells it ("upi" on the invoice).
    for (int i = 0; i < m_mode->count(); ++i)
        if (m_mode->itemData(i).toString().compare(last.mode, Qt::CaseInsensitive) == 0)
            m_mode->setCurrentIndex(i);
    m_notes->setText(last.notes);
}

// Rebuilds the form from freshly loaded details, dropping what was typed before. The order holds
// throughout: details first, then the lists emptied, rows and fields made, payment fields reset,
// and the figures worked out at the end.
void ReportPaymentEditorSheet::applyDetails(const ReportPaymentDetails &details)
{
    // Stored first, because filling the fields below already runs recalculate(), which reads the
    // paid amount and the known flags from here.
    m_details = details;
    clearLayout(m_priceLayout);
    // The old fields are on their way to deletion, so their pointers must leave the lists now:
    // input() reads each listed field the next time a text changes.
    m_packageRows.clear();
    m_testRows.clear();
    m_packageFields.clear();
    m_testFields.clear();

    // A profile or test listed without an id is billed and counted as loaded, but no key
    // would carry a new price for it: its field is read only, with the badge and the reason.
    const auto priceRow = [this](const QString &name, const QString &detail, const Money &price,
                                 const std::optional<RecordId> &id, const QString &fieldPrefix, const QString &what) {
        auto *row = new QWidget(m_priceRows);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(1);
        texts->addWidget(AppStyle::label(name, AppTheme::TextRole::body, row, LabelLook(13.5, QFont::DemiBold)));
        texts->addWidget(AppStyle::label(detail, AppTheme::TextRole::caption, row, LabelLook(11.5)));
        line->addLayout(texts, 1);
        const QString key = id ? id->text() : RecordId::noIdKey(name);
        QLineEdit *field = moneyField(fieldPrefix + key, tr("Price of %1").arg(name), row);
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(130);
        // The field is not yet in its list when this triggers recalculate(), so its price is first
        // counted by a later run.
        startFrom(field, price);
        if (!id) {
            const QString why = RecordId::reason(what, tr("re-priced"));
            field->setReadOnly(true);
            field->setToolTip(why);
            field->setAccessibleDescription(why);
            auto *badge = new StatusPill(row);
            badge->setObjectName(QStringLiteral("priceNoId"));
            badge->setPill(RecordId::kBadge, Tone::neutral);
            badge->setToolTip(why);
            badge->setAccessibleName(RecordId::kBadge + QStringLiteral(": ") + why);
            line->addWidget(badge, 0, Qt::AlignVCenter);
        }
        line->addWidget(field);
        m_priceLayout->addWidget(row);
        auto *divider = new QFrame(m_priceRows);
        divider->setObjectName(QStringLiteral("paymentDivider"));
        divider->setFixedHeight(1);
        m_priceLayout->addWidget(divider);
        return field;
    };

    // The record holds each id once, so each field is the one price sent for its id.
    for (const ReportPaymentDetails::Package &p : details.packages) {
        // A missing count shows the mark for a figure not given; a 0 would claim that the profile
        // has no parameters.
        const QString tests = p.testsCount ? CountText::of(*p.testsCount, tr("parameter"), tr("parameters"))
                                           : GivenText::kNotGiven + tr(" parameters");
        const QString detail = tr("Catalog: %1 • %2").arg(p.catalogPrice.text(), tests);
        const QString name = GivenText::orDashes(p.name);
        // Row and field share an index across the two lists, so they are appended in pairs. The
        // text is left empty because input() takes it from the field; the last value records
        // whether the loaded price was known, which a blank field alone could not tell.
        m_packageRows.append({p.id, name, QString(), p.currentPrice.known()});
        m_packageFields.append(priceRow(name, detail, p.currentPrice, p.id, QStringLiteral("packagePrice_"), tr("profile")));
    }
    for (const ReportPaymentDetails::Test &t : details.unassignedTests) {
        const QString name = GivenText::orDashes(t.name);
        m_testRows.append({t.id, name, QString(), t.price.known()});
        m_testFields.append(priceRow(name, tr("Individual Parameter"), t.price, t.id, QStringLiteral("testPrice_"), tr("test")));
    }
    if (details.packages.isEmpty() && details.unassignedTests.isEmpty()) {
        auto *none = AppStyle::label(tr("No test profiles found for this booking."), AppTheme::TextRole::caption, m_priceRows, LabelLook(13));
        none->setObjectName(QStringLiteral("noProfiles"));
        m_priceLayout->addWidget(none);
    }

    startFrom(m_discount, details.discount);
    startFrom(m_tax, details.tax);
    // An amount left from an earlier load must not stand beside new figures, where it could be
    // taken for a new payment.
    m_amount->clear();
    m_notes->clear();
    m_mode->setCurrentIndex(0);
    setError(std::nullopt);

    clearLayout(m_historyLayout);
    // With no payments the whole block is hidden, so its spacing and heading do not appear for an
    // empty history.
    m_history->setVisible(!details.payments.isEmpty());
    if (!details.payments.isEmpty()) {
        m_historyLayout->addWidget(AppStyle::label(tr("Payment History"), AppTheme::TextRole::title, m_history, LabelLook(14, QFont::Bold)));
        for (const ReportPaymentDetails::Payment &p : details.payments) {
            auto *row = new QWidget(m_history);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 2, 0, 2);
            line->addWidget(Icons::label(QStringLiteral("check_circle"), AppTheme::success, 18, row), 0, Qt::AlignTop);
            auto *texts = new QVBoxLayout();
            texts->setSpacing(1);
            texts->addWidget(AppStyle::label(p.amount.text() + tr(" via ") + GivenText::orDashes(KeyText::paymentMode(p.paymentMode)), AppTheme::TextRole::body, row, LabelLook(13, QFont::DemiBold)));
            auto *when = AppStyle::label(DateText::dayAndTime(p.createdAt), AppTheme::TextRole::caption, row, LabelLook(11.5));
            when->setObjectName(QStringLiteral("paymentHistoryDate"));
            texts->addWidget(when);
            line->addLayout(texts, 1);
            line->addWidget(AppStyle::label(p.transactionId, AppTheme::TextRole::caption, row, LabelLook(11.5)));
            m_historyLayout->addWidget(row);
        }
    }
    // The signals alone are not enough. The last price field fired before it was listed, and
    // setText() with an unchanged text emits nothing, so if discount, tax and amount stay as they
    // were, the subtotal would lack that last price without this call.
    recalculate();
    showForm();
}

// Takes a snapshot of the widgets as typed, without parsing or checking: figures(), dueBefore(),
// fullDueText() and changes() all work from it, so tiles, chip and save cannot read different
// inputs.
ReportPaymentDraft::Input ReportPaymentEditorSheet::input() const
{
    // While the rows are being built a field's text changes before the field is listed:
    // only listed fields count.
    ReportPaymentDraft::Input input;
    // While the second profile is being added there are 2 rows and 1 field, so the smaller size,
    // 1, keeps the index within both lists.
    for (qsizetype i = 0; i < std::min(m_packageRows.size(), m_packageFields.size()); ++i)
        input.packagePrices.append({m_packageRows[i].id, m_packageRows[i].name, m_packageFields[i]->text(), m_packageRows[i].known});
    for (qsizetype i = 0; i < std::min(m_testRows.size(), m_testFields.size()); ++i)
        input.testPrices.append({m_testRows[i].id, m_testRows[i].name, m_testFields[i]->text(), m_testRows[i].known});
    input.discount = m_discount->text();
    input.tax = m_tax->text();
    // Before the first details arrive there is no loaded discount or tax that could be unreadable,
    // so both count as known.
    input.discountKnown = !m_details || m_details->discount.known();
    input.taxKnown = !m_details || m_details->tax.known();
    input.amount = m_amount->text();
    input.paymentMode = paymentMode();
    input.notes = m_notes->text();
    return input;
}

// Zero stands just for the time before details are loaded. Afterwards an amount that is not known
// is passed on as such; turning it into 0 would make the due look larger than it may be.
Money ReportPaymentEditorSheet::paidBefore() const
{
    if (!m_details)
        return Money::ofPaise(0);
    return m_details->paidAmount;
}

// Works out the figures again from the fields and writes the tiles, their spoken names and the
// "Pay Full Due" chip. It sets no text on an input field, so it cannot trigger itself.
void ReportPaymentEditorSheet::recalculate()
{
    m_figures = ReportPaymentDraft::figures(input(), paidBefore());
    // Past the bill the due is 0 and says nothing: the last tile names what goes past it
    // while it is typed, before Save asks about it.
    const bool past = m_figures.overpaid.isPositive();
    // With overpaid at 50.00 the last tile reads "OVER THE BILL" and 50.00; with nothing overpaid
    // and 200.00 still due it reads "DUE" and 200.00.
    const QString dueCaption = past ? tr("OVER THE BILL") : tr("DUE");
    m_dueCaption->setText(dueCaption);
    // Changed together with the visible caption and before the loop below, which builds the
    // accessible name from it; otherwise a screen reader would announce an excess as the due.
    m_figureValues[3]->setProperty("caption", dueCaption);
    const QList<Money> values = {m_figures.subtotal, m_figures.netPayable, m_figures.totalPaid, past ? m_figures.overpaid : m_figures.due};
    for (int i = 0; i < values.size(); ++i) {
        m_figureValues[i]->setText(values[i].text());
        m_figureValues[i]->setAccessibleName(m_figureValues[i]->property("caption").toString() + QStringLiteral(": ") +
                                             m_figureValues[i]->text());
    }
    // A due above 0 is marked as danger and a due of 0 as success. One that is not known gets no
    // tone, so it never looks settled, and neither does an amount past the bill, which takes the
    // warning role instead.
    const QString tone = past || !m_figures.due.known() ? QString()
                         : m_figures.due.isPositive()  ? QStringLiteral("danger")
                                                       : QStringLiteral("success");
    AppStyle::setStyleProperty(m_figureValues[3], "tone", tone);
    AppStyle::setStyleProperty(m_figureValues[3], "textRole",
                               AppTheme::textRoleName(past ? AppTheme::TextRole::warning : AppTheme::TextRole::body));
    // Offered while something is owed before this payment, or while that is not known (the
    // chip then says why it cannot fill it); never to fill in 0.
    const Money owed = ReportPaymentDraft::dueBefore(input(), paidBefore());
    if (m_fullDue)
        m_fullDue->setVisible(!owed.known() || owed.isPositive());
}

// Replaces the amount typed with what is owed before this payment. When that cannot be worked out,
// the field keeps its text and the reason is shown.
void ReportPaymentEditorSheet::fillFullDue()
{
    const std::optional<QString> due = ReportPaymentDraft::fullDueText(input(), paidBefore());
    if (!due) {
        setError(tr("The amount due is not known: a figure of this bill could not be read. Type the amount received."));
        return;
    }
    setError(std::nullopt);
    m_amount->setText(*due);
    // Setting the same text again emits no signal, so the figures are worked out here in any case.
    recalculate();
}

// Validates the input, prepares one payment together with the price changes and sends it through
// the guard. A return before the send leaves the sheet open with what was typed.
QCoro::Task<void> ReportPaymentEditorSheet::save()
{
    // The loading and error checks also protect the use of m_details further down: with neither
    // set, a load has finished through applyDetails(), so the details exist.
    if (isBusy() || isClosed() || m_loading || m_loadError || isAsking())
        co_return;
    // Holds either a refusal to show or the changes to send, so input that is refused never
    // reaches the payment code.
    auto changes = ReportPaymentDraft::changes(input());
    if (auto *refusal = std::get_if<QString>(&changes)) {
        setError(*refusal);
        co_return;
    }
    setError(std::nullopt);

    const ReportPaymentChanges &toSend = std::get<ReportPaymentChanges>(changes);
    // A blank payment field is a payment of 0, which the body leaves out.
    const Money amount = toSend.addPayment;
    // The paid amount last loaded goes along with the payment: a later load hands its own figure
    // to observe(), and a difference between the two tells that the payment arrived.
    const UnconfirmedPayments::Payment payment = UnconfirmedPayments::prepare(
        UnconfirmedPayments::Route::report, RecordId::of(m_reportId), m_subject, toSend.toBody(), amount, paymentMode(), m_notes->text(),
        figuresSeen(*m_details));
    // A payment sent again goes as it first went: prices changed since then would not go
    // with it, so they wait for a save of their own.
    if (UnconfirmedPayments::isResend(payment) && !toSend.samePricingAs(payment.body)) {
        setError(tr("%1 is sent again as it first went. Save it with the prices, discount and tax as they were then; "
                    "change them in a save of their own once its outcome is known.")
                     .arg(UnconfirmedPayments::sentText(payment)));
        co_return;
    }
    // The sheet can be closed and deleted while the guard asks or the request runs, so this is
    // taken before the wait.
    QPointer<ReportPaymentEditorSheet> self(this);
    PaymentGuard::Press press;
    press.payment = payment;
    // Past the net payable, or against a due that is not known, it goes only on a yes.
    press.owed = PaymentGuard::Press::Owed{payment.amount, ReportPaymentDraft::dueBefore(input(), paidBefore()), {}};
    // The outcome of a payment is said even when the sheet was closed while it ran, and the
    // report loads again unless it was refused.
    const std::function<void()> onUpdated = m_onUpdated;
    // Holds its own copy of the callback and not the sheet, so the report can still be loaded
    // again when the answer comes after the sheet has gone.
    press.send = [onUpdated](UnconfirmedPayments::Payment sent) { return PaymentsProvider::sendAndReload(std::move(sent), onUpdated); };
    press.done = tr("Payment and pricing updated successfully!");
    press.refused = tr("The payment was not recorded.");
    auto sending = m_guard->send(std::move(press));
    // From here on members are used only once self has been checked. An empty outcome leaves the
    // sheet open with its fields as typed, just as a refusal does.
    const std::optional<WriteOutcome> outcome = co_await std::move(sending);
    // Refused, nothing was recorded: what was typed stays for a corrected save. Done, or
    // not known: either way the amount typed must not be sent a second time, so the sheet
    // closes and the report loads again (the editor opened again names a payment in doubt).
    if (outcome && self && !outcome->refused())
        closeSheet();
}
