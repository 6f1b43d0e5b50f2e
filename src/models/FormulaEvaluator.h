#pragma once
#include "models/FormulaToken.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Works out a formula strip's value from one value per operand test: + - × ÷ with the usual
// precedence, parentheses, and a sign before a number, an operand or a parenthesis.
class FormulaEvaluator {
public:
    struct Result {
        std::optional<double> value;
        // Why there is no value: a division by zero, a missing input, a formula that does
        // not read.
        QString problem;
        bool divisionByZero = false;
        bool ok() const { return value.has_value(); }
    };

    static Result evaluate(const QList<FormulaToken> &tokens, const QHash<qint64, double> &inputs);

    static inline const QString kDivisionByZero = QStringLiteral("Division by zero");
    static inline const QString kEmpty = QStringLiteral("The formula is empty");
};
