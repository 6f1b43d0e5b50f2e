/*
 * Runs the client's invoice code against a fake server and checks what comes back: the list answer
 * and its totals, payments, the receipt's detail, and the rules and models that turn an invoice
 * into text and rows. Invoices start as JSON; some are decoded directly, others are served over a
 * faked route and read through ApiService or InvoicesProvider, so both ways in are covered. Most
 * tests come in pairs, where Qt Test runs the test once for each row its _data function adds.
 * Within a test a route can be registered again, and the later answer is the one the next request
 * gets. The last tests need no server and feed decoded invoices to the table model and its filter
 * and page proxies.
 */
#include "models/InvoiceRules.h"
#include "models/InvoicesTableModel.h"
#include "models/ListFilterProxy.h"
#include "models/ListPageProxy.h"
#include "models/ListRoles.h"
#include "providers/InvoicesProvider.h"
#include "providers/StateRegistry.h"
#include "services/UnconfirmedPayments.h"
#include "services/ApiService.h"

#include "AwaitAnswer.h"
#include "LabFixture.h"
#include "SettledPayment.h"
#include "SignedInCase.h"

#include <QJsonArray>
#include <QTest>
#include <ctime>

namespace {

// Builds one invoice as the server would send it. The fixed discount of 10 matters to the totals
// tests, where two such invoices sum to ₹20.00. The figures are written as given and need not add
// up, so a test can state a due that differs from total minus paid.
QJsonObject invoiceJson(qint64 id, double total, double paid, double due, const QString &status = QString(),
                        const QString &name = QStringLiteral("Asha Rao"), const QString &phone = QStringLiteral("9876543210"))
{
    QJsonObject inv{{"id", id},
                    {"invoice_no", QStringLiteral("INV-%1").arg(id)},
                    {"total_amount", total},
                    {"paid_amount", paid},
                    {"due_amount", due},
                    {"discount", 10},
                    {"created_at", "2025-03-05T15:07:00"},
                    {"patient", QJsonObject{{"name", name}, {"phone", phone}}}};
    // An empty status leaves the key out instead of sending an empty text, so the reader meets an
    // invoice whose status was not given at all.
    if (!status.isEmpty())
        inv.insert("status", status);
    return inv;
}

// The total is worked out as paid plus due, so the three amounts agree even for an overpaid
// invoice: paid 320 and due -20 give a total of 300.
InvoiceModel invoice(double paid, double due, const QString &status)
{
    InvoiceModel inv = *InvoiceModel::fromJson(invoiceJson(1, paid + due, paid, due, status));
    return inv;
}

} // namespace

// SignedInCase supplies server() and lab, through which the tests fake routes, look at the
// requests that were sent and stop the server. Tests that only use the rules or the models leave
// both alone.
class TestInvoices : public SignedInCase {
    Q_OBJECT

private Q_SLOTS:
    // ---- The list answer ----------------------------------------------------------------

