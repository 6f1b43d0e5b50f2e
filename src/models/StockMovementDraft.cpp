/*
 * Takes a stock movement from the typed form to the request body and the message after it.
 * forItem() copies the item's name, unit and stock, so later changes to the item do not reach an
 * open form. Ask problem() first: toBody() and successText() put 0 for a quantity that does not
 * read.
 */
#include "models/StockMovementDraft.h"

#include "models/FieldRead.h"
#include "models/StockItemDraft.h"

StockMovementDraft StockMovementDraft::forItem(const StockItemModel &item, Direction direction)
{
    StockMovementDraft draft;
    draft.direction = direction;
    draft.itemId = item.recordId();
    draft.itemName = item.name;
    draft.unit = item.unit;
    draft.available = item.currentStock;
    return draft;
}

std::optional<qint64> StockMovementDraft::quantityValue() const
{
    return parseWholeNumber(quantity);
}

Money StockMovementDraft::unitPriceValue() const { return Money::parse(unitPrice); }

QString StockMovementDraft::problem() const
{
    const std::optional<qint64> n = quantityValue();
    if (!n || *n < 1)
        return kInvalidQuantity;
    // The bound itself is allowed: with 5 in stock, 5 passes and 6 is refused.
    if (direction == Direction::out && available && *n > *available)
        return QStringLiteral("Insufficient stock! Current available stock is %1 %2.").arg(*available).arg(unit);
    // A price that does not read counts as 0 here and stops nothing; toBody() then sends the
    // movement without one.
    if (direction == Direction::in && FieldRead::decimalOfText(unitPrice.trimmed()).value_or(0) < 0)
        return QStringLiteral("The unit price cannot be below 0.");
    return QString();
}

QString StockMovementDraft::reason() const
{
    const QString trimmed = note.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    return direction == Direction::in ? QStringLiteral("Stock Purchase / Receipt") : QStringLiteral("Routine Lab Consumption");
}

QJsonObject StockMovementDraft::toBody() const
{
    QJsonObject body{{QStringLiteral("quantity"), quantityValue().value_or(0)}, {QStringLiteral("reason"), reason()}};
    if (direction == Direction::in)
        if (const Money price = unitPriceValue(); price.known())
            body.insert(QStringLiteral("unit_price"), price.json());
    return body;
}

QString StockMovementDraft::successText() const
{
    const qint64 n = quantityValue().value_or(0);
    // Unit and name go in through one call, so a "%3" within the unit stays as text and is not
    // replaced by the name.
    return direction == Direction::in ? QStringLiteral("Added %1 %2 to %3!").arg(n).arg(unit, itemName)
                                      : QStringLiteral("Deducted %1 %2 from %3!").arg(n).arg(unit, itemName);
}
