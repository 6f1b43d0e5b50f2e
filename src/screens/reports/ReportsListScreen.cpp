/*
 * Lists the diagnostic reports as a searchable table or as cards, and starts the actions a user
 * can take on one of them. The provider owns the reports, the search text, the status filter and
 * the counts: input from the widgets goes to it, and its changed signal runs refresh, which writes
 * its state back into the widgets. Actions find their report through reportAt and work on a copy.
 * Approving and deleting are coroutines that ask first, then call the provider and show the
 * outcome, checking after each wait that the screen still exists.
 */
#include "screens/reports/ReportsListScreen.h"

#include "frame/Router.h"
#include "models/GivenText.h"
#include "models/ListPageProxy.h"
#include "models/ReportListRules.h"
#include "models/ReportsTableModel.h"
#include "providers/ReportProvider.h"
#include "screens/reports/IncludedTestsDialog.h"
#include "screens/reports/ReportCard.h"
#include "screens/reports/ReportOutputActions.h"
#include "screens/reports/ReportsTableViews.h"
#include "screens/reports/ResultEntrySheet.h"
#include "widgets/AdaptiveContainer.h"
#include "widgets/AppStyle.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/PageScroll.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

using namespace ReportListRules;

namespace {

// One opener serves every instance of the screen. It is returned by reference so that
// setPaymentEditorOpener can replace it in place, and as a static inside a function it is
// constructed on first use.
ReportsListScreen::PaymentEditorOpener &paymentEditor()
{
    static ReportsListScreen::PaymentEditorOpener opener;
    return opener;
}

// The keys do double duty: they are sent to the provider as its status filter, and refresh uses
// them to ask for the counts and to find the buttons. The key "all" is a special case there, so
// changing a key affects more than the label.
const QList<ListPage::Chip> chips{{QStringLiteral("all"), QStringLiteral("All Reports")},
                                  {QStringLiteral("pending"), QStringLiteral("Pending Entry")},
                                  {QStringLiteral("in_process"), QStringLiteral("Pending Approval")},
                                  {QStringLiteral("approved"), QStringLiteral("Approved / Released")}};

} // namespace

// Call this before a screen is constructed: the constructor decides once whether the payment
// action exists and whether the model offers it. An opener set later does not add the action to a
// screen already made.
void ReportsListScreen::setPaymentEditorOpener(PaymentEditorOpener opener) { paymentEditor() = std::move(opener); }

bool ReportsListScreen::hasPaymentEditor() { return bool(paymentEditor()); }

