#pragma once
#include "models/DoctorDraft.h"
#include "models/DoctorModel.h"
#include "models/WriteOutcome.h"
#include "providers/Loadable.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// The laboratory's referring doctors: the list (brought by the catalogue's load, reloaded
// on its own by the doctors page) and the operations of the referring doctors page.
//
// Doctor rows the client adds carry a negative id until the server's record replaces
// them; no edit, delete or payout acts on such a row. A doctor operation the server does
// not confirm is undone on screen and leaves its message in lastError (and failed()).
class DoctorsProvider : public QObject {
    Q_OBJECT
public:
    explicit DoctorsProvider(QObject *parent = nullptr);
    ~DoctorsProvider() override;

    const QList<DoctorModel> &doctors() const { return m_doctors.value(); }
    // The list with the state of its load, by the catalogue's load or a reload of its own.
    const Loadable<QList<DoctorModel>> &doctorsLoad() const { return m_doctors; }
    // True when the newest finished load could not get the list from the server (see
    // CatalogueProvider::fetchInitialData, and a reload of its own). The list then holds
    // the last good rows, or none. A laboratory that simply has no doctors leaves it false.
    bool doctorsFailed() const { return m_doctors.status() == LoadStatus::failed; }

    // A catalogue load that brings the doctors too has started: answers its ticket, which
    // it gives back with what it brought.
    quint64 catalogueLoadStarted();
    // What a catalogue load brought of the doctors: their list when it got one (none
    // leaves the rows shown), or why it could not get them.
    void takeCatalogueLoad(quint64 ticket, std::optional<QList<DoctorModel>> doctors, std::optional<QString> failure);

    // Doctor operations. `pickedImagePath` is a photo file the user chose in the doctor
    // form (only that file is ever uploaded). Each shows its change at once and undoes it when the server
    // refuses, except an update whose rows the server's answer or a reload
    // already replaced.
    QCoro::Task<void> fetchDoctors();
    QCoro::Task<void> addDoctorDynamically(QString name, QString specialization, QString clinic, QString phone,
                                           std::optional<QString> email, std::optional<QString> image,
                                           QString commissionType, std::optional<double> commissionRate,
                                           Money commissionAmount,
                                           std::optional<QString> pickedImagePath = std::nullopt);
    QCoro::Task<void> updateDoctorDynamically(RecordId id, QString name, QString specialization, QString clinic,
                                              QString phone, std::optional<QString> email,
                                              std::optional<QString> image, QString commissionType,
                                              std::optional<double> commissionRate, Money commissionAmount,
                                              std::optional<QString> pickedImagePath = std::nullopt);
    QStringList availableSpecializations() const;

    // The same writes answering what became of them, for pages that say so only once the
    // server has answered. Each shows its change at once; a refusal undoes it, and an
    // outcome not known reloads the list, since the change may have been made. Each names
    // the doctor by the server's id: a row the client made itself (provisional) has none,
    // nor has a doctor listed without one, so no write can reach either. saveDoctor adds
    // a doctor when given no id; its page never offers an edit without one.
    QCoro::Task<WriteOutcome> saveDoctor(std::optional<RecordId> id, DoctorDraft draft);
    QCoro::Task<WriteOutcome> removeDoctor(RecordId id);
    // The list is reloaded afterwards whatever the outcome, for the server's figures. Sent
    // with the Idempotency-Key given (a payout sent again goes with its first try's), else
    // a new one.
    QCoro::Task<WriteOutcome> payCommission(RecordId id, QString paymentMode, Money amount, QString key = QString());

    // A doctor row the client made that the server has not confirmed yet.
    static bool isProvisional(const DoctorModel &doctor) { return doctor.id && *doctor.id < 0; }
    // The message of the last doctor operation or reload that failed; cleared when the
    // next one starts.
    const std::optional<QString> &lastError() const { return m_lastError; }

    // Back to a new object's state, operations under way ignored (end of a session).
    void reset();

    static inline const QString kProvisionalDoctor =
        QStringLiteral("This doctor is still being saved. Try again once the list shows the saved record.");
    static inline const QString kDoctorNotAdded =
        QStringLiteral("The doctor could not be added. Check the connection and try again.");
    static inline const QString kDoctorNotUpdated =
        QStringLiteral("The changes to the doctor could not be saved. Check the connection and try again.");
    static inline const QString kDoctorNotDeleted =
        QStringLiteral("The doctor could not be deleted. Check the connection and try again.");
    static inline const QString kPayoutNotRecorded =
        QStringLiteral("The payout could not be recorded. Check the connection and try again.");

Q_SIGNALS:
    void changed();
    // A doctor operation failed; the message is also in lastError(). A load that failed is
    // said by the list's state (doctorsLoad()).
    void failed(const QString &message);

private:
    void reportFailure(const QString &message);
    QCoro::Task<void> reloadDoctors();
    qsizetype doctorIndex(qint64 id) const;

    Loadable<QList<DoctorModel>> m_doctors;
    std::optional<QString> m_lastError;
    quint64 m_generation = 0;   // bumped by reset(): answers of older doctor work are dropped
    qint64 m_lastProvisionalId = 0;
};
