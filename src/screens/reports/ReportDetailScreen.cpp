/*
 * Lays out one report's page and keeps it in step with its ReportDetailProvider. The constructor
 * builds the widgets, connects the provider's changed signal to refresh and starts the load; from
 * then on refresh copies the provider's state into the page, while setFormat updates just the
 * parts that depend on the format. Printing, saving, e-mail and WhatsApp go through
 * ReportDetailOutputs with a Subject made from the listed record and the loaded detail. Tasks and
 * callbacks can end after the page is closed, so they reach it through a QPointer.
 */
#include "screens/reports/ReportDetailScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/ReportSheet.h"
#include "providers/ReportDetailProvider.h"
#include "screens/reports/ReportDetailOutputs.h"
#include "screens/reports/ReportPaymentEditorSheet.h"
#include "screens/reports/ReportSheetWidget.h"
#include "widgets/AdaptiveContainer.h"
#include "widgets/AppStyle.h"
#include "widgets/BusySpinner.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/Icons.h"
#include "widgets/ScrollGutter.h"
#include "widgets/StateView.h"
#include "widgets/WrapLabel.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {



// The button shows an icon without words, so the tip also serves as the name a screen reader
// speaks.
QToolButton *barAction(const QString &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("reportBarAction"));
    button->setIcon(Icons::icon(icon, AppTheme::onAccent));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(38, 38);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A value label shows only the value; a screen reader hears its caption with it
// ("Total Bill: ₹1250.00"), not the caption alone.
void setFigure(QLabel *value, const QString &text)
{
    // The "caption" property is set on each figure's label in buildBillingCard; a label without it
    // would be spoken with no caption before the colon.
    value->setText(text);
    value->setAccessibleName(value->property("caption").toString() + QStringLiteral(": ") + text);
}

// Whatever is not exactly the header-and-footer format becomes the one without, an empty text
// included. Callers that mean "the page's format" by an empty text must replace it first, as
// printReport and saveReport do.
QString normalisedFormat(const QString &format)
{
    return format == QLatin1String(ReportSheet::withHeaderFooter) ? QString::fromLatin1(ReportSheet::withHeaderFooter)
                                                                  : QString::fromLatin1(ReportSheet::withoutHeaderFooter);
}

} // namespace

ReportDetailScreen::ReportDetailScreen(ReportDetailProvider *state, QWidget *parent)
    : QWidget(parent), m_listed(state->listed()), m_state(state), m_format(QString::fromLatin1(ReportSheet::withHeaderFooter))
{
    // From here the page owns the state object, which is deleted with it.
    m_state->setParent(this);
    setObjectName(QStringLiteral("reportDetailScreen"));
    build();
    connect(m_state, &ReportDetailProvider::changed, this, &ReportDetailScreen::refresh);
    // The signal is connected before this, so no change made during the load is missed. A QCoro
    // task starts at once and runs on when its Task object goes, so a local is enough. The refresh
    // after it shows the starting state without waiting for a signal.
    auto task = m_state->load();
    refresh();
}

// Puts the bar above the StateView, outside the scrolled content, so Back stays in reach while the
// report loads or has failed.
void ReportDetailScreen::build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());

    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("reportDetailContent"));
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    stack->addWidget(buildStoredCopyNotice());
    stack->addWidget(buildFormatToggle());
    stack->addWidget(buildBillingCard());
    m_sheet = new ReportSheetWidget(content);
    stack->addWidget(m_sheet);
    stack->addWidget(buildActionRow());
    stack->addStretch(1);

    // The report's load is shown as every page shows one: the spinner of the first load,
    // the failure in the server's words with "Retry", a failed reload over the report kept.
    m_body = new StateView(nullptr, this);
    m_body->setObjectName(QStringLiteral("reportDetailState"));
    m_body->setKeptFailureText([](const QString &error) { return tr("Could not refresh the report: %1").arg(error); });
    // Retry runs the same load as the first opening, and its outcome comes back through changed
    // and refresh.
    connect(m_body, &StateView::retry, this, [this] { auto task = m_state->load(); });
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("reportDetailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    ScrollGutter::keep(m_scroll);
    m_scroll->setWidget(new AdaptiveContainer(content, 980));
    m_body->setContent(m_scroll);
    column->addWidget(m_body, 1);
    // Checking the first segment while the page was built left the format as it was, and setFormat
    // returns early in that case, so the icons must be set here once.
    showFormatIcons();
}

