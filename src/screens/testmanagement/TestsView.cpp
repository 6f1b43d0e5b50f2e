/*
 * Shows the laboratory's tests under a filter bar, as a table or as cards, with ways to add, edit,
 * delete, import and export them. Search text, filters, ticks, page and display mode live in the
 * shared state's testsView: handlers write there first, then applyFilter or refreshCounts brings
 * the widgets into line. Rows go from the state into m_model, through m_filter and the list's
 * paging; testAt walks that path back from a shown row to its record. A change of the state
 * refreshes the drop-downs, the failure note and the rows. Deletes are coroutines that ask, wait
 * for the server and report the outcome.
 */
#include "screens/testmanagement/TestsView.h"

#include "config/AppTheme.h"
#include "models/ListPageProxy.h"
#include "models/ListRoles.h"
#include "models/TestsTableModel.h"
#include "providers/TestManagementState.h"
#include "screens/testmanagement/TestEditorForm.h"
#include "screens/testmanagement/TestExportDialog.h"
#include "screens/testmanagement/TestImportDialog.h"
#include "screens/testmanagement/TestManagementScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/DropDown.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/PageScroll.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordItemDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"
#include "widgets/list/TitleDetailDelegate.h"
#include "widgets/WrapLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Model = TestsTableModel;

// The test master's label with the sample types under it.
class MasterDelegate : public RecordItemDelegate {
public:
    explicit MasterDelegate(QObject *parent) : RecordItemDelegate(AppTheme::font(11.5, QFont::Bold), AppTheme::infoInk, parent) {}

protected:
    // Draws one or two lines around the cell's middle. With a font height of 16 and the middle at
    // 30, a lone label starts at 22 and so stands centred; with sample types it starts at 14 and
    // they follow at 32, two pixels below the label's foot. Both lines are elided to the cell's
    // width.
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = contentRect(option);
        const QStringList chips = index.data(ListRoles::Chips).toStringList();
        const QFontMetrics fm(m_font);
        const int top = chips.isEmpty() ? r.center().y() - fm.height() / 2 : r.center().y() - fm.height();
        painter->setFont(m_font);
        painter->setPen(m_color);
        painter->drawText(QRect(r.left(), top, r.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(index.data().toString(), Qt::ElideRight, r.width()));
        if (chips.isEmpty())
            return;
        // Small and thin, the amber's words come out lighter than their colour: the deep
        // amber still reads at 4.5:1 as drawn.
        const QFont small = AppTheme::font(11);
        painter->setFont(small);
        painter->setPen(AppTheme::warningInk);
        painter->drawText(QRect(r.left(), top + fm.height() + 2, r.width(), QFontMetrics(small).height()), Qt::AlignLeft,
                          QFontMetrics(small).elidedText(chips.join(QStringLiteral(" \u2022 ")), Qt::ElideRight, r.width()));
    }
    // Has to ask the same question as paintContent, whether there are chips, since that decides
    // between one line and two: a row given the 20 of a single line would have no room for the
    // second.
    int contentHeight(const QStyleOptionViewItem &, const QModelIndex &index, int) const override
    {
        return index.data(ListRoles::Chips).toStringList().isEmpty() ? 20 : 38;
    }
};

// The seven widths add up to the width used, which is at least 800. For 1000, the fixed columns
// take 192 and leave 808; 34% of that is 274.7, capped at 260, and 26% is 210.1, capped at 200.
// The remaining 348 is split into 191.4 and 156.6. Past the caps, further width goes to those last
// two columns alone. For anything under 800 the result is that of 800, so the columns are then
// wider than the space given.
QList<qreal> columnWidths(qreal available)
{
    const qreal w = std::max<qreal>(800, available);
    const qreal rest = w - 44 - 48 - 100;
    const qreal name = std::min<qreal>(0.34 * rest, 260);
    const qreal master = std::min<qreal>(0.26 * rest, 200);
    const qreal left = rest - name - master;
    return {44, 48, name, master, 0.55 * left, 0.45 * left, 100};
}

