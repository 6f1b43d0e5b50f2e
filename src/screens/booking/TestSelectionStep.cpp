/*
 * Lets the desk choose what is booked: single tests, whole departments or profiles on one card,
 * the resulting list on the other, counts and payable amount above. The selection, search text and
 * tab are kept in the shared BookingWizardState, and the widgets are redrawn from it. A choice
 * alters the state's selection and then calls changed(), which redraws and notifies. Catalogue
 * changes come in through refreshCatalogue(), which rebuilds the rows whose data differ and ends
 * in refresh(). While another step is in front that work is put off, so refresh() must be called
 * when this step is shown.
 */
#include "screens/booking/TestSelectionStep.h"

#include "models/CheckoutRules.h"

#include "models/CountText.h"
#include "models/GivenText.h"
#include "models/SelectedTestsTableModel.h"
#include "models/TestPickModel.h"
#include "providers/CatalogueProvider.h"
#include "screens/booking/BookingUi.h"
#include "screens/booking/BookingWizardState.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/StatusPill.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

#include <functional>

namespace {
// A key's position here is its tab's index: the tab bar's handler reads the key by index,
// showList() finds the index by key, and refreshCatalogue() writes the captions to 0, 1 and 2 in
// this order. The keys are also the values of the state's catalogTab, so reordering or renaming
// one means changing those places together.
const QStringList kTabKeys{QStringLiteral("departments"), QStringLiteral("profiles"), QStringLiteral("tests")};

// Made without text: the counts are filled in by refresh(), or for a department's row right after
// the call.
QLabel *chip(const QString &object, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(object);
    AppStyle::setStyleProperty(label, "chip", QStringLiteral("accent"));
    return label;
}

// The scroll area takes ownership of the inner widget, so callers create it without a parent.
// Being resizable it follows the area's width, and with the horizontal bar off its rows have to
// fit that width.
QScrollArea *scrolling(QWidget *inner, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(inner);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

// Enter and Space on the tests list tick the current row.
class TestListKeys : public QObject {
public:
    using QObject::QObject;
    // The cast needs the watched object to be a QListView, so this filter must be installed on
    // nothing else. A handled key returns true and stops here, or the view would act on it as
    // well. Other keys, and these three while no row is current, go on to the view, which keeps
    // the arrows working.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *view = static_cast<QListView *>(watched);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
            return false;
        const QModelIndex current = view->currentIndex();
        if (!current.isValid())
            return false;
        const bool checked = current.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Any state but Checked turns to Checked, so one press ticks the row and the next unticks
        // it.
        view->model()->setData(current, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return true;
    }
};

// Delete on the final list removes the current test.
class FinalListKeys : public QObject {
public:
    // The removal comes in as a callback taking a row number, so the filter needs to know nothing
    // of the step or its state. It runs while the key press is still being handled.
    FinalListKeys(std::function<void(int)> remove, QObject *parent) : QObject(parent), m_remove(std::move(remove)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Delete && key != Qt::Key_Backspace)
            return false;
        const QModelIndex current = static_cast<QTableView *>(watched)->currentIndex();
        if (current.isValid())
            m_remove(current.row());
        // The index is a plain copy whose isValid() looks at its own fields, so it still answers
        // true after the callback has shortened the list. The key is thus swallowed when a row was
        // removed and passed on when none was current.
        return current.isValid();
    }

private:
    std::function<void(int)> m_remove;
};
} // namespace

// The order matters at both ends. The models come first because the cards hand them to their
// views. The first fill comes last because refreshCatalogue() ends in refresh(), which touches the
// chips, cards, table and lists built before it.
TestSelectionStep::TestSelectionStep(BookingWizardState &state, CatalogueProvider &catalogue, QWidget *parent)
    : QWidget(parent), m_state(state), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("testSelectionStep"));
    m_testModel = new TestPickModel(this);
    m_finalModel = new SelectedTestsTableModel(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *headRow = new QHBoxLayout;
    auto *headText = new QVBoxLayout;
    headText->addWidget(BookingUi::text(tr("Step 2: Patient Test Entry & Parameter Selection"), AppTheme::TextRole::heading, this));
    headText->addWidget(BookingUi::text(tr("LIMS Auto-Barcode Rule: Tests sharing the same sample type share ONE barcode batch automatically."),
                                        AppTheme::TextRole::caption, this));
    headRow->addLayout(headText, 1);
    m_clearAll = new QPushButton(Icons::icon(QStringLiteral("delete"), AppTheme::danger), tr("Clear All Selection"), this);
    m_clearAll->setObjectName(QStringLiteral("clearAllButton"));
    m_clearAll->setAccessibleName(m_clearAll->text());
    AppStyle::setStyleProperty(m_clearAll, "variant", QStringLiteral("dangerOutline"));
    // Empties the selection alone: the search text and the open tab stay as they are.
    connect(m_clearAll, &QPushButton::clicked, this, [this] {
        m_state.selection.clear();
        changed();
    });
    headRow->addWidget(m_clearAll, 0, Qt::AlignTop);
    column->addLayout(headRow);

    auto *banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("selectionBanner"));
    // Wide: the counts and the payable amount on one line; narrow: the amount below.
    m_banner = new QBoxLayout(QBoxLayout::LeftToRight, banner);
    m_banner->setContentsMargins(14, 10, 14, 10);
    auto *bannerRow = new QHBoxLayout;
    m_banner->addLayout(bannerRow, 1);
    {
        QLabel *label = BookingUi::text(tr("Selected Tests:"), AppTheme::TextRole::label, banner);
        label->setWordWrap(false);
        bannerRow->addWidget(label);
    }
    m_selectedChip = chip(QStringLiteral("selectedCountChip"), banner);
    bannerRow->addWidget(m_selectedChip);
    bannerRow->addSpacing(16);
    {
        QLabel *label = BookingUi::text(tr("Barcode Batches:"), AppTheme::TextRole::label, banner);
        label->setWordWrap(false);
        bannerRow->addWidget(label);
    }
    m_batchChip = chip(QStringLiteral("batchCountChip"), banner);
    bannerRow->addWidget(m_batchChip);
    bannerRow->addStretch(1);
    m_payable = BookingUi::text(QString(), AppTheme::TextRole::title, banner);
    m_payable->setObjectName(QStringLiteral("payableBadge"));
    m_payable->setWordWrap(false);
    m_banner->addWidget(m_payable, 0, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(banner);

    m_cards = new QBoxLayout(QBoxLayout::LeftToRight);
    m_cards->setSpacing(14);
    // The cards share the width five to seven: of 1214 pixels 14 go to the spacing, and the other
    // 1200 split into 500 and 700 as far as the cards' minimum widths allow. In a narrow window
    // resizeEvent() turns this box into a column.
    m_cards->addWidget(buildCatalogueCard(), 5, Qt::AlignTop);
    m_cards->addWidget(buildFinalCard(), 7, Qt::AlignTop);
    column->addLayout(m_cards);
    column->addStretch(1);

    // The signal carries just an id while the selection takes a whole test, so the test is looked
    // up in the catalogue first. An id the catalogue does not hold toggles nothing; changed() runs
    // all the same and hands the model the state's ids again.
    connect(m_testModel, &TestPickModel::toggleRequested, this, [this](qint64 id) {
        for (const TestModel &t : m_catalogue.tests()) {
            if (t.id == id) {
                m_state.selection.toggleTest(t);
                break;
            }
        }
        changed();
    });
    // The catalogue's rows are many and costly to make: made for the step shown, and for a
    // step put behind another when it comes to the front (refresh()).
    connect(&m_catalogue, &CatalogueProvider::changed, this, [this] {
        if (isBehindAnotherStep())
            m_catalogueStale = true;
        else
            refreshCatalogue();
    });
    if (isBehindAnotherStep())
        m_catalogueStale = true;
    else
        refreshCatalogue();
}

