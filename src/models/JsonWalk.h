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
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>

// What the walk over a JSON text keeps of the values it meets, shared by the list readers:
// values as the record rules see them, the verdict of one walk, and the field rules of
// FieldRead applied to values still in the parser's buffers. Nothing here touches simdjson,
// so this is compiled once, for the build's baseline; the walk itself
// (models/JsonWalkKernel.h) is compiled once per simdjson kernel and calls into it.
namespace JsonWalk {

// How deep the walk follows the answer's lists and objects. The walk goes down one call per
// level, and the parser keeps its own limit (kParserDepth), which must never be reached: past
// it a debug build stops on an assertion and an optimised one goes on unchecked until the
// stack runs out. A deeper answer is Undecided, so it is read the usual way, and
// QJsonDocument, with a limit of its own far past this one, reads or refuses it as it always
// did; records nest a few levels, and no answer of the server comes near.
constexpr int kDepthLimit = 128;
constexpr size_t kParserDepth = 256;
static_assert(size_t(kDepthLimit) + 8 < kParserDepth);

// A list inside a record counts its elements before they are read, but elements that are
// not readable records are skipped, so a hostile answer of bare numbers would reserve
// gigabytes for rows that never come. Room is made when the first row is about to be kept,
// for at most `first` rows; past them the list grows as it is read. A whole answer's list
// is not counted (roomForRest, in the walk) and takes its `first` from the answer's size
// (Text::rowsFirst).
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

// ---- Short texts compared and hashed in place ------------------------------------------------
// Keys and the texts of a record are a few bytes long and met many times per record: a call
// out to memcmp or to the standard hash costs more than the work itself.

inline quint64 load8(const char *p)
{
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline quint32 load4(const char *p)
{
    quint32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether the `n` bytes at `a` and at `b` are the same.
inline bool sameBytes(const char *a, const char *b, size_t n)
{
    if (n > 16)
        return std::memcmp(a, b, n) == 0;
    if (n >= 8)
        return ((load8(a) ^ load8(b)) | (load8(a + n - 8) ^ load8(b + n - 8))) == 0;
    if (n >= 4)
        return ((load4(a) ^ load4(b)) | (load4(a + n - 4) ^ load4(b + n - 4))) == 0;
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

inline bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
}

// A hash of every byte of `text`, eight at a time; good enough to spread the texts of one
// answer over a table, not meant to withstand chosen texts (a clash only costs a look-up).
inline size_t textHash(std::string_view text)
{
    constexpr quint64 k = 0x9E3779B97F4A7C15ull;
    const char *p = text.data();
    const size_t n = text.size();
    quint64 h = (n + 1) * k;
    const auto mix = [&](quint64 v) {
        h = (h ^ v) * k;
        h ^= h >> 29;
    };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            mix(load8(p + i));
        mix(load8(p + n - 8));
    } else if (n >= 4) {
        mix(quint64(load4(p)) << 32 | load4(p + n - 4));
    } else if (n > 0) {
        mix(quint64(uchar(p[0])) << 16 | quint64(uchar(p[n / 2])) << 8 | uchar(p[n - 1]));
    }
    return size_t(h ^ (h >> 32));
}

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
    TextTable::Slot &slot = textTable().texts[textHash(text) % TextTable::kSlots];
    if (slot.key.data() && sameText(slot.key, text))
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

// The verdict of one walk. `undecided` stops it: the answer is then read the usual way.
struct Verdict {
    bool undecided = false;
    // What the record walks keep for this answer alone (a SpanCache of each), made when
    // first needed and gone with the walk.
    std::shared_ptr<void> seenTests;
    bool stop()
    {
        undecided = true;
        return false;
    }
};

// Key lookup for the objects of one kind. The server writes its keys in the same order in
// every object of a list, so the key that followed the last one found the time before is
// tried first; any other key is looked up by its hash.
template <size_t N>
class KeyTable {
public:
    explicit KeyTable(const std::array<std::string_view, N> &keyNames) : m_names(keyNames)
    {
        m_slots.fill(kNone);
        m_next.fill(kNone);
        for (size_t i = 0; i < N; ++i) {
            size_t at = textHash(m_names[i]) & kMask;
            while (m_slots[at] != kNone)
                at = (at + 1) & kMask;
            m_slots[at] = qint8(i);
        }
    }

    // The index of `key` among the names, -1 when it is none of them.
    int find(std::string_view key)
    {
        const int guess = m_next[m_last];
        if (guess != kNone && sameText(m_names[size_t(guess)], key)) {
            m_last = size_t(guess);
            return guess;
        }
        for (size_t at = textHash(key) & kMask; m_slots[at] != kNone; at = (at + 1) & kMask) {
            const int i = m_slots[at];
            if (sameText(m_names[size_t(i)], key)) {
                m_next[m_last] = qint8(i);
                m_last = size_t(i);
                return i;
            }
        }
        return -1;
    }

private:
    static_assert(N > 0 && N < 127);
    static constexpr qint8 kNone = -1;
    // At most half full, so that a key the table lacks meets an empty slot soon.
    static constexpr size_t kSlots = std::bit_ceil(2 * N + 1);
    static constexpr size_t kMask = kSlots - 1;
    std::array<std::string_view, N> m_names;
    std::array<qint8, kSlots> m_slots;
    // The key found after each key the last time; kNone while not seen.
    std::array<qint8, N> m_next;
    size_t m_last = 0;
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
        return textHash(std::string_view(at, std::min<size_t>(room, 64))) % Sets;
    }
    std::array<std::array<Slot, 2>, Sets> m_sets;
};

// ---- The field rules, as FieldRead applies them to one value --------------------------------------

// The text form; a list or object would be its compact JSON, which only QJsonDocument
// writes the way the usual path does.
inline QString textOf(const Scalar &s, Verdict &w)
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

// FieldRead::integer with any blanks around the text.
inline std::optional<qint64> looseWhole(const Scalar &s)
{
    if (s.kind == Scalar::Number)
        return FieldRead::integer(QJsonValue(s.number), FieldRead::Blanks::Any);
    if (s.kind == Scalar::String)
        return FieldRead::wholeOfText(qstr(s.text).trimmed());
    return std::nullopt;
}

// FieldRead::id: looseWhole within the ids' range.
inline std::optional<qint64> looseId(const Scalar &s)
{
    const std::optional<qint64> whole = looseWhole(s);
    return whole ? FieldRead::idInRange(*whole) : std::nullopt;
}

// FieldRead::listedId.
inline std::optional<qint64> looseListedId(const Scalar &s)
{
    const std::optional<qint64> whole = looseWhole(s);
    return whole ? FieldRead::listedIdInRange(*whole) : std::nullopt;
}

// FieldRead::parseIsoTime, quick for the forms the server writes.
std::optional<QDateTime> isoTimeOf(std::string_view text);

// FieldRead::time: absent when missing, null or not a date.
inline std::optional<QDateTime> optionalTimeOf(const Scalar &s, Verdict &w)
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

// The values of one object under a record's keys, read by the rules above (the walk
// gathers them: JsonWalk::gather).
template <size_t N>
struct Gathered {
    explicit Gathered(Verdict &walk) : w(walk) {}
    std::array<Scalar, N> f;
    Verdict &w;

    RecordRead::Kind kind(int k) const { return RecordRead::Kind(f[k].kind); }
    bool boolean(int k) const { return f[k].flag; }
    double number(int k) const { return f[k].number; }
    QString text(int k) const { return qstr(f[k].text); }
    QString textForm(int k) { return textOf(f[k], w); }
    std::optional<double> decimal(int k) const { return looseNumber(f[k]); }
    std::optional<qint64> integer(int k) const { return looseInteger(f[k]); }
    std::optional<qint64> id(int k) const { return looseId(f[k]); }
    std::optional<QDateTime> time(int k) { return optionalTimeOf(f[k], w); }
};

} // namespace JsonWalk
