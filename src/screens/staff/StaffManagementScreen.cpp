/*
 * Shows the staff accounts as a searchable table or as cards, and starts each action on them. The
 * provider holds the data: its changed signal runs refresh(), which copies the staff into m_model
 * and updates the chips and the state of the list. A row action travels the other way, from a view
 * index through accountAt() to a copy of the account, and then to a sheet, a popup or a question.
 * Actions that write first pass refusedWithoutId(), and those answered after a dialog or a request
 * check that the screen still exists.
 */
#include "screens/staff/StaffManagementScreen.h"

#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "models/ListRoles.h"
#include "models/StaffRules.h"
#include "models/StaffTableModel.h"
#include "providers/StaffProvider.h"
#include "screens/staff/ResetPasswordSheet.h"
#include "screens/staff/StaffAccountSheet.h"
#include "screens/staff/StaffPermissionsEditor.h"
#include "screens/staff/StaffPermissionsPopup.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ColumnCard.h"
#include "widgets/PageScroll.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QList<qreal> staffColumnWidths(qreal available)
{
    // The floor stays under the table's room at a desk's 1366x768 window (1036 px), so that
    // every column shows there without scrolling sideways.
    const qreal w = std::max<qreal>(1000, available);
    // Four columns have fixed widths, 520 in all, and the other three share the rest as 0.30, 0.42
    // and 0.28, which add up to 1, so the total is exactly w. With 1400 available, r is 880 and
    // the three get 264, 369.6 and 246.4; below 1000 the floor holds and r stays 480.
    const qreal r = w - 50 - 170 - 120 - 180;
    return {50, 0.30 * r, 0.42 * r, 0.28 * r, 170, 120, 180};
}

} // namespace

