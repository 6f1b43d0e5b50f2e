#include "models/CalculationDraft.h"

#include <QJsonArray>

CalculationDraft CalculationDraft::forAdd(const QList<TestModel> &tests)
{
    CalculationDraft draft;
    if (!tests.isEmpty())
        draft.targetId = tests.first().id;
    return draft;
}

std::optional<CalculationDraft> CalculationDraft::forEdit(const CalculationModel &calculation, const QList<TestModel> &tests,
                                                          QString *refusal)
{
    FormulaStrip::ReadBack back = FormulaStrip::readExpression(calculation.formulaExpression, tests);
    if (back.refusal) {
        if (refusal)
            *refusal = *back.refusal;
        return std::nullopt;
    }
    CalculationDraft draft;
    draft.id = calculation.id;
    draft.name = calculation.name;
    draft.targetId = calculation.targetTestId;
    draft.profileId = calculation.testPackageId;
    draft.tokens = std::move(back.tokens);
    return draft;
}

std::optional<QString> CalculationDraft::problem() const
{
    if (name.trimmed().isEmpty() || !targetId || tokens.isEmpty())
        return kIncomplete;
    return FormulaStrip::unfinished(tokens);
}

QJsonObject CalculationDraft::toBody() const
{
    QJsonArray operands;
    for (qint64 id : FormulaStrip::operandIds(tokens))
        operands.append(id);
    return QJsonObject{
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("target_test_id"), targetId ? QJsonValue(*targetId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("test_package_id"), profileId ? QJsonValue(*profileId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("formula_expression"), FormulaStrip::expression(tokens)},
        {QStringLiteral("formula_human"), FormulaStrip::human(tokens)},
        {QStringLiteral("operand_test_ids"), operands},
    };
}
