/*
 * Drives the recent bookings table model without a view. Each test builds its own rows, by hand or
 * by parsing JSON, passes them to setRows and reads them back through index and data, role by
 * role. The data-driven tests pair a slot that lists rows of input and expected output with a slot
 * of the same name that runs once per row. The reload test also attaches a selection model and
 * calls setRows a second time, so it checks the change signals as well as the contents. No model
 * or booking is shared between tests.
 */
#include "models/ListRoles.h"
#include "models/RecentBookingsTableModel.h"

#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

// Number and name are derived from the id, so a test can predict a cell from the id alone: "5"
// gives "BK-5" and "Patient 5". The remaining fields, samples among them, keep their defaults
// until a test sets them.
RecentBookingModel booking(const QString &id)
{
    RecentBookingModel b;
    b.id = id;
    b.bookingNo = "BK-" + id;
    b.patientName = "Patient " + id;
    return b;
}

// The order of the ids becomes the row order, and an empty list gives no rows.
QList<RecentBookingModel> bookings(const QStringList &ids)
{
    QList<RecentBookingModel> list;
    for (const QString &id : ids)
        list << booking(id);
    return list;
}

// Reads the row keys top to bottom from column 0, in a form that compares directly with the id
// list given to bookings().
QStringList keys(const QAbstractItemModel &model)
{
    QStringList list;
    for (int r = 0; r < model.rowCount(); ++r)
        list << model.index(r, 0).data(ListRoles::RowKey).toString();
    return list;
}

} // namespace

