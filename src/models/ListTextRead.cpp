#include "models/ListTextRead.h"

#include "models/AgeWiseRangeModel.h"
#include "models/BookingSampleModel.h"
#include "models/FieldRead.h"
#include "models/UserModel.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <simdjson.h>
#include <string_view>

namespace ListTextRead {

namespace {

namespace od = simdjson::ondemand;

// How deep the answer's lists and objects may nest. The walk goes down one call per level,
// and the parser keeps its own limit (kParserDepth), which must never be reached: past it a
// debug build stops on an assertion and an optimised one goes on unchecked until the stack
// runs out. A deeper answer is refused as unreadable, as QJsonDocument refuses text past its
// own limit; records nest a few levels, and no answer of the server comes near.
constexpr int kDepthLimit = 128;
constexpr size_t kParserDepth = 256;
static_assert(size_t(kDepthLimit) + 8 < kParserDepth);

// A list's element count is known before its elements are read, but elements that are not
// readable records are skipped, so a hostile answer of bare numbers would reserve gigabytes
// for rows that never come. Room is made when the first row is about to be kept, for at
// most `first` rows; past them the list grows as it is read.
constexpr size_t kRowsFirst = 1024;
// The lists inside a record (a booking's tests and samples) hold a few rows.
constexpr size_t kInnerRowsFirst = 4;

template <typename Record>
void roomForRow(QList<Record> &rows, size_t count, size_t first = kRowsFirst)
{
    if (rows.capacity() == 0)
        rows.reserve(qsizetype(std::clamp<size_t>(count, 1, first)));
}

// One value as the record rules see it. Strings point into the parser's string buffer,
// which lives as long as the document being read.
struct Scalar {
    enum Kind : quint8 { Missing, Null, Bool, Number, String, Array, Object };
    Kind kind = Missing;
    bool flag = false;
    double number = 0;
    std::string_view text;

    bool missing() const { return kind == Missing || kind == Null; }
};

// The texts of one answer, shared: a list repeats the same units, ranges, names of
// departments and sample types in every element, and one shared QString each costs no
// allocation. Direct-mapped: a slot keeps the last text that fell into it. Keys point into
// the parser's string buffer, so the table is emptied before each answer.
struct TextTable {
    static constexpr size_t kSlots = 1024;
    static constexpr size_t kLongest = 128;
    struct Slot {
        std::string_view key;
        QString text;
    };
    std::array<Slot, kSlots> texts;
    struct Number {
        quint64 bits = 0;
        bool used = false;
        QString text;
    };
    std::array<Number, 256> numbers;

    void clear()
    {
        for (Slot &slot : texts)
            slot = Slot();
        for (Number &number : numbers)
            number = Number();
    }
};

TextTable &textTable()
{
    static thread_local TextTable table;
    return table;
}

QString qstr(std::string_view text)
{
    if (text.size() > TextTable::kLongest)
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    TextTable::Slot &slot = textTable().texts[std::hash<std::string_view>()(text) % TextTable::kSlots];
    if (slot.key.data() && slot.key == text)
        return slot.text;
    slot.key = text;
    slot.text = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return slot.text;
}

// FieldRead::textOf of a number, shared the same way.
QString numberText(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    TextTable::Number &slot = textTable().numbers[(bits ^ (bits >> 29) ^ (bits >> 47)) % 256];
    if (slot.used && slot.bits == bits)
        return slot.text;
    slot.used = true;
    slot.bits = bits;
    slot.text = FieldRead::textOf(QJsonValue(d));
    return slot.text;
}

// The state of one walk. `undecided` stops it: the answer is then read the usual way,
// unless `tooDeep` says it nests past kDepthLimit and cannot be read at all.
struct Walk {
    explicit Walk(const od::document &document) : doc(document) {}
    const od::document &doc;
    bool undecided = false;
    bool tooDeep = false;
    bool stop()
    {
        undecided = true;
        return false;
    }
    // Called before a list or object is entered.
    bool roomBelow()
    {
        if (doc.current_depth() < kDepthLimit)
            return true;
        tooDeep = true;
        return stop();
    }
};

// Key lookup that starts where the previous key of the same kind of object was found:
// the server writes its keys in the same order in every object of a list.
template <size_t N>
struct KeyTable {
    std::array<std::string_view, N> names;
    size_t hint = 0;

