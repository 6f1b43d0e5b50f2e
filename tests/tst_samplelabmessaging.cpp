/*
 * Drives the WhatsApp calls of ApiService against a sample laboratory set up on the fake server.
 * One case follows the session through a full turn: unlinked with a QR code, a refused number,
 * linked, unlinked again. Those steps share the sample's state, so their order matters. The other
 * case sends a booking, a report and an invoice and checks that success does not mean delivery.
 */
#include "services/ApiService.h"
#include "services/WhatsAppMessageRules.h"

#include "AwaitAnswer.h"
#include "SignedInCase.h"
#include "SampleLab.h"

#include <QCoroTask>
#include <QTest>

// The sample laboratory keeps its messaging session: pairing links it, unlinking ends it,
// and a QR code waits while nothing is linked. Its message routes agree without delivering.
class TestSampleLabMessaging : public LabCase {
    Q_OBJECT

    void prepare() override
    {
        SampleLab::Options options;
        options.fixturesDir = QStringLiteral(QUILLON_FIXTURES_DIR);
        sample = std::make_unique<SampleLab>(server(), options);
        QVERIFY(lab->signIn());
    }
    void finish() override { sample.reset(); }
    std::unique_ptr<SampleLab> sample;

    static ApiResult run(QCoro::Task<ApiResult> task) { return QCoro::waitFor(std::move(task)); }
    static WhatsAppSessionModel session() { return waitForAnswer(ApiService::loadWhatsAppSession()).value(); }

private Q_SLOTS:
    void sessionFollowsPairingAndUnlinking()
    {
        const WhatsAppSessionModel first = session();
        QCOMPARE(first.status, QStringLiteral("scan_qr"));
        const QString qr = first.qrUrl.value_or(QString());
        QVERIFY(qr.startsWith("data:image/png;base64,"));
        // Cuts the data URL at its comma and decodes the rest, since the prefix alone would not
        // show that the picture loads.
        QVERIFY(!QImage::fromData(QByteArray::fromBase64(qr.mid(qr.indexOf(',') + 1).toLatin1())).isNull());
        // Asking for a code while unlinked gives the same one the session reported.
        QCOMPARE(run(ApiService::generateWhatsAppQR()).value("qr_url").toString(), qr);

        QVERIFY(QCoro::waitFor(ApiService::connectWhatsAppSession("98765")).refused());
        const WriteOutcome paired = QCoro::waitFor(ApiService::connectWhatsAppSession("919876543210"));
        QVERIFY(paired.done());
        QCOMPARE(paired.message, QStringLiteral("WhatsApp (+91 98765 43210) linked successfully!"));
        const WhatsAppSessionModel linked = session();
        QVERIFY(linked.isLinked());
        QCOMPARE(linked.phone, std::optional<QString>(QStringLiteral("+91 98765 43210")));
        QVERIFY(linked.connectedAt.has_value());

        QVERIFY(QCoro::waitFor(ApiService::disconnectWhatsAppSession()).done());
        QCOMPARE(session().status, QStringLiteral("scan_qr"));
    }

    void messageRoutesAgreeWithoutDelivering()
    {
        const ApiResult booking = run(ApiService::sendBookingWhatsApp(*RecordId::of(12), "919876543210"));
        QVERIFY(booking.success());
        QVERIFY(booking.message().contains("#12"));
        for (const ApiResult &answer : {run(ApiService::sendReportWhatsApp(*RecordId::of(3), "919876543210", "with_header_footer")),
                                        run(ApiService::sendInvoiceWhatsApp(*RecordId::of(3), "919876543210", "with_header_footer"))}) {
            QVERIFY(answer.success());
            // Success here means the request was accepted; the plan must still say that the server
            // did not deliver the document.
            QVERIFY(!WhatsAppMessageRules::documentPlan(answer, "T", "P").deliveredByServer);
        }
        // The report id is the one accepted above, so the phone "123" is what makes this fail.
        QCOMPARE(run(ApiService::sendReportWhatsApp(*RecordId::of(3), "123", "with_header_footer")).success(), false);
    }
};

QTEST_GUILESS_MAIN(TestSampleLabMessaging)
#include "tst_samplelabmessaging.moc"
