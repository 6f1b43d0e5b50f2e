#pragma once
#include "models/Money.h"
#include "models/RecordId.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// One receipt into stock or issue out of it.
struct StockMovementModel {
    qint64 id = 0;
    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    qint64 stockItemId = 0;
    std::optional<QString> name;   // of the item, when the server sends it along
    std::optional<QString> unit;
    QString type = QStringLiteral("in");   // "in" or "out"
    qint64 quantity = 0;
    // Not known when the server sent none, or a figure that is no amount.
    Money unitPrice;
    std::optional<QString> reason;
    std::optional<QDateTime> createdAt;

    static StockMovementModel fromJson(const QJsonObject &json);

    bool operator==(const StockMovementModel &) const = default;
};