    int find(std::string_view key)
    {
        for (size_t step = 0; step < N; ++step) {
            const size_t i = (hint + step) % N;
            if (names[i].size() == key.size() && names[i] == key) {
                hint = i + 1;
                return int(i);
            }
        }
        return -1;
    }
};

// ---- Walking the text ------------------------------------------------------------------

bool number(od::value &v, double &out, Walk &w)
{
    const std::string_view token = v.raw_json_token();
    if (v.get_double().get(out))
        return w.stop();
    // The decoders part ways on numbers too small for a double ("1e-400" is refused by
    // one, read as 0 by the other) and on "-0" (a whole 0 for one, -0.0 for the other).
    if (std::fabs(out) < DBL_MIN) {
        if (std::signbit(out))
            return w.stop();
        for (const char c : token) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                break;
            if (c != '0' && c != '.')
                return w.stop();
        }
    }
    return true;
}

bool skip(od::value v, Walk &w);

bool skipObject(od::object object, Walk &w)
{
    for (auto item : object) {
        od::field field;
        std::string_view key;
        if (std::move(item).get(field) || field.unescaped_key().get(key) || !skip(field.value(), w))
            return w.stop();
    }
    return true;
}

bool skipArray(od::array array, Walk &w)
{
    for (auto item : array) {
        od::value element;
        if (item.get(element) || !skip(element, w))
            return w.stop();
    }
    return true;
}

// Walks a value to its end, so that text the records do not read is still checked to
// be JSON.
bool skip(od::value v, Walk &w)
{
    od::json_type type;
    if (v.type().get(type))
        return w.stop();
    switch (type) {
    case od::json_type::object: {
        od::object object;
        if (!w.roomBelow())
            return false;
        return !v.get_object().get(object) ? skipObject(object, w) : w.stop();
    }
    case od::json_type::array: {
        od::array array;
        if (!w.roomBelow())
            return false;
        return !v.get_array().get(array) ? skipArray(array, w) : w.stop();
    }
    case od::json_type::string: {
        std::string_view text;
        return !v.get_string().get(text) || w.stop();
    }
    case od::json_type::number: {
        double d;
        return number(v, d, w);
    }
    case od::json_type::boolean: {
        bool b;
        return !v.get_bool().get(b) || w.stop();
    }
    case od::json_type::null: {
        bool isNull = false;
        return (!v.is_null().get(isNull) && isNull) || w.stop();
    }
    }
    return w.stop();
}

bool scalar(od::value v, Scalar &out, Walk &w)
{
    od::json_type type;
    if (v.type().get(type))
        return w.stop();
    out = Scalar();
    switch (type) {
    case od::json_type::string:
        out.kind = Scalar::String;
        return !v.get_string().get(out.text) || w.stop();
    case od::json_type::number:
        out.kind = Scalar::Number;
        return number(v, out.number, w);
    case od::json_type::boolean:
        out.kind = Scalar::Bool;
        return !v.get_bool().get(out.flag) || w.stop();
    case od::json_type::null: {
        out.kind = Scalar::Null;
        bool isNull = false;
        return (!v.is_null().get(isNull) && isNull) || w.stop();
    }
    case od::json_type::array:
        out.kind = Scalar::Array;
        return skip(v, w);
    case od::json_type::object:
        out.kind = Scalar::Object;
        return skip(v, w);
    }
    return w.stop();
}

// Calls `onField(key, value)` for each member; the callee reads or skips the value.
template <typename OnField>
bool members(od::object object, Walk &w, OnField onField)
{
    for (auto item : object) {
        od::field field;
        std::string_view key;
        if (std::move(item).get(field) || field.unescaped_key().get(key))
            return w.stop();
        if (!onField(key, field.value()))
            return false;
    }
    return true;
}

// The kind of `v`; for an object, its members go to `onField`; anything else is walked.
template <typename OnField>
bool objectOr(od::value v, Scalar::Kind &kind, Walk &w, OnField onField, Scalar *self = nullptr)
{
    od::json_type type;
    if (v.type().get(type))
        return w.stop();
    if (type != od::json_type::object) {
        Scalar s;
        if (!scalar(v, s, w))
            return false;
        kind = s.kind;
        if (self)
            *self = s;
        return true;
    }
    kind = Scalar::Object;
    od::object object;
    if (!w.roomBelow() || v.get_object().get(object))
        return w.stop();
    return members(object, w, onField);
}

// The kind of `v`; for an array, each element goes to `onElement`.
template <typename OnElement>
bool arrayOr(od::value v, Scalar::Kind &kind, Walk &w, OnElement onElement, size_t *count = nullptr)
{
    od::json_type type;
    if (v.type().get(type))
        return w.stop();
    if (type != od::json_type::array) {
        Scalar s;
        if (!scalar(v, s, w))
            return false;
        kind = s.kind;
        return true;
    }
    kind = Scalar::Array;
    od::array array;
    if (!w.roomBelow() || v.get_array().get(array))
        return w.stop();
    if (count && array.count_elements().get(*count))
        return w.stop();
    for (auto item : array) {
        od::value element;
        if (item.get(element))
            return w.stop();
        if (!onElement(element))
            return false;
    }
    return true;
}

// ---- The field rules, as FieldRead, its Exact reader and its Order policy apply them ------------------

// The text form; a list or object would be its compact JSON, which only QJsonDocument
// writes the way the usual path does.
QString textOf(const Scalar &s, Walk &w)
{
    switch (s.kind) {
    case Scalar::String:
        return qstr(s.text);
    case Scalar::Number:
        return numberText(s.number);
    case Scalar::Bool:
        return s.flag ? QStringLiteral("true") : QStringLiteral("false");
    case Scalar::Array:
    case Scalar::Object:
        w.undecided = true;
        return QString();
    default:
        return QString();
    }
}

std::optional<qint64> strictInteger(const Scalar &s)
{
    return s.kind == Scalar::Number ? FieldRead::strictInteger(QJsonValue(s.number)) : std::nullopt;
}

// Plain decimal text ("450", "123.50"): the number QString::toDouble reads from it, both
// being correctly rounded. Anything else (blanks, signs, exponents, leading zeros, other
// digits) is left to QString::toDouble itself.
std::optional<double> plainDecimal(std::string_view text)
{
    if (text.empty() || text.size() > 24 || text[0] < '0' || text[0] > '9')
        return std::nullopt;
    size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (text[0] == '0' && i > 1)
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != '.' || i + 1 == text.size())
            return std::nullopt;
        for (size_t j = i + 1; j < text.size(); ++j)
            if (text[j] < '0' || text[j] > '9')
                return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// FieldRead::number. Lists and objects never read as numbers.
std::optional<double> looseNumber(const Scalar &s)
{
    if (s.kind == Scalar::Number)
        return s.number;
    if (s.kind == Scalar::String) {
        if (const auto plain = plainDecimal(s.text))
            return plain;
        bool ok = false;
        const double d = qstr(s.text).trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

// The compact JSON of a list or object starts with a bracket and of a flag with a letter,
// so none of them reads as a number; only numbers and text need a look.

// FieldRead::amount.
std::optional<double> amountOf(const Scalar &s)
{
    if (s.kind == Scalar::Number)
        return FieldRead::amountInRange(s.number);
    if (s.kind != Scalar::String)
        return std::nullopt;
    if (const auto plain = plainDecimal(s.text))
        return FieldRead::amountInRange(*plain);
    bool ok = false;
    const double parsed = qstr(s.text).trimmed().toDouble(&ok);
    return ok ? FieldRead::amountInRange(parsed) : std::nullopt;
}

// FieldRead::Order::knownAmount: no figure of an order is below 0.
std::optional<double> knownAmount(const Scalar &s)
{
    const std::optional<double> read = amountOf(s);
    return read && *read >= 0 ? read : std::nullopt;
}

// FieldRead::Order::knownWhole.
std::optional<qint64> knownWhole(const Scalar &s)
{
    if (s.kind == Scalar::Number)
        return FieldRead::Order::knownWhole(QJsonValue(s.number));
    if (s.kind != Scalar::String)
        return std::nullopt;
    return FieldRead::wholeOfText(qstr(s.text).trimmed());
}


// FieldRead::integer: a whole number, else the text form read as a decimal integer.
std::optional<qint64> looseInteger(const Scalar &s)
{
    if (s.kind == Scalar::Number)
        return FieldRead::integer(QJsonValue(s.number));
    if (s.kind != Scalar::String)
        return std::nullopt;
    return FieldRead::wholeOfText(qstr(s.text));
}

// FieldRead::id: FieldRead::integer with any blanks around the text, within the ids' range.
std::optional<qint64> looseId(const Scalar &s)
{
    std::optional<qint64> whole;
    if (s.kind == Scalar::Number)
        whole = FieldRead::integer(QJsonValue(s.number), FieldRead::Blanks::Any);
    else if (s.kind == Scalar::String)
        whole = FieldRead::wholeOfText(qstr(s.text).trimmed());
    return whole ? FieldRead::idInRange(*whole) : std::nullopt;
}

bool flagOf(const Scalar &s)
{
    if (s.kind == Scalar::Bool)
        return s.flag;
    return s.kind == Scalar::Number && s.number == 1.0;
}

// A key as FieldRead::Exact looks it up: a plain one, or the member of a dotted one with the
// kind of its outer value.
struct Key {
    Key(const Scalar *plain) : value(plain) {}
    Key(const Scalar *member, Scalar::Kind outerKind) : value(member), outer(outerKind) {}
    const Scalar *value;
    Scalar::Kind outer = Scalar::Object;
};

// FieldRead::Exact's text and integer rules: absent stays absent, another kind fails the record.
struct Exact {
    bool failed = false;

    // Keys are looked up in turn, and a later one only when the earlier ones are absent.
    std::optional<QString> text(std::initializer_list<Key> keys)
    {
        for (const Key &key : keys) {
            const Scalar *s = inner(key.outer, *key.value);
            if (s->missing())
                continue;
            if (s->kind != Scalar::String) {
                failed = true;
                return std::nullopt;
            }
            return qstr(s->text);
        }
        return std::nullopt;
    }
    std::optional<qint64> integer(const Scalar &s)
    {
        if (s.missing())
            return std::nullopt;
        const auto whole = strictInteger(s);
        if (!whole)
            failed = true;
        return whole;
    }
    std::optional<qint64> id(const Scalar &s)
    {
        const auto whole = integer(s);
        return whole ? FieldRead::idInRange(*whole) : std::nullopt;
    }
    // A dotted key: the outer value, when present, must be an object.
    const Scalar *inner(Scalar::Kind outer, const Scalar &value)
    {
        static const Scalar none;
        if (outer == Scalar::Missing || outer == Scalar::Null)
            return &none;
        if (outer != Scalar::Object) {
            failed = true;
            return &none;
        }
        return &value;
    }
};

// FieldRead::Order::text over keys already looked up: the text form of the first present one.
std::optional<QString> orderText(std::initializer_list<const Scalar *> keys, Walk &w)
{
    for (const Scalar *s : keys)
        if (!s->missing())
            return textOf(*s, w);
    return std::nullopt;
}

// A value that may be an object of which one member matters.
struct Holder {
    Scalar::Kind kind = Scalar::Missing;
    Scalar value;   // the member, when the value is an object
    Scalar self;    // the value itself, when it is not
};

bool holder(od::value v, std::string_view member, Holder &out, Walk &w)
{
    out = Holder();
    return objectOr(
        v, out.kind, w,
        [&](std::string_view key, od::value inner) { return key == member ? scalar(inner, out.value, w) : skip(inner, w); },
        &out.self);
}

// A value read via FieldRead::first over "outer.member" then plain keys: the member counts
// only when the outer value is an object.
const Scalar *dotted(const Holder &h)
{
    static const Scalar none;
    return h.kind == Scalar::Object ? &h.value : &none;
}

// ---- AgeWiseRangeModel ------------------------------------------------------------------

bool readRule(od::object object, std::optional<AgeWiseRangeModel> &out, Walk &w)
{
    enum { Gender, AgeFrom, FromUnit, UnitFrom, Unit, AgeTo, ToUnit, UnitTo, NormalRange, Min, Max, Count };
    static thread_local KeyTable<Count> keys{{"gender", "age_from", "from_unit", "unit_from", "unit", "age_to",
                                              "to_unit", "unit_to", "normal_range", "min", "max"}};
    std::array<Scalar, Count> f;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) {
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;

    Exact r;
    AgeWiseRangeModel rule;
    rule.gender = r.text({&f[Gender]}).value_or(QStringLiteral("Both"));
    rule.ageFrom = looseNumber(f[AgeFrom]).value_or(0);
    rule.fromUnit = r.text({&f[FromUnit], &f[UnitFrom], &f[Unit]}).value_or(QStringLiteral("Year"));
    rule.ageTo = looseNumber(f[AgeTo]).value_or(100);
    rule.toUnit = r.text({&f[ToUnit], &f[UnitTo], &f[Unit]}).value_or(QStringLiteral("Year"));
    rule.normalRange = r.text({&f[NormalRange]}).value_or(QString());
    if (!f[Min].missing())
        rule.min = textOf(f[Min], w);
    if (!f[Max].missing())
        rule.max = textOf(f[Max], w);
    out = r.failed ? std::nullopt : std::optional<AgeWiseRangeModel>(std::move(rule));
    return true;
}

// ---- TestModel ----------------------------------------------------------------------------

struct SampleTypeEntry {
    Scalar name;
    Scalar id;
};

// One test object, read into `t` (a default TestModel); `readable` turns false where
// TestModel::fromJson would turn it away. Filling the row in place spares two moves of it.
bool readTest(od::object object, TestModel &t, bool &readable, Walk &w)
{
    enum {
        Id, Name, ShortName, Code, Price, Unit, NormalRange, AgeWiseRanges, DepartmentId, Department, SampleTypeIds,
        SampleTypeId, SampleTypes, SampleType, SampleTypeCamel, PrintHeading, DefaultValue, TestMethod, MinRange,
        MaxRange, MachineKeyword, NotesComments, Notes, Interpretation, TestPackageId, TestPackageIds, TestPackage, TestPackageCamel,
        TestPackageName, IsWidal, IsTitleBold, IsUnderline, IsDlcFormula, Count
    };
    static thread_local KeyTable<Count> keys{
        {"id", "name", "short_name", "code", "price", "unit", "normal_range", "age_wise_ranges", "department_id",
         "department", "sample_type_ids", "sample_type_id", "sample_types", "sample_type", "sampleType",
         "print_heading", "default_value", "test_method", "min_range", "max_range", "machine_keyword",
         "notes_comments", "notes", "interpretation", "test_package_id", "test_package_ids", "test_package", "testPackage",
         "test_package_name", "is_widal", "is_title_bold", "is_underline", "is_dlc_formula"}};

    std::array<Scalar, Count> f;
    Holder department, sampleType, sampleTypeCamel, testPackage, testPackageCamel;
    Scalar::Kind rulesKind = Scalar::Missing;
    QList<AgeWiseRangeModel> rules;
    bool ruleFailed = false;
    Scalar::Kind idsKind = Scalar::Missing;
    QList<qint64> ids;
    Scalar::Kind typesKind = Scalar::Missing;
    QVarLengthArray<SampleTypeEntry, 4> types;
    Scalar::Kind packageIdsKind = Scalar::Missing;
    bool packageIdsEmpty = true;
    Scalar packageIdsHead;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        const int i = keys.find(key);
        switch (i) {
        case -1:
            return skip(v, w);
        case AgeWiseRanges:
            rules.clear();
            ruleFailed = false;
            return arrayOr(v, rulesKind, w, [&](od::value element) {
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
                if (rule)
                    rules.append(std::move(*rule));
                else
                    ruleFailed = true;
                return true;
            });
        case Department:
            return holder(v, "name", department, w);
        case SampleType:
            return holder(v, "name", sampleType, w);
        case SampleTypeCamel:
            return holder(v, "name", sampleTypeCamel, w);
        case TestPackage:
            return holder(v, "name", testPackage, w);
        case TestPackageCamel:
            return holder(v, "name", testPackageCamel, w);
        case SampleTypeIds:
            ids.clear();
            return arrayOr(v, idsKind, w, [&](od::value element) {
                Scalar s;
                if (!scalar(element, s, w))
                    return false;
                if (const auto id = looseId(s))
                    ids.append(*id);
                return true;
            });
        case SampleTypes:
            types.clear();
            return arrayOr(v, typesKind, w, [&](od::value element) {
                SampleTypeEntry entry;
                Scalar::Kind kind = Scalar::Missing;
                const bool ok = objectOr(element, kind, w, [&](std::string_view k, od::value inner) {
                    if (k == "name")
                        return scalar(inner, entry.name, w);
                    if (k == "id")
                        return scalar(inner, entry.id, w);
                    return skip(inner, w);
                });
                if (ok && kind == Scalar::Object)
                    types.append(entry);
                return ok;
            });
        case TestPackageIds: {
            packageIdsEmpty = true;
            packageIdsHead = Scalar();
            return arrayOr(v, packageIdsKind, w, [&](od::value element) {
                if (!packageIdsEmpty)
                    return skip(element, w);
                packageIdsEmpty = false;
                return scalar(element, packageIdsHead, w);
            });
        }
        default:
            return scalar(v, f[i], w);
        }
    });
    if (!walked)
        return false;

    Exact r;
    readable = true;
    t.id = r.id(f[Id]).value_or(0);
    t.name = r.text({&f[Name]}).value_or(QStringLiteral("Diagnostic Test"));
    t.shortName = r.text({&f[ShortName], &f[Code]}).value_or(QStringLiteral("TEST"));
    t.price = amountOf(f[Price]).value_or(0);
    t.unit = r.text({&f[Unit]}).value_or(QString());
    t.normalRange = r.text({&f[NormalRange]}).value_or(QString());
    if (rulesKind == Scalar::Array) {
        if (ruleFailed) {
            readable = false;
            return true;
        }
        t.ageWiseRanges = std::move(rules);
    }

    t.departmentId = r.id(f[DepartmentId]);
    t.departmentName = r.text({{&department.value, department.kind}});

    if (idsKind == Scalar::Array) {
        t.sampleTypeIds = std::move(ids);
    } else if (!f[SampleTypeId].missing()) {
        if (const auto id = looseId(f[SampleTypeId]))
            t.sampleTypeIds.append(*id);
    }
    if (typesKind == Scalar::Array) {
        QList<qint64> typeIds;
        for (const SampleTypeEntry &type : types) {
            if (type.name.missing())
                continue;
            t.sampleTypeNames.append(textOf(type.name, w));
            if (const auto id = looseId(type.id))
                typeIds.append(*id);
        }
        TestModel::addSampleTypeIds(t.sampleTypeIds, typeIds);
    }
    if (t.sampleTypeNames.isEmpty()) {
        for (const Holder *h : {&sampleType, &sampleTypeCamel}) {
            if (h->kind != Scalar::Object)
                continue;
            if (!h->value.missing()) {
                t.sampleTypeNames.append(textOf(h->value, w));
                break;
            }
        }
    }
    t.sampleTypeId = r.id(f[SampleTypeId]);
    if (!t.sampleTypeId && !t.sampleTypeIds.isEmpty())
        t.sampleTypeId = t.sampleTypeIds.first();
    t.sampleTypeName = r.text({{&sampleType.value, sampleType.kind}, {&sampleTypeCamel.value, sampleTypeCamel.kind}});
    if (!t.sampleTypeName && !t.sampleTypeNames.isEmpty())
        t.sampleTypeName = t.sampleTypeNames.first();

    t.category = TestModel::detectCategory(t.name);
    t.categoryIcon = TestModel::getCategoryIcon(*t.category);

    t.printHeading = r.text({&f[PrintHeading]});
    t.defaultValue = r.text({&f[DefaultValue]});
    t.testMethod = r.text({&f[TestMethod]});
    if (!f[MinRange].missing())
        t.minRange = textOf(f[MinRange], w);
    if (!f[MaxRange].missing())
        t.maxRange = textOf(f[MaxRange], w);
    t.machineKeyword = r.text({&f[MachineKeyword]});
    t.notes = r.text({&f[NotesComments], &f[Notes]});
    t.interpretation = r.text({&f[Interpretation]});

    t.testPackageId = r.id(f[TestPackageId]);
    if (!t.testPackageId && packageIdsKind == Scalar::Array && !packageIdsEmpty && !packageIdsHead.missing()) {
        const auto whole = strictInteger(packageIdsHead);
        if (!whole)
            r.failed = true;
        else
            t.testPackageId = FieldRead::idInRange(*whole);
    }
    t.testPackageName = r.text({{&testPackage.value, testPackage.kind},
                                {&testPackageCamel.value, testPackageCamel.kind}, &f[TestPackageName]});

    t.isWidal = flagOf(f[IsWidal]);
    t.isTitleBold = flagOf(f[IsTitleBold]);
    t.isUnderline = flagOf(f[IsUnderline]);
    t.isDlcFormula = flagOf(f[IsDlcFormula]);

    readable = !r.failed;
    return true;
}

// ---- UserModel (a booking's patient) --------------------------------------------------------

struct UserFields {
    enum {
        Id, Name, Email, Phone, Role, ProfilePhoto, PathologyId, PathologyName, PatientIdStr, Age, Gender,
        BloodGroup, Address, BookingsCount, VerifiedReportsCount, Count
    };
    std::array<Scalar, Count> f;
    Scalar::Kind permissionsKind = Scalar::Missing;
    QVarLengthArray<Scalar, 4> permissions;
    // The laboratory objects a user keeps as JSON: only QJsonDocument makes them.
    bool keepsJson = false;
};

bool readUser(od::object object, UserFields &u, Walk &w)
{
    static thread_local KeyTable<UserFields::Count> keys{
        {"id", "name", "email", "phone", "role", "profile_photo", "pathology_id", "pathology_name", "patient_id_str",
         "age", "gender", "blood_group", "address", "bookings_count", "verified_reports_count"}};
    Scalar::Kind pathology = Scalar::Missing;
    Scalar::Kind pathologyData = Scalar::Missing;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "permissions") {
            u.permissions.clear();
            return arrayOr(v, u.permissionsKind, w, [&](od::value element) {
                Scalar s;
                if (!scalar(element, s, w))
                    return false;
                u.permissions.append(s);
                return true;
            });
        }
        if (key == "pathology" || key == "pathology_data") {
            Scalar s;
            if (!scalar(v, s, w))
                return false;
            (key == "pathology" ? pathology : pathologyData) = s.kind;
            return true;
        }
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, u.f[i], w);
    });
    u.keepsJson = pathology == Scalar::Object || pathologyData == Scalar::Object;
    return walked;
}