// The object name is more than a label: fillCard finds the card's buttons by it. An empty icon
// name gives a button with text alone. The accessible name is a copy of the text at this moment,
// so whoever changes the text later must set it again, as refreshCounts does.
QPushButton *button(const QString &text, const char *variant, const char *name, QWidget *parent, const QString &icon = QString(),
                    const QColor &iconColour = AppTheme::surface)
{
    auto *b = icon.isEmpty() ? new QPushButton(text, parent) : new QPushButton(Icons::icon(icon, iconColour), text, parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty("tm", QLatin1String(variant));
    b->setAccessibleName(text);
    return b;
}

// Fills a filter's drop-down anew and selects the entry of the stored id. Signals are blocked
// meanwhile because clearing and adding move the current index, and the handler set in
// buildFilterBar would write each passing value into the state, wiping the user's filter.
template <typename Record>
void fillCombo(QComboBox *combo, const QString &all, const QList<Record> &records, std::optional<qint64> current)
{
    combo->blockSignals(true);
    combo->clear();
    combo->addItem(all, QVariant());
    for (const Record &r : records)
        combo->addItem(r.name, r.id);
    // findData gives -1 for an id that is no longer among the records; the max below turns that
    // into 0, the entry for all, so that the box is not left without a selection.
    const int at = current ? combo->findData(*current) : 0;
    combo->setCurrentIndex(std::max(0, at));
    combo->blockSignals(false);
}

// The entry for all carries an invalid QVariant, which comes back as no value, meaning no filter.
// An id of 0 would be a valid QVariant and so stays distinct from it.
std::optional<qint64> comboValue(const QComboBox *combo)
{
    const QVariant v = combo->currentData();
    return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
}

} // namespace