// Answers false when the parent is no QStackedWidget, so a step standing alone fills itself at
// once. In the constructor a stack given as parent has not got this step as a page yet, so the
// answer there is true and the first fill waits for refresh().
bool TestSelectionStep::isBehindAnotherStep() const
{
    const auto *steps = qobject_cast<const QStackedWidget *>(parentWidget());
    return steps && steps->currentWidget() != this;
}

// Builds the search, the tabs and the pages, mostly without their data: rows, captions and notices
// are filled in later by refreshCatalogue() and applySearch().
QWidget *TestSelectionStep::buildCatalogueCard()
{
    QVBoxLayout *column = nullptr;
    QFrame *card = BookingUi::card(tr("Diagnostic Tests & Profiles Selection"), &column, this);
    card->setObjectName(QStringLiteral("catalogueCard"));

    m_search = new QLineEdit(card);
    m_search->setObjectName(QStringLiteral("catalogueSearch"));
    m_search->setPlaceholderText(tr("Search profile or test name, code..."));
    m_search->setAccessibleName(tr("Search profile or test name, code"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    // Typing skips changed(): nothing was chosen, so the lists are filtered where they stand and
    // nobody is notified. The text is stored first because applySearch() reads it from the state.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.catalogSearch = text;
        applySearch();
    });
    // Enter in the search goes to the first match of the list shown.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // The tests page is the one with a list of rows to step into. On another page, or when
        // nothing matches, the focus moves to the next widget instead.
        if (m_lists->currentWidget() == m_testsPage && m_testModel->rowCount() > 0) {
            m_testList->setCurrentIndex(m_testModel->index(0));
            m_testList->setFocus();
        } else {
            focusNextChild();
        }
    });
    column->addWidget(m_search);

    auto *tabRow = new QHBoxLayout;
    m_tabs = new QTabBar(card);
    m_tabs->setObjectName(QStringLiteral("catalogueTabs"));
    m_tabs->setAccessibleName(tr("Catalogue"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    // The tabs are added before the handler is connected. Adding the first one makes it current
    // and emits currentChanged, which would overwrite the tab kept in the state and call
    // showList() before its pages exist.
    for (int i = 0; i < 3; ++i)
        m_tabs->addTab(QString());
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // Clicking a tab stores its key before showing the page, since showList() goes by the
        // state and not by the tab bar. A key equal to the stored one is left alone.
        if (index >= 0 && index < kTabKeys.size() && m_state.catalogTab != kTabKeys.at(index)) {
            m_state.catalogTab = kTabKeys.at(index);
            showList();
        }
    });
    tabRow->addWidget(m_tabs, 1);
    m_refresh = new QToolButton(card);
    m_refresh->setObjectName(QStringLiteral("refreshCatalogue"));
    m_refresh->setIcon(Icons::icon(QStringLiteral("refresh"), AppTheme::accent));
    m_refresh->setAccessibleName(tr("Refresh catalogue"));
    m_refresh->setToolTip(tr("Refresh catalogue"));
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        if (!m_catalogue.isLoading())
            auto load = m_catalogue.fetchInitialData();
    });
    tabRow->addWidget(m_refresh);
    column->addLayout(tabRow);

    // The laboratory's tests, or while there are none to offer the load's spinner or its
    // failure with Retry: the built-in examples are never offered for booking. A copy of the
    // laboratory's own catalogue kept on this computer is offered under the failure's bar.
    m_catalogueState = new StateView(nullptr, card);
    m_catalogueState->setObjectName(QStringLiteral("catalogueState"));
    m_catalogueState->setMinimumHeight(200);
    m_catalogueState->setEmptyText(tr("The laboratory's catalogue holds no tests yet."));
    m_catalogueState->setKeptFailureText(
        [](const QString &error) { return QStringLiteral("Could not refresh the tests: %1").arg(error); });
    connect(m_catalogueState, &StateView::retry, this, [this] {
        if (!m_catalogue.isLoading())
            auto load = m_catalogue.fetchInitialData();
    });
    // Holds one page each for loading, departments, profiles and tests. showList() picks them by
    // widget and not by number, so the order of adding them is free.
    m_lists = new QStackedWidget(m_catalogueState);
    m_lists->setMinimumHeight(200);
    m_lists->setMaximumHeight(480);
    m_lists->setFixedHeight(420);

    m_loading = BookingUi::text(tr("Loading diagnostic test catalog from server..."), AppTheme::TextRole::caption, m_lists);
    static_cast<QLabel *>(m_loading)->setAlignment(Qt::AlignCenter);
    m_lists->addWidget(m_loading);

    // Builds a centred notice with a button and hands the label and the button back through the
    // pointers. The label starts blank and gets its wording from applySearch(), which knows
    // whether a search is on; the button's caption and click are left to the caller.
    auto emptyState = [this](QWidget *parent, QLabel **text, QPushButton **button, const QString &object) {
        auto *box = new QWidget(parent);
        box->setObjectName(object);
        auto *col = new QVBoxLayout(box);
        col->setAlignment(Qt::AlignCenter);
        *text = BookingUi::text(QString(), AppTheme::TextRole::body, box);
        (*text)->setAlignment(Qt::AlignCenter);
        col->addWidget(*text);
        *button = new QPushButton(box);
        AppStyle::setStyleProperty(*button, "variant", QStringLiteral("outline"));
        col->addWidget(*button, 0, Qt::AlignCenter);
        return box;
    };

    // Test masters.
    auto *mastersInner = new QWidget;
    m_mastersLayout = new QVBoxLayout(mastersInner);
    m_mastersLayout->setContentsMargins(0, 0, 4, 0);
    m_mastersLayout->setSpacing(8);
    m_mastersEmpty = emptyState(mastersInner, &m_mastersEmptyText, &m_mastersBrowse, QStringLiteral("mastersEmpty"));
    connect(m_mastersBrowse, &QPushButton::clicked, this, [this] { setTab(QStringLiteral("tests")); });
    // The notice and the stretch after it must stay the last two items of this layout:
    // rebuildMasters() counts back from the end to put its rows above them. The profiles page
    // keeps the same order for rebuildProfiles().
    m_mastersLayout->addWidget(m_mastersEmpty);
    m_mastersLayout->addStretch(1);
    m_mastersPage = scrolling(mastersInner, m_lists);
    m_mastersPage->setObjectName(QStringLiteral("mastersList"));
    m_lists->addWidget(m_mastersPage);

    // Profiles.
    auto *profilesInner = new QWidget;
    m_profilesLayout = new QVBoxLayout(profilesInner);
    m_profilesLayout->setContentsMargins(0, 0, 4, 0);
    m_profilesLayout->setSpacing(8);
    m_profilesEmpty = emptyState(profilesInner, &m_profilesEmptyText, &m_profilesBrowse, QStringLiteral("profilesEmpty"));
    connect(m_profilesBrowse, &QPushButton::clicked, this, [this] { setTab(QStringLiteral("tests")); });
    auto *profilesRefresh = new QPushButton(tr("Refresh"), m_profilesEmpty);
    profilesRefresh->setObjectName(QStringLiteral("profilesRefresh"));
    AppStyle::setStyleProperty(profilesRefresh, "variant", QStringLiteral("outline"));
    m_profilesEmpty->layout()->addWidget(profilesRefresh);
    // QLayout's addWidget() takes no alignment, unlike QBoxLayout's, so the button is centred in a
    // second call. Otherwise it would stretch across the notice.
    m_profilesEmpty->layout()->setAlignment(profilesRefresh, Qt::AlignCenter);
    connect(profilesRefresh, &QPushButton::clicked, this, [this] { auto load = m_catalogue.fetchInitialData(); });
    m_profilesLayout->addWidget(m_profilesEmpty);
    m_profilesLayout->addStretch(1);
    m_profilesPage = scrolling(profilesInner, m_lists);
    m_profilesPage->setObjectName(QStringLiteral("profilesList"));
    m_lists->addWidget(m_profilesPage);

    // Tests.
    m_testsPage = new QWidget(m_lists);
    auto *testsColumn = new QVBoxLayout(m_testsPage);
    testsColumn->setContentsMargins(0, 0, 0, 0);
    m_testList = new QListView(m_testsPage);
    m_testList->setObjectName(QStringLiteral("testList"));
    m_testList->setAccessibleName(tr("All tests"));
    m_testList->setModel(m_testModel);
    // Lets the view measure one row and use that size for the rest, which keeps a long catalogue
    // quick to lay out. It holds as long as the rows are equally high.
    m_testList->setUniformItemSizes(true);
    m_testList->setSpacing(2);
    m_testList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_testList->installEventFilter(new TestListKeys(m_testList));
    testsColumn->addWidget(m_testList);
    QPushButton *testsRefresh = nullptr;
    m_testsEmpty = emptyState(m_testsPage, &m_testsEmptyText, &testsRefresh, QStringLiteral("testsEmpty"));
    testsRefresh->setText(tr("Refresh Catalog from Server"));
    testsRefresh->setAccessibleName(testsRefresh->text());
    connect(testsRefresh, &QPushButton::clicked, this, [this] { auto load = m_catalogue.fetchInitialData(); });
    // The list and its notice share the page, and applySearch() shows one or the other.
    testsColumn->addWidget(m_testsEmpty);
    m_lists->addWidget(m_testsPage);

    m_catalogueState->setContent(m_lists);
    column->addWidget(m_catalogueState);
    return card;
}

