#include "services/api/ApiSessionCalls.h"

#include "models/ProfileDrafts.h"
#include "models/WriteOutcome.h"

#include "models/FieldRead.h"
#include "models/LabSettingsModel.h"
#include "models/PlatformBrandingModel.h"
#include "models/UserModel.h"
#include "services/Clock.h"
#include "services/api/BookingKeeper.h"
#include "services/StorageService.h"
#include "models/WriteOutcome.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUuid>
#include <algorithm>

namespace {

const QString kUnreachable = QStringLiteral("Unable to reach server. Please check your network connection.");
const QString kBookingNotKept = QStringLiteral(
    "The booking could not be saved on this computer, and the server did not confirm it: it may or may "
    "not have been made. Check the bookings list before booking it again.");
const QString kBookingLabNotKnown = QStringLiteral(
    "The laboratory this booking is for is not known, so it was not sent. Sign in again and book it again.");

HeaderList jsonOnlyHeaders() { return {{"Content-Type", "application/json"}, {"Accept", "application/json"}}; }

// QJsonObject keeps keys sorted, but the first validation error is the first in the
// server's own order; this reads the key order of the top-level object under `key`.
class KeyOrderScanner {
public:
    explicit KeyOrderScanner(const QByteArray &text) : m_text(text) {}

    QStringList keysOf(const QString &key)
    {
        skipSpace();
        if (!eat('{'))
            return {};
        while (true) {
            skipSpace();
            const auto name = readString();
            if (!name)
                return {};
            skipSpace();
            if (!eat(':'))
                return {};
            skipSpace();
            if (*name == key && peek() == '{')
                return objectKeys();
            if (!skipValue())
                return {};
            skipSpace();
            if (!eat(','))
                return {};
        }
    }

private:
    QStringList objectKeys()
    {
        QStringList keys;
        eat('{');
        skipSpace();
        if (eat('}'))
            return keys;
        while (true) {
            skipSpace();
            const auto name = readString();
            if (!name)
                return keys;
            keys << *name;
            skipSpace();
            if (!eat(':') || !skipValue())
                return keys;
            skipSpace();
            if (!eat(','))
                return keys;
        }
    }

    char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    bool eat(char c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    void skipSpace()
    {
        while (m_pos < m_text.size() && QChar::isSpace(uchar(m_text[m_pos])))
            ++m_pos;
    }
    std::optional<QString> readString()
    {
        const qsizetype start = m_pos;
        if (!skipString())
            return std::nullopt;
        const QJsonDocument doc = QJsonDocument::fromJson("[" + m_text.mid(start, m_pos - start) + "]");
        if (!doc.isArray())
            return std::nullopt;
        return doc.array().first().toString();
    }
    bool skipString()
    {
        if (!eat('"'))
            return false;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '\\')
                ++m_pos;
            else if (c == '"')
                return true;
        }
        return false;
    }
    bool skipValue()
    {
        skipSpace();
        const char c = peek();
        if (c == '"')
            return skipString();
        if (c == '{' || c == '[') {
            int depth = 0;
            while (m_pos < m_text.size()) {
                const char d = peek();
                if (d == '"') {
                    if (!skipString())
                        return false;
                    continue;
                }
                ++m_pos;
                if (d == '{' || d == '[')
                    ++depth;
                else if ((d == '}' || d == ']') && --depth == 0)
                    return true;
            }
            return false;
        }
        while (m_pos < m_text.size() && !strchr(",}] \t\r\n", m_text[m_pos]))
            ++m_pos;
        return true;
    }

    QByteArray m_text;
    qsizetype m_pos = 0;
};

