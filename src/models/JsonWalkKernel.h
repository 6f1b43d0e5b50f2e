#pragma once
#include "models/JsonWalk.h"

#include <QByteArray>
#include <memory>
#include <simdjson.h>
#include <string_view>

// The walk over a JSON text with simdjson's on-demand parser, shared by the list readers:
// the walk primitives here, each record's walk beside the record (TestModelRead.cpp,
// BookingModelRead.cpp ...), the whole answers in ListTextWalk.cpp.
//
// simdjson finds a text's structure with the best kernel this computer has, but its
// on-demand front end comes compiled for the build's baseline alone (the plain "fallback"
// kernel on x86-64). So the walk is compiled once per kernel (src/CMakeLists.txt lists the
// files: JsonWalkKernel.cpp, ListTextWalk.cpp, *ModelRead.cpp), each copy in a namespace of
// its own, and ListTextRead picks the copy at run time. A file of the walk opens its code
// with QUILLON_WALK_BEGIN and closes it with QUILLON_WALK_END, after all its includes:
// between them code is compiled for the kernel's instruction set, so nothing shared (Qt,
// the standard library, the rest of the models) may be defined there, or a copy of it for
// the wider instruction set could be the one the whole program uses. Everything that does
// not touch simdjson (models/JsonWalk.h, the record rules) is compiled once, outside.
#if !defined(QUILLON_WALK_KERNEL)
#error "A file of the walk is compiled once per kernel, with QUILLON_WALK_KERNEL set (src/CMakeLists.txt)"
#endif

#if defined(QUILLON_WALK_HASWELL_COPY)
// The on-demand front end again, for the AVX2 kernel: the part of simdjson.h written over
// SIMDJSON_BUILTIN_IMPLEMENTATION, cut out of it when the build is configured.
#pragma push_macro("SIMDJSON_BUILTIN_IMPLEMENTATION")
#undef SIMDJSON_BUILTIN_IMPLEMENTATION
#define SIMDJSON_BUILTIN_IMPLEMENTATION haswell
SIMDJSON_TARGET_HASWELL
#include "simdjson_ondemand_copy.h"
SIMDJSON_UNTARGET_HASWELL
#pragma pop_macro("SIMDJSON_BUILTIN_IMPLEMENTATION")
#define QUILLON_WALK_BEGIN                                                                                             \
    SIMDJSON_TARGET_HASWELL namespace JsonWalk {                                                                       \
    inline namespace QUILLON_WALK_KERNEL {
#define QUILLON_WALK_END                                                                                               \
    }                                                                                                                  \
    }                                                                                                                  \
    SIMDJSON_UNTARGET_HASWELL
namespace JsonWalk {
inline namespace QUILLON_WALK_KERNEL {
namespace od = simdjson::haswell::ondemand;
}
} // namespace JsonWalk
#define QUILLON_WALK_NAME "haswell"
#else
// The front end simdjson.h compiled for the build's baseline.
#define QUILLON_WALK_BEGIN                                                                                             \
    namespace JsonWalk {                                                                                               \
    inline namespace QUILLON_WALK_KERNEL {
#define QUILLON_WALK_END                                                                                               \
    }                                                                                                                  \
    }
namespace JsonWalk {
inline namespace QUILLON_WALK_KERNEL {
namespace od = simdjson::builtin::ondemand;
}
} // namespace JsonWalk
#define QUILLON_WALK_NAME SIMDJSON_STRINGIFY(SIMDJSON_BUILTIN_IMPLEMENTATION)
#endif

QUILLON_WALK_BEGIN

// The state of one walk: its verdict, and the document whose depth it watches.
struct Walk : Verdict {
    explicit Walk(od::document &document) : doc(document) {}
    od::document &doc;
    // Called before a list or object is entered.
    bool roomBelow() { return doc.current_depth() < kDepthLimit || stop(); }
};

// ---- Walking the text ------------------------------------------------------------------

