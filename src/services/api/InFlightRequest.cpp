#include "services/api/InFlightRequest.h"

#include <QPointer>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <utility>

struct InFlightRun {
    static QCoro::Task<void> run(QPointer<InFlightRequest> target, QByteArray verb, QUrl url, HeaderList headers,
                                 QByteArray body, int limitMs)
    {
        HttpReply reply = co_await ApiRequest::send(verb, url, headers, body, limitMs);
        if (target)
            target->finish(std::move(reply));
    }
};

InFlightRequest *InFlightRequest::start(QByteArray verb, QUrl url, HeaderList headers, QByteArray body, int limitMs,
                                        QObject *owner)
{
    auto *request = new InFlightRequest(owner);
    for (const auto &header : std::as_const(headers))
        if (header.first.compare("Authorization", Qt::CaseInsensitive) == 0)
            request->m_authorization = header.second;
    auto run = InFlightRun::run(QPointer<InFlightRequest>(request), std::move(verb), std::move(url), std::move(headers),
                                std::move(body), limitMs);
    return request;
}

void InFlightRequest::finish(HttpReply reply)
{
    m_reply = std::move(reply);
    m_done = true;
    Q_EMIT finished(m_reply.answered);
}

namespace {

// A wait for a request's end, for at most `limitMs`. The answer resumes the waiter from the
// event loop and the limit from its timer, as a signal awaited through QCoro would; the
// request's destruction resumes it at once: its owner may go when no event loop runs any
// more (the program ending), and a waiter left suspended then would never be freed. The
// timer is made when the wait begins, and its connections go with it once the wait is over.
struct RequestEnd {
    InFlightRequest *request;
    int limitMs;
    std::shared_ptr<QTimer> limit;
    std::coroutine_handle<> waiting;

    bool await_ready() const noexcept { return request->isDone(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        waiting = handle;
        limit = std::make_shared<QTimer>();
        const auto resume = [this] {
            limit->stop();
            if (waiting)
                std::exchange(waiting, {}).resume();
        };
        QObject::connect(request, &InFlightRequest::finished, limit.get(), resume, Qt::QueuedConnection);
        QObject::connect(request, &QObject::destroyed, limit.get(), resume);
        QObject::connect(limit.get(), &QTimer::timeout, limit.get(), resume);
        limit->setSingleShot(true);
        limit->start(limitMs);
    }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<bool> InFlightRequest::waitFor(int ms)
{
    if (m_done)
        co_return true;
    QPointer<InFlightRequest> self(this);
    // A named awaiter: GCC 12 mishandles the reference counts of a temporary one.
    RequestEnd end{this, ms, nullptr, {}};
    co_await end;
    co_return self && m_done;
}
