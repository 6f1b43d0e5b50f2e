/*
 * Lists the specimen sample types with a tone-coloured name chip, a container guide and a count of
 * associated tests, under two summary figures. The constructor builds the figures, the list frame
 * and its actions once; refresh() then rebuilds all rows from the desk provider whenever the
 * provider changes or the search text does. The view keeps no copy of the records: row actions
 * carry an id and look the record up in the provider again. Adding and editing share one form, and
 * deleting goes through the shared catalogue actions.
 */
#include "screens/catalogue/SampleTypesView.h"

#include "models/CatalogRules.h"
#include "models/CountText.h"
#include "models/GivenText.h"
#include "providers/CatalogDeskProvider.h"
#include "screens/catalogue/CatalogueActions.h"
#include "screens/catalogue/CatalogueListFrame.h"
#include "screens/catalogue/NamedEntryForm.h"
#include "widgets/AppStyle.h"
#include "widgets/FigureStrip.h"
#include "widgets/StateView.h"
#include "widgets/StatusPill.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/PageScroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// What the kind of a sample says on its chip: blood red, urine amber, swab blue, serum green.
Tone chipTone(const SampleTypeModel &type)
{
    switch (CatalogRules::sampleTone(type)) {
    case CatalogRules::SampleTone::Blood:
        return Tone::danger;
    case CatalogRules::SampleTone::Urine:
        return Tone::warning;
    case CatalogRules::SampleTone::Swab:
        return Tone::info;
    case CatalogRules::SampleTone::Serum:
        return Tone::success;
    // Other leaves the switch for the neutral tone below. Without a default label, a compiler can
    // warn when a new SampleTone is not handled here.
    case CatalogRules::SampleTone::Other:
        break;
    }
    return Tone::neutral;
}

// The name's chip at the start of its cell, where the name is read, not centred.
class LeadingChipDelegate : public PillDelegate {
public:
    using PillDelegate::PillDelegate;

protected:
    // Narrows the cell to the width of the pill and lets the base class paint in that, so the pill
    // starts at the cell's left edge. In a cell 300 wide, a pill of 90 gets a rectangle 90 wide;
    // one that needs 350 is held to 300 and does not run into the next column. The option is
    // const, so a copy is changed.
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem left(option);
        const QSize size = pillSize(m_font, index.data(ListRoles::PillText).toString()).boundedTo(option.rect.size());
        left.rect.setWidth(size.width());
        PillDelegate::paintContent(painter, left, index);
    }
};

} // namespace

