#include "screens/testmanagement/TestsView.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "models/TestsTableModel.h"
#include "providers/TestManagementState.h"
#include "screens/testmanagement/TestEditorForm.h"
#include "screens/testmanagement/TestExportDialog.h"
#include "screens/testmanagement/TestImportDialog.h"
#include "screens/testmanagement/TestManagementScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/LoadFailureBar.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/RecordItemDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/TitleDetailDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Model = TestsTableModel;

// The selection box of a row.
class SelectDelegate : public RecordItemDelegate {
public:
    explicit SelectDelegate(QObject *parent) : RecordItemDelegate(AppTheme::font(12), AppTheme::ink, parent) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionButton box;
        box.rect = QRect(option.rect.center().x() - 8, option.rect.center().y() - 8, 16, 16);
        box.state = QStyle::State_Enabled
                    | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        const QStyle *style = option.widget ? option.widget->style() : nullptr;
        if (style)
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
    }
};

// The test master's label with the sample types under it.
class MasterDelegate : public RecordItemDelegate {
public:
    explicit MasterDelegate(QObject *parent) : RecordItemDelegate(AppTheme::font(11.5, QFont::Bold), AppTheme::blueInk, parent) {}

protected:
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
        const QFont small = AppTheme::font(11);
        painter->setFont(small);
        painter->setPen(AppTheme::warningText);
        painter->drawText(QRect(r.left(), top + fm.height() + 2, r.width(), QFontMetrics(small).height()), Qt::AlignLeft,
                          QFontMetrics(small).elidedText(chips.join(QStringLiteral(" \u2022 ")), Qt::ElideRight, r.width()));
    }
    int contentHeight(const QStyleOptionViewItem &, const QModelIndex &index, int) const override
    {
        return index.data(ListRoles::Chips).toStringList().isEmpty() ? 20 : 38;
    }
};

// Edit and delete, drawn as two squares; a click on either acts (see the view).
class ActionsDelegate : public RecordItemDelegate {
public:
    explicit ActionsDelegate(QObject *parent) : RecordItemDelegate(AppTheme::font(12), AppTheme::ink, parent) {}
    static QRect editRect(const QRect &cell) { return QRect(cell.center().x() - 34, cell.center().y() - 15, 30, 30); }
    static QRect deleteRect(const QRect &cell) { return QRect(cell.center().x() + 4, cell.center().y() - 15, 30, 30); }

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal dpr = painter->device()->devicePixelRatioF();
        const QRect edit = editRect(option.rect);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::teal);
        painter->drawRoundedRect(edit, 7, 7);
        painter->drawPixmap(edit.adjusted(7, 7, -7, -7), Icons::pixmap(QStringLiteral("notes"), AppTheme::surface, 16, dpr));
        const QRect del = deleteRect(option.rect);
        painter->setPen(QPen(AppTheme::dangerLine, 1.2));
        painter->setBrush(AppTheme::surface);
        painter->drawRoundedRect(del, 7, 7);
        painter->drawPixmap(del.adjusted(7, 7, -7, -7), Icons::pixmap(QStringLiteral("delete"), AppTheme::danger, 16, dpr));
    }
};

QList<qreal> columnWidths(qreal available)
{
    const qreal w = std::max<qreal>(800, available);
    const qreal rest = w - 44 - 48 - 100;
    const qreal name = std::min<qreal>(0.34 * rest, 260);
    const qreal master = std::min<qreal>(0.26 * rest, 200);
    const qreal left = rest - name - master;
    return {44, 48, name, master, 0.55 * left, 0.45 * left, 100};
}

