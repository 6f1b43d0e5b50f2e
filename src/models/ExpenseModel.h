#pragma once
#include "models/Money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// One entry of the expense ledger.
struct ExpenseModel {
    qint64 id = 0;
    // Empty when the server gave none: shown "---", and the edit form asks for one rather
    // than saving a made-up category.
    QString category;
    // Not known when the server's amount could not be read (or was below 0): shown as
    // "---", never as 0.
    Money amount;
    std::optional<QDateTime> date;
    std::optional<QString> description;
    std::optional<QString> paymentMode;

    static ExpenseModel fromJson(const QJsonObject &json);

    bool operator==(const ExpenseModel &) const = default;
};