StaffManagementScreen::StaffManagementScreen(StaffProvider &staff, QWidget *parent)
    : QWidget(parent), m_staff(staff), m_model(new StaffTableModel(this))
{
    setObjectName(QStringLiteral("staffManagementScreen"));
    setAccessibleName(QStringLiteral("Pathology Staff Accounts"));
    // At most 1400 wide and centred. The page scrolls as a whole, so that the header, the
    // search and the tabs leave the rows the height of the window once scrolled past.
    QWidget *page = PageScroll(this, QStringLiteral("staff")).page;
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(24, 20, 24, 20);
    auto *columnWidget = new QWidget(page);
    columnWidget->setMaximumWidth(maxContentWidth);
    // Ignored makes the layout disregard the width the contents would like, so that a wide table
    // cannot push the page wider; the column takes the room there is, up to its maximum.
    columnWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outer->addWidget(columnWidget);
    auto *column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(buildHeader());

    m_list = new ListPage(columnWidget);
    m_list->setObjectName(QStringLiteral("staffList"));
    m_list->setGrowsWithRows(true);
    column->addWidget(m_list, 1);
    m_list->searchField()->setObjectName(QStringLiteral("staffSearch"));
    m_list->setSearchHint(QStringLiteral("Search by staff name, email or phone..."),
                          QStringLiteral("Search by staff name, email or phone"));
    m_list->refreshButton()->setObjectName(QStringLiteral("refreshStaff"));
    m_list->setChips({{QStringLiteral("all"), QStringLiteral("All")},
                      {QStringLiteral("active"), QStringLiteral("Active")},
                      {QStringLiteral("deactivated"), QStringLiteral("Deactivated")}},
                     QStringLiteral("Account status"), QStringLiteral("staffChip_"));
    m_list->countLabel()->setObjectName(QStringLiteral("staffCount"));
    m_list->setCountText(&StaffRules::countLine);
    m_list->stateView()->setObjectName(QStringLiteral("staffState"));
    m_list->setEmptyText(QStringLiteral("No Staff Accounts Found\nNo staff accounts match your search filter. "
                                        "Click \"+ Add Staff Account\" to create one."));
    // Put in front of the error, so that old rows are not taken for fresh ones.
    m_list->setFailureText([](const QString &error) {
        return QStringLiteral("The staff accounts could not be refreshed; the list shown is from the last good load. ") + error;
    });
    m_list->pager()->setObjectName(QStringLiteral("staffPager"));
    m_list->setModel(m_model, StaffTableModel::Position);
    // The list asks for a load through this; the rows themselves arrive later, by way of
    // refresh().
    m_list->setLoader([this] { fetchStaff(); });

    // Each acts on a copy of the row's account: it may reload the list under the row.
    const auto onAccount = [this](auto act) {
        // Turns a function on an account into one on a row. The account is looked up when the
        // action runs, not when the menu is built, and a row that no longer leads to an account
        // does nothing.
        return [this, act](const QModelIndex &row) {
            if (const StaffModel *account = accountAt(row))
                act(StaffModel(*account));
        };
    };
    // The action column shows every action but "View Permissions", which is the pill's. The
    // switch says what it will do to the row's account.
    // Every action but "View Permissions" writes to the account by its id: an account the
    // server sent without a usable one shows the "No Entry ID" badge, and its actions say why.
    const auto needingId = &RowActions::needingId;
    QList<RowActions::Action> actions{
        needingId({QStringLiteral("edit"), QStringLiteral("Edit"), {}, QStringLiteral("edit"), Tone::info,
                   onAccount([this](const StaffModel &account) { openEdit(account); })}),
        needingId({QStringLiteral("reset"), QStringLiteral("Reset"), {}, QStringLiteral("key"), Tone::info,
                   onAccount([this](const StaffModel &account) { openReset(account); })}),
        needingId({QStringLiteral("permissions"), QStringLiteral("Permissions"), {}, QStringLiteral("tune"), Tone::success,
                   onAccount([this](const StaffModel &account) { openPermissions(account); })})};
    // The position of the next action to be added: three stand before it, so 3. It is passed to
    // setLinkColumn() below, and must be taken right before "View Permissions" is appended.
    const int viewPermissions = int(actions.size());
    actions << RowActions::Action{QStringLiteral("view"), QStringLiteral("View Permissions"), {}, {}, Tone::neutral,
                                  onAccount([this](const StaffModel &account) { showPermissions(account); })};
    // Built apart from the others because its words, its look and whether it can be used depend on
    // the row's account.
    RowActions::Action toggle{QStringLiteral("toggle"), QStringLiteral("Activate / Deactivate"), {}, QStringLiteral("block"), Tone::warning,
                              onAccount([this](const StaffModel &account) { confirmToggle(account); })};
    toggle.words = [this](const QModelIndex &row) {
        const StaffModel *account = accountAt(row);
        return account ? StaffRules::toggleVerb(*account) : QString();
    };
    // An account whose status is not known is neither switched on nor off: which way the
    // switch would go is not known either.
    toggle.enabled = [this](const QModelIndex &row) {
        const StaffModel *account = accountAt(row);
        return account && account->statusKnown();
    };
    // An active account returns nullopt and gets no look of its own here; any other found account
    // gets the green check.
    toggle.look = [this](const QModelIndex &row) -> std::optional<RowActions::Look> {
        const StaffModel *account = accountAt(row);
        if (!account || account->isActive())
            return std::nullopt;
        return RowActions::Look{QStringLiteral("check_circle"), Tone::success};
    };
    // The list stores a copy, so the three functions of `toggle` have to be set before this point.
    actions << needingId(toggle)
            << needingId({QStringLiteral("delete"), QStringLiteral("Delete"), {}, QStringLiteral("delete"), Tone::danger,
                           onAccount([this](const StaffModel &account) { confirmDelete(account); })});
    m_actions = new RowActions(actions, this);
    RecordTableView *table = m_list->table();
    table->setObjectName(QStringLiteral("staffTable"));
    table->setAccessibleName(QStringLiteral("Staff accounts"));
    table->setHeaderLook(AppTheme::font(11, QFont::Bold), AppTheme::tableHeadingStrong);
    // Every cell paints its row's stripe; the plain ones too.
    table->setItemDelegate(new RecordItemDelegate(AppTheme::font(12.5), AppTheme::inkSecondary, table));
    // A delegate set for a column goes before the one set for the whole table, so name,
    // permissions and status are drawn their own way and the rest plainly.
    table->setItemDelegateForColumn(StaffTableModel::Name, new RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::accentInk, table));
    // One delegate serves both pill columns. The view does not take ownership of delegates, so the
    // table is given as its parent to delete it.
    auto *pills = new PillDelegate(AppTheme::font(11, QFont::Bold), table);
    table->setItemDelegateForColumn(StaffTableModel::Permissions, pills);
    table->setItemDelegateForColumn(StaffTableModel::Status, pills);
    table->setColumnWidthRule(&staffColumnWidths);
    // A click selects a row; the action column, the context menu, Enter and a double click
    // act on it, and the permissions pill opens the permissions it counts.
    m_list->setRowActions(m_actions, StaffTableModel::Actions);
    m_actions->setLinkColumn(StaffTableModel::Permissions, viewPermissions);

    m_list->setCards(
        [this](QWidget *parent) -> QWidget * {
            // The cards carry the same m_actions as the table, so both views offer the same
            // actions. The cast in the next function relies on this one making nothing but
            // ColumnCard.
            return new ColumnCard(StaffTableModel::Name,
                                  {StaffTableModel::Email, StaffTableModel::Phone, StaffTableModel::Permissions, StaffTableModel::Status},
                                  m_actions, parent);
        },
        [](QWidget *card, const QModelIndex &row) { static_cast<ColumnCard *>(card)->setRow(row); },
        // Made when the cards first show.
        [](CardListView *cards) {
            cards->setObjectName(QStringLiteral("staffCards"));
            cards->setSpacing(10);
        });
    m_list->setViewFollowsWindow(tableMinWindowWidth);

    // The first refresh() is called by hand: the provider may already hold staff from before, and
    // no signal comes for those.
    connect(&m_staff, &StaffProvider::changed, this, &StaffManagementScreen::refresh);
    refresh();
}