// UserModel::fromJson over the fields read; the caller has made sure no laboratory
// object is kept.
std::optional<UserModel> userFrom(const UserFields &u, Walk &w)
{
    using F = UserFields;
    const auto &f = u.f;
    Exact r;
    UserModel user;
    user.id = r.integer(f[F::Id]).value_or(0);
    user.name = r.text({&f[F::Name]}).value_or(QStringLiteral("User"));
    user.email = r.text({&f[F::Email]}).value_or(QString());
    user.phone = r.text({&f[F::Phone]}).value_or(QString());
    user.role = r.text({&f[F::Role]}).value_or(QStringLiteral("patient"));
    user.profilePhoto = r.text({&f[F::ProfilePhoto]});
    user.pathologyId = r.integer(f[F::PathologyId]);
    user.pathologyName = r.text({&f[F::PathologyName]});
    user.patientIdStr = r.text({&f[F::PatientIdStr]});
    user.age = f[F::Age].missing() ? std::optional<qint64>(28) : looseInteger(f[F::Age]);
    user.gender = f[F::Gender].missing() ? std::optional<QString>(QStringLiteral("Male")) : r.text({&f[F::Gender]});
    user.bloodGroupGiven = !f[F::BloodGroup].missing();
    user.bloodGroup = user.bloodGroupGiven ? r.text({&f[F::BloodGroup]}) : std::optional<QString>(QStringLiteral("A+"));
    user.address = r.text({&f[F::Address]});
    user.bookingsCount = r.integer(f[F::BookingsCount]).value_or(0);
    user.verifiedReportsCount = r.integer(f[F::VerifiedReportsCount]).value_or(0);
    if (u.permissionsKind == Scalar::Array) {
        for (const Scalar &p : u.permissions)
            user.permissions.append(textOf(p, w));
    } else if (u.permissionsKind != Scalar::Missing && u.permissionsKind != Scalar::Null) {
        r.failed = true;
    }
    if (r.failed)
        return std::nullopt;
    return user;
}

