#pragma once
#include "models/Money.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The two ledgers of the income and expense page.
enum class Ledger { income, expense };

// What an income or expense entry form holds, as typed. It checks itself and builds the
// body the server takes: {"category", "amount", "description"}.
struct FinanceEntryDraft {
    QString category;
    QString amountText;
    QString description;

    // The amount typed, without blanks around it, rounded to paise; not known when it is no
    // plain decimal number above zero ("1,500", "0", "-5" and "" are not).
    Money amount() const;
    // A category that is not blank and an amount above zero.
    bool isValid() const;
    // What a form is told of a draft that is not valid; such a draft is never sent.
    static inline const QString notValidText = QStringLiteral("Please fill valid category and amount");

    // Only for a valid draft: the trimmed category, the amount as a JSON number and the
    // trimmed description (empty text when none was typed).
    QJsonObject toBody() const;

    bool operator==(const FinanceEntryDraft &) const = default;
};
