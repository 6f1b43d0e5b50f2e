/*
 * One form serves both adding and editing a stock item, with the draft's mode deciding the labels,
 * the hints and the request sent. The draft given at the start stays unchanged in m_start; draft()
 * copies it and lays the typed texts over the copy, and save() checks that copy, sends it and
 * closes the sheet unless it was refused. The inputs live in one list indexed by Field, so the
 * order in which the constructor makes them matters.
 */
#include "screens/inventory/StockItemSheet.h"

#include "providers/InventoryProvider.h"
#include "widgets/Icons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// The parameter has been moved from by the time the body runs, so everything below reads m_start.
StockItemSheet::StockItemSheet(InventoryProvider &inventory, StockItemDraft draft, QWidget *parent)
    : FormSheet(parent), m_inventory(inventory), m_start(std::move(draft))
{
    const bool adding = m_start.mode == StockItemDraft::Mode::add;
    setObjectName(adding ? QStringLiteral("addStockItemSheet") : QStringLiteral("editStockItemSheet"));
    setAccessibleName(adding ? QStringLiteral("Add New Inventory Item") : QStringLiteral("Edit Inventory Item"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(errorBox());

    auto make = [this](Field which, const QString &text, const QString &hint, bool numeric) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(QStringLiteral("stockField_%1").arg(int(which)));
        edit->setPlaceholderText(hint);
        // This is a hint to input methods such as on-screen keyboards; a real keyboard can still
        // enter other characters, and the text is kept as typed.
        if (numeric)
            edit->setInputMethodHints(Qt::ImhDigitsOnly);
        markSheetInput(edit);
        addBusyControl(edit);
        connect(edit, &QLineEdit::returnPressed, this, [this] { primaryAction(); });
        // field() looks the inputs up by position, so make must be called in the order of Field's
        // values, once for each.
        m_fields.append(edit);
        return edit;
    };
    addField(layout, QStringLiteral("Item Name *"),
             make(Field::name, m_start.name, adding ? QStringLiteral("e.g. Widal Antigen Reagent Kit") : QString(), false));
    // When adding, category and unit start empty whatever m_start holds, which lets the hint show;
    // draft() then takes the empty text too.
    addField(layout, QStringLiteral("Category *"),
             make(Field::category, adding ? QString() : m_start.category,
                  adding ? QStringLiteral("e.g. Reagents / Chemicals / Consumables") : QString(), false));
    auto *pair = new QHBoxLayout();
    pair->setSpacing(12);
    auto *left = new QVBoxLayout();
    auto *right = new QVBoxLayout();
    addField(left, QStringLiteral("Measurement Unit *"),
             make(Field::unit, adding ? QString() : m_start.unit, adding ? QStringLiteral("e.g. Kits / ml / Boxes / Pcs") : QString(), false));
    addField(right, QStringLiteral("Reorder Alert Level *"), make(Field::reorderLevel, m_start.reorderLevel, QString(), true));
    pair->addLayout(left, 1);
    pair->addLayout(right, 1);
    layout->addLayout(pair);
    // Made in edit mode as well, only hidden: vendor is the sixth input, at index 5, and without
    // this one it would move to index 4, where field() would not find it.
    QLineEdit *opening = make(Field::openingStock, m_start.openingStock, QString(), true);
    if (adding)
        addField(layout, QStringLiteral("Initial Opening Stock *"), opening);
    else
        opening->hide();
    addField(layout, QStringLiteral("Supplier / Vendor Name"),
             make(Field::vendor, m_start.vendor, QStringLiteral("e.g. Medisure Diagnostics Pvt Ltd"), false));
}

ModalOverlay *StockItemSheet::openAdd(QWidget *context, InventoryProvider &inventory)
{
    auto *form = new StockItemSheet(inventory, StockItemDraft::forNew());
    StandardDialog::Options options;
    options.title = QStringLiteral("Add New Inventory Item");
    options.icon = QStringLiteral("inventory_2");
    options.primaryActionText = QStringLiteral("Save Stock Item");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize::medium;
    return openInDialog(context, form, options);
}

ModalOverlay *StockItemSheet::openEdit(QWidget *context, InventoryProvider &inventory, const StockItemModel &item)
{
    auto *form = new StockItemSheet(inventory, StockItemDraft::forEdit(item));
    StandardDialog::Options options;
    options.title = QStringLiteral("Edit Inventory Item");
    options.subtitle = item.name;
    options.icon = QStringLiteral("notes");
    options.iconColor = AppTheme::info;
    options.iconBackground = AppTheme::infoWash;
    options.primaryActionText = QStringLiteral("Save Changes");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize::medium;
    return openInDialog(context, form, options);
}

QLineEdit *StockItemSheet::field(Field which) const
{
    return m_fields.value(int(which));
}

// Starting from m_start keeps what the form does not edit, such as the mode. In edit mode the
// hidden opening stock gives back its starting text.
StockItemDraft StockItemSheet::draft() const
{
    StockItemDraft d = m_start;
    d.name = field(Field::name)->text();
    d.category = field(Field::category)->text();
    d.unit = field(Field::unit)->text();
    d.reorderLevel = field(Field::reorderLevel)->text();
    d.openingStock = field(Field::openingStock)->text();
    d.vendor = field(Field::vendor)->text();
    return d;
}

// Starts the save without waiting for it; the coroutine goes on after the task in run is dropped.
// Enter in a field comes here as well.
void StockItemSheet::primaryAction()
{
    auto run = save();
}

QCoro::Task<void> StockItemSheet::save()
{
    // Enter can arrive again while a request runs; without this test it would send a second one.
    if (isBusy())
        co_return;
    const StockItemDraft d = draft();
    if (const QString problem = d.problem(); !problem.isEmpty()) {
        setError(problem);
        co_return;
    }
    setError(std::nullopt);
    const bool adding = d.mode == StockItemDraft::Mode::add;
    const QString done = adding ? QStringLiteral("Stock item added successfully!") : QStringLiteral("Stock item updated successfully!");
    const QString failed = adding ? QStringLiteral("Failed to add item") : QStringLiteral("Failed to update item");
    const QString maybe = adding ? QStringLiteral("the item may have been added") : QStringLiteral("the change may have been saved");
    // d lives in the coroutine's frame, so it outlasts the request, which is awaited below.
    QCoro::Task<WriteOutcome> request = adding ? m_inventory.createItem(d) : m_inventory.updateItem(d);
    // Without an outcome the sheet may be gone, so no member is touched before that test. Any
    // outcome but a refusal closes the sheet, not only a success.
    const std::optional<WriteOutcome> outcome = co_await submit(std::move(request), OutcomeWords::withMaybe(done, failed, maybe));
    // Refused, the sheet stays with what was typed; closed while it ran, the page has said it.
    if (outcome && !outcome->refused())
        closeSheet();
}