// Wires the page together and then draws the provider's present state. The provider is kept by
// reference and must outlive the screen.
ReportsListScreen::ReportsListScreen(ReportProvider &reports, QWidget *parent)
    : QWidget(parent), m_reports(reports), m_model(new ReportsTableModel(this))
{
    setObjectName(QStringLiteral("reportsScreen"));
    setAccessibleName(QStringLiteral("Reports"));
    // At most 1400 wide and centred. The page scrolls as a whole, so that the banner, the
    // search and the tabs leave the rows the height of the window once scrolled past.
    QWidget *page = PageScroll(this, QStringLiteral("reports")).page;
    auto *outer = new QHBoxLayout(page);
    const QMargins padding = AdaptiveContainer::defaultPaddingFor(1400);
    outer->setContentsMargins(padding.left(), padding.top(), padding.right(), padding.bottom());
    outer->addStretch(0);
    m_list = new ListPage(page);
    m_list->setObjectName(QStringLiteral("reportsColumn"));
    m_list->setMaximumWidth(1400);
    m_list->setGrowsWithRows(true);
    outer->addWidget(m_list, 1);
    outer->addStretch(0);

    m_list->setBanner(QStringLiteral("Report Entry & Approval Workflow"),
                      QStringLiteral("Enter diagnostic parameters, review flags & approve patient reports"));
    m_list->searchField()->setObjectName(QStringLiteral("reportsSearch"));
    m_list->setSearchHint(QStringLiteral("Search Patient, Booking # or phone..."), QStringLiteral("Search Patient, Booking # or phone..."));
    // Typing narrows what is loaded; the next load sends the text as typed.
    connect(m_list->searchField(), &QLineEdit::textChanged, this, [this](const QString &text) { m_reports.setSearchQuery(text); });

    // The chips go to the server too: a new chip loads its reports, and a press on the
    // chosen chip loads again.
    m_list->setChips(chips, QStringLiteral("Report status"), QStringLiteral("reportChip_"));
    // When refresh sets the chip from the provider's filter, the key already equals that filter,
    // so the comparison keeps it from being sent back as a new choice.
    connect(m_list, &ListPage::chipChanged, this, [this](const QString &key) {
        if (key != m_reports.statusFilter())
            m_reports.setStatusFilter(key);
    });
    for (QAbstractButton *chip : m_list->chipStrip()->findChildren<QAbstractButton *>()) {
        // The pressed signal comes before the button's checked state changes and clicked comes
        // after, so only here can one tell whether the chip was chosen already. A press on the
        // chosen chip notes true and its click loads again; a press on another notes false and is
        // left to chipChanged above.
        connect(chip, &QAbstractButton::pressed, this, [this, chip] { m_chipWasChosen = chip->isChecked(); });
        connect(chip, &QAbstractButton::clicked, this, [this, chip] {
            // The note is read and cleared in one step, so it serves for one click only.
            if (std::exchange(m_chipWasChosen, false))
                m_reports.setStatusFilter(chip->property("chipKey").toString());
        });
    }

    m_list->countLabel()->setObjectName(QStringLiteral("reportsCount"));
    m_list->setCountText([this](int count) { return waitingForRows() ? QStringLiteral("Loading reports...") : countText(count); });
    StateView *state = m_list->stateView();
    state->setObjectName(QStringLiteral("reportsState"));
    m_list->setEmptyText(QStringLiteral("No diagnostic reports found."));
    // Without reports to keep, the failure is the page's message, under its heading.
    state->setFailedText([](const QString &error) { return QStringLiteral("The reports could not be loaded.\n") + error; });
    state->setEmptyHint(QStringLiteral("Patient bookings registered via 3-Step Wizard will automatically appear here for report entry."));
    auto *create = new QPushButton(QStringLiteral("Create New Booking"), state);
    create->setObjectName(QStringLiteral("createBookingButton"));
    create->setAccessibleName(create->text());
    create->setCursor(Qt::PointingHandCursor);
    AppStyle::setStyleProperty(create, "variant", QStringLiteral("primary"));
    connect(create, &QPushButton::clicked, this, [this] { Router::go(this, Page::bookingWizard); });
    state->addEmptyAction(create);
    state->setRetryText(QStringLiteral("Try Again"));
    m_list->setFailureText([](const QString &error) {
        return QStringLiteral("The reports could not be refreshed; the list shows the last good load. ") + error;
    });
    m_list->pager()->setObjectName(QStringLiteral("reportsPager"));
    m_model->setOffersPayment(hasPaymentEditor());
    m_list->setModel(m_model, ReportsTableModel::Position);
    // The load is started and not awaited. A QCoro coroutine runs on after its task object is
    // gone, so the local variable may go out of scope at once.
    m_list->setLoader([this] { auto load = m_reports.fetchReports(); });

    // Enter or a double click opens the result entry; the action column, the context menu
    // (or the menu key) and the cards offer the rest.
    // Result entry first; those with an icon stand in the table's action column, and the
    // card shows its own choice. Each acts on a copy of the row's report: it may reload the
    // list under the row. The payment edit only where the list can open the payment editor.
    const auto onReport = [this](auto act) {
        // The report is looked up when the action runs, not when it is wired up, and a row that no
        // longer leads to a report does nothing.
        return [this, act](const QModelIndex &row) {
            if (const ReportModel *report = reportAt(row))
                act(ReportModel(*report));
        };
    };
    const auto listed = [this](const QModelIndex &row) { return reportAt(row) != nullptr; };
    // Turns one of the plain rules on a report, such as hasTests, into a condition on a row. A row
    // without a report is refused before the rule is called, so the rules need not deal with that
    // case.
    const auto when = [this](bool (*allows)(const ReportModel &)) {
        return [this, allows](const QModelIndex &row) {
            const ReportModel *report = reportAt(row);
            return report && allows(*report);
        };
    };
    // The same for wording that depends on the report; a row without one yields an empty text.
    const auto wordsFor = [this](QString (*say)(const ReportModel &)) {
        return [this, say](const QModelIndex &row) {
            const ReportModel *report = reportAt(row);
            return report ? say(*report) : QString();
        };
    };
    // Every action but the list of tests names the report by its id (its results, payment,
    // approval, documents, messages, deletion, detail page): a report without a usable one
    // says why instead.
    const auto needingId = &RowActions::needingId;
    QList<RowActions::Action> actions{
        needingId({QStringLiteral("results"), QStringLiteral("Enter Results"), {}, QStringLiteral("notes"), Tone::info,
                   onReport([this](const ReportModel &report) { openResultEntry(report); }), ReportCard::results, listed,
                   wordsFor(&entryActionText)}),
        {QStringLiteral("tests"), QStringLiteral("View Tests"), {}, QStringLiteral("labs"), Tone::info,
         onReport([this](const ReportModel &report) {
             // A report without a booking passes an empty list of tests, so the missing booking is
             // not read.
             showIncludedTests(report, report.booking ? report.booking->tests : QList<TestModel>(), std::nullopt);
         }),
         -1, when(&hasTests), wordsFor(&testsActionText)}};
    // Asked here, when the list of actions is made, and again in the action's own condition, so
    // the action is also refused if the opener is later replaced by an empty one.
    if (hasPaymentEditor())
        actions << needingId({QStringLiteral("payment"), QStringLiteral("Edit Payment"), {}, QStringLiteral("payments"),
                          Tone::warning, onReport([this](const ReportModel &report) { openPaymentEditor(report); }),
                          ReportCard::payment, [listed](const QModelIndex &row) { return listed(row) && hasPaymentEditor(); }});
    // The handler drops the task as soon as it returns while the coroutine runs on. That is why
    // handleApprove and handleDelete take the report by value: a reference to the handler's copy
    // would dangle after the first wait.
    actions << needingId({QStringLiteral("approve"), QStringLiteral("Approve & Release Report"), {}, QStringLiteral("verified"),
                      Tone::success, onReport([this](const ReportModel &report) { auto task = handleApprove(report); }),
                      ReportCard::approve, when(&awaitsApproval)})
            << needingId({QStringLiteral("print"), QStringLiteral("Print Report PDF"), {}, QStringLiteral("print"), Tone::info,
                      onReport([this](const ReportModel &report) {
                          auto task = ReportOutputActions::showPrintFormatDialog(this, report);
                      }),
                      ReportCard::print, listed})
            << needingId({QStringLiteral("whatsapp"), QStringLiteral("Send Report via WhatsApp"), {}, QStringLiteral("chat"),
                      Tone::success,
                      onReport([this](const ReportModel &report) { auto task = ReportOutputActions::handleWhatsApp(this, report); }),
                      ReportCard::whatsapp, listed})
            << needingId({QStringLiteral("delete"), QStringLiteral("Delete Report"), {}, QStringLiteral("delete"), Tone::danger,
                      onReport([this](const ReportModel &report) { auto task = handleDelete(report); }), -1, listed})
            << needingId({QStringLiteral("view"), QStringLiteral("View Report"), {}, {}, Tone::neutral,
                      onReport([this](const ReportModel &report) { Router::openReportDetail(this, report); }),
                      ReportCard::view, listed})
            << needingId({QStringLiteral("invoice"), QStringLiteral("Invoice PDF"), {}, {}, Tone::neutral,
                      onReport([this](const ReportModel &report) {
                          auto task = ReportOutputActions::showReportInvoiceFormatDialog(this, report);
                      }),
                      ReportCard::invoice, listed})
            << needingId({QStringLiteral("email"), QStringLiteral("Send Report via Email"), {}, {}, Tone::neutral,
                      onReport([this](const ReportModel &report) { ReportOutputActions::handleEmail(this, report); }),
                      ReportCard::email, listed});
    // Has to exist before the two uses below: setRowActions takes the pointer, and the function
    // that makes the cards dereferences it.
    m_actions = new RowActions(actions, this);
    ReportsTableViews::setUpTable(m_list->table());
    m_list->setRowActions(m_actions, ReportsTableModel::Actions, RowActions::Click::selects);

    // The cards and their scroll area are made when the cards first show.
    m_list->setCardsScrollName(QStringLiteral("reportCardsScroll"));
    // Three functions: the first makes a card without contents, the second fills it from a row,
    // the third sets up the view around the cards. The cast in the second holds because the first
    // makes nothing but ReportCard objects; change them together.
    m_list->setCards(
        [this](QWidget *parent) -> QWidget * {
            return new ReportCard(*m_actions, [this](const ReportModel &report, const QList<TestModel> &tests, const QString &title) {
                showIncludedTests(report, tests, title);
            }, parent);
        },
        [this](QWidget *card, const QModelIndex &row) {
            if (const ReportModel *report = reportAt(row))
                static_cast<ReportCard *>(card)->setReport(*report, row);
        },
        [](CardListView *cards) {
            cards->setObjectName(QStringLiteral("reportCards"));
            cards->setColumnRule(&ReportsListScreen::cardColumns);
        });

    connect(&m_reports, &ReportProvider::changed, this, &ReportsListScreen::refresh);
    // The provider may already hold reports, a search text and a filter from before this screen
    // was made, so its state is drawn once without waiting for a signal.
    refresh();
}

