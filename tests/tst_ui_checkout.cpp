#include "frame/NavigationStack.h"
#include "models/CatalogueListModel.h"
#include "providers/BookingProvider.h"
#include "providers/LabProvider.h"
#include "providers/StateRegistry.h"
#include "screens/checkout/PaymentMethodScreen.h"
#include "screens/checkout/ReviewOrderScreen.h"
#include "screens/checkout/TestDetailScreen.h"
#include "screens/checkout/TestsGridScreen.h"
#include "widgets/MessageBar.h"

#include "LabFixture.h"

#include <QApplication>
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
    t.category = TestModel::detectCategory(name);
    return t;
}

QString text(QWidget *root, const char *name) { return root->findChild<QLabel *>(name)->text(); }

QString messageShown(QWidget *anyWidget)
{
    MessageBar *bar = MessageBar::forWindow(anyWidget, false);
    return bar ? bar->currentText() : QString();
}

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
        QCOMPARE(text(&grid, "bottomCaption"), QStringLiteral("1 Test Selected"));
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

    // No one stands in for the beneficiary: the review opens with the name, phone and
    // address empty. "Place Order" checks the order as the booking wizard checks its
    // patient and its tests, says why it cannot go on and stays; "Pay Now" on a booking
    // that cannot go on (the wizard shares it) says the same and sends nothing. A good
    // beneficiary reaches payment and the order carries them as typed.
    void orderGoesOnOnlyWhenItCan_data()
    {
        QTest::addColumn<bool>("withTest");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("nothing typed") << true << "" << "" << "Please enter patient name." << "beneficiaryName";
        QTest::newRow("name of blanks") << true << "   " << "9845012345" << "Please enter patient name." << "beneficiaryName";
        QTest::newRow("nine digits") << true << "Asha Rao" << "984501234" << "Please enter a valid 10-digit mobile number."
                                     << "beneficiaryPhone";
        QTest::newRow("country code: 12 digits") << true << "Asha Rao" << "+91 98450 12345"
                                                 << "Please enter a valid 10-digit mobile number." << "beneficiaryPhone";
        QTest::newRow("no test chosen") << false << "Asha Rao" << "98450 12345"
                                        << "Please select at least 1 diagnostic test or package." << "";
        QTest::newRow("good: ten digits with blanks") << true << " Asha Rao " << " 98450 12345 " << "" << "";
    }
    void orderGoesOnOnlyWhenItCan()
    {
        QFETCH(bool, withTest);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        MessageBar::gapMs = 0;
        if (withTest)
            booking().toggleTest(test(1, "Lipid Profile", 600));
        NavigationStack stack;
        auto *review = new ReviewOrderScreen(labs(), booking());
        stack.push(review);
        stack.resize(900, 800);
        stack.show();
        stack.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        QCOMPARE(review->nameField()->text(), QString());
        QCOMPARE(review->phoneField()->text(), QString());
        QCOMPARE(review->addressField()->text(), QString());
        review->nameField()->setText(name);
        review->phoneField()->setText(phone);
        QTest::mouseClick(review->findChild<QPushButton *>("placeOrderButton"), Qt::LeftButton);

        if (message.isEmpty()) {
            QCOMPARE(messageShown(review), QString());
            auto *payment = qobject_cast<PaymentMethodScreen *>(stack.top());
            QVERIFY(payment);
            QTest::mouseClick(payment->payButton(), Qt::LeftButton);
            QTRY_COMPARE(server().requests("POST", bookingsPath).size(), 1);
            const QJsonObject body = server().requests("POST", bookingsPath).first().json();
            QCOMPARE(body.value("patient_name").toString(), QStringLiteral("Asha Rao"));
            QCOMPARE(body.value("patient_phone").toString(), QStringLiteral("98450 12345"));
            return;
        }
        QTRY_COMPARE(messageShown(review), message);
        QCOMPARE(stack.top(), review);
        if (!focus.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);

        MessageBar::forWindow(review)->dismissCurrent();
        auto *payment = new PaymentMethodScreen(booking());
        stack.push(payment);
        QTest::mouseClick(payment->payButton(), Qt::LeftButton);
        QVERIFY(!booking().isSubmitting());
        QTRY_COMPARE(messageShown(payment), message);
        QCOMPARE(stack.top(), payment);
        QCoreApplication::processEvents();
        QCOMPARE(server().requests("POST", bookingsPath).size(), 0);
    }

    // "Continue" keeps to the column of the cards above it, at a desk's common sizes too.
    void detailContinueKeepsToTheColumn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("narrow") << QSize(640, 700);
    }
    void detailContinueKeepsToTheColumn()
    {
        QFETCH(QSize, size);
        TestDetailScreen detail(labs(), booking(), test(1, "Lipid Profile", 100));
        detail.resize(size);
        detail.show();
        QVERIFY(QTest::qWaitForWindowExposed(&detail));
        auto *next = detail.findChild<QPushButton *>("detailContinue");
        auto *card = detail.findChild<QWidget *>("detailHeaderCard");
        QVERIFY(next && card);
        QTRY_VERIFY(next->width() > 100);
        const QRect button(next->mapTo(&detail, QPoint()), next->size());
        const QRect column(card->mapTo(&detail, QPoint()), card->size());
        // The scroll bar beside the column may move its middle by half its width.
        QVERIFY2(button.width() <= column.width() + 1 && qAbs(button.center().x() - column.center().x()) <= 8,
                 qPrintable(QStringLiteral("button %1..%2, column %3..%4").arg(button.left()).arg(button.right()).arg(column.left()).arg(column.right())));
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
