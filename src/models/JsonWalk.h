#pragma once
#include "models/FieldRead.h"
#include "models/RecordRead.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <simdjson.h>
#include <string_view>

// The walk over a JSON text that the list readers share: values as the record rules see
// them, the state of one walk, and the field rules of FieldRead applied to values still in
// the parser's buffers. Each record's own walk lives beside the record (TestModelRead.cpp,
// BookingModelRead.cpp ...), the whole answers in ListTextRead.cpp.
//
// Everything that touches simdjson names it through the one alias `od` below, so that the
// walk can be compiled for another of its kernels by pointing the alias elsewhere.
namespace JsonWalk {

namespace od = simdjson::ondemand;

// How deep the walk follows the answer's lists and objects. The walk goes down one call per
// level, and the parser keeps its own limit (kParserDepth), which must never be reached: past
// it a debug build stops on an assertion and an optimised one goes on unchecked until the
// stack runs out. A deeper answer is Undecided, so it is read the usual way, and
// QJsonDocument, with a limit of its own far past this one, reads or refuses it as it always
// did; records nest a few levels, and no answer of the server comes near.
constexpr int kDepthLimit = 128;
constexpr size_t kParserDepth = 256;
static_assert(size_t(kDepthLimit) + 8 < kParserDepth);

// A list's element count is known before its elements are read, but elements that are not
// readable records are skipped, so a hostile answer of bare numbers would reserve gigabytes
// for rows that never come. Room is made when the first row is about to be kept, for at
// most `first` rows; past them the list grows as it is read. A whole answer's list takes
// its `first` from the answer's size (Text::rowsFirst).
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
    // Local times by day and time of day. Each new one costs a look at the system's zone
    // rules (a system call, some ten microseconds), and a ledger of thousands of rows holds
    // a few hundred dates. Kept for one answer only, so that a change of zone shows in the
    // next.
    struct Local {
        qint64 day = 0;
        int msecs = -1;
        QDateTime time;
    };
    std::array<Local, 512> locals;
    // Where the answer's text ends (SpanCache).
    const char *end = nullptr;

    void clear()
    {
        end = nullptr;
        for (Slot &slot : texts)
            slot = Slot();
        for (Number &number : numbers)
            number = Number();
        for (Local &local : locals)
            local = Local();
    }
};

inline TextTable &textTable()
{
    // Made by the first walk of each thread. Held in place, its size would be part of the
    // storage that every thread the program starts (the painting and name look-up threads
    // too) gets and clears as it starts: some 60 kB each.
    static thread_local std::unique_ptr<TextTable> table;
    if (!table) [[unlikely]]
        table = std::make_unique<TextTable>();
    return *table;
}

inline QString qstr(std::string_view text)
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
inline QString numberText(double d)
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

// The state of one walk. `undecided` stops it: the answer is then read the usual way.
struct Walk {
    explicit Walk(od::document &document) : doc(document) {}
    od::document &doc;
    bool undecided = false;
    // What the record walks keep for this answer alone (a SpanCache of each), made when
    // first needed and gone with the walk.
    std::shared_ptr<void> seenTests;
    bool stop()
    {
        undecided = true;
        return false;
    }
    // Called before a list or object is entered.
    bool roomBelow() { return doc.current_depth() < kDepthLimit || stop(); }
};

// Key lookup that starts where the previous key of the same kind of object was found:
// the server writes its keys in the same order in every object of a list.
template <size_t N>
struct KeyTable {
    std::array<std::string_view, N> names;
    size_t hint = 0;

    int find(std::string_view key)
    {
        // From the hint to the end, then from the start to the hint: the common case looks
        // at one name, a key the table does not hold at each name once.
        const auto at = [&](size_t i) {
            if (names[i].size() != key.size() || names[i] != key)
                return false;
            hint = i + 1;
            return true;
        };
        for (size_t i = hint; i < N; ++i)
            if (at(i))
                return int(i);
        for (size_t i = 0; i < hint && i < N; ++i)
            if (at(i))
                return int(i);
        return -1;
    }
};

