#pragma once
#include "models/PatientItem.h"
#include "providers/Loadable.h"
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The laboratory's patient directory for the whole application: the patients as the
// server last gave them, a local copy per laboratory for when the server cannot be
// reached, the directory's search, and the patients booked on this computer since.
class PatientsProvider : public QObject {
    Q_OBJECT
public:
    // Starts the first load.
    explicit PatientsProvider(QObject *parent = nullptr);
    ~PatientsProvider() override;

    const QList<PatientItem> &allPatients() const { return m_patients.value(); }
    const Loadable<QList<PatientItem>> &patientsLoad() const { return m_patients; }
    bool isLoading() const { return m_patients.isLoading(); }
    QString searchQuery() const { return m_searchQuery; }
    // Why the last load did not come from the server; none after a good load.
    const std::optional<QString> &loadError() const { return m_patients.error(); }
    // The message of the last refused edit or deletion, or the word that its outcome is not
    // known; cleared when the next starts.
    const std::optional<QString> &lastError() const { return m_lastError; }

    // Loads the patients; without the server, the local copy of the signed-in user's
    // laboratory, and without that, what was shown stays. Loads may overlap: the newest
    // good answer is shown, and a failure only when no newer load is under way (Loadable's
    // rule), so a newer load that fails fast never costs an older one's good list.
    QCoro::Task<void> fetchPatients(std::optional<QString> search = std::nullopt);
    // allPatients narrowed by the search: name and display id in any letter case, phone
    // as typed.
    QList<PatientItem> patients() const;
    // After a booking: the patient with the same phone digits, else the same name, is
    // updated in place (one visit more); an unknown patient goes to the top. Local only.
    // An age of none or an empty gender leaves the row's own.
    void registerNewPatientDynamically(const QString &address, std::optional<qint64> age, const QString &gender,
                                       const QString &name, const QString &phone);
    // A patient the server has not named yet is refused with a message and nothing is
    // sent. Done after the server agreed and the list was reloaded; the list loads again
    // too when the outcome is not known, since the change may have been made.
    QCoro::Task<WriteOutcome> updatePatient(const PatientItem &patient, const PatientChanges &changes);
    QCoro::Task<WriteOutcome> deletePatient(const PatientItem &patient);
    void setSearchQuery(const QString &text);
    // Back to a new object's state, loads under way ignored (end of a session). The
    // local copies stay on disk, each under its own laboratory.
    void reset();
    const std::optional<QString> &loadedForSession() const { return m_loadedFor; }

    static inline const QString kNotOnServer = QStringLiteral(
        "This patient has not been saved on the server yet. Reload the patient list and try again.");
    // Why a patient without a server key (PatientItem::serverKey) is neither changed nor
    // deleted.
    static QString noKeyText(const PatientItem &patient);
    static inline const QString kChangeNotKnown = QStringLiteral(
        "No clear answer from the server: the change may have been made. The patient list was reloaded; check it there.");
    static inline const QString kShowingCopy = QStringLiteral(
        "The patient list could not be loaded from the server; showing the copy saved on this computer.");

Q_SIGNALS:
    void changed();

private:
    // Sends one change of a server record (`send` gets its route key); reloads after a yes.
    QCoro::Task<WriteOutcome> changeOnServer(const PatientItem &patient,
                                             std::function<QCoro::Task<WriteOutcome>(QString key)> send, QString failureText);

    Loadable<QList<PatientItem>> m_patients;
    QString m_searchQuery;
    std::optional<QString> m_lastError;
    std::optional<QString> m_loadedFor;
    quint64 m_generation = 0;   // bumped by reset(): answers of older edits are dropped
};
