#include "models/TestPackageModel.h"

#include "models/FieldRead.h"

namespace {
// An amount above 0, as a price is given; 0, a negative figure or one past what money can
// be is no price.
Money priceOf(const QJsonValue &value)
{
    const Money read = Money::read(value);
    return read.isPositive() ? read : Money();
}
} // namespace

std::optional<TestPackageModel> TestPackageModel::fromJson(const QJsonObject &json)
{
    FieldRead::Exact r(json);
    TestPackageModel p;
    p.id = r.integer({"id"}).value_or(0);
    // Empty when the server gave none: shown "---", and an edit asks for one.
    p.name = r.text({"name"}).value_or(QString());

    if (const auto tests = r.array("tests")) {
        for (const QJsonValue &element : *tests) {
            if (!element.isObject())
                return std::nullopt;
            const auto test = TestModel::fromJson(element.toObject());
            if (!test)
                return std::nullopt;
            p.tests.append(*test);
        }
    }

    // A price past FieldRead::kAmountLimit is none anyone set. What the tests add up to is
    // no price either: the laboratory may well charge a profile otherwise.
    p.ownPrice = priceOf(r.value("price"));
    p.price = p.ownPrice.known() ? p.ownPrice : priceOf(r.value("calculated_price"));
    p.offerPrice = Money::read(r.value("offer_price"));

    // None when the server gave none: no description is written for the laboratory.
    p.description = r.text({"description"});

    const QJsonValue department = r.value("department");
    if (department.isObject())
        p.departmentId = FieldRead::integer(department.toObject().value(QLatin1String("id")));
    if (!p.departmentId)
        p.departmentId = FieldRead::integer(FieldRead::first(json, {QStringLiteral("test_master_id"), QStringLiteral("department_id")}));
    if (department.isObject()) {
        const QJsonValue departmentName = department.toObject().value(QLatin1String("name"));
        if (departmentName.isString())
            p.departmentName = departmentName.toString();
        else if (!FieldRead::isMissing(departmentName))
            r.fail();
    }
    if (!p.departmentName && !p.tests.isEmpty())
        p.departmentName = p.tests.first().departmentName;

    if (r.failed())
        return std::nullopt;
    return p;
}

Money TestPackageModel::originalPrice() const { return price; }

bool TestPackageModel::hasOffer() const { return offerPrice.isPositive() && offerPrice.below(price); }

Money TestPackageModel::displayPrice() const { return hasOffer() ? offerPrice : price; }