// Builds the widgets first and fills them last, since the refresh methods at the end use the
// filter boxes, the bulk delete button and the display switch without checking that they exist.
// The foot room property must be set in here too: the screen searches the view for it just once,
// right after the factory has returned.
TestsView::TestsView(TestManagementScreen &screen, QWidget *parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_state(screen.state())
    , m_model(new TestsTableModel(this))
    , m_filter(new TestsFilterProxy(this))
{
    setObjectName(QStringLiteral("testsView"));
    m_filter->setSourceModel(m_model);

    // The view scrolls as a whole: the filters leave the rows the height of the page once
    // scrolled past (under them a desk's 1366x768 screen kept under five rows in view).
    QWidget *page = PageScroll(this, QStringLiteral("tests")).page;
    // The page's floating add button stands at its foot: the view keeps a band there for it.
    page->setProperty("addButtonFootRoom", true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);

    auto *bar = new QFrame(page);
    bar->setObjectName(QStringLiteral("testsFilterBar"));
    bar->setProperty("tm", QStringLiteral("panel"));
    column->addWidget(bar);
    buildFilterBar(bar);

    auto *panel = new QFrame(page);
    panel->setProperty("tm", QStringLiteral("panel"));
    column->addWidget(panel, 1);
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(12, 10, 12, 10);
    // The filter bar above is the search; the page's header loads all lists at once.
    m_list = new ListPage(panel, ListPage::Search::none);
    m_list->setObjectName(QStringLiteral("testsList"));
    panelColumn->addWidget(m_list);
    m_list->setGrowsWithRows(true);
    // The list is given the filter, not the model behind it, so an index it hands out has to be
    // mapped back through the paging and the filter before it names a record; testAt does both.
    m_list->setModel(m_filter, Model::Position);
    m_list->setCountText([](int n) { return QStringLiteral("Individual Diagnostic Tests & Parameters (Total: %1)").arg(n); });
    m_list->setLoader([this] { auto load = m_state.loadAll(); }, [] {});
    m_list->setEmptyText(QStringLiteral("No diagnostic tests found matching criteria."));
    m_list->setFailureText([](const QString &error) {
        return QStringLiteral("The tests could not be reloaded; the list shows what was loaded before.\n") + error;
    });
    auto *pull = new QPushButton(Icons::icon(QStringLiteral("download"), AppTheme::warningIcon), QStringLiteral("Fetch from Super Admin"));
    pull->setObjectName(QStringLiteral("emptyMasterPullButton"));
    pull->setProperty("tm", QStringLiteral("warning"));
    pull->setAccessibleName(pull->text());
    connect(pull, &QPushButton::clicked, this, [this] { auto run = m_screen.pullFromMaster(); });
    m_list->stateView()->addEmptyAction(pull);
    // Unticking "Select page" empties the whole selection, hidden and other pages' ticks too.
    m_list->setTicks(Model::Select, [this] { m_model->setSelectedIds({}); });
    // Starts without a text; refreshCounts writes the count into it and hides it while there is
    // nothing to delete.
    m_bulkDelete = button(QString(), "danger", "bulkDeleteTests", m_list, QStringLiteral("delete"));
    m_list->bulkBar()->addWidget(m_bulkDelete);
    connect(m_bulkDelete, &QPushButton::clicked, this, [this] { auto run = confirmBulkDelete(); });
    // The display switch is the view state's, kept across the page's sub-tabs.
    m_list->setViewSwitchVisible(false);
    m_display = new QToolButton(m_list);
    m_display->setObjectName(QStringLiteral("testsDisplaySwitch"));
    m_display->setProperty("tm", QStringLiteral("icon"));
    m_list->toolRow()->addWidget(m_display);
    // Flips the stored choice alone; refreshCounts then reads it to change the list's mode
    // together with this button's icon and words.
    connect(m_display, &QToolButton::clicked, this, [this] {
        m_state.testsView.tableView = !m_state.testsView.tableView;
        refreshCounts();
    });

    RecordTableView *table = m_list->table();
    table->setObjectName(QStringLiteral("testsTable"));
    table->setAccessibleName(QStringLiteral("Diagnostic tests"));
    table->setHeaderLook(AppTheme::font(11, QFont::Bold), AppTheme::tableHeadingStrong);
    table->setItemDelegateForColumn(Model::Position, new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::inkSecondary, table));
    table->setItemDelegateForColumn(Model::Name, new TitleDetailDelegate(AppTheme::font(13, QFont::Bold), AppTheme::accentInk,
                                                                         AppTheme::font(11), AppTheme::hint, table));
    table->setItemDelegateForColumn(Model::Master, new MasterDelegate(table));
    table->setItemDelegateForColumn(Model::Profile, new RecordItemDelegate(AppTheme::font(12, QFont::DemiBold), AppTheme::successInk, table));
    table->setItemDelegateForColumn(Model::Method, new RecordItemDelegate(AppTheme::font(12.5), AppTheme::inkSecondary, table));
    table->setColumnWidthRule(&columnWidths);
    makeRowActions();
    m_list->setCards([this](QWidget *parent) { return makeCard(parent); },
                     [this](QWidget *card, const QModelIndex &row) { fillCard(card, row); });
    m_list->pager()->setObjectName(QStringLiteral("testsPager"));
    m_list->setCardsScrollName(QStringLiteral("testsCardsScroll"));
    // Restored before the signal below is connected, so that putting the remembered page back does
    // not itself write to the state.
    m_list->pages()->setRequestedPage(m_state.testsView.page);
    connect(m_list->pages(), &ListPageProxy::pageChanged, this,
            [this] { m_state.testsView.page = m_list->pages()->requestedPage(); });

    // Ticks are edited in the model but kept in the state, which outlives this view when the user
    // goes to another sub-tab. refreshRows carries them the other way, from the state into the
    // model.
    connect(m_model, &TestsTableModel::selectionEdited, this, [this] {
        m_state.testsView.selectedIds = m_model->selectedIds();
        refreshCounts();
    });
    connect(&m_state, &TestManagementState::changed, this, [this] {
        refreshLists();
        refreshFailure();
        refreshRows();
    });
    // The signal tells of later changes only, so the lists the state holds already are taken in by
    // hand here.
    refreshLists();
    refreshFailure();
    refreshRows();
}

void TestsView::makeRowActions()
{
    // Enter and a double click edit, Delete deletes; the menu and the action column offer both.
    // A test without a usable id shows the "No Entry ID" badge, and both say why; a built-in
    // example offers neither (its cell says "Example").
    const auto ownTest = [](const QModelIndex &row) { return !row.data(Model::BuiltInRole).toBool(); };
    RowActions::Action edit{QStringLiteral("edit"), QStringLiteral("Edit Test"), {}, QStringLiteral("notes"), Tone::success,
                            [this](const QModelIndex &row) { editRow(row); }};
    RowActions::Action remove{QStringLiteral("delete"), QStringLiteral("Delete Test"), QKeySequence::Delete, QStringLiteral("delete"),
                              Tone::danger, [this](const QModelIndex &row) { deleteRow(row); }};
    // Must be set before needingId is given the actions: they are moved from there, and a change
    // to these two variables afterwards would reach nothing.
    edit.enabled = ownTest;
    remove.enabled = ownTest;
    m_actions = new RowActions({RowActions::needingId(std::move(edit)), RowActions::needingId(std::move(remove))}, this);
    m_list->setRowActions(m_actions, Model::Actions);
}

