#pragma once
#include "services/api/ApiAnswer.h"

#include <QString>
#include <optional>

// The four states of anything loaded from the server.
enum class LoadStatus { idle, loading, loaded, failed };

// One loaded value with its state, the way every provider and page state object keeps it:
//  - only the newest load's answer is applied (each load takes a ticket; an older ticket's
//    answer is dropped, and reset() outdates every ticket);
//  - a failure keeps the last good value and records the message to show;
//  - hasValue() tells a value that was never loaded from an empty one.
//
// It is a plain value: the owner announces its own change signal after begin/finish.
template <typename T>
class Loadable {
public:
    LoadStatus status() const { return m_status; }
    bool isLoading() const { return m_status == LoadStatus::loading; }
    bool hasValue() const { return m_hasValue; }
    const T &value() const { return m_value; }
    // The last failure's message, cleared by a good load.
    const std::optional<QString> &error() const { return m_error; }

    // Starts a load; the value shown so far stays until the answer comes.
    quint64 begin()
    {
        m_status = LoadStatus::loading;
        return ++m_ticket;
    }
    bool isCurrent(quint64 ticket) const { return ticket == m_ticket; }

    // Applies the answer of the load that took `ticket`; false (nothing changed) when a
    // newer load has started since or the state was reset.
    bool finish(quint64 ticket, ApiAnswer<T> answer)
    {
        if (!isCurrent(ticket))
            return false;
        if (answer.ok()) {
            m_value = answer.take();
            m_hasValue = true;
            m_error.reset();
            m_status = LoadStatus::loaded;
        } else {
            m_error = answer.error();
            m_status = LoadStatus::failed;
        }
        return true;
    }

    // A value set here (an optimistic change, a record the client made) counts as loaded.
    void set(T value)
    {
        m_value = std::move(value);
        m_hasValue = true;
    }
    T &edit() { return m_value; }

    // Back to idle with no value; answers of loads already under way are dropped.
    void reset()
    {
        ++m_ticket;
        m_value = T();
        m_hasValue = false;
        m_error.reset();
        m_status = LoadStatus::idle;
    }

private:
    T m_value{};
    bool m_hasValue = false;
    std::optional<QString> m_error;
    LoadStatus m_status = LoadStatus::idle;
    quint64 m_ticket = 0;
};
