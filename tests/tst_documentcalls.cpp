/*
 * Tests how report and invoice PDFs are fetched, kept, saved and printed, with a scripted server
 * and fakes for the file dialog and the system's document handler. A fetch tries three routes in
 * order, takes the first body that really is a PDF and keeps a copy, and that copy answers when
 * the routes give nothing. Most slots register routes, run a print or save to its end, and then
 * read what the fakes, the disk or the store received. Copies are kept by id, format and paper,
 * with the two kinds of invoice id held apart. File name cleaning and the real print command are
 * tested without the server.
 */
#include "config/ApiConfig.h"
#include "services/ApiService.h"
#include "services/DocumentHandler.h"
#include "services/FileDialogs.h"
#include "services/StorageService.h"

#include "DocumentFakes.h"
#include "SignedInCase.h"

#include <QCoroTask>
#include <QTest>

using Outcome = ApiService::PrintOutcome;
// Lets the enum be a test data column in printOutcomes; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Outcome)

namespace {

// A small but well-formed document; the tag tells copies apart.
QByteArray pdf(const QByteArray &tag)
{
    // The tag sits on a line starting with %, which PDF treats as a comment, so documents can
    // differ in bytes without differing in structure.
    QByteArray bytes = "%PDF-1.4\n% " + tag + "\n";
    bytes += "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    bytes += "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n";
    // The padding alone is longer than the 150-byte body that routeOrder expects to be passed
    // over, so no document made here is rejected for being short.
    bytes += QByteArray(200, ' ');
    bytes += "\ntrailer << /Root 1 0 R >>\n%%EOF\n";
    return bytes;
}

// Builds an error page of at least the given size. The loop stops 14 bytes short because the
// closing tags are 14 bytes long; whole paragraphs of 28 bytes are added, so the page can exceed
// the size by up to 27 bytes.
QByteArray htmlPage(int size)
{
    QByteArray page = "<!DOCTYPE html><html><head><title>Server Error</title></head><body>";
    while (page.size() < size - 14)
        page += "<p>Something went wrong.</p>";
    return page + "</body></html>";
}

} // namespace

class TestDocumentCalls : public SignedInCase {
    Q_OBJECT

    bool signIn() override { return lab->signIn(QStringLiteral("tok-doc"), {{"id", 1}, {"name", "Desk"}, {"pathology_id", 12}}); }
    // The fakes go in once the session exists, and finish() takes them out again, so no call is
    // left pointing at members of this object.
    void signedIn() override
    {
        DocumentFakes::install(dialogs, handler);
    }
    void finish() override
    {
        DocumentFakes::remove();
    }
    FakeFileDialogs dialogs;
    FakeDocumentHandler handler;
    // One folder serves several slots and rows, so those that save a file here remove it, and the
    // cancel test compares listings from before and after.
    QTemporaryDir saveDir;

    // The document a page's print hands to the system, or none when it has none to hand;
    // `document` is "report", "invoice" or "invoice by report id". The temporary file goes.
    std::optional<QByteArray> printed(const QString &document, qint64 id, const QString &format,
                                      const QString &paper = QStringLiteral("a4"))
    {
        // The handler's list grows over several calls within one test, so only a change in its
        // size shows that this print reached the handler.
        const qsizetype before = handler.printed.size();
        // Cleared so that bytes from an earlier print cannot be mistaken for this one's.
        handler.bytesSeen.clear();
        const RecordId record = *RecordId::of(id);
        // Anything but "report" takes the invoice call, and its flag is true for anything but
        // "invoice", so "invoice by report id" passes 5 as a report's id.
        const Outcome outcome = QCoro::waitFor(
            document == QLatin1String("report")
                ? ApiService::printReportPdf(record, "Report", format, paper)
                : ApiService::printInvoicePdf(record, "Invoice", format, document != QLatin1String("invoice"), paper));
        // The handler was not called, so there was no document. Returning here also avoids reading
        // or deleting the file of an earlier print.
        if (handler.printed.size() == before)
            return std::nullopt;
        // The bytes are already in bytesSeen, so the file can go whatever the outcome was.
        QFile::remove(handler.printed.constLast());
        // A document that was opened but not printed also gives none; the helper answers bytes
        // only for a real print.
        return outcome == Outcome::Printed ? std::optional<QByteArray>(handler.bytesSeen) : std::nullopt;
    }