// Also sets m_headerLayout, which resizeEvent() uses without a null check, so the constructor has
// to call this before the screen is first resized.
QWidget *StaffManagementScreen::buildHeader()
{
    auto *header = new QWidget(this);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    row->addWidget(Icons::label(QStringLiteral("manage_accounts"), AppTheme::accent, 32, header));
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    // A narrow window wraps the titles rather than cutting them.
    auto *title = new WrapLabel(QStringLiteral("Pathology Staff Accounts"), header);
    title->setWordWrap(true);
    AppStyle::setTextRole(title, AppTheme::TextRole::heading);
    titles->addWidget(title);
    auto *subtitle = new WrapLabel(QStringLiteral("Manage staff credentials, roles & permissions"), header);
    subtitle->setWordWrap(true);
    AppStyle::setTextRole(subtitle, AppTheme::TextRole::caption);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    auto *actions = new QHBoxLayout();
    actions->setSpacing(8);
    // A plain QBoxLayout, because resizeEvent() turns its direction.
    m_headerLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    m_headerLayout->setSpacing(10);
    m_headerLayout->addLayout(row, 1);
    m_headerLayout->addLayout(actions);
    headerColumn->addLayout(m_headerLayout);
    auto *add = new QPushButton(QStringLiteral("Add Staff Account"), header);
    add->setObjectName(QStringLiteral("addStaffButton"));
    add->setAccessibleName(QStringLiteral("Add Staff Account"));
    add->setIcon(Icons::icon(QStringLiteral("person_add"), AppTheme::surface));
    AppStyle::setStyleProperty(add, "variant", QStringLiteral("accent"));
    connect(add, &QPushButton::clicked, this, [this] { StaffAccountSheet::openAdd(this, m_staff); });
    actions->addWidget(add);
    // Takes up the spare width, so that the button keeps its size when it stands on a row of its
    // own.
    actions->addStretch(1);
    return header;
}