QPushButton *button(const QString &text, const char *variant, const char *name, QWidget *parent, const QString &icon = QString(),
                    const QColor &iconColour = AppTheme::surface)
{
    auto *b = icon.isEmpty() ? new QPushButton(text, parent) : new QPushButton(Icons::icon(icon, iconColour), text, parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty("tm", QLatin1String(variant));
    b->setAccessibleName(text);
    return b;
}

template <typename Record>
void fillCombo(QComboBox *combo, const QString &all, const QList<Record> &records, std::optional<qint64> current)
{
    combo->blockSignals(true);
    combo->clear();
    combo->addItem(all, QVariant());
    for (const Record &r : records)
        combo->addItem(r.name, r.id);
    const int at = current ? combo->findData(*current) : 0;
    combo->setCurrentIndex(std::max(0, at));
    combo->blockSignals(false);
}

std::optional<qint64> comboValue(const QComboBox *combo)
{
    const QVariant v = combo->currentData();
    return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
}

} // namespace

TestsView::TestsView(TestManagementScreen &screen, QWidget *parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_state(screen.state())
    , m_model(new TestsTableModel(this))
    , m_filter(new TestsFilterProxy(this))
    , m_page(new TestsPageProxy(this))
{
    setObjectName(QStringLiteral("testsView"));
    m_filter->setSourceModel(m_model);
    m_page->setSourceModel(m_filter);

    auto *column = new QVBoxLayout(this);
    // Room at the foot for the page's floating add button.
    column->setContentsMargins(20, 16, 20, 80);
    column->setSpacing(12);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("testsFilterBar"));
    bar->setProperty("tm", QStringLiteral("panel"));
    column->addWidget(bar);
    buildFilterBar(bar);

    m_failureBar = new LoadFailureBar(this);
    m_failureBar->hide();
    column->addWidget(m_failureBar);
    connect(m_failureBar, &LoadFailureBar::retry, this, [this] { auto load = m_state.loadAll(); });

    auto *panel = new QFrame(this);
    panel->setProperty("tm", QStringLiteral("panel"));
    column->addWidget(panel, 1);
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(12, 10, 12, 10);
    auto *strip = new QHBoxLayout;
    panelColumn->addLayout(strip);
    m_pageBox = new QCheckBox(QStringLiteral("Select page"), panel);
    m_pageBox->setObjectName(QStringLiteral("selectPage"));
    m_pageBox->setAccessibleName(QStringLiteral("Select all tests on this page"));
    strip->addWidget(m_pageBox);
    connect(m_pageBox, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            m_model->setSelectedIds({});
            return;
        }
        QList<qint64> ids = m_model->selectedIds();
        for (int r = 0; r < m_page->rowCount(); ++r) {
            const qint64 id = m_page->index(r, 0).data(Model::TestIdRole).toLongLong();
            if (!ids.contains(id))
                ids.append(id);
        }
        m_model->setSelectedIds(ids);
    });
    auto *listIcon = Icons::label(QStringLiteral("list"), AppTheme::teal, 18, panel);
    strip->addWidget(listIcon);
    m_total = new QLabel(panel);
    m_total->setObjectName(QStringLiteral("testsTotal"));
    AppStyle::setTextRole(m_total, AppTheme::TextRole::title);
    strip->addWidget(m_total, 1);
    m_bulkDelete = button(QString(), "danger", "bulkDeleteTests", panel, QStringLiteral("delete"));
    strip->addWidget(m_bulkDelete);
    connect(m_bulkDelete, &QPushButton::clicked, this, [this] { auto run = confirmBulkDelete(); });
    m_display = new QToolButton(panel);
    m_display->setObjectName(QStringLiteral("testsDisplaySwitch"));
    m_display->setProperty("tm", QStringLiteral("icon"));
    strip->addWidget(m_display);
    connect(m_display, &QToolButton::clicked, this, [this] {
        m_state.testsView.tableView = !m_state.testsView.tableView;
        refreshCounts();
    });

    m_body = new QStackedWidget(panel);
    panelColumn->addWidget(m_body, 1);
    m_body->addWidget(m_screen.makeEmptyState(QStringLiteral("No diagnostic tests found matching criteria."), m_body));

    m_table = new RecordTableView(m_body);
    m_table->setFitsRows(false);
    m_table->setObjectName(QStringLiteral("testsTable"));
    m_table->setAccessibleName(QStringLiteral("Diagnostic tests"));
    QFont heading = AppTheme::font(11, QFont::Bold);
    m_table->setHeaderLook(heading, AppTheme::slateDeep, AppTheme::surface);
    m_table->setItemDelegateForColumn(Model::Select, new SelectDelegate(m_table));
    m_table->setItemDelegateForColumn(Model::Position, new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::slate, m_table));
    m_table->setItemDelegateForColumn(Model::Name, new TitleDetailDelegate(AppTheme::font(13, QFont::Bold), AppTheme::tealInk,
                                                                           AppTheme::font(11), AppTheme::hint, m_table));
    m_table->setItemDelegateForColumn(Model::Master, new MasterDelegate(m_table));
    m_table->setItemDelegateForColumn(Model::Profile, new RecordItemDelegate(AppTheme::font(12, QFont::DemiBold), AppTheme::successInk, m_table));
    m_table->setItemDelegateForColumn(Model::Method, new RecordItemDelegate(AppTheme::font(12.5), AppTheme::slate, m_table));
    m_table->setItemDelegateForColumn(Model::Actions, new ActionsDelegate(m_table));
    m_table->setModel(m_page);
    m_table->setColumnWidthRule(&columnWidths);
    m_table->setFitsRows(false);
    // The table scrolls inside the view, whatever height an earlier fit gave it.
    m_table->setMinimumHeight(RecordTableView::headerHeight * 2);
    m_table->setMaximumHeight(QWIDGETSIZE_MAX);
    m_table->setMouseTracking(true);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_body->addWidget(m_table);
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == Model::Select) {
            toggleSelection(index.row());
        } else if (index.column() == Model::Actions) {
            const QPoint at = m_table->viewport()->mapFromGlobal(QCursor::pos());
            const QRect cell = m_table->visualRect(index);
            if (ActionsDelegate::editRect(cell).contains(at))
                openEdit(testAt(index.row()));
            else if (ActionsDelegate::deleteRect(cell).contains(at))
                auto run = confirmDelete(testAt(index.row()));
        }
    });
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() != Model::Select && index.column() != Model::Actions)
            openEdit(testAt(index.row()));
    });
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QModelIndex row = m_table->indexAt(pos);
        if (!row.isValid())
            row = m_table->currentIndex();
        if (!row.isValid())
            return;
        const TestModel test = testAt(row.row());
        QMenu menu(m_table);
        menu.addAction(QStringLiteral("Edit Test"), this, [this, test] { openEdit(test); });
        menu.addAction(QStringLiteral("Delete Test"), this, [this, test] { auto run = confirmDelete(test); });
        menu.exec(m_table->viewport()->mapToGlobal(pos));
    });
    m_table->installEventFilter(this);

    m_cards = new CardListView(
        [](QWidget *parent) -> QWidget * {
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
            auto *details = new QLabel(card);
            details->setObjectName(QStringLiteral("cardDetails"));
            details->setWordWrap(true);
            AppStyle::setTextRole(details, AppTheme::TextRole::caption);
            grid->addWidget(details, 1, 1, 1, 2);
            auto *buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto *edit = button(QStringLiteral("Edit"), "teal", "cardEdit", card);
            auto *del = button(QStringLiteral("Delete"), "dangerOutline", "cardDelete", card);
            buttons->addWidget(edit);
            buttons->addWidget(del);
            grid->addLayout(buttons, 2, 1, 1, 2);
            grid->setColumnStretch(1, 1);
            return card;
        },
        [this](QWidget *card, const QModelIndex &row) {
            const TestModel t = testAt(row.row());
            const auto dash = [](const std::optional<QString> &v) { return v && !v->isEmpty() ? *v : QStringLiteral("\u2013"); };
            auto *box = card->findChild<QCheckBox *>(QStringLiteral("cardSelect"));
            box->disconnect(this);
            box->setChecked(m_model->isSelected(t.id));
            box->setAccessibleName(QStringLiteral("Select ") + t.name);
            connect(box, &QCheckBox::clicked, this, [this, id = t.id](bool on) { m_model->setSelected(id, on); });
            card->findChild<QLabel *>(QStringLiteral("cardTitle"))
                ->setText(QStringLiteral("#%1  ").arg(row.row() + 1) + t.name
                          + (t.shortName.isEmpty() ? QString() : QStringLiteral("\nCode: ") + t.shortName));
            card->findChild<QLabel *>(QStringLiteral("cardMaster"))->setText(TestsTableModel::masterLabel(t));
            QStringList chips;
            if (const auto profile = TestsTableModel::profileName(t, m_model->packages()); profile && !profile->isEmpty())
                chips << *profile;
            chips << TestsTableModel::sampleTypeLabels(t);
            QString details = chips.join(QStringLiteral(" \u2022 "));
            details += QStringLiteral("\nUnit: %1    Default: %2\nNormal Range: %3").arg(dash(t.unit), dash(t.defaultValue), dash(t.normalRange));
            if (t.testMethod && !t.testMethod->isEmpty())
                details += QStringLiteral("    Method: ") + *t.testMethod;
            card->findChild<QLabel *>(QStringLiteral("cardDetails"))->setText(details.trimmed());
            for (const char *name : {"cardEdit", "cardDelete"}) {
                auto *b = card->findChild<QPushButton *>(QLatin1String(name));
                b->disconnect(this);
                b->setAccessibleName(b->text() + QLatin1Char(' ') + t.name);
                // A built-in example is not the laboratory's to change.
                b->setEnabled(!t.isBuiltIn);
                b->setToolTip(t.isBuiltIn ? TestManagementState::kBuiltInRefusal : QString());
            }
            connect(card->findChild<QPushButton *>(QStringLiteral("cardEdit")), &QPushButton::clicked, this, [this, t] { openEdit(t); });
            connect(card->findChild<QPushButton *>(QStringLiteral("cardDelete")), &QPushButton::clicked, this,
                    [this, t] { auto run = confirmDelete(t); });
        },
        nullptr);
    // The cards of a page are taller than the view: they scroll on their own.
    auto *cardScroll = new QScrollArea(m_body);
    cardScroll->setObjectName(QStringLiteral("testsCardsScroll"));
    cardScroll->setWidgetResizable(true);
    cardScroll->setFrameShape(QFrame::NoFrame);
    cardScroll->setWidget(m_cards);
    m_body->addWidget(cardScroll);
    m_failed = new StateView(nullptr, m_body);
    m_failed->setObjectName(QStringLiteral("testsFailed"));
    connect(m_failed, &StateView::retry, this, [this] { auto load = m_state.loadAll(); });
    m_body->addWidget(m_failed);

    m_pager = new TablePaginationBar(panel);
    m_pager->setObjectName(QStringLiteral("testsPager"));
    panelColumn->addWidget(m_pager);
    connect(m_pager, &TablePaginationBar::pageChanged, this, [this](int page) {
        m_state.testsView.page = page;
        m_page->setPage(page);
        refreshCounts();
    });

    connect(m_model, &TestsTableModel::selectionEdited, this, [this] {
        m_state.testsView.selectedIds = m_model->selectedIds();
        refreshCounts();
    });
    connect(&m_state, &TestManagementState::changed, this, [this] {
        refreshLists();
        refreshFailure();
        refreshRows();
    });
    refreshLists();
    refreshFailure();
    refreshRows();
}

