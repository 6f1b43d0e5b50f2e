#pragma once
#include "models/CalculationDraft.h"
#include "models/CalculationModel.h"
#include "models/DepartmentModel.h"
#include "models/MasterDraft.h"
#include "models/ProfileDraft.h"
#include "models/SampleTypeDraft.h"
#include "models/SampleTypeModel.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"
#include "providers/Loadable.h"
#include "models/CatalogEntry.h"
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QPair>
#include <functional>

class TestManagementState;

// What a delete of many entries came to, id by id.
struct BulkDeleteReport {
    QList<RecordId> deleted;
    QList<QPair<RecordId, QString>> refused;   // id, the server's words
    QList<RecordId> unknown;                   // no answer that says either way

    bool allDone() const { return refused.isEmpty() && unknown.isEmpty(); }
    // "2 deleted." then the refused entries by name with their reasons, then those that
    // may or may not have gone. `nameOf` names an id.
    QString text(const QString &what, const std::function<QString(RecordId)> &nameOf) const;
};

// The lists of the test management views (profiles, masters, sample types, calculations,
// and the tests they name) and the writes that change them. Made by the page for its visit
// and ended with it. Every write the server may have made is followed by a reload of the
// lists it touches: the views never change a list on their own.
class CatalogDeskProvider : public QObject {
    Q_OBJECT
public:
    using Entry = CatalogEntry;

    explicit CatalogDeskProvider(QObject *parent = nullptr);
    // Shows the lists of the page's shared state and reloads through it, so the page's
    // header and the other views see every change; without it the lists load here.
    explicit CatalogDeskProvider(TestManagementState *shared, QObject *parent = nullptr);

    const Loadable<QList<TestPackageModel>> &profiles() const { return m_profiles; }
    const Loadable<QList<DepartmentModel>> &masters() const { return m_masters; }
    const Loadable<QList<SampleTypeModel>> &sampleTypes() const { return m_sampleTypes; }
    const Loadable<QList<CalculationModel>> &calculations() const { return m_calculations; }
    // The laboratory's tests: never the built-in examples that stand in when the server
    // gave no list.
    const QList<TestModel> &tests() const { return m_tests; }

    // Handed every freshly loaded profile list (the booking screens offer the same).
    void setProfilesSeen(std::function<void(const QList<TestPackageModel> &)> seen) { m_profilesSeen = std::move(seen); }
    // The tests the frame already holds; they name operands and count specimens.
    void setTests(QList<TestModel> tests);

    QCoro::Task<void> loadAll();
    QCoro::Task<void> loadProfiles();
    QCoro::Task<void> loadMasters();
    QCoro::Task<void> loadSampleTypes();
    QCoro::Task<void> loadCalculations();
    QCoro::Task<void> loadTests();
    // Loads again the list an entry lives in (and those that count it), as after a write;
    // through the page's shared state when there is one.
    void reload(Entry entry);

    // Adds the entry, or changes it when the draft has an id; the draft builds the body.
    QCoro::Task<WriteOutcome> save(MasterDraft draft);
    QCoro::Task<WriteOutcome> save(SampleTypeDraft draft);
    QCoro::Task<WriteOutcome> save(ProfileDraft draft);
    QCoro::Task<WriteOutcome> save(CalculationDraft draft);
    // Each names the entry by the server's id: a row listed without one offers none of them.
    QCoro::Task<WriteOutcome> remove(Entry entry, RecordId id);
    // One delete after another, each awaited; one that fails does not stop the others.
    QCoro::Task<BulkDeleteReport> removeMany(Entry entry, QList<RecordId> ids);
    QCoro::Task<WriteOutcome> flipCalculation(RecordId id);
    QCoro::Task<WriteOutcome> storeTestOrder(RecordId profileId, QList<RecordId> testIds);
    QCoro::Task<WriteOutcome> storeProfileOrder(RecordId masterId, QList<RecordId> profileIds);

    // The name of an entry in the loaded lists, for messages; "#<id>" when not there.
    QString nameOf(Entry entry, RecordId id) const;

Q_SIGNALS:
    void changed();

private:
    // Awaits the write, then loads the entry's list again unless the server refused it.
    QCoro::Task<WriteOutcome> reloadingAfter(Entry entry, QCoro::Task<WriteOutcome> write);
    void reloadAfter(Entry entry);
    void takeShared();
    template <typename T, typename Load>
    QCoro::Task<void> runLoad(Loadable<QList<T>> &slot, Load load);

    Loadable<QList<TestPackageModel>> m_profiles;
    Loadable<QList<DepartmentModel>> m_masters;
    Loadable<QList<SampleTypeModel>> m_sampleTypes;
    Loadable<QList<CalculationModel>> m_calculations;
    QList<TestModel> m_tests;
    bool m_testsGiven = false;
    QPointer<TestManagementState> m_shared;
    std::function<void(const QList<TestPackageModel> &)> m_profilesSeen;
};