// What a span of the text read as before, in the same answer. An answer repeats whole
// parts of itself (each report of a list carries its booking's tests, and bookings of the
// same tests carry the same text), and text that is byte for byte the same, at the same
// depth, reads the same and passes the same checks. A span points into the answer's
// buffer, so a cache serves one answer (it lives in the Walk). Two ways to a set, so that
// two lists that begin alike do not keep pushing each other out.
template <typename Value, size_t Sets = 64>
class SpanCache {
public:
    // The value of a span read before that the text at `at` (a value's first byte) repeats.
    const Value *find(const char *at, size_t depth) const
    {
        const char *end = textTable().end;
        for (const Slot &slot : m_sets[setOf(at)]) {
            if (slot.at && slot.depth == depth && end && slot.length <= size_t(end - at)
                && std::memcmp(slot.at, at, slot.length) == 0)
                return &slot.value;
        }
        return nullptr;
    }
    // Keeps what the `length` bytes at `at` read as.
    void keep(const char *at, size_t length, size_t depth, const Value &value)
    {
        if (!textTable().end || length == 0)
            return;
        std::array<Slot, 2> &set = m_sets[setOf(at)];
        set[1] = std::move(set[0]);
        set[0] = Slot{at, length, depth, value};
    }

private:
    struct Slot {
        const char *at = nullptr;
        size_t length = 0;
        size_t depth = 0;
        Value value{};
    };
    // The first bytes of a value tell most spans apart.
    static size_t setOf(const char *at)
    {
        const char *end = textTable().end;
        const size_t room = end && end > at ? size_t(end - at) : 0;
        return std::hash<std::string_view>()(std::string_view(at, std::min<size_t>(room, 64))) % Sets;
    }
    std::array<std::array<Slot, 2>, Sets> m_sets;
};

// ---- Walking the text ------------------------------------------------------------------

inline bool number(od::value &v, double &out, Walk &w)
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

// Walks a value to its end, so that text the records do not read is still checked to
// be JSON.
bool skip(od::value v, Walk &w);

inline bool scalar(od::value v, Scalar &out, Walk &w)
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

// The kind of `v`; an object goes to `onObject`; anything else is walked.
template <typename OnObject>
bool objectOrElse(od::value v, Scalar::Kind &kind, Walk &w, OnObject onObject, Scalar *self = nullptr)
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
    return onObject(object);
}