// ---- BookingSampleModel -------------------------------------------------------------------

bool readSample(od::object object, std::optional<BookingSampleModel> &out, Walk &w)
{
    Scalar barcode;
    Holder type, typeCamel;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "barcode")
            return scalar(v, barcode, w);
        if (key == "sample_type")
            return holder(v, "name", type, w);
        if (key == "sampleType")
            return holder(v, "name", typeCamel, w);
        return skip(v, w);
    });
    if (!walked)
        return false;
    BookingSampleModel sample;
    if (!barcode.missing())
        sample.barcode = textOf(barcode, w);
    out = sample;
    for (const Holder *h : {&type, &typeCamel}) {
        if (h->kind == Scalar::Object) {
            if (h->value.missing())
                return true;
            if (h->value.kind != Scalar::String) {
                out.reset();
                return true;
            }
            out->sampleTypeName = qstr(h->value.text);
            return true;
        }
        if (h->kind == Scalar::String) {
            out->sampleTypeName = qstr(h->self.text);
            return true;
        }
    }
    return true;
}

// ---- BookingModel -------------------------------------------------------------------------

// FieldRead::parseIsoTime for the one form the server writes ("2026-03-14T09:30:00Z",
// with or without a fraction and the "Z"); any other text goes through the full reader.
QDateTime isoTime(std::string_view text)
{
    const auto digits = [&](size_t at, size_t count, int &value) {
        value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (i >= text.size() || text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int year, month, day, hour, minute, second;
    const bool shaped = text.size() >= 19 && digits(0, 4, year) && text[4] == '-' && digits(5, 2, month)
        && text[7] == '-' && digits(8, 2, day) && text[10] == 'T' && digits(11, 2, hour) && text[13] == ':'
        && digits(14, 2, minute) && text[16] == ':' && digits(17, 2, second);
    size_t at = 19;
    int msec = 0;
    if (shaped && at < text.size() && text[at] == '.') {
        ++at;
        const size_t start = at;
        int scale = 100;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (at - start < 3)
                msec += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == start)
            return FieldRead::parseIsoTime(qstr(text)).value_or(QDateTime());
    }
    bool utc = false;
    if (shaped && at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        utc = true;
        ++at;
    }
    if (!shaped || at != text.size())
        return FieldRead::parseIsoTime(qstr(text)).value_or(QDateTime());
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, utc ? Qt::UTC : Qt::LocalTime);
}

// FieldRead::Order::dateTime.
QDateTime dateTimeOf(const Scalar &s, Walk &w)
{
    if (s.missing())
        return QDateTime();
    if (s.kind == Scalar::String)
        return isoTime(s.text);
    return FieldRead::parseIsoTime(textOf(s, w)).value_or(QDateTime());
}

