#include "config/AppTheme.h"
#include "providers/InvoicesProvider.h"
#include "providers/StateRegistry.h"
#include "services/StorageService.h"
#include "screens/invoices/InvoiceKit.h"
#include "screens/invoices/InvoiceOutputs.h"
#include "screens/invoices/InvoicesScreen.h"
#include "screens/invoices/ReceiptPreviewDialog.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"

#include "InvoicesCase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// An invoice's receipt as the invoices page opens it: its layout at each width, what it
// shows of the invoice, and where its figures come from.
class TestUiInvoiceReceipt : public InvoicesCase {
    Q_OBJECT

    // The receipt the page opens for the listed invoice of `id`, once it shows; none when
    // the list holds no such invoice or no receipt shows in time.
    static ReceiptPreviewDialog *openReceipt(InvoicesScreen &screen, qint64 id)
    {
        const std::optional<InvoiceModel> invoice = StateRegistry::instance().invoices().invoice(id);
        if (!invoice)
            return nullptr;
        screen.openReceipt(*invoice);
        QTest::qWaitFor([&] { return screen.findChild<ReceiptPreviewDialog *>() != nullptr; });
        return screen.findChild<ReceiptPreviewDialog *>();
    }

private Q_SLOTS:
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    // The receipt's width is the window's less 20, at most 680.
    void receiptCompactBelow520_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("compact");
        QTest::newRow("content 519") << 539 << true;
        QTest::newRow("content 520") << 540 << false;
    }
    void receiptCompactBelow520()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, compact);
        auto screen = showScreen(windowWidth);
        ReceiptPreviewDialog *receipt = openReceipt(*screen, 2);
        QVERIFY(receipt);
        QTRY_COMPARE(receipt->width(), windowWidth - 20);
        QCOMPARE(receipt->isCompact(), compact);
        QWidget *totals = receipt->findChild<QWidget *>("receiptTotals");
        QWidget *paymentsTable = receipt->findChild<QWidget *>("receiptPayments");
        QVERIFY(totals && paymentsTable);
        const QPoint t = totals->mapTo(receipt, QPoint(0, 0));
        const QPoint p = paymentsTable->mapTo(receipt, QPoint(0, 0));
        if (compact) {
            // Stacked: the totals above the payments.
            QVERIFY(t.y() < p.y());
        } else {
            // Side by side: the payments on the left.
            QVERIFY(p.x() < t.x());
            QCOMPARE(p.y(), t.y());
        }
        // The action bar's shares: 1 : 2 : 2 when compact, else 1 : 1 : 1.
        auto *bar = qobject_cast<QHBoxLayout *>(receipt->findChild<QWidget *>("receiptActions")->layout());
        QVERIFY(bar);
        QCOMPARE((QList<int>{bar->stretch(0), bar->stretch(1), bar->stretch(2)}), compact ? (QList<int>{1, 2, 2}) : (QList<int>{1, 1, 1}));
    }

    // Every caption of the patient and invoice block is drawn whole, in the compact form
    // too; the values are read with their captions.
    void receiptCaptionsAreWhole_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("compact");
        QTest::newRow("phone-sized") << 380 << true;
        QTest::newRow("just compact") << 539 << true;
        QTest::newRow("just wide") << 540 << false;
        QTest::newRow("full width") << 1366 << false;
    }
    // An amount with less room than it needs is drawn smaller, whole (a text line is cut):
    // the due, the prices, the payments and the totals of the invoice's sheets and receipt.
    void amountsShrinkRatherThanCut()
    {
        QWidget holder;
        ElidedLabel *amount = InvoiceKit::figure(QStringLiteral("\u20B912,34,567.00"), 17, QFont::ExtraBold, AppTheme::danger, &holder);
        ElidedLabel *words = InvoiceKit::line(QStringLiteral("\u20B912,34,567.00"), 17, QFont::ExtraBold, AppTheme::danger, &holder);
        for (ElidedLabel *label : {amount, words})
            label->setFixedWidth(label->sizeHint().width() * 4 / 5);
        words->move(0, 40);
        holder.resize(300, 80);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QVERIFY(!amount->isElided());
        QVERIFY(amount->displayedFont().pixelSize() < amount->font().pixelSize());
        QVERIFY(words->isElided());
    }

    void receiptCaptionsAreWhole()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, compact);
        auto screen = showScreen(windowWidth);
        ReceiptPreviewDialog *receipt = openReceipt(*screen, 2);
        QVERIFY(receipt);
        QTRY_COMPARE(receipt->width(), std::min(680, windowWidth - 20));
        QCOMPARE(receipt->isCompact(), compact);
        QTRY_VERIFY(receipt->findChild<QWidget *>("receiptDemographics")->width() > 0);
        const QList<ElidedLabel *> captions = receipt->findChildren<ElidedLabel *>("receiptCaption");
        QCOMPARE(captions.size(), 8);
        for (ElidedLabel *caption : captions) {
            QVERIFY2(!caption->isElided(), qPrintable(caption->text() + " is cut to " + caption->displayedText()));
            QVERIFY2(caption->fontMetrics().horizontalAdvance(caption->text()) <= caption->contentsRect().width(),
                     qPrintable(caption->text()));
        }
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptPatientName")->accessibleName(), QStringLiteral("Patient Name: RAVI KUMAR"));
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptPhone")->accessibleName(), QStringLiteral("Mobile No.: 9876543210"));
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptInvoiceNo")->accessibleName(), QStringLiteral("Invoice No: INV-2"));
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptStatus")->accessibleName(), QStringLiteral("Status: UNPAID"));
    }

    // An invoice the server sent without its numbers shows "---" for them on its card and its
    // receipt, never an "INV-" or "BK-" made from an id; its file name goes without one.
    void anInvoiceWithoutNumbers()
    {
        QJsonObject bare = invoiceJson(7, 300, 0, 300, "due", "Ravi Kumar");
        bare.remove("invoice_no");
        bare.insert("booking_id", 40);
        server().onJson("GET", listPath, 200, listBody(QJsonArray{bare}));
        auto screen = showScreen(1366);
        screen->findChild<QAbstractButton *>("cardsViewButton")->click();
        QWidget *number = nullptr;
        QTRY_VERIFY((number = screen->findChild<QWidget *>("cardInvoiceNo")));
        QCOMPARE(number->accessibleName(), QStringLiteral("---"));
        ReceiptPreviewDialog *receipt = openReceipt(*screen, 7);
        QVERIFY(receipt);
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptInvoiceNo")->accessibleName(), QStringLiteral("Invoice No: ---"));
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptBookingRef")->accessibleName(), QStringLiteral("Booking Ref: ---"));
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptTitle")->text(), QStringLiteral("Tax Invoice & Receipt #---"));
        // invoice() answers a copy: kept in a value, since a reference into it would end with the statement.
        const std::optional<InvoiceModel> read = StateRegistry::instance().invoices().invoice(7);
        QVERIFY(read);
        QCOMPARE(InvoiceOutputs::fileName(read->invoiceNo, "a4", "with_header_footer"),
                 QStringLiteral("Invoice_a4_with_header_footer.pdf"));
        QCOMPARE(InvoiceOutputs::fileName("INV-2026-9", "a4", "with_header_footer"),
                 QStringLiteral("Invoice_INV-2026-9_a4_with_header_footer.pdf"));
    }

    // The receipt closes from the box in its bar and from the "Close" among its actions.
    void receiptCloses_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("close box") << "receiptClose";
        QTest::newRow("Close button") << "receiptCloseButton";
    }
    void receiptCloses()
    {
        QFETCH(QString, button);
        auto screen = showScreen(1366);
        ReceiptPreviewDialog *receipt = openReceipt(*screen, 2);
        QVERIFY(receipt);
        auto *close = receipt->findChild<QAbstractButton *>(button);
        QVERIFY(close);
        QCOMPARE(close->accessibleName(), QStringLiteral("Close"));
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!screen->findChild<ReceiptPreviewDialog *>());
    }

    // A window with room for the whole receipt shows it whole: the dialog asks for the
    // receipt's height, not the scroll area's small default.
    void receiptUsesTheWindowsHeight()
    {
        auto screen = showScreen(1366);
        screen->resize(1366, 900);
        ReceiptPreviewDialog *receipt = openReceipt(*screen, 2);
        QVERIFY(receipt);
        auto *scroll = receipt->findChild<QScrollArea *>("receiptScroll");
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->widget() && scroll->widget()->height() > 0);
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
        QVERIFY(receipt->height() <= 900 - 2 * ReceiptPreviewDialog::verticalInset);
    }

    void receiptLeavesOutWhatTheInvoiceLacks()
    {
        auto screen = showScreen();
        ReceiptPreviewDialog *receipt = openReceipt(*screen, 2);
        QVERIFY(receipt);
        // No payments: no made-up cash line, and no laboratory the server did not name.
        QVERIFY(receipt->findChildren<QWidget *>("receiptPaymentLine").isEmpty());
        QVERIFY(receipt->findChild<QWidget *>("receiptNoPayments"));
        QVERIFY(!receipt->findChild<QWidget *>("receiptLabName"));
        QVERIFY(!receipt->findChild<QWidget *>("receiptLabPhone"));
        // Without a stored copy the receipt keeps the list's invoice, and claims no copy.
        QVERIFY(!receipt->isStoredCopy());
        QVERIFY(!receipt->findChild<QWidget *>("receiptStoredCopy"));
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptAgeSex")->text(), QStringLiteral("---"));
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptStatus")->text(), QStringLiteral("UNPAID"));
        QCOMPARE(receipt->findChild<QWidget *>("totalDue")->accessibleName(), QStringLiteral("Balance Due: INR 300.00"));
    }

    void receiptTakesTheFreshDetail()
    {
        QJsonObject detail = invoiceJson(2, 300, 320, -20, "paid", "Ravi Kumar");
        detail.insert("payments", QJsonArray{QJsonObject{{"amount", 320}, {"payment_mode", "upi"}, {"created_at", "2025-03-06T10:00:00"}}});
        server().onJson("GET", "/api/pathology/invoices/{id}", 200,
                        QJsonObject{{"success", true},
                                    {"data", QJsonObject{{"invoice", detail},
                                                         {"lab_branding", QJsonObject{{"name", "Sunrise Labs"}, {"phone", "0442345678"}}}}}});
        auto screen = showScreen();
        ReceiptPreviewDialog *receipt = openReceipt(*screen, 2);
        QVERIFY(receipt);
        QTRY_VERIFY(receipt->findChild<ElidedLabel *>("receiptLabName"));
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptLabName")->text(), QStringLiteral("SUNRISE LABS"));
        QCOMPARE(receipt->findChildren<QWidget *>("receiptPaymentLine").size(), 1);
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptStatus")->text(), QStringLiteral("FULL PAID"));
        // Overpaid: a credit, not a balance due.
        QVERIFY(!receipt->findChild<QWidget *>("totalDue"));
        QCOMPARE(receipt->findChild<QWidget *>("totalCredit")->accessibleName(), QStringLiteral("Credit (Overpaid): INR 20.00"));
    }
    void receiptSaysWhenItShowsAStoredCopy()
    {
        // Stored at an earlier visit, unpaid then; the list says paid now and the detail
        // route fails (404 in init).
        StorageService::cacheInvoiceData(
            2, QJsonObject{{"success", true}, {"data", QJsonObject{{"invoice", invoiceJson(2, 300, 0, 300, "unpaid", "Ravi Kumar")}}}});
        server().onJson("GET", listPath, 200, listBody(QJsonArray{invoiceJson(2, 300, 300, 0, "paid", "Ravi Kumar")}));
        auto screen = showScreen();
        ReceiptPreviewDialog *receipt = openReceipt(*screen, 2);
        QVERIFY(receipt);
        QTRY_VERIFY(receipt->isStoredCopy());
        QTRY_VERIFY(receipt->findChild<QLabel *>("receiptStoredCopyText"));
        auto *line = receipt->findChild<QLabel *>("receiptStoredCopyText");
        QCOMPARE(line->text(), QStringLiteral("Stored copy: the server could not be reached; figures may be out of date."));
        QVERIFY(line->isVisibleTo(receipt));
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptStatus")->text(), QStringLiteral("UNPAID"));
    }

};

QTEST_MAIN(TestUiInvoiceReceipt)
#include "tst_ui_invoicereceipt.moc"