// The kind of `v`; for an object, its members go to `onField`; anything else is walked.
template <typename OnField>
bool objectOr(od::value v, Scalar::Kind &kind, Walk &w, OnField onField, Scalar *self = nullptr)
{
    return objectOrElse(v, kind, w, [&](od::object object) { return members(object, w, onField); }, self);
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

// ---- The field rules, as FieldRead applies them to one value --------------------------------------

// The text form; a list or object would be its compact JSON, which only QJsonDocument
// writes the way the usual path does.
inline QString textOf(const Scalar &s, Walk &w)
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

// Plain decimal text ("450", "123.50") as QString::toDouble reads it; nothing for any
// other text.
std::optional<double> plainDecimal(std::string_view text);

// FieldRead::number. The compact JSON of a list or object starts with a bracket and of a
// flag with a letter, so none of them reads as a number; only numbers and text need a look.
inline std::optional<double> looseNumber(const Scalar &s)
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

// FieldRead::integer: a whole number, else the text form read as a decimal integer.
inline std::optional<qint64> looseInteger(const Scalar &s)
{
    if (s.kind == Scalar::Number)
        return FieldRead::integer(QJsonValue(s.number));
    if (s.kind != Scalar::String)
        return std::nullopt;
    return FieldRead::wholeOfText(qstr(s.text));
}

// FieldRead::id: FieldRead::integer with any blanks around the text, within the ids' range.
inline std::optional<qint64> looseId(const Scalar &s)
{
    std::optional<qint64> whole;
    if (s.kind == Scalar::Number)
        whole = FieldRead::integer(QJsonValue(s.number), FieldRead::Blanks::Any);
    else if (s.kind == Scalar::String)
        whole = FieldRead::wholeOfText(qstr(s.text).trimmed());
    return whole ? FieldRead::idInRange(*whole) : std::nullopt;
}

// FieldRead::parseIsoTime, quick for the forms the server writes.
std::optional<QDateTime> isoTimeOf(std::string_view text);

// FieldRead::time: absent when missing, null or not a date.
inline std::optional<QDateTime> optionalTimeOf(const Scalar &s, Walk &w)
{
    if (s.missing())
        return std::nullopt;
    if (s.kind == Scalar::String)
        return isoTimeOf(s.text);
    return FieldRead::parseIsoTime(textOf(s, w));
}

// ---- A record's fields, gathered for its description (RecordRead.h) --------------------------

static_assert(int(Scalar::Missing) == int(RecordRead::Kind::Missing) && int(Scalar::Null) == int(RecordRead::Kind::Null)
              && int(Scalar::Bool) == int(RecordRead::Kind::Bool) && int(Scalar::Number) == int(RecordRead::Kind::Number)
              && int(Scalar::String) == int(RecordRead::Kind::String) && int(Scalar::Array) == int(RecordRead::Kind::Array)
              && int(Scalar::Object) == int(RecordRead::Kind::Object));

// The values of one object under a record's keys, read by the rules above.
template <size_t N>
struct Gathered {
    explicit Gathered(Walk &walk) : w(walk) {}
    std::array<Scalar, N> f;
    Walk &w;

    RecordRead::Kind kind(int k) const { return RecordRead::Kind(f[k].kind); }
    bool boolean(int k) const { return f[k].flag; }
    double number(int k) const { return f[k].number; }
    QString text(int k) const { return qstr(f[k].text); }
    QString textForm(int k) { return textOf(f[k], w); }
    std::optional<double> decimal(int k) const { return looseNumber(f[k]); }
    std::optional<qint64> integer(int k) const { return looseInteger(f[k]); }
    std::optional<qint64> id(int k) const { return looseId(f[k]); }
    std::optional<QDateTime> time(int k) { return optionalTimeOf(f[k], w); }

    // Walks the object, keeping the values under the keys of `keys` (the last of a key given
    // twice) and checking the rest.
    bool gather(od::object object, KeyTable<N> &keys)
    {
        return members(object, w, [&](std::string_view key, od::value v) {
            const int i = keys.find(key);
            return i < 0 ? skip(v, w) : scalar(v, f[i], w);
        });
    }
};

// A value that may be an object of which some members matter: `kind` takes the value's
// kind, `self` (when given) the value itself when it is no object, and `into` the members
// under the keys of `keys` when it is one (none otherwise).
template <size_t N>
bool gatherObject(od::value v, Scalar::Kind &kind, Gathered<N> &into, KeyTable<N> &keys, Scalar *self = nullptr)
{
    into.f = {};
    if (self)
        *self = Scalar();
    return objectOrElse(v, kind, into.w, [&](od::object o) { return into.gather(o, keys); }, self);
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

// One answer being read.
struct Text {
    std::unique_ptr<Buffers> own;
    Buffers *buffers = nullptr;
    size_t size = 0;
    od::document doc;
    bool ok = false;

    explicit Text(const QByteArray &bytes);
    const char *data() const { return buffers->copy.get(); }
    // Rows of `Record` a list of this answer may make room for at once: as many as four
    // bytes kept per byte of text would hold, never fewer than kRowsFirst. A long list
    // grown step by step lands in fresh memory at every step, and fresh memory costs a
    // page fault per page on first touch: most of the time of a 20,000-row list.
    template <typename Record>
    size_t rowsFirst() const
    {
        return std::max(kRowsFirst, size * 4 / sizeof(Record));
    }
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
inline size_t elementCount(od::array &array)
{
    size_t count = 0;
    return array.count_elements().get(count) ? 0 : count;
}

} // namespace JsonWalk