// Builds the list of chosen tests. The notice and the table take the same place, and refresh()
// shows the table and the remove button once there is a test, the notice until then.
QWidget *TestSelectionStep::buildFinalCard()
{
    QVBoxLayout *column = nullptr;
    QFrame *card = BookingUi::card(QString(), &column, this);
    card->setObjectName(QStringLiteral("finalListCard"));
    auto *head = new QHBoxLayout;
    head->addWidget(BookingUi::text(tr("Final List of Tests to be Performed"), AppTheme::TextRole::title, card), 1);
    m_finalBadge = chip(QStringLiteral("finalCountBadge"), card);
    head->addWidget(m_finalBadge);
    column->addLayout(head);

    m_finalEmpty = BookingUi::text(tr("No tests selected yet. Select tests from catalog on the left or tap + Add Profile."),
                                   AppTheme::TextRole::caption, card);
    m_finalEmpty->setObjectName(QStringLiteral("finalListEmpty"));
    m_finalEmpty->setAlignment(Qt::AlignCenter);
    m_finalEmpty->setMinimumHeight(240);
    column->addWidget(m_finalEmpty);

    m_finalTable = new QTableView(card);
    m_finalTable->setObjectName(QStringLiteral("finalList"));
    m_finalTable->setAccessibleName(tr("Final List of Tests to be Performed"));
    m_finalTable->setModel(m_finalModel);
    m_finalTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_finalTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_finalTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_finalTable->setAlternatingRowColors(true);
    m_finalTable->setShowGrid(false);
    m_finalTable->verticalHeader()->hide();
    m_finalTable->setWordWrap(false);
    m_finalTable->setTextElideMode(Qt::ElideRight);
    QHeaderView *header = m_finalTable->horizontalHeader();
    // The call without a column sets the mode for all of them, so the one for the name has to
    // follow it. This and the widths below need the model to be set already, as the header has no
    // columns before that.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(SelectedTestsTableModel::Name, QHeaderView::Stretch);
    m_finalTable->setColumnWidth(SelectedTestsTableModel::Position, 32);
    m_finalTable->setColumnWidth(SelectedTestsTableModel::SubGroup, 88);
    // Wide enough for the headings in the application's typeface.
    m_finalTable->setColumnWidth(SelectedTestsTableModel::Range, 115);
    // Units such as "cells/cumm" whole at 1366 wide.
    m_finalTable->setColumnWidth(SelectedTestsTableModel::Unit, 86);
    m_finalTable->setColumnWidth(SelectedTestsTableModel::Action, 64);
    m_finalTable->setMinimumHeight(240);
    m_finalTable->setMaximumHeight(480);
    // The row number is used as the index into the selection, which is right because the table
    // lists the tests in the selection's order; sorting the table would break that. The click on
    // the action column, the Delete key and the button below all come through here.
    auto remove = [this](int row) {
        m_state.selection.removeAt(row);
        changed();
    };
    connect(m_finalTable, &QTableView::clicked, this, [remove](const QModelIndex &index) {
        if (index.column() == SelectedTestsTableModel::Action)
            remove(index.row());
    });
    m_finalTable->installEventFilter(new FinalListKeys(remove, m_finalTable));
    column->addWidget(m_finalTable);

    m_removeSelected = new QPushButton(Icons::icon(QStringLiteral("delete"), AppTheme::danger), tr("Remove Selected Test"), card);
    m_removeSelected->setObjectName(QStringLiteral("removeSelectedTest"));
    m_removeSelected->setAccessibleName(m_removeSelected->text());
    AppStyle::setStyleProperty(m_removeSelected, "variant", QStringLiteral("link"));
    connect(m_removeSelected, &QPushButton::clicked, this, [this, remove] {
        // The button acts on the table's current row and does nothing when there is none.
        const QModelIndex current = m_finalTable->currentIndex();
        if (current.isValid())
            remove(current.row());
    });
    column->addWidget(m_removeSelected, 0, Qt::AlignRight);
    return card;
}