// One booking object, read into `b` (a default BookingModel); `readable` turns false where
// BookingModel::fromJson would turn it away.
bool readBooking(od::object object, BookingModel &b, bool &readable, Walk &w, Scalar *createdAt = nullptr)
{
    enum {
        Id, BookingNo, PatientName, PatientPhone, Address, DoctorName, TotalAmount, NetAmount, PaidAmount,
        PaymentStatus, ReportStatus, DueAmount, ReportId, InvoiceId, CreatedAt, PatientGender, Gender, PatientAge, Age,
        Count
    };
    static thread_local KeyTable<Count> keys{{"id", "booking_no", "patient_name", "patient_phone", "address",
                                              "doctor_name", "total_amount", "net_amount", "paid_amount",
                                              "payment_status", "report_status", "due_amount", "report_id",
                                              "invoice_id", "created_at", "patient_gender", "gender", "patient_age",
                                              "age"}};
    std::array<Scalar, Count> f;
    Scalar::Kind patientKind = Scalar::Missing;
    UserFields patient;
    Holder doctor, report;
    Scalar::Kind invoiceKind = Scalar::Missing;
    Scalar invoicePaid, invoiceDue, invoiceId;
    Scalar::Kind samplesKind = Scalar::Missing, testsKind = Scalar::Missing;
    QList<BookingSampleModel> samples;
    QList<TestModel> tests;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "patient") {
            patient = UserFields();
            od::json_type type;
            if (v.type().get(type))
                return w.stop();
            if (type != od::json_type::object) {
                Scalar s;
                patientKind = scalar(v, s, w) ? s.kind : Scalar::Missing;
                return !w.undecided;
            }
            patientKind = Scalar::Object;
            od::object o;
            return !v.get_object().get(o) ? readUser(o, patient, w) : w.stop();
        }
        if (key == "doctor")
            return holder(v, "name", doctor, w);
        if (key == "report")
            return holder(v, "id", report, w);
        if (key == "invoice") {
            invoicePaid = invoiceDue = invoiceId = Scalar();
            return objectOr(v, invoiceKind, w, [&](std::string_view k, od::value inner) {
                if (k == "paid_amount")
                    return scalar(inner, invoicePaid, w);
                if (k == "due_amount")
                    return scalar(inner, invoiceDue, w);
                if (k == "id")
                    return scalar(inner, invoiceId, w);
                return skip(inner, w);
            });
        }
        if (key == "samples") {
            samples.clear();
            size_t count = 0;
            return arrayOr(v, samplesKind, w, [&](od::value element) {
                od::json_type type;
                if (element.type().get(type))
                    return w.stop();
                if (type != od::json_type::object)
                    return skip(element, w);
                od::object o;
                std::optional<BookingSampleModel> sample;
                if (element.get_object().get(o) || !readSample(o, sample, w))
                    return w.stop();
                if (sample) {
                    roomForRow(samples, count, kInnerRowsFirst);
                    samples.append(std::move(*sample));
                }
                return true;
            }, &count);
        }
        if (key == "tests") {
            tests.clear();
            size_t count = 0;
            return arrayOr(v, testsKind, w, [&](od::value element) {
                od::json_type type;
                if (element.type().get(type))
                    return w.stop();
                if (type != od::json_type::object)
                    return skip(element, w);
                od::object o;
                bool readable = false;
                roomForRow(tests, count, kInnerRowsFirst);
                if (element.get_object().get(o) || !readTest(o, tests.emplaceBack(), readable, w))
                    return w.stop();
                if (!readable)
                    tests.removeLast();
                return true;
            }, &count);
        }
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;
    if (createdAt)
        *createdAt = f[CreatedAt];

    using U = UserFields;
    const bool hasPatient = patientKind == Scalar::Object;
    static const Scalar none;
    const auto fromPatient = [&](int field) { return hasPatient ? &patient.f[field] : &none; };
    const auto whole = [](const Scalar &s) { return knownWhole(s).value_or(0); };

    readable = false;
    b.id = whole(f[Id]);
    if (auto v = orderText({&f[BookingNo]}, w))
        b.bookingNo = *v;
    if (auto v = orderText({fromPatient(U::Name), &f[PatientName]}, w))
        b.patientName = *v;
    if (auto v = orderText({fromPatient(U::Phone), &f[PatientPhone]}, w))
        b.patientPhone = *v;
    if (auto v = orderText({fromPatient(U::Address), &f[Address]}, w))
        b.address = *v;
    if (auto v = orderText({dotted(doctor), &f[DoctorName]}, w))
        b.doctorName = *v;

    const auto total = knownAmount(f[TotalAmount]);
    const auto net = knownAmount(f[NetAmount]);
    b.totalAmount = total.value_or(0.0);
    b.totalKnown = total.has_value();
    b.netAmount = net && *net > 0 ? *net : b.totalAmount;
    b.netKnown = (net && *net > 0) || total;

    const bool hasInvoice = invoiceKind == Scalar::Object;
    const Scalar &paid = hasInvoice ? invoicePaid : f[PaidAmount];
    const auto paidRead = knownAmount(paid);
    b.paidAmount = paidRead.value_or(0.0);
    b.paidKnown = paidRead.has_value() || paid.kind == Scalar::Missing;

    const Scalar &paymentStatus = f[PaymentStatus];
    if (!paymentStatus.missing())
        b.paymentStatus = textOf(paymentStatus, w);
    if (auto v = orderText({&f[ReportStatus]}, w))
        b.reportStatus = *v;

    const auto due = knownAmount(f[DueAmount]);
    const auto invoiceDueAmount = hasInvoice ? knownAmount(invoiceDue) : std::nullopt;
    b.dueKnown = true;
    if (due)
        b.dueAmount = *due;
    else if (invoiceDueAmount)
        b.dueAmount = *invoiceDueAmount;
    else if (b.netKnown && paymentStatus.kind == Scalar::String && paymentStatus.text == "paid")
        b.dueAmount = 0.0;
    else if (b.netKnown && b.paidKnown)
        b.dueAmount = b.netAmount - b.paidAmount;
    else
        b.dueKnown = false;

    if (!f[ReportId].missing())
        b.reportId = whole(f[ReportId]);
    else if (report.kind == Scalar::Object)
        b.reportId = whole(report.value);
    if (!f[InvoiceId].missing())
        b.invoiceId = whole(f[InvoiceId]);
    else if (hasInvoice)
        b.invoiceId = whole(invoiceId);
    b.createdAt = dateTimeOf(f[CreatedAt], w);

    const auto listBad = [](Scalar::Kind kind) {
        return kind != Scalar::Missing && kind != Scalar::Null && kind != Scalar::Array;
    };
    if (listBad(samplesKind) || listBad(testsKind)) {
        return true;
    }
    b.samples = std::move(samples);
    b.tests = std::move(tests);

    b.gender = orderText({fromPatient(U::Gender), &f[PatientGender], &f[Gender]}, w);
    const Scalar *age = &none;
    for (const Scalar *s : std::initializer_list<const Scalar *>{fromPatient(U::Age), &f[PatientAge], &f[Age]}) {
        if (!s->missing()) {
            age = s;
            break;
        }
    }
    b.age = knownWhole(*age);

    if (hasPatient) {
        if (patient.keepsJson) {
            w.undecided = true;
            return false;
        }
        b.patient = userFrom(patient, w);
        if (!b.patient) {
            return true;
        }
    }
    readable = true;
    return true;
}

// ---- ReportModel --------------------------------------------------------------------------

