/*
 * Presents the doctors held by DoctorsProvider as a searchable, paged list, in table or card form,
 * and starts the profile, payout, edit, add and delete flows. Data runs one way: the provider's
 * changed signal leads to refresh(), which recomputes the totals and chips and hands the rows to
 * the table model; filter and page proxies then narrow what is shown. User actions run the other
 * way, from a row index through doctorAt() to a copied doctor and on to a sheet or dialog, so no
 * action edits the rows directly. The layout follows the width until a view is chosen, after which
 * that choice holds. The provider is kept by reference and must outlive the page.
 */
#include "screens/doctors/DoctorsScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/DoctorsTableModel.h"
#include "models/ListFilterProxy.h"
#include "models/ListPageProxy.h"
#include "models/ListRoles.h"
#include "providers/DoctorsProvider.h"
#include "screens/doctors/DoctorCard.h"
#include "screens/doctors/DoctorFormSheet.h"
#include "screens/doctors/DoctorPayoutSheet.h"
#include "screens/doctors/DoctorProfileSheet.h"
#include "screens/directory/DirectoryFrame.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"
#include "widgets/list/TitleDetailDelegate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

} // namespace

// The order of the steps counts: header and tiles are built first, then the list is set up, then
// the signals are connected, and only then do refresh() and followWidth() run, as both use what
// came before.
DoctorsScreen::DoctorsScreen(DoctorsProvider &doctors, QWidget *parent)
    : DirectoryScreen(parent), m_doctors(doctors), m_model(new DoctorsTableModel(this))
{
    setObjectName(QStringLiteral("doctorsScreen"));
    setAccessibleName(QStringLiteral("Referring Doctors Directory"));
    // The totals stand above the list, over every doctor whatever the chip or search.
    m_list = DirectoryFrame::build(this, {buildHeader(this), buildTiles(this)}, &m_scroll);
    // `m_scroll` is filled in by DirectoryFrame::build through the pointer passed to it, so it
    // can't be used earlier.
    m_scroll->setObjectName(QStringLiteral("doctorsScroll"));
    m_list->setObjectName(QStringLiteral("doctorsList"));

    m_list->searchField()->setObjectName(QStringLiteral("doctorsSearch"));
    m_list->setSearchHint(QStringLiteral("Search doctor by name, clinic, specialization or phone..."), QStringLiteral("Search doctors"));
    m_list->refreshButton()->setToolTip(QStringLiteral("Reload the doctors (F5)"));
    // The strip starts without chips; refresh() supplies them once the specializations are known.
    m_list->setChips({}, QStringLiteral("Specializations"), QStringLiteral("doctorChip_"));
    m_list->countLabel()->setObjectName(QStringLiteral("doctorsCount"));
    m_list->setCountText([](int count) { return DoctorRules::countLine(count); });
    m_list->stateView()->setObjectName(QStringLiteral("doctorsState"));
    m_list->setEmptyText(QStringLiteral("No referring doctors found.\nClick \"+\" (Add Doctor) to register a referring doctor."));
    m_list->pager()->setObjectName(QStringLiteral("doctorsPager"));
    m_list->setModel(m_model, DoctorsTableModel::Position);
    // The catalogue's first load brings the doctors; the page asks only when it has none.
    m_list->setLoader([this] { auto load = m_doctors.fetchDoctors(); },
                      [this] {
                          // The task is not awaited. Rows reach the model through refresh() alone,
                          // so this only has to start the load.
                          if (m_doctors.doctors().isEmpty())
                              auto load = m_doctors.fetchDoctors();
                      });

    m_fab = DirectoryFrame::addRoundButton(m_list, QStringLiteral("doctorsFab"), QStringLiteral("Add Doctor"), [this] { openAddForm(); });

    RecordTableView *table = m_list->table();
    table->setObjectName(QStringLiteral("doctorsTable"));
    table->setAccessibleName(QStringLiteral("Referring doctors"));
    DirectoryFrame::setHeadingLook(table);
    table->setItemDelegateForColumn(DoctorsTableModel::Position, new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::inkSecondary, table));
    table->setItemDelegateForColumn(DoctorsTableModel::Name, new TitleDetailDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink,
                                                                                     AppTheme::font(11.5), AppTheme::muted, table));
    table->setItemDelegateForColumn(DoctorsTableModel::Clinic, new RecordItemDelegate(AppTheme::font(12.5), AppTheme::inkSecondary, table));
    table->setItemDelegateForColumn(DoctorsTableModel::Contact, new RecordItemDelegate(AppTheme::font(12.5), AppTheme::inkSecondary, table));
    table->setItemDelegateForColumn(DoctorsTableModel::Commission, new PillDelegate(AppTheme::font(11, QFont::Bold), table));
    table->setItemDelegateForColumn(DoctorsTableModel::Unpaid, new PillDelegate(AppTheme::font(11, QFont::Bold), table));
    // The rule is a static function of the available width, so the table can ask for it again
    // without needing the page.
    table->setColumnWidthRule(&DoctorsScreen::columnWidths);

    // Enter or a double click opens the profile, and so does a click on the name; the
    // context menu (or the menu key) offers every action of the row. Each acts on a copy of
    // the row's doctor: it may reload the list under the row. A doctor the server sent without an id can be viewed, not paid, edited or deleted: each
    // of those writes names the doctor's id. The greyed actions say why.
    const auto onDoctor = [this](void (DoctorsScreen::*act)(const DoctorModel &)) {
        // Turns a member function into a callback taking a row index. An index with no doctor
        // behind it does nothing.
        return [this, act](const QModelIndex &row) {
            if (const DoctorModel *doctor = doctorAt(row))
                (this->*act)(DoctorModel(*doctor));
        };
    };
    const auto listed = [this](const QModelIndex &row) { return doctorAt(row) != nullptr; };
    // Wraps an action so that it is enabled only for a doctor with a record id, and supplies the
    // words explaining a greyed one. The words are empty when there is nothing to explain. `text`
    // is captured by copy because the action itself is returned from here.
    const auto needingId = [this](RowActions::Action action) {
        action.enabled = [this](const QModelIndex &row) {
            const DoctorModel *doctor = doctorAt(row);
            return doctor && DoctorRules::hasRecordId(*doctor);
        };
        action.words = [this, text = action.text](const QModelIndex &row) {
            const DoctorModel *doctor = doctorAt(row);
            return !doctor || DoctorRules::hasRecordId(*doctor) ? QString() : DoctorRules::unavailableActionText(text);
        };
        return action;
    };
    // A payout is also checked against the unpaid balance: without it the action is greyed.
    const auto payable = [this](RowActions::Action action) {
        // Both functions look the doctor up afresh on each call, so after a reload the action
        // follows the new balance and not the one at the time the menu was set up.
        action.enabled = [this](const QModelIndex &row) {
            const DoctorModel *doctor = doctorAt(row);
            return doctor && DoctorRules::canPay(*doctor);
        };
        action.words = [this, text = action.text](const QModelIndex &row) {
            const DoctorModel *doctor = doctorAt(row);
            return doctor ? DoctorRules::payUnavailableText(*doctor, text) : QString();
        };
        return action;
    };
    // View needs just a row with a doctor; the other three go through the wrappers above. The
    // enabled state only guards the menu and buttons: the page's own methods check again, because
    // they are public and can be reached by other ways.
    m_actions = new RowActions({{QStringLiteral("view"), QStringLiteral("View"), {}, QStringLiteral("visibility"), Tone::info,
                                 onDoctor(&DoctorsScreen::openProfile), DoctorCard::view, listed},
                                payable({QStringLiteral("pay"), QStringLiteral("Pay Commission"), {}, QStringLiteral("payments"),
                                         Tone::success, onDoctor(&DoctorsScreen::openPayout), DoctorCard::pay}),
                                needingId({QStringLiteral("edit"), QStringLiteral("Edit"), {}, QStringLiteral("edit"), Tone::info,
                                           onDoctor(&DoctorsScreen::openEdit), DoctorCard::edit}),
                                needingId({QStringLiteral("delete"), QStringLiteral("Delete"), {}, QStringLiteral("delete"),
                                           Tone::danger, onDoctor(&DoctorsScreen::confirmDelete), DoctorCard::remove})},
                               this);
    m_list->setRowActions(m_actions, DoctorsTableModel::Actions);
    m_actions->setLinkColumn(DoctorsTableModel::Name);

    DirectoryFrame::setCards(m_list, *m_actions, m_model, &DoctorCard::setDoctor, QStringLiteral("doctors"), 12);
    // Another search or chip starts on its first page.
    connect(m_list->searchField(), &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model->setSearch(text);
        m_list->pages()->setRequestedPage(1);
    });
    connect(m_list, &ListPage::chipChanged, this, [this] { m_list->pages()->setRequestedPage(1); });
    connect(m_list, &ListPage::viewModeChanged, this, [this](ViewMode mode) {
        // A change made by followWidth() arrives here too. Without the flag it would be stored as
        // the user's choice, and the first automatic switch would stop the page from following the
        // width.
        if (!m_followingWidth)
            m_viewMode = mode;
    });

    connect(&m_doctors, &DoctorsProvider::changed, this, &DoctorsScreen::refresh);
    // Shows what the provider already holds; otherwise the totals and rows would stay blank until
    // its next change.
    refresh();
    // Gives a first view only. The page may not be in its final window yet, so resizeEvent()
    // decides again.
    followWidth();
}

