#pragma once
#include "models/ApiAnswer.h"

#include <QCoroTask>
#include <optional>

// QCoro::waitFor needs a result it can default-construct, which an answer is not (it holds
// a value or a message): wait for it wrapped in an optional.
template <typename T>
ApiAnswer<T> waitForAnswer(QCoro::Task<ApiAnswer<T>> task)
{
    auto wrapped = [](QCoro::Task<ApiAnswer<T>> inner) -> QCoro::Task<std::optional<ApiAnswer<T>>> {
        co_return co_await std::move(inner);
    };
    return *QCoro::waitFor(wrapped(std::move(task)));
}
