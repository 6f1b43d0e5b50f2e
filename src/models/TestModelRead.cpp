/*
 * Reads tests straight from the JSON text as it is walked, without building a QJsonObject for
 * each. readTest gathers the members of one object in whatever order they come and leaves the
 * verdict to TestRead::read, which TestModel::fromJson uses too, so both must fill Lists alike.
 * testList calls it for each object of an array and reuses the rows of a list it has met before.
 * Two outcomes are kept apart: a false return means the walk itself broke off, while `readable`
 * being false costs only that row.
 */
#include "models/RecordWalks.h"
#include "models/TestModelRead.h"

#include "models/AgeWiseRangeModel.h"

#include <QHash>
#include <memory>

// TestModel::fromJson, walked over the text.
QUILLON_WALK_BEGIN

namespace {

// False means the walk failed; a rule that was walked but turned away returns true with `out`
// empty.
bool readRule(od::object object, std::optional<AgeWiseRangeModel> &out, Walk &w)
{
    static thread_local KeyTable<AgeWiseRangeRead::Count> keys{AgeWiseRangeRead::kKeys};
    Gathered<AgeWiseRangeRead::Count> in(w);
    if (!gather(object, in, keys, w))
        return false;
    out = AgeWiseRangeRead::read(in);
    return true;
}

// A test's category, its colour and icon follow from its name alone, and a list names the
// same tests again and again (every booking of a reports list carries its tests): each
// name's are worked out once and kept. Direct-mapped: a slot keeps the last name that
// fell into it.
struct CategorySlot {
    QString name;
    QString category;
    QString icon;
    // Tells a fresh slot from one that holds the empty name: without it, an empty name would match
    // a fresh slot and get an empty category instead of "General".
    bool used = false;
};

// The reference is good only until a later call on the same thread puts another name into that
// slot, so callers copy what they need at once.
const CategorySlot &categoryOfName(const QString &name)
{
    // Made by the first walk of each thread, as the walk's table of texts is.
    static thread_local std::unique_ptr<std::array<CategorySlot, 256>> byName;
    if (!byName) [[unlikely]]
        byName = std::make_unique<std::array<CategorySlot, 256>>();
    // Hashes of 5 and 261 both fall into slot 5 and push each other out. The full name is compared
    // below, so a clash costs a new look-up but cannot give a wrong category.
    CategorySlot &slot = (*byName)[qHash(name) % byName->size()];
    if (!slot.used || slot.name != name) {
        slot.used = true;
        slot.name = name;
        slot.category = TestModel::detectCategory(name);
        slot.icon = TestModel::getCategoryIcon(slot.category);
    }
    return slot;
}

} // namespace