ReportsListScreen::~ReportsListScreen() = default;

ViewMode ReportsListScreen::viewMode() const { return m_list->viewMode(); }

void ReportsListScreen::setViewMode(ViewMode mode)
{
    m_list->setViewMode(mode);
}

// True until the provider has loaded once, and after that only while a load runs with no row
// passing the filter. A reload behind visible rows therefore keeps the count in place of the
// loading text.
bool ReportsListScreen::waitingForRows() const
{
    return !m_reports.hasLoaded() || (m_reports.isLoading() && m_list->pages()->filteredCount() == 0);
}

// Maps a row as shown, after filtering and paging, back to the model's own row; an index that maps
// to nothing gives null. Use the pointer at once or copy the report, since it should not be kept
// across a reload.
const ReportModel *ReportsListScreen::reportAt(const QModelIndex &pageIndex) const
{
    const QModelIndex source = m_list->sourceIndex(pageIndex);
    return source.isValid() ? m_model->reportAt(source.row()) : nullptr;
}

// Carries the provider's state into the search field, chips, rows and page state, and runs on each
// of its changed signals. It has to be cheap and must not disturb what the user is doing, hence
// the comparisons before each of the first three steps.
void ReportsListScreen::refresh()
{
    // Setting a text on the field moves the cursor to the end, even if the text is the same. The
    // comparison leaves the field alone while the user types in the middle of a word.
    if (m_list->searchField()->text() != m_reports.searchQuery())
        m_list->searchField()->setText(m_reports.searchQuery());
    if (m_list->chip() != m_reports.statusFilter())
        m_list->setChip(m_reports.statusFilter());
    // The rows are kept by report: selection, current row, cards and scroll stay on them.
    if (!m_reports.reports().isSharedWith(m_given)) {
        // The test above compares the lists' storage and not their contents, so it costs the same
        // for any number of reports. Keeping a shared copy here is what makes it work: when the
        // provider alters its list, the list detaches into new storage and the difference is
        // noticed.
        m_given = m_reports.reports();
        m_model->setRows(m_given, 0);
    }

    // The chips count what the server counted ("---" where it counted nothing readable);
    // "All Reports" what was loaded.
    for (const ListPage::Chip &chip : chips) {
        const std::optional<qint64> count =
            chip.key == QLatin1String("all") ? std::optional<qint64>(m_reports.reports().size()) : m_reports.count(chip.key);
        // No count gives the "not given" mark, a positive count its number, and zero an empty
        // figure, which leaves the label alone. With 12 waiting the chip reads "Pending Entry
        // 12" and is announced as "Pending Entry, 12".
        const QString figure = !count ? GivenText::kNotGiven : *count > 0 ? QString::number(*count) : QString();
        m_list->setChipText(chip.key, figure.isEmpty() ? chip.label : chip.label + QStringLiteral("   ") + figure);
        // The name is the prefix given to setChips followed by the key. If the two prefixes
        // differ, no button is found and the accessible names are not updated.
        if (auto *button = m_list->chipStrip()->findChild<QAbstractButton *>(QStringLiteral("reportChip_") + chip.key))
            button->setAccessibleName(figure.isEmpty() ? chip.label : chip.label + QStringLiteral(", ") + figure);
    }

    m_list->setState(m_reports.pageLoad());
}