    // Every GET is answered with a 404, so requests still arrive and can be counted, unlike after
    // goOffline().
    void failEveryRoute() { server().on("GET", "*", FakeResponse::json(404, QJsonObject{{"message", "Not found"}})); }
    // Points the client at a local port where no server is expected, so calls fail without any
    // HTTP status. It lasts until the base URL is set again, as
    // invoiceCopiesOfTheTwoIdKindsStayApart does.
    void goOffline() { ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api")); }

private Q_SLOTS:
    void routeOrder_data()
    {
        // Each row lists its routes in the order they must be tried: the public PDF, the signed-in
        // API, then the public download.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("report")
            << "report" << QStringList{"/public/reports/5/pdf", "/api/pathology/reports/5/pdf", "/public/reports/5/download"};
        QTest::newRow("invoice by invoice id")
            << "invoice" << QStringList{"/public/invoices/5/pdf", "/api/pathology/invoices/5/pdf", "/public/invoices/5/download"};
        QTest::newRow("invoice by report id")
            << "invoice by report id" << QStringList{"/public/reports/5/invoice/pdf", "/api/pathology/reports/5/invoice-pdf",
                           "/public/reports/5/invoice/download"};
    }
    // A short body and an error page served with 200 are passed over; only the real
    // document is answered and kept.
    void routeOrder()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, routes);
        // 9 bytes of header and 141 of filler make 150. The header and the content type are both
        // right, so neither can be the reason for passing it over.
        const QByteArray shortBody = "%PDF-1.4\n" + QByteArray(141, 'x');
        QCOMPARE(shortBody.size(), 150);
        const QByteArray real = pdf("real");
        server().on("GET", routes[0], FakeResponse::raw(200, shortBody, "application/pdf"));
        // This page is far longer than the short body and comes with status 200, so neither length
        // nor status gives it away.
        server().on("GET", routes[1], FakeResponse::raw(200, htmlPage(5 * 1024), "text/html"));
        server().on("GET", routes[2], FakeResponse::raw(200, real, "application/pdf"));

        QCOMPARE(printed(document, 5, "with_header_footer", "a5"), std::optional<QByteArray>(real));
        const QList<RecordedRequest> requests = server().requests();
        // One request for each route: a route that gave a bad body is not asked again.
        QCOMPARE(requests.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(requests[i].path, routes[i]);
            QCOMPARE(requests[i].query, QStringLiteral("format=with_header_footer&paper=a5"));
            QCOMPARE(requests[i].header("Accept"), QByteArray("application/pdf, application/octet-stream, text/html, */*"));
            // The token goes out on the public routes as well as on the signed-in one.
            QCOMPARE(requests[i].header("Authorization"), QByteArray("Bearer tok-doc"));
            // The session has a pathology id, but document requests must not send it as a header.
            QVERIFY(!requests[i].hasHeader("X-Pathology-ID"));
            QVERIFY(!requests[i].hasHeader("Content-Type"));
        }

