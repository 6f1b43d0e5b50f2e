#include "screens/staff/StaffManagementScreen.h"

#include "config/AppTheme.h"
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
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A choice among a few: a radio button drawn as a chip (`kind` "statusChip") or as a part
// of the view switch ("viewMode").
QRadioButton *choiceButton(const QString &text, const QString &objectName, const char *kind, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    AppStyle::setStyleProperty(button, kind, true);
    return button;
}

void setSegment(QAbstractButton *button, bool on)
{
    if (button->isChecked() != on)
        button->setChecked(on);
}

QList<qreal> staffColumnWidths(qreal available)
{
    const qreal w = std::max<qreal>(1040, available);
    const qreal r = w - 50 - 170 - 120;
    return {50, 0.30 * r, 0.42 * r, 0.28 * r, 170, 120};
}

} // namespace

StaffManagementScreen::StaffManagementScreen(StaffProvider &staff, QWidget *parent) : QWidget(parent), m_staff(staff)
{
    setObjectName(QStringLiteral("staffManagementScreen"));
    setAccessibleName(QStringLiteral("Pathology Staff Accounts"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppStyle::setStyleProperty(m_scroll, "surface", QStringLiteral("clear"));
    outer->addWidget(m_scroll);
    auto *pageWidget = new QWidget();
    m_scroll->setWidget(pageWidget);
    auto *centre = new QHBoxLayout(pageWidget);
    centre->setContentsMargins(24, 20, 24, 20);
    auto *columnWidget = new QWidget(pageWidget);
    columnWidget->setMaximumWidth(maxContentWidth);
    columnWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    centre->addWidget(columnWidget, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    column->addWidget(buildHeader());
    column->addWidget(buildFilters());

    m_loadError = new QLabel(columnWidget);
    m_loadError->setObjectName(QStringLiteral("staffLoadError"));
    m_loadError->setWordWrap(true);
    AppStyle::setTextRole(m_loadError, AppTheme::TextRole::danger);
    m_loadError->hide();
    column->addWidget(m_loadError);

    auto *content = new QWidget();
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(10);
    m_model = new StaffTableModel(this);
    m_actions = new RowActions({{QStringLiteral("edit"), QStringLiteral("Edit")},
                                {QStringLiteral("reset"), QStringLiteral("Reset")},
                                {QStringLiteral("permissions"), QStringLiteral("Permissions")},
                                {QStringLiteral("view"), QStringLiteral("View Permissions")},
                                {QStringLiteral("toggle"), QStringLiteral("Activate / Deactivate")},
                                {QStringLiteral("delete"), QStringLiteral("Delete")}},
                               [this](const QString &key, const QModelIndex &row) {
                                   if (const auto account = m_model->account(row))
                                       runAction(key, *account);
                               },
                               this);
    m_table = new RecordTableView(content);
    m_table->setObjectName(QStringLiteral("staffTable"));
    m_table->setAccessibleName(QStringLiteral("Staff accounts"));
    m_table->setHeaderLook(AppTheme::font(11, QFont::Bold), AppTheme::slateDeep, AppTheme::surface);
    m_table->setItemDelegateForColumn(StaffTableModel::Name, new RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::tealInk, m_table));
    auto *pills = new PillDelegate(AppTheme::font(11, QFont::Bold), m_table);
    m_table->setItemDelegateForColumn(StaffTableModel::Permissions, pills);
    m_table->setItemDelegateForColumn(StaffTableModel::Status, pills);
    m_table->setModel(m_model);
    m_table->setColumnWidthRule(&staffColumnWidths);
    m_actions->attachTo(m_table);
    contentColumn->addWidget(m_table);
    m_cards = new CardListView(
        [this](QWidget *parent) -> QWidget * {
            return new ColumnCard(StaffTableModel::Name,
                                  {StaffTableModel::Email, StaffTableModel::Phone, StaffTableModel::Permissions, StaffTableModel::Status},
                                  m_actions, parent);
        },
        [this](QWidget *card, const QModelIndex &row) {
            auto *c = static_cast<ColumnCard *>(card);
            c->setRow(row);
            if (const auto account = m_model->account(row))
                c->setButtonText(QStringLiteral("toggle"), StaffRules::toggleVerb(*account));
        },
        content);
    m_cards->setObjectName(QStringLiteral("staffCards"));
    m_cards->setSpacing(10);
    contentColumn->addWidget(m_cards);
    m_pager = new TablePaginationBar(content);
    m_pager->setObjectName(QStringLiteral("staffPager"));
    connect(m_pager, &TablePaginationBar::pageChanged, this, &StaffManagementScreen::setPage);
    contentColumn->addWidget(m_pager);

    m_state = new StateView(content, columnWidget);
    m_state->setObjectName(QStringLiteral("staffState"));
    m_state->setEmptyText(QStringLiteral("No Staff Accounts Found\nNo staff accounts match your search filter. "
                                         "Click \"+ Add Staff Account\" to create one."));
    connect(m_state, &StateView::retry, this, &StaffManagementScreen::fetchStaff);
    column->addWidget(m_state);
    column->addStretch(1);

    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, &StaffManagementScreen::fetchStaff);
    connect(&m_staff, &StaffProvider::changed, this, &StaffManagementScreen::refresh);
    refresh();
}

QWidget *StaffManagementScreen::buildHeader()
{
    auto *header = new QWidget(this);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    row->addWidget(Icons::label(QStringLiteral("manage_accounts"), AppTheme::teal, 32, header));
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Pathology Staff Accounts"), header);
    AppStyle::setTextRole(title, AppTheme::TextRole::heading);
    titles->addWidget(title);
    auto *subtitle = new QLabel(QStringLiteral("Manage staff credentials, roles & permissions"), header);
    AppStyle::setTextRole(subtitle, AppTheme::TextRole::caption);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    auto *actions = new QHBoxLayout();
    actions->setSpacing(8);
    m_headerLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    m_headerLayout->setSpacing(10);
    m_headerLayout->addLayout(row, 1);
    m_headerLayout->addLayout(actions);
    headerColumn->addLayout(m_headerLayout);
    auto *reload = new QPushButton(QStringLiteral("Refresh"), header);
    reload->setObjectName(QStringLiteral("refreshStaff"));
    reload->setAccessibleName(QStringLiteral("Refresh"));
    reload->setToolTip(QStringLiteral("Refresh (F5)"));
    reload->setIcon(Icons::icon(QStringLiteral("refresh"), AppTheme::teal));
    AppStyle::setStyleProperty(reload, "variant", QStringLiteral("outline"));
    connect(reload, &QPushButton::clicked, this, &StaffManagementScreen::fetchStaff);
    actions->addWidget(reload);
    auto *add = new QPushButton(QStringLiteral("Add Staff Account"), header);
    add->setObjectName(QStringLiteral("addStaffButton"));
    add->setAccessibleName(QStringLiteral("Add Staff Account"));
    add->setIcon(Icons::icon(QStringLiteral("person_add"), AppTheme::surface));
    AppStyle::setStyleProperty(add, "variant", QStringLiteral("teal"));
    connect(add, &QPushButton::clicked, this, [this] { StaffAccountSheet::openAdd(this, m_staff); });
    actions->addWidget(add);
    actions->addStretch(1);
    return header;
}

QWidget *StaffManagementScreen::buildFilters()
{
    auto *block = new QWidget(this);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_search = new QLineEdit(m_staff.searchQuery(), block);
    m_search->setObjectName(QStringLiteral("staffSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search by staff name, email or phone..."));
    m_search->setAccessibleName(QStringLiteral("Search by staff name, email or phone"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_page = 1;
        m_staff.setSearchQuery(text);
    });
    column->addWidget(m_search);

    auto *chips = new QHBoxLayout();
    chips->setSpacing(8);
    auto *group = new QButtonGroup(block);
    for (const QString &value : {QStringLiteral("all"), QStringLiteral("active"), QStringLiteral("deactivated")}) {
        auto *chip = choiceButton(QString(), QStringLiteral("staffChip_") + value, "statusChip", block);
        chip->setProperty("value", value);
        group->addButton(chip);
        connect(chip, &QAbstractButton::clicked, this, [this, value] {
            m_page = 1;
            m_staff.setStatusFilter(value);
        });
        chips->addWidget(chip);
        m_chips << chip;
    }
    chips->addStretch(1);
    column->addLayout(chips);

    auto *line = new QHBoxLayout();
    m_count = new QLabel(block);
    m_count->setObjectName(QStringLiteral("staffCount"));
    AppStyle::setTextRole(m_count, AppTheme::TextRole::label);
    line->addWidget(m_count, 1);
    auto *modes = new QButtonGroup(block);
    for (const auto &[mode, text, icon] : {std::tuple{QStringLiteral("table"), QStringLiteral("Table View"), QStringLiteral("table_rows")},
                                            std::tuple{QStringLiteral("cards"), QStringLiteral("Cards View"), QStringLiteral("grid_view")}}) {
        auto *button = choiceButton(text, QStringLiteral("staffView_") + mode, "viewMode", block);
        button->setProperty("mode", mode);
        button->setIcon(Icons::icon(icon, AppTheme::slate));
        modes->addButton(button);
        const QString chosen = mode;
        connect(button, &QAbstractButton::clicked, this, [this, chosen] { setViewMode(chosen); });
        line->addWidget(button);
        m_modeButtons << button;
    }
    column->addLayout(line);
    return block;
}

void StaffManagementScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    if (m_firstShown)
        return;
    m_firstShown = true;
    QPointer<StaffManagementScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->fetchStaff();
    });
}

void StaffManagementScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The header's buttons go under the title when the page is narrow.
    m_headerLayout->setDirection(std::min(width(), maxContentWidth) - 48 >= 760 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (m_viewMode.isEmpty())
        refresh();
}

QString StaffManagementScreen::viewInEffect() const
{
    if (!m_viewMode.isEmpty())
        return m_viewMode;
    return window()->width() >= tableMinWindowWidth ? QStringLiteral("table") : QStringLiteral("cards");
}

void StaffManagementScreen::setViewMode(const QString &mode)
{
    m_viewMode = mode;
    refresh();
}

void StaffManagementScreen::setPage(int page)
{
    m_page = page;
    refresh();
}

void StaffManagementScreen::fetchStaff()
{
    auto load = m_staff.fetchStaff();
}

void StaffManagementScreen::refresh()
{
    const StaffRules::Counts counts = StaffRules::counts(m_staff.staff());
    const QList<int> numbers{counts.all, counts.active, counts.deactivated};
    const QStringList names{QStringLiteral("All"), QStringLiteral("Active"), QStringLiteral("Deactivated")};
    for (int i = 0; i < m_chips.size(); ++i) {
        const QString text = QStringLiteral("%1 (%2)").arg(names[i]).arg(numbers[i]);
        m_chips[i]->setText(text);
        m_chips[i]->setAccessibleName(text);
        setSegment(m_chips[i], m_chips[i]->property("value").toString() == m_staff.statusFilter());
    }
    if (m_search->text() != m_staff.searchQuery())
        m_search->setText(m_staff.searchQuery());

    const QList<StaffModel> filtered = m_staff.filteredStaff();
    const int n = int(filtered.size());
    m_count->setText(StaffRules::countLine(n));
    const QString view = viewInEffect();
    for (QAbstractButton *button : std::as_const(m_modeButtons))
        setSegment(button, button->property("mode").toString() == view);

    const int shown = StaffRules::shownPage(m_page, n);
    const int first = (shown - 1) * StaffRules::pageSize;
    m_model->setRows(filtered.mid(first, StaffRules::pageSize), first + 1);
    m_table->setVisible(view == QLatin1String("table"));
    m_cards->setVisible(view != QLatin1String("table"));
    // Cards are made only while they are in use: a page drawn as a table builds none.
    if (QAbstractItemModel *cardRows = view == QLatin1String("table") || !isVisible() ? nullptr : m_model; m_cards->model() != cardRows)
        m_cards->setModel(cardRows);
    m_pager->setState(n, shown, StaffRules::pageSize);
    m_pager->setVisible(n > StaffRules::pageSize);

    const Loadable<StaffDirectory> &directory = m_staff.directory();
    m_state->setState(directory.status(), directory.hasValue(), directory.error(), n == 0);
    // A failed reload with accounts shown keeps them and says so.
    const std::optional<QString> error = m_staff.loadError();
    const bool staleShown = error && directory.hasValue() && !m_staff.isLoading();
    m_loadError->setVisible(staleShown);
    if (staleShown)
        m_loadError->setText(QStringLiteral("The staff accounts could not be refreshed; the list shown is from the last good load. ") + *error);
}

