#include "models/CheckoutRules.h"
#include "providers/BookingProvider.h"
#include "providers/CheckoutFlow.h"
#include "providers/StateRegistry.h"

#include "SignedInCase.h"

#include <QJsonArray>
#include <QTest>

namespace {

const QString bookingsPath = QStringLiteral("/api/pathology/bookings");

TestModel test(qint64 id, double price)
{
    TestModel t;
    t.id = id;
    t.name = QStringLiteral("Test %1").arg(id);
    t.price = Money::ofRupees(price);
    return t;
}

} // namespace

class TestCheckout : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        server().onJson("POST", bookingsPath, 201,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 9}, {"booking_no", "BK-1001"}}}});
    }

private Q_SLOTS:
    // The checkout takes no money: whatever the method, the booking goes as unpaid with the
    // method's mode, for the beneficiary typed in the review and no registered patient,
    // billing the home visit fee it shows.
    void paysNothingAndSendsTheMode_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("mode");
        for (const CheckoutRules::PaymentMethod &method : CheckoutRules::paymentMethods())
            QTest::newRow(qPrintable(method.label)) << method.label << method.mode;
    }
    void paysNothingAndSendsTheMode()
    {
        QFETCH(QString, method);
        QFETCH(QString, mode);
        BookingProvider &booking = StateRegistry::instance().checkout();
        booking.toggleTest(test(101, 120));
        // A registered patient with an age and gender held before; the review books for
        // whoever it names, with none of them.
        booking.setBeneficiary("Old Road", 40, "Male", "Wizard Patient", "9000011111", "41");
        CheckoutFlow::placeOrder(booking, QStringLiteral("  Asha Rao "), QStringLiteral(" 12 MG Road "), QStringLiteral(" 98450 12345 "));
        booking.setPaymentMethod(method);
        QVERIFY(QCoro::waitFor(CheckoutFlow::payNow(booking)));

        const auto sent = server().requests("POST", bookingsPath);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json();
        QCOMPARE(body.value("payment_mode").toString(), mode);
        QVERIFY(!body.contains("patient_id"));
        QCOMPARE(body.value("paid_amount").toDouble(), 0.0);
        QCOMPARE(body.value("patient_name").toString(), QStringLiteral("Asha Rao"));
        QCOMPARE(body.value("address").toString(), QStringLiteral("12 MG Road"));
        QCOMPARE(body.value("patient_phone").toString(), QStringLiteral("98450 12345"));
        // The checkout asks no age or gender: none goes out, not one held before and not a
        // made-up one.
        QVERIFY(!body.contains("patient_age"));
        QVERIFY(!body.contains("patient_gender"));
        // The home visit fee the desk collects is billed; the tests' sum stays the subtotal.
        QCOMPARE(body.value("visit_type").toString(), QStringLiteral("visit_home"));
        QCOMPARE(body.value("total_amount").toDouble(), 130.0);
        QCOMPARE(body.value("subtotal").toDouble(), 120.0);
    }

    void rules_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole age") << CheckoutRules::ageText(12) << "12";
        QTest::newRow("half age") << CheckoutRules::ageText(0.5) << "0.5";
        QTest::newRow("rupees without paise") << CheckoutRules::priceText(Money::ofRupees(1234.6)) << "\u20B91235";
        QTest::newRow("half a rupee up") << CheckoutRules::priceText(Money::ofRupees(12.5)) << "\u20B913";
        QTest::newRow("price not known") << CheckoutRules::priceText(Money()) << "Price not known";
        QTest::newRow("date label") << CheckoutRules::collectionDateLabel(QDate(2027, 1, 5)) << "05 Jan 2027";
        QTest::newRow("last date") << CheckoutRules::lastCollectionDate(QDate(2027, 1, 5)).toString(Qt::ISODate) << "2027-02-04";
    }
    void rules()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }
};

QTEST_GUILESS_MAIN(TestCheckout)
#include "tst_checkout.moc"