// The result is rich text, with the original price struck out beside an offer, so the label
// showing it must be set to Qt::RichText. The offer is tested first; without one the text is the
// original price or, when that is not known, the wording for a missing price.
QString TestSelectionStep::profilePriceText(const TestPackageModel &profile)
{
    if (profile.hasOffer())
        return QStringLiteral("Offer: %1 <s>%2</s>")
            .arg(BookingUi::rupees(profile.displayPrice()), BookingUi::rupees(profile.originalPrice()));
    // No price is worked out from the tests': the laboratory may charge the profile otherwise.
    if (!profile.originalPrice().known())
        return CheckoutRules::priceNotKnown;
    return QStringLiteral("Price: ") + BookingUi::rupees(profile.originalPrice());
}

// One wording for the badge in the profile's row and for the message of openPriceDialog().
QString TestSelectionStep::profileWithoutIdReason()
{
    return RecordId::reason(QStringLiteral("test profile"), QStringLiteral("booked"));
}

// Brings the lists in line with the catalogue provider. Rows are rebuilt where their data differ
// from those they were last built from, while captions and counts are written each time.
void TestSelectionStep::refreshCatalogue()
{
    // Has to be cleared before the call to refresh() at the end: refresh() comes back here while
    // the flag is set, and the two would call each other without end.
    m_catalogueStale = false;
    m_catalogueState->setState(m_catalogue.catalogueLoad());
    // The built-in examples are no tests of the laboratory's: none of them is listed.
    static const QList<TestModel> none;
    const QList<TestModel> &tests = m_catalogue.hasLaboratoryTests() ? m_catalogue.tests() : none;
    // Compares the address and the length of the list with those last shown, not the tests
    // themselves, so the check costs the same for ten tests as for thousands.
    const bool testsChanged = tests.constData() != m_builtTestsData || tests.size() != m_builtTestsCount;
    if (testsChanged) {
        m_builtTestsData = tests.constData();
        m_builtTestsCount = int(tests.size());
        m_testModel->setCatalogue(tests);
    }
    const QList<DepartmentModel> active = m_catalogue.hasLaboratoryTests() ? m_catalogue.activeDepartments()
                                                                           : QList<DepartmentModel>();
    QList<qint64> masters;
    for (const DepartmentModel &d : active)
        masters.append(d.id);
    // A department's row keeps its own copy of its tests, so new tests call for new rows even when
    // the departments are the same. The ids are compared in order, so a changed order rebuilds the
    // rows too.
    if (testsChanged || masters != m_builtMasters)
        rebuildMasters();
    if (m_catalogue.testPackages() != m_builtProfiles || (m_profileRows.isEmpty() && !m_catalogue.testPackages().isEmpty()))
        rebuildProfiles();
    // Lists not loaded yet, or whose load failed, are counted as not known; a copy of the
    // laboratory's catalogue kept on this computer is known, and listed.
    const bool testsKnown = m_catalogue.catalogueLoad().hasValue() || m_catalogue.hasLaboratoryTests();
    // The count is taken from the list chosen above and not from the provider, so built-in
    // examples do not add to it.
    const QString testCount = GivenText::countOr(testsKnown, tests.size());
    m_tabs->setTabText(0, tr("By Master (%1)").arg(GivenText::countOr(testsKnown, active.size())));
    m_tabs->setTabText(1, tr("Profiles (%1)").arg(GivenText::countOr(m_catalogue.packagesLoad().hasValue(), m_catalogue.testPackages().size())));
    m_tabs->setTabText(2, tr("All Tests (%1)").arg(testCount));
    m_mastersBrowse->setText(tr("Browse All Tests (%1)").arg(testCount));
    m_mastersBrowse->setAccessibleName(m_mastersBrowse->text());
    m_profilesBrowse->setText(tr("All Tests (%1)").arg(testCount));
    m_profilesBrowse->setAccessibleName(m_profilesBrowse->text());
    m_refresh->setEnabled(!m_catalogue.isLoading());
    // New rows come without button captions or prices and are not filtered yet; refresh() sees to
    // all of that.
    refresh();
}

