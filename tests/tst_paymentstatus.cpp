/*
 * Checks both directions of PaymentStatusText: reading a server value into a PaymentStatus and
 * writing a status back as the key a request sends. Each check is a table of rows from a _data
 * slot that Qt Test runs through the slot of the same name. The two meet in the write check, where
 * a written key is read again and must give the status it came from.
 */
#include "models/PaymentStatus.h"

#include <QJsonObject>
#include <QTest>

class TestPaymentStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The server's word in any letter case and spacing reads as its status; any other
    // word, a number, a null or no value at all is not known, never paid.
    void readsTheServersText_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<PaymentStatus>("expected");
        QTest::newRow("paid") << QJsonValue("paid") << PaymentStatus::paid;
        QTest::newRow("PAID") << QJsonValue("PAID") << PaymentStatus::paid;
        QTest::newRow("Paid spaced") << QJsonValue("  Paid \t") << PaymentStatus::paid;
        QTest::newRow("partial") << QJsonValue("Partial") << PaymentStatus::partial;
        QTest::newRow("due") << QJsonValue(" DUE") << PaymentStatus::due;
        QTest::newRow("unpaid") << QJsonValue("unPaid ") << PaymentStatus::unpaid;
        QTest::newRow("refunded") << QJsonValue("refunded") << PaymentStatus::unknown;
        QTest::newRow("fully paid") << QJsonValue("fully paid") << PaymentStatus::unknown;
        QTest::newRow("paid_in_full") << QJsonValue("paid_in_full") << PaymentStatus::unknown;
        QTest::newRow("unknown") << QJsonValue("unknown") << PaymentStatus::unknown;
        QTest::newRow("empty") << QJsonValue("") << PaymentStatus::unknown;
        QTest::newRow("spaces") << QJsonValue("   ") << PaymentStatus::unknown;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << PaymentStatus::unknown;
        // Asking an empty object for a key gives an undefined QJsonValue, which differs from the
        // JSON null in the row above; both must read as unknown.
        QTest::newRow("missing") << QJsonObject().value(QLatin1String("payment_status")) << PaymentStatus::unknown;
        QTest::newRow("true") << QJsonValue(true) << PaymentStatus::unknown;
        QTest::newRow("number") << QJsonValue(1) << PaymentStatus::unknown;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"status", "paid"}}) << PaymentStatus::unknown;
    }
    void readsTheServersText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(PaymentStatus, expected);
        QCOMPARE(PaymentStatusText::read(value), expected);
        // Text rows also go through the overload that takes a QString, so the two overloads cannot
        // drift apart. Null, boolean, number, object and missing values have only the QJsonValue
        // path.
        if (value.isString())
            QCOMPARE(PaymentStatusText::read(value.toString()), expected);
    }

    // What a request sends is the server's lower-case key, and it reads back as itself;
    // a status not known sends nothing.
    void writesTheServersKey_data()
    {
        QTest::addColumn<PaymentStatus>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paid") << PaymentStatus::paid << "paid";
        QTest::newRow("partial") << PaymentStatus::partial << "partial";
        QTest::newRow("due") << PaymentStatus::due << "due";
        QTest::newRow("unpaid") << PaymentStatus::unpaid << "unpaid";
        QTest::newRow("unknown") << PaymentStatus::unknown << "";
    }
    void writesTheServersKey()
    {
        QFETCH(PaymentStatus, status);
        QFETCH(QString, expected);
        QCOMPARE(PaymentStatusText::write(status), expected);
        // This holds for unknown too: it writes an empty text, and an empty text reads as unknown.
        QCOMPARE(PaymentStatusText::read(PaymentStatusText::write(status)), status);
    }
};

QTEST_GUILESS_MAIN(TestPaymentStatus)
#include "tst_paymentstatus.moc"
