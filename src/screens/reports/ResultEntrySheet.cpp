/*
 * Shows the tests of one report with an input for each and sends the typed values back in one
 * save. The constructor builds the widgets and starts load(), which fills m_rows, decides whether
 * they may be edited, and then has showRows() build the inputs and refreshSave() set the save
 * button. That button's enabled state is the gate for saving: both primaryAction() and save() ask
 * it. Saving reads the inputs back through m_inputs, which is keyed by test id, and closes the
 * sheet only when the outcome is done. Loading and saving are coroutines, so the sheet may be
 * closed while either one waits.
 */
#include "screens/reports/ResultEntrySheet.h"

#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "models/ReportListRules.h"
#include "providers/ReportProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/BusySpinner.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The save, and the list loaded again once it was done, whether or not the sheet is
// still open.
QCoro::Task<WriteOutcome> resultsSaveAndReload(qint64 reportId, ReportResultsDraft draft, std::function<void()> onSaved)
{
    // A report id that makes no RecordId ends here as refused: no request goes out and onSaved is
    // not called.
    const std::optional<RecordId> id = RecordId::of(reportId);
    if (!id)
        co_return RecordId::refused();
    const WriteOutcome outcome = co_await ReportProvider::storeReportResults(*id, draft);
    // Only a save known to be done reloads the list; an empty onSaved is allowed. The callback is
    // this coroutine's own copy, so calling it needs nothing from the sheet.
    if (outcome.done() && onSaved)
        onSaved();
    co_return outcome;
}

} // namespace

