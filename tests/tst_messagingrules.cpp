/*
 * Pins down the rules behind a WhatsApp message, without any network: which phone number is
 * dialled, what the text says, which chat address is opened and how a server's answer becomes a
 * plan. Nearly all tests are tables that feed one input to a static function of
 * WhatsAppMessageRules and compare the exact text. The functions build on one another: the format
 * key selects the label, label and public address go into the template, and the finished text is
 * encoded into the chat address. The only shared state is the environment, made anew around each
 * test, from which the public addresses take their host. The last test covers reading a session
 * record from JSON.
 */
#include "config/ApiConfig.h"
#include "models/WhatsAppSessionModel.h"
#include "services/WhatsAppMessageRules.h"

#include "TestEnvironment.h"

#include <QUrlQuery>
#include <QTest>

using Rules = WhatsAppMessageRules;

namespace {
// The count comes first and the character second: 21 times U+2501, the heavy horizontal line that
// separates the parts of a message.
const QString kSep = QString(21, QChar(0x2501));
}

class TestMessagingRules : public QObject {
    Q_OBJECT

    std::optional<TestEnvironment> env;

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row, so every row starts with its own
    // environment. The address ends in "/api" on purpose: publicAddresses expects links without
    // that part.
    void init() { env.emplace(QStringLiteral("https://lab.example.in/api")); }
    void cleanup() { env.reset(); }