void TestsView::editRow(const QModelIndex &row) { openEdit(testAt(row)); }

void TestsView::deleteRow(const QModelIndex &row) { auto run = confirmDelete(testAt(row)); }

// Makes a card with no record in it; fillCard puts one in, finding the parts by the object names
// set here. It uses what it finds without a null check, so a name has to be changed in both places
// at once.
QWidget *TestsView::makeCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("tm", QStringLiteral("panel"));
    auto *grid = new QGridLayout(card);
    auto *box = new QCheckBox(card);
    box->setObjectName(QStringLiteral("cardSelect"));
    grid->addWidget(box, 0, 0);
    auto *title = new QLabel(card);
    title->setObjectName(QStringLiteral("cardTitle"));
    AppStyle::setTextRole(title, AppTheme::TextRole::title);
    grid->addWidget(title, 0, 1);
    auto *master = new QLabel(card);
    master->setObjectName(QStringLiteral("cardMaster"));
    AppStyle::setTextRole(master, AppTheme::TextRole::accent);
    grid->addWidget(master, 0, 2, Qt::AlignRight);
    auto *details = new WrapLabel(card);
    details->setObjectName(QStringLiteral("cardDetails"));
    details->setWordWrap(true);
    AppStyle::setTextRole(details, AppTheme::TextRole::caption);
    grid->addWidget(details, 1, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The card's buttons act on the row the card shows now, through the row actions.
    const auto rowOf = [card] { return card->property("listRow").value<QPersistentModelIndex>(); };
    auto *edit = button(QStringLiteral("Edit"), "accent", "cardEdit", card);
    auto *del = button(QStringLiteral("Delete"), "dangerOutline", "cardDelete", card);
    // The numbers are places in the list that makeRowActions hands to RowActions: 0 edits, 1
    // deletes. Reordering that list without these two lines would make a card's Edit button
    // delete.
    connect(edit, &QPushButton::clicked, this, [this, rowOf] { m_actions->trigger(0, rowOf()); });
    connect(del, &QPushButton::clicked, this, [this, rowOf] { m_actions->trigger(1, rowOf()); });
    buttons->addWidget(edit);
    buttons->addWidget(del);
    grid->addLayout(buttons, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    return card;
}

// Sets each varying property in both directions, shown and hidden, enabled and disabled, reason
// and empty tooltip. A card filled before with a built-in example or a test without an id would
// otherwise keep that look for its next record.
void TestsView::fillCard(QWidget *card, const QModelIndex &row)
{
    const TestModel t = testAt(row);
    // A persistent index follows its row when others are inserted or removed before it, and turns
    // invalid when the row itself goes. A plain QModelIndex must not be kept until a later click.
    card->setProperty("listRow", QVariant::fromValue(QPersistentModelIndex(row)));
    // A value that is absent and one that is present but empty look the same on the card: both
    // become a dash.
    const auto dash = [](const std::optional<QString> &v) { return v && !v->isEmpty() ? *v : QStringLiteral("\u2013"); };
    auto *box = card->findChild<QCheckBox *>(QStringLiteral("cardSelect"));
    m_list->bindCardTick(box, row);
    box->setAccessibleName(QStringLiteral("Select ") + t.name);
    const bool hasId = RecordId::usable(t.id);
    box->setEnabled(hasId);
    box->setToolTip(hasId ? QString() : TestsTableModel::noIdReason());
    // A built-in example is not the laboratory's to tick, change or delete: its card offers
    // none of these.
    box->setVisible(!t.isBuiltIn);
    // Positions count from 0 and the card from 1: a test named Haemoglobin with the code HB at
    // position 11 reads "#12  Haemoglobin" with "Code: HB" under it. The name is joined on after
    // arg has run, so a percent sign in it is left as it is.
    card->findChild<QLabel *>(QStringLiteral("cardTitle"))
        ->setText(QStringLiteral("#%1  ").arg(m_list->pages()->positionOf(row.row()) + 1) + t.name
                  + (t.shortName.isEmpty() ? QString() : QStringLiteral("\nCode: ") + t.shortName));
    card->findChild<QLabel *>(QStringLiteral("cardMaster"))->setText(TestsTableModel::masterLabel(t));
    QStringList chips;
    // The packages are the model's own, those set along with its rows, so a card and the table
    // take the profile's name from the same list.
    if (const auto profile = TestsTableModel::profileName(t, m_model->packages()); profile && !profile->isEmpty())
        chips << *profile;
    chips << TestsTableModel::sampleTypeLabels(t);
    QString details = chips.join(QStringLiteral(" \u2022 "));
    // The three values go into one arg call, which replaces the markers in a single pass. With
    // chained calls, a unit or range containing text such as %2 would be taken for a marker and
    // filled with the next value.
    details += QStringLiteral("\nUnit: %1    Default: %2\nNormal Range: %3").arg(dash(t.unit), dash(t.defaultValue), dash(t.normalRange));
    if (t.testMethod && !t.testMethod->isEmpty())
        details += QStringLiteral("    Method: ") + *t.testMethod;
    // Without a profile or sample types the text begins with the line break before "Unit";
    // trimming takes it off, so that the card has no blank first line.
    card->findChild<QLabel *>(QStringLiteral("cardDetails"))->setText(details.trimmed());
    for (const char *name : {"cardEdit", "cardDelete"}) {
        auto *b = card->findChild<QPushButton *>(QLatin1String(name));
        // The cards' buttons all read the same, so the test's name tells them apart for a screen
        // reader. It is built from the visible text, which stays as it was, and therefore does not
        // grow when the card is filled again.
        b->setAccessibleName(b->text() + QLatin1Char(' ') + t.name);
        b->setVisible(!t.isBuiltIn);
        // A test without an id cannot be changed either.
        b->setEnabled(hasId);
        b->setToolTip(hasId ? QString() : TestsTableModel::noIdReason());
    }
}

LoadFailureBar *TestsView::failureBar() const { return m_list->stateView()->failureBar(); }

// Hands over the note on each call, also when it is empty, so that the words about the examples do
// not outlast them once the laboratory's own tests have loaded.
void TestsView::refreshFailure()
{
    // The built-in examples say what they are over the rows, while a retry runs too.
    std::optional<QString> note;
    if (m_state.showsBuiltInTests())
        note = QStringLiteral("The laboratory's tests could not be loaded. The tests below are built-in examples, "
                              "not your laboratory's: they cannot be edited or deleted.");
    m_list->stateView()->setStandInNote(note);
    m_list->setState(m_state.testsLoad());
}

// Turns away two kinds of test, despite the name: built-in examples and tests without a usable id.
// True means that the user has already been told why, so the caller just stops. It stands behind
// the disabled row actions as a second check, made on the record itself.
bool TestsView::refusedAsBuiltIn(const TestModel &test)
{
    if (!test.isBuiltIn && test.recordId())
        return false;
    MessageBar::show(this, test.isBuiltIn ? TestManagementState::kBuiltInRefusal : TestsTableModel::noIdReason(),
                     MessageBar::Kind::failure);
    return true;
}

// The search box takes its text from the state as it is created, before its signal is connected.
// The drop-downs stay empty here until the constructor calls refreshLists.
void TestsView::buildFilterBar(QWidget *bar)
{
    auto *grid = new QGridLayout(bar);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(10);
    const auto labelled = [&](const QString &label, QWidget *field, int col, int span) {
        auto *l = new QLabel(label, bar);
        AppStyle::setTextRole(l, AppTheme::TextRole::label);
        l->setBuddy(field);
        field->setAccessibleName(label);
        grid->addWidget(l, 0, col, 1, span);
        grid->addWidget(field, 1, col, 1, span);
    };
    m_search = new QLineEdit(m_state.testsView.search, bar);
    m_search->setObjectName(QStringLiteral("testsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search by name, code..."));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    labelled(QStringLiteral("Search Test Name / Code"), m_search, 0, 3);
    m_master = new DropDown(bar);
    m_master->setObjectName(QStringLiteral("testsMasterFilter"));
    labelled(QStringLiteral("Filter by Test Master"), m_master, 3, 2);
    m_profile = new DropDown(bar);
    m_profile->setObjectName(QStringLiteral("testsProfileFilter"));
    labelled(QStringLiteral("Filter by Test Profile"), m_profile, 5, 2);
    m_sampleType = new DropDown(bar);
    m_sampleType->setObjectName(QStringLiteral("testsSampleTypeFilter"));
    labelled(QStringLiteral("Sample Type"), m_sampleType, 7, 2);
    for (QComboBox *combo : {m_master, m_profile, m_sampleType})
        combo->setMinimumContentsLength(10);
    auto *filter = button(QStringLiteral("Filter"), "accent", "testsFilterButton", bar);
    grid->addWidget(filter, 1, 9);
    auto *reset = button(QStringLiteral("Reset"), "outline", "testsResetButton", bar, QStringLiteral("refresh"), AppTheme::inkSecondary);
    grid->addWidget(reset, 1, 10);
    // The fields take columns 0 to 8, in spans of 3, 2, 2 and 2, and share the spare width;
    // columns 9 and 10, Filter and Reset, keep to their own size.
    for (int c = 0; c < 9; ++c)
        grid->setColumnStretch(c, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *add = button(QStringLiteral("Add Test Parameter"), "accent", "addTestParameter", bar, QStringLiteral("add_circle"));
    auto *download = button(QStringLiteral("Download Excel"), "success", "downloadExcel", bar, QStringLiteral("download"), AppTheme::successInk);
    auto *upload = button(QStringLiteral("Upload Excel"), "info", "uploadExcel", bar, QStringLiteral("cloud_upload"), AppTheme::infoInk);
    actions->setSpacing(10);
    for (QPushButton *b : {add, download, upload}) {
        // One height whatever each look's border.
        b->setFixedHeight(38);
        actions->addWidget(b);
    }
    grid->addLayout(actions, 2, 0, 1, 11);

    // Filters with each keystroke, as the drop-downs do with each choice; the Filter button only
    // applies the same stored values once more.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.testsView.search = text;
        applyFilter();
    });
    // The pointer to member lets one handler serve three boxes: each connection remembers its own
    // box and the state's field that belongs to it.
    const auto onCombo = [this](QComboBox *combo, std::optional<qint64> TestManagementState::TestsView::*field) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, field] {
            m_state.testsView.*field = comboValue(combo);
            applyFilter();
        });
    };
    onCombo(m_master, &TestManagementState::TestsView::departmentFilter);
    onCombo(m_profile, &TestManagementState::TestsView::packageFilter);
    onCombo(m_sampleType, &TestManagementState::TestsView::sampleTypeFilter);
    connect(filter, &QPushButton::clicked, this, &TestsView::applyFilter);
    // The order matters: the state is emptied first, because refreshLists selects the drop-downs'
    // entries from it. With the signals of the search box and, in fillCombo, of the drop-downs
    // blocked, the filter is applied once at the end instead of once per field.
    connect(reset, &QPushButton::clicked, this, [this] {
        auto &v = m_state.testsView;
        v.search.clear();
        v.departmentFilter.reset();
        v.packageFilter.reset();
        v.sampleTypeFilter.reset();
        m_search->blockSignals(true);
        m_search->clear();
        m_search->blockSignals(false);
        refreshLists();
        applyFilter();
    });
    connect(add, &QPushButton::clicked, this, &TestsView::openAdd);
    connect(download, &QPushButton::clicked, this, &TestsView::openExport);
    connect(upload, &QPushButton::clicked, this, &TestsView::openImport);
}

