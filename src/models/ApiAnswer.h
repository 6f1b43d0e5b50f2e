#pragma once
#include <QString>
#include <optional>
#include <utility>

// What a list or detail call answers to a provider: the record(s) the server's body read
// into, or the message to show the user. The call reads the JSON (through the record's
// fromJson); nothing above the services ever sees the body.
template <typename T>
class ApiAnswer {
public:
    static ApiAnswer success(T value)
    {
        ApiAnswer answer;
        answer.m_value.emplace(std::move(value));
        return answer;
    }
    static ApiAnswer failure(QString message)
    {
        ApiAnswer answer;
        answer.m_error = std::move(message);
        return answer;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    T take() { return std::move(*m_value); }
    // The message to show; empty when ok().
    const QString &error() const { return m_error; }

private:
    ApiAnswer() = default;
    std::optional<T> m_value;
    QString m_error;
};