std::optional<QString> firstValidationError(const QByteArray &body, const QJsonObject &decoded)
{
    const QJsonValue errors = decoded.value(QLatin1String("errors"));
    if (!errors.isObject() || errors.toObject().isEmpty())
        return std::nullopt;
    const QJsonObject object = errors.toObject();
    QStringList order = KeyOrderScanner(body).keysOf(QStringLiteral("errors"));
    if (order.isEmpty())
        order = object.keys();
    const QJsonValue first = object.value(order.first());
    if (!first.isArray() || first.toArray().isEmpty())
        return std::nullopt;
    return FieldRead::textOf(first.toArray().first());
}

// The server's session length: its text form as a whole number, 24 when it is not one.
qint64 sessionHoursFrom(const QJsonValue &value)
{
    return FieldRead::wholeOfText(FieldRead::textOf(value)).value_or(24);
}

} // namespace

bool BookingRequest::allAmountsKnown() const
{
    return subtotal.known() && totalAmount.known() && discount.known() && tax.known() && paidAmount.known()
           && std::all_of(packagePrices.cbegin(), packagePrices.cend(), [](const Money &price) { return price.known(); });
}

QJsonObject BookingRequest::toPayload() const
{
    QJsonObject p;
    if (patientId)
        p.insert(QStringLiteral("patient_id"), patientId->json());
    p.insert(QStringLiteral("patient_name"), patientName);
    if (patientAge)
        p.insert(QStringLiteral("patient_age"), *patientAge);
    if (!patientGender.isEmpty())
        p.insert(QStringLiteral("patient_gender"), patientGender);
    p.insert(QStringLiteral("patient_phone"), patientPhone);
    p.insert(QStringLiteral("address"), address);
    p.insert(QStringLiteral("test_ids"), RecordId::json(testIds));
    p.insert(QStringLiteral("package_ids"), RecordId::json(packageIds));
    QJsonObject prices;
    for (auto it = packagePrices.cbegin(); it != packagePrices.cend(); ++it)
        prices.insert(it.key().text(), it.value().json());
    p.insert(QStringLiteral("package_prices"), prices);
    p.insert(QStringLiteral("total_amount"), totalAmount.json());
    p.insert(QStringLiteral("subtotal"), subtotal.json());
    p.insert(QStringLiteral("discount"), discount.json());
    p.insert(QStringLiteral("tax"), tax.json());
    p.insert(QStringLiteral("paid_amount"), paidAmount.json());
    p.insert(QStringLiteral("payment_mode"), paymentMode);
    p.insert(QStringLiteral("visit_type"), visitType);
    p.insert(QStringLiteral("collection_date"), collectionDate);
    p.insert(QStringLiteral("collection_time"), collectionTime);
    p.insert(QStringLiteral("doctor_id"), RecordId::jsonOrNull(doctorId));
    return p;
}

QCoro::Task<ApiResult> ApiSessionCalls::login(QString email, QString password)
{
    const QJsonObject payload{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(QStringLiteral("/login")), payload);
    if (!reply.answered)
        co_return ApiResult::failure(kUnreachable);
    const auto body = ApiRequest::decodeObject(reply.body);
    if (!body)
        co_return ApiResult::failure(kUnreachable);

    if (!(reply.status == 200 && body->value(QLatin1String("success")) == QJsonValue(true))) {
        QString message = ApiRequest::formatErrorMessage(body->value(QLatin1String("message")));
        if (const auto first = firstValidationError(reply.body, *body))
            message = *first;
        co_return ApiResult::failure(message);
    }

    // The whole answer is checked before anything is stored, so that a half-read sign-in
    // leaves no token behind.
    const QJsonValue token = body->value(QLatin1String("token"));
    if (!FieldRead::isMissing(token) && !token.isString())
        co_return ApiResult::failure(kUnreachable);
    const QJsonValue userJson = body->value(QLatin1String("user"));
    std::optional<UserModel> user;
    if (!FieldRead::isMissing(userJson)) {
        if (userJson.isObject())
            user = UserModel::fromJson(userJson.toObject());
        if (!user)
            co_return ApiResult::failure(kUnreachable);
    }

    const QJsonValue hours = body->value(QLatin1String("session_timeout_hours"));
    if (!FieldRead::isMissing(hours))
        StorageService::saveSessionTimeoutHours(sessionHoursFrom(hours));
    if (token.isString())
        co_await StorageService::saveToken(token.toString());
    if (user)
        StorageService::saveUser(*user);
    co_return ApiResult(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), *body}});
}