// Makes one row for each active department and notes the ids in m_builtMasters, which
// refreshCatalogue() compares next time.
void TestSelectionStep::rebuildMasters()
{
    // Deleting the frame takes its labels and button with it, and Qt removes it from the layout
    // and drops the button's connection.
    for (const Row &row : std::as_const(m_masterRows))
        delete row.row;
    m_masterRows.clear();
    m_builtMasters.clear();
    const QList<DepartmentModel> masters = m_catalogue.hasLaboratoryTests() ? m_catalogue.activeDepartments()
                                                                            : QList<DepartmentModel>();
    for (const DepartmentModel &master : masters) {
        m_builtMasters.append(master.id);
        const QList<TestModel> group = BookingSelection::testsOf(m_catalogue.tests(), master);
        Row row;
        row.id = master.id;
        row.name = master.name;
        row.tests = group;
        // The text the search looks in, in lower case with a line break between names. A
        // department Blood with the test Sugar Fasting, short name FBS, gives "blood", "sugar
        // fasting" and "fbs" on three lines, so a search for "fbs" finds the department. The
        // breaks keep a search from matching across the end of one name and the start of the next.
        row.haystack = master.name.toLower();
        for (const TestModel &t : group)
            row.haystack += QLatin1Char('\n') + t.name.toLower() + QLatin1Char('\n') + t.shortName.toLower();
        auto *frame = new QFrame;
        frame->setObjectName(QStringLiteral("masterRow"));
        auto *line = new QHBoxLayout(frame);
        line->setContentsMargins(12, 8, 12, 8);
        auto *icon = new QLabel(frame);
        icon->setPixmap(Icons::icon(QStringLiteral("biotech"), AppTheme::accent).pixmap(22, 22));
        line->addWidget(icon);
        auto *texts = new QVBoxLayout;
        QLabel *name = BookingUi::text(master.name, AppTheme::TextRole::label, frame);
        texts->addWidget(name);
        QLabel *count = chip(QStringLiteral("masterCount"), frame);
        count->setText(CountText::of(group.size(), tr("Test Included"), tr("Tests Included")));
        texts->addWidget(count, 0, Qt::AlignLeft);
        line->addLayout(texts, 1);
        row.button = new QPushButton(frame);
        row.button->setObjectName(QStringLiteral("masterButton"));
        line->addWidget(row.button);
        // The button keeps its own copy of the group, so it adds and removes the very tests its
        // row was built with. A group chosen in part does not count as fully selected, and the
        // click goes to addGroup().
        connect(row.button, &QPushButton::clicked, this, [this, tests = group] {
            if (m_state.selection.isFullySelected(tests))
                m_state.selection.removeGroup(tests);
            else
                m_state.selection.addGroup(tests);
            changed();
        });
        row.row = frame;
        // The last two items are the notice and the stretch. With those alone count() is 2 and the
        // first row goes in at 0; then count() is 3 and the second goes in at 1. The rows thus
        // keep the catalogue's order above the notice.
        m_mastersLayout->insertWidget(m_mastersLayout->count() - 2, frame);
        m_masterRows.append(row);
    }
}