// Built hidden; refresh shows it while the provider says the report is a stored copy. The frame
// carries the whole text as its accessible name too.
QWidget *ReportDetailScreen::buildStoredCopyNotice()
{
    auto *notice = new QFrame();
    notice->setObjectName(QStringLiteral("reportStoredCopyNotice"));
    AppStyle::setStyleProperty(notice, "surface", QStringLiteral("stateCard"));
    auto *row = new QHBoxLayout(notice);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    row->addWidget(Icons::label(QStringLiteral("cloud_off"), AppTheme::warningStrong, 20, notice), 0, Qt::AlignTop);
    auto *text = new WrapLabel(storedCopyText(), notice);
    text->setObjectName(QStringLiteral("reportStoredCopyText"));
    text->setWordWrap(true);
    AppStyle::setTextRole(text, AppTheme::TextRole::warning);
    row->addWidget(text, 1);
    notice->setAccessibleName(storedCopyText());
    notice->setVisible(false);
    m_storedCopyNotice = notice;
    return notice;
}

// One source for the notice's words, used for both the visible text and the spoken name.
QString ReportDetailScreen::storedCopyText()
{
    return tr("Showing a copy stored on this computer: the server could not be reached. It may be out of date.");
}

QWidget *ReportDetailScreen::buildTopBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("reportDetailBar"));
    bar->setFixedHeight(60);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 16, 8);
    row->setSpacing(6);

    QToolButton *back = barAction(QStringLiteral("chevron_left"), tr("Back"), bar);
    connect(back, &QToolButton::clicked, this, [this] { Router::pop(this); });
    row->addWidget(back);

    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("reportDetailTitle"));
    m_title->setFont(AppTheme::font(17, QFont::Bold));
    row->addWidget(m_title);
    // A reload keeps the report shown; this small mark says one is under way.
    m_busyMark = new BusySpinner(18, 2.2, AppTheme::onAccent, bar);
    m_busyMark->setObjectName(QStringLiteral("reportDetailBusy"));
    m_busyMark->setAccessibleName(tr("Refreshing the report"));
    m_busyMark->hide();
    row->addWidget(m_busyMark);
    row->addStretch(1);

    QToolButton *whatsApp = barAction(QStringLiteral("chat"), tr("Send WhatsApp"), bar);
    // The subject and the format are read at the click, so the message follows what is loaded and
    // chosen then, not what was there when the bar was built.
    connect(whatsApp, &QToolButton::clicked, this, [this] {
        auto task = ReportDetailOutputs::sendWhatsApp(this, ReportDetailOutputs::Subject::of(m_listed, m_state->detail()), m_format);
    });
    QToolButton *email = barAction(QStringLiteral("mail"), tr("Send Email"), bar);
    connect(email, &QToolButton::clicked, this,
            [this] { ReportDetailOutputs::sendEmail(this, ReportDetailOutputs::Subject::of(m_listed, m_state->detail())); });
    QToolButton *pricing = barAction(QStringLiteral("payments"), tr("Edit Pricing & Payment"), bar);
    connect(pricing, &QToolButton::clicked, this, &ReportDetailScreen::openPaymentEditor);
    QToolButton *invoice = barAction(QStringLiteral("receipt_long"), tr("Print / Download Invoice"), bar);
    connect(invoice, &QToolButton::clicked, this, &ReportDetailScreen::chooseInvoiceOutput);
    QToolButton *pdf = barAction(QStringLiteral("print"), tr("Print / Download PDF"), bar);
    connect(pdf, &QToolButton::clicked, this, &ReportDetailScreen::chooseReportOutput);
    // The order here is the order on the bar. refresh hides this whole list while no detail is
    // loaded, so a button that needs the report belongs in it, and Back does not.
    m_outputActions = {whatsApp, email, pricing, invoice, pdf};
    for (QToolButton *b : std::as_const(m_outputActions))
        row->addWidget(b);
    return bar;
}