void TestsView::refreshLists()
{
    const auto &v = m_state.testsView;
    fillCombo(m_master, QStringLiteral("All Test Masters"), m_state.departments(), v.departmentFilter);
    fillCombo(m_profile, QStringLiteral("All Test Profiles"), m_state.packages(), v.packageFilter);
    fillCombo(m_sampleType, QStringLiteral("All Sample Types"), m_state.sampleTypes(), v.sampleTypeFilter);
}

void TestsView::refreshRows()
{
    // The lists are replaced whole, so a list that was not replaced is the same data.
    const void *tests = m_state.tests().constData();
    const void *packages = m_state.packages().constData();
    // Copies of a QList share one buffer, so an equal address means that the list was not
    // replaced, and the model is spared a full reset on changes that concern other lists. The row
    // count is compared as well, so that a list of another length is set even at an equal address.
    // The stored pointers are compared here, not read through.
    if (tests != m_shownTests || packages != m_shownPackages || m_model->rowCount() != m_state.tests().size()) {
        m_shownTests = tests;
        m_shownPackages = packages;
        m_model->setRows(m_state.tests(), m_state.packages());
    }
    // When the user ticks a row, selectionEdited has already copied the model's ticks to the
    // state, so both agree and nothing is set. They differ when the ticks were changed in the
    // state, or when this view is new and its model still empty.
    if (m_model->selectedIds() != m_state.testsView.selectedIds)
        m_model->setSelectedIds(m_state.testsView.selectedIds);
    applyFilter();
}