// One report object, read into `r` (a default ReportModel); `readable` turns false where
// ReportModel::fromJson would turn it away. The booking inside is read by the bookings
// list's own reader.
bool readReport(od::object object, ReportModel &r, bool &readable, Walk &w)
{
    enum { Id, BookingId, Status, ApprovedAt, TechnicianName, TechnicianSignature, Count };
    static thread_local KeyTable<Count> keys{
        {"id", "booking_id", "status", "approved_at", "technician_name", "technician_signature"}};
    std::array<Scalar, Count> f;
    Scalar::Kind bookingKind = Scalar::Missing;
    BookingModel booking;
    bool bookingReadable = false;
    Scalar created;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "booking") {
            booking = BookingModel();
            bookingReadable = false;
            created = Scalar();
            od::json_type type;
            if (v.type().get(type))
                return w.stop();
            if (type != od::json_type::object) {
                Scalar s;
                if (!scalar(v, s, w))
                    return false;
                bookingKind = s.kind;
                return true;
            }
            bookingKind = Scalar::Object;
            od::object o;
            if (!w.roomBelow() || v.get_object().get(o))
                return w.stop();
            return readBooking(o, booking, bookingReadable, w, &created);
        }
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;

    readable = false;
    Exact exact;
    r.id = exact.integer(f[Id]).value_or(r.id);
    r.bookingId = exact.integer(f[BookingId]).value_or(r.bookingId);
    r.status = exact.text({&f[Status]}).value_or(r.status);
    r.approvedAt = exact.text({&f[ApprovedAt]});
    if (exact.failed)
        return true;
    if (bookingKind != Scalar::Missing && bookingKind != Scalar::Null) {
        if (bookingKind != Scalar::Object || !bookingReadable)
            return true;
        r.booking = std::move(booking);
        if (!created.missing()) {
            const QString text = textOf(created, w);
            const qsizetype t = text.indexOf(QLatin1Char('T'));
            r.reportDate = t >= 0 ? text.left(t) : text;
        }
    }
    r.technicianName = orderText({&f[TechnicianName]}, w);
    r.technicianSignature = orderText({&f[TechnicianSignature]}, w);
    readable = !w.undecided;
    return !w.undecided;
}

// ---- InvoiceModel -------------------------------------------------------------------------

// The patient fields an invoice shows.
struct PersonFields {
    enum { Name, Phone, Age, Gender, City, Count };
    std::array<Scalar, Count> f;
};

bool readPerson(od::value v, Scalar::Kind &kind, PersonFields &p, Walk &w)
{
    static thread_local KeyTable<PersonFields::Count> keys{{"name", "phone", "age", "gender", "city"}};
    p = PersonFields();
    return objectOr(v, kind, w, [&](std::string_view key, od::value inner) {
        const int i = keys.find(key);
        return i < 0 ? skip(inner, w) : scalar(inner, p.f[i], w);
    });
}

// A list of tests as FieldRead::Order::listOf reads it: elements that are not objects or
// not readable tests are left out.
bool testList(od::value v, Scalar::Kind &kind, QList<TestModel> &tests, Walk &w)
{
    tests.clear();
    size_t count = 0;
    return arrayOr(v, kind, w, [&](od::value element) {
        od::json_type type;
        if (element.type().get(type))
            return w.stop();
        if (type != od::json_type::object)
            return skip(element, w);
        od::object o;
        bool readable = false;
        roomForRow(tests, count, kInnerRowsFirst);
        if (!w.roomBelow() || element.get_object().get(o) || !readTest(o, tests.emplaceBack(), readable, w))
            return w.stop();
        if (!readable)
            tests.removeLast();
        return true;
    }, &count);
}

// The booking inside an invoice: what the invoice takes from it.
struct InvoiceBooking {
    enum { Id, BookingNo, Discount, Tax, NetAmount, Count };
    std::array<Scalar, Count> f;
    Scalar::Kind patientKind = Scalar::Missing;
    PersonFields patient;
    Holder doctor;
    Scalar::Kind testsKind = Scalar::Missing;
    QList<TestModel> tests;
};

bool readInvoiceBooking(od::value v, Scalar::Kind &kind, InvoiceBooking &b, Walk &w)
{
    static thread_local KeyTable<InvoiceBooking::Count> keys{{"id", "booking_no", "discount", "tax", "net_amount"}};
    b = InvoiceBooking();
    return objectOr(v, kind, w, [&](std::string_view key, od::value inner) -> bool {
        if (key == "patient")
            return readPerson(inner, b.patientKind, b.patient, w);
        if (key == "doctor")
            return holder(inner, "name", b.doctor, w);
        if (key == "tests")
            return testList(inner, b.testsKind, b.tests, w);
        const int i = keys.find(key);
        return i < 0 ? skip(inner, w) : scalar(inner, b.f[i], w);
    });
}

// FieldRead::Order::listOf over payments: elements that are not objects are left out.
bool paymentList(od::value v, Scalar::Kind &kind, QList<InvoicePaymentModel> &payments, Walk &w)
{
    payments.clear();
    return arrayOr(v, kind, w, [&](od::value element) {
        od::json_type type;
        if (element.type().get(type))
            return w.stop();
        if (type != od::json_type::object)
            return skip(element, w);
        od::object o;
        if (!w.roomBelow() || element.get_object().get(o))
            return w.stop();
        Scalar amount, mode, created;
        const bool walked = members(o, w, [&](std::string_view key, od::value inner) {
            if (key == "amount")
                return scalar(inner, amount, w);
            if (key == "payment_mode")
                return scalar(inner, mode, w);
            if (key == "created_at")
                return scalar(inner, created, w);
            return skip(inner, w);
        });
        if (!walked)
            return false;
        InvoicePaymentModel p;
        p.amount = knownAmount(amount).value_or(0.0);
        if (auto text = orderText({&mode}, w))
            p.paymentMode = *text;
        p.createdAt = dateTimeOf(created, w);
        payments.append(std::move(p));
        return true;
    });
}

