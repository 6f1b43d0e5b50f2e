/*
 * Builds one form for both kinds of stock movement, goods received and goods used up, and sends
 * what was typed to the inventory provider. The direction in the starting draft picks the labels,
 * the hints and the inputs: a stock in asks for a price, a stock out shows the available count
 * instead. The return key in an input runs primaryAction(), which starts save(). There draft()
 * reads the inputs back, the draft checks itself, and only a draft without a problem is sent.
 */
#include "screens/inventory/StockMovementSheet.h"

#include "models/GivenText.h"
#include "providers/InventoryProvider.h"
#include "widgets/AppStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

StockMovementSheet::StockMovementSheet(InventoryProvider &inventory, StockMovementDraft draft, QWidget *parent)
    : FormSheet(parent), m_inventory(inventory), m_start(std::move(draft))
{
    const bool in = m_start.direction == StockMovementDraft::Direction::in;
    setObjectName(in ? QStringLiteral("stockInSheet") : QStringLiteral("stockOutSheet"));
    setAccessibleName((in ? QStringLiteral("Stock In: ") : QStringLiteral("Stock Out: ")) + m_start.itemName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(errorBox());
    // Each input of the sheet comes from here, so that all of them submit on Return and are
    // registered as busy controls for the time a save runs.
    auto field = [this](const QString &name, const QString &hint) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setPlaceholderText(hint);
        markSheetInput(edit);
        addBusyControl(edit);
        connect(edit, &QLineEdit::returnPressed, this, [this] { primaryAction(); });
        return edit;
    };
    m_quantity = field(QStringLiteral("movementQuantity"),
                       (in ? QStringLiteral("Quantity received in ") : QStringLiteral("Quantity used in ")) + GivenText::orDashes(m_start.unit) + QStringLiteral(" *"));
    m_quantity->setInputMethodHints(Qt::ImhDigitsOnly);
    if (!in) {
        // With 12 available and the unit "kits" this gives "12 kits". An empty unit would leave
        // "12 " with a space at its end, which trimmed() takes off.
        const QString count = m_start.available ? QStringLiteral("%1 %2").arg(*m_start.available).arg(m_start.unit).trimmed()
                                                : GivenText::kNotGiven;
        auto *available = new QLabel(QStringLiteral("Available: ") + count, this);
        available->setObjectName(QStringLiteral("availableStock"));
        AppStyle::setTextRole(available, AppTheme::TextRole::caption);
        layout->addWidget(available, 0, Qt::AlignRight);
        // Repeats the count on the input itself, so that a screen reader gives the limit where the
        // quantity is typed.
        m_quantity->setAccessibleDescription(available->text());
    }
    addField(layout, in ? QStringLiteral("Quantity Received *") : QStringLiteral("Quantity Used *"), m_quantity);
    if (in) {
        // Only a stock in creates this input. For a stock out m_price stays null, so code that
        // uses it or priceField() must test it first.
        m_price = field(QStringLiteral("movementUnitPrice"), QStringLiteral("e.g. 250.00"));
        m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        addField(layout, QStringLiteral("Unit Price (\u20B9) (Optional)"), m_price);
        m_note = field(QStringLiteral("movementNote"), QStringLiteral("e.g. Inv #8491 - Medisure Diagnostics"));
        addField(layout, QStringLiteral("Vendor / Bill Note (Optional)"), m_note);
    } else {
        m_note = field(QStringLiteral("movementNote"), QStringLiteral("e.g. Testing / Routine Lab Consumption / Expired / Damaged"));
        addField(layout, QStringLiteral("Reason / Purpose"), m_note);
    }
    // The sheet is not yet in its dialog while the constructor runs, so the focus is set on the
    // next turn of the event loop. The input is also the timer's context: if it is deleted first,
    // the call is dropped.
    QTimer::singleShot(0, m_quantity, [q = m_quantity] { q->setFocus(); });
}

ModalOverlay *StockMovementSheet::open(QWidget *context, InventoryProvider &inventory, const StockItemModel &item,
                                       StockMovementDraft::Direction direction)
{
    const bool in = direction == StockMovementDraft::Direction::in;
    auto *form = new StockMovementSheet(inventory, StockMovementDraft::forItem(item, direction));
    StandardDialog::Options options;
    options.title = (in ? QStringLiteral("Stock In: ") : QStringLiteral("Stock Out: ")) + item.name;
    options.icon = in ? QStringLiteral("add_circle") : QStringLiteral("error");
    if (!in) {
        options.iconColor = AppTheme::danger;
        options.iconBackground = AppTheme::dangerSoft;
    }
    options.primaryActionText = in ? QStringLiteral("Record Stock In") : QStringLiteral("Record Consumption");
    options.isPrimaryDestructive = !in;
    options.secondaryActionText = QStringLiteral("Cancel");
    // Wide enough for the whole of the reason's hint.
    options.size = StandardDialogSize::medium;
    return openInDialog(context, form, options);
}

// Starts from a copy of the opening draft, so the item, the direction and the available count
// carry over and only the typed texts are replaced. They go in as typed, and problem() judges
// them. Without a price input the price is an empty string.
StockMovementDraft StockMovementSheet::draft() const
{
    StockMovementDraft d = m_start;
    d.quantity = m_quantity->text();
    d.unitPrice = m_price ? m_price->text() : QString();
    d.note = m_note->text();
    return d;
}

void StockMovementSheet::primaryAction()
{
    // A QCoro task starts at once and runs on after this local handle is gone, so the call returns
    // at the first wait and the window stays responsive.
    auto run = save();
}

QCoro::Task<void> StockMovementSheet::save()
{
    // Return pressed again during a running save ends here, so one movement is not sent twice.
    if (isBusy())
        co_return;
    const StockMovementDraft d = draft();
    if (const QString problem = d.problem(); !problem.isEmpty()) {
        setError(problem);
        m_quantity->setFocus();
        co_return;
    }
    // Clears the message of an earlier attempt before the new request starts.
    setError(std::nullopt);
    const bool in = d.direction == StockMovementDraft::Direction::in;
    const QString done = d.successText();
    const QString failed = in ? QStringLiteral("Failed to record stock in") : QStringLiteral("Failed to record stock out");
    // Wording for an outcome that is not certain: the user should look before entering the same
    // movement again.
    const QString maybe = QStringLiteral("the movement may have been recorded");
    QCoro::Task<WriteOutcome> request = m_inventory.recordMovement(d);
    const std::optional<WriteOutcome> outcome = co_await submit(std::move(request), OutcomeWords::withMaybe(done, failed, maybe));
    // Refused, the sheet stays with what was typed; closed while it ran, the page has said it.
    if (outcome && !outcome->refused())
        closeSheet();
}