DoctorsScreen::~DoctorsScreen() = default;

// The first and last columns are fixed at 38 and 140, together 178; the rest is shared in 13 + 8 +
// 8 + 10 + 8 = 47 parts. With 1118 available, r is 940 / 47 = 20 and the widths are 38, 260, 160,
// 160, 200, 160 and 140, again 1118. Below minTableWidth the sum stays at 840, wider than the
// space given. Changing a fixed width or a share means changing 178 or 47 as well.
QList<qreal> DoctorsScreen::columnWidths(qreal available)
{
    const qreal w = std::max<qreal>(minTableWidth, available);
    const qreal r = (w - 178) / 47.0;
    return {38, 13 * r, 8 * r, 8 * r, 10 * r, 8 * r, 140};
}

// Translates the list's internal key back: both the "all" key and an empty chip read as "All".
QString DoctorsScreen::selectedSpecialization() const
{
    const QString chip = m_list->chip();
    return chip == ListFilterProxy::allChip || chip.isEmpty() ? QStringLiteral("All") : chip;
}

QString DoctorsScreen::searchQuery() const { return m_list->searchField()->text(); }

// An explicit choice wins at any width. Otherwise the whole window is measured, not this page: 900
// gives the table, 899 the cards.
ViewMode DoctorsScreen::effectiveView() const
{
    if (m_viewMode)
        return *m_viewMode;
    return window()->width() >= 900 ? ViewMode::Table : ViewMode::Cards;
}