// The two segments are radio buttons in one group, so checking one unchecks the other.
QWidget *ReportDetailScreen::buildFormatToggle()
{
    auto *strip = new QFrame();
    strip->setObjectName(QStringLiteral("reportFormatToggle"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    auto *group = new QButtonGroup(strip);
    const auto segment = [&](const QString &text, const QString &format) {
        // "&" would mark a shortcut letter in a button's text.
        auto *button = new QRadioButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")), strip);
        button->setObjectName(QStringLiteral("reportFormatSegment"));
        button->setAccessibleName(text);
        button->setIconSize(QSize(18, 18));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(40);
        group->addButton(button);
        row->addWidget(button, 1);
        // A switch sends two signals, one from the segment going off and one from the segment
        // going on; only the second may set the format.
        connect(button, &QRadioButton::toggled, this, [this, format](bool on) {
            if (on)
                setFormat(format);
        });
        return button;
    };
    m_completeFormat = segment(tr("With Header & Footer"), QString::fromLatin1(ReportSheet::withHeaderFooter));
    m_letterheadFormat = segment(tr("Without Header (Letterhead)"), QString::fromLatin1(ReportSheet::withoutHeaderFooter));
    // This fires toggled and so calls setFormat while the billing card and the sheet don't exist
    // yet. It does no harm because m_format already holds this format and setFormat returns before
    // it touches them; the starting value and the segment checked here must stay the same.
    m_completeFormat->setChecked(true);
    return strip;
}

// Serves both a click on a segment and a call from code, and brings the segments, the icons and
// the letterhead into line with the new format.
void ReportDetailScreen::setFormat(const QString &format)
{
    const QString wanted = normalisedFormat(format);
    if (wanted == m_format)
        return;
    // Must be set before the button is checked: checking it calls setFormat again through toggled,
    // and that inner call returns at once because the formats are already equal.
    m_format = wanted;
    QRadioButton *button = wanted == QLatin1String(ReportSheet::withHeaderFooter) ? m_completeFormat : m_letterheadFormat;
    if (!button->isChecked())
        button->setChecked(true);
    showFormatIcons();
    // The format changes the letterhead, not the rows.
    showDetail();
}

// The chosen segment's icon gets its own colour, accent or warning, and the other one is muted.
void ReportDetailScreen::showFormatIcons()
{
    const bool complete = m_format == QLatin1String(ReportSheet::withHeaderFooter);
    m_completeFormat->setIcon(Icons::icon(QStringLiteral("description"), complete ? AppTheme::accent : AppTheme::muted));
    m_letterheadFormat->setIcon(Icons::icon(QStringLiteral("print"), complete ? AppTheme::muted : AppTheme::warningStrong));
}

// The figures and the pill are left empty here; showDetail fills them.
QWidget *ReportDetailScreen::buildBillingCard()
{
    auto *inner = new QWidget();
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *header = new QHBoxLayout();
    header->addWidget(Icons::label(QStringLiteral("account_balance_wallet"), AppTheme::inkSecondary, 20, inner));
    header->addWidget(AppStyle::label(tr("Billing & Payment"), AppTheme::TextRole::title, inner, LabelLook(15, QFont::Bold)));
    header->addStretch(1);
    m_pill = new QLabel(inner);
    m_pill->setObjectName(QStringLiteral("billingPill"));
    m_pill->setFont(AppTheme::font(11.5, QFont::Bold));
    header->addWidget(m_pill);
    column->addLayout(header);

    auto *figures = new QHBoxLayout();
    // `value` points to the member that is to hold the new label, so one function can make
    // m_total, m_paid and m_due. `caption` is what is drawn, and `spoken` is the same in normal
    // case for the screen reader.
    const auto figure = [&](const QString &caption, const QString &spoken, QLabel **value, const QString &name) {
        auto *box = new QVBoxLayout();
        box->setSpacing(2);
        box->addWidget(AppStyle::label(caption, AppTheme::TextRole::caption, inner, LabelLook(11, QFont::Bold)));
        *value = new QLabel(inner);
        (*value)->setObjectName(name);
        // Read out with its figure once the figure is known (refresh).
        (*value)->setProperty("caption", spoken);
        AppStyle::setTextRole(*value, AppTheme::TextRole::body, 17, QFont::Bold);
        box->addWidget(*value);
        figures->addLayout(box, 1);
    };
    figure(tr("TOTAL BILL"), tr("Total Bill"), &m_total, QStringLiteral("billingTotal"));
    figure(tr("PAID"), tr("Paid"), &m_paid, QStringLiteral("billingPaid"));
    figure(tr("DUE"), tr("Due"), &m_due, QStringLiteral("billingDue"));
    // The paid figure keeps one tone for good, while the tone of the due figure depends on the
    // amount and is set in showDetail.
    AppStyle::setStyleProperty(m_paid, "tone", QStringLiteral("accent"));
    column->addLayout(figures);

    auto *edit = new CustomButton(tr("Edit Pricing / Record Payment"), inner);
    edit->setObjectName(QStringLiteral("billingEditButton"));
    edit->setAccessibleName(edit->text());
    edit->setOutlined(true);
    edit->setColor(AppTheme::warningStrong);
    edit->setIcon(Icons::icon(QStringLiteral("notes"), AppTheme::warningStrong));
    edit->setButtonHeight(42);
    connect(edit, &CustomButton::clicked, this, &ReportDetailScreen::openPaymentEditor);
    column->addWidget(edit);

    auto *card = new CustomCard(inner, QMargins(18, 16, 18, 16));
    card->setObjectName(QStringLiteral("billingCard"));
    return card;
}

QWidget *ReportDetailScreen::buildActionRow()
{
    auto *rowWidget = new QWidget();
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 8);
    row->setSpacing(10);
    // The stretch values share out the width: with 2, 3, 3 and 3 Back gets about two elevenths of
    // it and each of the others three. A filled button needs the light icon, an outlined one takes
    // the icon in its own colour.
    const auto button = [&](const QString &text, const QString &icon, const QColor &colour, bool outlined, int stretch) {
        auto *b = new CustomButton(text, rowWidget);
        b->setAccessibleName(text);
        b->setButtonHeight(46);
        b->setOutlined(outlined);
        b->setColor(colour);
        b->setIcon(Icons::icon(icon, outlined ? colour : AppTheme::onAccent));
        row->addWidget(b, stretch);
        return b;
    };
    CustomButton *back = button(tr("Back"), QStringLiteral("chevron_left"), AppTheme::inkSecondary, true, 2);
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &CustomButton::clicked, this, [this] { Router::pop(this); });
    m_printButton = button(tr("Print Report"), QStringLiteral("print"), AppTheme::inkDarkest, false, 3);
    m_printButton->setObjectName(QStringLiteral("printReportButton"));
    m_printButton->setBusyText(tr("Printing..."));
    // Prints straight away with the default arguments, where the bar's print button asks for paper
    // and format first. The download button below works the same way.
    connect(m_printButton, &CustomButton::clicked, this, [this] { auto task = printReport(); });
    CustomButton *invoice = button(tr("Invoice"), QStringLiteral("receipt_long"), AppTheme::infoInk, true, 3);
    invoice->setObjectName(QStringLiteral("invoiceButton"));
    connect(invoice, &CustomButton::clicked, this, &ReportDetailScreen::chooseInvoiceOutput);
    m_downloadButton = button(tr("Download PDF"), QStringLiteral("download"), AppTheme::accent, false, 3);
    m_downloadButton->setObjectName(QStringLiteral("downloadPdfButton"));
    m_downloadButton->setBusyText(tr("Saving..."));
    connect(m_downloadButton, &CustomButton::clicked, this, [this] { auto task = saveReport(); });
    return rowWidget;
}

