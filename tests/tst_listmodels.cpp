/*
 * Checks the table models behind the lists and the two proxies stacked on them. Rows enter a model
 * through a setter such as setRows(), pass ListFilterProxy, which keeps those matching a search
 * and a chip, and reach ListPageProxy, which shows up to 50 of them at a time. The tests reload
 * the model at the bottom and then compare keys, selection, signals and counts of text reads, at
 * times through both proxies. Records are followed by the text under ListRoles::RowKey, not by row
 * number, since a reload may move them. Short strings such as "a b:new/x" describe the small
 * lists.
 */
#include "models/BookingsTableModel.h"
#include "models/CatalogTableModel.h"
#include "models/DoctorsTableModel.h"
#include "models/LedgerTableModel.h"
#include "models/MovementsTableModel.h"
#include "models/PatientsTableModel.h"
#include "models/RecordId.h"
#include "models/StaffTableModel.h"
#include "models/StockTableModel.h"
#include "models/TestsTableModel.h"
#include "models/InvoicesTableModel.h"
#include "models/KeyedTableModel.h"
#include "models/ListFilterProxy.h"
#include "models/ListPageProxy.h"
#include "models/ListRoles.h"
#include "models/RecentBookingsTableModel.h"
#include "models/ReportsTableModel.h"

#include <QItemSelectionModel>
#include <QSet>
#include <functional>
#include <memory>
#include <QSignalSpy>
#include <QTest>

namespace {

// A list of three rows, the first two alike and without a usable id (`bad`), the third
// with id 7, filled twice (a first fill, then a reload kept by key).
struct IdlessList {
    // Owns the model that rowOf looks into, so the two have to be kept together: rowOf holds a
    // plain pointer and must not be called once the last share of the model is gone.
    std::shared_ptr<QAbstractItemModel> model;
    std::function<int(const QString &)> rowOf;
    int actionColumn = -1;   // where the "No Entry ID" badge stands, -1 for a list whose row keeps a look
};
using MakeIdless = std::function<IdlessList(qint64 bad)>;

// Builds one list model of any type for the test of rows without an id. The differences between
// the models come in as arguments: setId writes the id in the record's own type, fill calls the
// model's own setter (setRows, setItems, setMovements or setExpenses), and args go to its
// constructor. With bad = -3 the three records get the ids -3, -3 and 7.
template <class Model, class Record, class Fill, class... Args>
IdlessList idless(Record record, std::function<void(Record &, qint64)> setId, qint64 bad, Fill fill, int actionColumn, Args... args)
{
    auto model = std::make_shared<Model>(args...);
    Record a = record, c = record;
    setId(a, bad);
    setId(c, 7);
    // The second pass hands over the same records again, so the keys made up for the two rows
    // without an id are also checked after a reload, not just after a first fill.
    for (int pass = 0; pass < 2; ++pass)
        fill(*model, QList<Record>{a, a, c});
    // rowOf() is not part of QAbstractItemModel, so the lambda keeps the concrete type that the
    // returned base pointer no longer shows.
    Model *raw = model.get();
    return {model, [raw](const QString &key) { return raw->rowOf(key); }, actionColumn};
}

// A record of the smallest list: "b" or "b:changed" (the key before the colon), its chips
// after a slash ("b/paid,approved").
struct Row {
    QString key;
    QString name;
    QStringList chips;
    // Compares key, name and chips, so "b" and "b:new" are the same record by key but unequal as
    // values. QCOMPARE on whole lists of rows needs this operator.
    bool operator==(const Row &) const = default;
};

// Takes one record's text apart: "b:new/x,y" gives the key "b", the name "b:new" and the chips "x"
// and "y". The name keeps the key in front, so a changed record can be told by its display text.
Row row(const QString &text)
{
    const QString keyAndName = text.section(QLatin1Char('/'), 0, 0);
    const QString chips = text.section(QLatin1Char('/'), 1);
    // Without a slash the chips text is empty, and splitting an empty text would give a list with
    // one empty chip rather than no chips.
    return Row{keyAndName.section(QLatin1Char(':'), 0, 0), keyAndName,
               chips.isEmpty() ? QStringList() : chips.split(QLatin1Char(','))};
}

QList<Row> rows(const QString &texts)
{
    QList<Row> list;
    // Skipping empty parts turns an empty text into an empty list; the cases that empty a list or
    // fill an empty one rely on it.
    for (const QString &one : texts.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list << row(one);
    return list;
}

// The smallest keyed table. The first column shows the name and the other two show nothing: the
// second is where tests put the current index, to see that its column survives, and the third is
// left for ListPageProxy to fill with row numbers.
class RowsModel : public KeyedTableModel<Row> {
public:
    QString keyOf(const Row &r) const override { return r.key; }
    // Zero columns under a valid parent is what Qt expects of a flat table, whose cells have no
    // children.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // A row without a record answers with an empty value for each role instead of reading past
        // the list.
        const Row *r = recordAt(index.row());
        if (!r)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == 0 ? r->name : QString();
        case ListRoles::RowKey:
            return r->key;
        // Row "3" gives "3 Patient 3" and a record "b:new" gives "b:new Patient B". The searches
        // in the tests lean on this wording, for example "patient 64" or "3 pat", and the
        // upper-case key lets them check that case is ignored.
        case ListRoles::Filter:
            ++textReads;
            return r->name + QStringLiteral(" Patient ") + r->key.toUpper();
        case ListRoles::ChipKeys:
            ++textReads;
            return r->chips;
        default:
            return {};
        }
    }

    // How many times a row's search text or chips were built.
    mutable int textReads = 0;
};

