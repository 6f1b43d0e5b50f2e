#pragma once
#include "models/RecordId.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The formula of a calculated test: its value follows from the results of other tests.
//
// formulaExpression is a sequence of tokens separated by single blanks: "[id]" for an
// operand test, one of + - * / ( ) . 0 from the keypad, or a decimal constant.
// formulaHuman is the same with each operand shown by its test name and * / as × ÷.
struct CalculationModel {
    qint64 id = 0;
    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    // Empty when the server gave none: shown "---", and an edit asks for one.
    QString name;
    qint64 targetTestId = 0;
    std::optional<QString> targetTestName;   // none when the server named no target: "---"
    std::optional<qint64> testPackageId;   // absent: the formula applies to the whole catalogue
    QString formulaExpression;
    QString formulaHuman;
    QList<qint64> operandTestIds;           // distinct, in order of first appearance
    bool isActive = false;

    // nullopt when a field read exactly holds another JSON kind.
    static std::optional<CalculationModel> fromJson(const QJsonObject &json);

    bool operator==(const CalculationModel &) const = default;
};