void StaffManagementScreen::resizeEvent(QResizeEvent *event)
{
    // In the test below, 48 is the left and right page margin of 24 each. A screen 800 wide leaves
    // 752 and stacks the header; from 808 on, 760 or more are left and the button stands beside
    // the title.
    QWidget::resizeEvent(event);
    // The header's button goes under the title when the page is narrow.
    m_headerLayout->setDirection(std::min(width(), maxContentWidth) - 48 >= 760 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

ViewMode StaffManagementScreen::viewInEffect() const { return m_list->viewMode(); }

void StaffManagementScreen::setViewMode(ViewMode mode) { m_list->chooseViewMode(mode); }

void StaffManagementScreen::fetchStaff()
{
    // The task is dropped, not awaited: it runs on by itself, and the screen learns of the result
    // through the changed signal.
    auto load = m_staff.fetchStaff();
}

void StaffManagementScreen::refresh()
{
    // Without a value the model keeps the rows it has, so a state that brings no staff does not
    // empty it.
    const Loadable<StaffDirectory> &directory = m_staff.directory();
    // The rows are kept by account: selection, current row, cards and scroll stay on them.
    if (directory.hasValue())
        m_model->setRows(m_staff.staff());
    // Counted over the whole staff and not over the rows shown, so a search does not change the
    // numbers on the chips.
    const StaffRules::Counts counts = StaffRules::counts(m_staff.staff());
    // Before the staff were ever given (loading, or the load failed) they are not counted.
    const auto n = [&](qsizetype count) { return GivenText::countOr(directory.hasValue(), count); };
    m_list->setChipText(QStringLiteral("all"), QStringLiteral("All (%1)").arg(n(counts.all)));
    m_list->setChipText(QStringLiteral("active"), QStringLiteral("Active (%1)").arg(n(counts.active)));
    m_list->setChipText(QStringLiteral("deactivated"), QStringLiteral("Deactivated (%1)").arg(n(counts.deactivated)));
    m_list->setState(directory);
}

const StaffModel *StaffManagementScreen::accountAt(const QModelIndex &index) const
{
    // The index comes from a view, where search and paging can give a row another number than in
    // the model, so it is mapped back first. The pointer leads into the model's own rows: use it
    // at once or copy the account, since the next setRows() may end it.
    const QModelIndex source = m_list->sourceIndex(index);
    return source.isValid() ? m_model->recordAt(source.row()) : nullptr;
}

// True means stop: the account has no id and the user has been told why. The callers only have to
// return.
bool StaffManagementScreen::refusedWithoutId(const StaffModel &account)
{
    return WriteOutcomeBar::refusedWithoutId(this, account.recordId().has_value(), StaffTableModel::noIdReason());
}

// Repeats the check that the row action already makes, so that the sheet cannot open for an
// account without an id by another way either. The next two methods do the same.
void StaffManagementScreen::openEdit(const StaffModel &account)
{
    if (!refusedWithoutId(account))
        StaffAccountSheet::openEdit(this, m_staff, account);
}

void StaffManagementScreen::openReset(const StaffModel &account)
{
    if (!refusedWithoutId(account))
        ResetPasswordSheet::open(this, m_staff, account);
}

void StaffManagementScreen::openPermissions(const StaffModel &account)
{
    if (!refusedWithoutId(account))
        StaffPermissionsEditor::open(this, m_staff, account);
}

// Looking needs no id, so the popup opens for any account; the check waits until the user asks to
// edit. The account is captured by value, as the row may be gone by then.
void StaffManagementScreen::showPermissions(const StaffModel &account)
{
    QPointer<StaffManagementScreen> self(this);
    StaffPermissionsPopup::open(this, account, int(m_staff.availablePermissions().size()), [self, account] {
        // The order matters: `self` is null if the screen was closed while the popup stood open,
        // and only after that test may a method be called on it. If the account has left the list
        // meanwhile, nothing opens.
        if (!self || self->refusedWithoutId(account))
            return;
        // The editor starts from the account as the list now holds it, found by its own id:
        // an account without one was refused above and is never taken for another.
        if (const auto current = self->m_staff.account(account.id))
            StaffPermissionsEditor::open(self, self->m_staff, *current);
    });
}

void StaffManagementScreen::confirmDelete(StaffModel account)
{
    const std::optional<RecordId> id = account.recordId();
    // The second test looks redundant after the first, but it is what guarantees here that *id
    // below has a value.
    if (refusedWithoutId(account) || !id)
        return;
    QPointer<StaffManagementScreen> self(this);
    StandardDialog::openConfirm(
        this, QStringLiteral("Delete Staff Account?"),
        StaffRules::deleteQuestion(account),
        QStringLiteral("Delete Account"), QStringLiteral("delete"), true, [self, id = *id](std::optional<bool> yes) {
            // A dialog that gives no answer counts as a no.
            if (!yes.value_or(false) || !self)
                return;
            // The page and the id are parameters and not captures on purpose: a coroutine copies
            // its parameters into its own frame, while captures live in the lambda object, which
            // is gone at the end of this statement, before the reply is in.
            auto run = [](QPointer<StaffManagementScreen> page, RecordId accountId) -> QCoro::Task<void> {
                const WriteOutcome outcome = co_await page->m_staff.deleteStaff(accountId);
                // The screen may have been closed during the request, and the pointer is then
                // null; the deletion goes on, only the message is left out.
                if (page)
                    WriteOutcomeBar::show(page, outcome, QStringLiteral("Staff account deleted!"),
                                          QStringLiteral("Failed to delete staff account"), QStringLiteral("the account may have been deleted"));
            }(self, id);
        });
}

void StaffManagementScreen::confirmToggle(StaffModel account)
{
    // Without a known status neither the verb nor the question could be right, so nothing is
    // asked.
    if (!account.statusKnown())
        return;
    const std::optional<RecordId> id = account.recordId();
    if (refusedWithoutId(account) || !id)
        return;
    const QString verb = StaffRules::toggleVerb(account);
    // Read once from the copied account, so that the icon and the flag after it agree with each
    // other. That flag is fixed to true for a deletion, and is true here only when deactivating.
    const bool deactivating = account.isActive();
    QPointer<StaffManagementScreen> self(this);
    StandardDialog::openConfirm(
        this, QStringLiteral("%1 Staff Account?").arg(verb),
        StaffRules::toggleQuestion(account), verb,
        deactivating ? QStringLiteral("lock") : QStringLiteral("check_circle"), deactivating,
        [self, id = *id](std::optional<bool> yes) {
            if (!yes.value_or(false) || !self)
                return;
            // Built like the one in confirmDelete(): parameters instead of captures, and the page
            // tested again after the wait. Only the id is sent, so the provider is not told a
            // direction.
            auto run = [](QPointer<StaffManagementScreen> page, RecordId accountId) -> QCoro::Task<void> {
                const WriteOutcome outcome = co_await page->m_staff.toggleStatus(accountId);
                if (page)
                    WriteOutcomeBar::show(page, outcome, QStringLiteral("Staff status updated!"), QStringLiteral("Failed to update status"),
                                          QStringLiteral("the status may have changed"));
            }(self, id);
        });
}