void ReportsListScreen::openPaymentEditor(const ReportModel &report)
{
    // The opener may be empty, and an empty one must not be called.
    if (!hasPaymentEditor())
        return;
    // The editor may call back long after this returns, when the screen could be gone. The guarded
    // pointer then reads null and no load is started.
    QPointer<ReportsListScreen> self(this);
    paymentEditor()(this, report, [self] {
        if (self)
            auto load = self->m_reports.fetchReports();
    });
}

// Hands the report to the entry sheet along with a callback that loads the list again, guarded in
// the same way as in openPaymentEditor.
void ReportsListScreen::openResultEntry(const ReportModel &report)
{
    QPointer<ReportsListScreen> self(this);
    ResultEntrySheet::open(this, report, [self] {
        if (self)
            auto load = self->m_reports.fetchReports();
    });
}

QCoro::Task<void> ReportsListScreen::handleApprove(ReportModel report)
{
    // The action is offered only for a report with an id; one without is never written to.
    const std::optional<RecordId> id = report.recordId();
    // The second test stands on its own, so that the id read further down is present whatever
    // refusedWithoutId returns.
    if (WriteOutcomeBar::refusedWithoutId(this, id.has_value(), RecordId::reason(QStringLiteral("report"), QStringLiteral("approved")))
        || !id)
        co_return;
    // Made before the first wait, because the screen can be destroyed while the dialog is open or
    // the request is under way. After each co_await this pointer is tested first, and members are
    // reached through it and not through this.
    QPointer<ReportsListScreen> self(this);
    // The question names the booking's number, or the bare booking id when the report came without
    // its booking.
    const QString number = report.booking ? report.booking->bookingNo : QString::number(report.bookingId);
    const std::optional<bool> yes = co_await StandardDialog::confirm(
        this, QStringLiteral("Approve & Release Report"),
        QStringLiteral("Are you sure you want to approve and release the diagnostic report for Booking #") + number
            + QStringLiteral("? This will generate the final digital signature and QR verification link."),
        QStringLiteral("Confirm Approval"), QStringLiteral("verified"));
    // An empty answer counts as a no, just like false; the screen may also have gone while the
    // question stood open.
    if (!yes || !*yes || !self)
        co_return;
    // The provider loads the list again whatever the answer.
    const WriteOutcome outcome = co_await self->m_reports.approveReport(*id);
    if (!self)
        co_return;
    WriteOutcomeBar::show(self, outcome, approveWords());
}

