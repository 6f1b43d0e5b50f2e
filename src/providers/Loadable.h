#pragma once
#include "models/ApiAnswer.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <optional>

// The four states of anything loaded from the server.
enum class LoadStatus { idle, loading, loaded, failed };

// One loaded value with its state, the way every provider and page state object keeps it.
// Each load takes a ticket; loads may overlap and answer in any order:
//  - the newest good answer is applied: a good answer is dropped only when a newer load's
//    good answer is already shown (a fast failure of a newer load must not cost the good
//    data an older, slower load still brings);
//  - a failure is shown only when no newer load is still under way and no newer good
//    answer is shown; it keeps the last good value and records the message to show;
//  - reset() outdates every ticket;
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
    // Changes whenever the value may have: a page that shows the value skips taking in
    // one it has taken in already (a load starting, a failed reload).
    quint64 valueVersion() const { return m_version; }
    // The last failure's message, cleared by a good load.
    const std::optional<QString> &error() const { return m_error; }

    // Starts a load; the value shown so far stays until the answer comes.
    quint64 begin()
    {
        m_status = LoadStatus::loading;
        m_running.append(++m_ticket);
        return m_ticket;
    }
    // False when the answer of the load that took `ticket` can no longer be applied: a
    // newer good answer is shown, or the state was reset since it began.
    bool isCurrent(quint64 ticket) const { return ticket > m_floor && ticket > m_shownTicket && ticket <= m_ticket; }
    // True while a load newer than the one that took `ticket` has not answered.
    bool hasNewerRunning(quint64 ticket) const
    {
        return std::any_of(m_running.cbegin(), m_running.cend(), [ticket](quint64 running) { return running > ticket; });
    }

    // Applies the answer of the load that took `ticket`; false (nothing changed) when the
    // rules above drop it.
    bool finish(quint64 ticket, ApiAnswer<T> answer)
    {
        if (!isCurrent(ticket))
            return false;
        m_running.removeAll(ticket);
        if (answer.ok()) {
            m_value = answer.take();
            m_hasValue = true;
            ++m_version;
            m_error.reset();
            m_shownTicket = ticket;
            // Older loads still running can only be dropped now.
            m_running.removeIf([ticket](quint64 running) { return running < ticket; });
            m_status = hasNewerRunning(ticket) ? LoadStatus::loading : LoadStatus::loaded;
            return true;
        }
        if (hasNewerRunning(ticket) || ticket < m_failedTicket)
            return false;
        m_failedTicket = ticket;
        m_error = answer.error();
        m_status = LoadStatus::failed;
        return true;
    }

    // A value set here (an optimistic change, a record the client made) counts as loaded.
    void set(T value)
    {
        m_value = std::move(value);
        m_hasValue = true;
        ++m_version;
    }
    T &edit()
    {
        ++m_version;
        return m_value;
    }

    // Back to idle with no value; answers of loads already under way are dropped.
    void reset()
    {
        m_floor = ++m_ticket;
        m_running.clear();
        m_value = T();
        m_hasValue = false;
        ++m_version;
        m_error.reset();
        m_status = LoadStatus::idle;
    }

private:
    T m_value{};
    bool m_hasValue = false;
    std::optional<QString> m_error;
    LoadStatus m_status = LoadStatus::idle;
    quint64 m_version = 0;
    quint64 m_ticket = 0;
    quint64 m_floor = 0;         // tickets up to here were outdated by reset()
    quint64 m_shownTicket = 0;   // the load whose good answer is shown
    quint64 m_failedTicket = 0;  // the newest load whose failure was shown
    QList<quint64> m_running;    // loads begun and not answered
};