bool TestsView::failedWithoutRows() const
{
    const auto &load = m_state.testsLoad();
    return load.status() == LoadStatus::failed && load.value().isEmpty();
}

void TestsView::refreshFailure()
{
    const auto &load = m_state.testsLoad();
    const QString error = load.error().value_or(StateView::defaultErrorText());
    if (m_state.showsBuiltInTests()) {
        // Shown while a retry runs too: the rows stay the examples until the list comes.
        QString text = QStringLiteral("The laboratory's tests could not be loaded. The tests below are built-in examples, "
                                      "not your laboratory's: they cannot be edited or deleted.");
        if (load.error())
            text += QLatin1Char('\n') + *load.error();
        m_failureBar->setText(text);
        m_failureBar->show();
    } else if (load.status() == LoadStatus::failed && !load.value().isEmpty()) {
        m_failureBar->setText(QStringLiteral("The tests could not be reloaded; the list shows what was loaded before.\n") + error);
        m_failureBar->show();
    } else {
        m_failureBar->hide();
    }
    // The body shows it in place of the empty panel (refreshCounts).
    if (failedWithoutRows())
        m_failed->setState(LoadStatus::failed, false, load.error());
}

bool TestsView::refusedAsBuiltIn(const TestModel &test)
{
    if (!test.isBuiltIn)
        return false;
    MessageBar::show(this, TestManagementState::kBuiltInRefusal, MessageBar::Kind::failure);
    return true;
}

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
    m_master = new QComboBox(bar);
    m_master->setObjectName(QStringLiteral("testsMasterFilter"));
    labelled(QStringLiteral("Filter by Test Master"), m_master, 3, 2);
    m_profile = new QComboBox(bar);
    m_profile->setObjectName(QStringLiteral("testsProfileFilter"));
    labelled(QStringLiteral("Filter by Test Profile"), m_profile, 5, 2);
    m_sampleType = new QComboBox(bar);
    m_sampleType->setObjectName(QStringLiteral("testsSampleTypeFilter"));
    labelled(QStringLiteral("Sample Type"), m_sampleType, 7, 2);
    for (QComboBox *combo : {m_master, m_profile, m_sampleType})
        combo->setMinimumContentsLength(10);
    auto *filter = button(QStringLiteral("Filter"), "teal", "testsFilterButton", bar);
    grid->addWidget(filter, 1, 9);
    auto *reset = button(QStringLiteral("Reset"), "outline", "testsResetButton", bar, QStringLiteral("refresh"), AppTheme::slate);
    grid->addWidget(reset, 1, 10);
    for (int c = 0; c < 9; ++c)
        grid->setColumnStretch(c, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *add = button(QStringLiteral("Add Test Parameter"), "teal", "addTestParameter", bar, QStringLiteral("add_circle"));
    auto *download = button(QStringLiteral("Download Excel"), "green", "downloadExcel", bar, QStringLiteral("download"), AppTheme::successInk);
    auto *upload = button(QStringLiteral("Upload Excel"), "blue", "uploadExcel", bar, QStringLiteral("cloud_upload"), AppTheme::blueInk);
    actions->addWidget(add);
    actions->addWidget(download);
    actions->addWidget(upload);
    grid->addLayout(actions, 2, 0, 1, 11);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.testsView.search = text;
        applyFilter();
    });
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
    if (tests != m_shownTests || packages != m_shownPackages || m_model->rowCount() != m_state.tests().size()) {
        m_shownTests = tests;
        m_shownPackages = packages;
        m_model->setRows(m_state.tests(), m_state.packages());
    }
    if (m_model->selectedIds() != m_state.testsView.selectedIds)
        m_model->setSelectedIds(m_state.testsView.selectedIds);
    applyFilter();
}