QCoro::Task<ApiAnswer<UserModel>> ApiSessionCalls::signIn(QString email, QString password)
{
    const ApiResult result = co_await login(email, password);
    if (!result.success()) {
        const QString message = result.message();
        co_return ApiAnswer<UserModel>::failure(message.isEmpty() ? QStringLiteral("Invalid email or password.") : message);
    }
    // Only the user this answer carried counts: never a placeholder, never one left over
    // from an earlier session.
    const bool sentUser = result.data().toObject().value(QLatin1String("user")).isObject();
    const std::optional<UserModel> user = sentUser ? StorageService::getUser() : std::nullopt;
    if (!user) {
        co_await StorageService::clearAll();
        co_return ApiAnswer<UserModel>::failure(
            QStringLiteral("The server did not send your account details. Please try again or contact support."));
    }
    co_return ApiAnswer<UserModel>::success(*user);
}

QCoro::Task<WriteOutcome> ApiSessionCalls::sendPasswordResetOtp(QString email)
{
    const QJsonObject payload{{QStringLiteral("email"), email.trimmed()}};
    const HttpReply reply = co_await ApiRequest::send("POST", ApiRequest::apiUrl(QStringLiteral("/password/send-otp")),
                                                      jsonOnlyHeaders(), ApiRequest::jsonBody(payload));
    co_return ApiRequest::writeOutcomeWithWords(reply);
}

QCoro::Task<WriteOutcome> ApiSessionCalls::resetPasswordWithOtp(QString email, QString otp, QString password,
                                                             QString confirmation)
{
    const QString code = otp.trimmed();
    const QJsonObject payload{
        {QStringLiteral("email"), email.trimmed()},
        {QStringLiteral("otp"), code},
        {QStringLiteral("token"), code},
        {QStringLiteral("password"), password},
        {QStringLiteral("password_confirmation"), confirmation},
    };
    const HttpReply reply = co_await ApiRequest::send("POST", ApiRequest::apiUrl(QStringLiteral("/password/reset")),
                                                      jsonOnlyHeaders(), ApiRequest::jsonBody(payload));
    co_return ApiRequest::writeOutcomeWithWords(reply);
}

QCoro::Task<ApiResult> ApiSessionCalls::getProfile()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/profile")));
    if (!reply.answered)
        co_return ApiResult::networkError(reply.errorText);
    if (reply.status != 200)
        co_return ApiResult::failure(QStringLiteral("Failed to fetch profile"));
    QString error;
    const auto body = ApiRequest::decodeObject(reply.body, &error);
    if (!body)
        co_return ApiResult::networkError(error);

    const QJsonValue userJson = body->value(QLatin1String("user"));
    std::optional<UserModel> user;
    if (!FieldRead::isMissing(userJson)) {
        if (userJson.isObject())
            user = UserModel::fromJson(userJson.toObject());
        if (!user)
            co_return ApiResult::networkError(QStringLiteral("the profile's user could not be read"));
    }
    const QJsonValue hours = body->value(QLatin1String("session_timeout_hours"));
    if (!FieldRead::isMissing(hours))
        StorageService::saveSessionTimeoutHours(sessionHoursFrom(hours));
    if (user)
        StorageService::saveUser(*user);
    co_return ApiResult(*body);
}

QCoro::Task<ApiAnswer<ProfileSnapshot>> ApiSessionCalls::loadProfile()
{
    const ApiResult result = co_await getProfile();
    if (!result.success())
        co_return ApiAnswer<ProfileSnapshot>::failure(ApiRequest::loadFailureText(result, QStringLiteral("the profile")));
    co_return ApiAnswer<ProfileSnapshot>::success(ProfileSnapshot::fromJson(result.map()));
}