void StaffManagementScreen::runAction(const QString &key, const StaffModel &account)
{
    if (key == QLatin1String("edit"))
        StaffAccountSheet::openEdit(this, m_staff, account);
    else if (key == QLatin1String("reset"))
        ResetPasswordSheet::open(this, m_staff, account);
    else if (key == QLatin1String("permissions"))
        StaffPermissionsEditor::open(this, m_staff, account);
    else if (key == QLatin1String("view")) {
        QPointer<StaffManagementScreen> self(this);
        const qint64 id = account.id;
        StaffPermissionsPopup::open(this, account, int(m_staff.availablePermissions().size()), [self, id] {
            if (!self)
                return;
            if (const auto current = self->m_staff.account(id))
                StaffPermissionsEditor::open(self, self->m_staff, *current);
        });
    } else if (key == QLatin1String("toggle"))
        confirmToggle(account);
    else if (key == QLatin1String("delete"))
        confirmDelete(account);
}

void StaffManagementScreen::confirmDelete(StaffModel account)
{
    QPointer<StaffManagementScreen> self(this);
    StandardDialog::openConfirm(
        this, QStringLiteral("Delete Staff Account?"),
        QStringLiteral("Are you sure you want to permanently delete staff account for \"%1\"? This action cannot be undone.").arg(account.name),
        QStringLiteral("Delete Account"), QStringLiteral("delete"), true, [self, account](std::optional<bool> yes) {
            if (!self || !yes.value_or(false))
                return;
            auto run = [](QPointer<StaffManagementScreen> page, qint64 id) -> QCoro::Task<void> {
                const WriteOutcome outcome = co_await page->m_staff.deleteStaff(id);
                if (page)
                    WriteOutcomeBar::show(page, outcome, QStringLiteral("Staff account deleted!"),
                                          QStringLiteral("Failed to delete staff account"), QStringLiteral("the account may have been deleted"));
            }(self, account.id);
        });
}

void StaffManagementScreen::confirmToggle(StaffModel account)
{
    const QString verb = StaffRules::toggleVerb(account);
    const bool deactivating = account.isActive();
    QPointer<StaffManagementScreen> self(this);
    StandardDialog::openConfirm(
        this, QStringLiteral("%1 Staff Account?").arg(verb),
        QStringLiteral("Are you sure you want to %1 staff account for \"%2\"?").arg(verb, account.name), verb,
        deactivating ? QStringLiteral("lock") : QStringLiteral("check_circle"), deactivating,
        [self, account](std::optional<bool> yes) {
            if (!self || !yes.value_or(false))
                return;
            auto run = [](QPointer<StaffManagementScreen> page, qint64 id) -> QCoro::Task<void> {
                const WriteOutcome outcome = co_await page->m_staff.toggleStatus(id);
                if (page)
                    WriteOutcomeBar::show(page, outcome, QStringLiteral("Staff status updated!"), QStringLiteral("Failed to update status"),
                                          QStringLiteral("the status may have changed"));
            }(self, account.id);
        });
}