void TestsView::applyFilter()
{
    const auto &v = m_state.testsView;
    m_filter->setFilter({v.search, v.departmentFilter, v.packageFilter, v.sampleTypeFilter});
    m_page->setPage(v.page);
    refreshCounts();
}

void TestsView::refreshCounts()
{
    const auto &v = m_state.testsView;
    const int n = m_filter->rowCount();
    m_total->setText(QStringLiteral("Individual Diagnostic Tests & Parameters (Total: %1)").arg(n));
    const int selected = int(v.selectedIds.size());
    // The bulk delete counts only what it would delete: the selected tests the view shows,
    // never a built-in example.
    const int deletable = selected > 0 ? int(TestManagementState::laboratoryTests(m_state.selectedShownTests()).size()) : 0;
    m_bulkDelete->setVisible(deletable > 0);
    m_bulkDelete->setText(QStringLiteral("Delete Selected (%1)").arg(deletable));
    m_bulkDelete->setAccessibleName(m_bulkDelete->text());
    m_pageBox->setChecked(m_page->rowCount() > 0 && selected == m_page->rowCount());
    const QString tip = v.tableView ? QStringLiteral("Switch to Card View") : QStringLiteral("Switch to Table View");
    if (m_display->toolTip() != tip) {
        m_display->setIcon(Icons::icon(v.tableView ? QStringLiteral("grid_view") : QStringLiteral("table_rows"), AppTheme::teal));
        m_display->setToolTip(tip);
        m_display->setAccessibleName(tip);
    }
    // The cards are filled only once they are shown.
    if (!v.tableView && !m_cards->model())
        m_cards->setModel(m_page);
    m_body->setCurrentIndex(n == 0 ? (failedWithoutRows() ? 3 : 0) : v.tableView ? 1 : 2);
    m_pager->setVisible(n > 0);
    // The pager rebuilds its buttons on every state it is given.
    const std::pair<int, int> pager{n, m_page->shownPage()};
    if (pager != m_pagerShown) {
        m_pagerShown = pager;
        m_pager->setState(n, pager.second, TestsPageProxy::pageSize);
    }
    m_table->viewport()->update();
}

