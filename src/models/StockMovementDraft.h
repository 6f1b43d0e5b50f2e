#pragma once
#include "models/RecordId.h"
#include "models/StockItemModel.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// What the stock-in and stock-out forms hold for one item, checked and turned into the
// movement's body. The bound of a stock out is the stock the form was opened with.
struct StockMovementDraft {
    enum class Direction { in, out };

    Direction direction = Direction::in;
    // None for an item listed without an id: no movement is sent for it.
    std::optional<RecordId> itemId;
    QString itemName;
    QString unit;
    // None when the item's stock is not known: the form then bounds nothing, and the
    // server decides.
    std::optional<qint64> available;
    QString quantity;
    QString unitPrice;   // stock in only
    QString note;        // the note of a stock in, the reason of a stock out

    static StockMovementDraft forItem(const StockItemModel &item, Direction direction);

    // The message that stops the send; empty when it may be sent.
    QString problem() const;
    static inline const QString kInvalidQuantity = QStringLiteral("Please enter a valid quantity (minimum 1)");

    std::optional<qint64> quantityValue() const;
    // The price typed, to the paisa; not known when the text is empty or reads as no amount
    // (no finite number, past the money limit): the price is then left out. A price below 0
    // is a problem().
    Money unitPriceValue() const;
    // The note as trimmed, or the default reason of the direction.
    QString reason() const;

    // quantity, unit_price (stock in, when one reads), reason.
    QJsonObject toBody() const;
    // "Added 5 Kits to CBC Kit!" / "Deducted 5 Kits from CBC Kit!"
    QString successText() const;
};
