#pragma once
#include "models/DepartmentModel.h"
#include "models/DoctorDraft.h"
#include "models/DoctorModel.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"
#include "providers/Loadable.h"
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// The laboratory's catalogue as the whole application sees it: tests, profiles, referring
// doctors and test masters, the catalogue search and category, and the doctor operations
// of the referring doctors page.
//
// Doctor rows the client adds carry a negative id until the server's record replaces
// them; no edit, delete or payout acts on such a row. A doctor operation the server does
// not confirm is undone on screen and leaves its message in lastError (and failed()).
class LabProvider : public QObject {
    Q_OBJECT
public:
    // Starts the first catalogue load.
    explicit LabProvider(QObject *parent = nullptr);
    ~LabProvider() override;

    const QList<TestModel> &tests() const { return m_catalogue.value().tests; }
    const QList<TestPackageModel> &testPackages() const { return m_catalogue.value().testPackages; }
    const QList<DoctorModel> &doctors() const { return m_doctors.value(); }
    const QList<DepartmentModel> &departments() const { return m_catalogue.value().departments; }
    // A catalogue load is under way whose answer would still be shown.
    bool isLoading() const { return m_catalogue.isLoading(); }
    // Why the newest catalogue load failed (the server's words when it gave any); none once
    // a good one is shown.
    const std::optional<QString> &catalogueError() const { return m_catalogue.error(); }
    // The tests hold rows of the laboratory's (from the server or its saved copy), not only
    // the built-in stand-ins, which nothing may be booked against.
    bool hasLaboratoryTests() const;
    QString selectedCategory() const { return m_selectedCategory; }
    QString searchQuery() const { return m_searchQuery; }
    // True when the newest finished load could not get the list from the server: the
    // wizard's answer failed or could not be read and the list was not asked for on its
    // own, or its own request failed. The list then holds the last good rows, or none. A
    // laboratory that simply has no profiles or doctors leaves these false.
    bool testPackagesFailed() const { return m_testPackagesFailed; }
    bool doctorsFailed() const { return m_doctorsFailed; }

    // Loads the four lists: the wizard's answer first, then, side by side, only the lists
    // still empty. The tests are never empty afterwards (built-in rows at worst). Runs may
    // overlap: the newest good run's lists are shown, and a run that did not get the
    // laboratory's tests writes only when no newer run is under way (Loadable's rule), so a
    // fast failure never costs the lists of a slower good run. A run announces changed()
    // at its start and, when it writes, at its end.
    QCoro::Task<void> fetchInitialData();
    void syncWithTestsList(const QList<TestModel> &tests);
    void syncWithPackagesList(const QList<TestPackageModel> &packages);

    QList<TestModel> filteredTests() const;
    QStringList availableCategories() const;
    QList<DepartmentModel> activeDepartments() const;
    void setSearchQuery(const QString &text);
    void setCategory(const QString &category);

    // Doctor operations. `pickedImagePath` is a photo file the user chose in the doctor
    // form (only that file is ever uploaded). Each shows its change at once and undoes it when the server
    // refuses, except an update whose rows the server's answer or a reload
    // already replaced.
    QCoro::Task<void> fetchDoctors();
    QCoro::Task<void> addDoctorDynamically(QString name, QString specialization, QString clinic, QString phone,
                                           std::optional<QString> email, std::optional<QString> image,
                                           QString commissionType, double commissionValue,
                                           std::optional<QString> pickedImagePath = std::nullopt);
    QCoro::Task<void> updateDoctorDynamically(qint64 id, QString name, QString specialization, QString clinic,
                                              QString phone, std::optional<QString> email,
                                              std::optional<QString> image, QString commissionType,
                                              double commissionValue,
                                              std::optional<QString> pickedImagePath = std::nullopt);
    QStringList availableSpecializations() const;

    // The same writes answering what became of them, for pages that say so only once the
    // server has answered. Each shows its change at once; a refusal undoes it, and an
    // outcome not known reloads the list, since the change may have been made. A row the
    // client made itself (provisional) is refused before anything is sent.
    QCoro::Task<WriteOutcome> saveDoctor(std::optional<qint64> id, DoctorDraft draft);
    QCoro::Task<WriteOutcome> removeDoctor(qint64 id);
    // The list is reloaded afterwards whatever the outcome, for the server's figures. Sent
    // with the Idempotency-Key given (a payout sent again goes with its first try's), else
    // a new one.
    QCoro::Task<WriteOutcome> payCommission(qint64 id, QString paymentMode, double amount, QString key = QString());

    // A doctor row the client made that the server has not confirmed yet.
    static bool isProvisional(const DoctorModel &doctor) { return doctor.id && *doctor.id < 0; }
    // The message of the last doctor operation or reload that failed; cleared when the
    // next one starts.
    const std::optional<QString> &lastError() const { return m_lastError; }

    // Back to a new object's state, loads under way ignored (end of a session).
    void reset();
    // The signed-in user the last load was made for ("" for nobody); none after reset().
    const std::optional<QString> &loadedForSession() const { return m_loadedFor; }
    // The key of the session now stored.
    static QString currentSessionKey();

    static inline const QString kCatalogueNotLoaded =
        QStringLiteral("The test catalogue could not be loaded from the server.");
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
    // A doctor operation or reload failed; the message is also in lastError().
    void failed(const QString &message);

private:
    void reportFailure(const QString &message);
    QCoro::Task<void> reloadDoctors();
    qsizetype doctorIndex(qint64 id) const;

    struct Catalogue {
        QList<TestModel> tests;
        QList<TestPackageModel> testPackages;
        QList<DepartmentModel> departments;
    };
    Loadable<Catalogue> m_catalogue;
    Loadable<QList<DoctorModel>> m_doctors;
    bool m_testPackagesFailed = false;
    bool m_doctorsFailed = false;
    QString m_selectedCategory = QStringLiteral("All");
    QString m_searchQuery;
    std::optional<QString> m_lastError;
    std::optional<QString> m_loadedFor;
    quint64 m_generation = 0;   // bumped by reset(): answers of older doctor work are dropped
    qint64 m_lastProvisionalId = 0;
};
