/*
 * Drives the WhatsApp number prompt, the booking, report and invoice sending flows, the connection
 * page and the settings tab against a fake server, a fake local bridge and a fake system opener. A
 * sending flow asks the server first, then the bridge, then tries chat addresses through the
 * opener, and reports its outcome in the window's message bar; the tests read what each fake
 * recorded and what the bar says. signedIn() builds the fakes and the window, and finish() takes
 * them down in an order that keeps users ahead of what they use. Delayed answers hold a flow at a
 * chosen step, so that a test can look at it or delete the screen meanwhile.
 */
#include "providers/StateRegistry.h"
#include "providers/WhatsAppSessionProvider.h"
#include "screens/messaging/QrCodeBox.h"
#include "screens/messaging/WhatsAppConnectScreen.h"
#include "screens/messaging/WhatsAppSettingsTab.h"
#include "services/DocumentHandler.h"
#include "services/WhatsAppMessageRules.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/IndiaPhonePrompt.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/WhatsAppDispatchHelper.h"

#include "FakeBridge.h"
#include "SignedInCase.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrlQuery>
#include <QTest>

namespace {

// The system's opener, faked: records each address it is handed and accepts the first
// `accepting` kinds of address in the order the chat is tried.
class RecordingOpener final : public DocumentHandler {
public:
    QList<QUrl> opened;
    // Gains one entry per opened address while bridgeCount is set, so entry i tells how many
    // messages the bridge had received when opened.at(i) was tried.
    QList<int> bridgeMessagesWhenOpened;
    std::function<int()> bridgeCount;
    // One answer for whichever address comes: with true the first chat address tried is taken,
    // with false a flow goes on through its further addresses.
    bool accepts = true;
    // The sending flows are judged by addresses alone, so the two file operations just report
    // failure; co_return makes this one a finished coroutine.
    QCoro::Task<bool> printFile(QString) override { co_return false; }
    bool openFile(const QString &) override { return false; }
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        // Calling an empty std::function throws, and finish() empties this one between tests.
        if (bridgeCount)
            bridgeMessagesWhenOpened << bridgeCount();
        return accepts;
    }
};

// kPhone is what the flows are given and kDisplay is what the bars are expected to show. Requests
// carry the same number as bare digits with the country code 91 in front.
const QString kPhone = QStringLiteral("+91 98765 43210");
const QString kDisplay = QStringLiteral("+91 98765 43210");
const QString kStatusRoute = QStringLiteral("/api/pathology/settings/whatsapp-qr/status");
const QString kQrRoute = QStringLiteral("/api/pathology/settings/whatsapp-qr/generate");
const QString kConnectRoute = QStringLiteral("/api/pathology/settings/whatsapp-qr/connect");
const QString kDisconnectRoute = QStringLiteral("/api/pathology/settings/whatsapp-qr/disconnect");

// Makes a real, decodable PNG, so that the box which receives it can load it and change to its
// image face. The picture is a plain black square, not a scannable code.
QString sampleQr()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    QByteArray png;
    // The buffer writes straight into png, so the array holds the encoded picture as soon as
    // save() returns.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// The template's line breaks and signs are percent-encoded in the address; FullyDecoded turns them
// back so that the text can be compared with the template itself.
QString chatText(const QUrl &url) { return QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded); }

} // namespace

