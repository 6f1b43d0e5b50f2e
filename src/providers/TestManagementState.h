#pragma once
#include "models/CalculationModel.h"
#include "models/DepartmentModel.h"
#include "models/SampleTypeModel.h"
#include "models/TestCatalogCsv.h"
#include "models/TestEditorDraft.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"
#include "providers/Loadable.h"
#include "models/MasterPullSummary.h"
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class CatalogueProvider;

// What the five views of the test management page share while the page is shown: the
// five catalogue lists, loaded together, and each view's search, filters, display mode,
// selection and page. The page factory makes one per page, that is one per sub-tab (the
// frame keeps each sub-tab's page once built), and the page owns it.
//
// Lists are replaced whole, never edited in place. Loads may overlap: per list the newest
// good answer is shown and a failure keeps the last good list (Loadable's rules). The
// tests list alone has a floor: when the server never gave one, the built-in tests stand
// in, marked isBuiltIn.
class TestManagementState : public QObject {
    Q_OBJECT
public:
    // `catalogue`, when given, is told the full tests and profiles lists the server answers, so
    // the rest of the application sees the catalogue the page loaded.
    explicit TestManagementState(CatalogueProvider *catalogue = nullptr, QObject *parent = nullptr);
    ~TestManagementState() override;

    // A load of all lists or a master pull is under way.
    bool isLoading() const { return m_loading; }

    const QList<TestModel> &tests() const { return m_tests.value(); }
    const QList<TestPackageModel> &packages() const { return m_packages.value(); }
    const QList<SampleTypeModel> &sampleTypes() const { return m_sampleTypes.value(); }
    const QList<CalculationModel> &calculations() const { return m_calculations.value(); }
    const QList<DepartmentModel> &departments() const { return m_departments.value(); }
    // Why the newest tests load failed while an older list stays shown; none after a good load.
    const std::optional<QString> &testsError() const { return m_tests.error(); }
    // Each list with the state of its loads (failed, with the message, while an older list
    // or none stays shown).
    const Loadable<QList<TestModel>> &testsLoad() const { return m_tests; }
    const Loadable<QList<TestPackageModel>> &packagesLoad() const { return m_packages; }
    const Loadable<QList<SampleTypeModel>> &sampleTypesLoad() const { return m_sampleTypes; }
    const Loadable<QList<CalculationModel>> &calculationsLoad() const { return m_calculations; }
    const Loadable<QList<DepartmentModel>> &departmentsLoad() const { return m_departments; }

    // The tests shown are the built-in examples: the server never gave the laboratory's.
    bool showsBuiltInTests() const;
    // The tests that are the laboratory's own: the list without the built-in examples.
    static QList<TestModel> laboratoryTests(const QList<TestModel> &tests);
    // Why a write to a built-in example is never sent.
    static inline const QString kBuiltInRefusal =
        QStringLiteral("This is a built-in example, not one of the laboratory's tests: it cannot be changed or deleted.");

    // View state of the tests view.
    struct TestsView {
        QString search;
        std::optional<qint64> departmentFilter;
        std::optional<qint64> sampleTypeFilter;
        std::optional<qint64> packageFilter;
        bool tableView = true;
        QList<qint64> selectedIds;   // in the order they were selected
        int page = 1;                // counted from 1; only the pager changes it
    };
    // View state of the test masters, profiles and sample types views.
    struct MastersView {
        QString search;
        bool tableView = true;
    };
    struct ProfilesView {
        QString search;
        std::optional<qint64> departmentFilter;
        bool tableView = true;
        QList<qint64> selectedIds;
    };
    struct SampleTypesView {
        QString search;
        bool tableView = true;
        QList<qint64> selectedIds;
    };
    TestsView testsView;
    MastersView mastersView;
    ProfilesView profilesView;
    SampleTypesView sampleTypesView;

    // Loads the five lists side by side (tests, profiles, sample types, calculations,
    // test masters); isLoading() until all have answered.
    QCoro::Task<void> loadAll();
    // The tests list narrowed on the server by the tests view's search, test master and
    // sample type (never its profile filter). Only an unfiltered answer is handed on to
    // the application's catalogue.
    QCoro::Task<void> fetchTests();
    QCoro::Task<void> fetchPackages();
    QCoro::Task<void> fetchSampleTypes();
    QCoro::Task<void> fetchCalculations();
    QCoro::Task<void> fetchDepartments();

    // Lets the master catalogue be merged into the laboratory's and, when the server
    // says it was done, reloads every list before answering.
    using MasterPullAnswer = ::MasterPullAnswer;
    QCoro::Task<MasterPullAnswer> pullFromMaster();

    // The selected tests the tests view shows: selected ids that are in the list and pass
    // its search and filters, in the order selected. Ids hidden by a filter or gone from
    // the list are not among them.
    QList<TestModel> selectedShownTests() const;

    // What became of a bulk delete.
    struct BulkDeleteResult {
        int deleted = 0;
        QStringList refused;   // "<name>: <server's words>"
        QStringList unknown;   // names whose answer never came
    };
    // Deletes the tests one after the other, each awaited, then empties the selection and
    // reloads the tests. A failure does not stop the run. Built-in examples and tests
    // without a usable id are refused without a request, here and in saveTest; deleteTest
    // takes the id itself, and refuses the examples.
    QCoro::Task<BulkDeleteResult> deleteTests(QList<TestModel> tests);
    // One delete; the tests are reloaded unless the server refused.
    QCoro::Task<WriteOutcome> deleteTest(RecordId id);
    // The editor's save: create or update; the tests are reloaded unless refused.
    QCoro::Task<WriteOutcome> saveTest(TestEditorDraft draft);
    // The import of parsed rows (only valid ones may be handed in) or of a spreadsheet's
    // bytes; the tests are reloaded unless refused.
    QCoro::Task<WriteOutcome> importRows(QList<TestCatalogCsv::ImportRow> rows);
    QCoro::Task<WriteOutcome> uploadSpreadsheet(QByteArray bytes, QString fileName);

    // Sets the tests list directly (benchmarks and tests that need many rows).
    void setTestsForTesting(QList<TestModel> tests);

Q_SIGNALS:
    // A list or the loading flag changed.
    void changed();
    // The tests list changed (a subset of changed(), for the views that show only tests).
    void testsChanged();

private:
    void setLoading(bool loading);
    // Reloads the tests unless the write was refused (a lost answer may hide a change).
    void reloadAfter(const WriteOutcome &outcome);
    template <typename T, typename Load>
    QCoro::Task<void> fetchInto(Loadable<QList<T>> &list, Load load);

    QPointer<CatalogueProvider> m_catalogue;
    bool m_loading = false;
    Loadable<QList<TestModel>> m_tests;
    Loadable<QList<TestPackageModel>> m_packages;
    Loadable<QList<SampleTypeModel>> m_sampleTypes;
    Loadable<QList<CalculationModel>> m_calculations;
    Loadable<QList<DepartmentModel>> m_departments;
};
