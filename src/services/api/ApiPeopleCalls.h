#pragma once
#include "services/ProvidersOnly.h"
#include "models/RecordId.h"
#include "models/DoctorDraft.h"
#include "models/DoctorModel.h"
#include "models/PatientItem.h"
#include "models/StaffDirectory.h"
#include "models/ApiAnswer.h"
#include "services/api/ApiRequest.h"
#include "models/WriteOutcome.h"

#include <QList>
#include <QString>
#include <optional>

// Staff accounts, referring doctors and patients.
class ApiPeopleCalls {
public:
    ApiPeopleCalls() = delete;

    // Staff accounts: the list ({"success", "data": [accounts], "all_permissions"}) read
    // into records, or the message to show.
    static QCoro::Task<ApiAnswer<StaffDirectory::Answer>> loadStaff();
    static ApiAnswer<StaffDirectory::Answer> readStaff(const HttpReply &reply);
    // The writes of the staff page, each with what became of it. Bodies are the forms'; a
    // password travels only in the body, never in a log line.
    static QCoro::Task<WriteOutcome> addStaff(QJsonObject body);
    static QCoro::Task<WriteOutcome> changeStaff(RecordId id, QJsonObject body);
    static QCoro::Task<WriteOutcome> removeStaff(RecordId id);
    static QCoro::Task<WriteOutcome> switchStaffStatus(RecordId id);
    static QCoro::Task<WriteOutcome> setStaffPassword(RecordId id, QString password);
    static QCoro::Task<WriteOutcome> setStaffPermissions(RecordId id, QList<RecordId> permissionIds);

    // Referring doctors. `pickedImagePath` is an image file the user chose in the doctor
    // form; only that file is ever read and uploaded, never a path found in `body`. When
    // it cannot be read nothing is sent and the answer is absent.
    static QCoro::Task<std::optional<DoctorModel>> createDoctor(QJsonObject body,
                                                                std::optional<QString> pickedImagePath = std::nullopt);
    static QCoro::Task<std::optional<DoctorModel>> updateDoctor(RecordId id, QJsonObject body,
                                                                std::optional<QString> pickedImagePath = std::nullopt);
    // The doctors as the laboratory lists them (GET /pathology/doctors), each read by
    // DoctorModel::fromListingJson (no stand-in name or specialization; an id that is no
    // whole number reads as absent), in the server's order. Any element that is not a
    // readable doctor fails the whole list. A failure, told apart from an empty directory,
    // carries kDoctorsNotLoaded; why it failed goes to the log.
    static QCoro::Task<ApiAnswer<QList<DoctorModel>>> loadDoctors();
    // The reading of that answer: in one walk over the text, or decoded when the walk
    // leaves it undecided; a failure says why.
    static ApiAnswer<QList<DoctorModel>> readDoctorListing(const HttpReply &reply);
    static inline const QString kDoctorsNotLoaded =
        QStringLiteral("The doctor list could not be reloaded. Check the connection and try again.");
    // The body that adds or changes a doctor; "commission_value" only when the figure of the
    // type is known.
    static QJsonObject doctorBody(const QString &name, const QString &specialization, const QString &clinic,
                                  const QString &phone, const std::optional<QString> &email,
                                  const std::optional<QString> &image, const QString &commissionType,
                                  const std::optional<double> &commissionRate, const Money &commissionAmount);
    // What a payout sends (PayoutDraft).
    static QJsonObject payoutBody(const QString &paymentMode, const Money &amount);

    // The referring doctors page's writes, each answering what became of it. A doctor
    // saved answers the server's record beside a done outcome when it sent one. A picked
    // photo that cannot be read is refused here and nothing is sent.
    struct DoctorWrite {
        WriteOutcome outcome;
        std::optional<DoctorModel> doctor;
    };
    // Adds the doctor without an id, else changes the doctor with that id.
    static QCoro::Task<DoctorWrite> saveDoctor(std::optional<RecordId> id, DoctorDraft draft);
    static QCoro::Task<WriteOutcome> removeDoctor(RecordId id);
    // Only a route that does not exist (404) sends the payout on to the second route. Sent
    // with the Idempotency-Key given (a payout sent again goes with its first try's), else
    // a new one, the same on both routes.
    static QCoro::Task<WriteOutcome> payDoctorCommission(RecordId id, QString paymentMode, Money amount, QString key = QString());
    static inline const QString kPhotoUnreadable =
        QStringLiteral("The chosen photo could not be read. Choose it again or save without it.");

    // Patients. `key` is the server id or, for a patient without one, its patient-id text.
    static QCoro::Task<ApiResult> fetchPatients(std::optional<QString> search = std::nullopt);
    // The edit form's change and the deletion as writes: done, refused with the server's
    // words (also when the key names no route, and then nothing is sent), or not known.
    static QCoro::Task<WriteOutcome> savePatientChanges(QString key, PatientChanges changes);
    static QCoro::Task<WriteOutcome> removePatient(QString key);

    // The patients of fetchPatients read into records. A failure when the server gave no
    // answer or a list with an unreadable patient; an absent list when it answered
    // something other than a list (nothing to show, nothing to keep).
    static QCoro::Task<ApiAnswer<std::optional<PatientList>>> getPatients(std::optional<QString> search = std::nullopt);
    // The local copy of a patient list; nullopt when the text is no list of readable patients.
    static std::optional<PatientList> readPatientsCopy(const QByteArray &text);

private:
    static QCoro::Task<ApiAnswer<QList<DoctorModel>>> loadDoctorListing();
};
