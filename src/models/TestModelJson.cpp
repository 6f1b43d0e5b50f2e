/*
 * Reads a test, or one of its age-wise rules, from a JSON object that is already decoded. The
 * nested objects and arrays are first brought into the forms TestRead::read takes, which then
 * fills the model or turns the whole test away. The category and its icon are worked out last,
 * from the name that was read.
 */
#include "models/TestModel.h"
#include "models/AgeWiseRangeModel.h"
#include "models/FieldRead.h"
#include "models/TestModelRead.h"

#include <QJsonArray>

// TestModel::fromJson and AgeWiseRangeModel::fromJson over a decoded object, with the
// fields TestModelRead.h describes for both readers.

std::optional<TestModel> TestModel::fromJson(const QJsonObject &json)
{
    using RecordRead::JsonSource;
    using Named = JsonSource<TestNamedRead::Count>;
    const JsonSource<TestRead::Count> in(json, TestRead::kKeys);
    // A value that is not an object is read as an empty one, while `in` still holds it as it was
    // sent.
    const auto named = [&](int k) {
        const QJsonValue &value = in.value(k);
        return Named(value.isObject() ? value.toObject() : QJsonObject(), TestNamedRead::kKeys);
    };
    const auto list = [&](int k) {
        const QJsonValue &value = in.value(k);
        return value.isArray() ? value.toArray() : QJsonArray();
    };

    TestRead::Lists lists;
    // The array is held as a const copy, so looping over it does not detach it.
    for (const QJsonArray items = list(TestRead::AgeWiseRanges); const QJsonValue &element : items) {
        if (!element.isObject())
            continue;
        auto rule = AgeWiseRangeModel::fromJson(element.toObject());
        if (!rule) {
            // One unreadable rule is enough to settle the matter, so the loop ends and
            // TestRead::read is told by the flag.
            lists.ruleTurnedAway = true;
            break;
        }
        lists.rules.append(std::move(*rule));
    }
    for (const QJsonArray items = list(TestRead::SampleTypeIds); const QJsonValue &element : items)
        if (const auto id = FieldRead::listedId(element))
            lists.ids.append(*id);
    for (const QJsonArray items = list(TestRead::SampleTypes); const QJsonValue &element : items) {
        if (!element.isObject())
            continue;
        const JsonSource<TestSampleTypeRead::Count> type(element.toObject(), TestSampleTypeRead::kKeys);
        TestSampleTypeRead::read(type, lists.typeNames, lists.typeIds);
    }
    if (const QJsonArray packageIds = list(TestRead::TestPackageIds); !packageIds.isEmpty()) {
        const QJsonValue head = packageIds.first();
        lists.packageHeadGiven = true;
        lists.packageHeadKind = head.isDouble() ? RecordRead::Kind::Number
            : FieldRead::isMissing(head)        ? RecordRead::Kind::Missing
                                                : RecordRead::Kind::String;
        lists.packageHead = head.toDouble();
    }

    const Named department = named(TestRead::Department), sampleType = named(TestRead::SampleType),
                sampleTypeCamel = named(TestRead::SampleTypeCamel), package = named(TestRead::TestPackage),
                packageCamel = named(TestRead::TestPackageCamel);
    TestModel t;
    if (!TestRead::read(in, department, sampleType, sampleTypeCamel, package, packageCamel, lists, t))
        return std::nullopt;
    // Has to come after the read, which fills the name; the icon in turn needs the category.
    t.category = detectCategory(t.name);
    t.categoryIcon = getCategoryIcon(*t.category);
    return t;
}

std::optional<AgeWiseRangeModel> AgeWiseRangeModel::fromJson(const QJsonObject &json)
{
    const RecordRead::JsonSource<AgeWiseRangeRead::Count> in(json, AgeWiseRangeRead::kKeys);
    return AgeWiseRangeRead::read(in);
}