// One invoice object, read into `inv` (a default InvoiceModel); `readable` turns false where
// InvoiceModel::fromJson would turn it away. Only the letterhead fields of "lab_branding"
// are taken, never a copy of the object.
bool readInvoice(od::object object, InvoiceModel &inv, bool &readable, Walk &w)
{
    enum {
        Id, InvoiceNo, BookingId, Discount, Tax, TotalAmount, PaidAmount, DueAmount, Status, CreatedAt, Count
    };
    static thread_local KeyTable<Count> keys{{"id", "invoice_no", "booking_id", "discount", "tax", "total_amount",
                                              "paid_amount", "due_amount", "status", "created_at"}};
    enum {
        LabName, LabAddress, LabPhone, LabEmail, Logo, HeaderText, FooterText, HeaderImage, FooterImage, Stamp,
        LabCount
    };
    static thread_local KeyTable<LabCount> labKeys{{"name", "address", "phone", "email", "logo", "header_text",
                                                    "footer_text", "report_header_image", "report_footer_image",
                                                    "signature_stamp"}};
    std::array<Scalar, Count> f;
    std::array<Scalar, LabCount> lab;
    Scalar::Kind bookingKind = Scalar::Missing, patientKind = Scalar::Missing, labKind = Scalar::Missing;
    Scalar::Kind testsKind = Scalar::Missing, paymentsKind = Scalar::Missing;
    InvoiceBooking booking;
    PersonFields patient;
    QList<TestModel> tests;
    QList<InvoicePaymentModel> payments;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "booking")
            return readInvoiceBooking(v, bookingKind, booking, w);
        if (key == "patient")
            return readPerson(v, patientKind, patient, w);
        if (key == "lab_branding") {
            lab = {};
            return objectOr(v, labKind, w, [&](std::string_view k, od::value inner) {
                const int i = labKeys.find(k);
                return i < 0 ? skip(inner, w) : scalar(inner, lab[i], w);
            });
        }
        if (key == "tests")
            return testList(v, testsKind, tests, w);
        if (key == "payments")
            return paymentList(v, paymentsKind, payments, w);
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;

    readable = false;
    static const Scalar none;
    const bool hasBooking = bookingKind == Scalar::Object;
    const auto whole = [](const Scalar &s) { return knownWhole(s).value_or(0); };
    const Scalar &rawId = f[Id];
    const auto idText = [&] { return rawId.missing() ? QStringLiteral("0") : textOf(rawId, w); };
    inv.id = whole(rawId);

    const PersonFields *person = nullptr;
    if (hasBooking && booking.patientKind == Scalar::Object)
        person = &booking.patient;
    else if (patientKind == Scalar::Object)
        person = &patient;
    const auto personField = [&](int i) { return person ? &person->f[i] : &none; };

    std::optional<qint64> bookingId;
    if (hasBooking)
        bookingId = whole(booking.f[InvoiceBooking::Id]);
    else if (!f[BookingId].missing())
        bookingId = whole(f[BookingId]);

    if (auto v = orderText({&f[InvoiceNo]}, w))
        inv.invoiceNo = *v;
    else
        inv.invoiceNo = QStringLiteral("INV-") + idText();
    std::optional<QString> bookingNo;
    if (hasBooking)
        bookingNo = orderText({&booking.f[InvoiceBooking::BookingNo]}, w);
    if (bookingNo)
        inv.bookingNo = *bookingNo;
    else
        inv.bookingNo = QStringLiteral("BK-") + (bookingId ? QString::number(*bookingId) : idText());

    if (auto v = orderText({personField(PersonFields::Name)}, w))
        inv.patientName = *v;
    inv.patientPhone = orderText({personField(PersonFields::Phone)}, w).value_or(QString());
    inv.age = knownWhole(*personField(PersonFields::Age));
    inv.gender = orderText({personField(PersonFields::Gender)}, w);
    inv.city = orderText({personField(PersonFields::City)}, w).value_or(QString());
    if (hasBooking && booking.doctor.kind == Scalar::Object) {
        if (auto v = orderText({&booking.doctor.value}, w))
            inv.doctorName = *v;
    }

    const bool hasLab = labKind == Scalar::Object;
    const auto labText = [&](int i) { return orderText({hasLab ? &lab[i] : &none}, w); };
    inv.labName = labText(LabName);
    inv.labAddress = labText(LabAddress);
    inv.labPhone = labText(LabPhone);
    inv.labEmail = labText(LabEmail);
    inv.logo = labText(Logo);
    if (auto v = labText(HeaderText))
        inv.headerText = *v;
    if (auto v = labText(FooterText))
        inv.footerText = *v;
    inv.reportHeaderImage = labText(HeaderImage);
    inv.reportFooterImage = labText(FooterImage);
    inv.signatureStamp = labText(Stamp);

    // The invoice's own figure, or the booking's when the invoice's is missing or null.
    const auto ownOrBooking = [&](int own, int fromBooking) -> const Scalar & {
        if (!f[own].missing() || !hasBooking)
            return f[own];
        return booking.f[fromBooking];
    };
    inv.discount = knownAmount(ownOrBooking(Discount, InvoiceBooking::Discount)).value_or(0.0);
    inv.tax = knownAmount(ownOrBooking(Tax, InvoiceBooking::Tax)).value_or(0.0);
    const auto total = knownAmount(ownOrBooking(TotalAmount, InvoiceBooking::NetAmount));
    inv.totalAmount = total.value_or(0.0);
    inv.totalKnown = total.has_value();
    const auto paidRead = knownAmount(f[PaidAmount]);
    inv.paidAmount = paidRead.value_or(0.0);
    inv.paidKnown = paidRead.has_value() || f[PaidAmount].kind == Scalar::Missing;
    if (const auto due = knownAmount(f[DueAmount])) {
        inv.dueAmount = *due;
        inv.dueKnown = true;
    } else if (total && inv.paidKnown) {
        inv.dueAmount = *total - inv.paidAmount;
        inv.dueKnown = true;
    }
    if (!f[Status].missing())
        inv.status = textOf(f[Status], w).toLower();
    else if (!inv.dueKnown)
        inv.status = QStringLiteral("unknown");
    else
        inv.status = inv.dueAmount <= 0 ? QStringLiteral("paid") : QStringLiteral("due");
    inv.createdAt = dateTimeOf(f[CreatedAt], w);

    const auto listBad = [](Scalar::Kind kind) {
        return kind != Scalar::Missing && kind != Scalar::Null && kind != Scalar::Array;
    };
    const Scalar::Kind bookingTestsKind = hasBooking ? booking.testsKind : Scalar::Missing;
    if (listBad(bookingTestsKind) || listBad(testsKind) || listBad(paymentsKind))
        return !w.undecided;
    const bool bookingTestsMissing = bookingTestsKind == Scalar::Missing || bookingTestsKind == Scalar::Null;
    inv.tests = bookingTestsMissing ? std::move(tests) : std::move(booking.tests);
    inv.payments = std::move(payments);

    double sum = 0.0;
    for (const TestModel &test : inv.tests)
        sum += test.price;
    inv.subtotal = sum;
    inv.subtotalKnown = sum > 0 || inv.totalKnown;
    if (inv.subtotal <= 0)
        inv.subtotal = inv.totalAmount + inv.discount - inv.tax;
    if (inv.subtotal <= 0)
        inv.subtotal = inv.totalAmount;
    readable = !w.undecided;
    return !w.undecided;
}

// ---- Whole answers ------------------------------------------------------------------------

// The parser and the padded copy of the text it reads. Both are kept for the next answer:
// fresh memory of that size costs more to touch than the whole walk (a 10 MB answer spends
// about 100 ms in page faults on new buffers, under 2 ms on warm ones). What is kept grows
// to the largest answer read, up to kKeptLimit; a larger one gets buffers of its own.
constexpr size_t kKeptLimit = size_t(64) << 20;

struct Buffers {
    od::parser parser;
    std::unique_ptr<char[]> copy;
    size_t capacity = 0;

    bool load(const QByteArray &bytes)
    {
        const size_t size = size_t(bytes.size());
        if (capacity < size + simdjson::SIMDJSON_PADDING) {
            capacity = size + simdjson::SIMDJSON_PADDING;
            copy.reset(new char[capacity]);
        }
        std::memcpy(copy.get(), bytes.constData(), size);
        std::memset(copy.get() + size, 0, simdjson::SIMDJSON_PADDING);
        return size > parser.capacity() ? !parser.allocate(size, kParserDepth) : true;
    }
};

Buffers &keptBuffers()
{
    static thread_local Buffers kept;
    return kept;
}

// One answer being read.
struct Text {
    std::unique_ptr<Buffers> own;
    Buffers *buffers = nullptr;
    size_t size = 0;
    od::document doc;
    bool ok = false;

    explicit Text(const QByteArray &bytes) : size(size_t(bytes.size()))
    {
        if (size <= kKeptLimit) {
            buffers = &keptBuffers();
        } else {
            own = std::make_unique<Buffers>();
            buffers = own.get();
        }
        textTable().clear();
        ok = size > 0 && buffers->load(bytes)
            && !buffers->parser.iterate(simdjson::padded_string_view(buffers->copy.get(), size, buffers->capacity)).get(doc);
    }
    const char *data() const { return buffers->copy.get(); }
    bool atEnd() { return doc.current_location().error() == simdjson::OUT_OF_BOUNDS; }
    // Where the value `v` starts, as an offset into the text.
    size_t offsetOf(od::value &v) { return size_t(v.raw_json_token().data() - data()); }
    // Where the next token starts (the text's end when there is none).
    size_t offsetHere()
    {
        const char *at = nullptr;
        return doc.current_location().get(at) ? size : size_t(at - data());
    }
};

// How many elements an array holds, counted before it is read (0 when it cannot be counted).
size_t elementCount(od::array &array)
{
    size_t count = 0;
    return array.count_elements().get(count) ? 0 : count;
}

// The elements of a tests list, by the catalogue's rule: one element that is not a
// readable test object spoils the list.
bool testsList(od::array array, QList<TestModel> &rows, bool &spoilt, Walk &w)
{
    const size_t count = elementCount(array);
    for (auto item : array) {
        od::value element;
        od::json_type type;
        if (item.get(element) || element.type().get(type))
            return w.stop();
        if (type != od::json_type::object) {
            spoilt = true;
            if (!skip(element, w))
                return false;
            continue;
        }
        od::object object;
        bool readable = false;
        roomForRow(rows, count);
        if (element.get_object().get(object) || !readTest(object, rows.emplaceBack(), readable, w))
            return w.stop();
        if (!readable) {
            rows.removeLast();
            spoilt = true;
        }
    }
    return true;
}

