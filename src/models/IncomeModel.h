#pragma once
#include "models/Money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// One entry of the income ledger: a test payment the server booked by itself, or an
// entry made by hand.
struct IncomeModel {
    qint64 id = 0;
    QString type = QStringLiteral("custom");   // "test_payment" or "custom"
    // Empty when the server gave none: shown "---", and the edit form asks for one rather
    // than saving a made-up category.
    QString category;
    // Not known when the server's amount could not be read (or was below 0): shown as
    // "---", never as 0.
    Money amount;
    std::optional<QDateTime> date;
    std::optional<QString> description;

    static IncomeModel fromJson(const QJsonObject &json);

    // Booked by the server with a payment; neither changed nor deleted by hand.
    bool isTestPayment() const { return type == QLatin1String("test_payment"); }

    bool operator==(const IncomeModel &) const = default;
};