// Runs once from the constructor and then on each changed signal. It can run with no detail
// loaded, so whatever it calls must accept a null detail.
void ReportDetailScreen::refresh()
{
    // The spinner's face only until the page first shows the report: a reload keeps it
    // shown (laying out and painting it all again was most of a reload's cost).
    m_body->setState(m_state->state());
    // Shown for a reload only; during a first load there is no detail yet.
    m_busyMark->setVisible(m_state->isLoading() && m_state->detail());
    // While no report is loaded (its first load, or a failed one) there is nothing to send,
    // bill or print.
    for (QToolButton *action : std::as_const(m_outputActions))
        action->setVisible(m_state->detail() != nullptr);

    // A stored copy may be older than what the server holds: the page says so.
    m_storedCopyNotice->setVisible(m_state->isStoredCopy());
    showDetail();
    // Rebuilds the rows only when the provider's revision has moved, as other changes, such as the
    // start of a reload, leave them valid. m_rowsShown covers the first call, when the revision
    // could happen to equal the starting value of m_shownRevision.
    if (m_shownRevision != m_state->revision() || !m_rowsShown) {
        m_shownRevision = m_state->revision();
        m_rowsShown = true;
        m_sheet->showRows(m_state->groups(), m_state->hasResults());
    }
    showButtons();
}

