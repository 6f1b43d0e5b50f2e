/*
 * Shows a report's tests as a numbered list that can be searched, placed as the body of a standard
 * dialog. A change of the search text, typed or set through setSearch, runs refresh, which throws
 * the old rows away and builds new ones from the tests kept since construction. That one pass
 * fills the row layout, the list of shown names and the counter, so the three agree after each
 * change.
 */
#include "screens/reports/IncludedTestsDialog.h"

#include "config/AppTheme.h"
#include "models/CountText.h"
#include "models/ReportListRules.h"
#include "widgets/AppStyle.h"
#include "widgets/FormSheet.h"
#include "widgets/Icons.h"
#include "widgets/StandardDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

} // namespace

// Takes the tests as its own list, so later searches don't depend on the caller's. The field, the
// counter and the row layout must all exist before the refresh at the end, which uses all three.
IncludedTestsDialog::IncludedTestsDialog(QList<TestModel> tests, QWidget *parent) : QWidget(parent), m_tests(std::move(tests))
{
    setObjectName(QStringLiteral("includedTests"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *searchRow = new QHBoxLayout();
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("includedTestsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search test or parameter..."));
    m_search->setAccessibleName(QStringLiteral("Search test or parameter..."));
    FormSheet::markSheetInput(m_search);
    searchRow->addWidget(m_search, 1);
    m_counter = AppStyle::label(QString(), AppTheme::TextRole::caption, this, LabelLook(12.5, QFont::Bold));
    m_counter->setObjectName(QStringLiteral("includedTestsCounter"));
    searchRow->addWidget(m_counter);
    column->addLayout(searchRow);
    auto *list = new QWidget(this);
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addWidget(list);
    auto *note = AppStyle::label(QStringLiteral("All parameters appear in the Report Entry form."), AppTheme::TextRole::caption, this, LabelLook(12));
    column->addWidget(note);
    // textChanged reports changes only, so the first fill needs the direct call that follows.
    connect(m_search, &QLineEdit::textChanged, this, &IncludedTestsDialog::refresh);
    refresh();
}

// The body is made without a parent and handed over in the options. Only a missing title is
// replaced by the standard one; a title that is given but empty stays empty.
ModalOverlay *IncludedTestsDialog::open(QWidget *context, const ReportModel &report, const QList<TestModel> &tests,
                                        const std::optional<QString> &title)
{
    auto *body = new IncludedTestsDialog(tests);
    StandardDialog::Options options;
    options.title = title.value_or(QStringLiteral("Included Diagnostic Tests"));
    options.subtitle = ReportListRules::bookingLabel(report) + QStringLiteral(" \u2022 ") + ReportListRules::patientName(report);
    options.icon = QStringLiteral("labs");
    options.body = body;
    options.size = StandardDialogSize::medium;
    options.secondaryActionText = QStringLiteral("Close");
    return StandardDialog::open(context, options);
}

// Goes through the field, so its textChanged signal does the filtering. Setting the text it
// already has sends no signal and leaves the rows as they are.
void IncludedTestsDialog::setSearch(const QString &t) { m_search->setText(t); }

QStringList IncludedTestsDialog::shownNames() const { return m_shown; }

void IncludedTestsDialog::refresh()
{
    // takeAt only takes the item out of the layout: the item is then ours to delete, and the row
    // widget would stay on screen under its parent if it were not deleted too.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_shown.clear();
    const QString search = m_search->text();
    int n = 0;
    for (const TestModel &test : std::as_const(m_tests)) {
        if (!ReportListRules::testMatches(test, search))
            continue;
        // Counts the matches, not the places in the full list: when the second and fifth of five
        // tests match, they are numbered 1 and 2.
        ++n;
        m_shown << test.name;
        // Made without a parent; adding it to m_rows at the end of the loop hands it to the list
        // widget.
        auto *row = new QFrame();
        row->setObjectName(QStringLiteral("includedTestRow"));
        AppStyle::setStyleProperty(row, "surface", QStringLiteral("rule"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(4, 8, 4, 8);
        line->setSpacing(8);
        auto *position = AppStyle::label(QString::number(n), AppTheme::TextRole::caption, row, LabelLook(12, QFont::Bold));
        position->setFixedWidth(28);
        line->addWidget(position, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        // A name "Blood Count" with the short name "BC" reads "Blood Count  [BC]"; without a short
        // name the brackets are left out.
        auto *name = AppStyle::label(test.name + (test.shortName.isEmpty() ? QString() : QStringLiteral("  [") + test.shortName + QLatin1Char(']')), AppTheme::TextRole::title, row, LabelLook(13, QFont::Bold));
        name->setWordWrap(true);
        texts->addWidget(name);
        auto *detail = AppStyle::label(QStringLiteral("Dept: ") + test.category.value_or(QStringLiteral("General")) + QStringLiteral(" \u2022 Range: ")
                                + test.normalRange.value_or(QString()) + QStringLiteral(" (") + test.unit.value_or(QString())
                                + QLatin1Char(')'), AppTheme::TextRole::caption, row, LabelLook(11.5));
        detail->setWordWrap(true);
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        const QString priceText = ReportListRules::includedTestPrice(test);
        auto *price = AppStyle::label(priceText, AppTheme::TextRole::title, row, LabelLook(13, QFont::Bold));
        price->setObjectName(QStringLiteral("includedTestPrice"));
        if (priceText == ReportListRules::kIncludedTest) {
            QFont f = price->font();
            f.setItalic(true);
            price->setFont(f);
        }
        line->addWidget(price, 0, Qt::AlignTop);
        m_rows->addWidget(row);
    }
    // The note goes into the same layout as the rows, so the next refresh clears it with them.
    if (n == 0) {
        auto *none = AppStyle::label(QStringLiteral("No tests found matching search"), AppTheme::TextRole::caption, nullptr, LabelLook(13, QFont::Medium));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(80);
        m_rows->addWidget(none);
    }
    m_counter->setText(CountText::of(n, QStringLiteral("Test"), QStringLiteral("Tests")));
}