bool TestsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int row = m_table->currentRow();
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (row >= 0 && key == Qt::Key_Space) {
            toggleSelection(row);
            return true;
        }
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            openEdit(testAt(row));
            return true;
        }
        if (row >= 0 && key == Qt::Key_Delete) {
            auto run = confirmDelete(testAt(row));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TestsView::toggleSelection(int pageRow)
{
    const qint64 id = m_page->index(pageRow, 0).data(Model::TestIdRole).toLongLong();
    m_model->setSelected(id, !m_model->isSelected(id));
}

TestModel TestsView::testAt(int pageRow) const
{
    const QModelIndex filtered = m_page->mapToSource(m_page->index(pageRow, 0));
    const QModelIndex source = m_filter->mapToSource(filtered);
    return source.isValid() ? m_model->rows().at(source.row()) : TestModel();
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
    if (own.isEmpty() && m_state.showsBuiltInTests()) {
        MessageBar::show(this, QStringLiteral("The laboratory's tests are not loaded: there is nothing to export."),
                         MessageBar::Kind::failure);
        return;
    }
    TestExportDialog::open(this, own);
}

QCoro::Task<void> TestsView::confirmDelete(TestModel test)
{
    if (refusedAsBuiltIn(test))
        co_return;
    QPointer<TestsView> self(this);
    auto asking = StandardDialog::confirm(this, QStringLiteral("Delete Test Parameter?"),
                                          QStringLiteral("Are you sure you want to delete ") + test.name + QStringLiteral("?"),
                                          QStringLiteral("Delete"), QStringLiteral("delete"), true);
    const std::optional<bool> yes = co_await std::move(asking);
    if (!self || yes != true)
        co_return;
    auto deleting = m_state.deleteTest(test.id);
    const WriteOutcome outcome = co_await std::move(deleting);
    if (!self)
        co_return;
    if (outcome.done())
        MessageBar::show(this, QStringLiteral("Test Parameter deleted successfully."));
    else if (outcome.refused())
        MessageBar::show(this, outcome.refusalText(QStringLiteral("The test parameter was not deleted")), MessageBar::Kind::failure);
    else
        MessageBar::show(this, QStringLiteral("The server's answer did not arrive: ") + test.name
                                   + QStringLiteral(" may have been deleted. The list was reloaded."));
}

QCoro::Task<void> TestsView::confirmBulkDelete()
{
    QPointer<TestsView> self(this);
    const QList<TestModel> tests = TestManagementState::laboratoryTests(m_state.selectedShownTests());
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
    MessageBar::show(this, QString::number(result.deleted) + QStringLiteral(" Test Parameter(s) deleted successfully."));
    if (!result.refused.isEmpty())
        MessageBar::show(this, QStringLiteral("Not deleted: ") + result.refused.join(QStringLiteral("; ")), MessageBar::Kind::failure);
    if (!result.unknown.isEmpty())
        MessageBar::show(this, QStringLiteral("The server's answer did not arrive for ") + result.unknown.join(QStringLiteral(", "))
                                   + QStringLiteral(": they may have been deleted. The list was reloaded."));
}
