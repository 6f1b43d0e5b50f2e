#pragma once
#include "models/KeyedTableModel.h"
#include "models/SearchVerdicts.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <optional>

// The tests of the test management page as a table: a selection box, "#", name (with its
// short name and print heading), test master (with sample-type chips), profile, method
// and the row actions. Rows are known by test id (a key of their own for tests without a
// usable id, which show the "No Entry ID" badge), so a reload keeps the current row and
// scroll on the same test. The selection is kept here by test id, in the order ticked. A
// built-in example (shown when the laboratory's tests could not be loaded) is no test of the
// laboratory's: it takes no tick, and its action cell says "Example" rather than offer any.
class TestsTableModel : public KeyedTableModel<TestModel> {
    Q_OBJECT
public:
    enum Column { Select, Position, Name, Master, Profile, Method, Actions, ColumnCount };
    enum Role {
        TestIdRole = Qt::UserRole + 70,
        // True for a built-in example's row, in every column.
        BuiltInRole,
    };

    explicit TestsTableModel(QObject *parent = nullptr);

    QString keyOf(const TestModel &test) const override
    {
        return RecordId::rowKey(test.id, [&test] { return test.name + QLatin1Char('\n') + test.shortName; });
    }
    // Why a test without a usable id is neither edited, deleted nor ticked for a bulk delete.
    static QString noIdReason() { return RecordId::reason(QStringLiteral("test")); }
    // What a built-in example's action cell says, and why.
    static QString builtInBadge() { return QStringLiteral("Example"); }
    static QString builtInReason()
    {
        return QStringLiteral("A built-in example, not one of the laboratory's tests: it cannot be edited or deleted.");
    }

    // New rows and the profiles their profile names come from; the selection stays.
    void setRows(const QList<TestModel> &tests, const QList<TestPackageModel> &packages);
    const QList<TestPackageModel> &packages() const { return m_packages; }

    // Selection by test id, in the order ticked. A test without a usable id is never
    // selected: the selection would name every such test, and a delete none of them.
    const QList<qint64> &selectedIds() const { return m_selected; }
    bool isSelected(qint64 id) const { return m_selectedSet.contains(id); }
    void setSelectedIds(const QList<qint64> &ids);
    void setSelected(qint64 id, bool selected);

    // Derived texts of a test.
    // The profile's name: the test's own, else the first profile whose id is the test's
    // or which lists the test; none when no profile fits.
    static std::optional<QString> profileName(const TestModel &test, const QList<TestPackageModel> &packages);
    static QStringList sampleTypeLabels(const TestModel &test);
    // The test master's name in capitals, "GENERAL" without one.
    static QString masterLabel(const TestModel &test);
    // What the search looks through (ListRoles::Filter): the name, the short name and the
    // print heading, one a line.
    static QString searchText(const TestModel &test);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QStringList columnTitles() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // A box was ticked or unticked (by the user or by setSelected).
    void selectionEdited();

private:
    void announceSelection();

    QList<TestPackageModel> m_packages;
    QList<qint64> m_selected;
    QSet<qint64> m_selectedSet;
};

// The tests that pass the search (name, short name, print heading, any case), the test
// master, the profile (the test's own, or a profile listing it) and the sample type (the
// primary one or any of its list), in the loaded order.
class TestsFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    struct Filter {
        QString search;
        std::optional<qint64> departmentId;
        std::optional<qint64> packageId;
        std::optional<qint64> sampleTypeId;
        bool operator==(const Filter &) const = default;
    };
    explicit TestsFilterProxy(QObject *parent = nullptr);
    void setSourceModel(QAbstractItemModel *source) override;
    // Set again after new rows: the profile filter reads the profiles of the source.
    void setFilter(const Filter &filter);
    const Filter &filter() const { return m_filter; }
    // The rule itself, for one test: the one the rows shown are held to.
    static bool accepts(const TestModel &test, const Filter &filter, const QSet<qint64> &profileTestIds);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // Whether the name, short name or print heading holds `search` (not empty), letter case
    // aside.
    static bool holdsSearch(const TestModel &test, const QString &search);
    // The rule less the search.
    static bool passesLists(const TestModel &test, const Filter &filter, const QSet<qint64> &profileTestIds);
    // The ids of the tests the filtered profile lists.
    QSet<qint64> profileTests() const;
    Filter m_filter;
    // The source while it is the tests' model (asked for once, not once a row).
    const TestsTableModel *m_tests = nullptr;
    // Each test's search text (as the model keeps it) against the search. A search across
    // a line break could match two fields at once: that one is looked for field by field.
    SearchVerdicts<1> m_searched;
    bool m_searchSpansLines = false;
    QSet<qint64> m_profileTests;   // ids the filtered profile lists
};