// One test object, read into `t` (a default TestModel); `readable` turns false where
// TestModel::fromJson would turn it away. Filling the row in place spares two moves of it.
bool readTest(od::object object, TestModel &t, bool &readable, Walk &w)
{
    using namespace TestRead;
    using Named = Gathered<TestNamedRead::Count>;
    static thread_local KeyTable<TestRead::Count> keys{TestRead::kKeys};
    static thread_local KeyTable<TestNamedRead::Count> namedKeys{TestNamedRead::kKeys};
    static thread_local KeyTable<TestSampleTypeRead::Count> typeKeys{TestSampleTypeRead::kKeys};

    Gathered<TestRead::Count> in(w);
    Named department(w), sampleType(w), sampleTypeCamel(w), package(w), packageCamel(w);
    Lists lists;
    size_t rulesCount = 0;
    // An object of which only its "name" matters: `in` keeps its kind.
    const auto named = [&](od::value v, int k, Named &into) {
        Scalar::Kind kind = Scalar::Missing;
        Scalar &self = in.f[size_t(k)];
        if (!gatherObject(v, kind, into, namedKeys, w, &self))
            return false;
        // Records what JSON kind the value had, since `into` alone does not show whether an object
        // was there.
        self.kind = kind;
        return true;
    };

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        const int i = keys.find(key);
        // An unknown key gives -1, which std::max turns into a valid index; slot 0 is then
        // referred to but not touched, as the first case returns.
        Scalar &self = in.f[size_t(std::max(i, 0))];
        switch (i) {
        case -1:
            return skip(v, w);
        case AgeWiseRanges:
            // The slot, the rules and the flag start afresh, so when the key is repeated the last
            // array counts and nothing of an earlier one is left.
            self = Scalar();
            lists.rules.clear();
            lists.ruleTurnedAway = false;
            rulesCount = 0;
            return arrayOr(v, self.kind, w, [&](od::value element) {
                od::json_type type;
                if (element.type().get(type))
                    return w.stop();
                if (type != od::json_type::object)
                    return skip(element, w);
                od::object ruleObject;
                std::optional<AgeWiseRangeModel> rule;
                if (element.get_object().get(ruleObject))
                    return w.stop();
                if (!readRule(ruleObject, rule, w))
                    return false;
                if (rule) {
                    roomForRow(lists.rules, rulesCount, kInnerRowsFirst);
                    lists.rules.append(std::move(*rule));
                } else {
                    // Unlike fromJson, this does not stop at the first rule turned away: the rest
                    // of the array still has to be walked to reach the members after it.
                    lists.ruleTurnedAway = true;
                }
                return true;
            }, &rulesCount);
        case Department:
            return named(v, i, department);
        case SampleType:
            return named(v, i, sampleType);
        case SampleTypeCamel:
            return named(v, i, sampleTypeCamel);
        case TestPackage:
            return named(v, i, package);
        case TestPackageCamel:
            return named(v, i, packageCamel);
        case SampleTypeIds:
            self = Scalar();
            lists.ids.clear();
            return arrayOr(v, self.kind, w, [&](od::value element) {
                Scalar s;
                if (!scalar(element, s, w))
                    return false;
                if (const auto id = looseListedId(s))
                    lists.ids.append(*id);
                return true;
            });
        case SampleTypes:
            self = Scalar();
            // These ids go to a list of their own, apart from lists.ids, so it does not matter
            // which of the two keys comes first in the text.
            lists.typeNames.clear();
            lists.typeIds.clear();
            return arrayOr(v, self.kind, w, [&](od::value element) {
                Gathered<TestSampleTypeRead::Count> type(w);
                Scalar::Kind kind = Scalar::Missing;
                if (!gatherObject(element, kind, type, typeKeys, w))
                    return false;
                if (kind == Scalar::Object)
                    TestSampleTypeRead::read(type, lists.typeNames, lists.typeIds);
                return true;
            });
        case TestPackageIds: {
            self = Scalar();
            lists.packageHeadGiven = false;
            lists.packageHeadKind = RecordRead::Kind::Missing;
            return arrayOr(v, self.kind, w, [&](od::value element) {
                // Only the first element counts, so [7, 9] gives 7; later ones are still skipped
                // over to bring the walk to the end of the array.
                if (lists.packageHeadGiven)
                    return skip(element, w);
                lists.packageHeadGiven = true;
                Scalar head;
                if (!scalar(element, head, w))
                    return false;
                // The cast carries the number over as it is, so a kind must have the same value in
                // both enumerations.
                lists.packageHeadKind = RecordRead::Kind(head.kind);
                lists.packageHead = head.number;
                return true;
            });
        }
        default:
            return scalar(v, self, w);
        }
    });
    if (!walked)
        return false;

    readable = TestRead::read(in, department, sampleType, sampleTypeCamel, package, packageCamel, lists, t);
    // The name is known only after the read above. For a test turned away this is still done, and
    // the caller drops the row.
    const CategorySlot &category = categoryOfName(t.name);
    t.category = category.category;
    t.categoryIcon = category.icon;
    return true;
}

bool testList(od::value v, Scalar::Kind &kind, QList<TestModel> &tests, Walk &w)
{
    // A list of tests the answer gave before reads as that list did: the rows share it.
    using Seen = SpanCache<QList<TestModel>>;
    // The walk holds this cache without its type, and the cast below relies on seenTests being
    // filled with a Seen and nothing else.
    if (!w.seenTests)
        w.seenTests = std::make_shared<Seen>();
    Seen &seen = *static_cast<Seen *>(w.seenTests.get());
    tests.clear();
    od::json_type type;
    if (v.type().get(type))
        return w.stop();
    const char *at = nullptr;
    const size_t depth = w.doc.current_depth();
    if (type == od::json_type::array) {
        // Taken before the array is opened: the place where its text begins, together with the
        // depth, is what the cache is asked by.
        at = v.raw_json_token().data();
        if (const QList<TestModel> *same = seen.find(at, depth)) {
            od::array array;
            std::string_view text;
            // The text itself is not used, but asking for it moves the walk past the array, which
            // must happen on a hit as well.
            if (v.get_array().get(array) || array.raw_json().get(text))
                return w.stop();
            kind = Scalar::Array;
            tests = *same;
            return true;
        }
    }
    size_t count = 0;
    const bool walked = arrayOr(v, kind, w, [&](od::value element) {
        od::json_type type;
        if (element.type().get(type))
            return w.stop();
        if (type != od::json_type::object)
            return skip(element, w);
        od::object o;
        bool readable = false;
        roomForRow(tests, count, kInnerRowsFirst);
        // The order matters: the row is added only once there is room below and the element has
        // opened as an object. readTest then fills it in place.
        if (!w.roomBelow() || element.get_object().get(o) || !readTest(o, tests.emplaceBack(), readable, w))
            return w.stop();
        // Takes back the row just added, so the list holds readable tests only.
        if (!readable)
            tests.removeLast();
        return true;
    }, &count);
    const char *next = nullptr;
    // Only an array walked to its end, with nothing left undecided, is kept for reuse.
    if (walked && at && !w.undecided && !w.doc.current_location().get(next)) {
        // The walk now stands at the next token, perhaps after blanks. In "[{}] ," that is the
        // comma at offset 5; stepping back to just after the bracket gives a span of 4 characters.
        while (next > at && next[-1] != ']')
            --next;
        seen.keep(at, size_t(next - at), depth, tests);
    }
    return walked;
}

QUILLON_WALK_END