SampleTypesView::SampleTypesView(CatalogDeskProvider &desk, QWidget *parent) : QWidget(parent), m_desk(desk)
{
    setObjectName(QStringLiteral("sampleTypesView"));
    // The view scrolls as a whole, so that what stands above the rows leaves them the height
    // of the page once scrolled past; its foot keeps room for the floating add button.
    QWidget *page = PageScroll(this, QStringLiteral("sampleTypes")).page;
    page->setProperty("addButtonFootRoom", true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_figures = new FigureStrip(this);
    m_figures->setObjectName(QStringLiteral("sampleTypesFigures"));
    m_figures->setTextSizes(13, 26);
    // The order here matters: refresh() sets the values by position, figure 0 for the sample types
    // and figure 1 for the tests. Each value label is named after its card, as in
    // sampleTypesFigureValue.
    for (const auto &[name, title] : {std::pair{QStringLiteral("sampleTypesFigure"), QStringLiteral("Specimen Sample Types")},
                                      std::pair{QStringLiteral("specimenTestsFigure"), QStringLiteral("Tests Configured with Specimen")}}) {
        FigureCard *card = m_figures->addFigure(title, AppTheme::ink);
        card->setObjectName(name);
        card->setValueInk();
        card->valueLabel()->setObjectName(name + QStringLiteral("Value"));
    }
    column->addWidget(m_figures);

    CatalogueListFrame::Setup setup;
    setup.objectName = QStringLiteral("sampleTypesList");
    setup.accessibleName = QStringLiteral("Sample types");
    // Headers, weights and the cells filled in refresh() go by the same order: name, container,
    // tests. A new column needs an entry in all three; the weights now add up to 1.
    setup.headers = {QStringLiteral("Sample Type Name"), QStringLiteral("Collection Container Guide"), QStringLiteral("Tests Associated")};
    setup.weights = {0.34, 0.44, 0.22};
    setup.minTableWidth = 920;
    setup.countText = QStringLiteral("Specimen Sample Types & Collection Container Guide (Total: %1)");
    // Each action works on the sample type its row lists, while the list still holds it.
    const auto onType = [this](std::function<void(const SampleTypeModel &)> work) {
        return CatalogueListFrame::onRecord([this, work = std::move(work)](qint64 id) {
            for (const SampleTypeModel &t : m_desk.sampleTypes().value())
                if (t.id == id)
                    return work(t);
        });
    };
    setup.actions = {
        {.key = QStringLiteral("edit"), .text = QStringLiteral("Edit Sample Type"),
         .run = onType([this](const SampleTypeModel &t) { NamedEntryForm::openSampleType(this, m_desk, &t); })},
        {.key = QStringLiteral("delete"), .text = QStringLiteral("Delete Sample Type"), .tone = Tone::danger,
         .run = onType([this](const SampleTypeModel &t) {
             // A type that yields no record id cannot be named in a delete request, so the action
             // does nothing for it.
             if (const std::optional<RecordId> id = t.recordId())
                 auto task = CatalogueActions::deleteOne(this, m_desk, CatalogDeskProvider::Entry::SampleType, *id,
                                                         QStringLiteral("Delete Specimen Sample Type?"), QStringLiteral("Sample Type deleted."));
         })}};
    m_list = new CatalogueListFrame(setup, page);
    // Only the name column gets the chip. A view does not take ownership of its delegate, so the
    // table is made its parent and deletes it.
    m_list->table()->setItemDelegateForColumn(CatalogTableModel::firstOwnColumn,
                                              new LeadingChipDelegate(AppTheme::font(12.5, QFont::DemiBold), m_list->table()));
    column->addWidget(m_list, 1);
    m_list->setSearch(QStringLiteral("sampleTypeSearch"), QStringLiteral("Search specimen type (e.g. EDTA Whole Blood, Urine, Serum...)..."),
                      QStringLiteral("Search Specimen Sample Types"));
    // The field exists once setSearch() has made it, and refresh() reads it, so this has to come
    // before the first refresh below.
    m_search = m_list->searchField();
    QPushButton *reset = m_list->addSearchButton(QStringLiteral("Reset"), QStringLiteral("resetSampleTypeSearch"), QStringLiteral("outline"));
    QPushButton *add = m_list->addSearchButton(QStringLiteral("Add Sample Type"), QStringLiteral("addSampleType"), QStringLiteral("primary"));

    connect(m_search, &QLineEdit::textChanged, this, &SampleTypesView::refresh);
    // Reset needs no refresh of its own: clearing the field emits textChanged, which runs it. If
    // the field is already empty nothing is emitted, and the rows are already unfiltered.
    connect(reset, &QPushButton::clicked, m_search, &QLineEdit::clear);
    connect(add, &QPushButton::clicked, this, &SampleTypesView::openAdd);
    connect(m_list, &CatalogueListFrame::retry, this, [this] { m_desk.reload(CatalogDeskProvider::Entry::SampleType); });
    connect(m_list, &CatalogueListFrame::deleteSelected, this, [this](const QList<RecordId> &ids) {
        auto task = CatalogueActions::deleteSelected(this, m_desk, CatalogDeskProvider::Entry::SampleType, m_list, ids,
                                                     QStringLiteral("Delete %1 Specimen Sample Types?"),
                                                     QStringLiteral("Specimen Sample Type(s)"));
    });
    connect(&m_desk, &CatalogDeskProvider::changed, this, &SampleTypesView::refresh);
    // The desk may already hold its data, in which case no change signal would come to fill the
    // view.
    refresh();
}

void SampleTypesView::refresh()
{
    const QList<SampleTypeModel> &types = m_desk.sampleTypes().value();
    const QList<TestModel> &tests = m_desk.tests();
    // Sample types never given (loading, or the load failed) are not counted.
    m_figures->figure(0)->setValue(GivenText::countOr(m_desk.sampleTypes().hasValue(), types.size()));
    m_figures->figure(1)->setValue(QString::number(CatalogRules::testsWithSpecimen(tests)));
    const QString search = m_search->text();
    QList<CatalogTableModel::Row> rows;
    // The search narrows only the rows; the figures above count everything. With 12 types of which
    // 3 match, the first figure still says 12 while the list gets 3 rows, in the desk's order.
    for (const SampleTypeModel &t : types) {
        if (!CatalogRules::sampleTypeListed(t, search))
            continue;
        CatalogTableModel::Row row;
        row.id = t.id;
        row.name = t.name;
        row.chipTone = chipTone(t);
        row.cells = {t.name, CatalogRules::containerText(t), CountText::of(CatalogRules::associatedTests(t, tests), QStringLiteral("Active Test"), QStringLiteral("Active Tests"))};
        rows << row;
    }
    // "No matching" only for a search that matched nothing.
    m_list->stateView()->setEmptyText(types.isEmpty() ? QStringLiteral("No specimen sample types yet.")
                                                      : QStringLiteral("No matching specimen sample types found."));
    // The load state goes along with the rows, since an empty list alone would not tell a pending
    // or failed load from a search without a match. The empty text is set before this, so it
    // already fits the rows being shown.
    m_list->show(std::move(rows), m_desk.sampleTypes());
}

// A null type opens the form for a new entry, where the edit action passes the existing one.
void SampleTypesView::openAdd() { NamedEntryForm::openSampleType(this, m_desk, nullptr); }