// The counts come after the filter because the bulk delete covers just the ticked tests that the
// filters let through: typing in the search box can change its number without any tick changing.
void TestsView::applyFilter()
{
    const auto &v = m_state.testsView;
    m_filter->setFilter({v.search, v.departmentFilter, v.packageFilter, v.sampleTypeFilter});
    refreshCounts();
}

void TestsView::refreshCounts()
{
    const auto &v = m_state.testsView;
    const int selected = int(v.selectedIds.size());
    // The bulk delete counts only what it would delete: the selected tests the view shows,
    // never a built-in example.
    const int deletable = selected > 0 ? int(TestManagementState::laboratoryTests(m_state.selectedShownTests()).size()) : 0;
    // With five tests ticked and two of them hidden by the filters, the button reads "Delete
    // Selected (3)", provided that none of the three is an example. At zero it is hidden, though
    // ticks may remain.
    m_bulkDelete->setVisible(deletable > 0);
    m_bulkDelete->setText(QStringLiteral("Delete Selected (%1)").arg(deletable));
    m_bulkDelete->setAccessibleName(m_bulkDelete->text());
    const QString tip = v.tableView ? QStringLiteral("Switch to Card View") : QStringLiteral("Switch to Table View");
    // The tooltip doubles as a record of the mode last drawn, so that the icon is not made again
    // on each keystroke or tick. On the first call it is still empty, differs from both texts, and
    // the button gets its look. Icon and words show the view a click leads to, not the present
    // one.
    if (m_display->toolTip() != tip) {
        m_display->setIcon(Icons::icon(v.tableView ? QStringLiteral("grid_view") : QStringLiteral("table_rows"), AppTheme::accent));
        m_display->setToolTip(tip);
        m_display->setAccessibleName(tip);
    }
    m_list->setViewMode(v.tableView ? ViewMode::Table : ViewMode::Cards);
}

