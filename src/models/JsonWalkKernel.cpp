/*
 * Opens an answer for the walk and checks values no record reads. Text copies the bytes into
 * padded buffers and starts the parser on them; skip then descends through skipObject and
 * skipArray, and a parse error or too much depth leaves the Walk undecided.
 */
#include "models/JsonWalkKernel.h"

QUILLON_WALK_BEGIN

namespace {

Buffers &keptBuffers()
{
    // One set per thread, so a second Text of kept size overwrites the first one's bytes: finish
    // one before making the next.
    static thread_local Buffers kept;
    return kept;
}

bool skipObject(od::object object, Walk &w)
{
    for (auto item : object) {
        std::string_view key;
        od::value value;
        // get returns an error code, 0 for success, so the chain ends at the first failure.
        if (item.unescaped_key().get(key) || item.value().get(value) || !skip(value, w))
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

} // namespace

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
        // type judges by the first letter alone; the whole word is checked here.
        bool isNull = false;
        return (!v.is_null().get(isNull) && isNull) || w.stop();
    }
    }
    return w.stop();
}

Text::Text(const QByteArray &bytes) : size(size_t(bytes.size()))
{
    if (size <= kKeptLimit) {
        buffers = &keptBuffers();
    } else {
        own = std::make_unique<Buffers>();
        buffers = own.get();
    }
    // Must precede load, which overwrites the bytes the table's keys point into.
    textTable().clear();
    ok = size > 0 && buffers->load(bytes)
        && !buffers->parser.iterate(simdjson::padded_string_view(buffers->copy.get(), size, buffers->capacity)).get(doc);
    // Left null on failure, which keeps SpanCache idle.
    if (ok)
        textTable().end = buffers->copy.get() + size;
}

QUILLON_WALK_END
