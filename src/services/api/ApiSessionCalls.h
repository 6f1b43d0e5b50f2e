#pragma once
#include "services/ProvidersOnly.h"
#include "models/LabSettingsDraft.h"
#include "models/Money.h"
#include "models/PaymentStatus.h"
#include "models/PlatformBrandingModel.h"
#include "models/RecordId.h"
#include "models/ApiAnswer.h"
#include "services/api/ApiRequest.h"
#include "models/BookingOutcome.h"
#include "models/WriteOutcome.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

struct LabSettingsModel;
struct PasswordChangeDraft;
struct ProfileSnapshot;
struct ProfileUpdateDraft;
struct UserModel;
struct WriteOutcome;

// What the booking wizard hands over to create a booking.
// Every record it names goes by the id the server gave (RecordId): a patient, test, profile
// or doctor without one cannot be put into it.
struct BookingRequest {
    // The laboratory the desk was signed in to when it pressed Confirm. The first try goes
    // to it, and a kept copy waits for one of its users, whoever is signed in by then.
    std::optional<RecordId> laboratory;
    std::optional<RecordId> patientId;
    QString patientName;
    // Left out of the body when not given (none, or empty).
    std::optional<qint64> patientAge;
    QString patientGender;
    QString patientPhone;
    QString address;
    QList<RecordId> testIds;
    QList<RecordId> packageIds;
    QMap<RecordId, Money> packagePrices;
    // What the tests and profiles add up to, and what the booking bills before its
    // discount (the subtotal and a home visit fee). Only known amounts are sent.
    Money subtotal;
    Money totalAmount;
    Money discount;
    // The tax billed on top; the wizard's own figure, sent as it holds it.
    Money tax;
    Money paidAmount;
    QString paymentMode;
    QString visitType;
    QString collectionDate;
    QString collectionTime;
    // None: no referring doctor (walk-in), sent as null.
    std::optional<RecordId> doctorId;

    // Every amount is known: only then is the booking sent.
    bool allAmountsKnown() const;
    QJsonObject toPayload() const;
};

// Sign-in, own account, booking creation, laboratory settings and branding.
class ApiSessionCalls {
public:
    ApiSessionCalls() = delete;

    static QCoro::Task<ApiResult> login(QString email, QString password);
    // login for the sign-in state: the account the answer carried (login stores it), or
    // the message to show. An answer that succeeds without an account is a failure and
    // leaves nothing of the session stored.
    static QCoro::Task<ApiAnswer<UserModel>> signIn(QString email, QString password);
    // The password recovery's two sends, without the session's headers: a code mailed to
    // `email`, then the new password set with it. Each answers what became of it, done
    // with the server's own words when it gave any.
    static QCoro::Task<WriteOutcome> sendPasswordResetOtp(QString email);
    static QCoro::Task<WriteOutcome> resetPasswordWithOtp(QString email, QString otp, QString password,
                                                          QString confirmation);
    // The signed-in user's profile read into what the profile page shows (the user it
    // names, and the session's length, are stored); a failure's message otherwise.
    static QCoro::Task<ApiAnswer<ProfileSnapshot>> loadProfile();
    // The signed-in user's own details. A done answer's user (when it sent one) is stored
    // as the signed-in user.
    static QCoro::Task<WriteOutcome> saveProfile(ProfileUpdateDraft draft);
    static QCoro::Task<WriteOutcome> changePassword(PasswordChangeDraft draft);

    // Never loses the booking: without a usable answer in time, or when the server refuses
    // the session rather than the booking (401), it is queued under its key and answered
    // with an offline number and why it waits; a 401 also asks the desk to sign in again.
    // Only a refusal of the booking itself (another 4xx, a 2xx saying it failed) is refused.
    static QCoro::Task<BookingOutcome> createBooking(BookingRequest booking);
    // Paid, partial or unpaid from the amounts; paid only when both are known and the paid
    // amount covers the total.
    static PaymentStatus paymentStatusFor(const Money &total, const Money &paid);

    static QCoro::Task<ApiResult> fetchSettings();
    // fetchSettings read into the record: its "data" when it succeeded and sent one,
    // else its message ("Failed to load lab settings" when it has none).
    static QCoro::Task<ApiAnswer<LabSettingsModel>> loadSettings();
    // POST /pathology/settings with the draft's body: done, refused with the server's
    // words, or not known.
    static QCoro::Task<WriteOutcome> saveLabSettings(LabSettingsDraft draft);
    static QCoro::Task<PlatformBrandingModel> fetchPublicBranding();
    // Whether the server answers at all: GET /public/stats, without credentials, answered
    // 200 within the probe's time.
    static QCoro::Task<bool> serverAnswers();

private:
    static QCoro::Task<ApiResult> getProfile();
};