// Maps in two steps: the list's sourceIndex leads from the paged row to the filter's, and
// mapToSource from there to the model's. The record is returned as a copy, so it stays good when
// the lists are replaced; a row that leads to no record gives a default TestModel.
TestModel TestsView::testAt(const QModelIndex &row) const
{
    const QModelIndex source = m_filter->mapToSource(m_list->sourceIndex(row));
    const TestModel *test = source.isValid() ? m_model->recordAt(source.row()) : nullptr;
    return test ? *test : TestModel();
}

void TestsView::openAdd() { TestEditorForm::openAdd(this, m_state); }
void TestsView::openEdit(const TestModel &test)
{
    if (!refusedAsBuiltIn(test))
        TestEditorForm::openEdit(this, m_state, test);
}
void TestsView::openImport() { TestImportDialog::open(this, m_state); }
void TestsView::openExport()
{
    // The examples are no catalogue of the laboratory's: a file of them would pass for one.
    const QList<TestModel> own = TestManagementState::laboratoryTests(m_state.tests());
    // A laboratory whose list did load but holds no tests passes this check and gets the dialog
    // with an empty list; the refusal is for examples standing in for tests that could not be
    // loaded.
    if (own.isEmpty() && m_state.showsBuiltInTests()) {
        MessageBar::show(this, QStringLiteral("The laboratory's tests are not loaded: there is nothing to export."),
                         MessageBar::Kind::failure);
        return;
    }
    TestExportDialog::open(this, own);
}