// Reads the filter proxy, which stands before paging, and maps each row back to the model. The
// order is therefore that of the filter, and rows without a record are skipped.
QList<DoctorModel> DoctorsScreen::shownDoctors() const
{
    QList<DoctorModel> shown;
    const ListFilterProxy *filter = m_list->filter();
    for (int row = 0; row < filter->rowCount(); ++row)
        if (const DoctorModel *doctor = m_model->recordAt(filter->mapToSource(filter->index(row, 0)).row()))
            shown << *doctor;
    return shown;
}

// Takes an index of the current page, not of the model. The result may be null, and callers either
// use it at once or copy the doctor before acting.
const DoctorModel *DoctorsScreen::doctorAt(const QModelIndex &pageIndex) const
{
    return DirectoryFrame::recordAt(m_list, m_model, pageIndex);
}

QWidget *DoctorsScreen::buildHeader(QWidget *parent)
{
    m_back = new QToolButton();
    m_back->setObjectName(QStringLiteral("doctorsBack"));
    m_back->setAccessibleName(QStringLiteral("Back"));
    m_back->setToolTip(QStringLiteral("Back"));
    m_back->setIcon(Icons::icon(QStringLiteral("chevron_left"), AppTheme::surface));
    m_back->setIconSize(QSize(26, 26));
    m_back->setAutoRaise(true);
    // An explicit hide keeps the button hidden when its parent is shown; setPushed() is what
    // reveals it.
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, [this] { Router::pop(this); });
    return DirectoryFrame::headerBand(parent, QStringLiteral("doctorsHeader"), m_back, -1, QStringLiteral("Referring Doctors Directory"),
                                      QStringLiteral("Manage doctors, commissions, payouts, and referral stats seamlessly."));
}