QCoro::Task<WriteOutcome> ApiSessionCalls::saveProfile(ProfileUpdateDraft draft)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(QStringLiteral("/profile/update")), draft.toBody());
    WriteOutcome outcome = ApiRequest::writeOutcome(reply);
    if (outcome.done()) {
        const QJsonValue user = ApiRequest::decodeObject(reply.body).value_or(QJsonObject()).value(QLatin1String("user"));
        if (user.isObject()) {
            if (const auto read = UserModel::fromJson(user.toObject()))
                StorageService::saveUser(*read);
        }
    }
    co_return outcome;
}

QCoro::Task<WriteOutcome> ApiSessionCalls::changePassword(PasswordChangeDraft draft)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(QStringLiteral("/profile/password")), draft.toBody());
    co_return ApiRequest::writeOutcome(reply);
}

PaymentStatus ApiSessionCalls::paymentStatusFor(const Money &total, const Money &paid)
{
    if (paid.atLeast(total))
        return PaymentStatus::paid;
    if (paid.isPositive())
        return PaymentStatus::partial;
    return PaymentStatus::unpaid;
}

QCoro::Task<BookingOutcome> ApiSessionCalls::createBooking(BookingRequest booking)
{
    using Waiting = BookingOutcome::Waiting;
    // An amount that is not known is never sent, not even as 0.
    if (!booking.allAmountsKnown())
        co_return BookingOutcome::failed(BookingOutcome::Kind::refused,
                                         QStringLiteral("An amount of this booking is not known; nothing was sent."));
    // Nor is one for no known laboratory: neither its first try nor a kept copy would know
    // where it may go.
    if (!booking.laboratory)
        co_return BookingOutcome::failed(BookingOutcome::Kind::refused, kBookingLabNotKnown);
    const RecordId laboratory = *booking.laboratory;
    const QJsonObject payload = booking.toPayload();
    const QString description =
        QStringLiteral("Booking for %1 (%2)").arg(booking.patientName, booking.totalAmount.wholeText(Money::Grouping::none));
    HeaderList headers = co_await ApiRequest::_getHeaders();
    // The laboratory is the one the desk pressed for, never whoever is signed in by now.
    headers.removeIf([](const auto &header) { return header.first == "X-Pathology-ID"; });
    headers.append({"X-Pathology-ID", laboratory.text().toUtf8()});
    BookingKeeper *keeper = BookingKeeper::get();
    if (!keeper)
        co_return BookingOutcome::failed(BookingOutcome::Kind::refused, QStringLiteral(
            "The booking was not sent: this program has nowhere to keep a booking the server does not confirm."));
    // The keeper owns the request while the booking waits for it: when the keeper ends (the
    // program ending), the request and the wait end with it, and the booking can no longer be
    // kept on this computer.
    const QPointer<QObject> lifetime(keeper->lifetime());
    // One key for this booking on its first try and on every resend from the queue (it
    // becomes the queued item's id): a server that made the booking answers a resend with
    // it, so an answer lost on the way never books twice.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    headers.append({"Idempotency-Key", key.toUtf8()});

    // The request is never abandoned at the booking's time limit: the server may still be
    // making the booking. A late booking is queued marked as in flight, and the request's
    // own answer settles it, so that no pass sends it a second time.
    QPointer<InFlightRequest> request = InFlightRequest::start(
        "POST", ApiRequest::apiUrl(QStringLiteral("/pathology/bookings")), headers, ApiRequest::jsonBody(payload),
        ApiLimits::lateAnswerMs, lifetime.data());
    bool ended = co_await request->waitFor(ApiLimits::bookingMs);
    bool queued = false;
    // Why the booking waits on this computer, for the words the desk reads: the server did
    // not answer in time (it may well be making it), could not be reached, answered with an
    // error, or refused the session.
    Waiting why = Waiting::late;
    if (!ended && request) {
        queued = !(co_await keeper->keep(description, payload, key, laboratory, request)).isEmpty();
        // Not stored on this computer: the server's answer is then the only record there
        // can be of the booking, so it is awaited to the end.
        while (!queued && request && !request->isDone())
            co_await request->waitFor(ApiLimits::lateAnswerMs);
        ended = !queued;
    }
    if (!lifetime)
        co_return BookingOutcome::failed(BookingOutcome::Kind::unconfirmed, kBookingNotKept);

    HttpReply reply;
    QByteArray sentAuthorization;
    if (ended && request) {
        reply = request->reply();
        sentAuthorization = request->authorization();
        request->deleteLater();
    }
    if (!queued && reply.answered && reply.status == 401) {
        // The server refused the session's token and judged nothing of the booking: it is
        // kept as a queued booking is, and goes under its key once the desk has signed in
        // again. The sign-in is asked for once this outcome has been told: it ends the
        // session, which resets the state that tells the desk the booking is kept.
        why = Waiting::signedOut;
        queued = !(co_await keeper->keep(description, payload, key, laboratory, nullptr)).isEmpty();
        QTimer::singleShot(0, lifetime.data(), [keeper, sentAuthorization] { auto ask = keeper->askSignIn(sentAuthorization); });
        if (!queued)
            co_return BookingOutcome::failed(BookingOutcome::Kind::refused, QStringLiteral(
                "The session has ended and the booking was not made; it could not be kept on this computer either. "
                "Sign in again and book it again."));
    }
    if (!queued) {
        const WriteOutcome outcome = ApiRequest::writeOutcome(reply);
        const WriteOutcome::Verdict verdict = outcome.keyedVerdict(WriteOutcome::Try::first);
        if (verdict == WriteOutcome::Verdict::done) {
            const QJsonValue data = ApiRequest::decodeObject(reply.body).value_or(QJsonObject()).value(QLatin1String("data"));
            const QJsonValue number = data.toObject().value(QLatin1String("booking_no"));
            // A made booking whose answer gave no number has none here either: the desk
            // finds it in the bookings list, never under a number made up on this computer.
            const QString given = FieldRead::isMissing(number) ? QString() : FieldRead::textOf(number).trimmed();
            co_return BookingOutcome::madeWith(given.isEmpty() ? std::nullopt : std::optional<QString>(given),
                                               data.toObject());
        }

        // Refused (a 4xx, or a 2xx saying it failed): neither made nor queued, and the desk
        // reads why.
        if (verdict == WriteOutcome::Verdict::refused)
            co_return BookingOutcome::failed(BookingOutcome::Kind::refused,
                                             outcome.refusalText(QStringLiteral("Booking refused by the server")));

        // No answer, a time-out, a server error or an answer that cannot be read (a proxy's
        // page with a 2xx too): the booking may or may not be made, and only a resend with
        // its key can tell without making it twice.
        why = reply.answered ? Waiting::serverError : Waiting::unreachable;
        queued = !(co_await keeper->keep(description, payload, key, laboratory, nullptr)).isEmpty();
        if (!queued)
            co_return BookingOutcome::failed(BookingOutcome::Kind::unconfirmed, kBookingNotKept);
    }

    const qint64 now = Clock::instance().nowMs();
    const QString offlineNo = QStringLiteral("BK-OFFLINE-") + QString::number(now).mid(5);
    // What the booking bills after its discount, never below nothing.
    Money net = booking.totalAmount - booking.discount;
    if (net.isNegative())
        net = Money::ofPaise(0);
    co_return BookingOutcome::queuedAs(offlineNo, key, why, QJsonObject{
        {QStringLiteral("id"), now},
        {QStringLiteral("booking_no"), offlineNo},
        {QStringLiteral("patient_name"), booking.patientName},
        {QStringLiteral("total_amount"), booking.totalAmount.json()},
        {QStringLiteral("net_amount"), net.json()},
        {QStringLiteral("payment_status"), PaymentStatusText::write(paymentStatusFor(net, booking.paidAmount))},
        {QStringLiteral("report_status"), QStringLiteral("pending")},
    });
}