    void listBodyShapes_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QStringList>("numbers");   // empty with readable false: no list
        QTest::addColumn<bool>("readable");
        // The same two invoices sit under a different key in each readable row, so a row fails
        // only because of where the list was looked for, not because of what is in it.
        const QJsonArray two{invoiceJson(1, 100, 0, 100), invoiceJson(2, 50, 50, 0)};
        QTest::newRow("list under data") << QJsonObject{{"data", two}} << QStringList{"INV-1", "INV-2"} << true;
        QTest::newRow("list under data.data") << QJsonObject{{"data", QJsonObject{{"data", two}}}} << QStringList{"INV-1", "INV-2"} << true;
        QTest::newRow("list under data.invoices") << QJsonObject{{"data", QJsonObject{{"invoices", two}}}} << QStringList{"INV-1", "INV-2"} << true;
        // Of 3, "x" and an invoice object only the last is read. A stray item costs itself, not
        // the whole list.
        QTest::newRow("items that are not objects are left out")
            << QJsonObject{{"data", QJsonArray{3, "x", invoiceJson(2, 50, 50, 0)}}} << QStringList{"INV-2"} << true;
        QTest::newRow("no data: the body's invoices")
            << QJsonObject{{"success", true}, {"invoices", two}} << QStringList{"INV-1", "INV-2"} << true;
        QTest::newRow("no data: the body's items") << QJsonObject{{"items", two}} << QStringList{"INV-1", "INV-2"} << true;
        QTest::newRow("list under data.items") << QJsonObject{{"data", QJsonObject{{"items", two}}}} << QStringList{"INV-1", "INV-2"} << true;
        // A body without a list must read as no answer, not as an empty list: a desk that sees an
        // empty list would take it that there are no invoices.
        QTest::newRow("no data") << QJsonObject{{"success", true}} << QStringList() << false;
        QTest::newRow("no data, no list in the body") << QJsonObject{{"success", true}, {"invoices", "none"}} << QStringList() << false;
        // Under data the list is found as data, invoices or items. Another key such as rows is not
        // searched for, even though it holds proper invoices.
        QTest::newRow("object without a list") << QJsonObject{{"data", QJsonObject{{"rows", two}}}} << QStringList() << false;
    }
    void listBodyShapes()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QStringList, numbers);
        QFETCH(bool, readable);
        const std::optional<InvoiceList> list = InvoiceList::fromBody(body);
        // The optional itself says whether a list was found. Rows that expect none end here,
        // because there is nothing to compare the numbers with.
        QCOMPARE(list.has_value(), readable);
        if (!list)
            return;
        QStringList read;
        for (const InvoiceModel &inv : list->invoices)
            read << inv.invoiceNo;
        QCOMPARE(read, numbers);
    }

    void totalsFromStatsOrSummed_data()
    {
        QTest::addColumn<QJsonValue>("stats");
        QTest::addColumn<QJsonValue>("secondDiscount");
        QTest::addColumn<QString>("collected");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("due");
        // Two invoices: paid 40 + 50, due 60 + 0, discount 10 and the second's.
        const QJsonValue ten(10);
        // A default QJsonValue is null, not undefined, so this row sends "stats": null. The sums
        // are then 40 + 50 collected, 10 + 10 discount and 60 + 0 due.
        QTest::newRow("no stats: summed") << QJsonValue() << ten << "₹90.00" << "₹20.00" << "₹60.00";
        QTest::newRow("empty stats: summed") << QJsonValue(QJsonObject()) << ten << "₹90.00" << "₹20.00" << "₹60.00";
        // Neither key names one of the three totals, so the 999 must not turn up as the money
        // collected and all three are summed from the invoices.
        QTest::newRow("stats of other figures: summed")
            << QJsonValue(QJsonObject{{"paid_amount", 999}, {"total_invoices", 2}}) << ten << "₹90.00" << "₹20.00" << "₹60.00";
        // The server's figures win over the sums even though they differ from them (5000.5 against
        // 90). The due comes as text here and is still read as 750.25.
        QTest::newRow("server totals")
            << QJsonValue(QJsonObject{{"total_collected", 5000.5}, {"total_discount", 120}, {"total_due", "750.25"}}) << ten
            << "₹5,000.50" << "₹120.00" << "₹750.25";
        // The fallback works for each total by itself: the due is the server's 1, while collected
        // and discount still come from the invoices.
        QTest::newRow("one server total, the rest summed")
            << QJsonValue(QJsonObject{{"total_due", 1}}) << ten << "₹90.00" << "₹20.00" << "₹1.00";
        QTest::newRow("unreadable total: summed")
            << QJsonValue(QJsonObject{{"total_collected", "lots"}, {"total_due", QJsonValue::Null}}) << ten << "₹90.00" << "₹20.00"
            << "₹60.00";
        // A total below 0 is not taken from the server; the sum of 60 is shown in its place.
        QTest::newRow("negative server total: summed")
            << QJsonValue(QJsonObject{{"total_due", -60}}) << ten << "₹90.00" << "₹20.00" << "₹60.00";
        // A discount given that cannot be read leaves the discount total not known, never
        // the other invoice's alone.
        QTest::newRow("a discount not known: its total not known")
            << QJsonValue() << QJsonValue("ten") << "₹90.00" << "---" << "₹60.00";
        // The server's 25 does not depend on the invoices, so one unreadable discount among them
        // does not make this total unknown.
        QTest::newRow("a discount not known, the server's total stands")
            << QJsonValue(QJsonObject{{"total_discount", 25}}) << QJsonValue("ten") << "₹90.00" << "₹25.00" << "₹60.00";
    }
    void totalsFromStatsOrSummed()
    {
        QFETCH(QJsonValue, stats);
        QFETCH(QJsonValue, secondDiscount);
        // Only the second invoice's discount is swapped. The first keeps its 10, which is the
        // figure that would wrongly show as the total if an unreadable discount were just skipped.
        QJsonObject second = invoiceJson(2, 50, 50, 0);
        second.insert("discount", secondDiscount);
        QJsonObject body{{"success", true}, {"data", QJsonArray{invoiceJson(1, 100, 40, 60), second}}};
        // Only an undefined value leaves the key out of the body; a null is inserted and sent as
        // null.
        if (!stats.isUndefined())
            body.insert("stats", stats);
        server().onJson("GET", "/api/pathology/invoices", 200, body);
        const ApiAnswer<InvoiceList> answer = waitForAnswer(ApiService::loadInvoiceList());
        QVERIFY2(answer.ok(), qPrintable(answer.error()));
        QTEST(answer.value().totals.collected.text(), "collected");
        QTEST(answer.value().totals.discount.text(), "discount");
        QTEST(answer.value().totals.due.text(), "due");
        // The decoded answer reads the same.
        QCOMPARE(InvoiceList::fromBody(body)->totals, answer.value().totals);
    }

    // The due total adds what each invoice owes: money paid beyond an invoice's total is
    // that patient's credit, never a smaller debt of the others. A due not known still
    // leaves the sum not known.
    void dueTotalAddsOnlyWhatIsOwed_data()
    {
        QTest::addColumn<QJsonArray>("invoices");
        QTest::addColumn<QString>("due");
        // Without "due_amount" the due is worked out from the total and what was paid.
        const auto worked = [](qint64 id, double total, double paid) {
            // With due_amount removed the reader has to derive the due: a total of 300 with 340
            // paid gives -40, which is a credit of 40.
            QJsonObject inv = invoiceJson(id, total, paid, 0);
            inv.remove("due_amount");
            return inv;
        };
        // Both the due and the total are made unreadable. With a readable total the due could
        // still be worked out from it, and the row would no longer test a due that is not known.
        QJsonObject unreadable = invoiceJson(3, 200, 0, 0);
        unreadable.insert("due_amount", "two hundred");
        unreadable.insert("total_amount", "two hundred");
        // The derived -40 counts as 0 in the sum, so the total stays 100. Adding it as it stands
        // would show 60 and hide part of what the first patient owes.
        QTest::newRow("₹100 due beside ₹40 paid beyond")
            << QJsonArray{invoiceJson(1, 100, 0, 100), worked(2, 300, 340)} << "₹100.00";
        QTest::newRow("the overpaid invoice first") << QJsonArray{worked(2, 300, 340), invoiceJson(1, 100, 0, 100)} << "₹100.00";
        QTest::newRow("only an overpaid invoice") << QJsonArray{worked(2, 300, 340)} << "₹0.00";
        QTest::newRow("paid exactly") << QJsonArray{worked(2, 300, 300), invoiceJson(1, 100, 40, 60)} << "₹60.00";
        // A due stated below 0 with no paid amount is a credit: never the whole bill.
        QJsonObject credit = invoiceJson(4, 1000, 0, -200);
        // Without a paid amount the stated -200 is all there is to go by. It adds 0, leaving the
        // other invoice's 60; taking the whole bill as owed would give 1,060.
        credit.remove("paid_amount");
        QTest::newRow("a stated credit and no paid amount") << QJsonArray{credit, invoiceJson(1, 100, 40, 60)} << "₹60.00";
        // One due that is not known makes the whole total not known, although the other two would
        // give 100 by themselves.
        QTest::newRow("an overpaid invoice beside a due not known")
            << QJsonArray{worked(2, 300, 340), invoiceJson(1, 100, 0, 100), unreadable} << "---";
    }
    void dueTotalAddsOnlyWhatIsOwed()
    {
        QFETCH(QJsonArray, invoices);
        server().onJson("GET", "/api/pathology/invoices", 200, QJsonObject{{"success", true}, {"data", invoices}});
        const ApiAnswer<InvoiceList> answer = waitForAnswer(ApiService::loadInvoiceList());
        QVERIFY2(answer.ok(), qPrintable(answer.error()));
        QTEST(answer.value().totals.due.text(), "due");
    }

    // A discount or tax nobody gave is none; one given that does not read as an amount is
    // not known, and so is the subtotal worked out from it. Read alike from the decoded
    // object and from the walk over the answer text.
    void discountAndTaxNotKnown_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("subtotal");
        const QJsonObject base{{"id", 4}, {"total_amount", 900}, {"paid_amount", 0}};
        // Copies base before adding the row's fields, so no row sees the fields of another. A
        // field given here replaces one of the same name in base.
        const auto with = [&base](std::initializer_list<std::pair<const char *, QJsonValue>> fields) {
            QJsonObject json = base;
            for (const auto &[key, value] : fields)
                json.insert(QLatin1String(key), value);
            return json;
        };
        const QJsonValue null(QJsonValue::Null);
        QTest::newRow("neither given: none") << base << "₹0.00" << "₹0.00" << "₹900.00";
        // The subtotal is the total with the discount put back and the tax taken off: 900 + 100 -
        // 18 = 982. The tax comes as text and reads as 18.
        QTest::newRow("both given") << with({{"discount", 100}, {"tax", "18"}}) << "₹100.00" << "₹18.00" << "₹982.00";
        // A comma makes the text unreadable instead of being dropped. Reading "1,00" as 100 or as
        // 1 would be a guess, and the subtotal built on it would be one too.
        QTest::newRow("discount as grouped text") << with({{"discount", "1,00"}}) << "---" << "₹0.00" << "---";
        QTest::newRow("discount null") << with({{"discount", null}}) << "---" << "₹0.00" << "---";
        QTest::newRow("discount negative") << with({{"discount", -50}}) << "---" << "₹0.00" << "---";
        QTest::newRow("tax a word") << with({{"tax", "GST"}}) << "₹0.00" << "---" << "---";
        // The booking's discount is used when the invoice has none of its own. Since one was given
        // there but cannot be read, the result is not known instead of ₹0.00.
        QTest::newRow("the booking's discount not readable")
            << with({{"booking", QJsonObject{{"id", 41}, {"discount", "ten"}}}}) << "---" << "₹0.00" << "---";
        // A booking that is present but says nothing of a discount counts as none given, so the
        // figures match those of the base row.
        QTest::newRow("the booking gives none") << with({{"booking", QJsonObject{{"id", 41}}}}) << "₹0.00" << "₹0.00"
                                                << "₹900.00";
        // The invoice's own null would read as not known, but the booking's 50 fills in for it, so
        // the subtotal is 900 + 50 = 950.
        QTest::newRow("own null, the booking's stands")
            << with({{"discount", null}, {"booking", QJsonObject{{"id", 41}, {"discount", 50}}}}) << "₹50.00" << "₹0.00"
            << "₹950.00";
        // The tests' prices give the subtotal without the discount.
        QTest::newRow("discount not known, tests priced")
            << with({{"discount", "n/a"}, {"tests", QJsonArray{QJsonObject{{"id", 1}, {"name", "CBC"}, {"price", 300}}}}})
            << "---" << "₹0.00" << "₹300.00";
    }
    void discountAndTaxNotKnown()
    {
        QFETCH(QJsonObject, json);
        // The first of the two readings: the object is decoded directly. The second comes from
        // serving the same JSON as a one-item list and loading it, so a difference between the two
        // readers fails the test.
        const std::optional<InvoiceModel> decoded = InvoiceModel::fromJson(json);
        QVERIFY(decoded);
        server().onJson("GET", "/api/pathology/invoices", 200, QJsonObject{{"success", true}, {"data", QJsonArray{json}}});
        const ApiAnswer<InvoiceList> answer = waitForAnswer(ApiService::loadInvoiceList());
        QVERIFY2(answer.ok(), qPrintable(answer.error()));
        // Checked before first() is called below, which needs a list that is not empty.
        QCOMPARE(answer.value().invoices.size(), 1);
        // Both readings are held to the same expected texts. The total is checked as well, to show
        // that an unreadable discount or tax does not spoil the total beside it.
        for (const InvoiceModel &inv : {*decoded, answer.value().invoices.first()}) {
            QTEST(inv.discount.text(), "discount");
            QTEST(inv.tax.text(), "tax");
            QTEST(inv.subtotal.text(), "subtotal");
            QCOMPARE(inv.totalAmount.text(), QStringLiteral("₹900.00"));
        }
    }

    void listRequestCarriesSearchAndStatus_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("query");
        // An empty search is left out of the query instead of being sent as "search=".
        QTest::newRow("due tab") << "" << "due" << "status=due";
        QTest::newRow("all sends no status") << "asha" << "all" << "search=asha";
        // The spaces around the text are kept and sent as plus signs. The ampersand has to become
        // %26, or the server would read it as the start of another parameter.
        QTest::newRow("search as typed, encoded") << " a&b " << "paid" << "search=+a%26b+&status=paid";
    }
    void listRequestCarriesSearchAndStatus()
    {
        QFETCH(QString, search);
        QFETCH(QString, status);
        QFETCH(QString, query);
        server().onJson("GET", "/api/pathology/invoices", 200, QJsonObject{{"data", QJsonArray()}});
        QVERIFY(waitForAnswer(ApiService::loadInvoiceList(search, status)).ok());
        const auto sent = server().requests("GET", "/api/pathology/invoices");
        // Exactly one request must have gone out, so the query compared next is the one this load
        // sent.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query, query);
    }

    void failedReloadKeepsTheList()
    {
        InvoicesProvider &provider = StateRegistry::instance().invoices();
        server().onJson("GET", "/api/pathology/invoices", 200,
                        QJsonObject{{"success", true}, {"data", QJsonArray{invoiceJson(1, 100, 40, 60)}}});
        // fetchInvoices is a coroutine; waitFor keeps the event loop running until it ends, so the
        // provider's state is ready to be read on the next line.
        QCoro::waitFor(provider.fetchInvoices(QString(), QStringLiteral("all")));
        QCOMPARE(provider.invoices().size(), 1);
        QCOMPARE(provider.totals().due, Money::ofRupees(60));

        // From here on the same route fails. The reload also asks for another tab, so the list
        // that is kept belongs to the earlier request for "all".
        server().onJson("GET", "/api/pathology/invoices", 500, QJsonObject{{"message", "Database is down"}});
        QCoro::waitFor(provider.fetchInvoices(QString(), QStringLiteral("due")));
        QCOMPARE(provider.invoices().size(), 1);
        QCOMPARE(provider.totals().due, Money::ofRupees(60));
        // The failure is reported beside the kept list, in the server's own words, and hasLoaded
        // stays true. A view can therefore show the old rows and the error together.
        QVERIFY(provider.loadError().has_value());
        QCOMPARE(*provider.loadError(), QStringLiteral("Database is down"));
        QVERIFY(provider.hasLoaded());
    }

    // A payment whose outcome is not known stays remembered for its invoice while the
    // list shows the figures the desk saw when it sent it (the server has not stored it
    // yet), and is settled by a load whose figures for that invoice moved. A load that
    // failed, or one without the invoice, settles nothing.
    void listLoadSettlesAPaymentNotConfirmed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonArray>("rows");
        QTest::addColumn<bool>("remembered");
        // Paid 300 and due 220 are what the desk saw before sending its 220, so this load says
        // nothing about whether the payment arrived.
        QTest::newRow("the same figures") << 200 << QJsonArray{invoiceJson(2, 520, 300, 220), invoiceJson(3, 50, 0, 50)} << true;
        // Paid went from 300 to 520 and due from 220 to 0. The figures moved, so the payment no
        // longer needs remembering.
        QTest::newRow("the payment stored") << 200 << QJsonArray{invoiceJson(2, 520, 520, 0)} << false;
        QTest::newRow("another invoice moved") << 200 << QJsonArray{invoiceJson(2, 520, 300, 220), invoiceJson(3, 50, 50, 0)} << true;
        QTest::newRow("the invoice not in the list") << 200 << QJsonArray{invoiceJson(3, 50, 50, 0)} << true;
        // The body carries the moved figures that would settle the payment, but with status 500
        // they do not count.
        QTest::newRow("the load failed") << 500 << QJsonArray{invoiceJson(2, 520, 520, 0)} << true;
    }
    void listLoadSettlesAPaymentNotConfirmed()
    {
        QFETCH(int, status);
        QFETCH(QJsonArray, rows);
        QFETCH(bool, remembered);
        using Unconfirmed = UnconfirmedPayments;
        InvoicesProvider &provider = StateRegistry::instance().invoices();
        const QJsonArray before{invoiceJson(2, 520, 300, 220), invoiceJson(3, 50, 0, 50)};
        server().onJson("GET", "/api/pathology/invoices", 200, QJsonObject{{"success", true}, {"data", before}});
        // This load has to come first: the payment is prepared from the invoice the provider
        // holds, and the figures it shows now are the ones later loads are compared with.
        QCoro::waitFor(provider.fetchInvoices(QString(), QStringLiteral("all")));
        const std::optional<InvoiceModel> invoice = provider.invoice(2);
        QVERIFY(invoice);
        const QJsonObject body{{"amount", 220}, {"payment_mode", "upi"}};
        const auto subject = Unconfirmed::Subject::ofInvoice(*invoice);
        // Keeps the payment together with the figures seen when it was sent. Without them a later
        // load could not tell an invoice that has moved from one that has not.
        const Unconfirmed::Payment sent = Unconfirmed::prepare(Unconfirmed::Route::invoice, RecordId::of(2), subject, body, Money::ofRupees(220), "upi", QString(),
                                                               Unconfirmed::figuresOf(*invoice));
        // Settling with an unknown outcome is what leaves the payment remembered. The second load
        // then decides whether it stays so.
        Unconfirmed::settle(sent, WriteOutcome::unknownOutcome());

        server().onJson("GET", "/api/pathology/invoices", status, QJsonObject{{"success", status == 200}, {"data", rows}});
        QCoro::waitFor(provider.fetchInvoices(QString(), QStringLiteral("all")));
        // Counts the payments still remembered for this invoice: one when nothing settled it, none
        // once its figures moved.
        QCOMPARE(Unconfirmed::of(subject).size(), remembered ? 1 : 0);
    }

    // ---- Payments -----------------------------------------------------------------------

    void paymentBodyIsRoundedToPaise_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("sent");
        QTest::newRow("cash 250") << 250.0 << "cash" << 250.0;
        // 99.999 rupees are 9,999.9 paise, which round to 10,000 paise, so 100.0 is sent. In the
        // next row 1,000.4 paise round down to 1,000, which is 10.0.
        QTest::newRow("upi 99.999 rounds up") << 99.999 << "upi" << 100.0;
        QTest::newRow("card 10.004 rounds down") << 10.004 << "card" << 10.0;
    }
    void paymentBodyIsRoundedToPaise()
    {
        QFETCH(double, amount);
        QFETCH(QString, mode);
        QFETCH(double, sent);
        server().onJson("POST", "/api/pathology/invoices/{id}/payment", 200, QJsonObject{{"success", true}});
        const auto answer = QCoro::waitFor(payInvoice(*RecordId::of(7), {Money::ofRupees(amount), mode}));
        const auto requests = server().requests("POST", "/api/pathology/invoices/7/payment");
        QCOMPARE(requests.size(), 1);
        // The whole body is compared, so an extra field would fail the test as well as a wrong
        // amount.
        QCOMPARE(requests.first().json(), (QJsonObject{{"amount", sent}, {"payment_mode", mode}}));
        // The answer reports the rounded amount, the one that was sent, and not the one typed: for
        // 99.999 it says 100.
        QCOMPARE(answer.payment.amount.rupeesIfKnown(), std::optional<double>(sent));
        QVERIFY(answer.outcome.done());
    }

    // A 2xx is done only when its body does not say otherwise.
    void paymentOutcomeByAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        using K = WriteOutcome::Kind;
        const QByteArray json = "application/json";
        const QByteArray refusal = R"({"success": false, "message": "Too much"})";
        // The message column is empty unless the payment was refused. A reason is passed on only
        // when the server is known to have turned the payment down.
        QTest::newRow("200 success") << 200 << QByteArray(R"({"success": true})") << json << int(K::Done) << "";
        QTest::newRow("201 created") << 201 << QByteArray("{}") << json << int(K::Done) << "";
        QTest::newRow("204 no content") << 204 << QByteArray() << json << int(K::Done) << "";
        QTest::newRow("200 saying it failed is refused") << 200 << refusal << json << int(K::Refused) << "Too much";
        // The reason may come under "error" instead of "message" and is shown just the same.
        QTest::newRow("200 failed, reason as error")
            << 200 << QByteArray(R"({"success": false, "error": "Invoice is closed"})") << json << int(K::Refused) << "Invoice is closed";
        // A login page from some gateway can answer 200 without the payment having reached the
        // server. It is not JSON, so it proves neither success nor refusal.
        QTest::newRow("200 HTML page is not known")
            << 200 << QByteArray("<html><body>Gateway login</body></html>") << QByteArray("text/html") << int(K::Unknown) << "";
        QTest::newRow("422 refused with its reason") << 422 << refusal << json << int(K::Refused) << "Too much";
        // A redirect is neither a success nor a refusal, so the outcome is left as not known.
        QTest::newRow("302 never reached it") << 302 << QByteArray() << json << int(K::Unknown) << "";
        // The body is the same refusal as in the 422 row, yet with a 5xx it does not count as one
        // and its message is not passed on. Calling this refused would invite a second payment for
        // one that may have been stored.
        QTest::newRow("500 may have taken it") << 500 << refusal << json << int(K::Unknown) << "";
        QTest::newRow("503 may have taken it") << 503 << refusal << json << int(K::Unknown) << "";
    }
    void paymentOutcomeByAnswer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        server().on("POST", "/api/pathology/invoices/{id}/payment", FakeResponse::raw(status, body, type));
        const auto answer = QCoro::waitFor(payInvoice(*RecordId::of(3), {Money::ofRupees(50), QStringLiteral("cash")}));
        QCOMPARE(int(answer.outcome.kind), outcome);
        QCOMPARE(answer.outcome.message, message);
        // Whatever the outcome, the answer still carries the payment it is about, so a caller can
        // tell which amount was refused or left open.
        QCOMPARE(answer.payment.amount.rupeesIfKnown(), std::optional<double>(50.0));
    }

    // A payment of an amount nobody knows never reaches the server, not even as 0.
    void paymentOfAnAmountNotKnownIsNotSent()
    {
        // The route would accept the payment, so a refusal can only come from the client itself.
        // The empty request list at the end confirms that nothing was sent.
        server().onJson("POST", "/api/pathology/invoices/{id}/payment", 200, QJsonObject{{"success", true}});
        const auto answer = QCoro::waitFor(payInvoice(*RecordId::of(7), {Money::notKnown(), QStringLiteral("cash")}));
        QVERIFY(answer.outcome.refused());
        QCOMPARE(answer.outcome.message, QStringLiteral("Please enter a valid payment amount."));
        QVERIFY(!answer.payment.amount.known());
        QVERIFY(server().requests("POST", "/api/pathology/invoices/7/payment").isEmpty());
    }

    void paymentWithoutAnswerIsUnknown()
    {
        // With the server gone no answer arrives at all. That must read as unknown, not as
        // refused, because a missing answer does not tell whether the payment was taken.
        lab->stopServer();
        const auto answer = QCoro::waitFor(payInvoice(*RecordId::of(3), {Money::ofRupees(50), QStringLiteral("cash")}));
        QVERIFY(answer.outcome.unknown());
    }

    // ---- The receipt's detail -----------------------------------------------------------

    void detailFallsBackToAMarkedStoredCopy()
    {
        // The lab's branding is sent beside the invoice, not inside it, and the load has to join
        // the two: labName comes from lab_branding.
        QJsonObject detail = invoiceJson(8, 300, 0, 300, "unpaid");
        server().onJson("GET", "/api/pathology/invoices/{id}", 200,
                        QJsonObject{{"success", true},
                                    {"data", QJsonObject{{"invoice", detail}, {"lab_branding", QJsonObject{{"name", "Sunrise Labs"}}}}}});
        // This good load has to come before the failing one, because it leaves the copy that the
        // second load falls back to.
        auto answer = waitForAnswer(ApiService::loadReceiptInvoice(*RecordId::of(8)));
        QVERIFY2(answer.ok(), qPrintable(answer.error()));
        QVERIFY(!answer.value().stored);
        QCOMPARE(answer.value().invoice.status, PaymentStatus::unpaid);
        QCOMPARE(answer.value().invoice.labName, std::optional<QString>(QStringLiteral("Sunrise Labs")));

        // The route fails: the copy of the last good answer, said to be one.
        server().onJson("GET", "/api/pathology/invoices/{id}", 500, QJsonObject{{"message", "Database is down"}});
        answer = waitForAnswer(ApiService::loadReceiptInvoice(*RecordId::of(8)));
        QVERIFY2(answer.ok(), qPrintable(answer.error()));
        // The stored flag is what tells the copy from a fresh answer. The load counts as ok in
        // both cases, so a caller that looks only at ok() would not notice that the figures may be
        // old.
        QVERIFY(answer.value().stored);
        QCOMPARE(answer.value().invoice.status, PaymentStatus::unpaid);
        QCOMPARE(answer.value().invoice.dueAmount.rupees(), 300.0);

        // No copy of another invoice: nothing to show.
        QVERIFY(!waitForAnswer(ApiService::loadReceiptInvoice(*RecordId::of(9))).ok());
    }

    // ---- Rules --------------------------------------------------------------------------

    void amountText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("amount");
        QTest::newRow("plain") << "250" << std::optional<double>(250);
        QTest::newRow("spaces around") << "  250  " << std::optional<double>(250);
        QTest::newRow("decimals") << "99.999" << std::optional<double>(99.999);
        // Parsing only decides whether the text is a number. Whether the amount may be paid is a
        // separate question, so -10 reads as -10.
        QTest::newRow("negative reads, is not above 0") << "-10" << std::optional<double>(-10);
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("letters") << "abc" << std::optional<double>();
        // Grouped text is refused, not read as 1 or 1200. The optional stays empty, which keeps
        // unreadable text apart from a typed 0.
        QTest::newRow("thousands separator") << "1,200" << std::optional<double>();
        QTest::newRow("currency sign") << "\u20B9250" << std::optional<double>();
        QTest::newRow("exponent") << "1e3" << std::optional<double>();
    }
    void amountText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, amount);
        QCOMPARE(InvoiceRules::parseAmount(text), amount);
    }

    void dateTexts_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("shortDate");
        // The hour after midnight is written as 12 AM, not 0. The table pads the day to two digits
        // (05 Mar) while the card does not (5 Mar).
        QTest::newRow("just after midnight") << QDateTime(QDate(2025, 3, 5), QTime(0, 5)) << "05 Mar 2025" << "5 Mar 2025"
                                             << "05 Mar 2025, 12:05 AM" << "05/03/2025";
        // The hour after noon stays 12 and turns to PM; taking 12 off each hour from noon on would
        // give 0:30 PM.
        QTest::newRow("half past noon") << QDateTime(QDate(2024, 12, 25), QTime(12, 30)) << "25 Dec 2024" << "25 Dec 2024"
                                        << "25 Dec 2024, 12:30 PM" << "25/12/2024";
        QTest::newRow("morning, no leading zero on the hour") << QDateTime(QDate(2025, 1, 9), QTime(9, 7)) << "09 Jan 2025"
                                                              << "9 Jan 2025" << "09 Jan 2025, 9:07 AM" << "09/01/2025";
        // A default QDateTime is not valid, and all four forms show it as dashes instead of an
        // empty or made-up date.
        QTest::newRow("unknown date") << QDateTime() << "---" << "---" << "---" << "---";
    }
    void dateTexts()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, table);
        QFETCH(QString, card);
        QFETCH(QString, receipt);
        QFETCH(QString, shortDate);
        QCOMPARE(InvoiceRules::tableDate(when), table);
        QCOMPARE(InvoiceRules::cardDate(when), card);
        QCOMPARE(InvoiceRules::dateTime12(when), receipt);
        QCOMPARE(InvoiceRules::shortDate(when), shortDate);
    }

    // A desk in India (UTC+05:30): 20:00 UTC is already the next day there.
    void zonedTimesReadOnThisClock()
    {
        // Keeps the present zone so it can be put back. TZ belongs to the whole process, and the
        // tests that run after this one would otherwise read their times in another zone.
        const QByteArray zone = qgetenv("TZ");
        // In the POSIX form of TZ the sign is turned round: "IST-5:30" means a zone 5 hours 30
        // minutes ahead of UTC. tzset then makes the C library take up the new value.
        qputenv("TZ", "IST-5:30");
        tzset();
        const QDateTime utc(QDate(2025, 3, 4), QTime(20, 0), Qt::UTC);
        // The texts are worked out now but compared only after the zone is restored. A failing
        // QCOMPARE returns from the function at once, and the changed zone would then stay in
        // force. 20:00 UTC plus 5:30 is 1:30 on 5 March.
        const QString table = InvoiceRules::tableDate(utc), card = InvoiceRules::cardDate(utc),
                      receipt = InvoiceRules::dateTime12(utc), shortDate = InvoiceRules::shortDate(utc);
        // A QDateTime built without a zone is local time already, so it must not be shifted: 20:00
        // on 4 March stays 8:00 PM that day.
        const QString unzoned = InvoiceRules::dateTime12(QDateTime(QDate(2025, 3, 4), QTime(20, 0)));
        // qgetenv gives a null array when the variable is not set and an empty one when it is set
        // to nothing. Only the first may be unset again.
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        QCOMPARE(table, QStringLiteral("05 Mar 2025"));
        QCOMPARE(card, QStringLiteral("5 Mar 2025"));
        QCOMPARE(receipt, QStringLiteral("05 Mar 2025, 1:30 AM"));
        QCOMPARE(shortDate, QStringLiteral("05/03/2025"));
        QCOMPARE(unzoned, QStringLiteral("04 Mar 2025, 8:00 PM"));
    }

    // Every view writes an amount one way, grouped, to the paisa as it is held, even at
    // the money limit; the receipt keeps its "INR" form. The views that write the bare
    // figure, or whole rupees (halves away from zero, either way), write it from the
    // same paise.
    void moneyTexts_data()
    {
        QTest::addColumn<qint64>("paise");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("bare");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("wholeGrouped");
        // 123450 paise are 1,234.50 rupees. In whole rupees the half goes up to 1235, while the
        // other forms keep the 50 paise.
        QTest::newRow("grouped") << qint64(123450) << "\u20B91,234.50" << "1234.50" << "INR 1234.50" << "\u20B91234.50"
                                 << "\u20B91235" << "\u20B91,235";
        QTest::newRow("a paisa") << qint64(1) << "\u20B90.01" << "0.01" << "INR 0.01" << "\u20B90.01" << "\u20B90"
                                 << "\u20B90";
        QTest::newRow("below half a rupee") << qint64(1249) << "\u20B912.49" << "12.49" << "INR 12.49" << "\u20B912.49"
                                            << "\u20B912" << "\u20B912";
        QTest::newRow("zero") << qint64(0) << "\u20B90.00" << "0.00" << "INR 0.00" << "\u20B90.00" << "\u20B90" << "\u20B90";
        // The views put a true minus sign before the currency sign, while the plain and receipt
        // forms use the ordinary hyphen. The half goes away from zero here too: -20.50 becomes
        // -21, not -20.
        QTest::newRow("a difference below 0") << qint64(-2050) << "\u2212\u20B920.50" << "-20.50" << "INR -20.50"
                                              << "\u2212\u20B920.50" << "\u2212\u20B921" << "\u2212\u20B921";
        // Rounding carries through all the digits: 999,999,999.99 becomes 1,000,000,000 in whole
        // rupees. Groups are of three digits throughout, also for amounts in crores.
        QTest::newRow("crores to the paisa") << qint64(99999999999) << "\u20B9999,999,999.99" << "999999999.99"
                                             << "INR 999999999.99" << "\u20B9999999999.99" << "\u20B91000000000"
                                             << "\u20B91,000,000,000";
        // 100,000,000,000,000 paise are a million million rupees. The paise come in as a whole
        // 64-bit number, so the texts must be exact to the last digit here as well.
        QTest::newRow("the money limit") << qint64(100000000000000) << "\u20B91,000,000,000,000.00" << "1000000000000.00"
                                         << "INR 1000000000000.00" << "\u20B91000000000000.00" << "\u20B91000000000000"
                                         << "\u20B91,000,000,000,000";
    }
    void moneyTexts()
    {
        QFETCH(qint64, paise);
        const Money amount = Money::ofPaise(paise);
        QTEST(amount.text(), "text");
        QTEST(amount.text(Money::Grouping::none), "bare");
        QTEST(amount.wholeText(Money::Grouping::none), "whole");
        QTEST(amount.wholeText(Money::Grouping::thousands), "wholeGrouped");
        // A default Money is an amount not known, which is not the same as zero: it reads as
        // dashes, where zero paise read as ₹0.00.
        QCOMPARE(Money().wholeText(Money::Grouping::none), QStringLiteral("---"));
        QTEST(amount.plainText(), "plain");
        QTEST(InvoiceRules::inr(amount), "receipt");
        QCOMPARE(Money().text(), QStringLiteral("---"));
        QCOMPARE(InvoiceRules::inr(Money()), QStringLiteral("---"));
    }

    // Each view keeps its own words and thresholds.
    void statusWords_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("breakdown");
        QTest::addColumn<QString>("receipt");
        // One invoice, three words: the table and the breakdown see the 100 already paid and say
        // PARTIAL, while the card says DUE and the receipt UNPAID.
        QTest::newRow("due with a payment") << "due" << 100.0 << 50.0 << "PARTIAL" << "DUE" << "PARTIAL" << "UNPAID";
        // Half a paisa is too little for the table and the breakdown to call it owed, but the card
        // and the receipt still do. Giving all views one threshold would break this row.
        QTest::newRow("due of half a paisa") << "due" << 0.0 << 0.005 << "PAID" << "DUE" << "PAID" << "UNPAID";
        QTest::newRow("partial settled") << "partial" << 500.0 << 0.0 << "PAID" << "PAID" << "PAID" << "FULL PAID";
        // Here the breakdown goes by the money: nothing paid and 500 due is DUE. The other three
        // keep to the server's "partial".
        QTest::newRow("partial without payment") << "partial" << 0.0 << 500.0 << "PARTIAL" << "PARTIAL" << "DUE" << "PARTIAL";
        QTest::newRow("paid in capitals") << "PAID" << 300.0 << 0.0 << "PAID" << "PAID" << "PAID" << "FULL PAID";
        // The server still says due, but with a due of -20 nothing is owed, and all four views
        // show the invoice as paid.
        QTest::newRow("overpaid") << "due" << 320.0 << -20.0 << "PAID" << "PAID" << "PAID" << "FULL PAID";
        QTest::newRow("unpaid") << "unpaid" << 0.0 << 200.0 << "UNPAID" << "DUE" << "DUE" << "UNPAID";
    }
    void statusWords()
    {
        QFETCH(QString, status);
        QFETCH(double, paid);
        QFETCH(double, due);
        const InvoiceModel inv = invoice(paid, due, status);
        QTEST(InvoiceRules::tableStatus(inv).word, "table");
        QTEST(InvoiceRules::cardStatus(inv).word, "card");
        QTEST(InvoiceRules::breakdownStatus(inv).word, "breakdown");
        QTEST(InvoiceRules::receiptStatus(inv).word, "receipt");
        // Each view paints its word in the tone the word says: settled green, part paid
        // amber, owed red.
        const auto toneOf = [](const QString &word) {
            // UNPAID also ends in PAID, so it has to be taken out before the ending can stand for
            // settled. The ending is used because the receipt says FULL PAID where the others say
            // PAID.
            return word.endsWith(QLatin1String("PAID")) && word != QLatin1String("UNPAID") ? Tone::success
                   : word == QLatin1String("PARTIAL")                                     ? Tone::warning
                                                                                          : Tone::danger;
        };
        for (const InvoiceRules::Status &shown : {InvoiceRules::tableStatus(inv), InvoiceRules::cardStatus(inv),
                                                  InvoiceRules::breakdownStatus(inv), InvoiceRules::receiptStatus(inv)})
            QCOMPARE(shown.tone, toneOf(shown.word));
    }

    // An amount that could not be read is never a settled invoice: every view says
    // NOT KNOWN, the figures "---", payment stays offered and only "All" lists it.
    void dueNotKnownIsNeverSettled_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("paid");
        const QJsonObject base{{"id", 4}, {"invoice_no", "INV-4"}, {"patient", QJsonObject{{"name", "Asha Rao"}}}};
        const auto with = [&base](std::initializer_list<std::pair<const char *, QJsonValue>> fields) {
            QJsonObject json = base;
            for (const auto &[key, value] : fields)
                json.insert(QLatin1String(key), value);
            return json;
        };
        // The commas make both the due and the total unreadable, so there is nothing to work the
        // due out from. The paid amount of 0 does read and is shown as ₹0.00.
        QTest::newRow("due and total as text the reader refuses")
            << with({{"total_amount", "1,200.00"}, {"paid_amount", 0}, {"due_amount", "1,200.00"}}) << "---" << "\u20B90.00";
        QTest::newRow("unreadable due, server says due")
            << with({{"paid_amount", 0}, {"due_amount", "1,200.00"}, {"status", "due"}}) << "---" << "\u20B90.00";
        // The server's word "paid" is not enough to settle an invoice without amounts. A paid
        // amount nobody gave reads as ₹0.00, unlike one that was given but cannot be read, as in
        // the next row.
        QTest::newRow("no amounts, server says paid") << with({{"status", "paid"}}) << "---" << "\u20B90.00";
        // The due would be 1,200 less the paid amount, but that one cannot be read. Taking it as 0
        // would show the full 1,200 as owed by someone who may have paid most of it.
        QTest::newRow("unreadable paid amount: due not derived")
            << with({{"total_amount", 1200}, {"paid_amount", "1,000.00"}}) << "\u20B91,200.00" << "---";
    }
    void dueNotKnownIsNeverSettled()
    {
        QFETCH(QJsonObject, json);
        const std::optional<InvoiceModel> read = InvoiceModel::fromJson(json);
        QVERIFY(read);
        const InvoiceModel &inv = *read;
        QVERIFY(!inv.dueAmount.known());
        QVERIFY(!inv.isPaid());
        for (const auto &word : {InvoiceRules::tableStatus(inv).word, InvoiceRules::cardStatus(inv).word,
                                 InvoiceRules::breakdownStatus(inv).word, InvoiceRules::receiptStatus(inv).word})
            QCOMPARE(word, QStringLiteral("NOT KNOWN"));

        InvoicesTableModel model;
        model.setRows({inv});
        QCOMPARE(model.index(0, InvoicesTableModel::Status).data(ListRoles::PillText).toString(), QStringLiteral("NOT KNOWN"));
        QCOMPARE(model.index(0, InvoicesTableModel::Due).data().toString(), QStringLiteral("---"));
        // Neither settled (success) nor owing (danger): the quiet tone.
        QCOMPARE(model.index(0, InvoicesTableModel::Due).data(ListRoles::Tone).value<Tone>(), Tone::neutral);
        QTEST(model.index(0, InvoicesTableModel::NetPayable).data().toString(), "net");
        QTEST(model.index(0, InvoicesTableModel::Paid).data().toString(), "paid");
        // Payment stays on offer because the invoice may well be owed; hiding it would treat the
        // unknown due as settled.
        QVERIFY(model.index(0, 0).data(InvoicesTableModel::ActionsRole).toStringList().contains(QStringLiteral("pay")));

        ListFilterProxy filter;
        filter.setSourceModel(&model);
        // The invoice shows under "all" but under neither "due" nor "paid", since putting it in
        // one of those would claim something about its due.
        for (const auto &[tab, rows] : {std::pair{"all", 1}, std::pair{"due", 0}, std::pair{"paid", 0}}) {
            filter.setFilter(QString(), QString::fromLatin1(tab));
            QCOMPARE(filter.rowCount(), rows);
        }

        // A sum that takes it in is not known either, unless the server gives the figure.
        const InvoiceModel known = invoice(40, 60, QStringLiteral("partial"));
        // The known invoice owes 60, but the sum with the other is not known. Summed by itself it
        // is known, and the server's total_due of 500 stands even with the unknown invoice in the
        // list.
        QVERIFY(!InvoiceTotals::summed({known, inv}).due.known());
        QVERIFY(InvoiceTotals::summed({known}).due.known());
        QVERIFY(InvoiceTotals::fromStats(QJsonObject{{"total_due", 500}}, {known, inv}).due.known());
    }

    void overpaymentIsACredit()
    {
        InvoicesTableModel model;
        // The first invoice has 320 paid on a total of 300, the second owes its full 200. The due
        // cell shows the first as a credit of 20 in the settled tone, not as a negative debt.
        model.setRows({invoice(320, -20, QStringLiteral("paid")), invoice(0, 200, QStringLiteral("due"))});
        QCOMPARE(model.index(0, InvoicesTableModel::Due).data().toString(), QStringLiteral("Credit \u20B920.00"));
        QCOMPARE(model.index(1, InvoicesTableModel::Due).data().toString(), QStringLiteral("\u20B9200.00"));
        QCOMPARE(model.index(0, InvoicesTableModel::Due).data(ListRoles::Tone).value<Tone>(), Tone::success);
        QCOMPARE(model.index(1, InvoicesTableModel::Due).data(ListRoles::Tone).value<Tone>(), Tone::danger);
        QCOMPARE(InvoiceRules::creditOf(model.rows()[0]), Money::ofRupees(20));
        // Nothing owed: no payment offered.
        QCOMPARE(model.index(0, 0).data(InvoicesTableModel::ActionsRole).toStringList(),
                 (QStringList{"breakdown", "print", "whatsapp"}));
        // The same actions as for the settled invoice, with "pay" added in its place before
        // "whatsapp". The lists are compared in order, so moving an action fails the test too.
        QCOMPARE(model.index(1, 0).data(InvoicesTableModel::ActionsRole).toStringList(),
                 (QStringList{"breakdown", "print", "pay", "whatsapp"}));
    }

    void filterBySearchAndTab_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all") << "" << "all" << QStringList{"INV-1", "INV-2", "INV-3"};
        // The due tab goes by what is still owed, not by the status word alone: the partly paid
        // INV-3 with 50 due belongs in it.
        QTest::newRow("due") << "" << "due" << QStringList{"INV-1", "INV-3"};
        QTest::newRow("paid") << "" << "paid" << QStringList{"INV-2"};
        QTest::newRow("number, any case") << "inv-2" << "all" << QStringList{"INV-2"};
        QTest::newRow("name, any case") << "MEERA" << "all" << QStringList{"INV-3"};
        // The digits may stand anywhere in the phone number: 4321 is the end of 9000054321 and
        // occurs in neither of the other two.
        QTest::newRow("a run of the phone's digits") << "4321" << "all" << QStringList{"INV-1"};
        // Both conditions must hold. All three names contain an "a", but Ravi Kumar's invoice is
        // paid, so the due tab leaves it out.
        QTest::newRow("search and tab together") << "a" << "due" << QStringList{"INV-1", "INV-3"};
    }
    void filterBySearchAndTab()
    {
        QFETCH(QString, search);
        QFETCH(QString, status);
        QFETCH(QStringList, shown);
        InvoicesTableModel model;
        model.setRows({*InvoiceModel::fromJson(invoiceJson(1, 100, 0, 100, "due", "Asha Rao", "9000054321")),
                       *InvoiceModel::fromJson(invoiceJson(2, 100, 100, 0, "paid", "Ravi Kumar", "9111111111")),
                       *InvoiceModel::fromJson(invoiceJson(3, 100, 50, 50, "partial", "meera nair", "9222222222"))});
        ListFilterProxy filter;
        filter.setSourceModel(&model);
        filter.setFilter(search, status);
        QStringList numbers;
        // Reads the rows through the proxy, so the order is checked as well as the choice. The
        // role gives the bare id, and the prefix turns it back into the number the rows expect.
        for (int r = 0; r < filter.rowCount(); ++r)
            numbers << filter.index(r, 0).data(InvoicesTableModel::InvoiceIdRole).toString().prepend("INV-");
        QCOMPARE(numbers, shown);
    }

    void pagesNumberRowsAcrossPages()
    {
        QList<InvoiceModel> rows;
        for (int i = 1; i <= 120; ++i)
            rows << *InvoiceModel::fromJson(invoiceJson(i, 100, 0, 100, "due"));
        InvoicesTableModel model;
        model.setRows(rows);
        ListFilterProxy filter;
        filter.setSourceModel(&model);
        ListPageProxy page;
        page.setPositionColumn(InvoicesTableModel::Position);
        // The page proxy sits on top of the filter, not on the model, so pages are cut from the
        // rows that passed the filter. Turned round, a search would only look within one page.
        page.setSourceModel(&filter);
        page.setRequestedPage(3);
        QCOMPARE(page.pageCount(), 3);
        // 120 rows on three pages leave 20 for the last, so a full page holds 50. The first row of
        // page 3 is therefore number 101 and the twentieth number 120.
        QCOMPARE(page.rowCount(), 20);
        QCOMPARE(page.index(0, InvoicesTableModel::Position).data().toInt(), 101);
        QCOMPARE(page.index(19, InvoicesTableModel::Position).data().toInt(), 120);
        // A page beyond the last shows the last.
        page.setRequestedPage(9);
        // Page 9 is asked for but there are only 3. The proxy reports the page it really shows,
        // and the numbering follows that page.
        QCOMPARE(page.shownPage(), 3);
        QCOMPARE(page.index(0, InvoicesTableModel::Position).data().toInt(), 101);
        // The numbers count in the filtered list.
        filter.setFilter(QStringLiteral("INV-11"), QStringLiteral("all"));   // 11, 110..119
        page.setRequestedPage(1);
        // The search matches INV-11 and INV-110 to INV-119, which makes 1 + 10 = 11 rows. The
        // second of them is invoice 110, yet its position is 2.
        QCOMPARE(page.rowCount(), 11);
        QCOMPARE(page.index(1, InvoicesTableModel::Position).data().toInt(), 2);
        QCOMPARE(page.index(1, 0).data(InvoicesTableModel::InvoiceIdRole).toLongLong(), 110);
    }
};

// The guiless main starts a QCoreApplication, which gives the coroutines and network calls their
// event loop without needing a display. The moc include has to follow because the Q_OBJECT class
// is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestInvoices)
#include "tst_invoices.moc"