// Builds the four total tiles with empty values; refresh() fills them in.
QWidget *DoctorsScreen::buildTiles(QWidget *parent)
{
    auto *block = new QWidget(parent);
    m_tileGrid = new QGridLayout(block);
    m_tileGrid->setContentsMargins(0, 0, 0, 0);
    m_tileGrid->setSpacing(12);
    // The order is a contract with refresh(), which writes the values by index and repeats the
    // labels for the accessible names. Reordering here alone would put figures under the wrong
    // caption.
    const QList<std::pair<QString, QString>> tiles{{QStringLiteral("groups"), QStringLiteral("Total Doctors")},
                                                   {QStringLiteral("send"), QStringLiteral("Total Referrals")},
                                                   {QStringLiteral("pending"), QStringLiteral("Unpaid Due")},
                                                   {QStringLiteral("verified"), QStringLiteral("Total Settled")}};
    for (const auto &[icon, label] : tiles) {
        auto *tile = new QFrame(block);
        tile->setObjectName(QStringLiteral("doctorsTile"));
        AppStyle::setStyleProperty(tile, "surface", QStringLiteral("directoryTile"));
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        auto *mark = new QLabel(tile);
        mark->setPixmap(Icons::pixmap(icon, AppTheme::primary, 26, devicePixelRatioF()));
        row->addWidget(mark);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(0);
        auto *value = new QLabel(tile);
        AppStyle::setTextRole(value, AppTheme::TextRole::heading, 20, QFont::Bold);
        texts->addWidget(value);
        texts->addWidget(AppStyle::label(label, AppTheme::TextRole::caption, tile));
        row->addLayout(texts, 1);
        // The two lists grow in step, so index i names a tile and its value label in both.
        m_tiles << tile;
        m_tileValues << value;
    }
    arrangeTiles();
    return block;
}

// Lays the tiles in one row of four or two rows of two. The 32 is taken off the page's width
// first, so 632 still gives one row and 631 gives two.
void DoctorsScreen::arrangeTiles()
{
    if (!m_tileGrid)
        return;
    const bool oneRow = width() - 32 >= 600;
    for (int i = 0; i < m_tiles.size(); ++i) {
        // Only the layout's item is taken out; the tile itself lives on as a child of the block
        // and is placed anew below.
        m_tileGrid->removeWidget(m_tiles[i]);
        if (oneRow)
            m_tileGrid->addWidget(m_tiles[i], 0, i);
        else
            m_tileGrid->addWidget(m_tiles[i], i / 2, i % 2);
    }
}

// The one place where the provider's state becomes what the page shows, run at construction and on
// every change. It derives everything from the full list, so running it again without a change is
// harmless.
void DoctorsScreen::refresh()
{
    const QList<DoctorModel> &all = m_doctors.doctors();
    const DoctorRules::Totals totals = DoctorRules::totals(all);
    m_tileValues[0]->setText(QString::number(totals.doctors));
    m_tileValues[1]->setText(QString::number(totals.referrals));
    m_tileValues[2]->setText(totals.unpaid.text());
    m_tileValues[3]->setText(totals.paid.text());
    const QStringList labels{QStringLiteral("Total Doctors"), QStringLiteral("Total Referrals"), QStringLiteral("Unpaid Due"), QStringLiteral("Total Settled")};
    // The accessible names contain the figures, so they have to be rewritten with every new value.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setAccessibleName(labels[i] + QStringLiteral(": ") + m_tileValues[i]->text());

    // One chip a specialization the doctors have, "All" first.
    const QStringList chips = m_doctors.availableSpecializations();
    // The strip is replaced only when the specializations differ, so an ordinary reload leaves the
    // chips as they are.
    if (chips != m_shownChips) {
        m_shownChips = chips;
        QList<ListPage::Chip> strip;
        for (const QString &chip : chips)
            strip << ListPage::Chip{chip == QLatin1String("All") ? ListFilterProxy::allChip : chip, chip};
        // The model gets the specializations without the leading "All". From "All", "Cardiology",
        // "ENT" the strip shows three chips and the model receives two; this relies on "All"
        // coming first.
        m_model->setChips(chips.mid(1));
        m_list->replaceChips(strip);
    }
    // The rows are kept by doctor: selection, current row, cards and scroll stay on them.
    m_model->setRows(all);
    m_list->setState(m_doctors.doctorsLoad());
}

// Accepts the visible wording, so "All" is first turned into the list's own key.
void DoctorsScreen::selectChip(const QString &chip)
{
    const QString key = chip == QLatin1String("All") ? ListFilterProxy::allChip : chip;
    m_list->setChip(key);
    // A specialization no doctor has (yet) has no chip to check; it still narrows the list,
    // to nobody.
    if (m_list->chip() != key) {
        // The filter is set directly here, and the return to page 1 has to be made by hand too.
        m_list->filter()->setChip(key);
        m_list->pages()->setRequestedPage(1);
    }
}

