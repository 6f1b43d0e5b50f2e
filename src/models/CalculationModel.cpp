/*
 * Reads one formula record from the server's JSON. Most fields go through one reader that
 * remembers a failure, and the check at the end turns any failure into nullopt, so a caller gets a
 * whole record or none. A missing field takes its default instead.
 */
#include "models/CalculationModel.h"

#include "models/FieldRead.h"

std::optional<CalculationModel> CalculationModel::fromJson(const QJsonObject &json)
{
    FieldRead::Exact r(json);
    CalculationModel c;
    c.id = r.integer({"id"}).value_or(0);
    c.name = r.text({"name"}).value_or(QString());
    c.targetTestId = r.integer({"target_test_id"}).value_or(0);

    const QJsonValue target = r.value("target_test");
    if (target.isObject()) {
        // The name inside the nested object wins; the flat target_test_name is read only when this
        // gave none.
        const QJsonValue targetName = target.toObject().value(QLatin1String("name"));
        if (targetName.isString())
            c.targetTestName = targetName.toString();
        else if (!FieldRead::isMissing(targetName))
            r.fail();
    }
    if (!c.targetTestName)
        c.targetTestName = r.text({"target_test_name"});

    c.testPackageId = r.integer({"test_package_id"});
    c.formulaExpression = r.text({"formula_expression"}).value_or(QString());
    c.formulaHuman = r.text({"formula_human"}).value_or(QString());

    const QJsonValue operands = r.value("operand_test_ids");
    if (operands.isArray()) {
        for (const QJsonArray items = operands.toArray(); const QJsonValue &element : items) {
            // Unreadable items become 0 and are dropped with the negative ones: [5, 0, -2, 7]
            // keeps 5 and 7.
            const qint64 id = FieldRead::integer(element, FieldRead::Blanks::Any).value_or(0);
            if (id > 0)
                c.operandTestIds.append(id);
        }
    }

    const QJsonValue active = r.value("is_active");
    c.isActive = FieldRead::Exact::flag(active) || (active.isString() && active.toString() == QLatin1String("1"));

    if (r.failed())
        return std::nullopt;
    return c;
}
