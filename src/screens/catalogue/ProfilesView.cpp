#include "screens/catalogue/ProfilesView.h"

#include "models/CatalogRules.h"
#include "models/CountText.h"
#include "models/GivenText.h"
#include "providers/CatalogDeskProvider.h"
#include "screens/catalogue/CatalogueActions.h"
#include "screens/catalogue/CatalogueListFrame.h"
#include "screens/catalogue/ProfileForm.h"
#include "screens/catalogue/ProfileTestsDialog.h"
#include "screens/catalogue/ReorderForm.h"
#include "widgets/AppStyle.h"
#include "widgets/MessageBar.h"
#include "widgets/PageScroll.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const QString kNoOffer = QStringLiteral("\u2013 No Offer \u2013");

// The test-master filter lists every master, hundreds in a large laboratory. Sized to its
// contents, a combo box measures the text of every item for its size hint (and again for
// its minimum) as the page shows: this one is sized by a number of characters, the row
// giving it its share by its stretch. A longer name is cut short in the box; its list, when
// opened, is as wide as the longest name.
class MasterFilterBox : public QComboBox {
public:
    explicit MasterFilterBox(QWidget *parent) : QComboBox(parent)
    {
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(24);
        // Its items are lines of one font: the list takes the first one's height for all
        // rather than measuring each. Set before any item is added: the list is laid out
        // as the page first shows, popup or not, and would measure every master then.
        if (auto *popup = qobject_cast<QListView *>(view()))
            popup->setUniformItemSizes(true);
        QAbstractItemModel *items = model();
        const auto changed = [this] { m_widest = -1; };
        connect(items, &QAbstractItemModel::rowsInserted, this, changed);
        connect(items, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(items, &QAbstractItemModel::dataChanged, this, changed);
        connect(items, &QAbstractItemModel::modelReset, this, changed);
    }

protected:
    void showPopup() override
    {
        if (m_widest < 0) {
            const QFontMetrics metrics(view()->font());
            m_widest = 0;
            for (int i = 0, n = count(); i < n; ++i)
                m_widest = std::max(m_widest, metrics.horizontalAdvance(itemText(i)));
        }
        // The list's frame and padding, an item's margins and the scroll bar beside the text.
        view()->window()->setMinimumWidth(m_widest + 2 * view()->frameWidth() + view()->verticalScrollBar()->sizeHint().width() + 40);
        QComboBox::showPopup();
    }

private:
    // The widest item's text, measured when the list first opens after the items changed.
    int m_widest = -1;
};
} // namespace