// Makes one row per profile in the order of m_builtProfiles. refreshRows() pairs row and profile
// by position, so a profile must not be skipped here, not even one without an id.
void TestSelectionStep::rebuildProfiles()
{
    for (const Row &row : std::as_const(m_profileRows))
        delete row.row;
    m_profileRows.clear();
    m_builtProfiles = m_catalogue.testPackages();
    for (const TestPackageModel &profile : std::as_const(m_builtProfiles)) {
        Row row;
        row.id = profile.id;
        // Covers the profile's name and its tests' full names. Short names are left out here,
        // unlike in the departments' rows.
        row.haystack = profile.name.toLower();
        for (const TestModel &t : profile.tests)
            row.haystack += QLatin1Char('\n') + t.name.toLower();
        auto *frame = new QFrame;
        frame->setObjectName(QStringLiteral("profileRow"));
        auto *outer = new QVBoxLayout(frame);
        outer->setContentsMargins(12, 8, 12, 8);
        outer->setSpacing(4);
        outer->addWidget(BookingUi::text(GivenText::orDashes(profile.name), AppTheme::TextRole::label, frame));
        QStringList names;
        for (const TestModel &t : profile.tests)
            names.append(t.name);
        QLabel *detail = BookingUi::text(CountText::of(profile.tests.size(), tr("Test"), tr("Tests"))
                                             + (profile.departmentName ? QStringLiteral(" • ") + *profile.departmentName : QString())
                                             + (names.isEmpty() ? QString() : QStringLiteral(": ") + names.join(QStringLiteral(", "))),
                                         AppTheme::TextRole::caption, frame);
        outer->addWidget(detail);
        auto *line = new QHBoxLayout;
        row.price = BookingUi::text(QString(), AppTheme::TextRole::body, frame);
        row.price->setObjectName(QStringLiteral("profilePrice"));
        row.price->setTextFormat(Qt::RichText);
        line->addWidget(row.price, 1);
        // A row gets its button just when the profile has a record id. refreshRows() makes the
        // same test before it touches the button, so the two conditions have to stay alike.
        if (profile.recordId()) {
            auto *edit = new QToolButton(frame);
            edit->setObjectName(QStringLiteral("editProfilePrice"));
            edit->setIcon(Icons::icon(QStringLiteral("payments"), AppTheme::accent));
            edit->setAccessibleName(tr("Edit price of %1").arg(GivenText::orDashes(profile.name)));
            edit->setToolTip(tr("Edit Profile Price"));
            connect(edit, &QToolButton::clicked, this, [this, profile] { openPriceDialog(profile); });
            line->addWidget(edit);
            row.button = new QPushButton(frame);
            row.button->setObjectName(QStringLiteral("profileButton"));
            line->addWidget(row.button);
            // The click works on the copy of the profile taken when the row was built, and
            // changed() then updates the caption and the price text.
            connect(row.button, &QPushButton::clicked, this, [this, profile] {
                if (m_state.selection.isFullySelected(profile.tests))
                    m_state.selection.removeProfile(profile);
                else
                    m_state.selection.addProfile(profile);
                changed();
            });
        } else {
            // The booking names its profiles by id: one without can be neither added nor
            // priced, and says why in place of its buttons.
            const QString why = profileWithoutIdReason();
            auto *badge = new StatusPill(frame);
            badge->setObjectName(QStringLiteral("profileNoId"));
            badge->setPill(RecordId::kBadge, Tone::neutral);
            badge->setToolTip(why);
            badge->setAccessibleName(RecordId::kBadge + QStringLiteral(": ") + why);
            line->addWidget(badge);
        }
        outer->addLayout(line);
        row.row = frame;
        m_profilesLayout->insertWidget(m_profilesLayout->count() - 2, frame);
        m_profileRows.append(row);
    }
}

// Applies the state's search to all three lists, whichever is in front, so changing tabs needs no
// new filtering. The notices are worded for an empty list or for a search without a match.
void TestSelectionStep::applySearch()
{
    const QString text = m_state.catalogSearch;
    const QString lower = text.toLower();
    // The model does its own filtering, and this has to come before rowCount() is read below to
    // decide between the list and its notice.
    m_testModel->setSearch(text);
    auto filter = [&](QList<Row> &rows) {
        int shown = 0;
        for (Row &row : rows) {
            const bool match = lower.isEmpty() || row.haystack.contains(lower);
            row.row->setVisible(match);
            // Counts the matches and does not ask the rows whether they are visible: isVisible()
            // is false for rows on a page that is not in front, and the notice would then show
            // above matching rows.
            shown += match ? 1 : 0;
        }
        return shown;
    };
    const QString quoted = QStringLiteral("\"") + text + QStringLiteral("\".");
    const bool noMasters = filter(m_masterRows) == 0;
    m_mastersEmpty->setVisible(noMasters);
    m_mastersEmptyText->setText(text.isEmpty() ? tr("No master department groups available.")
                                               : tr("No master groups found matching ") + quoted);
    m_mastersBrowse->setVisible(!m_catalogue.tests().isEmpty());
    const bool noProfiles = filter(m_profileRows) == 0;
    m_profilesEmpty->setVisible(noProfiles);
    m_profilesEmptyText->setText(text.isEmpty() ? tr("No test profiles / packages found.")
                                                : tr("No test packages found matching ") + quoted);
    const bool noTests = m_testModel->rowCount() == 0;
    m_testList->setVisible(!noTests);
    m_testsEmpty->setVisible(noTests);
    m_testsEmptyText->setText(text.isEmpty() ? tr("No diagnostic tests found in catalog.")
                                             : tr("No tests found matching ") + quoted);
}