// Follows the same course as handleApprove: refuse without an id, ask, write, show the outcome.
QCoro::Task<void> ReportsListScreen::handleDelete(ReportModel report)
{
    const std::optional<RecordId> id = report.recordId();
    if (WriteOutcomeBar::refusedWithoutId(this, id.has_value(), RecordId::reason(QStringLiteral("report"), QStringLiteral("deleted")))
        || !id)
        co_return;
    QPointer<ReportsListScreen> self(this);
    // Read from the coroutine's own copy of the report, so the question names the right one even
    // if the list is reloaded in the meantime.
    const QString label = bookingLabel(report);
    const std::optional<bool> yes = co_await StandardDialog::confirm(
        this, QStringLiteral("Delete Report"),
        QStringLiteral("Are you sure you want to delete the test report for ") + patientName(report) + QStringLiteral(" (#") + label
            + QStringLiteral(")? This action cannot be undone."),
        QStringLiteral("Delete Report"), QStringLiteral("error"), true);
    if (!yes || !*yes || !self)
        co_return;
    const WriteOutcome outcome = co_await self->m_reports.deleteReport(*id);
    // The deletion is not undone when the screen has gone by now; only the message about its
    // outcome is left out.
    if (!self)
        co_return;
    WriteOutcomeBar::show(self, outcome, deleteWords());
}

// Reached in two ways: the row action passes the booking's tests and no title, while a card passes
// the tests and the title it chose.
void ReportsListScreen::showIncludedTests(const ReportModel &report, const QList<TestModel> &tests, const std::optional<QString> &title)
{
    IncludedTestsDialog::open(this, report, tests, title);
}
