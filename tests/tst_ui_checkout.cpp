#include "app/Pages.h"
#include "frame/NavigationStack.h"
#include "models/CatalogueListModel.h"
#include "providers/BookingProvider.h"
#include "providers/CatalogueProvider.h"
#include "providers/StateRegistry.h"
#include "screens/checkout/PaymentMethodScreen.h"
#include "screens/checkout/ReviewOrderScreen.h"
#include "screens/checkout/TestDetailScreen.h"
#include "screens/checkout/TestsGridScreen.h"
#include "screens/home/HomeScreen.h"
#include "widgets/MessageBar.h"

#include "SignedInCase.h"
#include "UiProbes.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <memory>

namespace {

const QString bookingsPath = QStringLiteral("/api/pathology/bookings");

TestModel test(qint64 id, const QString &name, double price)
{
    TestModel t;
    t.id = id;
    t.name = name;
    t.price = Money::ofRupees(price);
    t.category = TestModel::detectCategory(name);
    return t;
}

QString text(QWidget *root, const char *name) { return root->findChild<QLabel *>(name)->text(); }

} // namespace

class TestUiCheckout : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        server().onJson("POST", bookingsPath, 201,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 9}, {"booking_no", "BK-1001"}}}});
        catalogue().syncWithTestsList({test(1, "Lipid Profile", 600), test(2, "Thyroid Profile", 450), test(3, "CBC", 300)});
        order().clearTests();
    }
    CatalogueProvider &catalogue() const { return StateRegistry::instance().catalogue(); }
    // The checkout's own order, as the application hands it to the checkout's pages.
    BookingProvider &order() const { return StateRegistry::instance().checkout(); }

