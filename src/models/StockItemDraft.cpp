/*
 * Carries a stock item's form from opening to saving. A draft starts in forNew or forEdit, holds
 * the numbers as typed text, and reads them only when asked. The check and the body both take the
 * level from reorderValue(), so what was checked is what is sent. Ask problem() first: toBody()
 * does not check again.
 */
#include "models/StockItemDraft.h"

#include <QRegularExpression>

std::optional<qint64> parseWholeNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    // Lets "+5" and "-3" through, but not "1.5", "1e3" or an empty text.
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 n = trimmed.toLongLong(&ok);
    // Digits alone may still be too many: a number past the range of qint64 fails here and gives
    // none.
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

StockItemDraft StockItemDraft::forNew()
{
    return StockItemDraft{};
}

StockItemDraft StockItemDraft::forEdit(const StockItemModel &item)
{
    StockItemDraft draft;
    draft.mode = Mode::edit;
    draft.itemId = item.recordId();
    draft.name = item.name;
    draft.category = item.category;
    draft.unit = item.unit;
    draft.reorderLevel = item.reorderLevel ? QString::number(*item.reorderLevel) : QString();
    draft.presentReorderLevel = item.reorderLevel;
    // Drops the default "50", which is meant for a new item only.
    draft.openingStock.clear();
    draft.vendor = item.vendor.value_or(QString());
    return draft;
}

std::optional<qint64> StockItemDraft::reorderValue() const
{
    if (const auto typed = parseWholeNumber(reorderLevel))
        return typed;
    // An edit of an item with level 10 whose field holds "abc" gives 10; a new item gives none,
    // and problem() then asks for the field.
    return mode == Mode::edit ? presentReorderLevel : std::nullopt;
}

qint64 StockItemDraft::openingValue() const
{
    return parseWholeNumber(openingStock).value_or(0);
}

QString StockItemDraft::problem() const
{
    if (name.trimmed().isEmpty() || category.trimmed().isEmpty() || unit.trimmed().isEmpty() || !reorderValue())
        return kRequired;
    // Has a value here, since a missing level has already returned above.
    if (*reorderValue() < 0)
        return QStringLiteral("The reorder alert level cannot be below 0.");
    if (mode == Mode::add && openingValue() < 0)
        return QStringLiteral("The opening stock cannot be below 0.");
    return QString();
}

QJsonObject StockItemDraft::toBody() const
{
    const QString vendorText = vendor.trimmed();
    QJsonObject body{{QStringLiteral("name"), name.trimmed()},
                     {QStringLiteral("category"), category.trimmed()},
                     {QStringLiteral("unit"), unit.trimmed()},
                     {QStringLiteral("vendor"), vendorText.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(vendorText)}};
    if (const auto level = reorderValue())
        body.insert(QStringLiteral("reorder_level"), *level);
    if (mode == Mode::add)
        body.insert(QStringLiteral("current_stock"), openingValue());
    return body;
}
