/*
 * Lists the loaded test masters in a CatalogueListFrame and opens the dialogs that add, rename,
 * delete and reorder. The desk provider holds the records; this view keeps no copy and rebuilds
 * its rows in refresh() whenever the search text or the desk's data changes. A row carries a
 * master's id, and its actions use that id to find the record in the desk again before they work
 * on it. Changes are sent through the desk, whose changed signal brings the view back to
 * refresh().
 */
#include "screens/catalogue/MastersView.h"

#include "models/CatalogRules.h"
#include "models/CountText.h"
#include "models/GivenText.h"
#include "providers/CatalogDeskProvider.h"
#include "screens/catalogue/CatalogueActions.h"
#include "screens/catalogue/CatalogueListFrame.h"
#include "screens/catalogue/NamedEntryForm.h"
#include "screens/catalogue/ReorderForm.h"
#include "widgets/AppStyle.h"
#include "widgets/MessageBar.h"
#include "widgets/StateView.h"
#include "widgets/PageScroll.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The order matters here: the list must exist before its search field can be fetched, and m_search
// must be set before refresh() reads it.
MastersView::MastersView(CatalogDeskProvider &desk, QWidget *parent) : QWidget(parent), m_desk(desk)
{
    setObjectName(QStringLiteral("mastersView"));
    // The view scrolls as a whole, so that what stands above the rows leaves them the height
    // of the page once scrolled past; its foot keeps room for the floating add button.
    QWidget *page = PageScroll(this, QStringLiteral("masters")).page;
    page->setProperty("addButtonFootRoom", true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    CatalogueListFrame::Setup setup;
    setup.objectName = QStringLiteral("mastersList");
    setup.accessibleName = QStringLiteral("Test masters");
    setup.headers = {QStringLiteral("Test Master / Department"), QStringLiteral("Mapped Tests"), QStringLiteral("Related Profiles")};
    // One share per header, in the same order, adding up to 1 (0.56 + 0.22 + 0.22).
    setup.weights = {0.56, 0.22, 0.22};
    setup.minTableWidth = 720;
    setup.selectable = false;
    setup.countText = QStringLiteral("Total: %1");
    // Each action works on the master its row lists, while the list still holds it.
    const auto onMaster = [this](std::function<void(const DepartmentModel &)> work) {
        // The id is resolved at the click, not when the row is built, so an id that has left the
        // desk's list does nothing. Returning right after the work keeps the loop from stepping on
        // through a list the work may have changed.
        return CatalogueListFrame::onRecord([this, work = std::move(work)](qint64 id) {
            for (const DepartmentModel &m : m_desk.masters().value())
                if (m.id == id)
                    return work(m);
        });
    };
    setup.actions = {
        {.key = QStringLiteral("edit"), .text = QStringLiteral("Edit Master"),
         .run = onMaster([this](const DepartmentModel &m) { NamedEntryForm::openMaster(this, m_desk, &m); })},
        {.key = QStringLiteral("profiles"), .text = QStringLiteral("Profile Order"),
         .run = onMaster([this](const DepartmentModel &m) { openProfileOrder(m); })},
        {.key = QStringLiteral("delete"), .text = QStringLiteral("Delete Master"), .tone = Tone::danger,
         .run = onMaster([this](const DepartmentModel &m) {
             if (const std::optional<RecordId> id = m.recordId())
                 auto task = CatalogueActions::deleteOne(this, m_desk, CatalogDeskProvider::Entry::TestMaster, *id,
                                                         QStringLiteral("Delete Test Master?"), QStringLiteral("Test Master deleted."));
         })}};
    m_list = new CatalogueListFrame(setup, page);
    column->addWidget(m_list, 1);
    // A master's counts are written when its row is first shown: of hundreds of masters a
    // page shows a few.
    m_list->model()->setCellWriter([](const CatalogTableModel::Row &row) {
        // The indexes follow refresh(): value 0 is the tests' count, value 1 the profiles' count,
        // and the cells 1 and 2 they fill are left empty there. For values {12, 3} the second
        // column counts 12 tests and the third 3 profiles. Changing the order in one place means
        // changing it in the other.
        QStringList cells = row.cells;
        cells[1] = CountText::of(row.values.value(0).toLongLong(), QStringLiteral("test mapped"), QStringLiteral("tests mapped"));
        cells[2] = CountText::of(row.values.value(1).toLongLong(), QStringLiteral("Profile"), QStringLiteral("Profiles"));
        return cells;
    });
    m_list->setSearch(QStringLiteral("masterSearch"), QStringLiteral("Search Test Master by name or description..."),
                      QStringLiteral("Search Test Master"));
    m_search = m_list->searchField();
    QPushButton *add = m_list->addSearchButton(QStringLiteral("Add Test Master"), QStringLiteral("addMaster"), QStringLiteral("primary"));

    // Filters on every change of the text, so no search button is needed.
    connect(m_search, &QLineEdit::textChanged, this, &MastersView::refresh);
    connect(add, &QPushButton::clicked, this, &MastersView::openAdd);
    connect(m_list, &CatalogueListFrame::retry, this, [this] { m_desk.reload(CatalogDeskProvider::Entry::TestMaster); });
    connect(&m_desk, &CatalogDeskProvider::changed, this, &MastersView::refresh);
    // The connections above answer later changes only; this call shows what the desk already
    // holds.
    refresh();
}

// Builds the whole row list anew from the desk in its own order, keeping the masters that match
// the search.
void MastersView::refresh()
{
    const QString search = m_search->text();
    QList<CatalogTableModel::Row> rows;
    for (const DepartmentModel &m : m_desk.masters().value()) {
        if (!CatalogRules::masterListed(m, search))
            continue;
        CatalogTableModel::Row row;
        // The same number that the row actions compare with when they look the master up again.
        row.id = m.id;
        row.name = m.name;
        // The counts are written from `values` when the row is first shown.
        row.cells = {m.name, QString(), QString()};
        row.values = {m.testsCount, m.profilesCount};
        row.details = {CatalogRules::masterDescription(m)};
        rows << row;
    }
    // Chosen by what the desk holds, not by the rows left over: five loaded masters with none
    // matching say that the search found nothing, while an empty desk says that none are
    // registered, even with a search typed.
    m_list->stateView()->setEmptyText(m_desk.masters().value().isEmpty() ? QStringLiteral("No laboratory departments registered.")
                                                                          : QStringLiteral("No laboratory departments match your search."));
    // The list gets the filtered rows together with the desk's own state of the masters; `rows` is
    // moved away and must not be read afterwards.
    m_list->show(std::move(rows), m_desk.masters());
}

// The null master asks the form for a new entry instead of a rename.
void MastersView::openAdd() { NamedEntryForm::openMaster(this, m_desk, nullptr); }

// Opens the order dialog only when the master and each of its profiles have a usable id. The first
// check that fails shows a message and leaves before any dialog opens, so a partial list is never
// offered.
void MastersView::openProfileOrder(const DepartmentModel &master)
{
    if (master.profiles.isEmpty()) {
        MessageBar::show(this, QStringLiteral("No test profiles mapped under %1 yet.").arg(master.name));
        return;
    }
    // Needed before the rows are built, because the save below is addressed by this id.
    const std::optional<RecordId> id = master.recordId();
    if (!id) {
        MessageBar::show(this, RecordId::reason(QStringLiteral("test master"), QStringLiteral("reordered")),
                         MessageBar::Kind::failure);
        return;
    }
    // The rows keep the order of master.profiles, which is the sequence the dialog starts from.
    QList<ReorderModel::Row> rows;
    for (const MasterProfile &p : master.profiles) {
        const std::optional<RecordId> profileId = p.recordId();
        if (!profileId) {
            // Saving an order without this row would leave it out of the stored sequence.
            MessageBar::show(this, QStringLiteral("A profile under %1 has no id the server can take; reload the list and try again.")
                                       .arg(master.name),
                             MessageBar::Kind::failure);
            return;
        }
        // The second line of a row: the price, then the offer if it is above zero. An offer of 0
        // leaves the price alone.
        QString detail = CatalogRules::priceText(p.price);
        if (p.offerPrice.isPositive())
            detail += QStringLiteral("  \u2022  Offer: ") + p.offerPrice.text(Money::Grouping::none);
        rows << ReorderModel::Row{*profileId, GivenText::orDashes(p.name), detail};
    }
    // The save callback outlives this call, so it takes the desk's address and a copy of the id,
    // and neither `master` nor the view. The desk must therefore outlive the dialog.
    CatalogDeskProvider *desk = &m_desk;
    ReorderForm::open(this, QStringLiteral("Reorder Profiles under %1").arg(master.name), CountText::of(rows.size(), QStringLiteral("Profile"), QStringLiteral("Profiles")),
                      rows, QStringLiteral("Drag or use Move Up / Move Down to set the display sequence for profiles."),
                      [desk, id = *id](QList<RecordId> ids) { return desk->storeProfileOrder(id, std::move(ids)); },
                      QStringLiteral("Profiles sequence updated successfully!"), QStringLiteral("Failed to save profile sequence."));
}