    void phoneForms_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("dispatch");
        QTest::addColumn<QString>("display");
        // Everything but digits is dropped first, which leaves 919876543210: twelve digits
        // starting with 91, already the form to dial. For display the 91 is split off and the
        // other ten are shown as five and five.
        QTest::newRow("country code, blanks, dashes") << "+91 98765-43210" << "919876543210" << "+91 98765 43210";
        // Eleven digits with a leading 0 lose the 0 and get 91 in front. Eleven digits that start
        // otherwise, as in the row "eleven without zero", are left alone.
        QTest::newRow("leading zero") << "09876543210" << "919876543210" << "+91 98765 43210";
        QTest::newRow("bare ten digits") << "9876543210" << "919876543210" << "+91 98765 43210";
        QTest::newRow("already dispatch form") << "919876543210" << "919876543210" << "+91 98765 43210";
        // A number that fits no Indian form is shown as "+" and its digits. With no digits at all
        // only the "+" is left, so a caller that wants a blank field has to test for empty input
        // itself.
        QTest::newRow("empty") << "" << "" << "+";
        QTest::newRow("nine digits") << "987654321" << "987654321" << "+987654321";
        QTest::newRow("eleven without zero") << "19876543210" << "19876543210" << "+19876543210";
        QTest::newRow("another country") << "+1 555 0100" << "15550100" << "+15550100";
        QTest::newRow("letters only") << "call me" << "" << "+";
    }
    void phoneForms()
    {
        QFETCH(QString, entered);
        QFETCH(QString, dispatch);
        QFETCH(QString, display);
        QCOMPARE(Rules::cleanIndiaPhone(entered), dispatch);
        // Cleaning a cleaned number must change nothing. Callers can then pass on either form, and
        // the chat address functions, which clean once more, do not add a second 91.
        QCOMPARE(Rules::cleanIndiaPhone(dispatch), dispatch);
        QCOMPARE(Rules::formatDisplayIndiaPhone(entered), display);
    }

    void promptPrefill_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("prefill");
        // The prompt asks for ten digits, so the country code or the leading 0 is taken off:
        // 919876543210 becomes 9876543210.
        QTest::newRow("+91 and blanks") << "+91 98765 43210" << "9876543210";
        QTest::newRow("leading zero") << "0 98765 43210" << "9876543210";
        QTest::newRow("bare") << "9876543210" << "9876543210";
        // Not cut down to ten digits, although it starts with 91. The user sees the whole number,
        // and promptError then refuses it for its length, where a silent cut could produce a
        // stranger's number.
        QTest::newRow("thirteen digits stay whole") << "9198765432101" << "9198765432101";
        QTest::newRow("empty") << "" << "";
    }
    void promptPrefill()
    {
        QFETCH(QString, initial);
        QFETCH(QString, prefill);
        QCOMPARE(Rules::promptPrefill(initial), prefill);
    }

    void promptCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // Nothing entered and a wrong length get different texts. Blanks alone count as nothing
        // entered.
        QTest::newRow("empty") << "" << "Please enter a 10-digit mobile number";
        QTest::newRow("blanks only") << "   " << "Please enter a 10-digit mobile number";
        QTest::newRow("nine") << "987654321" << "Must be exactly 10 digits";
        QTest::newRow("thirteen") << "9198765432101" << "Must be exactly 10 digits";
        QTest::newRow("ten") << "9876543210" << "";
        // Blanks around the number are trimmed before the digits are counted, so this passes like
        // the row before it.
        QTest::newRow("ten with blanks around") << " 9876543210 " << "";
    }
    void promptCheck()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        // promptError gives no value when the text is fine. An empty string in the table stands
        // for that case.
        QCOMPARE(Rules::promptError(text).value_or(QString()), error);
    }

    void formatKeyAndLabels_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("reportLabel");
        QTest::addColumn<QString>("invoiceLabel");
        const QString letterhead = "Letterhead Format (Without Header & Footer)";
        // Two things lead to the letterhead key: "without" anywhere in the text, or the word
        // "letterhead". The label for it is the same for reports and invoices; only the other
        // format has a label for each.
        QTest::newRow("without key") << "without_header_footer" << "without_header_footer" << letterhead << letterhead;
        QTest::newRow("without anywhere") << "print-without-margins" << "without_header_footer" << letterhead << letterhead;
        QTest::newRow("letterhead") << "letterhead" << "without_header_footer" << letterhead << letterhead;
        // The comparison minds upper and lower case, so "Letterhead" and "Without" are not
        // recognised and fall to the format with header and footer. That is also the result for an
        // empty text.
        QTest::newRow("Letterhead capital") << "Letterhead" << "with_header_footer"
                                            << "Official Report (With Header & Footer)"
                                            << "Official Invoice Receipt (With Header & Footer)";
        QTest::newRow("Without capital") << "Without" << "with_header_footer"
                                         << "Official Report (With Header & Footer)"
                                         << "Official Invoice Receipt (With Header & Footer)";
        QTest::newRow("empty") << "" << "with_header_footer" << "Official Report (With Header & Footer)"
                               << "Official Invoice Receipt (With Header & Footer)";
    }
    void formatKeyAndLabels()
    {
        QFETCH(QString, format);
        QFETCH(QString, key);
        QFETCH(QString, reportLabel);
        QFETCH(QString, invoiceLabel);
        QCOMPARE(Rules::formatKey(format), key);
        // The labels are asked for with the key, not with the raw format, so the table describes
        // the two steps in the order raw text, key, label.
        QCOMPARE(Rules::reportFormatLabel(key), reportLabel);
        QCOMPARE(Rules::invoiceFormatLabel(key), invoiceLabel);
    }

    void publicAddresses()
    {
        QCOMPARE(Rules::reportPdfUrl(42, "with_header_footer"),
                 QStringLiteral("https://lab.example.in/public/reports/42/pdf?format=with_header_footer"));
        // The same path as the PDF without the final "/pdf": this one leads to the page where a
        // report can be checked.
        QCOMPARE(Rules::reportVerificationUrl(42, "without_header_footer"),
                 QStringLiteral("https://lab.example.in/public/reports/42?format=without_header_footer"));
        QCOMPARE(Rules::invoicePdfUrl(7, "with_header_footer"),
                 QStringLiteral("https://lab.example.in/public/invoices/7/pdf?format=with_header_footer"));
    }

    void reportTemplate()
    {
        // The list has one entry for each line, and an empty entry is an empty line in the
        // message. The asterisks and underscores are WhatsApp's marks for bold and italic, so they
        // are part of the text and must come in pairs.
        const QString expected = QStringList{
            "🏥 *Tavrin Pathology Laboratory*", "_Accurate • Caring • Instant_", kSep,
            "📄 *DIAGNOSTIC TEST REPORT READY*", "", "Dear *Asha Rao*,",
            "Your diagnostic pathology report is verified and ready for download.", "",
            "📋 *Booking ID:* #BK-1042", "✅ *Status:* Approved & Released", "", kSep,
            "📄 *Download Official Report (With Header & Footer):*", "https://x/pdf", "",
            "🔍 *Online Verification & QR Portal:*", "https://x/verify", kSep, "",
            "Thank you for choosing *Tavrin Pathology Laboratory*!"}.join('\n');
        const QString text = Rules::reportTemplate("Asha Rao", "BK-1042", "Official Report (With Header & Footer)",
                                                   "https://x/pdf", "https://x/verify");
        QCOMPARE(text, expected);
        // Joining puts a line feed between lines and none after the last, so the message does not
        // end in an empty line.
        QVERIFY(!text.endsWith('\n'));
        QCOMPARE(kSep.size(), 21);
        QCOMPARE(kSep.at(0).unicode(), char16_t(0x2501));

        // No booking number: its line goes, with no empty line in its place.
        const QString without = Rules::reportTemplate("Asha Rao", "", "Official Report (With Header & Footer)",
                                                      "https://x/pdf", "https://x/verify");
        // The full text has 20 lines; with the booking line left out there are 19. Had an empty
        // line been put in its place, the count would still be 20.
        QCOMPARE(without.split('\n').size(), 19);
        QVERIFY(!without.contains("Booking ID"));
        // Exactly one empty line is left between the sentence and the status, the one that stood
        // before the booking line.
        QVERIFY(without.contains("download.\n\n✅ *Status:*"));
    }

    void invoiceTemplate()
    {
        const QString expected = QStringList{
            "🏥 *Tavrin Pathology Laboratory*", "_Accurate • Caring • Instant_", kSep,
            "🧾 *OFFICIAL BILLING RECEIPT & INVOICE*", "", "Dear *Ravi Kumar*,",
            "Here is your official diagnostic billing receipt.", "", "📋 *Invoice #:* #INV-77",
            "💳 *Payment Status:* Issued", "", kSep,
            "📄 *Download Letterhead Format (Without Header & Footer):*",
            "https://lab.example.in/public/invoices/7/pdf?format=without_header_footer", kSep, "",
            "Thank you for choosing *Tavrin Pathology Laboratory*!"}.join('\n');
        // Label and address are separate arguments and the template does not compare them. The
        // caller has to derive both from the same format key, as is done by hand here.
        QCOMPARE(Rules::invoiceTemplate("Ravi Kumar", "INV-77", "Letterhead Format (Without Header & Footer)",
                                        Rules::invoicePdfUrl(7, "without_header_footer")),
                 expected);
        const QString without = Rules::invoiceTemplate("Ravi Kumar", "", "L", "u");
        // The full invoice text has 17 lines, so 16 remain without the invoice number. The empty
        // line before the payment status stays, as in the report.
        QCOMPARE(without.split('\n').size(), 16);
        QVERIFY(without.contains("receipt.\n\n💳"));
    }

    // A patient whose name is not known is greeted without one: never "Dear **," nor a
    // stand-in such as "---".
    void greetingWithoutAName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("greeting");
        // The name is trimmed before it is judged, so blanks count as no name. A name that is
        // known appears without its outer blanks, as a blank next to the asterisk would spoil the
        // bold mark.
        QTest::newRow("empty") << "" << "Hello,";
        QTest::newRow("blank") << "  " << "Hello,";
        QTest::newRow("the page's dashes") << "---" << "Hello,";
        QTest::newRow("known, with blanks around") << " Asha Rao " << "Dear *Asha Rao*,";
    }
    void greetingWithoutAName()
    {
        QFETCH(QString, name);
        QFETCH(QString, greeting);
        // Both templates share the rule and have the greeting on the same line, so one loop covers
        // them.
        for (const QString &text : {Rules::reportTemplate(name, "BK-1", "L", "u", "v"), Rules::invoiceTemplate(name, "INV-1", "L", "u")}) {
            const QStringList lines = text.split('\n');
            // Index 5 is the sixth line: title, motto, separator, heading and an empty line come
            // before it. value() gives an empty string if the text is shorter, so the comparison
            // fails instead of the program stopping.
            QCOMPARE(lines.value(5), greeting);
            QVERIFY(!text.contains("**"));
            // The separator does not trip this check, since it is made of U+2501 and not of
            // hyphens.
            QVERIFY(!text.contains("---"));
        }
    }

    void encodesAsOneAddressComponent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // These characters are the ones JavaScript's encodeURIComponent leaves alone. The asterisk
        // matters most here, because the templates are full of it.
        QTest::newRow("kept as they are") << "AZaz09-_.!~*'()" << "AZaz09-_.!~*'()";
        QTest::newRow("blank and line feed") << "a b\nc" << "a%20b%0Ac";
        // Left as they are, "&" would end the text parameter and "#" would start a fragment,
        // cutting the message short. "+" may be read as a blank at the other end.
        QTest::newRow("reserved") << "#&=?/+:@," << "%23%26%3D%3F%2F%2B%3A%40%2C";
        // Encoding goes byte by byte over the UTF-8 form: the rupee sign is U+20B9, three bytes,
        // and becomes %E2%82%B9.
        QTest::newRow("utf-8") << "₹ •" << "%E2%82%B9%20%E2%80%A2";
    }
    void encodesAsOneAddressComponent()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(Rules::encodeUriComponent(text), encoded);
    }

    void chatAddresses()
    {
        const QString message = "Dear *A & B*,\nline 2";
        // The number goes in as the user typed it, ten digits with a blank, and must come out in
        // dispatch form. The message has an ampersand, a comma and a line feed, each of which has
        // to be encoded.
        const QUrl app = Rules::appChatUrl("98765 43210", message);
        QCOMPARE(app.scheme(), QStringLiteral("whatsapp"));
        QCOMPARE(app.host(), QStringLiteral("send"));
        // Compared in encoded form, since a decoded one would hide an ampersand left bare. Only
        // the end is compared; scheme and host were checked above.
        QVERIFY(app.toString(QUrl::FullyEncoded).endsWith("?phone=919876543210&text=Dear%20*A%20%26%20B*%2C%0Aline%202"));
        for (const QUrl &web : {Rules::webClientChatUrl("9876543210", message), Rules::clickToChatUrl("9876543210", message)}) {
            QCOMPARE(web.scheme(), QStringLiteral("https"));
            QCOMPARE(web.path(), QStringLiteral("/send"));
            const QUrlQuery query(web);
            QCOMPARE(query.queryItemValue("phone"), QStringLiteral("919876543210"));
            // Reading the parameter back gives the whole message. With a bare ampersand the query
            // would split there, and the text would end after "Dear *A ".
            QCOMPARE(query.queryItemValue("text", QUrl::FullyDecoded), message);
        }
        // The two web addresses share the path and the query, so the host is what sets them apart.
        QVERIFY(Rules::webClientChatUrl("1", "x").host() != Rules::clickToChatUrl("1", "x").host());
    }

    void trustedChatAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("trusted");
        // An address passes as https on one of the known WhatsApp hosts, or with the app's own
        // scheme. The rows that fail each break one part of that, so a change that loosens a
        // single check shows up in its own row.
        QTest::newRow("click to chat") << "https://api.whatsapp.com/send?phone=91&text=x" << true;
        QTest::newRow("short link") << "https://wa.me/919876543210?text=x" << true;
        QTest::newRow("web client") << "https://web.whatsapp.com/send?phone=1" << true;
        QTest::newRow("app address") << "whatsapp://send?phone=91" << true;
        QTest::newRow("plain http") << "http://wa.me/919876543210" << false;
        // The host must match as a whole. This one merely begins with "wa.me" and belongs to a
        // different domain.
        QTest::newRow("other host") << "https://wa.me.evil.example/x" << false;
        // The host is right here, but the part before the @ is enough to refuse the address; so is
        // a port of its own in the next row.
        QTest::newRow("user info") << "https://user@wa.me/x" << false;
        QTest::newRow("odd port") << "https://wa.me:8443/x" << false;
        QTest::newRow("file") << "file:///usr/bin/xterm" << false;
        QTest::newRow("program scheme") << "ms-settings:privacy" << false;
        QTest::newRow("not an address") << "::::" << false;
    }
    void trustedChatAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, trusted);
        // StrictMode keeps QUrl from repairing a malformed text while parsing, so "::::" arrives
        // at the check as an invalid address.
        QCOMPARE(Rules::isTrustedChatUrl(QUrl(url, QUrl::StrictMode)), trusted);
    }

    void documentPlan_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<bool>("delivered");
        // "TEMPLATE" and "PUBLIC" stand for the client's own text and address. In the expected
        // columns they mean that the server's value was missing or not used. An empty fallback
        // means that the server gave none or that it was dropped.
        QTest::newRow("server words it") << QJsonObject{{"success", true}, {"message", "Your report"}, {"pdf_url", "https://s/p.pdf"}}
                                         << "Your report" << "https://s/p.pdf" << "" << false;
        // The server reports success, but its message is an error text and must not reach a
        // patient, so the client's template takes its place. The addresses are still used, and
        // media_url goes before pdf_url.
        QTest::newRow("could not be found") << QJsonObject{{"success", true}, {"message", "Template could not be found"},
                                                           {"media_url", "https://s/m.pdf"}, {"pdf_url", "https://s/p.pdf"},
                                                           {"fallback_url", "https://wa.me/1"}}
                                            << "TEMPLATE" << "https://s/m.pdf" << "https://wa.me/1" << false;
        QTest::newRow("no message") << QJsonObject{{"success", true}} << "TEMPLATE" << "PUBLIC" << "" << false;
        // A refusal makes the whole answer void: message, document address and fallback are all
        // ignored, though each is present.
        QTest::newRow("refused") << QJsonObject{{"success", false}, {"message", "Not allowed"}, {"media_url", "https://s/m.pdf"},
                                                {"fallback_url", "https://wa.me/1"}}
                                 << "TEMPLATE" << "PUBLIC" << "" << false;
        // Delivered by the server means success together with the channel "gateway_api". The row
        // after this one has the channel without success, and is not delivered.
        QTest::newRow("gateway") << QJsonObject{{"success", true}, {"message", "Sent"}, {"channel", "gateway_api"}}
                                 << "Sent" << "PUBLIC" << "" << true;
        QTest::newRow("gateway that failed") << QJsonObject{{"success", false}, {"channel", "gateway_api"}}
                                             << "TEMPLATE" << "PUBLIC" << "" << false;
    }
    void documentPlan()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, message);
        QFETCH(QString, media);
        QFETCH(QString, fallback);
        QFETCH(bool, delivered);
        // One call gives all four parts of the plan, so a row also shows that they fit together.
        const auto plan = Rules::documentPlan(ApiResult(answer), "TEMPLATE", "PUBLIC");
        QCOMPARE(plan.message, message);
        QCOMPARE(plan.mediaUrl.value_or(QString()), media);
        QCOMPARE(plan.fallbackUrl, fallback);
        QCOMPARE(plan.deliveredByServer, delivered);
    }

    void bookingPlan_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fallback");
        const QString fixed = "Your diagnostic test booking has been confirmed.";
        QTest::newRow("server words it") << QJsonObject{{"success", true}, {"message", "Booking BK-1 confirmed"}}
                                         << "Booking BK-1 confirmed" << "";
        // A refused booking loses its message to the fixed text but keeps its fallback_url.
        // documentPlan drops the fallback in the same case, so the two plans cannot share that
        // step as it is.
        QTest::newRow("refused with message") << QJsonObject{{"success", false}, {"message", "No such booking"},
                                                             {"fallback_url", "https://wa.me/9"}}
                                              << fixed << "https://wa.me/9";
        // A network error arrives in the same shape as a refusal. Its message is meant for the
        // desk and must not be sent to the patient as the booking text.
        QTest::newRow("network error") << QJsonObject{{"success", false}, {"message", "Network error: refused"}} << fixed << "";
    }
    void bookingPlan()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, message);
        QFETCH(QString, fallback);
        const auto plan = Rules::bookingPlan(ApiResult(answer));
        QCOMPARE(plan.message, message);
        // A booking has no document, so the plan carries no address for one in any row.
        QVERIFY(!plan.mediaUrl);
        QCOMPARE(plan.fallbackUrl, fallback);
    }

    void sessionRecord_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("connectedAt");
        QTest::newRow("linked") << QJsonObject{{"status", "connected"}, {"phone", "+91 98765 43210"}, {"connected_at", "2 Dec, 10:15"}}
                                << "connected" << true << "+91 98765 43210" << "2 Dec, 10:15";
        // A record without a status reads as disconnected, so an incomplete answer is not taken
        // for a linked account.
        QTest::newRow("no status") << QJsonObject{{"success", true}} << "disconnected" << false << "" << "";
        // Waiting for a scan is not linked yet: of the three statuses in this table, only
        // "connected" makes isLinked() true.
        QTest::newRow("scan_qr") << QJsonObject{{"status", "scan_qr"}, {"phone", ""}} << "scan_qr" << false << "" << "";
    }
    void sessionRecord()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, status);
        QFETCH(bool, linked);
        QFETCH(QString, phone);
        QFETCH(QString, connectedAt);
        const auto session = WhatsAppSessionModel::fromJson(json);
        QCOMPARE(session.status, status);
        QCOMPARE(session.isLinked(), linked);
        // value_or maps a missing phone to an empty string, so the table treats an absent phone
        // and an empty one alike.
        QCOMPARE(session.phone.value_or(QString()), phone);
        QCOMPARE(session.connectedAt.value_or(QString()), connectedAt);
    }
};

// The macro defines main, so this source is a program of its own and cannot be linked together
// with another test that does the same.
QTEST_GUILESS_MAIN(TestMessagingRules)
#include "tst_messagingrules.moc"