// The list under a catalogue answer's "data": the value itself, or the "data" of a paged
// object. `list` turns true when an array was found; `listFrom` and `listSize` place its text.
bool catalogueData(od::value v, Text &text, bool &list, QList<TestModel> &rows, bool &spoilt, size_t &listFrom,
                   size_t &listSize, Walk &w)
{
    od::json_type type;
    if (v.type().get(type))
        return w.stop();
    list = false;
    rows.clear();
    spoilt = false;
    if (type == od::json_type::array) {
        const size_t start = text.offsetOf(v);
        od::array array;
        if (v.get_array().get(array) || !testsList(array, rows, spoilt, w))
            return w.stop();
        size_t end = text.offsetHere();
        while (end > start && text.data()[end - 1] != ']')
            --end;
        listFrom = start;
        listSize = end - start;
        list = true;
        return true;
    }
    if (type != od::json_type::object)
        return skip(v, w);
    od::object paged;
    if (v.get_object().get(paged))
        return w.stop();
    return members(paged, w, [&](std::string_view key, od::value inner) {
        if (key != "data")
            return skip(inner, w);
        od::json_type innerType;
        if (inner.type().get(innerType))
            return w.stop();
        if (innerType == od::json_type::array)
            return catalogueData(inner, text, list, rows, spoilt, listFrom, listSize, w);
        // A null "data" inside leaves the paged object itself, which is no list.
        list = false;
        rows.clear();
        spoilt = false;
        return skip(inner, w);
    });
}

} // namespace

Result<TestModel> catalogueTests(const QByteArray &answer)
{
    Result<TestModel> result;
    Text text(answer);
    od::object top;
    if (!text.ok || text.doc.get_object().get(top))
        return result;
    Walk w(text.doc);
    bool success = false;
    bool list = false;
    bool spoilt = false;
    QList<TestModel> rows;
    size_t listFrom = 0;
    size_t listSize = 0;
    const bool walked = members(top, w, [&](std::string_view key, od::value v) {
        if (key == "success") {
            Scalar s;
            if (!scalar(v, s, w))
                return false;
            success = s.kind == Scalar::Bool && s.flag;
            return true;
        }
        if (key == "data")
            return catalogueData(v, text, list, rows, spoilt, listFrom, listSize, w);
        return skip(v, w);
    });
    if (w.tooDeep) {
        result.outcome = Outcome::NoList;
        return result;
    }
    if (!walked || w.undecided || !text.atEnd())
        return result;
    if (!success || !list) {
        result.outcome = Outcome::NoList;
        return result;
    }
    result.outcome = spoilt ? Outcome::UnreadableElement : Outcome::Rows;
    if (!spoilt) {
        result.rows = std::move(rows);
        result.listFrom = qsizetype(listFrom);
        result.listSize = qsizetype(listSize);
    }
    return result;
}

Result<TestModel> testArray(const QByteArray &bytes)
{
    Result<TestModel> result;
    Text text(bytes);
    od::array array;
    if (!text.ok || text.doc.get_array().get(array))
        return result;
    Walk w(text.doc);
    bool spoilt = false;
    QList<TestModel> rows;
    const bool walked = testsList(array, rows, spoilt, w);
    if (w.tooDeep) {
        result.outcome = Outcome::NoList;
        return result;
    }
    if (!walked || w.undecided || !text.atEnd())
        return result;
    result.outcome = spoilt ? Outcome::UnreadableElement : Outcome::Rows;
    if (!spoilt)
        result.rows = std::move(rows);
    return result;
}

Result<BookingModel> bookings(const QByteArray &answer)
{
    Result<BookingModel> result;
    Text text(answer);
    od::object top;
    if (!text.ok || text.doc.get_object().get(top))
        return result;
    Walk w(text.doc);
    bool list = false;
    QList<BookingModel> rows;
    const bool walked = members(top, w, [&](std::string_view key, od::value v) -> bool {
        if (key != "data")
            return skip(v, w);
        rows.clear();
        list = false;
        od::json_type type;
        if (v.type().get(type))
            return w.stop();
        // A list wrapped once more ({"data": {"bookings": [...]}}) is read the usual way.
        if (type == od::json_type::object)
            return w.stop();
        if (type != od::json_type::array)
            return skip(v, w);
        od::array array;
        if (v.get_array().get(array))
            return w.stop();
        list = true;
        const size_t count = elementCount(array);
        for (auto item : array) {
            od::value element;
            if (item.get(element) || element.type().get(type))
                return w.stop();
            if (type != od::json_type::object) {
                if (!skip(element, w))
                    return false;
                continue;
            }
            od::object object;
            bool readable = false;
            roomForRow(rows, count);
            if (element.get_object().get(object) || !readBooking(object, rows.emplaceBack(), readable, w))
                return w.stop();
            if (!readable)
                rows.removeLast();
        }
        return true;
    });
    if (w.tooDeep) {
        result.outcome = Outcome::NoList;
        return result;
    }
    if (!walked || w.undecided || !text.atEnd())
        return result;
    result.outcome = list ? Outcome::Rows : Outcome::NoList;
    if (list)
        result.rows = std::move(rows);
    return result;
}

namespace {

// The list of a reports or invoices answer as their calls read it in the common case: an
// object whose "data" is the list, with its "stats" object beside it. Any other shape
// (no "data", a list wrapped once more, "success" false) is Undecided and read the usual
// way. `readElement(object, row, readable, walk)` reads one element.
template <typename Record, typename ReadElement>
Result<Record> statsList(const QByteArray &answer, ReadElement readElement)
{
    Result<Record> result;
    Text text(answer);
    od::object top;
    if (!text.ok || text.doc.get_object().get(top))
        return result;
    Walk w(text.doc);
    bool list = false;
    QList<Record> rows;
    std::optional<QByteArray> statsText;
    bool statsObject = true; // absent stats read as an empty object
    const bool walked = members(top, w, [&](std::string_view key, od::value v) -> bool {
        od::json_type type;
        if (v.type().get(type))
            return w.stop();
        if (key == "success") {
            Scalar s;
            if (!scalar(v, s, w))
                return false;
            return !(s.kind == Scalar::Bool && !s.flag) || w.stop();
        }
        if (key == "stats") {
            statsText.reset();
            statsObject = type == od::json_type::object;
            if (!statsObject)
                return skip(v, w);
            const size_t start = text.offsetOf(v);
            if (!skip(v, w))
                return false;
            size_t end = text.offsetHere();
            while (end > start && text.data()[end - 1] != '}')
                --end;
            statsText = QByteArray(text.data() + start, qsizetype(end - start));
            return true;
        }
        if (key != "data")
            return skip(v, w);
        rows.clear();
        list = false;
        if (type != od::json_type::array)
            return w.stop();
        od::array array;
        if (v.get_array().get(array))
            return w.stop();
        list = true;
        const size_t count = elementCount(array);
        for (auto item : array) {
            od::value element;
            if (item.get(element) || element.type().get(type))
                return w.stop();
            if (type != od::json_type::object) {
                if (!skip(element, w))
                    return false;
                continue;
            }
            od::object object;
            bool readable = false;
            roomForRow(rows, count);
            if (element.get_object().get(object) || !readElement(object, rows.emplaceBack(), readable, w))
                return w.stop();
            if (!readable)
                rows.removeLast();
        }
        return true;
    });
    if (!walked || w.undecided || w.tooDeep || !text.atEnd() || !list)
        return result;
    if (!statsObject) {
        result.stats.reset();
    } else if (statsText) {
        // A few counts: the usual decoder reads them, so they mean what they always meant.
        QJsonParseError error;
        const QJsonDocument stats = QJsonDocument::fromJson(*statsText, &error);
        if (error.error != QJsonParseError::NoError || !stats.isObject())
            return result;
        result.stats = stats.object();
    }
    result.outcome = Outcome::Rows;
    result.rows = std::move(rows);
    return result;
}

} // namespace

Result<ReportModel> reports(const QByteArray &answer)
{
    return statsList<ReportModel>(answer, [](od::object object, ReportModel &row, bool &readable, Walk &w) {
        return readReport(object, row, readable, w);
    });
}

Result<InvoiceModel> invoices(const QByteArray &answer)
{
    return statsList<InvoiceModel>(answer, [](od::object object, InvoiceModel &row, bool &readable, Walk &w) {
        return readInvoice(object, row, readable, w);
    });
}

} // namespace ListTextRead