QCoro::Task<ApiResult> ApiSessionCalls::fetchSettings()
{
    const HttpReply first = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/settings")));
    if (first.status == 200 && first.answered) {
        if (const auto body = ApiRequest::decodeObject(first.body))
            co_return ApiResult(*body);
    }
    const HttpReply second = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/settings")));
    if (!second.answered)
        co_return ApiResult::networkError(second.errorText);
    QString error;
    const auto body = ApiRequest::decodeObject(second.body, &error);
    if (second.status == 200 && body)
        co_return ApiResult(*body);
    if (!body)
        co_return ApiResult::networkError(error);
    const QJsonValue message = body->value(QLatin1String("message"));
    co_return ApiResult::failure(FieldRead::isMissing(message) ? QStringLiteral("Failed to load settings") : FieldRead::textOf(message));
}

QCoro::Task<WriteOutcome> ApiSessionCalls::saveLabSettings(LabSettingsDraft draft)
{
    const QJsonObject body = draft.toBody();
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/settings")), body);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<ApiAnswer<LabSettingsModel>> ApiSessionCalls::loadSettings()
{
    const ApiResult result = co_await fetchSettings();
    const QJsonValue data = result.data();
    if (result.success() && !FieldRead::isMissing(data))
        co_return ApiAnswer<LabSettingsModel>::success(LabSettingsModel::fromJson(data.toObject()));
    const QString message = result.message();
    co_return ApiAnswer<LabSettingsModel>::failure(message.isEmpty() ? QStringLiteral("Failed to load lab settings") : message);
}

QCoro::Task<bool> ApiSessionCalls::serverAnswers()
{
    const HttpReply reply = co_await ApiRequest::send("GET", ApiRequest::apiUrl(QStringLiteral("/public/stats")), {}, {},
                                                      ApiLimits::probeMs);
    co_return reply.answered && reply.status == 200;
}

QCoro::Task<PlatformBrandingModel> ApiSessionCalls::fetchPublicBranding()
{
    const HttpReply branding = co_await ApiRequest::send("GET", ApiRequest::apiUrl(QStringLiteral("/public/branding")),
                                                         jsonOnlyHeaders(), {}, ApiLimits::brandingMs);
    if (branding.status == 200 && branding.answered) {
        const auto body = ApiRequest::decodeObject(branding.body);
        if (body && body->value(QLatin1String("success")) == QJsonValue(true)
            && body->value(QLatin1String("data")).isObject()) {
            PlatformBrandingModel model = PlatformBrandingModel::fromJson(body->value(QLatin1String("data")).toObject());
            StorageService::savePlatformBranding(model);
            co_return model;
        }
    }

    const HttpReply landing = co_await ApiRequest::send("GET", ApiRequest::apiUrl(QStringLiteral("/public/landing")),
                                                        jsonOnlyHeaders(), {}, ApiLimits::brandingMs);
    if (landing.status == 200 && landing.answered) {
        const auto body = ApiRequest::decodeObject(landing.body);
        const QJsonValue data = body ? body->value(QLatin1String("data")) : QJsonValue();
        const QJsonValue inner = data.isObject() ? data.toObject().value(QLatin1String("branding")) : QJsonValue();
        if (inner.isObject()) {
            PlatformBrandingModel model = PlatformBrandingModel::fromJson(inner.toObject());
            StorageService::savePlatformBranding(model);
            co_return model;
        }
    }

    if (auto stored = StorageService::getPlatformBranding())
        co_return *stored;
    co_return PlatformBrandingModel::defaults();
}