// The choice is stored before the list is told, so it counts even when the list already shows that
// view. From then on followWidth() returns at once; nothing in this class clears the choice.
void DoctorsScreen::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    m_list->setViewMode(mode);
}

void DoctorsScreen::followWidth()
{
    if (m_viewMode)
        return;
    // Raised only around the call, so the viewModeChanged handler can tell this switch from the
    // user's.
    m_followingWidth = true;
    m_list->setViewMode(effectiveView());
    m_followingWidth = false;
}

void DoctorsScreen::openAddForm() { DoctorFormSheet::open(this, m_doctors); }

bool DoctorsScreen::refusesWithoutId(const DoctorModel &doctor)
{
    if (DoctorRules::hasRecordId(doctor))
        return false;
    MessageBar::show(this, DoctorRules::noRecordIdText(doctor), MessageBar::Kind::failure);
    return true;
}

// The callback carries the doctor as copied on opening, so the payout starts from the balance the
// profile showed, even if the list was reloaded in between. The guarded pointer covers a page that
// is gone by the time the callback runs.
void DoctorsScreen::openProfile(const DoctorModel &doctor)
{
    QPointer<DoctorsScreen> self(this);
    DoctorProfileSheet::open(this, doctor, [self, doctor] {
        if (self)
            self->openPayout(doctor);
    });
}

// Reached from the row action and from the profile's pay button, so the record id and the balance
// are both checked here before the sheet opens.
void DoctorsScreen::openPayout(const DoctorModel &doctor)
{
    if (refusesWithoutId(doctor))
        return;
    // No payout is checked against a balance not known.
    if (!doctor.unpaidCommission.known()) {
        MessageBar::show(this, DoctorRules::unpaidNotKnownText(doctor), MessageBar::Kind::failure);
        return;
    }
    DoctorPayoutSheet::open(this, m_doctors, doctor);
}

void DoctorsScreen::openEdit(const DoctorModel &doctor)
{
    // The same form serves for adding; handing it a doctor makes it an edit.
    if (!refusesWithoutId(doctor))
        DoctorFormSheet::open(this, m_doctors, doctor);
}

// Asks first, then deletes, then reports. The row is not removed here: it goes when the provider's
// list changes. The doctor is copied into the callbacks, so its name is still there for the final
// message.
void DoctorsScreen::confirmDelete(const DoctorModel &doctor)
{
    if (refusesWithoutId(doctor))
        return;
    QPointer<DoctorsScreen> self(this);
    StandardDialog::openConfirm(
        this, QStringLiteral("Delete Doctor Record?"),
        QStringLiteral("Are you sure you want to delete referring doctor \"") + doctor.name
            + QStringLiteral("\"? This action cannot be undone."),
        QStringLiteral("Delete"), QStringLiteral("delete"), true, [self, doctor](std::optional<bool> yes) {
            const std::optional<RecordId> id = doctor.recordId();
            // No answer counts as no. The page and the id are tested again because the dialog
            // answers later, when the page may already have been closed.
            if (!yes.value_or(false) || !self || !id)
                return;
            DoctorsProvider *doctors = &self->m_doctors;
            // The page is the context object: if it is destroyed before the server answers, the
            // callback is not run and no message is shown.
            QCoro::connect(doctors->removeDoctor(*id), self.data(), [self, doctor](const WriteOutcome &outcome) {
                if (self)
                    WriteOutcomeBar::show(self, outcome, DoctorRules::deleteWords(doctor.name));
            });
        });
}

// The tiles go by the page's width and the view by the window's, so each is worked out anew on
// every resize.
void DoctorsScreen::resizeEvent(QResizeEvent *event)
{
    DirectoryScreen::resizeEvent(event);
    arrangeTiles();
    followWidth();
}

void DoctorsScreen::setPushed(bool pushed)
{
    m_pushed = pushed;
    m_back->setVisible(pushed);
}

// Escape takes the page off only while it is pushed; inside the frame the key goes to the base
// class like any other. The early return keeps a handled Escape from being processed a second
// time.
void DoctorsScreen::keyPressEvent(QKeyEvent *event)
{
    if (m_pushed && event->key() == Qt::Key_Escape) {
        Router::pop(this);
        return;
    }
    DirectoryScreen::keyPressEvent(event);
}
