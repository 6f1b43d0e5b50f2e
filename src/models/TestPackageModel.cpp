#include "models/TestPackageModel.h"

#include "models/FieldRead.h"

namespace {
double sumOfPositivePrices(const QList<TestModel> &tests)
{
    double sum = 0;
    for (const TestModel &t : tests)
        if (t.price > 0)
            sum += *t.price;
    return sum;
}
} // namespace

std::optional<TestPackageModel> TestPackageModel::fromJson(const QJsonObject &json)
{
    FieldRead::Exact r(json);
    TestPackageModel p;
    p.id = r.integer({"id"}).value_or(0);
    p.name = r.text({"name"}).value_or(QStringLiteral("Checkup Package"));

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

    // A price past FieldRead::kAmountLimit is none anyone set: read as no price, the
    // profile's tests give it.
    p.price = FieldRead::amount(r.value("price")).value_or(0);
    const QJsonValue calculated = r.value("calculated_price");
    if (p.price <= 0 && !FieldRead::isMissing(calculated))
        p.price = FieldRead::amount(calculated).value_or(0);
    if (p.price <= 0 && !p.tests.isEmpty())
        p.price = sumOfPositivePrices(p.tests);

    const QJsonValue offer = r.value("offer_price");
    if (!FieldRead::isMissing(offer))
        p.offerPrice = FieldRead::number(offer.isDouble() ? offer : QJsonValue(FieldRead::textOf(offer)));

    p.description = r.text({"description"}).value_or(QStringLiteral("Comprehensive multi-parameter health package."));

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

double TestPackageModel::originalPrice() const
{
    if (price > 0)
        return price;
    if (tests.isEmpty())
        return 0;
    const double sum = sumOfPositivePrices(tests);
    return sum > 0 ? sum : 0;
}

bool TestPackageModel::hasOffer() const
{
    return offerPrice && *offerPrice > 0 && *offerPrice < originalPrice();
}

qint64 TestPackageModel::wholePrice() const
{
    // qRound64 of a value past the integer range is undefined.
    return FieldRead::amountInRange(price) ? qRound64(price) : 0;
}

double TestPackageModel::displayPrice() const
{
    return hasOffer() ? *offerPrice : originalPrice();
}