// A number written "0." (or "-0.") with more than 19 significant digits: simdjson judges
// such a number's size by where its first digit other than 0 stands and lets its digit count
// wrap, so it reads "0.1000000000000000000001" as 0.000387582. Such numbers go to the usual
// reading.
inline bool longFraction(std::string_view token)
{
    size_t i = !token.empty() && token[0] == '-' ? 1 : 0;
    if (token.size() < i + 2 || token[i] != '0' || token[i + 1] != '.')
        return false;
    int digits = 0;
    for (i += 2; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        if (digits > 0 || token[i] != '0')
            ++digits;
    return digits > 19;
}

inline bool number(od::value &v, double &out, Walk &w)
{
    const std::string_view token = v.raw_json_token();
    if (longFraction(token))
        return w.stop();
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
    // The member is taken apart inside its result: an od::field made empty first would be
    // made by std::pair's constructor, which is compiled for the baseline and so cannot
    // take in the kernel's own constructors of its halves.
    for (auto item : object) {
        std::string_view key;
        od::value value;
        if (item.unescaped_key().get(key) || item.value().get(value))
            return w.stop();
        if (!onField(key, value))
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

// Walks the object, keeping the values under the keys of `keys` in `into` (the last of a key
// given twice) and checking the rest.
template <size_t N>
bool gather(od::object object, Gathered<N> &into, KeyTable<N> &keys, Walk &w)
{
    return members(object, w, [&](std::string_view key, od::value v) {
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, into.f[size_t(i)], w);
    });
}

// A value that may be an object of which some members matter: `kind` takes the value's
// kind, `self` (when given) the value itself when it is no object, and `into` the members
// under the keys of `keys` when it is one (none otherwise).
template <size_t N>
bool gatherObject(od::value v, Scalar::Kind &kind, Gathered<N> &into, KeyTable<N> &keys, Walk &w,
                  Scalar *self = nullptr)
{
    into.f = {};
    if (self)
        *self = Scalar();
    return objectOrElse(v, kind, w, [&](od::object o) { return gather(o, into, keys, w); }, self);
}

// ---- Whole answers ------------------------------------------------------------------------

// The parser and the padded copy of the text it reads. Both are kept for the next answer:
// fresh memory of that size costs more to touch than the whole walk (a 10 MB answer spends
// about 100 ms in page faults on new buffers, under 2 ms on warm ones). What is kept grows
// to the largest answer read, up to kKeptLimit; a larger one gets buffers of its own.
constexpr size_t kKeptLimit = size_t(64) << 20;

// The constructors and destructors of the two are written out, so that they are compiled
// for the kernel as the parser's own are (one the compiler made would be compiled for the
// baseline, and could not take them in).
struct Buffers {
    Buffers() {}
    ~Buffers() {}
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
    ~Text() {}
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

// Room for the rows of a whole answer's list, made once its first row is kept. Counting the
// list's elements beforehand would cost a pass over all of its text (a tenth of the walk),
// so the text the first row took, from `at` to where the walk is now, stands for each of
// the others', and room is made for as many as the rest of the answer would hold at that
// length, never for more than `first`; past them the list grows as it is read.
template <typename Record>
void roomForRest(QList<Record> &rows, const char *at, Walk &w, size_t first)
{
    const char *next = nullptr;
    const char *end = textTable().end;
    if (w.doc.current_location().get(next) || !end || next <= at || end < next)
        return;
    const size_t rest = size_t(end - next) / size_t(next - at);
    rows.reserve(qsizetype(std::min(size_t(rows.size()) + rest + 1, std::max(first, size_t(rows.size())))));
}

// Gives back the room made for rows that did not come: the first row can be far shorter
// than the rest, or the list end long before the answer does.
template <typename Record>
void fitRows(QList<Record> &rows)
{
    if (size_t(rows.capacity()) > 2 * size_t(rows.size()) + 16)
        rows.squeeze();
}

QUILLON_WALK_END
