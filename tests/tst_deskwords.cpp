/*
 * Checks the short texts that CountText, GivenText and KeyText build, by comparing them with
 * expected strings. Qt Test pairs each test slot with the slot of the same name ending in _data:
 * the data slot declares typed columns and fills named rows, and the test slot then runs once per
 * row and fetches the columns by name. The rows share no state, so a new case is just one more
 * row.
 */
#include "models/CountText.h"
#include "models/GivenText.h"
#include "models/KeyText.h"

#include <QTest>

class TestDeskWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One of a thing takes the singular; none and many take the plural.
    void counts_data()
    {
        // A row value must have exactly the type of its column, or Qt Test stops the run. A bare 1
        // is an int, which is why the rows wrap each count in qint64().
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("singular");
        QTest::addColumn<QString>("plural");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one booking") << qint64(1) << "Booking" << "Bookings" << "1 Booking";
        QTest::newRow("none") << qint64(0) << "Booking" << "Bookings" << "0 Bookings";
        QTest::newRow("two") << qint64(2) << "Permission" << "Permissions" << "2 Permissions";
        // 11 and 21 end in the digit 1 yet take the plural, so the choice rests on the whole
        // number and not on its last digit.
        QTest::newRow("eleven, not one") << qint64(11) << "Profile" << "Profiles" << "11 Profiles";
        QTest::newRow("twenty-one, not one") << qint64(21) << "Sample" << "Samples" << "21 Samples";
        QTest::newRow("a phrase") << qint64(1) << "test mapped" << "tests mapped" << "1 test mapped";
        // The singular belongs to 1 alone: -1 takes the plural and keeps its sign.
        QTest::newRow("a negative count") << qint64(-1) << "Booking" << "Bookings" << "-1 Bookings";
    }
    void counts()
    {
        QFETCH(qint64, n);
        QFETCH(QString, singular);
        QFETCH(QString, plural);
        QFETCH(QString, expected);
        QCOMPARE(CountText::of(n, singular, plural), expected);
    }

    // The line every card writes for the referring doctor: "Dr: " before a name, nothing
    // before one that carries its title, the walk-in's words for none.
    void doctorLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a name") << "Imran Shaikh" << "Dr: Imran Shaikh";
        QTest::newRow("titled") << "Dr. Imran Shaikh" << "Dr. Imran Shaikh";
        QTest::newRow("titled, small letters") << "dr. mehta" << "dr. mehta";
        // The title is known without its stop and in any of these letter cases, and it is shown as
        // written, not tidied into "Dr.".
        QTest::newRow("titled without a stop") << "DR Mehta" << "DR Mehta";
        QTest::newRow("titled, blanks around") << "  Dr. Mehta " << "Dr. Mehta";
        // "Drishti" starts with the letters of the title, but a further letter follows them. A
        // plain check for a leading "Dr" would drop the prefix here.
        QTest::newRow("a name that starts with Dr") << "Drishti Rao" << "Dr: Drishti Rao";
        QTest::newRow("none") << "" << "Dr: Self / Walk-in";
        // Blanks count as no name, so the text has to be trimmed before it is tested for being
        // empty.
        QTest::newRow("blanks") << "   " << "Dr: Self / Walk-in";
    }
    void doctorLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(GivenText::doctorLine(name), expected);
    }

    // The keys the server stores for a payment mode, as the pages show them.
    void paymentModes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cash") << "cash" << "Cash";
        QTest::newRow("shouted cash") << "CASH" << "Cash";
        QTest::newRow("card") << "card" << "Card";
        QTest::newRow("upi is an acronym") << "upi" << "UPI";
        QTest::newRow("upi as a label") << "UPI" << "UPI";
        QTest::newRow("online") << "online" << "Online";
        QTest::newRow("cheque") << "cheque" << "Cheque";
        QTest::newRow("check spelt the other way") << "check" << "Cheque";
        QTest::newRow("bank transfer key") << "bank_transfer" << "Bank Transfer";
        QTest::newRow("bank transfer label") << "Bank Transfer" << "Bank Transfer";
        // Title-casing alone would give "Neft" and "Upi", so the acronyms need labels of their
        // own.
        QTest::newRow("neft") << "neft" << "NEFT";
        // A key without its own label is split at underscores or hyphens and each word is
        // capitalised, so a mode new to the program still reads well.
        QTest::newRow("an unknown key, title-cased") << "store_credit" << "Store Credit";
        QTest::newRow("an unknown hyphenated key") << "gift-voucher" << "Gift Voucher";
        QTest::newRow("padded") << "  upi " << "UPI";
        QTest::newRow("empty stays empty") << "" << "";
    }
    void paymentModes()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(KeyText::paymentMode(key), expected);
    }

    // Role keys become words: the letters after the first of each word go small, so SUPER_ADMIN
    // reads "Super Admin".
    void roles_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shouted") << "ADMIN" << "Admin";
        QTest::newRow("underscored") << "lab_technician" << "Lab Technician";
        QTest::newRow("shouted and underscored") << "SUPER_ADMIN" << "Super Admin";
        QTest::newRow("already words") << "Pathology Admin" << "Pathology Admin";
        // Two separators in a row give one blank; the empty part between them is dropped.
        QTest::newRow("double separators") << "lab__admin" << "Lab Admin";
        QTest::newRow("empty") << "" << "";
    }
    void roles()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(KeyText::role(key), expected);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc include below it
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDeskWords)
#include "tst_deskwords.moc"