void TestSelectionStep::showList()
{
    // The loading page is for a first load with nothing to show. A reload with tests or profiles
    // at hand leaves the current list up. A tab clicked meanwhile is kept in the state and is
    // shown by the next call after the load.
    if (m_catalogue.isLoading() && m_catalogue.tests().isEmpty() && m_catalogue.testPackages().isEmpty()) {
        m_lists->setCurrentWidget(m_loading);
        return;
    }
    const int tab = std::max<qsizetype>(0, kTabKeys.indexOf(m_state.catalogTab));
    if (m_tabs->currentIndex() != tab) {
        // The bar is following the state here, so its signal is held back; the handler would take
        // the move for a click by the user.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(tab);
    }
    if (m_state.catalogTab == QLatin1String("profiles"))
        m_lists->setCurrentWidget(m_profilesPage);
    else if (m_state.catalogTab == QLatin1String("departments"))
        m_lists->setCurrentWidget(m_mastersPage);
    else
        m_lists->setCurrentWidget(m_testsPage);
}

// For the Browse buttons: changes the page by way of the state, and showList() moves the tab bar
// along. The selection is untouched, so there is nothing to notify.
void TestSelectionStep::setTab(const QString &key)
{
    m_state.catalogTab = key;
    showList();
}

// Rewrites captions, styles and prices of the rows already there, which lets a choice show at once
// without making any row anew. One test ticked on the tests page can complete a group or a
// profile, so all rows are gone through.
void TestSelectionStep::refreshRows()
{
    for (Row &row : m_masterRows) {
        const bool full = m_state.selection.isFullySelected(row.tests);
        row.button->setText(full ? tr("Remove Group") : tr("+ Add Master Group"));
        row.button->setAccessibleName(row.button->text() + QStringLiteral(" ") + row.name);
        AppStyle::setStyleProperty(row.button, "variant", full ? QStringLiteral("dangerOutline") : QStringLiteral("accent"));
        AppStyle::setStyleProperty(row.row, "chosen", full);
    }
    // Row and profile belong together by position. The second bound keeps the index inside both
    // lists.
    for (qsizetype i = 0; i < m_profileRows.size() && i < m_builtProfiles.size(); ++i) {
        Row &row = m_profileRows[i];
        const TestPackageModel &profile = m_builtProfiles.at(i);
        const std::optional<RecordId> id = profile.recordId();
        // A row without an id has no button, so it gets its price text and is left before the
        // button is used.
        if (!id) {
            row.price->setText(profilePriceText(profile));
            continue;
        }
        const bool full = m_state.selection.isFullySelected(profile.tests);
        row.button->setText(full ? tr("✓ Added") : tr("+ Add Profile"));
        row.button->setAccessibleName((full ? tr("Added") : tr("Add Profile")) + QStringLiteral(" ") + GivenText::orDashes(profile.name));
        AppStyle::setStyleProperty(row.button, "variant", full ? QStringLiteral("added") : QStringLiteral("accent"));
        AppStyle::setStyleProperty(row.row, "chosen", full);
        QString price = profilePriceText(profile);
        // Custom prices are kept by record id. One set for this booking is added after the
        // catalogue's price and does not replace it, so the desk sees both.
        if (const auto it = m_state.selection.customPrices.constFind(*id); it != m_state.selection.customPrices.cend())
            price += QStringLiteral(" &nbsp;<b>") + tr("Custom: %1").arg(BookingUi::rupees(*it)) + QStringLiteral("</b>");
        row.price->setText(price);
    }
}

// Redraws the step from the state. It does not notify, so a listener may call it in answer to a
// notification without starting a loop.
void TestSelectionStep::refresh()
{
    // Catches up on catalogue changes that came while another step was in front.
    // refreshCatalogue() calls back here with the flag cleared, so the rest has been done by the
    // time it returns.
    if (m_catalogueStale) {
        refreshCatalogue();
        return;
    }
    const BookingSelection &selection = m_state.selection;
    QSet<qint64> ids;
    for (const TestModel &t : selection.tests)
        ids.insert(t.id);
    m_testModel->setSelectedIds(ids);
    // Gender and age can change in another step, so both models are given them on each refresh and
    // not just when the tests change.
    m_testModel->setPatient(m_state.gender, m_state.ageYears());
    m_finalModel->setPatient(m_state.gender, m_state.ageYears());
    // The table is given its tests anew just when they differ from the selection in number,
    // identity or order. With 4, 9, 7 in the table and 4, 7, 9 selected the counts agree, but the
    // second row differs and the list is set. The comparison relies on the model giving the test's
    // id as text under Qt::UserRole + 1 in its first column.
    if (m_finalModel->rowCount() != selection.tests.size() || [&] {
            for (int i = 0; i < selection.tests.size(); ++i) {
                if (m_finalModel->index(i, 0).data(Qt::UserRole + 1).toString() != QString::number(selection.tests.at(i).id))
                    return true;
            }
            return false;
        }())
        m_finalModel->setTests(selection.tests);
    const qsizetype count = selection.tests.size();
    m_selectedChip->setText(tr("%1 Selected").arg(count));
    // Counts sample types and not tests: three blood tests and one urine test make four selected
    // but two barcodes.
    m_batchChip->setText(CountText::of(selection.distinctSampleTypes().size(), tr("Sample Barcode"), tr("Sample Barcodes")));
    m_finalBadge->setText(tr("%1 Added").arg(count));
    m_payable->setText(tr("Total Payable: ") + BookingUi::rupees(m_state.subtotal(m_catalogue)));
    m_clearAll->setEnabled(count > 0);
    // In the narrow layout the button goes away when there is nothing to clear; in the wide one it
    // stays in its place, disabled.
    if (m_cards->direction() == QBoxLayout::TopToBottom)
        m_clearAll->setVisible(count > 0);
    m_finalEmpty->setVisible(count == 0);
    m_finalTable->setVisible(count > 0);
    m_removeSelected->setVisible(count > 0);
    // setText() moves the cursor to the end, so it is called just when the text differs. Otherwise
    // a catalogue arriving while someone edits the middle of the search would throw the cursor out
    // of place.
    if (m_search->text() != m_state.catalogSearch)
        m_search->setText(m_state.catalogSearch);
    refreshRows();
    // Rows just rebuilt are all showing, so the search has to be applied again on each refresh.
    applySearch();
    showList();
}