// "0/odd 1/even 2/odd …": `count` rows keyed by their number.
QList<Row> numbered(int count, const QString &changed = QString())
{
    QList<Row> list;
    for (int i = 0; i < count; ++i) {
        // The key stays the same when the name changes: with changed = "4" the fifth row keeps the
        // key "4" and shows "4:new". Left out, changed is empty and matches no number, so no row
        // is renamed.
        const QString key = QString::number(i);
        list << Row{key, key == changed ? key + QStringLiteral(":new") : key, {i % 2 ? QStringLiteral("odd") : QStringLiteral("even")}};
    }
    return list;
}

// Reads the keys through the role and not from the records, so the same helper lists a model, the
// filter on it or the page on top, each in its own row order.
QStringList keys(const QAbstractItemModel &model)
{
    QStringList list;
    for (int r = 0; r < model.rowCount(); ++r)
        list << model.index(r, 0).data(ListRoles::RowKey).toString();
    return list;
}

// An invalid index gives an empty text, so comparing the result with a real key also proves that
// the index is valid.
QString keyOf(const QModelIndex &index) { return index.data(ListRoles::RowKey).toString(); }

// The rows of `texts`, every one on the chip "x".
QList<Row> onChipX(const QString &texts)
{
    QList<Row> list = rows(texts);
    // The chips are replaced on each row so that the filter set to "x" lets all of them through:
    // the filter does its work on each reload, yet the expected rows are simply those of the text.
    for (Row &r : list)
        r.chips = {QStringLiteral("x")};
    return list;
}

// A list that takes a reload of more than `runs` runs of rows in one layout change.
class OneLayoutModel : public RowsModel {
public:
    // The limit is exclusive: with 2, two runs are still taken one by one and three become one
    // layout change. With 0 there is no limit, and the runs stay separate however many there are.
    explicit OneLayoutModel(int runs) { setOneLayoutOverRuns(runs); }
};

} // namespace
// Lets a column of a test table carry a maker function, which QFETCH takes back out by its type.
// The macro has to stand outside the unnamed namespace above.
Q_DECLARE_METATYPE(MakeIdless)