        // The copy kept is the real document, answered when every route fails.
        failEveryRoute();
        QCOMPARE(printed(document, 5, "with_header_footer", "a5"), std::optional<QByteArray>(real));
        goOffline();
        QCOMPARE(printed(document, 5, "with_header_footer", "a5"), std::optional<QByteArray>(real));
        // Another paper is another document.
        QCOMPARE(printed("report", 5, "with_header_footer", "letter"), std::nullopt);
    }

    void firstGoodRouteEndsTheSearch()
    {
        // The type is not application/pdf, yet the document is accepted, because its content
        // counts and not its label.
        server().on("GET", "/public/reports/9/pdf", FakeResponse::raw(200, pdf("first"), "application/octet-stream"));
        QCOMPARE(printed("report", 9, "without_header_footer", "a4"),
                 std::optional<QByteArray>(pdf("first")));
        // The two remaining routes are not asked once a real document has arrived.
        QCOMPARE(server().requestCount(), 1);
        // Format and paper are joined with a hyphen to form the key of the kept copy, which is why
        // another paper finds nothing.
        QCOMPARE(StorageService::getCachedReportPdf(9, "without_header_footer-a4"), std::optional<QByteArray>(pdf("first")));
    }

    void slowRouteGivesWayToTheNext()
    {
        // The first route answers after 1500 ms, well past this limit of 200 ms, so it has to be
        // given up. The limit holds for one route, not for the whole search, or the second would
        // have no time left.
        ApiLimits::documentMs = 200;
        server().on("GET", "/public/invoices/4/pdf", FakeResponse::raw(200, pdf("late"), "application/pdf", 1500));
        server().on("GET", "/api/pathology/invoices/4/pdf", FakeResponse::raw(200, pdf("second"), "application/pdf"));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(printed("invoice", 4, "with_header_footer"),
                 std::optional<QByteArray>(pdf("second")));
        // The bound lies below the first route's 1500 ms, so passing means that route was
        // abandoned and not waited out.
        QVERIFY(timer.elapsed() < 1400);
    }

    void errorPageIsNeverStored()
    {
        // A good copy is stored first, so that an error page written over it would show in both
        // comparisons below.
        StorageService::saveCachedReportPdf(3, "with_header_footer-a4", pdf("old"));
        server().on("GET", "*", FakeResponse::raw(200, htmlPage(5 * 1024), "text/html"));
        QCOMPARE(printed("report", 3, "with_header_footer", "a4"),
                 std::optional<QByteArray>(pdf("old")));
        QCOMPARE(StorageService::getCachedReportPdf(3, "with_header_footer-a4"), std::optional<QByteArray>(pdf("old")));

        // A copy that is not a document (written by hand or by an older client) is not answered.
        StorageService::saveCachedReportPdf(4, "with_header_footer-a4", htmlPage(1024));
        // The routes still serve the error page, so neither the server nor the store has a
        // document, and nothing is printed.
        QCOMPARE(printed("report", 4, "with_header_footer", "a4"), std::nullopt);
    }

    void copyUnderTheFormatAloneIsTheLastResort()
    {
        failEveryRoute();
        // The key has no paper in it, so this copy cannot be an exact match for a4 and is found
        // only by the fallback.
        StorageService::saveCachedReportPdf(8, "with_header_footer", pdf("format only"));
        QCOMPARE(printed("report", 8, "with_header_footer", "a4"),
                 std::optional<QByteArray>(pdf("format only")));
        // With both copies present the exact key wins, so the fallback is consulted after it and
        // not before.
        StorageService::saveCachedReportPdf(8, "with_header_footer-a4", pdf("exact"));
        QCOMPARE(printed("report", 8, "with_header_footer", "a4"),
                 std::optional<QByteArray>(pdf("exact")));
    }

    // Report 7 and invoice 7 belong to different patients: a copy kept for one kind of id
    // is never answered for the other.
    void invoiceCopiesOfTheTwoIdKindsStayApart()
    {
        // The two documents share the number 7 and differ in their tags, so a mix-up of the copies
        // would show in the bytes.
        server().on("GET", "/public/invoices/7/pdf", FakeResponse::raw(200, pdf("invoice 7 of Meera"), "application/pdf"));
        server().on("GET", "/public/reports/7/invoice/pdf", FakeResponse::raw(200, pdf("invoice of report 7, Ravi"), "application/pdf"));
        QCOMPARE(printed("invoice", 7, "with_header_footer"),
                 std::optional<QByteArray>(pdf("invoice 7 of Meera")));

        goOffline();
        // Invoice 7 is kept by now, but it must not answer for report 7's invoice, even when there
        // is nothing else to give.
        QCOMPARE(printed("invoice by report id", 7, "with_header_footer"), std::nullopt);

        // Back online, so that the second document can be fetched and kept beside the first.
        ApiConfig::setBaseUrlForTesting(server().apiBase());
        QCOMPARE(printed("invoice by report id", 7, "with_header_footer"),
                 std::optional<QByteArray>(pdf("invoice of report 7, Ravi")));
        goOffline();
        QCOMPARE(printed("invoice by report id", 7, "with_header_footer"),
                 std::optional<QByteArray>(pdf("invoice of report 7, Ravi")));
        QCOMPARE(printed("invoice", 7, "with_header_footer"),
                 std::optional<QByteArray>(pdf("invoice 7 of Meera")));
        // Nor does a report document answer for an invoice.
        QCOMPARE(printed("report", 7, "with_header_footer", "a4"), std::nullopt);
    }

    void reportIdNeverAsksTheInvoiceRoute()
    {
        failEveryRoute();
        // The result is ignored; only the requests it caused matter, and with every route failing
        // the whole search is walked through.
        printed("invoice by report id", 21, "with_header_footer");
        for (const RecordedRequest &r : server().requests())
            QVERIFY2(!r.path.startsWith("/public/invoices/") && !r.path.startsWith("/api/pathology/invoices/"),
                     qPrintable(r.path));
        // Without this count the loop above would also pass if no request had been made.
        QCOMPARE(server().requestCount(), 3);
    }

    void nothingAnywhere()
    {
        goOffline();
        QCOMPARE(QCoro::waitFor(ApiService::saveReportPdfWithPicker(*RecordId::of(1), "Report_BK-1", "with_header_footer")), std::nullopt);
        QCOMPARE(QCoro::waitFor(ApiService::saveInvoicePdfWithPicker(*RecordId::of(1), "Invoice_BK-1", "with_header_footer", true)),
                 std::nullopt);
        // The document is fetched before the dialog opens, so with nothing to save the user is not
        // asked for a place.
        QVERIFY(dialogs.suggested.isEmpty());
        QCOMPARE(QCoro::waitFor(ApiService::printReportPdf(*RecordId::of(1), "Report_BK-1", "with_header_footer")), Outcome::Failed);
        QCOMPARE(QCoro::waitFor(ApiService::printInvoicePdf(*RecordId::of(1), "Invoice_BK-1", "with_header_footer")), Outcome::Failed);
        // A failed fetch ends before the handler is reached: nothing is printed, and nothing is
        // opened as a substitute.
        QVERIFY(handler.printed.isEmpty());
        QVERIFY(handler.opened.isEmpty());
    }

    void fileNameCleaning_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("plain") << "Report_BK-1042_with_header_footer.pdf" << "Report_BK-1042_with_header_footer.pdf";
        // The slash and the blank each become an underscore, and the missing ending is appended.
        QTest::newRow("slash and space, no ending") << "Report_BK/2026 41_with_header_footer"
                                                    << "Report_BK_2026_41_with_header_footer.pdf";
        // The ending is matched by case here, so .PDF does not count and .pdf is added after it.
        // The name chosen in the save dialog is treated differently; see
        // saveThroughTheDialog_data.
        QTest::newRow("capital ending gets another") << "Invoice_BK-7.PDF" << "Invoice_BK-7.PDF.pdf";
        // Dots survive but slashes do not, so the result is a single file name that cannot lead to
        // another folder.
        QTest::newRow("climbing out of the folder") << "../../etc/passwd" << ".._.._etc_passwd.pdf";
        QTest::newRow("windows path and drive") << "C:\\Users\\lab\\x.pdf" << "C__Users_lab_x.pdf";
        // Each character is replaced by itself and runs are not merged: the backquote after e and
        // the six characters behind it give seven underscores.
        QTest::newRow("shell and wildcard characters") << "a;b|c$(d)`e`*?<>\"'.pdf" << "a_b_c__d__e_______.pdf";
        // One underscore for each UTF-16 unit: one for the accented letter, and three after the
        // existing underscore, which makes four.
        QTest::newRow("letters outside ASCII") << "Rep\u00f6rt_\u0930\u0935\u093f.pdf" << "Rep_rt____.pdf";
        // The length is given because the text holds a null character, where the string would
        // otherwise end; the null becomes an underscore like the rest.
        QTest::newRow("control characters") << QString::fromLatin1("a\nb\tc\0d", 7) << "a_b_c_d.pdf";
        QTest::newRow("empty") << "" << ".pdf";
    }
    void fileNameCleaning()
    {
        QFETCH(QString, given);
        QFETCH(QString, cleaned);
        QCOMPARE(ApiService::cleanPdfFileName(given), cleaned);
    }

    void temporaryFileIsOursAndUnique()
    {
        // The {id} part lets the route answer for whichever report a test asks for.
        server().on("GET", "/public/reports/{id}/pdf", FakeResponse::raw(200, pdf("temp"), "application/pdf"));
        // The file each print hands to the system.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(QCoro::waitFor(ApiService::printReportPdf(*RecordId::of(5), "../Report_BK 5", "with_header_footer")),
                     Outcome::Printed);
        QCOMPARE(handler.printed.size(), 2);
        const QString first = handler.printed[0];
        const QString second = handler.printed[1];
        // Report and title are the same both times, so the names differ only by a unique part, and
        // a second print cannot overwrite a file that is still being read.
        QVERIFY(first != second);
        // Canonical paths are compared because a temporary folder may be reached through a link,
        // and then the plain paths would differ.
        const QString folder = QFileInfo(ApiService::temporaryFolder()).canonicalFilePath();
        for (const QString &path : {first, second}) {
            const QFileInfo info(path);
            QCOMPARE(info.dir().canonicalPath(), folder);
            // The title is cleaned like any file name: "../Report_BK 5" becomes ".._Report_BK_5",
            // followed by a hyphen and the unique part.
            QVERIFY2(info.fileName().startsWith(".._Report_BK_5-"), qPrintable(info.fileName()));
            QVERIFY(info.fileName().endsWith(".pdf"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), pdf("temp"));
            // The temporary folder may be shared with other accounts, so neither the group nor
            // others may read the document.
            QVERIFY(!(info.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
        }

        // Old documents are swept away; recent ones stay for the program still reading them.
        QFile old(first);
        // Qt can set a file's time only while the file is open.
        QVERIFY(old.open(QIODevice::ReadWrite));
        // Two hours back makes the first file stale, while the second is only moments old; the
        // sweep goes by modification time.
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 3600), QFileDevice::FileModificationTime));
        old.close();
        ApiService::removeStaleTemporaryFiles();
        QVERIFY(!QFile::exists(first));
        QVERIFY(QFile::exists(second));
        QFile::remove(second);
    }

    void saveThroughTheDialog_data()
    {
        QTest::addColumn<QString>("chosenName");
        QTest::addColumn<QString>("savedName");
        // These rows concern the name the user picked, which is kept as typed, blank included. Any
        // case of the ending is accepted, so "Ravi.PDF" stays and only "Ravi" gets one added.
        QTest::newRow("chosen with the ending") << "Ravi report.pdf" << "Ravi report.pdf";
        QTest::newRow("capital ending is kept") << "Ravi.PDF" << "Ravi.PDF";
        QTest::newRow("no ending gets one") << "Ravi" << "Ravi.pdf";
    }
    void saveThroughTheDialog()
    {
        QFETCH(QString, chosenName);
        QFETCH(QString, savedName);
        server().on("GET", "/public/reports/{id}/pdf", FakeResponse::raw(200, pdf("saved"), "application/pdf"));
        dialogs.answer = saveDir.filePath(chosenName);
        const auto saved = QCoro::waitFor(ApiService::saveReportPdfWithPicker(*RecordId::of(5), "Report_BK/5 x", "with_header_footer"));
        // The answer is the path really written, with the added ending, and not the path the
        // dialog gave.
        QCOMPARE(saved, std::optional<QString>(saveDir.filePath(savedName)));
        QCOMPARE(dialogs.titles, QStringList{"Select Folder & Save Diagnostic Report PDF"});
        // The dialog is offered the cleaned title: "Report_BK/5 x" becomes "Report_BK_5_x.pdf".
        QCOMPARE(dialogs.suggested, QStringList{"Report_BK_5_x.pdf"});
        QCOMPARE(dialogs.extensions, QStringList{"pdf"});
        QFile file(*saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), pdf("saved"));
        QFile::remove(*saved);
    }

    // Whatever stands at the chosen place, the save leaves either the whole new document
    // there or what was there before, and no half-written file of its own beside it.
    void saveReplacesWholeOrNotAtAll_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("saves");
        QTest::newRow("nothing there") << "none" << true;
        QTest::newRow("an older copy") << "file" << true;
        QTest::newRow("a link to a copy elsewhere") << "link" << true;
        // A folder cannot be replaced by a file, so the save must report failure and leave the
        // folder standing.
        QTest::newRow("a folder of that name") << "folder" << false;
    }
    void saveReplacesWholeOrNotAtAll()
    {
        QFETCH(QString, existing);
        QFETCH(bool, saves);
        server().on("GET", "/public/reports/{id}/pdf", FakeResponse::raw(200, pdf("new"), "application/pdf"));
        // The link's target lives in a second folder, so a listing of the first shows just the
        // chosen name and anything the save left behind.
        QTemporaryDir place;
        QTemporaryDir elsewhere;
        const QString chosen = place.filePath(QStringLiteral("Report.pdf"));
        const QString linked = elsewhere.filePath(QStringLiteral("Kept.pdf"));
        // Neither a new file's usual permissions nor a temporary file's.
        const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        // Answers false if the old copy could not be opened or written. The file is closed when
        // the lambda returns, so the content is on disk before the save starts.
        const auto writeOld = [](const QString &path) {
            QFile old(path);
            return old.open(QIODevice::WriteOnly) && old.write(pdf("old")) > 0;
        };
        if (existing == QLatin1String("file")) {
            QVERIFY(writeOld(chosen));
            QVERIFY(QFile::setPermissions(chosen, kept));
        } else if (existing == QLatin1String("link")) {
            QVERIFY(writeOld(linked));
            // The link is created at the chosen path and points to the old copy in the other
            // folder.
            QVERIFY(QFile::link(linked, chosen));
        } else if (existing == QLatin1String("folder")) {
            QVERIFY(QDir(place.path()).mkdir(QStringLiteral("Report.pdf")));
        }
        const QStringList before = QDir(place.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        dialogs.answer = chosen;
        const auto saved = QCoro::waitFor(ApiService::saveReportPdfWithPicker(*RecordId::of(5), "Report", "with_header_footer"));

        QCOMPARE(saved.has_value(), saves);
        // Hidden entries are included, because a leftover working file could have a name starting
        // with a dot and would otherwise be missed.
        QCOMPARE(QDir(place.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 saves ? QStringList{QStringLiteral("Report.pdf")} : before);
        // In this case there is no document to read; that the folder is still a folder is all that
        // remains to check.
        if (existing == QLatin1String("folder")) {
            QVERIFY(QFileInfo(chosen).isDir());
            return;
        }
        // For a link the target is read, which shows that the save went through the link; the
        // check below makes sure the link was not replaced by a plain file.
        QFile file(existing == QLatin1String("link") ? linked : chosen);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), pdf("new"));
        if (existing == QLatin1String("link"))
            QVERIFY(QFileInfo(chosen).isSymLink());
        // permissions() can also report the flags for the current user, so the result is masked to
        // the owner, group and other bits before it is compared.
        if (existing == QLatin1String("file"))
            QCOMPARE(QFile::permissions(chosen) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
                     kept);
    }

    void cancelledSaveWritesNothing_data()
    {
        // An empty path is treated like a cancelled dialog and not as a place to write to.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("cancelled") << std::optional<QString>();
        QTest::newRow("empty path") << std::optional<QString>(QString());
    }
    void cancelledSaveWritesNothing()
    {
        QFETCH(std::optional<QString>, answer);
        server().on("GET", "/public/invoices/{id}/pdf", FakeResponse::raw(200, pdf("inv"), "application/pdf"));
        dialogs.answer = answer;
        // Taken before the save because the folder is shared with other tests; only a change
        // counts, not an empty folder.
        const QStringList before = QDir(saveDir.path()).entryList(QDir::Files);
        QCOMPARE(QCoro::waitFor(ApiService::saveInvoicePdfWithPicker(*RecordId::of(3), "Invoice_BK-3", "with_header_footer")), std::nullopt);
        QCOMPARE(dialogs.titles, QStringList{"Select Folder & Save Invoice Receipt PDF"});
        QCOMPARE(QDir(saveDir.path()).entryList(QDir::Files), before);
    }

    void unwritableChoiceAnswersNone()
    {
        server().on("GET", "/public/reports/{id}/pdf", FakeResponse::raw(200, pdf("x"), "application/pdf"));
        // The parent folder does not exist. The save must not create it and answers none, the same
        // as for a cancelled dialog.
        dialogs.answer = saveDir.filePath("no-such-folder/Report.pdf");
        QCOMPARE(QCoro::waitFor(ApiService::saveReportPdfWithPicker(*RecordId::of(5), "Report", "with_header_footer")), std::nullopt);
    }

    // Whatever the user does with a fresh document (saves it, cancels the dialog, picks a
    // place that cannot be written, prints it), the copy kept answers once the server is gone.
    void everyOutputKeepsTheDocument_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("invoice");
        QTest::newRow("report saved") << "saved" << false;
        QTest::newRow("report save cancelled") << "cancelled" << false;
        QTest::newRow("report save not written") << "unwritable" << false;
        QTest::newRow("report printed") << "printed" << false;
        QTest::newRow("invoice saved") << "saved" << true;
        QTest::newRow("invoice save cancelled") << "cancelled" << true;
        QTest::newRow("invoice printed") << "printed" << true;
    }
    void everyOutputKeepsTheDocument()
    {
        QFETCH(QString, output);
        QFETCH(bool, invoice);
        server().on("GET", invoice ? "/public/invoices/{id}/pdf" : "/public/reports/{id}/pdf",
                    FakeResponse::raw(200, pdf("kept"), "application/pdf"));
        // The last branch also covers "printed", where the answer goes unused because printing
        // opens no dialog.
        if (output == QLatin1String("saved"))
            dialogs.answer = saveDir.filePath(QStringLiteral("Kept.pdf"));
        else if (output == QLatin1String("cancelled"))
            dialogs.answer = std::nullopt;
        else
            dialogs.answer = saveDir.filePath(QStringLiteral("no-such-folder/Kept.pdf"));

        if (output == QLatin1String("printed")) {
            // This local name hides the printed() helper, but only inside the block; the call
            // after goOffline() uses the helper again.
            const Outcome printed = QCoro::waitFor(invoice ? ApiService::printInvoicePdf(*RecordId::of(11), "Invoice", "with_header_footer")
                                                           : ApiService::printReportPdf(*RecordId::of(11), "Report", "with_header_footer"));
            QCOMPARE(printed, Outcome::Printed);
            QFile::remove(handler.printed.first());
        } else {
            const auto saved = QCoro::waitFor(invoice ? ApiService::saveInvoicePdfWithPicker(*RecordId::of(11), "Invoice", "with_header_footer")
                                                      : ApiService::saveReportPdfWithPicker(*RecordId::of(11), "Report", "with_header_footer"));
            // Only a completed save gives a path; a cancelled or unwritable one gives none, though
            // the document was fetched.
            QCOMPARE(saved.has_value(), output == QLatin1String("saved"));
            if (saved)
                QFile::remove(*saved);
        }

        goOffline();
        QCOMPARE(printed(invoice ? "invoice" : "report", 11, "with_header_footer"), std::optional<QByteArray>(pdf("kept")));
        // The store is read directly below, so cache writes still under way have to finish first.
        StorageService::waitForCacheWrites();
        // The invoice key starts with the kind of id, which keeps invoice 11 apart from the
        // invoice of report 11. Reports have a lookup of their own and need no prefix.
        const auto stored = invoice ? StorageService::getCachedInvoicePdf(11, "invoice-id_with_header_footer-a4")
                                    : StorageService::getCachedReportPdf(11, "with_header_footer-a4");
        QCOMPARE(stored, std::optional<QByteArray>(pdf("kept")));
    }

    void printOutcomes_data()
    {
        QTest::addColumn<bool>("printWorks");
        QTest::addColumn<bool>("openWorks");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("opens");
        // Opening is the fallback: it is tried once when printing fails and not at all when
        // printing works.
        QTest::newRow("printed") << true << true << Outcome::Printed << 0;
        // Opening the document is reported as Opened and not as Printed, so the user is not told
        // that paper came out.
        QTest::newRow("only opened: said so") << false << true << Outcome::Opened << 1;
        QTest::newRow("neither") << false << false << Outcome::Failed << 1;
    }
    void printOutcomes()
    {
        QFETCH(bool, printWorks);
        QFETCH(bool, openWorks);
        QFETCH(Outcome, outcome);
        QFETCH(int, opens);
        handler.printWorks = printWorks;
        handler.openWorks = openWorks;
        server().on("GET", "/public/reports/{id}/invoice/pdf", FakeResponse::raw(200, pdf("print me"), "application/pdf"));
        QCOMPARE(QCoro::waitFor(ApiService::printInvoicePdf(*RecordId::of(6), "Invoice_BK 6", "without_header_footer", true, "a5")),
                 outcome);
        // One print attempt in every row: the fake records the call even when it is set to fail,
        // and a failure is not tried again.
        QCOMPARE(handler.printed.size(), 1);
        QCOMPARE(handler.opened.size(), opens);
        QCOMPARE(handler.bytesSeen, pdf("print me"));
        const QFileInfo file(handler.printed.first());
        QCOMPARE(file.dir().canonicalPath(), QFileInfo(ApiService::temporaryFolder()).canonicalFilePath());
        QCOMPARE(server().requests().first().query, QStringLiteral("format=without_header_footer&paper=a5"));
        // The file is still there after each outcome, so the test removes it itself.
        QFile::remove(file.filePath());
    }

    // The real handler starts the print command itself, with the path as one argument:
    // no shell reads it, so blanks and shell characters in it do nothing.
    void systemPrintPassesThePathAsOneArgument()
    {
#ifdef Q_OS_WIN
        QSKIP("printing uses the shell's print verb on Windows");
#else
        QTemporaryDir dir;
        const QString record = dir.filePath("args.txt");
        const QString program = dir.filePath("fake-lp");
        {
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script writes the number of its arguments and then each argument on a line of
            // its own, so a path that was split up would show in both.
            script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.toUtf8() + "\"\n");
            script.close();
            // Without the owner's execute permission the script could not be started as a program.
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // A shell would split this name at its blanks, end the command at the semicolon and run
        // the part in $( ).
        const QString document = dir.filePath("Report BK 5; touch pwned $(id).pdf");
        {
            // The block closes the file before printing, so its content is flushed from Qt's
            // buffer to disk.
            QFile file(document);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pdf("x"));
        }
        SystemDocumentHandler system(program);
        QVERIFY(QCoro::waitFor(system.printFile(document)));
        QFile args(record);
        QVERIFY(args.open(QIODevice::ReadOnly));
        // One argument, and the path exactly as given, with $(id) still unexpanded.
        QCOMPARE(QString::fromUtf8(args.readAll()), "1\n" + document + "\n");
        QVERIFY(!QFile::exists(dir.filePath("pwned")));

        // This program starts but exits with an error code, so a command that merely ran does not
        // count as printed.
        SystemDocumentHandler failing(QStringLiteral("false"));
        QVERIFY(!QCoro::waitFor(failing.printFile(document)));
        // Here the command cannot be started at all, which must come back as a failure and not
        // leave the wait hanging.
        SystemDocumentHandler missing(dir.filePath("no-such-program"));
        QVERIFY(!QCoro::waitFor(missing.printFile(document)));
        // The program is the working one from above, so the failure comes from the missing
        // document alone.
        QVERIFY(!QCoro::waitFor(system.printFile(dir.filePath("absent.pdf"))));
        // Links of these two schemes are turned down with false, so a script or a settings page is
        // not passed on to the system.
        QVERIFY(!system.openUrl(QUrl("javascript:alert(1)")));
        QVERIFY(!system.openUrl(QUrl("ms-settings:privacy")));
#endif
    }
};

QTEST_GUILESS_MAIN(TestDocumentCalls)
#include "tst_documentcalls.moc"