// The two flags are separate, so a print and a save can show as busy at the same time. Whoever
// changes a flag must call this for the buttons to follow.
void ReportDetailScreen::showButtons()
{
    m_printButton->setLoading(m_printing);
    m_downloadButton->setLoading(m_saving);
}

// Fills what depends on the detail or the format: title, figures, pill and letterhead. It leaves
// the result rows alone, so a format switch stays cheap.
void ReportDetailScreen::showDetail()
{
    const ReportDetailModel *detail = m_state->detail();
    const ReportSheet::Letterhead letterhead = ReportSheet::letterheadOf(detail, m_listed, m_state->branding(), m_format);
    m_title->setText(tr("Diagnostic Report • ") + letterhead.bookingNo);

    // Without a detail a default Billing stands in, so the same lines below serve both cases.
    const ReportSheet::Billing bill = detail ? detail->billing : ReportSheet::Billing();
    setFigure(m_total, bill.total.text());
    setFigure(m_paid, bill.paid.text());
    setFigure(m_due, bill.due.text());
    m_pill->setText(ReportSheet::pillText(bill.pill));
    m_pill->setAccessibleName(ReportSheet::pillText(bill.pill));
    // The tone words are values of a style property, so they must match the ones the style rules
    // select on. A state other than the three named falls to "unknown".
    const char *pillTone = bill.pill == ReportSheet::Billing::Pill::fullPaid  ? "paid"
                           : bill.pill == ReportSheet::Billing::Pill::partial ? "partial"
                           : bill.pill == ReportSheet::Billing::Pill::unpaid  ? "unpaid"
                                                                              : "unknown";
    AppStyle::setStyleProperty(m_pill, "tone", QString::fromLatin1(pillTone));
    // Whether the due is known is asked first, so an unknown amount is muted and not compared. A
    // due of 0 gets the success tone and a due of 250 rupees the danger tone.
    AppStyle::setStyleProperty(m_due, "tone",
                               !bill.due.known() ? QStringLiteral("muted") : !Money::ofPaise(1).below(bill.due) ? QStringLiteral("success") : QStringLiteral("danger"));

    m_sheet->showLetterhead(letterhead, m_format == QLatin1String(ReportSheet::withHeaderFooter));
}

// ---- Outputs ---------------------------------------------------------------------------

QCoro::Task<void> ReportDetailScreen::printReport(QString format, QString paper)
{
    // Settled before the wait, so switching the format on the page meanwhile doesn't change the
    // job under way.
    const QString used = normalisedFormat(format.isEmpty() ? m_format : format);
    m_printing = true;
    showButtons();
    // The page can be closed while the print runs. After the wait its members may be touched only
    // through `self`, and only once it is known not to be null.
    QPointer<ReportDetailScreen> self(this);
    QCoro::Task<void> printing = ReportDetailOutputs::print(this, ReportDetailOutputs::Kind::report,
                                                            ReportDetailOutputs::Subject::of(m_listed, m_state->detail()), used, paper);
    co_await std::move(printing);
    if (!self)
        co_return;
    // Clears the flag set before the wait; without this the print button would stay busy after the
    // job has ended.
    self->m_printing = false;
    self->showButtons();
}