// To be called after each change to the selection. The step is redrawn first, so it is up to date
// by the time the state's listeners run.
void TestSelectionStep::changed()
{
    refresh();
    m_state.notify();
}

// Acts just when the width crosses wideFrom, not on each pixel of a drag. The boxes start side by
// side, so a step that opens narrow is turned by its first resize.
void TestSelectionStep::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= wideFrom;
    const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_cards->direction() != direction) {
        m_cards->setDirection(direction);
        m_banner->setDirection(direction);
        // Coming back to the wide layout must show the button again even with an empty selection,
        // as refresh() changes its visibility in the narrow layout alone.
        m_clearAll->setVisible(wide || !m_state.selection.tests.isEmpty());
    }
}

// Opens the dialog for a price that holds for this booking. Nothing in the selection changes until
// Apply or Reset is used, so cancelling leaves the price as it was.
void TestSelectionStep::openPriceDialog(const TestPackageModel &profile)
{
    // While one price dialog is up, a second request is ignored.
    if (m_priceDialog)
        return;
    const std::optional<RecordId> id = profile.recordId();
    // Custom prices are filed under the record id, so without one there is nowhere to keep the
    // price, and the reason is shown instead.
    if (!id) {
        MessageBar::show(this, profileWithoutIdReason(), MessageBar::Kind::failure);
        return;
    }
    const Money catalogue = profile.displayPrice();
    const QString catalogueText = catalogue.known() ? BookingUi::rupees(catalogue) : CheckoutRules::priceNotKnown;
    // The iterator points into the state's own container and holds until that is changed. It is
    // read below to fill the field, before Apply or Reset can run, and the handlers must not use
    // it.
    const auto custom = m_state.selection.customPrices.constFind(*id);
    const bool hasCustom = custom != m_state.selection.customPrices.cend();

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("profilePriceBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *box = new QFrame(body);
    box->setObjectName(QStringLiteral("profilePriceBox"));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->addWidget(BookingUi::text(GivenText::orDashes(profile.name), AppTheme::TextRole::label, box));
    boxColumn->addWidget(BookingUi::text(QStringLiteral("Catalog Price: %1 • %2")
                                             .arg(catalogueText,
                                                  CountText::of(profile.tests.size(), QStringLiteral("Test"), QStringLiteral("Tests"))),
                                         AppTheme::TextRole::caption, box));
    column->addWidget(box);
    auto *field = new QLineEdit(body);
    field->setObjectName(QStringLiteral("customPriceField"));
    field->setPlaceholderText(QStringLiteral("0.00"));
    // A price the catalogue did not give leaves the field empty for the desk to fill.
    field->setText((hasCustom ? *custom : catalogue).plainText());
    field->addAction(Icons::icon(QStringLiteral("currency_rupee"), AppTheme::muted), QLineEdit::LeadingPosition);
    column->addWidget(BookingUi::fieldLabel(tr("Custom Price for this Booking (₹):"), field, body));
    column->addWidget(field);
    column->addWidget(BookingUi::text(tr("This price applies only to this patient report/invoice."), AppTheme::TextRole::caption, body));
    // Reset is offered just when there is a custom price to take back.
    if (hasCustom) {
        auto *reset = new QPushButton(tr("Reset to Default"), body);
        reset->setObjectName(QStringLiteral("resetProfilePrice"));
        reset->setAccessibleName(reset->text());
        AppStyle::setStyleProperty(reset, "variant", QStringLiteral("link"));
        column->addWidget(reset, 0, Qt::AlignLeft);
        // The handler runs long after this function has returned, so the id, the profile and the
        // price text are captured as copies. changed() comes last and brings the row and the total
        // back to the catalogue's price.
        connect(reset, &QPushButton::clicked, this, [this, id = *id, profile, catalogueText, reset] {
            m_state.selection.resetCustomPrice(id);
            StandardDialog::closeWith(reset, QStringLiteral("reset"));
            MessageBar::show(this, QStringLiteral("Reset %1 to default catalog price (%2)").arg(GivenText::orDashes(profile.name), catalogueText));
            changed();
        });
    }

    StandardDialog::Options options;
    options.title = tr("Edit Profile Price");
    options.icon = QStringLiteral("payments");
    options.body = body;
    options.secondaryActionText = tr("Cancel");
    options.primaryActionText = tr("Apply Price");
    options.onPrimaryAction = [this, profile, field] {
        const Money price = Money::parse(field->text());
        // Text that gives no price is answered with a message and returns before closeWith(),
        // leaving the selection alone and the field ready for correction.
        if (!price.known()) {
            MessageBar::show(this, tr("Please enter a valid price."));
            return;
        }
        m_state.selection.setCustomPrice(profile, price);
        StandardDialog::closeWith(field, QStringLiteral("applied"));
        MessageBar::show(this, QStringLiteral("Custom price %1 applied for %2").arg(BookingUi::rupees(price), GivenText::orDashes(profile.name)),
                         MessageBar::Kind::success);
        changed();
    };
    m_priceDialog = StandardDialog::open(this, options);
    // The options end with this function, so Enter gets its own copy of the action and does
    // exactly what the Apply button does, the check of the price included.
    BookingUi::onEnter(field, [apply = options.onPrimaryAction] { apply(); });
    field->setFocus();
    // With the proposed price selected, typing replaces it and there is nothing to delete first.
    field->selectAll();
}
