#pragma once
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QPointer>
#include <utility>

// A provider's write, then its list loaded again unless the server refused the write (done or
// not known: the server's list tells what it now holds). The provider may be gone when the
// answer comes (a sign-out ends its session's objects): only the outcome is handed on then.
template <typename Provider>
QCoro::Task<WriteOutcome> reloadAfterWrite(Provider *provider, QCoro::Task<void> (Provider::*reload)(),
                                           QCoro::Task<WriteOutcome> write)
{
    QPointer<Provider> self(provider);
    const WriteOutcome outcome = co_await std::move(write);
    if (self && !outcome.refused())
        co_await (self.data()->*reload)();
    co_return outcome;
}
