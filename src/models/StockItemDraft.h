#pragma once
#include "models/RecordId.h"
#include "models/StockItemModel.h"

#include <QJsonObject>
#include <QString>

// What the add and edit forms of a stock item hold, checked and turned into the body the
// server takes. Stock figures below 0 are refused: no shelf holds less than nothing.
struct StockItemDraft {
    enum class Mode { add, edit };

    Mode mode = Mode::add;
    QString name;
    QString category;
    QString unit;
    QString reorderLevel = QStringLiteral("10");
    QString openingStock = QStringLiteral("50");   // add only
    QString vendor;
    // The edit's item: its id (none when the server listed it without one: such an edit is
    // never sent), and the reorder level kept when the field does not read (none when the
    // item was read without one: the form then asks for it).
    std::optional<RecordId> itemId;
    std::optional<qint64> presentReorderLevel;

    static StockItemDraft forNew();
    static StockItemDraft forEdit(const StockItemModel &item);

    // The message that stops a save; empty when it may be sent.
    QString problem() const;
    static inline const QString kRequired = QStringLiteral("Please fill all required fields (*)");

    // The typed level; for an edit whose field does not read, the item's own. None when
    // neither is known: no level is made up, and the form asks for one.
    std::optional<qint64> reorderValue() const;
    qint64 openingValue() const;

    // name, category, unit, reorder_level (only when known), current_stock (add only),
    // vendor (null when blank).
    QJsonObject toBody() const;
};

// A whole decimal number with an optional sign, the text trimmed; none otherwise.
std::optional<qint64> parseWholeNumber(const QString &text);
