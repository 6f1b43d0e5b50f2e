/*
 * Holds the working state of a formula while it is built: started fresh or read back from a stored
 * record, checked, then turned into the JSON a save sends. problem() gives the text that stops a
 * save, and toBody() does not repeat its checks. Call problem() first: toBody() leaves unusable
 * operand ids out of the id list, while the expression is still written from all the tokens.
 */
#include "models/CalculationDraft.h"

#include <QJsonArray>

CalculationDraft CalculationDraft::forAdd(const QList<TestModel> &tests)
{
    CalculationDraft draft;
    // Tests without a usable id are passed over. If none has one, targetId stays empty and
    // problem() answers kIncomplete.
    for (const TestModel &test : tests)
        if (const std::optional<RecordId> id = test.recordId()) {
            draft.targetId = id;
            break;
        }
    return draft;
}

std::optional<CalculationDraft> CalculationDraft::forEdit(const CalculationModel &calculation, const QList<TestModel> &tests,
                                                          QString *refusal)
{
    if (!calculation.recordId()) {
        if (refusal)
            *refusal = RecordId::reason(QStringLiteral("formula"), QStringLiteral("edited"));
        return std::nullopt;
    }
    // Reading back comes before any draft exists, so a refusal never leaves a half-filled strip
    // that could be saved over the stored formula.
    FormulaStrip::ReadBack back = FormulaStrip::readExpression(calculation.formulaExpression, tests);
    if (back.refusal) {
        if (refusal)
            *refusal = *back.refusal;
        return std::nullopt;
    }
    CalculationDraft draft;
    draft.id = calculation.recordId();
    draft.name = calculation.name;
    draft.targetId = RecordId::of(calculation.targetTestId);
    draft.profileId = RecordId::of(calculation.testPackageId);
    draft.tokens = std::move(back.tokens);
    return draft;
}

std::optional<QString> CalculationDraft::problem() const
{
    // The name is tested trimmed because toBody() sends it trimmed: a name of blanks would go out
    // empty.
    if (name.trimmed().isEmpty() || !targetId || tokens.isEmpty())
        return kIncomplete;
    // An operand without an id would go out as a test the server cannot find.
    if (!RecordId::allOf(FormulaStrip::operandIds(tokens)))
        return RecordId::kRefusal;
    return FormulaStrip::unfinished(tokens);
}

QJsonObject CalculationDraft::toBody() const
{
    QJsonArray operands;
    for (qint64 id : FormulaStrip::operandIds(tokens))
        if (const std::optional<RecordId> usable = RecordId::of(id))
            operands.append(usable->json());
    return QJsonObject{
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("target_test_id"), RecordId::jsonOrNull(targetId)},
        {QStringLiteral("test_package_id"), RecordId::jsonOrNull(profileId)},
        {QStringLiteral("formula_expression"), FormulaStrip::expression(tokens)},
        {QStringLiteral("formula_human"), FormulaStrip::human(tokens)},
        {QStringLiteral("operand_test_ids"), operands},
    };
}
