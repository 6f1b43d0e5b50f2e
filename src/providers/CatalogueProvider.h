#pragma once
#include "models/DepartmentModel.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"
#include "providers/Loadable.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class DoctorsProvider;

// The laboratory's catalogue as the whole application sees it: tests, profiles and test
// masters. Its load (the booking wizard's answer) brings the referring doctors too, which
// it hands to the doctors' state object.
class CatalogueProvider : public QObject {
    Q_OBJECT
public:
    // Starts the first catalogue load; the doctors it brings go to `doctors`.
    explicit CatalogueProvider(DoctorsProvider &doctors, QObject *parent = nullptr);
    ~CatalogueProvider() override;

    const QList<TestModel> &tests() const { return m_catalogue.value().tests; }
    const QList<TestPackageModel> &testPackages() const { return m_packages.value(); }
    const QList<DepartmentModel> &departments() const { return m_catalogue.value().departments; }
    // The tests and test masters with the state of their load. A catalogue with none of the
    // laboratory's tests (the built-in stand-ins only, which nothing may be booked against)
    // counts as empty, and as loaded only once a load brought some.
    struct Catalogue {
        QList<TestModel> tests;
        QList<DepartmentModel> departments;
        bool isEmpty() const;
    };
    const Loadable<Catalogue> &catalogueLoad() const { return m_catalogue; }
    // The profiles, which a load may fail to bring while its tests are good.
    const Loadable<QList<TestPackageModel>> &packagesLoad() const { return m_packages; }
    // A catalogue load is under way whose answer would still be shown.
    bool isLoading() const { return m_catalogue.isLoading(); }
    // Why the newest catalogue load failed (the server's words when it gave any); none once
    // a good one is shown.
    const std::optional<QString> &catalogueError() const { return m_catalogue.error(); }
    // The tests hold rows of the laboratory's (from the server or its saved copy), not only
    // the built-in stand-ins, which nothing may be booked against.
    bool hasLaboratoryTests() const;
    // True when the newest finished load could not get the profiles from the server: the
    // wizard's answer failed or could not be read and the list was not asked for on its
    // own, or its own request failed. The list then holds the last good rows, or none. A
    // laboratory that simply has no profiles leaves it false (the doctors say the same of
    // theirs: DoctorsProvider::doctorsFailed).
    bool testPackagesFailed() const { return m_packages.status() == LoadStatus::failed; }

    // Loads the four lists: the wizard's answer first, then, side by side, only the lists
    // still empty. The tests are never empty afterwards (built-in rows at worst). Runs may
    // overlap: the newest good run's lists are shown, and a run that did not get the
    // laboratory's tests writes only when no newer run is under way (Loadable's rule), so a
    // fast failure never costs the lists of a slower good run. A run announces changed()
    // at its start and, when it writes, at its end, after it handed the doctors over.
    QCoro::Task<void> fetchInitialData();
    void syncWithTestsList(const QList<TestModel> &tests);
    void syncWithPackagesList(const QList<TestPackageModel> &packages);

    // The tests of `category` ("All" for every one) whose name or short name holds `search`,
    // in any case.
    QList<TestModel> filteredTests(const QString &category, const QString &search) const;
    QStringList availableCategories() const;
    QList<DepartmentModel> activeDepartments() const;

    // Back to a new object's state, loads under way ignored (end of a session).
    void reset();
    // The signed-in user the last load was made for ("" for nobody); none after reset().
    const std::optional<QString> &loadedForSession() const { return m_loadedFor; }
    // The key of the session now stored.
    static QString currentSessionKey();

    static inline const QString kCatalogueNotLoaded =
        QStringLiteral("The test catalogue could not be loaded from the server.");
    static inline const QString kPackagesNotLoaded = QStringLiteral("The test profiles could not be loaded from the server.");

Q_SIGNALS:
    void changed();

private:
    // Keeps what a run or a sync got; it counts as loaded only when it holds the
    // laboratory's tests.
    void holdCatalogue(Catalogue catalogue);

    Loadable<Catalogue> m_catalogue;
    Loadable<QList<TestPackageModel>> m_packages;
    QPointer<DoctorsProvider> m_doctors;
    std::optional<QString> m_loadedFor;
};