// The recent bookings as an item model: what each cell says, the pills, and rows kept
// across a reload.
class TestRecentBookingsTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected texts describe the one booking that cellTexts() builds, so the two slots must
    // change together. Only the patient column has an accessible text that differs from its
    // display text.
    void cellTexts_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("accessible");
        using M = RecentBookingsTableModel;
        // Positions count from one: the booking sits at row 1, so its cell reads "2".
        QTest::newRow("position") << int(M::Position) << "#" << "2" << "2";
        QTest::newRow("booking") << int(M::BookingNo) << "BOOKING #" << "BK-77" << "BK-77";
        QTest::newRow("patient") << int(M::Patient) << "PATIENT" << "Asha" << "Asha (Female, 41 yrs)";
        QTest::newRow("barcodes") << int(M::Barcodes) << "BARCODES ALLOCATED" << "Serum: S1, EDTA: S2" << "Serum: S1, EDTA: S2";
        QTest::newRow("amount") << int(M::Amount) << "AMOUNT" << "\u20B91499" << "\u20B91499";
        QTest::newRow("payment") << int(M::Payment) << "PAYMENT STATUS" << "Partial" << "Partial";
        // The booking's report status is "released", which the cell words as "Approved".
        QTest::newRow("report") << int(M::Report) << "REPORT STATUS" << "Approved" << "Approved";
        QTest::newRow("created") << int(M::Created) << "CREATED AT" << "5 mins ago" << "5 mins ago";
    }
    void cellTexts()
    {
        QFETCH(int, column);
        QFETCH(QString, heading);
        QFETCH(QString, display);
        QFETCH(QString, accessible);
        RecentBookingModel b = booking("77");
        b.patientName = "Asha";
        b.gender = "Female";
        b.age = 41;
        b.samples = {{"Serum", "S1"}, {"EDTA", "S2"}};
        b.amount = Money::ofRupees(1499.4);
        b.amountText = "\u20B91499";
        b.paymentStatus = PaymentStatus::partial;
        b.reportStatus = "released";
        b.timeText = "5 mins ago";
        RecentBookingsTableModel model;
        // A second booking goes first so that the one under test is not at row 0; a model that
        // answered from the wrong row would return key "1" instead of "77".
        model.setRows({booking("1"), b});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 8);
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), heading);
        const QModelIndex cell = model.index(1, column);
        QCOMPARE(cell.data().toString(), display);
        QCOMPARE(cell.data(Qt::AccessibleTextRole).toString(), accessible);
        // Key and filter text belong to the row, not the cell. As this runs once per column, every
        // column must give the same key and a filter text holding both the patient's name and a
        // sample's barcode.
        QCOMPARE(cell.data(ListRoles::RowKey).toString(), "77");
        QVERIFY(cell.data(ListRoles::Filter).toString().contains("Asha"));
        QVERIFY(cell.data(ListRoles::Filter).toString().contains("S2"));
    }

    // The patient's detail shows the age the booking carries, and none in place of one it
    // does not: no stand-in age reads as the patient's.
    void patientDetailShowsOnlyAGivenAge_data()
    {
        QTest::addColumn<QJsonObject>("patient");
        QTest::addColumn<QString>("accessible");
        QTest::newRow("given") << QJsonObject{{"name", "Asha"}, {"gender", "Female"}, {"age", 41}} << "Asha (Female, 41 yrs)";
        // An age sent as a string has to read the same as a number.
        QTest::newRow("given as text") << QJsonObject{{"name", "Asha"}, {"gender", "Female"}, {"age", "41"}}
                                       << "Asha (Female, 41 yrs)";
        QTest::newRow("missing") << QJsonObject{{"name", "Asha"}, {"gender", "Male"}} << "Asha (Male)";
        QTest::newRow("null") << QJsonObject{{"name", "Asha"}, {"gender", "Male"}, {"age", QJsonValue::Null}} << "Asha (Male)";
        // Text that is no number counts as no age, so the brackets hold the gender alone rather
        // than an age of zero.
        QTest::newRow("unreadable") << QJsonObject{{"name", "Asha"}, {"gender", "Male"}, {"age", "abc"}} << "Asha (Male)";
    }
    void patientDetailShowsOnlyAGivenAge()
    {
        QFETCH(QJsonObject, patient);
        QFETCH(QString, accessible);
        const std::optional<RecentBookingModel> b = RecentBookingModel::fromJson(
            QJsonObject{{"id", 9}, {"booking_no", "BK-9"}, {"patient", patient}}, QDateTime::currentDateTimeUtc());
        // QVERIFY returns from the test on failure, so an empty optional is not dereferenced
        // below.
        QVERIFY(b);
        RecentBookingsTableModel model;
        model.setRows({*b});
        const QModelIndex cell = model.index(0, RecentBookingsTableModel::Patient);
        QCOMPARE(cell.data().toString(), "Asha");
        QCOMPARE(cell.data(Qt::AccessibleTextRole).toString(), accessible);
    }

    void bookingWithoutSamplesShowsItsBarcodeText()
    {
        RecentBookingModel b = booking("5");
        b.barcode = "";
        RecentBookingsTableModel model;
        model.setRows({b});
        const QModelIndex cell = model.index(0, RecentBookingsTableModel::Barcodes);
        QCOMPARE(cell.data().toString(), "---");
        // With no samples the chip list is empty, although the display text still has something to
        // show.
        QVERIFY(cell.data(ListRoles::Chips).toStringList().isEmpty());
        // The description covers the whole row and is read here from column 0; it joins the
        // booking number and the patient's name.
        QCOMPARE(model.index(0, 0).data(Qt::AccessibleDescriptionRole).toString(), "Booking BK-5, Patient 5");
    }

    // A sample whose type the server did not name shows "---" for it, never "Sample".
    void untypedSampleShowsDashes()
    {
        const auto b = RecentBookingModel::fromJson(
            QJsonObject{{"id", 4}, {"samples", QJsonArray{QJsonObject{{"barcode", "S1"}},
                                                          QJsonObject{{"sample_type", QJsonObject{{"name", "Serum"}}}, {"barcode", "S2"}}}}},
            QDateTime::currentDateTimeUtc());
        QVERIFY(b);
        RecentBookingsTableModel model;
        model.setRows({*b});
        const QModelIndex cell = model.index(0, RecentBookingsTableModel::Barcodes);
        // Chips keep the order in which the samples arrived, each as type, colon and barcode.
        QCOMPARE(cell.data(ListRoles::Chips).toStringList(), QStringList({"---: S1", "Serum: S2"}));
        // The parsed sample keeps an empty type; the dashes appear only in what the model shows.
        QCOMPARE(b->samples.first().type, QString());
    }

    // A booking the server sent without a number or a barcode shows "---" for each, never a
    // "BK-" or "BC-" made from its id; it has no sample to track.
    void bookingWithoutNumberOrBarcode()
    {
        // An id alone is enough for fromJson to return a booking.
        const auto b = RecentBookingModel::fromJson(QJsonObject{{"id", 12}}, QDateTime::currentDateTimeUtc());
        QVERIFY(b);
        RecentBookingsTableModel model;
        model.setRows({*b});
        QCOMPARE(model.index(0, RecentBookingsTableModel::BookingNo).data().toString(), "---");
        QCOMPARE(model.index(0, RecentBookingsTableModel::Barcodes).data().toString(), "---");
        QVERIFY(model.index(0, RecentBookingsTableModel::Barcodes).data(ListRoles::Chips).toStringList().isEmpty());
        // The missing patient name falls back to dashes too, hence the second "---".
        QCOMPARE(model.index(0, 0).data(Qt::AccessibleDescriptionRole).toString(), "Booking ---, ---");
        QVERIFY(b->samples.isEmpty());
    }

    void pills_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("tone");
        // Tones are carried as int in the table, and pills() casts the cell's Tone the same way
        // before comparing.
        const int green = int(Tone::success), yellow = int(Tone::warning), red = int(Tone::danger);
        const int payment = RecentBookingsTableModel::Payment, report = RecentBookingsTableModel::Report;
        QTest::newRow("paid") << payment << "paid" << "Paid" << green;
        QTest::newRow("partial") << payment << "partial" << "Partial" << yellow;
        QTest::newRow("unpaid") << payment << "unpaid" << "Unpaid" << red;
        // A payment word outside the known ones falls to "Unpaid" in the danger tone, so it cannot
        // pass for a settled booking.
        QTest::newRow("any other payment word") << payment << "due" << "Unpaid" << red;
        QTest::newRow("approved") << report << "approved" << "Approved" << green;
        QTest::newRow("released") << report << "released" << "Approved" << green;
        QTest::newRow("pending") << report << "pending" << "Pending" << yellow;
        QTest::newRow("in process") << report << "in_process" << "Pending" << yellow;
    }
    void pills()
    {
        QFETCH(int, column);
        QFETCH(QString, status);
        QFETCH(QString, word);
        QFETCH(int, tone);
        RecentBookingModel b = booking("1");
        // The column decides which status the word is written to. Payment words are first turned
        // into an enum by PaymentStatusText::read, while the report status is stored as raw text
        // and worded by the model.
        if (column == RecentBookingsTableModel::Payment)
            b.paymentStatus = PaymentStatusText::read(status);
        else
            b.reportStatus = status;
        RecentBookingsTableModel model;
        model.setRows({b});
        const QModelIndex cell = model.index(0, column);
        QCOMPARE(cell.data().toString(), word);
        QCOMPARE(cell.data(ListRoles::PillText).toString(), word);
        QCOMPARE(int(cell.data(ListRoles::PillTone).value<Tone>()), tone);
    }

    // A reload writes new rows; the selected booking stays selected wherever it moved, and
    // a selection whose booking is gone is dropped.
    void reloadKeepsTheSelectedBooking_data()
    {
        // "selected" is a row in the old list and "selectedAfter" the row of the same booking in
        // the new one, with -1 when it is gone.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("same rows") << QStringList{"1", "2", "3"} << QStringList{"1", "2", "3"} << 1 << 1;
        // Row 1 holds "2", which the new "9" pushes down to row 2.
        QTest::newRow("a new booking on top") << QStringList{"1", "2", "3"} << QStringList{"9", "1", "2", "3"} << 1 << 2;
        QTest::newRow("the first one gone") << QStringList{"1", "2", "3"} << QStringList{"2", "3"} << 2 << 1;
        QTest::newRow("reordered") << QStringList{"1", "2", "3"} << QStringList{"3", "1", "2"} << 0 << 1;
        // Row 3 holds "4", which ends at row 1. In the same reload "1" and "3" go, "5" and "6"
        // arrive, and "2" shifts from row 1 to row 2.
        QTest::newRow("moved, added and removed") << QStringList{"1", "2", "3", "4"} << QStringList{"5", "4", "2", "6"} << 3 << 1;
        QTest::newRow("the selected one gone") << QStringList{"1", "2", "3"} << QStringList{"1", "3"} << 1 << -1;
        QTest::newRow("all new") << QStringList{"1", "2"} << QStringList{"3", "4"} << 0 << -1;
        QTest::newRow("to none") << QStringList{"1", "2"} << QStringList{} << 0 << -1;
    }
    void reloadKeepsTheSelectedBooking()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, selected);
        QFETCH(int, selectedAfter);
        RecentBookingsTableModel model;
        model.setRows(bookings(before));
        // Nothing below adjusts the selection by hand, so it can follow a booking only through the
        // row changes the model announces.
        QItemSelectionModel selection(&model);
        selection.setCurrentIndex(model.index(selected, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // A model reset makes QItemSelectionModel drop its selection, so the count has to stay at
        // zero, even when all rows are replaced or removed. The spy starts after the first setRows
        // and therefore sees the reload alone.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        QList<RecentBookingModel> next = bookings(after);
        // The ids stay the same while the names change, so a model that only rearranged its old
        // rows without taking the new contents would fail.
        for (RecentBookingModel &b : next)
            b.patientName += " (reloaded)";
        model.setRows(next);
        QCOMPARE(keys(model), after);
        QCOMPARE(resets.size(), 0);
        for (int r = 0; r < model.rowCount(); ++r)
            QVERIFY(model.index(r, RecentBookingsTableModel::Patient).data().toString().endsWith("(reloaded)"));
        // selectedRows() lists a row only if all its columns are selected, which is why the
        // selection above was made with the Rows flag.
        const QModelIndexList rows = selection.selectedRows();
        if (selectedAfter < 0) {
            // The current index is left unchecked here, since QItemSelectionModel can move it to a
            // neighbouring row when the current one is removed.
            QVERIFY(rows.isEmpty());
        } else {
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().row(), selectedAfter);
            QCOMPARE(selection.currentIndex().row(), selectedAfter);
            // The position column counts the rows as they now stand.
            QCOMPARE(model.index(selectedAfter, 0).data().toInt(), selectedAfter + 1);
        }
    }
};

// The model and the selection model need only QtCore, so a main without a GUI application is
// enough. The moc file is included because the Q_OBJECT class is defined in a source file rather
// than a header.
QTEST_GUILESS_MAIN(TestRecentBookingsTable)
#include "tst_recentbookingstable.moc"