// Takes the test by value: the copy lives in the coroutine's frame, whereas a reference to the
// caller's temporary would dangle after the first co_await.
QCoro::Task<void> TestsView::confirmDelete(TestModel test)
{
    if (refusedAsBuiltIn(test))
        co_return;
    // refusedAsBuiltIn has already turned away a test without an id; the check keeps the
    // dereference further down sound on its own terms.
    const std::optional<RecordId> id = test.recordId();
    if (!id)
        co_return;
    // The user may leave the page while the question is open or the server is at work. The pointer
    // turns null when the view is destroyed, so it is tested after each co_await, before any
    // member is used.
    QPointer<TestsView> self(this);
    auto asking = StandardDialog::confirm(this, QStringLiteral("Delete Test Parameter?"),
                                          QStringLiteral("Are you sure you want to delete ") + test.name + QStringLiteral("?"),
                                          QStringLiteral("Delete"), QStringLiteral("delete"), true);
    const std::optional<bool> yes = co_await std::move(asking);
    // A question closed without an answer gives no value and a refusal gives false; comparing with
    // true stops on both.
    if (!self || yes != true)
        co_return;
    auto deleting = m_state.deleteTest(*id);
    const WriteOutcome outcome = co_await std::move(deleting);
    if (!self)
        co_return;
    WriteOutcomeBar::show(this, outcome,
                          OutcomeWords::withMaybe(QStringLiteral("Test Parameter deleted successfully."),
                                                  QStringLiteral("The test parameter was not deleted"),
                                                  test.name + QStringLiteral(" may have been deleted")));
}

// Fixes the list of tests before asking, so that what is deleted is exactly what the question
// named, even if ticks, filters or the loaded lists change while it is open.
QCoro::Task<void> TestsView::confirmBulkDelete()
{
    QPointer<TestsView> self(this);
    const QList<TestModel> tests = TestManagementState::laboratoryTests(m_state.selectedShownTests());
    // Three cases end without a question. If the ticked tests in view are all examples, the user
    // gets the refusal; if ticks exist but the filters hide them, a message says so; with no ticks
    // at all it ends silently.
    if (tests.isEmpty() && !m_state.selectedShownTests().isEmpty()) {
        MessageBar::show(this, TestManagementState::kBuiltInRefusal, MessageBar::Kind::failure);
        co_return;
    }
    if (tests.isEmpty()) {
        if (!m_state.testsView.selectedIds.isEmpty())
            MessageBar::show(this, QStringLiteral("None of the selected tests is shown by the current search and filters."));
        co_return;
    }
    const int k = int(tests.size());
    QStringList names;
    for (const TestModel &t : tests)
        names << QStringLiteral("\u2022 ") + t.name;
    auto asking = StandardDialog::confirm(
        this, QStringLiteral("Delete %1 Test Parameters?").arg(k),
        QStringLiteral("Are you sure you want to delete %1 selected test parameter(s)? This action cannot be undone.\n\n").arg(k)
            + names.join(QLatin1Char('\n')),
        QStringLiteral("Delete (%1)").arg(k), QStringLiteral("delete"), true);
    const std::optional<bool> yes = co_await std::move(asking);
    if (!self || yes != true)
        co_return;
    auto deleting = m_state.deleteTests(tests);
    const TestManagementState::BulkDeleteResult result = co_await std::move(deleting);
    if (!self)
        co_return;
    // Only deletes the server took are counted; none is never said as a success.
    if (result.deleted > 0)
        MessageBar::show(this, QString::number(result.deleted) + QStringLiteral(" Test Parameter(s) deleted successfully."));
    // These checks are independent, not alternatives: of four tests, two may be deleted, one
    // refused and one left without an answer, and each group then gets its own message. The last
    // group is worded as possibly deleted, because a lost answer does not prove that the server
    // did nothing.
    if (!result.refused.isEmpty())
        MessageBar::show(this, QStringLiteral("Not deleted: ") + result.refused.join(QStringLiteral("; ")), MessageBar::Kind::failure);
    if (!result.unknown.isEmpty())
        MessageBar::show(this, QStringLiteral("The server's answer did not arrive for ") + result.unknown.join(QStringLiteral(", "))
                                   + QStringLiteral(": they may have been deleted. The list was reloaded."));
}
