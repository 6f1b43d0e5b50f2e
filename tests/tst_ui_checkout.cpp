#include "models/CatalogueListModel.h"
#include "providers/BookingProvider.h"
#include "providers/LabProvider.h"
#include "providers/StateRegistry.h"
#include "screens/checkout/PaymentMethodScreen.h"
#include "screens/checkout/ReviewOrderScreen.h"
#include "screens/checkout/TestDetailScreen.h"
#include "screens/checkout/TestsGridScreen.h"

#include "LabFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const QString bookingsPath = QStringLiteral("/api/pathology/bookings");

TestModel test(qint64 id, const QString &name, double price)
{
    TestModel t;
    t.id = id;
    t.name = name;
    t.price = price;
    t.category = TestModel::_detectCategory(name);
    return t;
}

QString text(QWidget *root, const char *name) { return root->findChild<QLabel *>(name)->text(); }

} // namespace

class TestUiCheckout : public QObject {
    Q_OBJECT

    std::optional<LabFixture> lab;
    FakeLabServer &server() const { return lab->server(); }
    LabProvider &labs() const { return StateRegistry::instance().labs(); }
    BookingProvider &booking() const { return StateRegistry::instance().booking(); }

private Q_SLOTS:
    void init()
    {
        lab.emplace();
        QVERIFY(lab->isRunning());
        QVERIFY(lab->signIn());
        server().onJson("POST", bookingsPath, 201,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 9}, {"booking_no", "BK-1001"}}}});
        labs().syncWithTestsList({test(1, "Lipid Profile", 600), test(2, "Thyroid Profile", 450), test(3, "CBC", 300)});
        booking().clearTests();
        labs().setSearchQuery(QString());
        labs().setCategory(QStringLiteral("All"));
    }
    void cleanup() { lab.reset(); }

    // Tiles while nothing narrows the list; the search replaces them with matching rows,
    // and adding a row shows the order's bar.
    void gridTilesSearchAndAdd()
    {
        TestsGridScreen grid(labs(), booking());
        grid.resize(1200, 800);
        grid.show();
        QCOMPARE(grid.bodyFace(), QStringLiteral("tiles"));
        QVERIFY(!grid.findChild<QWidget *>("checkoutBottomBar")->isVisible());
        grid.findChild<QLineEdit *>("catalogueSearch")->setText(QStringLiteral("p"));
        QCOMPARE(grid.bodyFace(), QStringLiteral("list"));
        QCOMPARE(grid.listModel()->rowCount(), 2);
        grid.toggleRow(0);
        QVERIFY(grid.findChild<QWidget *>("checkoutBottomBar")->isVisible());
        QCOMPARE(text(&grid, "bottomCaption"), QStringLiteral("1 Tests Selected"));
        QVERIFY(grid.listModel()->index(0).data(CatalogueListModel::SelectedRole).toBool());
        grid.toggleRow(0);
        QVERIFY(!grid.findChild<QWidget *>("checkoutBottomBar")->isVisible());
        grid.findChild<QLineEdit *>("catalogueSearch")->setText(QStringLiteral("zzz"));
        QCOMPARE(grid.bodyFace(), QStringLiteral("empty"));
    }

    // The visit type changes the total by the home fee.
    void visitTypeChangesTheTotal()
    {
        booking().toggleTest(test(1, "Lipid Profile", 600));
        booking().setVisitType(QStringLiteral("visit_home"));
        ReviewOrderScreen review(labs(), booking());
        review.show();
        QCOMPARE(review.totalText(), QStringLiteral("\u20B9610"));
        QTest::mouseClick(review.visitButton(QStringLiteral("visit_lab")), Qt::LeftButton);
        QCOMPARE(booking().visitType(), QStringLiteral("visit_lab"));
        QCOMPARE(review.totalText(), QStringLiteral("\u20B9600"));
        review.visitButton(QStringLiteral("visit_home"))->click();
        QCOMPARE(review.totalText(), QStringLiteral("\u20B9610"));
    }

    // Cash on collection sends "cash", the beneficiary typed in the review and no patient
    // id; no text on the payment page claims a payment or a transaction.
    void cashOnCollection()
    {
        booking().toggleTest(test(1, "Lipid Profile", 600));
        booking().setBeneficiary("Old Road", 40, "Male", "Wizard Patient", "9000011111", 41);
        ReviewOrderScreen review(labs(), booking());
        review.nameField()->setText(QStringLiteral(" Asha Rao "));
        review.placeOrder();
        QCOMPARE(booking().patientName(), QStringLiteral("Asha Rao"));
        QVERIFY(!booking().patientId());

        PaymentMethodScreen payment(booking());
        payment.show();
        QVERIFY(payment.cardPanelShown());
        const auto texts = payment.findChildren<QLabel *>();
        for (QLabel *label : texts) {
            QVERIFY2(!label->text().contains(QStringLiteral("Transaction"), Qt::CaseInsensitive), qPrintable(label->text()));
            QVERIFY2(!label->text().contains(QStringLiteral("secure"), Qt::CaseInsensitive), qPrintable(label->text()));
        }
        QTest::mouseClick(payment.methodButton(QStringLiteral("Cash on Sample Collection")), Qt::LeftButton);
        QVERIFY(!payment.cardPanelShown());
        QTest::mouseClick(payment.payButton(), Qt::LeftButton);
        QTRY_COMPARE(server().requests("POST", bookingsPath).size(), 1);
        const QJsonObject body = server().requests("POST", bookingsPath).first().json();
        QCOMPARE(body.value("payment_mode").toString(), QStringLiteral("cash"));
        QVERIFY(!body.contains("patient_id"));
        QCOMPARE(body.value("paid_amount").toDouble(), 0.0);
        QCOMPARE(body.value("patient_name").toString(), QStringLiteral("Asha Rao"));
    }

    void detailContinueAddsOnce()
    {
        const TestModel lipid = test(1, "Lipid Profile", 100);
        TestDetailScreen detail(labs(), booking(), lipid);
        QCOMPARE(text(&detail, "detailPrice"), QStringLiteral("\u20B9100.00"));
        QCOMPARE(text(&detail, "detailSubTotal"), QStringLiteral("\u20B9104.00"));
        detail.continueToReview();
        detail.continueToReview();
        QCOMPARE(booking().selectedTests().size(), 1);
    }
};

QTEST_MAIN(TestUiCheckout)
#include "tst_ui_checkout.moc"
