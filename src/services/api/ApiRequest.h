#pragma once
#include "services/ProvidersOnly.h"
#include "services/NetworkIo.h"
#include "models/ApiResult.h"

#include <QByteArray>
#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>

struct WriteOutcome;
class QNetworkAccessManager;

using QueryList = QList<QPair<QString, QString>>;

// Time limits of the server calls, for the whole exchange. Tests shorten them.
struct ApiLimits {
    static inline int defaultMs = 12000;
    static inline int bookingMs = 4000;
    static inline int documentMs = 8000;   // each PDF route
    static inline int brandingMs = 8000;   // each branding route
    static inline int probeMs = 3000;
    static inline int queuedMs = 10000;
    static inline int longMs = 45000;      // master-catalogue pull, spreadsheet upload
    // A booking request whose answer is late goes on this long before it is given up: a
    // late answer must still settle the queued copy, or the booking would be sent twice.
    static inline int lateAnswerMs = 120000;

    // Answers longer than this many bytes are read into records on a worker thread (see
    // ApiRequest::readAnswer), so that the interface keeps running while a list of tens
    // of megabytes is parsed. Tests lower it.
    static inline qsizetype backgroundReadBytes = qsizetype(1) << 20;

    static void reset();
};

// What every server operation shares: addresses, headers, the request with its time
// limit, JSON decoding and the result shapes.
class ApiRequest {
public:
    ApiRequest() = delete;

    using LimitUntil = NetworkIo::LimitUntil;

    // {base} + path, with the query parameters that have a value (a null or empty value
    // is left out). Values are encoded as query components.
    static QUrl apiUrl(const QString &path, const QueryList &query = {});
    // {root} + path.
    static QUrl rootUrl(const QString &path, const QueryList &query = {});
    static QString encodeQueryComponent(const QString &text);
    // Percent-encodes everything but the unreserved characters, so that the text stays
    // one path segment ("../x" cannot climb) and spaces read "%20".
    static QString encodeUriComponent(const QString &text);

    static QCoro::Task<HeaderList> _getHeaders();
    static std::optional<QJsonValue> safeJsonDecode(const QByteArray &text);
    static QString formatErrorMessage(const QJsonValue &message);

    static QCoro::Task<HttpReply> send(QByteArray verb, QUrl url, HeaderList headers,
                                       QByteArray body = {}, int timeoutMs = ApiLimits::defaultMs,
                                       std::optional<QList<FormPart>> form = std::nullopt,
                                       LimitUntil limitUntil = LimitUntil::WholeAnswer);
    // With the standard headers and, when given, the payload as JSON text.
    static QCoro::Task<HttpReply> sendStandard(QByteArray verb, QUrl url,
                                               std::optional<QJsonObject> payload = std::nullopt,
                                               int timeoutMs = ApiLimits::defaultMs);
    // A write that must not be made twice (a payment): with the standard headers and its
    // Idempotency-Key, so that a server that took it answers a resend of the same key
    // with the first answer and records it once. An empty key is a new one.
    static QCoro::Task<HttpReply> sendKeyed(QByteArray verb, QUrl url, QJsonObject payload, QString key,
                                            int timeoutMs = ApiLimits::defaultMs);
    static QByteArray jsonBody(const QJsonObject &payload);

    // Decodes a body that must be a JSON object; errorText says why not.
    static std::optional<QJsonObject> decodeObject(const QByteArray &body, QString *errorText = nullptr);

    // Result shapes.
    static ApiResult bodyResult(const HttpReply &reply, std::initializer_list<int> okStatuses);
    static ApiResult messageResult(const HttpReply &reply, std::initializer_list<int> okStatuses,
                                   const QString &defaultText);
    static ApiResult passThroughResult(const HttpReply &reply);
    static ApiResult wrappedResult(const HttpReply &reply, std::initializer_list<int> okStatuses,
                                   bool withStats = false);
    static ApiResult networkErrorFor(const HttpReply &reply);
    // What became of a write. 2xx: done, unless its body says {"success": false} (refused
    // with its message) or is not a JSON object (unknown; an empty body is done). 4xx:
    // refused. No answer, a time-out, 1xx, 3xx or 5xx: unknown.
    static WriteOutcome writeOutcome(const HttpReply &reply);
    // The same, keeping the server's own "message" of a write done (an import, a payment
    // it took), which the desk reads as the server wrote it.
    static WriteOutcome writeOutcomeWithWords(const HttpReply &reply);

    // What a typed load shows when a reply gave it nothing to read (`what`: "bookings",
    // "the report", ...): "Network error: ..." without an answer in time; the server's
    // own "message" when it refused; "Failed to load <what>: HTTP <status>" for another
    // status; else "Failed to load <what>: the server's answer could not be read."
    static QString loadFailureText(const HttpReply &reply, const QString &what);
    // The same for a refusal already read into a result map: its message, else
    // "Failed to load <what>."
    static QString loadFailureText(const ApiResult &result, const QString &what);
    // A 200 answer that was read but held nothing usable.
    static QString unreadableAnswerText(const QString &what);

    // The manager every request goes through, for the programs that link the network module
    // (which defines this): tests and benchmarks watch and tidy its connections.
    static QNetworkAccessManager &network();

    // `read()` (reading an answer of `size` bytes into records) on a worker thread when the
    // answer is longer than ApiLimits::backgroundReadBytes, else at once; the awaiting
    // coroutine goes on with its result on its own thread. `read` owns what it reads (copies
    // of the implicitly shared reply) and touches nothing of the interface.
    template <typename Read>
    static QCoro::Task<std::invoke_result_t<Read>> readAnswer(qsizetype size, Read read)
    {
        using Result = std::invoke_result_t<Read>;
        if (size <= ApiLimits::backgroundReadBytes)
            co_return read();
        auto promise = std::make_shared<QPromise<Result>>();
        const QFuture<Result> future = promise->future();
        promise->start();
        readerPool().start([promise, read = std::move(read)]() mutable {
            promise->addResult(read());
            promise->finish();
        });
        co_return co_await future;
    }

    // The threads that read large answers.
    static QThreadPool &readerPool();
};