// Unlike printReport it sets no flag itself: the save reports its start and end through `busy`.
// Nothing of the page is touched after the wait, so no check is needed there.
QCoro::Task<void> ReportDetailScreen::saveReport(QString format, QString paper)
{
    const QString used = normalisedFormat(format.isEmpty() ? m_format : format);
    QPointer<ReportDetailScreen> self(this);
    // May be called after the page has closed, so it holds a QPointer instead of `this` and does
    // nothing once that is null.
    auto busy = [self](bool saving) {
        if (!self)
            return;
        self->m_saving = saving;
        self->showButtons();
    };
    QCoro::Task<void> saving = ReportDetailOutputs::save(this, ReportDetailOutputs::Kind::report,
                                                         ReportDetailOutputs::Subject::of(m_listed, m_state->detail()), used, paper, busy);
    co_await std::move(saving);
}

// The choice passes paper and then format, while printReport and saveReport take format and then
// paper, so the callbacks swap them. They use `self` without a check because chooseFormat watches
// this same page and doesn't run them once it is gone.
void ReportDetailScreen::chooseReportOutput()
{
    QPointer<ReportDetailScreen> self(this);
    ReportDetailOutputs::chooseFormat(
        this, ReportDetailOutputs::Kind::report, ReportDetailOutputs::Subject::of(m_listed, m_state->detail()),
        [self](QString paper, QString format) { return self->printReport(format, paper); },
        [self](QString paper, QString format) { return self->saveReport(format, paper); });
}

void ReportDetailScreen::chooseInvoiceOutput()
{
    // Taken when the choice opens, so the invoice comes from what was loaded then, even if a
    // reload ends before the user chooses. The report's choice makes its subject later, inside
    // printReport or saveReport.
    const ReportDetailOutputs::Subject subject = ReportDetailOutputs::Subject::of(m_listed, m_state->detail());
    QPointer<ReportDetailScreen> self(this);
    ReportDetailOutputs::chooseFormat(
        this, ReportDetailOutputs::Kind::invoice, subject,
        [self, subject](QString paper, QString format) {
            // Goes to the outputs directly, not through printReport, so the page's "Print Report"
            // button doesn't turn busy for an invoice.
            return ReportDetailOutputs::print(self.data(), ReportDetailOutputs::Kind::invoice, subject, format, paper);
        },
        [self, subject](QString paper, QString format) {
            // No busy function is passed, so "Download PDF" stays as it is while an invoice is
            // saved.
            return ReportDetailOutputs::save(self.data(), ReportDetailOutputs::Kind::invoice, subject, format, paper);
        });
}

// The booking number and the patient fall back to the listed record separately, so one can come
// from the detail and the other from the list. Only a missing value falls back; an empty one from
// the detail is kept.
void ReportDetailScreen::openPaymentEditor()
{
    const ReportDetailModel *detail = m_state->detail();
    std::optional<QString> bookingNo = detail ? detail->bookingNo : std::nullopt;
    if (!bookingNo && m_listed.booking)
        bookingNo = m_listed.booking->bookingNo;
    std::optional<QString> patient = detail ? detail->patientName : std::nullopt;
    if (!patient && m_listed.booking)
        patient = m_listed.booking->patientName;
    QPointer<ReportDetailScreen> self(this);
    ReportPaymentEditorSheet::show(
        this, m_listed.id, bookingNo, patient,
        [self] {
            // The sheet may call back after the page has closed. Otherwise the report is loaded
            // again, and the new figures reach the page through changed and refresh, not from the
            // sheet itself.
            if (self) {
                auto task = self->m_state->load();
            }
        },
        UnconfirmedPayments::Subject::ofReport(m_listed));
}