ResultEntrySheet::ResultEntrySheet(ReportModel report, std::function<void()> onSaved, QWidget *parent)
    : FormSheet(parent), m_report(std::move(report)), m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("resultEntrySheet"));
    setAccessibleName(QStringLiteral("Diagnostic Result Entry"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(12);

    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Diagnostic Result Entry"), this);
    title->setObjectName(QStringLiteral("resultEntryTitle"));
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 18, QFont::ExtraBold);
    titles->addWidget(title);
    auto *subtitle = new QLabel(subtitleFor(m_report), this);
    subtitle->setObjectName(QStringLiteral("resultEntrySubtitle"));
    AppStyle::setTextRole(subtitle, AppTheme::TextRole::caption, 13, QFont::Medium);
    titles->addWidget(subtitle);
    column->addWidget(heading(this, titles));
    column->addWidget(noticeBox());
    column->addWidget(errorBox());

    // A stacked widget shows the first page added to it, so the spinner stands here until
    // showRows() picks the empty text or the list.
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("resultEntryBody"));
    auto *loading = new QWidget(m_body);
    auto *loadingRow = new QHBoxLayout(loading);
    loadingRow->addStretch(1);
    loadingRow->addWidget(new BusySpinner(24, 2.6, AppTheme::primary, loading));
    loadingRow->addStretch(1);
    loading->setMinimumHeight(120);
    m_body->addWidget(loading);
    m_emptyText = new WrapLabel(QStringLiteral("No test parameters configured for this booking."), m_body);
    m_emptyText->setObjectName(QStringLiteral("resultEntryEmpty"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setMinimumHeight(120);
    AppStyle::setTextRole(m_emptyText, AppTheme::TextRole::paragraph, 14, QFont::Medium);
    m_body->addWidget(m_emptyText);
    m_list = new QWidget(m_body);
    m_list->setObjectName(QStringLiteral("resultEntryList"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(12);
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    m_save = new CustomButton(QStringLiteral("Save & Calculate Results"), this);
    m_save->setObjectName(QStringLiteral("saveResultsButton"));
    m_save->setAccessibleName(QStringLiteral("Save & Calculate Results"));
    m_save->setButtonHeight(46);
    m_save->setColor(AppTheme::accent);
    addBusyButton(m_save, QStringLiteral("Evaluating Formulas & Saving..."));
    // Dropping the returned task does not stop the coroutine; it runs on to its end by itself.
    connect(m_save, &QAbstractButton::clicked, this, [this] { auto task = save(); });
    column->addWidget(m_save);

    // m_loaded is still false, so this starts the button off disabled.
    refreshSave();
    // Must stay last: load() runs at once up to its first wait, and for a report without a usable
    // id it never waits, so it reaches m_body, m_emptyText and m_save before the constructor
    // returns.
    auto task = load();
}

// Loading has already begun in the constructor by the time the sheet is placed over the window of
// the context.
ResultEntrySheet *ResultEntrySheet::open(QWidget *context, const ReportModel &report, std::function<void()> onSaved)
{
    auto *sheet = new ResultEntrySheet(report, std::move(onSaved));
    openInSheet(context, sheet);
    return sheet;
}

QString ResultEntrySheet::subtitleFor(const ReportModel &report)
{
    // Without a booking record the numeric booking id stands in, so bookingId 57 gives "Booking
    // #57 - " and the patient's name.
    const QString number = report.booking ? report.booking->bookingNo : QString::number(report.bookingId);
    return QStringLiteral("Booking #") + number + QStringLiteral(" - ") + ReportListRules::patientName(report);
}

QString ResultEntrySheet::unreadableResultsText()
{
    return QStringLiteral("The results stored for this report could not be read, so saving here could overwrite them. "
                          "Nothing can be saved until the report loads correctly: close this sheet and try again later.");
}

QString ResultEntrySheet::rangeLine(const ResultEntryRow &row)
{
    return QStringLiteral("Range: ") + row.range + QLatin1Char(' ')
        + (row.unit.isEmpty() ? QString() : QLatin1Char('(') + row.unit + QLatin1Char(')'));
}

// Asks for the rows, then settles m_loaded and m_readOnly before showRows() and refreshSave() read
// them. The answer starts out as a failure, so a report without an id takes the same error path as
// a failed request.
QCoro::Task<void> ResultEntrySheet::load()
{
    // The sheet can be deleted during the wait, so self has to be tested before any member is
    // touched again. A sheet that is closed but still exists is left alone as well.
    QPointer<ResultEntrySheet> self(this);
    const std::optional<QString> gender = m_report.booking ? m_report.booking->gender : std::nullopt;
    const std::optional<qint64> age = m_report.booking ? m_report.booking->age : std::nullopt;
    // A report listed without an id names no route: nothing is asked for it.
    ApiAnswer<ResultEntryModel> answer =
        ApiAnswer<ResultEntryModel>::failure(RecordId::reason(QStringLiteral("report"), QStringLiteral("opened")));
    if (const std::optional<RecordId> id = RecordId::of(m_report.id)) {
        answer = co_await ReportProvider::loadResultEntry(*id, gender, age);
        if (!self || self->isClosed())
            co_return;
    }
    m_loading = false;
    if (answer.ok()) {
        m_loaded = true;
        m_rows = answer.value().rows;
        // A stored copy may be older than what the server holds: saving it could undo
        // someone else's entries.
        m_readOnly = answer.value().offlineCopy;
        if (m_readOnly)
            setNotice(QStringLiteral("The server could not be reached. These are the values stored on this computer; "
                                     "they are shown read-only and cannot be saved until the server answers again."));
        // A save sends every booked test: with the stored values unknown, an untouched
        // input would send a blank over a stored result.
        if (answer.value().resultsUnreadable) {
            // This comes after the stored copy check, so when both apply the text about unreadable
            // results is the one set last.
            m_readOnly = true;
            setNotice(unreadableResultsText());
        }
    } else {
        // m_loaded stays false and m_rows empty, which makes showRows() say that loading failed
        // and keeps the save button disabled.
        setError(answer.error());
    }
    showRows();
    refreshSave();
}

// Runs once, at the end of load(). It only appends cards and never removes earlier ones, so a
// second run with rows would show each test twice.
void ResultEntrySheet::showRows()
{
    if (m_rows.isEmpty()) {
        m_emptyText->setText(m_loaded ? QStringLiteral("No test parameters configured for this booking.")
                                      : QStringLiteral("The tests of this report could not be loaded."));
        m_body->setCurrentWidget(m_emptyText);
        return;
    }
    QLineEdit *previous = nullptr;
    for (int i = 0; i < m_rows.size(); ++i) {
        const ResultEntryRow &row = m_rows[i];
        auto *inner = new QWidget();
        auto *line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(14);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(3);
        auto *name = new WrapLabel(GivenText::orDashes(row.name), inner);
        name->setObjectName(QStringLiteral("resultName_%1").arg(row.testId));
        name->setWordWrap(true);
        AppStyle::setTextRole(name, AppTheme::TextRole::title, 14, QFont::Bold);
        texts->addWidget(name);
        auto *range = new WrapLabel(rangeLine(row), inner);
        range->setObjectName(QStringLiteral("resultRange_%1").arg(row.testId));
        range->setWordWrap(true);
        AppStyle::setTextRole(range, AppTheme::TextRole::caption, 12.5, QFont::Medium);
        texts->addWidget(range);
        line->addLayout(texts, 3);

        auto *input = new QLineEdit(row.prefill, inner);
        input->setObjectName(QStringLiteral("resultInput_%1").arg(row.testId));
        input->setPlaceholderText(QStringLiteral("Enter value..."));
        input->setAccessibleName(GivenText::orDashes(row.name));
        // The trim drops the blank that rangeLine() leaves at the end for a test without a unit.
        input->setAccessibleDescription(rangeLine(row).trimmed());
        input->setReadOnly(m_readOnly);
        markSheetInput(input);
        if (!row.unit.isEmpty()) {
            auto *unit = new QLabel(row.unit, input);
            unit->setObjectName(QStringLiteral("resultUnit"));
            AppStyle::setTextRole(unit, AppTheme::TextRole::caption, 12, QFont::DemiBold);
            unit->adjustSize();
            // Reserves room at the right for the unit: a label 30 wide gives a margin of 38. The
            // label is in no layout, so the event filter installed next places it whenever the
            // input changes size.
            input->setTextMargins(0, 0, unit->width() + 8, 0);
            input->installEventFilter(this);
            // A click on the unit goes through to the input beneath it.
            unit->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        line->addWidget(input, 2);
        addBusyControl(input);
        // Test ids must differ between rows, since the map holds one input per id and both the
        // Enter key and valuesToSend() find inputs through it.
        m_inputs.insert(row.testId, input);

        auto *card = new CustomCard(inner, QMargins(14, 12, 14, 12));
        card->setObjectName(QStringLiteral("resultCard_%1").arg(row.testId));
        m_listLayout->addWidget(card);

        // Enter moves on like Tab: the value of the next test is typed at once.
        const bool last = i == m_rows.size() - 1;
        // The next input does not exist yet at this point, so it is looked up when Enter is
        // pressed. With three rows, Enter in row 0 leads to row 1, and in row 2 to the save
        // button. This relies on m_rows staying unchanged once the inputs are built.
        connect(input, &QLineEdit::returnPressed, this, [this, i, last] {
            if (last) {
                m_save->setFocus(Qt::TabFocusReason);
                return;
            }
            QLineEdit *next = m_inputs.value(m_rows[i + 1].testId);
            next->setFocus(Qt::TabFocusReason);
            // With the old value selected, typing replaces it.
            next->selectAll();
        });
        // setTabOrder links only widgets of the same window, so the pair is chained after the card
        // has joined the list's layout.
        if (previous)
            setTabOrder(previous, input);
        previous = input;

    }
    if (previous)
        setTabOrder(previous, m_save);
    m_body->setCurrentWidget(m_list);
    // Read-only values take no focus, as there is nothing to type.
    if (!m_readOnly)
        if (QLineEdit *first = m_inputs.value(m_rows.first().testId))
            first->setFocus(Qt::OtherFocusReason);
}

void ResultEntrySheet::refreshSave()
{
    // Nothing is sent before the values it would overwrite are known.
    m_save->setEnabled(m_loaded && !m_readOnly && !m_rows.isEmpty());
}

QMap<qint64, QString> ResultEntrySheet::valuesToSend() const
{
    // A cleared input goes in as an empty text and is not left out: inputs 4 and 9 holding "13.5"
    // and nothing give {4: "13.5", 9: ""}. The rows are passed along so that the model can set the
    // typed texts against what was loaded.
    QMap<qint64, QString> typed;
    for (auto it = m_inputs.cbegin(); it != m_inputs.cend(); ++it)
        typed.insert(it.key(), it.value()->text());
    return ResultEntryModel::valuesToSend(m_rows, typed);
}

void ResultEntrySheet::primaryAction()
{
    if (m_save->isEnabled())
        auto task = save();
}

// Sends the current values once and acts on the outcome: done closes the sheet, while anything
// else leaves it open with its inputs as they are.
QCoro::Task<void> ResultEntrySheet::save()
{
    // The busy test stops a second click or key press from sending the values again while a save
    // is running.
    if (!m_save->isEnabled() || isBusy())
        co_return;
    // Messages from an earlier attempt, or from loading, are cleared before the new one starts.
    setError(std::nullopt);
    setNotice(std::nullopt);
    // Every booked test was read with its id (ResultEntryModel): none is left out here.
    const std::optional<ReportResultsDraft> draft = ReportResultsDraft::of(valuesToSend());
    if (!draft) {
        setError(RecordId::kRefusal);
        co_return;
    }
    // The id, draft and callback are handed over by value, so the request and the reload do not
    // depend on this sheet staying alive.
    auto saving = resultsSaveAndReload(m_report.id, *draft, m_onSaved);
    const std::optional<WriteOutcome> outcome =
        co_await submit(std::move(saving), OutcomeWords{QStringLiteral("Diagnostic parameter results saved successfully!"),
                                                        QStringLiteral("Failed to save results."),
                                                        QStringLiteral("No clear answer from the server: the results may have "
                                                                       "been saved.")});
    // Without an outcome the coroutine ends here and touches no member.
    if (!outcome)
        co_return;
    // By now resultsSaveAndReload() has already called m_onSaved, so the reload is requested
    // before the sheet closes.
    if (outcome->done()) {
        closeSheet();
        co_return;
    }
    // Everything typed stays either way. Saving the same values again stores nothing new,
    // so a save whose fate is not known may simply be repeated once the report was checked.
    if (outcome->unknown())
        setNotice(QStringLiteral("The server did not say whether the results were saved. Your values are kept; check the "
                                 "report, then save again if they are missing."));
}

bool ResultEntrySheet::eventFilter(QObject *watched, QEvent *event)
{
    // The unit stands inside its input, at the right end.
    if (event->type() == QEvent::Resize) {
        if (auto *input = qobject_cast<QLineEdit *>(watched)) {
            // An input without a unit has no such child and is skipped. For an input of 200 by 36
            // and a label of 30 by 16, the label goes to x 160 and y 10.
            if (auto *unit = input->findChild<QLabel *>(QStringLiteral("resultUnit")))
                unit->move(input->width() - unit->width() - 10, (input->height() - unit->height()) / 2);
        }
    }
    // The event is passed on in every case, so placing the label does not swallow the resize.
    return FormSheet::eventFilter(watched, event);
}