private Q_SLOTS:
    // The checkout is opened as the application opens it, from the home portal.
    void initTestCase() { registerPages(); }

    // Tiles while nothing narrows the list; the search replaces them with matching rows,
    // and adding a row shows the order's bar.
    void gridTilesSearchAndAdd()
    {
        TestsGridScreen grid(catalogue(), order());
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

    // The visit type changes the total by the home fee; the total is shown to the paisa, as
    // it is billed.
    void visitTypeChangesTheTotal()
    {
        order().toggleTest(test(1, "Lipid Profile", 600.45));
        order().setVisitType(QStringLiteral("visit_home"));
        ReviewOrderScreen review(catalogue(), order());
        review.show();
        QCOMPARE(review.totalText(), QStringLiteral("\u20B9610.45"));
        QCOMPARE(text(&review, "reviewTestPrice"), QStringLiteral("\u20B9600.45"));
        QTest::mouseClick(review.visitButton(QStringLiteral("visit_lab")), Qt::LeftButton);
        QCOMPARE(order().visitType(), QStringLiteral("visit_lab"));
        QCOMPARE(review.totalText(), QStringLiteral("\u20B9600.45"));
        review.visitButton(QStringLiteral("visit_home"))->click();
        QCOMPARE(review.totalText(), QStringLiteral("\u20B9610.45"));
    }

    // The review's message covers no part of the order bar (its total, "Place Order" or its
    // edge) nor anything of the column (a heading, a field, a card), and stands in the
    // page's column, from its left edge, at either screen size.
    void reviewMessageLeavesTheOrderBar_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void reviewMessageLeavesTheOrderBar()
    {
        QFETCH(QSize, size);
        MessageBar::gapMs = 0;
        // Enough tests that the column's blocks reach the order bar, as a desk's order does.
        for (int i = 1; i <= 4; ++i)
            order().toggleTest(test(i, QStringLiteral("Test %1").arg(i), 100 * i));
        ReviewOrderScreen review(catalogue(), order());
        review.resize(size);
        review.show();
        QVERIFY(QTest::qWaitForWindowExposed(&review));
        QTest::mouseClick(review.findChild<QPushButton *>("placeOrderButton"), Qt::LeftButton);
        QTRY_COMPARE(barText(&review), QStringLiteral("Please enter patient name."));
        const QRect bar = MessageBar::forWindow(&review)->geometry();
        for (QWidget *w : QList<QWidget *>{review.findChild<QPushButton *>("placeOrderButton"), review.findChild<QLabel *>("reviewTotal"),
                                           review.findChild<QWidget *>("checkoutBottomBar")}) {
            const QRect at(w->mapTo(&review, QPoint(0, 0)), w->size());
            QVERIFY2(!bar.intersects(at), qPrintable(w->objectName()));
        }
        const QWidget *columnWidget = review.findChild<QWidget *>("checkoutColumn");
        const QRect column(columnWidget->mapTo(&review, QPoint(0, 0)), columnWidget->size());
        QVERIFY2(bar.left() == column.left() && bar.right() <= column.right(),
                 qPrintable(QStringLiteral("message %1..%2, column %3..%4").arg(bar.left()).arg(bar.right()).arg(column.left()).arg(column.right())));
        const QWidget *viewport = review.findChild<QScrollArea *>("checkoutScroll")->viewport();
        const QRect seen(viewport->mapTo(&review, QPoint(0, 0)), viewport->size());
        for (QWidget *w : columnWidget->findChildren<QWidget *>()) {
            const QRect at = QRect(w->mapTo(&review, QPoint(0, 0)), w->size()) & seen;
            const QString what = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName()
                                 + QLatin1Char(' ') + (qobject_cast<QLabel *>(w) ? qobject_cast<QLabel *>(w)->text() : QString());
            QVERIFY2(!w->isVisible() || !bar.intersects(at), qPrintable(what));
        }
        // Once the message is gone, its room goes with it.
        const int viewportHeight = viewport->height();
        MessageBar::forWindow(&review)->dismissCurrent();
        QTRY_VERIFY(viewport->height() > viewportHeight);
    }

    // Cash on collection sends "cash", the beneficiary typed in the review and no patient
    // id; no text on the payment page claims a payment or a transaction.
    void cashOnCollection()
    {
        order().toggleTest(test(1, "Lipid Profile", 600));
        order().setBeneficiary("Old Road", 40, "Male", "Wizard Patient", "9000011111", "41");
        ReviewOrderScreen review(catalogue(), order());
        review.nameField()->setText(QStringLiteral(" Asha Rao "));
        review.placeOrder();
        QCOMPARE(order().patientName(), QStringLiteral("Asha Rao"));
        QVERIFY(!order().patientKey());

        PaymentMethodScreen payment(order());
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
    // patient and its tests, says why it cannot go on and stays; "Pay Now" on an order
    // that cannot go on says the same and sends nothing. A good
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
            order().toggleTest(test(1, "Lipid Profile", 600));
        NavigationStack stack;
        auto *review = new ReviewOrderScreen(catalogue(), order());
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
            QCOMPARE(barText(review), QString());
            auto *payment = qobject_cast<PaymentMethodScreen *>(stack.top());
            QVERIFY(payment);
            QTest::mouseClick(payment->payButton(), Qt::LeftButton);
            QTRY_COMPARE(server().requests("POST", bookingsPath).size(), 1);
            const QJsonObject body = server().requests("POST", bookingsPath).first().json();
            QCOMPARE(body.value("patient_name").toString(), QStringLiteral("Asha Rao"));
            QCOMPARE(body.value("patient_phone").toString(), QStringLiteral("98450 12345"));
            return;
        }
        QTRY_COMPARE(barText(review), message);
        QCOMPARE(stack.top(), review);
        if (!focus.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);

        MessageBar::forWindow(review)->dismissCurrent();
        auto *payment = new PaymentMethodScreen(order());
        stack.push(payment);
        QTest::mouseClick(payment->payButton(), Qt::LeftButton);
        QVERIFY(!order().isSubmitting());
        QTRY_COMPARE(barText(payment), message);
        QCOMPARE(stack.top(), payment);
        QCoreApplication::processEvents();
        QCOMPARE(server().requests("POST", bookingsPath).size(), 0);
    }

    // The bottom bar's button keeps to the column of the cards above it, at a desk's common
    // sizes too: "Continue" spans the column; "Place Order" and "Pay Now" end where it ends.
    void bottomButtonKeepsToTheColumn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        const QList<QPair<QString, QString>> pages{{"detail", "detailContinue"}, {"review", "placeOrderButton"}, {"payment", "payNowButton"}};
        for (const auto &[page, button] : pages) {
            QTest::addRow("%s 1366x768", qPrintable(page)) << QSize(1366, 768) << page << button;
            QTest::addRow("%s 1920x1080", qPrintable(page)) << QSize(1920, 1080) << page << button;
            QTest::addRow("%s narrow", qPrintable(page)) << QSize(640, 700) << page << button;
        }
    }
    void bottomButtonKeepsToTheColumn()
    {
        QFETCH(QSize, size);
        QFETCH(QString, page);
        QFETCH(QString, button);
        order().toggleTest(test(1, "Lipid Profile", 100));
        std::unique_ptr<QWidget> shown;
        if (page == "detail")
            shown = std::make_unique<TestDetailScreen>(catalogue(), order(), test(1, "Lipid Profile", 100));
        else if (page == "review")
            shown = std::make_unique<ReviewOrderScreen>(catalogue(), order());
        else
            shown = std::make_unique<PaymentMethodScreen>(order());
        shown->resize(size);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        auto *pressed = shown->findChild<QPushButton *>(button);
        auto *columnWidget = shown->findChild<QWidget *>("checkoutColumn");
        QVERIFY(pressed && columnWidget);
        QTRY_VERIFY(pressed->width() > 100);
        const QRect at(pressed->mapTo(shown.get(), QPoint()), pressed->size());
        const QRect column(columnWidget->mapTo(shown.get(), QPoint()), columnWidget->size());
        // The scroll bar beside the column may move it by up to its width.
        const int slack = 16;
        const bool within = at.left() >= column.left() - slack && at.right() <= column.right() + slack;
        const bool placed = page == "detail" ? qAbs(at.center().x() - column.center().x()) <= slack / 2
                                             : qAbs(at.right() - column.right()) <= slack;
        QVERIFY2(within && placed, qPrintable(QStringLiteral("button %1..%2, column %3..%4").arg(at.left()).arg(at.right()).arg(column.left()).arg(column.right())));
    }

    // A price the catalogue sent that cannot be read, or cannot be right, is not known on
    // every page: the row, the bar's total, the review, the payment page; and the order
    // cannot go on, naming the test, until the catalogue gives a price.
    void unreadablePriceIsNotKnown_data()
    {
        QTest::addColumn<QJsonValue>("price");
        QTest::newRow("below 0") << QJsonValue(-50);
        QTest::newRow("text with grouping") << QJsonValue("1,200.00");
        QTest::newRow("none at all") << QJsonValue();
    }
    void unreadablePriceIsNotKnown()
    {
        QFETCH(QJsonValue, price);
        MessageBar::gapMs = 0;
        QJsonObject json{{"id", 7}, {"name", "Vitamin D"}};
        if (!price.isUndefined())
            json.insert("price", price);
        const std::optional<TestModel> vitamin = TestModel::fromJson(json);
        QVERIFY(vitamin);
        catalogue().syncWithTestsList({test(3, "CBC", 300), *vitamin});
        NavigationStack stack;
        auto *grid = new TestsGridScreen(catalogue(), order());
        stack.push(grid);
        stack.resize(1200, 800);
        stack.show();
        grid->findChild<QLineEdit *>("catalogueSearch")->setText(QStringLiteral("vitamin"));
        QCOMPARE(grid->listModel()->rowCount(), 1);
        QCOMPARE(grid->listModel()->index(0).data(CatalogueListModel::PriceRole).toString(), QStringLiteral("Price not known"));
        grid->toggleRow(0);
        order().toggleTest(test(3, "CBC", 300));
        QCOMPARE(text(grid, "bottomAmount"), QStringLiteral("---"));

        auto *review = new ReviewOrderScreen(catalogue(), order());
        stack.push(review);
        QStringList prices;
        for (QLabel *label : review->findChildren<QLabel *>("reviewTestPrice"))
            prices << label->text();
        QCOMPARE(prices, (QStringList{"Price not known", "₹300.00"}));
        QCOMPARE(review->totalText(), QStringLiteral("---"));
        review->nameField()->setText(QStringLiteral("Asha Rao"));
        review->phoneField()->setText(QStringLiteral("9845012345"));
        QTest::mouseClick(review->findChild<QPushButton *>("placeOrderButton"), Qt::LeftButton);
        const QString problem = QStringLiteral("The price of Vitamin D is not known. The booking cannot be confirmed until "
                                               "the test catalogue gives its price.");
        QTRY_COMPARE(barText(review), problem);
        QCOMPARE(stack.top(), review);

        MessageBar::forWindow(review)->dismissCurrent();
        auto *payment = new PaymentMethodScreen(order());
        stack.push(payment);
        QCOMPARE(text(payment, "paymentTotal"), QStringLiteral("---"));
        QCOMPARE(text(payment, "detailAmount"), QStringLiteral("---"));
        QTest::mouseClick(payment->payButton(), Qt::LeftButton);
        QTRY_COMPARE(barText(payment), problem);
        QTest::qWait(50);
        QCOMPARE(server().requests("POST", bookingsPath).size(), 0);
    }

    // Wherever a total includes the home visit fee, a line names it: 150 + 120 is ₹280
    // with "Home visit fee ₹10.00" under it on the grid, the review and the payment page,
    // and no such line at the laboratory.
    void homeVisitFeeIsNamed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("visit");
        QTest::addColumn<QString>("total");
        for (const QString page : {"grid", "review", "payment"}) {
            QTest::addRow("%s, home visit", qPrintable(page)) << page << "visit_home" << "₹280.00";
            QTest::addRow("%s, laboratory visit", qPrintable(page)) << page << "visit_lab" << "₹270.00";
        }
    }
    void homeVisitFeeIsNamed()
    {
        QFETCH(QString, page);
        QFETCH(QString, visit);
        QFETCH(QString, total);
        order().toggleTest(test(4, "Urine Routine", 150));
        order().toggleTest(test(5, "ESR", 120));
        order().setVisitType(visit);
        std::unique_ptr<QWidget> shown;
        if (page == "grid")
            shown = std::make_unique<TestsGridScreen>(catalogue(), order());
        else if (page == "review")
            shown = std::make_unique<ReviewOrderScreen>(catalogue(), order());
        else
            shown = std::make_unique<PaymentMethodScreen>(order());
        shown->resize(1000, 700);
        shown->show();
        const char *amount = page == "grid" ? "bottomAmount" : page == "review" ? "reviewTotal" : "paymentTotal";
        QCOMPARE(text(shown.get(), amount), total);
        auto *fee = shown->findChild<QLabel *>("homeVisitFee");
        QVERIFY(fee);
        QCOMPARE(fee->isVisible(), visit == "visit_home");
        if (visit == "visit_home")
            QCOMPARE(fee->text(), QStringLiteral("Home visit fee ₹10.00"));
    }

    // A catalogue that could not be loaded is said, in the server's words, with Retry: the
    // built-in examples are not offered, and a search does not say the laboratory has no
    // such test. Retry brings the laboratory's tests.
    void failedCatalogueOffersNoExamples()
    {
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 503, QJsonObject{{"message", "Catalogue under maintenance"}});
        server().onJson("GET", "/api/pathology/tests", 503, QJsonObject{{"message", "Catalogue under maintenance"}});
        catalogue().syncWithTestsList({});
        QCoro::waitFor(catalogue().fetchInitialData());
        QVERIFY(!catalogue().tests().isEmpty() && catalogue().tests().first().isBuiltIn);
        TestsGridScreen grid(catalogue(), order());
        grid.resize(1200, 800);
        grid.show();
        QCOMPARE(grid.bodyFace(), QStringLiteral("failed"));
        QCOMPARE(text(&grid, "stateErrorText"), QStringLiteral("Catalogue under maintenance"));
        grid.findChild<QLineEdit *>("catalogueSearch")->setText(QStringLiteral("thyroid"));
        QCOMPARE(grid.bodyFace(), QStringLiteral("failed"));
        QCOMPARE(grid.listModel()->rowCount(), 0);
        QVERIFY(!grid.findChild<QWidget *>("catalogueEmpty")->isVisible());

        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200,
                        QJsonObject{{"success", true},
                                    {"data", QJsonObject{{"tests", QJsonArray{QJsonObject{{"id", 41}, {"name", "Thyroid Profile"},
                                                                                          {"price", 450}}}}}}});
        QAbstractButton *retry = nullptr;
        for (QAbstractButton *button : grid.findChildren<QAbstractButton *>())
            if (button->text() == QStringLiteral("Retry") && button->isVisible())
                retry = button;
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(grid.bodyFace(), QStringLiteral("list"));
        QCOMPARE(grid.listModel()->rowCount(), 1);
        QCOMPARE(grid.listModel()->testAt(0).id, 41);
    }

    // What the booking wizard was given never rides in the checkout's booking: after a
    // wizard booking for a referring doctor, at a discount and with an amount taken (made,
    // or refused by the server), the checkout opened from the home portal lists none of the
    // wizard's tests, names none of its patient, and books its own test for its own
    // beneficiary with no doctor, no discount and the subtotal of its own tests, at the
    // visit and mode it shows.
    void checkoutSendsOnlyItsOwnOrder_data()
    {
        QTest::addColumn<int>("wizardAnswer");
        QTest::newRow("after a wizard booking made") << 201;
        QTest::newRow("after a wizard booking refused") << 422;
    }
    void checkoutSendsOnlyItsOwnOrder()
    {
        QFETCH(int, wizardAnswer);
        const QJsonObject made{{"success", true}, {"data", QJsonObject{{"id", 9}, {"booking_no", "BK-1001"}}}};
        server().onSequence("POST", bookingsPath,
                            {FakeResponse::json(wizardAnswer, wizardAnswer == 201 ? made : QJsonObject{{"message", "Slot full"}}),
                             FakeResponse::json(201, made)});

        // The wizard's booking, handed over as its confirmation hands it.
        BookingProvider &wizard = StateRegistry::instance().booking();
        wizard.clearTests();
        wizard.toggleTest(test(2, "Thyroid Profile", 450));
        wizard.setBeneficiary(QStringLiteral("Old Road"), 40, QStringLiteral("Male"), QStringLiteral("Wizard Patient"),
                              QStringLiteral("9000011111"), QStringLiteral("41"));
        wizard.setVisitType(QStringLiteral("visit_lab"));
        wizard.setPaymentMethod(QStringLiteral("Cash"));
        DoctorModel doctor;
        doctor.id = 7;
        doctor.name = QStringLiteral("Dr. Mehta");
        wizard.setDoctor(doctor);
        wizard.setBilling({}, {}, Money::ofRupees(50), Money::ofRupees(100), Money::ofRupees(450));
        QCOMPARE(QCoro::waitFor(wizard.submitBooking()), wizardAnswer == 201);
        QCOMPARE(server().requests("POST", bookingsPath).size(), 1);
        QCOMPARE(server().requests("POST", bookingsPath).first().json().value("doctor_id").toInt(), 7);

        NavigationStack stack;
        stack.resize(1200, 800);
        QVERIFY(HomeScreen::destinations().testsGrid);
        auto *grid = qobject_cast<TestsGridScreen *>(HomeScreen::destinations().testsGrid());
        QVERIFY(grid);
        stack.push(grid);
        stack.show();
        const bool gridShowedNothingChosen = !grid->findChild<QWidget *>("checkoutBottomBar")->isVisible();
        grid->findChild<QLineEdit *>("catalogueSearch")->setText(QStringLiteral("CBC"));
        QCOMPARE(grid->listModel()->rowCount(), 1);
        grid->toggleRow(0);
        const QString caption = text(grid, "bottomCaption");
        grid->openReview();
        auto *review = qobject_cast<ReviewOrderScreen *>(stack.top());
        QVERIFY(review);
        const QStringList shownBeneficiary{review->nameField()->text(), review->phoneField()->text(), review->addressField()->text()};
        QStringList listed;
        for (QLabel *label : review->findChildren<QLabel *>("reviewTestPrice"))
            listed << label->text();
        review->nameField()->setText(QStringLiteral("Asha Rao"));
        review->phoneField()->setText(QStringLiteral("98450 12345"));
        review->addressField()->setText(QStringLiteral("12 MG Road"));
        review->placeOrder();
        auto *payment = qobject_cast<PaymentMethodScreen *>(stack.top());
        QVERIFY(payment);
        QTest::mouseClick(payment->payButton(), Qt::LeftButton);
        QTRY_COMPARE(server().requests("POST", bookingsPath).size(), 2);

        const QJsonObject body = server().requests("POST", bookingsPath).last().json();
        QCOMPARE(body.value("doctor_id"), QJsonValue(QJsonValue::Null));
        QCOMPARE(body.value("test_ids"), QJsonValue(QJsonArray{3}));
        QCOMPARE(body.value("package_ids"), QJsonValue(QJsonArray{}));
        QCOMPARE(body.value("package_prices"), QJsonValue(QJsonObject{}));
        QCOMPARE(body.value("subtotal").toDouble(), 300.0);
        QCOMPARE(body.value("discount").toDouble(), 0.0);
        QCOMPARE(body.value("total_amount").toDouble(), 310.0);
        QCOMPARE(body.value("paid_amount").toDouble(), 0.0);
        QCOMPARE(body.value("patient_name").toString(), QStringLiteral("Asha Rao"));
        QCOMPARE(body.value("patient_phone").toString(), QStringLiteral("98450 12345"));
        QCOMPARE(body.value("address").toString(), QStringLiteral("12 MG Road"));
        QVERIFY(!body.contains("patient_id"));
        QVERIFY(!body.contains("patient_age"));
        QVERIFY(!body.contains("patient_gender"));
        QCOMPARE(body.value("visit_type").toString(), QStringLiteral("visit_home"));
        QCOMPARE(body.value("payment_mode").toString(), QStringLiteral("card"));

        // What the pages showed on the way: nothing of the wizard's either.
        QVERIFY(gridShowedNothingChosen);
        QCOMPARE(caption, QStringLiteral("1 Test Selected"));
        QCOMPARE(listed, QStringList{QStringLiteral("\u20B9300.00")});
        QCOMPARE(shownBeneficiary, (QStringList{QString(), QString(), QString()}));
        // The wizard's booking stays as it left it.
        QCOMPARE(wizard.doctor() ? wizard.doctor()->id : std::nullopt, std::optional<qint64>(7));
        QCOMPARE(wizard.selectedTests().size(), 1);
    }

    void detailContinueAddsOnce()
    {
        const TestModel lipid = test(1, "Lipid Profile", 100);
        TestDetailScreen detail(catalogue(), order(), lipid);
        QCOMPARE(text(&detail, "detailPrice"), QStringLiteral("\u20B9100.00"));
        // What the order bills for it, and nothing it does not: the order carries no tax.
        QCOMPARE(text(&detail, "detailSubTotal"), QStringLiteral("\u20B9100.00"));
        const QList<QLabel *> labels = detail.findChild<QFrame *>("detailBilling")->findChildren<QLabel *>();
        QVERIFY(std::none_of(labels.cbegin(), labels.cend(), [](const QLabel *l) {
            return l->text() == QLatin1String("Tax") || l->text() == QLatin1String("GST");
        }));
        detail.continueToReview();
        detail.continueToReview();
        QCOMPARE(order().selectedTests().size(), 1);
    }
};

QTEST_MAIN(TestUiCheckout)
#include "tst_ui_checkout.moc"