ProfilesView::ProfilesView(CatalogDeskProvider &desk, QWidget *parent) : QWidget(parent), m_desk(desk)
{
    setObjectName(QStringLiteral("profilesView"));
    // The view scrolls as a whole, so that what stands above the rows leaves them the height
    // of the page once scrolled past; its foot keeps room for the floating add button.
    QWidget *page = PageScroll(this, QStringLiteral("profiles")).page;
    page->setProperty("addButtonFootRoom", true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    CatalogueListFrame::Setup setup;
    setup.objectName = QStringLiteral("profilesList");
    setup.accessibleName = QStringLiteral("Test profiles");
    setup.headers = {QStringLiteral("Profile Name"), QStringLiteral("Included Tests"), QStringLiteral("Selected Test Master"),
                     QStringLiteral("Standard Price (₹)"), QStringLiteral("Offer Price (₹)")};
    setup.weights = {0.30, 0.14, 0.22, 0.17, 0.17};
    setup.minTableWidth = 980;
    setup.countText = QStringLiteral("All Test Profiles (Total: %1)");
    setup.emptyText = QStringLiteral("No test profiles or health packages found.");
    // Each action works on the profile its row lists, while the list still holds it.
    const auto onProfile = [this](std::function<void(const TestPackageModel &)> work) {
        return CatalogueListFrame::onRecord([this, work = std::move(work)](qint64 id) {
            if (const TestPackageModel *p = profile(id))
                work(*p);
        });
    };
    setup.actions = {
        {.key = QStringLiteral("edit"), .text = QStringLiteral("Edit Profile"),
         .run = onProfile([this](const TestPackageModel &p) { ProfileForm::openEdit(this, m_desk, p); })},
        {.key = QStringLiteral("tests"), .text = QStringLiteral("View Tests"),
         .run = onProfile([this](const TestPackageModel &p) { openTests(p); })},
        {.key = QStringLiteral("order"), .text = QStringLiteral("Test Order"),
         .run = onProfile([this](const TestPackageModel &p) { openOrder(p); })},
        {.key = QStringLiteral("delete"), .text = QStringLiteral("Delete"), .tone = Tone::danger,
         .run = onProfile([this](const TestPackageModel &p) {
             if (const std::optional<RecordId> id = p.recordId())
                 auto task = CatalogueActions::deleteOne(this, m_desk, CatalogDeskProvider::Entry::TestProfile, *id,
                                                         QStringLiteral("Delete Test Profile?"),
                                                         QStringLiteral("Test Profile deleted successfully."));
         })}};
    m_list = new CatalogueListFrame(setup, page);
    column->addWidget(m_list, 1);
    // The list's search row holds the view's filter and buttons beside the field.
    m_list->setSearch(QStringLiteral("profileSearch"), QStringLiteral("Search by profile name..."), QStringLiteral("Search Profile Name"));
    m_search = m_list->searchField();
    QHBoxLayout *row = m_list->searchRow();
    QWidget *bar = row->parentWidget();
    row->setStretchFactor(m_search, 5);
    m_master = new MasterFilterBox(bar);
    m_master->setObjectName(QStringLiteral("profileMasterFilter"));
    m_master->setAccessibleName(QStringLiteral("Filter by Test Master"));
    row->insertWidget(1, m_master, 4);
    // "Reset" before the add button, as on the other catalogue lists.
    m_reset = m_list->addSearchButton(QStringLiteral("Reset"), QStringLiteral("resetProfileFilters"), QStringLiteral("outline"));
    m_add = m_list->addSearchButton(QStringLiteral("Add Profile"), QStringLiteral("addProfile"), QStringLiteral("primary"));

    // A profile's counts and prices are written when its row is first shown: of thousands
    // of profiles a page shows a few.
    m_list->model()->setCellWriter([](const CatalogTableModel::Row &row) {
        QStringList cells = row.cells;
        cells[1] = CountText::of(row.values.value(0).toLongLong(), QStringLiteral("Test"), QStringLiteral("Tests"));
        cells[3] = CatalogRules::priceText(row.values.value(1).value<Money>());
        const QVariant offer = row.values.value(2);
        cells[4] = offer.isValid() ? offer.value<Money>().text(Money::Grouping::none) : kNoOffer;
        return cells;
    });

    connect(m_search, &QLineEdit::textChanged, this, &ProfilesView::refresh);
    connect(m_master, &QComboBox::activated, this, &ProfilesView::refresh);
    connect(m_add, &QPushButton::clicked, this, &ProfilesView::openAdd);
    connect(m_reset, &QPushButton::clicked, this, [this] {
        m_search->clear();
        m_master->setCurrentIndex(0);
        refresh();
    });
    connect(m_list, &CatalogueListFrame::retry, this, [this] { m_desk.reload(CatalogDeskProvider::Entry::TestProfile); });
    connect(m_list, &CatalogueListFrame::deleteSelected, this, [this](const QList<RecordId> &ids) {
        auto task = CatalogueActions::deleteSelected(this, m_desk, CatalogDeskProvider::Entry::TestProfile, m_list, ids,
                                                     QStringLiteral("Delete %1 Test Profiles?"), QStringLiteral("Test Profile(s)"));
    });
    connect(&m_desk, &CatalogDeskProvider::changed, this, [this] {
        fillMasters();
        refresh();
    });
    fillMasters();
    refresh();
}

void ProfilesView::fillMasters()
{
    // The master choices follow the loaded masters, which only the desk changes, not a
    // keystroke; the choice stays by id.
    const QVariant chosen = m_master->currentData();
    const QSignalBlocker block(m_master);
    m_master->clear();
    m_master->addItem(QStringLiteral("-- All Test Masters --"));
    for (const DepartmentModel &m : m_desk.masters().value())
        m_master->addItem(QStringLiteral("%1 (%2)").arg(m.name, CountText::of(m.profilesCount, QStringLiteral("Profile"), QStringLiteral("Profiles"))), m.id);
    const int at = chosen.isValid() ? m_master->findData(chosen) : 0;
    m_master->setCurrentIndex(std::max(0, at));
}

void ProfilesView::refresh()
{
    const QVariant filterValue = m_master->currentData();
    const std::optional<qint64> filter = filterValue.isValid() ? std::optional<qint64>(filterValue.toLongLong()) : std::nullopt;
    const QString search = m_search->text();
    const QList<DepartmentModel> &masters = m_desk.masters().value();

    const QString general = QStringLiteral("General");
    QList<CatalogTableModel::Row> rows;
    rows.reserve(m_desk.profiles().value().size());
    for (const TestPackageModel &p : m_desk.profiles().value()) {
        if (!CatalogRules::profileListed(p, search, filter, masters))
            continue;
        CatalogTableModel::Row row;
        row.id = p.id;
        row.name = p.name;
        // The tests' count and the prices are written from `values` when shown.
        row.cells = {GivenText::orDashes(p.name), QString(), p.departmentName.value_or(general), QString(), QString()};
        row.values = {qint64(p.tests.size()), QVariant::fromValue(p.originalPrice()),
                      p.hasOffer() ? QVariant::fromValue(p.offerPrice) : QVariant()};
        row.details = {p.description.value_or(QString())};
        rows.append(std::move(row));
    }
    m_list->show(std::move(rows), m_desk.profiles());
}

const TestPackageModel *ProfilesView::profile(qint64 id) const
{
    for (const TestPackageModel &p : m_desk.profiles().value())
        if (p.id == id)
            return &p;
    return nullptr;
}

void ProfilesView::openAdd() { ProfileForm::openAdd(this, m_desk); }

void ProfilesView::openTests(const TestPackageModel &profile)
{
    if (profile.tests.isEmpty()) {
        MessageBar::show(this, QStringLiteral("No test parameters in profile \"%1\".").arg(GivenText::orDashes(profile.name)), MessageBar::Kind::success);
        return;
    }
    const TestPackageModel copy = profile;
    QPointer<ProfilesView> self(this);
    ProfileTestsDialog::open(this, profile, [self, copy] {
        if (self)
            self->openOrder(copy);
    });
}

void ProfilesView::openOrder(const TestPackageModel &profile)
{
    if (profile.tests.isEmpty()) {
        MessageBar::show(this, QStringLiteral("No test parameters included in profile \"%1\".").arg(GivenText::orDashes(profile.name)));
        return;
    }
    const std::optional<RecordId> id = profile.recordId();
    if (!id) {
        MessageBar::show(this, RecordId::reason(QStringLiteral("test profile"), QStringLiteral("reordered")),
                         MessageBar::Kind::failure);
        return;
    }
    QList<ReorderModel::Row> rows;
    for (const TestModel &t : profile.tests) {
        const std::optional<RecordId> testId = t.recordId();
        if (!testId) {
            // Saving an order without this test would leave it out of the stored sequence.
            MessageBar::show(this, QStringLiteral("A test in \"%1\" has no id the server can take, so its order "
                                                  "cannot be saved; reload the list and try again.")
                                       .arg(GivenText::orDashes(profile.name)),
                             MessageBar::Kind::failure);
            return;
        }
        const QString range = t.normalRange.value_or(QString());
        const QString unit = t.unit.value_or(QString());
        const QString detail = range.isEmpty() && unit.isEmpty()
                                   ? QString()
                                   : QStringLiteral("Range: %1 %2").arg(range.isEmpty() ? QStringLiteral("-") : range, unit).trimmed();
        rows << ReorderModel::Row{*testId, t.name, detail};
    }
    CatalogDeskProvider *desk = &m_desk;
    ReorderForm::open(this, QStringLiteral("Reorder Tests: %1").arg(GivenText::orDashes(profile.name)),
                      QStringLiteral("%1 test parameters").arg(profile.tests.size()), rows,
                      QStringLiteral("Drag items or use arrow buttons to arrange test order for bookings & reports."),
                      [desk, id = *id](QList<RecordId> ids) { return desk->storeTestOrder(id, std::move(ids)); },
                      QStringLiteral("Test parameters reordered successfully!"), QStringLiteral("Failed to save test order"));
}