class TestUiMessaging : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        // emplace() ends a bridge left from before and builds a new one with nothing recorded. It
        // comes before the opener is set up, whose counter looks into the bridge.
        bridge.emplace();
        opener.opened.clear();
        opener.bridgeMessagesWhenOpened.clear();
        opener.accepts = true;
        // The count is taken at the moment an address is opened, not when the test ends, which is
        // what lets a test prove that the bridge came before the chat.
        opener.bridgeCount = [this] { return int(bridge->sentMessages().size()); };
        // The opener is a member of this test object, so the instance is only lent here and
        // withdrawn again in finish().
        DocumentHandler::setInstance(&opener);
        window = std::make_unique<QWidget>();
        window->resize(1000, 760);
        // Stands for the screen that starts a flow. It is a separate child so that a test can
        // delete it while the window and its message bar live on.
        context = new QWidget(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void finish() override
    {
        // Screens go first because they were built on the session provider that the registry hands
        // out; the registry follows. The opener's counter is dropped before the bridge, which it
        // dereferences.
        window.reset();
        StateRegistry::resetInstance();
        DocumentHandler::setInstance(nullptr);
        opener.bridgeCount = nullptr;
        bridge.reset();
    }
    std::optional<FakeBridge> bridge;
    RecordingOpener opener;
    std::unique_ptr<QWidget> window;
    // A QPointer turns null when a test deletes the widget, so no stale pointer is left here.
    QPointer<QWidget> context;

    // The bar is looked up without asking for a new one, so this may be null before a message has
    // been shown; barText() then gives an empty string, which tests use for "nothing said".
    MessageBar *bar() const { return MessageBar::forWindow(window.get(), false); }
    QString barText() const { return bar() ? bar()->currentText() : QString(); }

    // Searches the whole window because the dialog lies over it and not inside the context widget.
    // It is null until the dialog is up, so callers wait with QTRY_VERIFY first.
    IndiaPhonePrompt *prompt() const { return window->findChild<IndiaPhonePrompt *>(); }
    // Looks in the last overlay of the list, so with several open it is that one whose button is
    // found. Null means that no overlay is open or that it has no button of that name.
    QPushButton *dialogButton(const QString &name) const
    {
        const auto overlays = ModalOverlay::openOver(window.get());
        return overlays.isEmpty() ? nullptr : overlays.last()->findChild<QPushButton *>(name);
    }
    // Matches the accessible name and skips buttons hidden within `in`, so a hidden button with
    // the same name is not clicked by mistake.
    CustomButton *button(QWidget *in, const QString &text) const
    {
        for (auto *b : in->findChildren<CustomButton *>())
            if (b->accessibleName() == text && b->isVisibleTo(in))
                return b;
        return nullptr;
    }
    // The whole text must match. A label on a hidden part of `in` does not count, so finding one
    // also shows that it can be seen there.
    QLabel *labelWithText(QWidget *in, const QString &text) const
    {
        for (auto *l : in->findChildren<QLabel *>())
            if (l->text() == text && l->isVisibleTo(in))
                return l;
        return nullptr;
    }

private Q_SLOTS:

    // ---- The number prompt ---------------------------------------------------------------

    void promptPrefillsAndChecks_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("prefill");
        QTest::addColumn<QString>("error");   // empty: the prompt answers the prefill
        // Blanks and the plus sign go, which leaves twelve digits starting with 91; dropping the
        // 91 gives the ten that are expected.
        QTest::newRow("+91 and blanks") << "+91 98765 43210" << "9876543210" << "";
        // Eleven digits with a zero in front lose the zero.
        QTest::newRow("leading zero") << "098765 43210" << "9876543210" << "";
        // This also starts with 91 but has thirteen digits, so cutting two would leave eleven; the
        // number stays whole and the prompt refuses it.
        QTest::newRow("thirteen digits stay whole") << "9198765432101" << "9198765432101" << "Must be exactly 10 digits";
        QTest::newRow("nine digits") << "987654321" << "987654321" << "Must be exactly 10 digits";
        QTest::newRow("empty") << "" << "" << "Please enter a 10-digit mobile number";
    }
    void promptPrefillsAndChecks()
    {
        QFETCH(QString, initial);
        QFETCH(QString, prefill);
        QFETCH(QString, error);
        // The task is kept, not awaited: the dialog now waits for the user, and the test plays
        // that part before asking whether the task is ready.
        auto task = WhatsAppDispatchHelper::showIndiaPhoneDialog(context, "Send Report via WhatsApp", "Send the report",
                                                                 "Send Report Now", initial);
        QTRY_VERIFY(prompt());
        QCOMPARE(prompt()->numberField()->text(), prefill);
        QCOMPARE(prompt()->numberField()->accessibleName(), QStringLiteral("Patient WhatsApp Number"));
        QPushButton *send = dialogButton("dialogPrimary");
        QVERIFY(send);
        QCOMPARE(send->text(), QStringLiteral("Send Report Now"));
        send->click();
        if (error.isEmpty()) {
            QTRY_VERIFY(task.isReady());
            // The answer is the ten digits from the field, without a country code.
            QCOMPARE(QCoro::waitFor(task), std::optional<QString>(prefill));
        } else {
            QCOMPARE(prompt()->errorText(), std::optional<QString>(error));
            // A refusal leaves the task pending and the dialog open, so the number can be
            // corrected.
            QVERIFY(!task.isReady());
            QVERIFY(prompt()->isVisible());
        }
    }

    void promptTakesOnlyTenDigits()
    {
        auto task = WhatsAppDispatchHelper::showIndiaPhoneDialog(context, "T", "S", "Go", "9198765432101");
        QTRY_VERIFY(prompt());
        QLineEdit *field = prompt()->numberField();
        field->setFocus();
        // Puts the cursor at the end without selecting; a selection would be replaced by the next
        // key.
        field->end(false);
        QTest::keyClicks(field, "5");
        QCOMPARE(field->text(), QStringLiteral("9198765432101"));   // longer than ten: no growth
        // Three steps back take the thirteen digits to ten.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("9198765432"));       // shortening is always allowed
        field->clear();
        // The typed text holds fourteen digits among a letter, a dash and a blank. The three
        // others are ignored, the first ten digits fill the field and the last four find no room.
        QTest::keyClicks(field, "98a7-6 5432109876");
        QCOMPARE(field->text(), QStringLiteral("9876543210"));
        // Return in the field does the same as the send button.
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(QCoro::waitFor(task), std::optional<QString>(QStringLiteral("9876543210")));
    }

    void promptCancelAnswersNone()
    {
        auto task = WhatsAppDispatchHelper::showIndiaPhoneDialog(context, "T", "S", "Go", "9876543210");
        QTRY_VERIFY(prompt());
        dialogButton("dialogSecondary")->click();
        QTRY_VERIFY(task.isReady());
        // An empty optional means that the user gave up, which a caller can tell apart from a
        // number.
        QCOMPARE(QCoro::waitFor(task), std::optional<QString>());
    }

    // The dialog is as tall as what it holds, its hint included, before and after a
    // refused number; the flag is a picture, so no label depends on an emoji font.
    void promptFitsAndDrawsItsFlag_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<bool>("refused");
        QTest::newRow("1366x768") << QSize(1366, 768) << false;
        QTest::newRow("1366x768, number refused") << QSize(1366, 768) << true;
        QTest::newRow("1000x760, number refused") << QSize(1000, 760) << true;
    }
    void promptFitsAndDrawsItsFlag()
    {
        QFETCH(QSize, windowSize);
        QFETCH(bool, refused);
        AppStyle::apply(*qApp);
        // The style sheet is application-wide, and a failing check returns from the middle of the
        // function; the guard clears it on that way out too.
        const auto unstyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        window->resize(windowSize);
        // The starting number has nine digits, so pressing the send button in the refused rows
        // brings up the error line and makes the dialog taller.
        auto task = WhatsAppDispatchHelper::showIndiaPhoneDialog(context, "Send Report via WhatsApp",
                                                                 "Send official report (with Header & Footer) for Asha Rao",
                                                                 "Send Report Now", "98765 4321");
        QTRY_VERIFY(prompt());
        if (refused) {
            dialogButton("dialogPrimary")->click();
            QVERIFY(prompt()->errorText());
        }
        // Leaves time for the layout to settle after the error line has appeared, before sizes are
        // measured.
        QTest::qWait(100);
        ModalOverlay *overlay = ModalOverlay::openOver(window.get()).last();
        auto *body = overlay->findChild<QScrollArea *>("dialogBody");
        QVERIFY(body);
        QTRY_VERIFY(!body->verticalScrollBar()->isVisible());
        // A scroll bar can also be absent because of its policy, so the heights are compared as
        // well.
        QVERIFY(body->widget()->height() <= body->viewport()->height());
        auto *hint = prompt()->findChild<QLabel *>("phonePromptHint");
        QVERIFY(hint->isVisible());
        // The hint is measured in the viewport's coordinates; isVisible() would still be true for
        // a label clipped or scrolled out of view.
        const QRect hintInView(hint->mapTo(body->viewport(), QPoint(0, 0)), hint->size());
        QVERIFY(body->viewport()->rect().contains(hintInView));

        const QString flagEmoji = QString::fromUtf8("\U0001F1EE\U0001F1F3");
        for (QLabel *label : overlay->findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(flagEmoji), qPrintable(label->text()));
        // The accessible names are searched too, so the emoji cannot slip in through what a screen
        // reader is given.
        for (QWidget *part : overlay->findChildren<QWidget *>())
            QVERIFY(!part->accessibleName().contains(flagEmoji));
        auto *flag = prompt()->findChild<QLabel *>("phoneFlag");
        QVERIFY(flag && flag->isVisible());
        QVERIFY(!flag->pixmap().isNull());
        // Samples the middle of the second pixel row, which lies in the flag's orange top band.
        // This shows that the flag was really drawn and not just given a size.
        QCOMPARE(flag->pixmap().toImage().pixelColor(flag->pixmap().width() / 2, 1), QColor(0xFF, 0x99, 0x33));
    }

    // ---- The dispatch flows --------------------------------------------------------------

    // The server is asked first, the bridge second and the chat last: each step sees the one
    // before it done. The message is the template with the public document.
    void reportFlowOrder()
    {
        // The server refuses, yet the flow is expected to go on to the bridge: a failed request
        // here does not end it.
        server().onHandler("POST", "/api/pathology/reports/8/whatsapp", [](const RecordedRequest &) {
            return FakeResponse::json(500, QJsonObject{{"success", false}, {"message", "Server Error"}});
        });
        // Starts at -1 so that a handler which did not run can be told apart from one that ran
        // before the server was asked, which would give 0.
        int serverRequestsWhenBridgeAsked = -1;
        // Reads the server's record while the bridge is being asked, so the order of the two is
        // seen directly. It refuses as well, which sends the flow on to the chat.
        bridge->server().onHandler("POST", "/send-message", [this, &serverRequestsWhenBridgeAsked](const RecordedRequest &) {
            serverRequestsWhenBridgeAsked = server().requests("POST", "/api/pathology/reports/8/whatsapp").size();
            return FakeResponse::json(500, QJsonObject{{"status", "disconnected"}});
        });
        QCoro::waitFor(WhatsAppDispatchHelper::handleReportWhatsApp(context, 8, kPhone, QStringLiteral("BK-1042"),
                                                                    "without_header_footer", "Asha Rao"));
        const RecordedRequest asked = server().requests("POST", "/api/pathology/reports/8/whatsapp").first();
        // The phone went out as digits with the country code, the format unchanged. The extra
        // parentheses keep the commas of the braces from splitting the macro's arguments.
        QCOMPARE(asked.json(), (QJsonObject{{"phone", "919876543210"}, {"format", "without_header_footer"}}));
        QCOMPARE(serverRequestsWhenBridgeAsked, 1);

        const QString pdf = WhatsAppMessageRules::reportPdfUrl(8, "without_header_footer");
        // With no text from the server, the client's own template is expected, with the format
        // code turned into its readable label.
        const QString text = WhatsAppMessageRules::reportTemplate(
            "Asha Rao", "BK-1042", "Letterhead Format (Without Header & Footer)", pdf,
            WhatsAppMessageRules::reportVerificationUrl(8, "without_header_footer"));
        QCOMPARE(bridge->sentMessages().size(), 1);
        QCOMPARE(bridge->sentMessages().first().json(),
                 (QJsonObject{{"phone", "919876543210"}, {"message", text}, {"media_url", pdf}}));

        QCOMPARE(opener.opened.size(), 1);
        // One bridge message had already been recorded when the chat was opened, so the bridge
        // came before the chat.
        QCOMPARE(opener.bridgeMessagesWhenOpened, QList<int>{1});
        const QUrl chat = opener.opened.first();
        QCOMPARE(chat.scheme(), QStringLiteral("whatsapp"));
        QCOMPARE(QUrlQuery(chat).queryItemValue("phone"), QStringLiteral("919876543210"));
        QCOMPARE(chatText(chat), text);
        QCOMPARE(barText(), QStringLiteral("Opening WhatsApp for +91 98765 43210 — Click Send to deliver report."));
        QCOMPARE(bar()->currentKind(), MessageBar::Kind::success);
    }

    void flowOutcomes_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QJsonObject>("serverAnswer");
        QTest::addColumn<bool>("bridgeDelivers");
        QTest::addColumn<bool>("openerAccepts");
        // Counts attempts, not deliveries: rows in which the bridge does not deliver still expect
        // one message.
        QTest::addColumn<int>("bridgeMessages");
        // Counts addresses handed to the opener: one when it accepts, three when it refuses them.
        QTest::addColumn<int>("chatsTried");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<bool>("failureBar");
        // The channel is what tells a delivered message from a mere agreement. With it the flow
        // ends at the server; with success alone it goes on to the bridge.
        const QJsonObject gateway{{"success", true}, {"message", "Sent by the gateway"}, {"channel", "gateway_api"}};
        const QJsonObject agreed{{"success", true}};
        QTest::newRow("booking, gateway delivered: the bridge sends nothing")
            << "booking" << gateway << true << true << 0 << 0
            << "WhatsApp booking confirmation sent automatically to " + kDisplay << false;
        // The bridge is offline here, yet the bar reports success, because the gateway's delivery
        // already settled the matter.
        QTest::newRow("invoice, gateway delivered, bridge offline")
            << "invoice" << gateway << false << true << 0 << 0 << "Official Invoice PDF sent automatically to " + kDisplay << false;
        QTest::newRow("report, bridge delivered")
            << "report" << agreed << true << true << 1 << 0
            << "WhatsApp report sent automatically in background to " + kDisplay << false;
        QTest::newRow("booking, chat opened")
            << "booking" << agreed << false << true << 1 << 1
            << "Opening WhatsApp for " + kDisplay + " — Click Send to deliver confirmation." << false;
        QTest::newRow("invoice, chat opened")
            << "invoice" << agreed << false << true << 1 << 1
            << "Opening WhatsApp for " + kDisplay + " — Click Send to deliver invoice." << false;
        QTest::newRow("booking, no chat could open")
            << "booking" << agreed << false << false << 1 << 3
            << "Could not launch WhatsApp. Please check your connection." << true;
        QTest::newRow("report, no chat could open")
            << "report" << agreed << false << false << 1 << 3
            << "Could not launch WhatsApp Desktop. Please verify your WhatsApp connection." << true;
    }
    void flowOutcomes()
    {
        QFETCH(QString, flow);
        QFETCH(QJsonObject, serverAnswer);
        QFETCH(bool, bridgeDelivers);
        QFETCH(bool, openerAccepts);
        QFETCH(int, bridgeMessages);
        QFETCH(int, chatsTried);
        QFETCH(QString, bar);
        QFETCH(bool, failureBar);
        // The three routes answer alike, and a request count of 1 below then shows that the flow
        // asked a single route and did not repeat itself.
        server().onJson("POST", "/api/pathology/bookings/31/whatsapp", 200, serverAnswer);
        server().onJson("POST", "/api/pathology/reports/31/whatsapp", 200, serverAnswer);
        server().onJson("POST", "/api/pathology/invoices/31/whatsapp", 200, serverAnswer);
        bridge->setDelivers(bridgeDelivers);
        opener.accepts = openerAccepts;
        if (flow == "booking")
            QCoro::waitFor(WhatsAppDispatchHelper::handleBookingWhatsApp(context, 31, kPhone));
        else if (flow == "report")
            QCoro::waitFor(WhatsAppDispatchHelper::handleReportWhatsApp(context, 31, kPhone, std::nullopt, "", "Asha"));
        else
            QCoro::waitFor(WhatsAppDispatchHelper::handleInvoiceWhatsApp(context, 31, kPhone, "INV-31", "Asha"));
        QCOMPARE(server().requestCount(), 1);
        QCOMPARE(bridge->sentMessages().size(), bridgeMessages);
        QCOMPARE(opener.opened.size(), chatsTried);
        QCOMPARE(barText(), bar);
        // The fetched column named bar hides the member function, so the call needs this->.
        QCOMPARE(this->bar()->currentKind(), failureBar ? MessageBar::Kind::failure : MessageBar::Kind::success);
    }

    void progressBarNamesTheNumber_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("progress");
        QTest::newRow("booking") << "booking" << "Preparing booking confirmation for " + kDisplay + "...";
        // The format codes are short forms: "with" is shown as the official report, and
        // "letterhead" in the invoice row as the form without header and footer.
        QTest::newRow("report") << "report"
                                << "Sending WhatsApp report (Official Report (With Header & Footer)) to " + kDisplay + "...";
        QTest::newRow("invoice") << "invoice"
                                 << "Preparing invoice (Letterhead Format (Without Header & Footer)) for " + kDisplay + "...";
    }
    void progressBarNamesTheNumber()
    {
        QFETCH(QString, flow);
        QFETCH(QString, progress);
        // The answer is held back 300 ms, so the flow is still waiting for it when the bar is
        // read.
        server().on("POST", "/api/*", FakeResponse::json(200, QJsonObject{{"success", true}}, 300));
        QCoro::Task<> task = flow == "booking" ? WhatsAppDispatchHelper::handleBookingWhatsApp(context, 3, kPhone)
            : flow == "report" ? WhatsAppDispatchHelper::handleReportWhatsApp(context, 3, kPhone, std::nullopt, "with", "A")
                               : WhatsAppDispatchHelper::handleInvoiceWhatsApp(context, 3, kPhone, "I", "A", "letterhead");
        // A QCoro task runs at once up to its first real wait, so the progress text is already
        // there without a turn of the event loop.
        QCOMPARE(barText(), progress);
        // The flow is brought to its end here, so that it is not left running while the window and
        // the fakes are taken down.
        QCoro::waitFor(std::move(task));
    }

    // Nine digits are refused before the server, the bridge or the opener is touched, so a
    // mistyped number causes no traffic.
    void shortNumberSendsNothing()
    {
        QCoro::waitFor(WhatsAppDispatchHelper::handleInvoiceWhatsApp(context, 5, "98765 4321", "INV-5", "Asha"));
        QCOMPARE(barText(), QStringLiteral("Please enter a valid 10-digit Indian mobile number."));
        QCOMPARE(bar()->currentKind(), MessageBar::Kind::failure);
        QCOMPARE(server().requestCount(), 0);
        QCOMPARE(bridge->server().requestCount(), 0);
        QVERIFY(opener.opened.isEmpty());
    }

    void elevenDigitsAreSentAsTheyAre()
    {
        server().onJson("POST", "/api/pathology/bookings/4/whatsapp", 200, QJsonObject{{"success", true}, {"channel", "gateway_api"}});
        QCoro::waitFor(WhatsAppDispatchHelper::handleBookingWhatsApp(context, 4, "19876543210"));
        // Eleven digits that do not start with a zero are passed on unchanged: no 91 is put in
        // front and nothing is cut.
        QCOMPARE(server().requests().first().json().value("phone").toString(), QStringLiteral("19876543210"));
    }

    // A failed invoice route: the client's own template goes out, with no line for an
    // empty invoice number, through the second chat address when the application is missing.
    void invoiceTemplateReachesTheChat()
    {
        server().onJson("POST", "/api/pathology/invoices/5/whatsapp", 500, QJsonObject{{"message", "boom"}});
        // This second route would agree if asked. It is there to show that the flow does not turn
        // to it after the first has failed.
        server().onJson("POST", "/api/invoices/5/whatsapp", 200, QJsonObject{{"success", true}});
        int tries = 0;
        struct FirstRefuses final : DocumentHandler {
            // A local class cannot use the function's own variables, so it reaches the counter
            // through a pointer, which must be set before the first call.
            int *tries;
            QList<QUrl> opened;
            QCoro::Task<bool> printFile(QString) override { co_return false; }
            bool openFile(const QString &) override { return false; }
            // The first call raises the counter to 1 and is refused; the second raises it to 2 and
            // is accepted, so two addresses are recorded.
            bool openUrl(const QUrl &url) override { opened << url; return ++*tries > 1; }
        } refusing;
        refusing.tries = &tries;
        DocumentHandler::setInstance(&refusing);
        QCoro::waitFor(WhatsAppDispatchHelper::handleInvoiceWhatsApp(context, 5, "9876543210", "", "Ravi Kumar"));
        QCOMPARE(server().requests("POST", "/api/invoices/5/whatsapp").size(), 0);
        QCOMPARE(refusing.opened.size(), 2);
        const QUrl web = refusing.opened.at(1);
        QCOMPARE(web.scheme(), QStringLiteral("https"));
        QCOMPARE(web.host(), WhatsAppMessageRules::webClientHost);
        QCOMPARE(web.path(), QStringLiteral("/send"));
        // The call leaves the format out, and the expected document is the one with header and
        // footer.
        const QString pdf = WhatsAppMessageRules::invoicePdfUrl(5, "with_header_footer");
        QCOMPARE(chatText(web), WhatsAppMessageRules::invoiceTemplate(
                                    "Ravi Kumar", "", "Official Invoice Receipt (With Header & Footer)", pdf));
        QVERIFY(!chatText(web).contains("Invoice #"));
        // The refusing opener ends with this function, so the member opener is put back before
        // that.
        DocumentHandler::setInstance(&opener);
    }

    void serverChatAddressIsOpenedOnlyOnMessagingHosts_data()
    {
        QTest::addColumn<QString>("fallback");
        // The word "click" is a marker, not an address: it says that the client's own
        // click-to-chat address is expected in place of the server's.
        QTest::addColumn<QString>("lastOpened");
        QTest::newRow("messaging host") << "https://wa.me/919876543210?text=Hi" << "https://wa.me/919876543210?text=Hi";
        QTest::newRow("other host") << "https://chat.example.net/send?x=1" << "click";
        QTest::newRow("program address") << "file:///usr/bin/xterm" << "click";
        // The host is one that the first row accepts, so this row shows that the scheme must be
        // https as well.
        QTest::newRow("plain http") << "http://wa.me/919876543210" << "click";
    }
    void serverChatAddressIsOpenedOnlyOnMessagingHosts()
    {
        QFETCH(QString, fallback);
        QFETCH(QString, lastOpened);
        server().onJson("POST", "/api/pathology/reports/6/whatsapp", 200,
                        QJsonObject{{"success", true}, {"message", "Report ready"}, {"fallback_url", fallback}});
        // Refusing drives the flow to its third and last address, the place where the server's own
        // address may be used.
        opener.accepts = false;
        QCoro::waitFor(WhatsAppDispatchHelper::handleReportWhatsApp(context, 6, kPhone, std::nullopt, "", "A"));
        QCOMPARE(opener.opened.size(), 3);
        const QUrl last = opener.opened.last();
        if (lastOpened == "click") {
            QCOMPARE(last.host(), WhatsAppMessageRules::clickToChatHost);
            // The server's message becomes the chat text here, in place of the client's template.
            QCOMPARE(chatText(last), QStringLiteral("Report ready"));
        } else {
            QCOMPARE(last, QUrl(lastOpened));
        }
    }

    // A screen that goes while the server is asked gets nothing more: no bridge message,
    // no chat, no bar.
    void leavingDuringTheServerStopsTheFlow()
    {
        // The 250 ms delay leaves time to delete the screen after the request has arrived and
        // before it is answered.
        server().on("POST", "/api/pathology/bookings/2/whatsapp", FakeResponse::json(200, QJsonObject{{"success", true}}, 250));
        auto task = WhatsAppDispatchHelper::handleBookingWhatsApp(context, 2, kPhone);
        // Without this wait the screen could go before the request was sent, and the test would
        // cover a different moment.
        QVERIFY(server().waitForRequests(1));
        delete context.data();
        // The flow still has to finish after its screen has gone; the checks that follow then
        // cover its whole course.
        QCoro::waitFor(std::move(task));
        QCOMPARE(bridge->server().requestCount(), 0);
        QVERIFY(opener.opened.isEmpty());
    }

    // Leaving while the bridge is tried: a report still reaches its chat (only its bars are
    // skipped); an invoice stops there.
    void leavingWhileTheBridgeIsTried_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<int>("chats");
        QTest::newRow("report") << "report" << 1;
        QTest::newRow("invoice") << "invoice" << 0;
    }
    void leavingWhileTheBridgeIsTried()
    {
        QFETCH(QString, flow);
        QFETCH(int, chats);
        // The plural is formed from the flow's name, so "report" gives the reports route and
        // "invoice" the invoices route.
        server().onJson("POST", "/api/pathology/" + flow + "s/9/whatsapp", 200, QJsonObject{{"success", true}});
        // The bridge refuses after 250 ms, so the screen goes while the bridge is being asked, and
        // a flow that continues needs the chat.
        bridge->server().on("POST", "/send-message", FakeResponse::json(500, QJsonObject{}, 250));
        QCoro::Task<> task = flow == "report"
            ? WhatsAppDispatchHelper::handleReportWhatsApp(context, 9, kPhone, std::nullopt, "", "Asha")
            : WhatsAppDispatchHelper::handleInvoiceWhatsApp(context, 9, kPhone, "INV-9", "Asha");
        QVERIFY(bridge->server().waitForRequests(1));
        delete context.data();
        QCoro::waitFor(std::move(task));
        QCOMPARE(opener.opened.size(), chats);
        // A progress text from before the screen went may still be in the bar, so only the text
        // about opening the chat is ruled out.
        QVERIFY(!barText().startsWith("Opening WhatsApp"));
    }

    // ---- The connection page -------------------------------------------------------------

    void connectionPageShowsTheStatus_data()
    {
        QTest::addColumn<QString>("bridgeState");
        QTest::addColumn<QJsonObject>("serverStatus");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("since");   // empty: no "Session Linked" line
        QTest::addColumn<int>("qrRequests");
        // With the bridge linked, its bare digits are shown as they come, and "Active" stands
        // where a server answer would give the time of linking.
        QTest::newRow("bridge linked") << "linked" << QJsonObject{} << "WhatsApp Session Active"
                                       << "Connected Account: 919876543210 (Active)" << "" << 0;
        QTest::newRow("server linked") << "none" << QJsonObject{{"status", "connected"}, {"phone", kDisplay}, {"connected_at", "2 Dec, 10:15"}}
                                       << "WhatsApp Session Active" << "Connected Account: " + kDisplay + " (2 Dec, 10:15)"
                                       << "Session Linked: 2 Dec, 10:15" << 0;
        QTest::newRow("scan_qr") << "none" << QJsonObject{{"status", "scan_qr"}} << "WhatsApp Disconnected"
                                 << "Scan QR code to link your WhatsApp and send reports at zero cost." << "" << 1;
        // An answer without a status counts as disconnected, so a QR code is asked for just as for
        // scan_qr.
        QTest::newRow("no status") << "none" << QJsonObject{{"success", true}} << "WhatsApp Disconnected"
                                   << "Scan QR code to link your WhatsApp and send reports at zero cost." << "" << 1;
    }
    void connectionPageShowsTheStatus()
    {
        QFETCH(QString, bridgeState);
        QFETCH(QJsonObject, serverStatus);
        QFETCH(QString, banner);
        QFETCH(QString, line);
        QFETCH(QString, since);
        QFETCH(int, qrRequests);
        // A linked bridge settles the status by itself; otherwise the bridge is made unreachable,
        // so that the status has to come from the server.
        if (bridgeState == "linked")
            bridge->setLinked("919876543210");
        else
            FakeBridge::pointAtNothing();
        server().onJson("GET", kStatusRoute, 200, serverStatus);
        server().onJson("POST", kQrRoute, 200, QJsonObject{{"success", true}, {"qr_url", sampleQr()}});
        auto *screen = new WhatsAppConnectScreen(StateRegistry::instance().whatsAppSession(), context);
        screen->resize(900, 700);
        screen->show();
        // This is read straight after show(), before an answer can be processed, so the page must
        // start in its loading state.
        QVERIFY(screen->findChild<QWidget *>("statusSpinner")->isVisible());
        QTRY_COMPARE(screen->findChild<QLabel *>("bannerTitle")->text(), banner);
        QTRY_COMPARE(server().requests("POST", kQrRoute).size(), qrRequests);
        QCOMPARE(screen->findChild<QLabel *>("bannerLine")->text(), line);
        auto *sinceLabel = screen->findChild<QLabel *>("linkedSince");
        QCOMPARE(sinceLabel->isVisibleTo(screen), !since.isEmpty());
        if (!since.isEmpty())
            QCOMPARE(sinceLabel->text(), since);
        // The server must not be asked when the bridge already knows the answer.
        if (bridgeState == "linked")
            QCOMPARE(server().requestCount(), 0);
        // The code's arrival is waited for separately, because the request is counted before its
        // answer reaches the box.
        if (qrRequests)
            QTRY_COMPARE(screen->findChild<QrCodeBox *>()->face(), QrCodeBox::Face::image);
    }

    void failedQrRequestKeepsTheBox()
    {
        FakeBridge::pointAtNothing();
        server().onJson("GET", kStatusRoute, 200, QJsonObject{{"status", "disconnected"}});
        server().onJson("POST", kQrRoute, 500, QJsonObject{{"success", false}, {"message", "No QR"}});
        auto *screen = new WhatsAppConnectScreen(StateRegistry::instance().whatsAppSession(), context);
        screen->show();
        QTRY_COMPARE(server().requests("POST", kQrRoute).size(), 1);
        // The fake server counts the request on arrival, while the client may still be waiting for
        // the answer; the box's face is settled once loading has ended.
        QTRY_VERIFY(!StateRegistry::instance().whatsAppSession().isQrLoading());
        QCOMPARE(screen->findChild<QrCodeBox *>()->face(), QrCodeBox::Face::empty);
        QVERIFY(labelWithText(screen, "No QR Generated"));
    }

    void pairingSaysHowItWent_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<bool>("failure");
        // The answer brings no message, so the text with the formatted number is the client's own.
        QTest::newRow("agreed, no message") << 200 << QJsonObject{{"success", true}}
                                            << "WhatsApp (+91 98765 43210) linked successfully!" << false;
        QTest::newRow("refused: red, never green") << 422 << QJsonObject{{"success", false}, {"message", "Number not on WhatsApp"}}
                                                   << "Failed to link WhatsApp: Number not on WhatsApp" << true;
    }
    void pairingSaysHowItWent()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, bar);
        QFETCH(bool, failure);
        FakeBridge::pointAtNothing();
        server().onJson("GET", kStatusRoute, 200, QJsonObject{{"status", "disconnected"}});
        server().onJson("POST", kQrRoute, 500, QJsonObject{});
        server().onJson("POST", kConnectRoute, status, answer);
        auto *screen = new WhatsAppConnectScreen(StateRegistry::instance().whatsAppSession(), context);
        screen->show();
        // The first status read must be on record before pairing starts, so that the count of 2 at
        // the end stands for a second read.
        QTRY_COMPARE(server().requests("GET", kStatusRoute).size(), 1);
        QTRY_VERIFY(button(screen, "Pair Phone"));
        button(screen, "Pair Phone")->click();
        QTRY_VERIFY(prompt());
        QVERIFY(labelWithText(window.get(), WhatsAppLinkingSubtitle()));
        // Typing does not drop a leading zero as the prefill does: of these eleven digits the
        // first ten stay, zero included. The number is then replaced by one that can be sent.
        QTest::keyClicks(prompt()->numberField(), "09876543210");
        QCOMPARE(prompt()->numberField()->text(), QStringLiteral("0987654321"));
        prompt()->numberField()->setText("9876543210");
        dialogButton("dialogPrimary")->click();
        QTRY_COMPARE(server().requests("POST", kConnectRoute).size(), 1);
        QCOMPARE(server().requests("POST", kConnectRoute).first().json(), (QJsonObject{{"phone", "919876543210"}}));
        QTRY_COMPARE(barText(), bar);
        QCOMPARE(this->bar()->currentKind(), failure ? MessageBar::Kind::failure : MessageBar::Kind::success);
        // The status is read again and tells the truth.
        QTRY_COMPARE(server().requests("GET", kStatusRoute).size(), 2);
        // The server still says disconnected, so the banner says so even in the row where pairing
        // was reported as successful.
        QTRY_COMPARE(screen->findChild<QLabel *>("bannerTitle")->text(), QStringLiteral("WhatsApp Disconnected"));
    }
    // Not a test in spite of its place among the slots: Qt Test runs private slots without
    // arguments that return void, and this one returns a string.
    static QString WhatsAppLinkingSubtitle()
    {
        return QStringLiteral("Enter your 10-digit Indian WhatsApp mobile number to link with your diagnostic laboratory:");
    }

    void unlinking_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<bool>("failure");
        QTest::newRow("cancelled") << false << QJsonObject{} << "" << false;
        QTest::newRow("unlinked") << true << QJsonObject{{"success", true}} << "WhatsApp session unlinked successfully." << false;
        // This refusal comes with HTTP status 200, so the flow has to look at success in the body
        // and not just at the status code.
        QTest::newRow("refused: red") << true << QJsonObject{{"success", false}, {"message", "Session busy"}}
                                      << "Failed to unlink WhatsApp: Session busy" << true;
    }
    void unlinking()
    {
        QFETCH(bool, confirm);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, bar);
        QFETCH(bool, failure);
        // The bridge is running but has not been linked, so the session shown comes from the
        // server's answer.
        server().onJson("GET", kStatusRoute, 200, QJsonObject{{"status", "connected"}, {"phone", kDisplay}, {"connected_at", "today"}});
        server().onJson("POST", kDisconnectRoute, 200, answer);
        auto *screen = new WhatsAppConnectScreen(StateRegistry::instance().whatsAppSession(), context);
        screen->show();
        QTRY_VERIFY(button(screen, "Unlink & Log Out WhatsApp"));
        button(screen, "Unlink & Log Out WhatsApp")->click();
        QTRY_VERIFY(dialogButton("dialogPrimary"));
        QCOMPARE(dialogButton("dialogPrimary")->text(), QStringLiteral("Yes, Unlink"));
        dialogButton(confirm ? "dialogPrimary" : "dialogSecondary")->click();
        if (!confirm) {
            // A request that should not be sent cannot be waited for; the pause gives a mistaken
            // one time to arrive before the counts are read.
            QTest::qWait(100);
            QCOMPARE(server().requests("POST", kDisconnectRoute).size(), 0);
            QCOMPARE(bridge->server().requests("POST", "/logout").size(), 0);
            QCOMPARE(screen->findChild<QLabel *>("bannerTitle")->text(), QStringLiteral("WhatsApp Session Active"));
            return;
        }
        QTRY_COMPARE(server().requests("POST", kDisconnectRoute).size(), 1);
        // Compared without waiting: by the time the server's request has arrived, the bridge must
        // already have been told to log out.
        QCOMPARE(bridge->server().requests("POST", "/logout").size(), 1);
        QTRY_COMPARE(barText(), bar);
        QCOMPARE(this->bar()->currentKind(), failure ? MessageBar::Kind::failure : MessageBar::Kind::success);
        // After unlinking, the status is read again in both rows, refusal included.
        QTRY_COMPARE(server().requests("GET", kStatusRoute).size(), 2);
    }

    void leavingThePageDropsTheAnswer()
    {
        FakeBridge::pointAtNothing();
        // The 200 ms delay leaves the answer on its way while the page is deleted.
        server().on("GET", kStatusRoute, FakeResponse::json(200, QJsonObject{{"status", "connected"}}, 200));
        auto *screen = new WhatsAppConnectScreen(StateRegistry::instance().whatsAppSession(), context);
        screen->show();
        QVERIFY(server().waitForRequests(1));
        delete screen;
        // The session provider belongs to the registry and outlives the page, so its loading can
        // end, and must do so without reaching the deleted widget.
        QTRY_VERIFY(!StateRegistry::instance().whatsAppSession().isLoading());
        QVERIFY(barText().isEmpty());
    }

    // ---- The settings tab ----------------------------------------------------------------

    void settingsTabWithALinkedBridge()
    {
        bridge->setLinked("919876543210");
        auto *tab = new WhatsAppSettingsTab(StateRegistry::instance().whatsAppSession(), context);
        tab->resize(900, 600);
        tab->show();
        // This is checked before activate(), so the badge shows its starting state and not an
        // answer.
        QCOMPARE(tab->findChild<QLabel *>("statusBadge")->accessibleName(), QStringLiteral("DISCONNECTED"));
        tab->activate();
        QTRY_COMPARE(tab->findChild<QLabel *>("statusBadge")->accessibleName(), QStringLiteral("CONNECTED"));
        QCOMPARE(tab->findChild<QLabel *>("linkedPhone")->text(), QStringLiteral("919876543210"));
        QVERIFY(!tab->findChild<QLabel *>("linkedSince")->isVisibleTo(tab));
        // With the bridge linked, neither the server is asked nor a QR code fetched from the
        // bridge.
        QCOMPARE(server().requestCount(), 0);
        QCOMPARE(bridge->server().requests("GET", "/qr").size(), 0);

        // "Change Number" offers the linked number's ten digits.
        button(tab, "Change Number")->click();
        QTRY_VERIFY(prompt());
        // The linked number has twelve digits; the prefill drops the 91, as in the prompt's own
        // rows above.
        QCOMPARE(prompt()->numberField()->text(), QStringLiteral("9876543210"));
        QVERIFY(labelWithText(window.get(), QStringLiteral("Enter your 10-digit Indian WhatsApp number to send pathology "
                                                           "test reports, PDF invoices, and booking notifications:")));
    }

    void settingsTabWithNothingLinked()
    {
        FakeBridge::pointAtNothing();
        server().onJson("GET", kStatusRoute, 200, QJsonObject{{"status", "disconnected"}});
        // The refusal takes 200 ms so that the loading face lasts long enough to be seen; an
        // immediate one could be over between two looks.
        server().on("POST", kQrRoute, FakeResponse::json(500, QJsonObject{}, 200));
        auto *tab = new WhatsAppSettingsTab(StateRegistry::instance().whatsAppSession(), context);
        tab->show();
        tab->activate();
        QTRY_COMPARE(tab->findChild<QrCodeBox *>()->face(), QrCodeBox::Face::loading);
        QTRY_VERIFY(!StateRegistry::instance().whatsAppSession().isQrLoading());
        QCOMPARE(tab->findChild<QrCodeBox *>()->face(), QrCodeBox::Face::empty);
        QVERIFY(labelWithText(tab, "Click Refresh to generate QR code"));
        QCOMPARE(tab->findChild<QLabel *>("statusBadge")->accessibleName(), QStringLiteral("DISCONNECTED"));
    }

    // The tab shows the number linked at once, and a refusal in red (never green).
    void settingsTabPairingShowsAtOnce()
    {
        FakeBridge::pointAtNothing();
        server().onJson("GET", kStatusRoute, 200, QJsonObject{{"status", "disconnected"}});
        server().onJson("POST", kQrRoute, 500, QJsonObject{});
        // The refusal is held back 200 ms, and in that time the tab is expected to show the new
        // number already.
        server().on("POST", kConnectRoute, FakeResponse::json(200, QJsonObject{{"success", false}, {"message", "Pairing failed"}}, 200));
        auto *tab = new WhatsAppSettingsTab(StateRegistry::instance().whatsAppSession(), context);
        tab->show();
        button(tab, "Pair Phone")->click();
        QTRY_VERIFY(prompt());
        QTest::keyClicks(prompt()->numberField(), "9876543210");
        dialogButton("dialogPrimary")->click();
        QTRY_COMPARE(tab->findChild<QLabel *>("statusBadge")->accessibleName(), QStringLiteral("CONNECTED"));
        // Read without waiting, since the answer is due within 200 ms and would take the number
        // away again.
        QCOMPARE(tab->findChild<QLabel *>("linkedPhone")->text(), kDisplay);
        QCOMPARE(tab->findChild<QLabel *>("linkedSince")->text(), QStringLiteral("Linked: Just now"));
        QTRY_COMPARE(barText(), QStringLiteral("Failed to link WhatsApp: Pairing failed"));
        QCOMPARE(bar()->currentKind(), MessageBar::Kind::failure);
        // The refusal undoes the early display, so the badge must fall back to disconnected.
        QTRY_COMPARE(tab->findChild<QLabel *>("statusBadge")->accessibleName(), QStringLiteral("DISCONNECTED"));
    }

    void settingsTabStacksOnNarrowWindows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        // The two rows stand on either side of the limit: 649 is still stacked and 650 is the
        // first width with the cards side by side.
        QTest::newRow("649") << 649 << true;
        QTest::newRow("650") << 650 << false;
    }
    void settingsTabStacksOnNarrowWindows()
    {
        QFETCH(int, width);
        QFETCH(bool, stacked);
        // The minimum is lifted first, since a larger one would keep the window from reaching the
        // tested width.
        window->setMinimumSize(0, 0);
        window->resize(width, 800);
        auto *tab = new WhatsAppSettingsTab(StateRegistry::instance().whatsAppSession(), window.get());
        tab->resize(width, 800);
        tab->show();
        QTRY_COMPARE(tab->isStacked(), stacked);
        auto *scanner = tab->findChild<QWidget *>("scannerCard");
        auto *instructions = tab->findChild<QWidget *>("instructionCard");
        // Stacked, the scanner card ends above the instructions. Side by side, the cards share
        // rows, so the same comparison must come out false.
        QTRY_COMPARE(scanner->geometry().bottom() < instructions->geometry().top(), stacked);
    }
};

QTEST_MAIN(TestUiMessaging)
#include "tst_ui_messaging.moc"
