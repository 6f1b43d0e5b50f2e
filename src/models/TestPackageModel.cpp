#include "models/TestPackageModel.h"

#include "models/FieldRead.h"

namespace {
// An amount above 0, as a price is given; 0, a negative figure or one past what money can
// be is no price.
std::optional<double> priceOf(const QJsonValue &value)
{
    const std::optional<double> read = FieldRead::amount(value);
    return read && *read > 0 ? read : std::nullopt;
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

    // A price past FieldRead::kAmountLimit is none anyone set. What the tests add up to is
    // no price either: the laboratory may well charge a profile otherwise.
    p.ownPrice = priceOf(r.value("price"));
    p.price = p.ownPrice;
    if (!p.price)
        p.price = priceOf(r.value("calculated_price"));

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

Money TestPackageModel::originalPrice() const { return Money::ofRupees(price); }

bool TestPackageModel::hasOffer() const
{
    return offerPrice && *offerPrice > 0 && Money::ofRupees(*offerPrice).below(originalPrice());
}

std::optional<qint64> TestPackageModel::wholePrice() const
{
    // qRound64 of a value past the integer range is undefined.
    return price && FieldRead::amountInRange(*price) ? std::optional<qint64>(qRound64(*price)) : std::nullopt;
}

Money TestPackageModel::displayPrice() const { return hasOffer() ? Money::ofRupees(*offerPrice) : originalPrice(); }