// The keyed table model and the list's filter and page proxies: rows kept by key across
// a reload, the search and chips, the page window.
class TestListModels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every list's "#" column is read aloud as "Row", its other headings as shown; the
    // number column is centred.
    // Rows whose id is missing or not above 0 keep keys of their own, so a selection or a
    // look-up by key reaches that row and no other; they say they have no id, and where
    // none of the row's actions applies the action cell shows the "No Entry ID" badge.
    void rowsWithoutAnIdKeepKeysOfTheirOwn_data()
    {
        QTest::addColumn<MakeIdless>("make");
        QTest::addColumn<qint64>("bad");
        // Each entry is a function that builds a list, not a ready model, so each test run gets a
        // new model filled with the id under test. Eleven lists and two bad ids make 22 runs.
        const QList<std::pair<const char *, MakeIdless>> lists{
            {"doctors", [](qint64 bad) {
                 DoctorModel d;
                 d.name = QStringLiteral("Dr. Rao");
                 return idless<DoctorsTableModel, DoctorModel>(d, [](DoctorModel &r, qint64 id) { r.id = id; }, bad,
                                                               [](DoctorsTableModel &m, const QList<DoctorModel> &rows) { m.setRows(rows); }, -1);
             }},
            {"patients", [](qint64 bad) {
                 // The id of a patient is a JSON value and not an integer, hence the wrapping; the
                 // bad ids here are numbers, not a missing value.
                 return idless<PatientsTableModel, PatientItem>(PatientItem{}, [](PatientItem &r, qint64 id) { r.id = QJsonValue(id); }, bad,
                                                                [](PatientsTableModel &m, const QList<PatientItem> &rows) { m.setRows(rows); }, -1);
             }},
            {"staff", [](qint64 bad) {
                 StaffModel s;
                 s.email = QStringLiteral("desk@lab.test");
                 // For this list the last argument is a real column instead of -1, so the test
                 // also looks for the badge there on the rows without an id.
                 return idless<StaffTableModel, StaffModel>(s, [](StaffModel &r, qint64 id) { r.id = id; }, bad,
                                                            [](StaffTableModel &m, const QList<StaffModel> &rows) { m.setRows(rows); },
                                                            StaffTableModel::Actions);
             }},
            {"stock items", [](qint64 bad) {
                 StockItemModel i;
                 i.name = QStringLiteral("Gloves");
                 return idless<StockTableModel, StockItemModel>(i, [](StockItemModel &r, qint64 id) { r.id = id; }, bad,
                                                                [](StockTableModel &m, const QList<StockItemModel> &rows) { m.setItems(rows); },
                                                                StockTableModel::Actions);
             }},
            {"stock movements", [](qint64 bad) {
                 return idless<MovementsTableModel, StockMovementModel>(
                     StockMovementModel{}, [](StockMovementModel &r, qint64 id) { r.id = id; }, bad,
                     [](MovementsTableModel &m, const QList<StockMovementModel> &rows) { m.setMovements(rows); }, MovementsTableModel::Action);
             }},
            {"tests", [](qint64 bad) {
                 TestModel t;
                 t.name = QStringLiteral("Haemoglobin");
                 return idless<TestsTableModel, TestModel>(t, [](TestModel &r, qint64 id) { r.id = id; }, bad,
                                                           [](TestsTableModel &m, const QList<TestModel> &rows) { m.setRows(rows, {}); },
                                                           TestsTableModel::Actions);
             }},
            {"bookings", [](qint64 bad) {
                 return idless<BookingsTableModel, BookingModel>(BookingModel{}, [](BookingModel &r, qint64 id) { r.id = id; }, bad,
                                                                 [](BookingsTableModel &m, const QList<BookingModel> &rows) { m.setRows(rows); }, -1);
             }},
            {"reports", [](qint64 bad) {
                 return idless<ReportsTableModel, ReportModel>(ReportModel{}, [](ReportModel &r, qint64 id) { r.id = id; }, bad,
                                                               [](ReportsTableModel &m, const QList<ReportModel> &rows) { m.setRows(rows, 0); }, -1);
             }},
            {"invoices", [](qint64 bad) {
                 InvoiceModel i;
                 i.invoiceNo = QStringLiteral("INV-1");
                 return idless<InvoicesTableModel, InvoiceModel>(i, [](InvoiceModel &r, qint64 id) { r.id = id; }, bad,
                                                                 [](InvoicesTableModel &m, const QList<InvoiceModel> &rows) { m.setRows(rows); }, -1);
             }},
            {"catalogue entries", [](qint64 bad) {
                 CatalogRow r;
                 r.name = QStringLiteral("Lipid Profile");
                 // The headings of this table are given to its constructor, so the single cell
                 // here goes with the single heading "Name" passed below.
                 r.cells = {r.name};
                 return idless<CatalogTableModel, CatalogRow>(r, [](CatalogRow &row, qint64 id) { row.id = id; }, bad,
                                                              [](CatalogTableModel &m, const QList<CatalogRow> &rows) { m.setRows(rows); },
                                                              -1, QStringList{QStringLiteral("Name")});
             }},
            {"expenses", [](qint64 bad) {
                 // Where the action column stands depends on the kind of ledger, so a throwaway
                 // model of the same kind is asked for it. The kind is passed once more as the
                 // constructor argument of the model under test.
                 return idless<LedgerTableModel, ExpenseModel>(
                     ExpenseModel{}, [](ExpenseModel &r, qint64 id) { r.id = id; }, bad,
                     [](LedgerTableModel &m, const QList<ExpenseModel> &rows) { m.setExpenses(rows); },
                     int(LedgerTableModel(LedgerTableModel::Kind::expense).columnOf(LedgerTableModel::Field::Action)),
                     LedgerTableModel::Kind::expense);
             }},
        };
        // Zero and a negative id are both tried because both count as no id. The id goes into the
        // row's name, such as "staff, id -3", which keeps the two runs of one list apart in the
        // results.
        for (const auto &[name, make] : lists)
            for (qint64 bad : {qint64(0), qint64(-3)})
                QTest::addRow("%s, id %lld", name, qlonglong(bad)) << make << bad;
    }
    void rowsWithoutAnIdKeepKeysOfTheirOwn()
    {
        QFETCH(MakeIdless, make);
        QFETCH(qint64, bad);
        // The list stays in a local for the whole test because the reference below points into the
        // model it owns.
        const IdlessList list = make(bad);
        QAbstractItemModel &model = *list.model;
        QCOMPARE(model.rowCount(), 3);
        QStringList keys;
        for (int r = 0; r < 3; ++r)
            keys << model.index(r, 0).data(ListRoles::RowKey).toString();
        // A set drops duplicates, so a size of 3 proves that the keys differ although the first
        // two records are equal in all their fields.
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), 3);
        for (int r = 0; r < 3; ++r) {
            // Each key has to lead back to its own row. If the two rows without an id shared a
            // key, a look-up for the second would stop at the first.
            QCOMPARE(list.rowOf(keys[r]), r);
            QCOMPARE(model.index(r, 0).data(ListRoles::NoId).toBool(), r < 2);
        }
        // A real id must not produce a key that looks made up, or the row with id 7 would be taken
        // for one without an id.
        QVERIFY(!RecordId::isNoIdKey(keys[2]));
        // Lists given -1 skip this part. Elsewhere the first row must show the badge with a
        // tooltip that explains it, and the row with id 7 must show no such text in that cell.
        if (list.actionColumn >= 0) {
            QCOMPARE(model.index(0, list.actionColumn).data(ListRoles::PillText).toString(), QStringLiteral("No Entry ID"));
            QVERIFY(!model.index(0, list.actionColumn).data(Qt::ToolTipRole).toString().isEmpty());
            QVERIFY(model.index(2, list.actionColumn).data(ListRoles::PillText).toString().isEmpty());
        }
    }

    void headingsReadTheSameOnEveryList_data()
    {
        QTest::addColumn<QAbstractItemModel *>("model");
        QTest::addColumn<QString>("second");
        // Static because the table holds bare pointers: the _data slot has returned by the time
        // the test reads them, and local models would be gone.
        static BookingsTableModel bookings;
        static ReportsTableModel reports;
        static InvoicesTableModel invoices;
        static RecentBookingsTableModel recent;
        // The cast makes the value's type equal to the column's declared type, which Qt Test
        // requires of each value added to a row.
        QTest::newRow("bookings") << static_cast<QAbstractItemModel *>(&bookings) << "BOOKING #";
        QTest::newRow("reports") << static_cast<QAbstractItemModel *>(&reports) << "BOOKING # & DATE";
        QTest::newRow("invoices") << static_cast<QAbstractItemModel *>(&invoices) << "PATIENT DETAILS";
        QTest::newRow("recent bookings") << static_cast<QAbstractItemModel *>(&recent) << "BOOKING #";
    }
    void headingsReadTheSameOnEveryList()
    {
        QFETCH(QAbstractItemModel *, model);
        QFETCH(QString, second);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(), QStringLiteral("Row"));
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString(), second);
        // The mask picks out the horizontal centre flag, so the check holds whatever vertical
        // alignment is combined with it.
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter,
                 Qt::AlignHCenter);
        // The last section is columnCount() - 1, so this asks one past the end and expects no
        // heading at all.
        QVERIFY(!model->headerData(model->columnCount(), Qt::Horizontal).isValid());
    }

    void reloadKeepsTheRecord_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selected");
        // The key the current row and selection stand on after the reload; empty when
        // its record went.
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("changedKeys");
        // Whether the caller keeps the list it hands over (a state object's value), so that
        // the model shares it rather than takes it.
        QTest::addColumn<bool>("kept");

        // Each case runs twice, with the list handed over as a temporary and as one the caller
        // still holds. The added words keep the names of the two runs distinct.
        for (const bool kept : {false, true}) {
            const char *how = kept ? ", list kept by the caller" : "";
            // Read as: before, after, selected, expected, changed. Here "b" goes from row 1 to row
            // 2 and has to stay selected, and nothing counts as changed because the other records
            // merely moved.
            QTest::addRow("row added on top%s", how) << "a b c" << "n a b c" << "b" << "b" << QStringList() << kept;
            QTest::addRow("row removed above%s", how) << "a b c" << "a c" << "c" << "c" << QStringList() << kept;
            QTest::addRow("selected row changed%s", how) << "a b c" << "a b:new c" << "b" << "b" << QStringList{"b"} << kept;
            QTest::addRow("added, removed and changed%s", how)
                << "a b c d" << "n a c:new d" << "c" << "c" << QStringList{"c"} << kept;
            // The same count of rows, another record in the selected place.
            QTest::addRow("same count, records shifted%s", how) << "a b c" << "n a b" << "b" << "b" << QStringList() << kept;
            QTest::addRow("order turned round%s", how) << "a b c" << "c b a" << "a" << "a" << QStringList() << kept;
            QTest::addRow("several added between%s", how) << "a b" << "x a y z b" << "b" << "b" << QStringList() << kept;
            QTest::addRow("selected record gone%s", how) << "a b c" << "a c" << "b" << "" << QStringList() << kept;
            // The changed keys are listed in the order of the rows after the reload, so "c" at the
            // top comes before "a" at the bottom.
            QTest::addRow("order turned round and changed%s", how)
                << "a b c" << "c:new b a:new" << "a" << "a" << QStringList{"c", "a"} << kept;
            // The same records in the same order: only the changed ones are announced.
            QTest::addRow("same records, first and last changed%s", how)
                << "a b c d" << "a:new b c d:new" << "b" << "b" << QStringList{"a", "d"} << kept;
            QTest::addRow("same records, every one changed%s", how)
                << "a b c" << "a:1 b:2 c:3" << "c" << "c" << QStringList{"a", "b", "c"} << kept;
            QTest::addRow("same records, none changed%s", how) << "a b c" << "a b c" << "a" << "a" << QStringList() << kept;
            // The same count, the last record another: found only at the end of the keys.
            QTest::addRow("same count, last record another%s", how) << "a b c" << "a b x" << "b" << "b" << QStringList() << kept;
        }
    }

    // The keys kept from one reload answer the next: each reload announces what changed
    // since the one before, whatever came between.
    void reloadsInARow()
    {
        RowsModel model;
        // Each entry of changes belongs to the list at the same place. The first fill announces
        // nothing, as its rows are inserted. "a c:2 b:new" only swaps two rows, so it announces
        // nothing either, while the next list changes "a" alone.
        const QStringList lists{"a b c", "a b:new c", "a b:new c:2", "a c:2 b:new", "a:x c:2 b:new", "a:x c:2 b:new n", "a:y c:2 b:new n"};
        const QList<QStringList> changes{{}, {"b"}, {"c"}, {}, {"a"}, {}, {"a"}};
        for (int i = 0; i < lists.size(); ++i) {
            QStringList changed;
            // Connected anew on each pass and cut off before the pass ends, because the lambda
            // writes to a list that lives just for that pass. One signal may cover several
            // neighbouring rows, so the range is taken apart into single keys.
            const auto spy = connect(&model, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &top, const QModelIndex &bottom) {
                for (int r = top.row(); r <= bottom.row(); ++r)
                    changed << keyOf(model.index(r, 0));
            });
            model.setRows(rows(lists[i]));
            disconnect(spy);
            QCOMPARE(changed, changes[i]);
            const QList<Row> expected = rows(lists[i]);
            QCOMPARE(model.rows(), expected);
            // Asks for each key after each reload: a key-to-row table that was not brought up to
            // date after a move would answer with an old row here.
            for (int r = 0; r < expected.size(); ++r)
                QCOMPARE(model.rowOf(expected[r].key), r);
        }
    }
    void reloadKeepsTheRecord()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, selected);
        QFETCH(QString, expected);
        QFETCH(QStringList, changedKeys);
        QFETCH(bool, kept);

        RowsModel model;
        model.setRows(rows(before));
        QItemSelectionModel selection(&model);
        // Column 1 and not 0, so that a current index which came back at the start of the row
        // would be noticed.
        const QModelIndex chosen = model.index(model.rowOf(selected), 1);
        selection.setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

        // Attached after the first fill, so the counts speak of the reload alone.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QStringList changed;
        connect(&model, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &top, const QModelIndex &bottom) {
            for (int r = top.row(); r <= bottom.row(); ++r)
                changed << keyOf(model.index(r, 0));
        });
        // A named list is copied into the call and shares its data with the copy, so the model
        // must not write into what the caller still sees. The temporary in the other branch
        // belongs to nobody else and may be taken over.
        const QList<Row> callers = rows(after);
        if (kept)
            model.setRows(callers);
        else
            model.setRows(rows(after));
        // What the caller keeps is left as it was.
        QCOMPARE(callers, rows(after));

        QStringList afterKeys;
        for (const Row &r : rows(after))
            afterKeys << r.key;
        QCOMPARE(keys(model), afterKeys);
        // A reset would make the selection model forget its current index and selection, so the
        // checks below rest on the reload being announced as inserts, removals, moves and changes.
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changed, changedKeys);
        for (int r = 0; r < model.rowCount(); ++r)
            QCOMPARE(model.index(r, 0).data().toString(), rows(after)[r].name);
        // When the current row is removed, Qt moves the current index to a neighbouring row. Hence
        // only the selection is expected to be empty here, not the current index.
        if (expected.isEmpty()) {
            QVERIFY(selection.selectedRows().isEmpty());
            return;
        }
        QCOMPARE(keyOf(selection.currentIndex()), expected);
        QCOMPARE(selection.currentIndex().column(), 1);
        QCOMPARE(selection.selectedRows().size(), 1);
        QCOMPARE(keyOf(selection.selectedRows().first()), expected);
    }

    // A reload whose records come and go in many runs of rows (a server's filter) is one
    // layout change; through the filter and the page the current row stays on its record,
    // the rows read in their new order and only new or changed records have their texts
    // read again.
    void reloadInOneLayout_data()
    {
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selected");
        // The key the current row stands on after the reload; empty when its record went.
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("oneLayout");
        QTest::addColumn<int>("reads");

        // Taking out "b", "d" and "f" makes three separate runs, which is over the limit of 2. No
        // text is read again, since the three records that stay are unchanged.
        QTest::newRow("every other record gone") << 2 << "a b c d e f" << "a c e" << "c" << "c" << true << 0;
        // Three new records cost three reads: no search is set, so the filter asks each of them
        // for its chips and not for its search text.
        QTest::newRow("records come between") << 2 << "a b c" << "x a y b z c" << "b" << "b" << true << 3;
        QTest::newRow("selected record gone") << 2 << "a b c d e f" << "a c e" << "d" << "" << true << 0;
        // "g" both moves and changes, so its chips are read once more; "a", "c" and "e" keep what
        // was read before.
        QTest::newRow("moved to the top and changed") << 2 << "a b c d e f g" << "g:new a c e" << "g" << "g" << true << 1;
        // Only "b" and "d" go, which makes two runs. That is not more than the limit, so the rows
        // are removed one run at a time.
        QTest::newRow("runs within the limit") << 2 << "a b c d e" << "a c e" << "c" << "c" << false << 0;
        QTest::newRow("no limit") << 0 << "a b c d e f" << "a c e" << "e" << "e" << false << 0;
    }
    void reloadInOneLayout()
    {
        QFETCH(int, runs);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, selected);
        QFETCH(QString, expected);
        QFETCH(bool, oneLayout);
        QFETCH(int, reads);

        OneLayoutModel model(runs);
        model.setRows(onChipX(before));
        ListFilterProxy filter;
        filter.setSourceModel(&model);
        filter.setChip(QStringLiteral("x"));
        ListPageProxy pages;
        pages.setSourceModel(&filter);
        QItemSelectionModel selection(&pages);
        // The row is looked up on the page, because the selection model works on the page's
        // indexes and not on those of the model below.
        const QModelIndex chosen = pages.index(keys(pages).indexOf(selected), 1);
        selection.setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(keyOf(selection.currentIndex()), selected);
        // The first fill had to read the chips of each row; from here on only the reload's reads
        // are counted.
        model.textReads = 0;

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.setRows(onChipX(after));

        QStringList afterKeys;
        for (const Row &r : rows(after))
            afterKeys << r.key;
        QCOMPARE(keys(model), afterKeys);
        QCOMPARE(keys(pages), afterKeys);
        for (int r = 0; r < pages.rowCount(); ++r)
            QCOMPARE(pages.index(r, 0).data().toString(), rows(after)[r].name);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(layouts.count(), oneLayout ? 1 : 0);
        // Either the reload is one layout change with no row inserted or removed, or it has
        // inserts or removals and no layout change. A mix of the two fails here or on the line
        // before.
        QCOMPARE(removed.isEmpty() && inserted.isEmpty(), oneLayout);
        QCOMPARE(model.textReads, reads);
        // The last key shows whether the look-up by key was rebuilt for the new order, as its row
        // number depends on all the rows before it.
        QCOMPARE(model.rowOf(afterKeys.last()), int(afterKeys.size()) - 1);
        if (expected.isEmpty()) {
            // In a layout change a vanished record takes its index with it, so no neighbour
            // becomes current, unlike after a plain removal.
            QVERIFY(!selection.currentIndex().isValid());
            QVERIFY(selection.selectedRows().isEmpty());
            return;
        }
        QCOMPARE(keyOf(selection.currentIndex()), expected);
        QCOMPARE(selection.currentIndex().column(), 1);
        QCOMPARE(selection.selectedRows().size(), 1);
        QCOMPARE(keyOf(selection.selectedRows().first()), expected);
    }

    // Records that cannot be told apart are taken afresh; a list that empties or fills
    // loses or gains its rows as one range.
    void resetsWithoutDistinctKeys_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("resets");
        // The second list has the key "a" twice, for "a" and "a:2", so no single old row can be
        // matched to it and the model starts over with one reset.
        QTest::newRow("a key twice") << "a b" << "a a:2 b" << 1;
        QTest::newRow("emptied") << "a b" << "" << 0;
        QTest::newRow("first rows") << "" << "a b" << 0;
        QTest::newRow("the same rows") << "a b" << "a b" << 0;
    }
    void resetsWithoutDistinctKeys()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, resets);
        RowsModel model;
        model.setRows(rows(before));
        QSignalSpy spy(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.setRows(rows(after));
        QCOMPARE(spy.count(), resets);
        QCOMPARE(model.rowCount(), int(rows(after).size()));
        // In the cases without a reset no surviving record has new values, so a change signal
        // would be a needless repaint. After a reset the question is not asked.
        if (resets == 0)
            QCOMPARE(changes.count(), 0);
    }

    // A catalogue search that lists another set of rows takes them in one reset, never
    // passing through an empty list (which a view would show as "nothing found" between
    // the two); a few rows coming or going keep the others in place. The rows' late cells
    // are written by the model's writer from their values when first read.
    void catalogueRowsChangeInOneStep_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("resets");
        // None of the ids 1 to 40 comes back in 101 to 103, so there is no row worth keeping in
        // place. The two cases below share most of their ids with the first list.
        QTest::newRow("another set") << 40 << QList<int>{101, 102, 103} << 1;
        QTest::newRow("a row added") << 3 << QList<int>{1, 2, 3, 4} << 0;
        QTest::newRow("a row gone") << 3 << QList<int>{1, 3} << 0;
    }
    void catalogueRowsChangeInOneStep()
    {
        QFETCH(int, before);
        QFETCH(QList<int>, after);
        QFETCH(int, resets);
        // The second cell is left empty and its raw number goes into values instead: id 4 carries
        // 40, which the writer below turns into the price text when the cell is read.
        const auto rowsOf = [](const QList<int> &ids) {
            QList<CatalogRow> list;
            for (const int id : ids) {
                CatalogRow row;
                row.id = id;
                row.name = QStringLiteral("Profile %1").arg(id);
                row.cells = {row.name, QString()};
                row.values = {id * 10};
                list << row;
            }
            return list;
        };
        QList<int> first;
        for (int i = 1; i <= before; ++i)
            first << i;
        CatalogTableModel model({QStringLiteral("Name"), QStringLiteral("Price")});
        int written = 0;
        // Returns the texts of the whole row at once, the name passed on and the price made from
        // the raw value. The counter shows how often the model really calls it.
        model.setCellWriter([&written](const CatalogRow &row) {
            ++written;
            return QStringList{row.cells.value(0), QStringLiteral("\u20B9%1").arg(row.values.value(0).toInt())};
        });
        model.setRows(rowsOf(first));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QList<int> countsSeen;
        // Notes the row count at each signal that can change it, because a moment with no rows
        // between two signals would not show in the final state.
        const auto seen = [&] { countsSeen << model.rowCount(); };
        connect(&model, &QAbstractItemModel::modelReset, &model, seen);
        connect(&model, &QAbstractItemModel::rowsRemoved, &model, seen);
        connect(&model, &QAbstractItemModel::rowsInserted, &model, seen);
        model.setRows(rowsOf(after));
        QCOMPARE(reset.count(), resets);
        QVERIFY2(!countsSeen.contains(0), "the list passed through no rows");
        QCOMPARE(model.ids(), QList<qint64>(after.cbegin(), after.cend()));
        // Neither the two fills nor reading the ids may call the writer; a long list would
        // otherwise pay for texts that nobody looks at.
        QCOMPARE(written, 0);
        const int last = int(after.size()) - 1;
        // The first read of a late cell runs the writer. The name read next from the same row must
        // come from that same result, so the counter ends at 1 and not 2.
        QCOMPARE(model.index(last, CatalogTableModel::firstOwnColumn + 1).data().toString(),
                 QStringLiteral("\u20B9%1").arg(after.last() * 10));
        QCOMPARE(model.index(last, CatalogTableModel::firstOwnColumn).data().toString(), QStringLiteral("Profile %1").arg(after.last()));
        QCOMPARE(written, 1);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing asked") << "" << "all" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("no chip") << "" << "" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("chip") << "" << "paid" << QStringList{"a", "c"};
        // A row may carry several chips, and one match is enough: "a" is found under both "paid"
        // and "approved".
        QTest::newRow("second chip of a row") << "" << "approved" << QStringList{"a", "d"};
        QTest::newRow("chip no row has") << "" << "refunded" << QStringList();
        // The text of row "c" is "c Patient C", so the search matches only if case is ignored on
        // both sides.
        QTest::newRow("search any case") << "PATIENT c" << "all" << QStringList{"c"};
        QTest::newRow("search spaces trimmed") << "  patient b " << "all" << QStringList{"b"};
        QTest::newRow("search and chip") << "patient" << "paid" << QStringList{"a", "c"};
        // Both conditions have to hold: "d" answers the search but has the chips "partial" and
        // "approved", not "paid".
        QTest::newRow("search and chip exclude") << "patient d" << "paid" << QStringList();
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QString, chip);
        QFETCH(QStringList, shown);
        RowsModel model;
        model.setRows(rows("a/paid,approved b/unpaid c/paid d/partial,approved"));
        ListFilterProxy proxy;
        proxy.setSourceModel(&model);
        proxy.setFilter(search, chip);
        QCOMPARE(keys(proxy), shown);
        // Taken back, every row shows again.
        proxy.setFilter(QString(), ListFilterProxy::allChip);
        QCOMPARE(proxy.rowCount(), 4);
    }

    // Keystroke after keystroke the rows are those a fresh filter shows for the same search,
    // also where a row's text changed between two keystrokes (its last answer no longer holds)
    // and where a chip came between them. Steps: a search, "chip:<key>", or "change:<row>".
    void searchesTypedInTurn_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("typing on") << QStringList{"p", "pa", "pat", "patient 1"};
        QTest::newRow("typing back") << QStringList{"patient 1", "patient ", "pat", "p", ""};
        QTest::newRow("another word") << QStringList{"patient 1", "a:", "a:new"};
        // At first "4" finds rows 4, 14, 24 and 34. Then row 3 becomes "3:new 4", so a filter that
        // sought "new 4" only among those earlier hits would miss it.
        QTest::newRow("a changed row now holds the longer search") << QStringList{"4", "change:3", "new 4"};
        // A row holding "3 pat" also holds the shorter "3 p", so its old answer could be reused,
        // but not for row 3: its text is now "3:new 4 Patient 3", which holds neither.
        QTest::newRow("a changed row no longer holds the shorter search") << QStringList{"3 pat", "change:3", "3 p"};
        QTest::newRow("a changed row after a longer search") << QStringList{"3", "change:3", "3:n"};
        // Rows that the chip hides may never have been asked about the search, so once the chip is
        // gone they must be searched and not counted as misses.
        QTest::newRow("a chip between keystrokes") << QStringList{"1", "chip:odd", "11", "chip:all", "1"};
        QTest::newRow("back and forth, and typed again") << QStringList{"pa", "pat", "pa", "", "pa", "pat", "p", "patient 2", "pat"};
        // The first "new" finds nothing. When it is typed again row 3 has changed and holds it, so
        // an answer remembered per search has to lapse with the row's text.
        QTest::newRow("a changed row answers a search typed again") << QStringList{"new", "4", "change:3", "new", "4"};
    }
    void searchesTypedInTurn()
    {
        QFETCH(QStringList, steps);
        RowsModel model;
        model.setRows(numbered(40));
        ListFilterProxy typed;
        typed.setSourceModel(&model);
        QString search;
        QString chip = ListFilterProxy::allChip;
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1String("chip:"))) {
                chip = step.mid(5);
            } else if (step.startsWith(QLatin1String("change:"))) {
                // The row's name becomes "<n>:new 4": "4" finds it, "<n> p" no longer does.
                QList<Row> changed = numbered(40);
                const int r = step.mid(7).toInt();
                // Key and chips stay as they were, so the model sees a changed record, not a
                // removed and an added one, which is the case where a proxy may cling to an old
                // answer.
                changed[r].name = QString::number(r) + QStringLiteral(":new 4");
                model.setRows(changed);
            } else {
                search = step;
            }
            // Set after each step, also after a change of rows, when search and chip are the same
            // as before and the changed text alone may alter the result.
            typed.setFilter(search, chip);
            // A new proxy has no earlier answers to reuse, so it works out the rows from the texts
            // alone and serves as the measure for the one that has been typed into.
            ListFilterProxy fresh;
            fresh.setSourceModel(&model);
            fresh.setFilter(search, chip);
            QCOMPARE(keys(typed), keys(fresh));
        }
    }

    void page_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("rowsShown");
        QTest::addColumn<int>("firstNumber");
        // A page holds 50 rows, so 120 rows make pages of 50, 50 and 20, and the third begins with
        // number 101.
        QTest::newRow("first page") << 120 << 1 << 1 << 50 << 1;
        QTest::newRow("last, short page") << 120 << 3 << 3 << 20 << 101;
        QTest::newRow("past the end shows the last") << 120 << 9 << 3 << 20 << 101;
        QTest::newRow("below the first") << 120 << 0 << 1 << 50 << 1;
        // Fifty rows fill one page and do not open an empty second one, so asking for page 2 shows
        // page 1.
        QTest::newRow("exactly one page") << 50 << 2 << 1 << 50 << 1;
        // Page 1 is shown even without rows. The first number is not looked at in this case, as
        // there is no cell to read it from.
        QTest::newRow("no rows") << 0 << 2 << 1 << 0 << 0;
    }
    void page()
    {
        QFETCH(int, total);
        QFETCH(int, requested);
        QFETCH(int, shown);
        QFETCH(int, rowsShown);
        QFETCH(int, firstNumber);
        RowsModel model;
        QList<Row> list;
        for (int i = 0; i < total; ++i)
            list << Row{QString::number(i), QString::number(i), {}};
        model.setRows(list);
        ListPageProxy pages;
        pages.setPositionColumn(2);
        pages.setSourceModel(&model);
        pages.setRequestedPage(requested);
        QCOMPARE(pages.shownPage(), shown);
        QCOMPARE(pages.rowCount(), rowsShown);
        if (rowsShown > 0) {
            // The model gives no text in this column, so the number comes from the page proxy.
            // Numbers start at 1 and keys at 0, which is why the row numbered 101 has the key
            // "100".
            QCOMPARE(pages.index(0, 2).data().toInt(), firstNumber);
            QCOMPARE(pages.index(0, 2).data(Qt::AccessibleTextRole).toInt(), firstNumber);
            QCOMPARE(keyOf(pages.index(0, 0)), QString::number(firstNumber - 1));
        }
    }

    // The page asked for stays asked for: a narrower filter shows the last page, a wider
    // one brings the page back; the numbers count in the filtered rows.
    void pageFollowsTheFilter()
    {
        RowsModel model;
        QList<Row> list;
        for (int i = 0; i < 130; ++i)
            list << Row{QString::number(i), QString::number(i), {i % 2 ? QStringLiteral("odd") : QStringLiteral("even")}};
        model.setRows(list);
        ListFilterProxy filter;
        filter.setSourceModel(&model);
        ListPageProxy pages;
        pages.setPositionColumn(2);
        pages.setSourceModel(&filter);
        QSignalSpy pageChanges(&pages, &ListPageProxy::pageChanged);
        pages.setRequestedPage(3);
        QCOMPARE(pages.rowCount(), 30);

        // Of the 130 rows 65 are odd, which makes pages of 50 and 15. Page 3 is still asked for,
        // but page 2 is the last one there is. Its first row is the 51st odd number, 101.
        filter.setChip(QStringLiteral("odd"));
        QCOMPARE(pages.filteredCount(), 65);
        QCOMPARE(pages.shownPage(), 2);
        QCOMPARE(pages.requestedPage(), 3);
        QCOMPARE(pages.rowCount(), 15);
        QCOMPARE(keyOf(pages.index(0, 0)), QStringLiteral("101"));
        QCOMPARE(pages.index(0, 2).data().toInt(), 51);

        filter.setChip(ListFilterProxy::allChip);
        QCOMPARE(pages.shownPage(), 3);
        QCOMPARE(keyOf(pages.index(0, 0)), QStringLiteral("100"));
        // At least three: one for the page asked for, one for the narrower filter and one for the
        // wider. Further signals are allowed.
        QVERIFY(pageChanges.count() >= 3);
    }

    // Through the filter and the page, a reload with a row added on top keeps the
    // selection on the same record, which moves one place down the page.
    void reloadThroughTheProxies()
    {
        RowsModel model;
        // Under the chip "x" the page shows "a", "b" and "d", so page row 1 is "b".
        model.setRows(rows("a/x b/x c/y d/x"));
        ListFilterProxy filter;
        filter.setSourceModel(&model);
        filter.setChip(QStringLiteral("x"));
        ListPageProxy pages;
        pages.setSourceModel(&filter);
        QItemSelectionModel selection(&pages);
        selection.setCurrentIndex(pages.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(keyOf(selection.currentIndex()), QStringLiteral("b"));

        // Three things happen in one reload: "n" comes on top, "b" gets a new name and "d" goes.
        // The current index must follow "b" to row 2 and show the new name there.
        model.setRows(rows("n/x a/x b:new/x c/y"));
        QCOMPARE(keys(pages), (QStringList{"n", "a", "b"}));
        QCOMPARE(keyOf(selection.currentIndex()), QStringLiteral("b"));
        QCOMPARE(selection.currentIndex().row(), 2);
        QCOMPARE(selection.currentIndex().data().toString(), QStringLiteral("b:new"));
    }

    // A row's search text and chips are built once while its record stays the same: another
    // page, another chip or a reload with one record changed does not build them again for
    // every row.
    void rowTextsBuiltOnce_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("shown");
        // The filter is on "even" when the step begins, which leaves 65 of the 130 rows: 50 on the
        // first page and 15 on the second.
        QTest::newRow("another page") << "page" << 0 << 15;
        QTest::newRow("another chip") << "chip" << 0 << 50;
        QTest::newRow("back to every row") << "all" << 0 << 50;
        // Just the chips of row "4" are read again. Its search text is not, because no search is
        // set.
        QTest::newRow("reload, one record changed") << "reload" << 1 << 50;
        QTest::newRow("reload, same records") << "same" << 0 << 50;
        // Only the rows the chip lets through are searched.
        QTest::newRow("first search reads each text once") << "search" << 65 << 1;
    }
    void rowTextsBuiltOnce()
    {
        QFETCH(QString, step);
        QFETCH(int, reads);
        QFETCH(int, shown);
        RowsModel model;
        model.setRows(numbered(130));
        ListFilterProxy filter;
        filter.setSourceModel(&model);
        ListPageProxy pages;
        pages.setSourceModel(&filter);
        filter.setChip(QStringLiteral("odd"));
        filter.setChip(QStringLiteral("even"));
        // The chip was set twice, yet the count equals the number of rows: the chips read for
        // "odd" were used again for "even", and no search text was asked for.
        QCOMPARE(model.textReads, 130);
        model.textReads = 0;

        if (step == QLatin1String("page"))
            pages.setRequestedPage(2);
        else if (step == QLatin1String("chip"))
            filter.setChip(QStringLiteral("odd"));
        else if (step == QLatin1String("all"))
            filter.setChip(ListFilterProxy::allChip);
        else if (step == QLatin1String("reload"))
            model.setRows(numbered(130, QStringLiteral("4")));
        else if (step == QLatin1String("same"))
            model.setRows(numbered(130));
        else if (step == QLatin1String("search"))
            filter.setSearch(QStringLiteral("patient 64"));
        QCOMPARE(model.textReads, reads);
        QCOMPARE(pages.rowCount(), shown);
        // The even keys run 0, 2, 4, so filtered row 2 is the changed record. Its new name must
        // show even though the other texts were not read again.
        if (step == QLatin1String("reload"))
            QCOMPARE(filter.index(2, 0).data().toString(), QStringLiteral("4:new"));
    }

    // The page passes on a change of its source's rows only for the rows it shows, at their
    // place on the page; a change of the page lets the view's selection go.
    void pageWindowSignals_data()
    {
        QTest::addColumn<QString>("changed");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("announced");
        // Page 2 covers the keys 50 to 99, so "52" is announced and "3" is not. The cases below
        // try the first row of that page and the last row of the whole list.
        QTest::newRow("row on the page") << "52" << 2 << QStringList{"52"};
        QTest::newRow("row on another page") << "3" << 2 << QStringList();
        QTest::newRow("first row of the page") << "50" << 2 << QStringList{"50"};
        QTest::newRow("last row of the list") << "119" << 3 << QStringList{"119"};
    }
    void pageWindowSignals()
    {
        QFETCH(QString, changed);
        QFETCH(int, page);
        QFETCH(QStringList, announced);
        RowsModel model;
        model.setRows(numbered(120));
        ListPageProxy pages;
        pages.setPositionColumn(2);
        pages.setSourceModel(&model);
        pages.setRequestedPage(page);
        QItemSelectionModel selection(&pages);
        selection.setCurrentIndex(pages.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QString selected = keyOf(selection.currentIndex());

        QStringList seen;
        // The signal has to carry the page's own indexes. A source row number passed on as it is,
        // such as 52, would lie beyond a page of 50 rows.
        connect(&pages, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &top, const QModelIndex &bottom) {
            QCOMPARE(top.model(), &pages);
            for (int r = top.row(); r <= bottom.row(); ++r)
                seen << keyOf(pages.index(r, 0));
        });
        model.setRows(numbered(120, changed));
        QCOMPARE(seen, announced);
        // The reload changes one record's text, so the selection has to stay where it was, whether
        // or not the changed row is on this page.
        QCOMPARE(keyOf(selection.currentIndex()), selected);
        QCOMPARE(pages.index(0, 2).data().toInt(), (page - 1) * 50 + 1);

        // Goes to a page other than the one shown in each case. The rows selected before are no
        // longer on it, so the selection must become empty and not settle on whichever row now has
        // the same place.
        pages.setRequestedPage(page == 1 ? 2 : 1);
        QVERIFY(!selection.currentIndex().isValid());
        QVERIFY(selection.selectedRows().isEmpty());
        QCOMPARE(keyOf(pages.index(0, 0)), QString::number((pages.shownPage() - 1) * 50));
    }
};

// Runs the tests with a QCoreApplication and no display, which is enough for models and proxies.
// The include after it is needed because a class with Q_OBJECT is defined in this .cpp and not in
// a header.
QTEST_GUILESS_MAIN(TestListModels)
#include "tst_listmodels.moc"
