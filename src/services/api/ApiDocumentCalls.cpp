/*
 * Fetches report and invoice PDFs and passes them to the save dialog or to printing. Each public
 * save or print ends up in fetchWriteAndKeep, which takes the document from the server's routes
 * or, failing those, from the local store, lets a writer put it into a file, and only then stores
 * the fresh copy. Printing adds a step: the document goes to a temporary file first, and that path
 * goes to DocumentHandler. Failures travel as an empty optional or PrintOutcome::Failed, with
 * details only in the debug log.
 */
#include "services/api/ApiDocumentCalls.h"

#include "services/DocumentHandler.h"
#include "services/FileDialogs.h"
#include "services/StorageService.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

Q_DECLARE_LOGGING_CATEGORY(lcDocuments)

namespace {

// Says how the id is to be understood, which decides both the routes asked and the key of the
// stored copy.
enum class Kind { Report, InvoiceById, InvoiceByReportId };

QueryList variantQuery(const QString &format, const QString &paper)
{
    return {{QStringLiteral("format"), format}, {QStringLiteral("paper"), paper}};
}

// An invoice number and a report number can be equal while naming two different
// patients' bookings; the stored copies of the two kinds carry different variant texts so
// that one is never answered for the other.
QString storedVariant(Kind kind, const QString &variant)
{
    // For an invoice asked for by its report, "with_header_footer-a4" becomes
    // "report-id_with_header_footer-a4". Reports keep the plain text, since storeCopy and readCopy
    // use separate StorageService calls for them.
    switch (kind) {
    case Kind::InvoiceById:
        return QStringLiteral("invoice-id_") + variant;
    case Kind::InvoiceByReportId:
        return QStringLiteral("report-id_") + variant;
    case Kind::Report:
        break;
    }
    return variant;
}

// The key built here must stay the same as the one in readCopy, or stored copies are no longer
// found.
void storeCopy(Kind kind, qint64 id, const QString &variant, const QByteArray &bytes)
{
    if (kind == Kind::Report)
        StorageService::saveCachedReportPdf(id, variant, bytes);
    else
        StorageService::saveCachedInvoicePdf(id, storedVariant(kind, variant), bytes);
}

std::optional<QByteArray> readCopy(Kind kind, qint64 id, const QString &variant)
{
    const auto bytes = kind == Kind::Report ? StorageService::getCachedReportPdf(id, variant)
                                            : StorageService::getCachedInvoicePdf(id, storedVariant(kind, variant));
    // A copy is only ever stored after the check, but the store is a file anyone can edit.
    if (bytes && ApiDocumentCalls::isPdfDocument(*bytes))
        return bytes;
    // A copy that fails the check counts as no copy, so the caller goes on to its next lookup or
    // ends without a document.
    return std::nullopt;
}

QCoro::Task<HeaderList> documentHeaders()
{
    // The wide Accept list does not widen what is taken: isPdfDocument still decides on the body.
    HeaderList headers{{"Accept", "application/pdf, application/octet-stream, text/html, */*"}};
    const auto token = co_await StorageService::getToken();
    // Without a token the request still goes out, just without the Authorization header.
    if (token)
        headers.append({"Authorization", "Bearer " + token->toUtf8()});
    co_return headers;
}

// A document as fetched. A copy fresh from the server goes to the store only once the
// caller has written its own file: written beside a synced save, the copy's bytes would
// be flushed with the sync, and the user's save would wait for both.
struct Fetched {
    std::optional<QByteArray> bytes;
    Kind kind = Kind::Report;
    qint64 id = 0;
    QString variant;
    // True only for bytes that came from a route in this fetch, so a copy read from the store is
    // not written back to it.
    bool fresh = false;

    void keepCopy()
    {
        if (fresh && bytes)
            storeCopy(kind, id, variant, *bytes);
        // Cleared so that a second call stores nothing.
        fresh = false;
    }
};

// Tries the routes in order and stops at the first PDF; the store is read only after all of them
// have failed. The arguments are taken by value because the coroutine still needs them after it
// suspends, when a caller's references could be gone. Empty bytes in the result mean that neither
// source had the document.
QCoro::Task<Fetched> fetchDocument(Kind kind, RecordId id, QString format, QString paper)
{
    const QList<QUrl> routes = kind == Kind::Report
        ? ApiDocumentCalls::reportPdfRoutes(id, format, paper)
        : ApiDocumentCalls::invoicePdfRoutes(id, format, kind == Kind::InvoiceByReportId, paper);
    Fetched fetched;
    fetched.kind = kind;
    fetched.id = id.value();
    // Format and paper together form the key, for example "with_header_footer-a4", so an A5 copy
    // does not replace the A4 one.
    fetched.variant = format + QLatin1Char('-') + paper;
    const HeaderList headers = co_await documentHeaders();

    for (const QUrl &route : routes) {
        HttpReply reply = co_await ApiRequest::send("GET", route, headers, QByteArray(), ApiLimits::documentMs);
        // Any status but 200, a missing answer or a body that is no PDF moves on to the next
        // route; none of them ends the fetch.
        if (reply.status != 200 || !reply.answered || !ApiDocumentCalls::isPdfDocument(reply.body)) {
            if (reply.answered && reply.status == 200)
                qCDebug(lcDocuments).noquote() << route.path() << "answered 200 without a PDF document ("
                                               << reply.body.size() << "bytes)";
            continue;
        }
        fetched.bytes = std::move(reply.body);
        fetched.fresh = true;
        co_return fetched;
    }

    fetched.bytes = readCopy(kind, id.value(), fetched.variant);
    // Second lookup under the format alone, such as "with_header_footer". That key says nothing
    // about the paper.
    if (!fetched.bytes)
        fetched.bytes = readCopy(kind, id.value(), format);
    co_return fetched;
}

// The document written where `write` puts it (a temporary file, the user's choice), and
// then its fresh copy stored.
template <typename Write>
QCoro::Task<std::optional<QString>> fetchWriteAndKeep(Kind kind, RecordId id, QString format, QString paper, Write write)
{
    Fetched fetched = co_await fetchDocument(kind, id, format, paper);
    // The writer gets its own copy of the optional, so fetched still holds the bytes for keepCopy.
    // The copy is stored whatever the writer returns: a cancelled dialog still leaves the document
    // available for a later fetch without the server.
    std::optional<QString> path = co_await write(fetched.bytes);
    fetched.keepCopy();
    co_return path;
}

QCoro::Task<std::optional<QString>> writeTemporary(std::optional<QByteArray> bytes, QString fileName)
{
    // Stops before the folder is created or cleaned when the fetch brought nothing.
    if (!bytes || bytes->isEmpty())
        co_return std::nullopt;

    const QString folder = ApiDocumentCalls::temporaryFolder();
    if (!QDir().mkpath(folder))
        co_return std::nullopt;
    // Reports carry patients' results: the folder is the user's alone.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ApiDocumentCalls::removeStaleTemporaryFiles();

    QString base = ApiDocumentCalls::cleanPdfFileName(fileName);
    // cleanPdfFileName always leaves ".pdf" at the end, so exactly these four characters go.
    // "Report 7" becomes "Report_7.pdf", then "Report_7", and the file is named
    // "Report_7-XXXXXX.pdf" with the X's replaced by random characters.
    base.chop(4);
    // Room for our suffix within the file-name limits of every system.
    base.truncate(120);
    // A name of our own making: unique, created afresh (never an existing file or link).
    QTemporaryFile file(QDir(folder).filePath(base + QStringLiteral("-XXXXXX.pdf")));
    // The file must outlive this object, because printing uses the path after the coroutine has
    // ended. removeStaleTemporaryFiles deletes it later.
    file.setAutoRemove(false);
    if (!file.open()) {
        qCDebug(lcDocuments) << "The temporary document could not be created:" << file.errorString();
        co_return std::nullopt;
    }
    // The flush belongs to the check: write may only fill a buffer, and a full disk can show up
    // first when that is emptied.
    if (file.write(*bytes) != bytes->size() || !file.flush()) {
        qCDebug(lcDocuments) << "The temporary document could not be written:" << file.errorString();
        // Automatic removal is off, so a half-written file has to be deleted by hand.
        file.remove();
        co_return std::nullopt;
    }
    const QString path = file.fileName();
    file.close();
    co_return path;
}

QCoro::Task<std::optional<QString>> saveWithPicker(std::optional<QByteArray> bytes, QString fileName, QString title,
                                                   QString operation)
{
    if (!bytes || bytes->isEmpty())
        co_return std::nullopt;

    const QString suggested = ApiDocumentCalls::cleanPdfFileName(fileName);
    // Built outside the co_await: GCC 12 cannot keep an initializer list alive across it.
    const QStringList pdfOnly(QStringLiteral("pdf"));
    const std::optional<QString> chosen = co_await FileDialogs::instance().saveFile(title, suggested, pdfOnly);
    if (!chosen || chosen->isEmpty())
        co_return std::nullopt;

    QString path = *chosen;
    // Compared without regard to case: "Bill.PDF" stays as chosen, while "Bill" becomes
    // "Bill.pdf".
    if (!path.toLower().endsWith(QLatin1String(".pdf")))
        path += QStringLiteral(".pdf");

    // QSaveFile writes beside the target and replaces it only on commit, so a failed open, write
    // or commit leaves an existing file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        qCDebug(lcDocuments).noquote() << operation + QStringLiteral(" error: ") + file.errorString();
        co_return std::nullopt;
    }
    co_return path;
}

QCoro::Task<ApiDocumentCalls::PrintOutcome> printTemporary(std::optional<QString> path)
{
    // Covers both a fetch without a document and a file that has vanished since it was written;
    // neither reaches the printer.
    if (!path || !QFileInfo(*path).isFile())
        co_return ApiDocumentCalls::PrintOutcome::Failed;
    co_return co_await ApiDocumentCalls::printPdfFile(*path);
}

const QString kReportSaveTitle = QStringLiteral("Select Folder & Save Diagnostic Report PDF");
const QString kInvoiceSaveTitle = QStringLiteral("Select Folder & Save Invoice Receipt PDF");

Kind invoiceKind(bool isReportId) { return isReportId ? Kind::InvoiceByReportId : Kind::InvoiceById; }

} // namespace

// ---- Routes and checks ---------------------------------------------------------------

QList<QUrl> ApiDocumentCalls::reportPdfRoutes(RecordId reportId, const QString &format, const QString &paper)
{
    const QueryList query = variantQuery(format, paper);
    const QString id = reportId.text();
    // The order matters, as fetchDocument takes the first route that gives a PDF.
    return {ApiRequest::rootUrl(QStringLiteral("/public/reports/%1/pdf").arg(id), query),
            ApiRequest::apiUrl(QStringLiteral("/pathology/reports/%1/pdf").arg(id), query),
            ApiRequest::rootUrl(QStringLiteral("/public/reports/%1/download").arg(id), query)};
}

QList<QUrl> ApiDocumentCalls::invoicePdfRoutes(RecordId id, const QString &format, bool isReportId, const QString &paper)
{
    const QueryList query = variantQuery(format, paper);
    const QString n = id.text();
    if (isReportId) {
        // Only routes that look the invoice up through the report: asking the invoice
        // route with a report's number would fetch whichever invoice has that number.
        return {ApiRequest::rootUrl(QStringLiteral("/public/reports/%1/invoice/pdf").arg(n), query),
                ApiRequest::apiUrl(QStringLiteral("/pathology/reports/%1/invoice-pdf").arg(n), query),
                ApiRequest::rootUrl(QStringLiteral("/public/reports/%1/invoice/download").arg(n), query)};
    }
    return {ApiRequest::rootUrl(QStringLiteral("/public/invoices/%1/pdf").arg(n), query),
            ApiRequest::apiUrl(QStringLiteral("/pathology/invoices/%1/pdf").arg(n), query),
            ApiRequest::rootUrl(QStringLiteral("/public/invoices/%1/download").arg(n), query)};
}

bool ApiDocumentCalls::isPdfDocument(const QByteArray &bytes)
{
    // Exactly 200 bytes is still refused, and so is a body with anything, even a blank, before
    // "%PDF-".
    return bytes.size() > 200 && bytes.startsWith("%PDF-");
}

// "Results 7/8" becomes "Results_7_8.pdf". As the ending is compared with case, "Bill.PDF" becomes
// "Bill.PDF.pdf".
QString ApiDocumentCalls::cleanPdfFileName(const QString &fileName)
{
    QString name = fileName;
    if (!name.endsWith(QLatin1String(".pdf")))
        name += QStringLiteral(".pdf");
    for (QChar &c : name) {
        // Works on UTF-16 units, so a character outside the basic plane turns into two
        // underscores.
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
            || u == '-' || u == '.';
        if (!keep)
            c = QLatin1Char('_');
    }
    return name;
}

// ---- Temporary files ------------------------------------------------------------------

QString ApiDocumentCalls::temporaryFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(QStringLiteral("quillon-documents"));
}

void ApiDocumentCalls::removeStaleTemporaryFiles()
{
    // With the life of one hour, a run at 10:00 UTC removes files last changed before 09:00; one
    // changed at exactly 09:00 stays.
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addMSecs(-temporaryFileLifeMs);
    // Looks only at PDF files directly in the folder, not in subfolders. A folder that does not
    // exist yet simply yields nothing.
    QDirIterator it(temporaryFolder(), {QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.lastModified().toUTC() < cutoff)
            QFile::remove(info.filePath());
    }
}

QCoro::Task<std::optional<QString>> ApiDocumentCalls::getReportPdfTempFile(RecordId reportId, QString fileName,
                                                                           QString format, QString paper)
{
    // The lambda only starts writeTemporary, which takes its arguments by value, so the running
    // coroutine does not depend on the lambda's captures.
    return fetchWriteAndKeep(Kind::Report, reportId, format, paper,
                             [fileName](std::optional<QByteArray> bytes) { return writeTemporary(std::move(bytes), fileName); });
}

QCoro::Task<std::optional<QString>> ApiDocumentCalls::getInvoicePdfTempFile(RecordId id, QString fileName, QString format,
                                                                            bool isReportId, QString paper)
{
    return fetchWriteAndKeep(invoiceKind(isReportId), id, format, paper,
                             [fileName](std::optional<QByteArray> bytes) { return writeTemporary(std::move(bytes), fileName); });
}

// ---- Save dialog ----------------------------------------------------------------------

QCoro::Task<std::optional<QString>> ApiDocumentCalls::saveReportPdfWithPicker(RecordId reportId, QString fileName,
                                                                              QString format, QString paper)
{
    return fetchWriteAndKeep(Kind::Report, reportId, format, paper, [fileName](std::optional<QByteArray> bytes) {
        return saveWithPicker(std::move(bytes), fileName, kReportSaveTitle, QStringLiteral("saveReportPdfWithPicker"));
    });
}

QCoro::Task<std::optional<QString>> ApiDocumentCalls::saveInvoicePdfWithPicker(RecordId id, QString fileName, QString format,
                                                                               bool isReportId, QString paper)
{
    return fetchWriteAndKeep(invoiceKind(isReportId), id, format, paper, [fileName](std::optional<QByteArray> bytes) {
        return saveWithPicker(std::move(bytes), fileName, kInvoiceSaveTitle, QStringLiteral("saveInvoicePdfWithPicker"));
    });
}

// ---- Printing -------------------------------------------------------------------------

QCoro::Task<ApiDocumentCalls::PrintOutcome> ApiDocumentCalls::printReportPdf(RecordId reportId, QString fileName,
                                                                             QString format, QString paper)
{
    // An empty path is passed on as it is; printTemporary turns it into Failed.
    auto path = co_await getReportPdfTempFile(reportId, fileName, format, paper);
    co_return co_await printTemporary(std::move(path));
}

QCoro::Task<ApiDocumentCalls::PrintOutcome> ApiDocumentCalls::printInvoicePdf(RecordId id, QString fileName,
                                                                              QString format, bool isReportId,
                                                                              QString paper)
{
    auto path = co_await getInvoicePdfTempFile(id, fileName, format, isReportId, paper);
    co_return co_await printTemporary(std::move(path));
}

QCoro::Task<ApiDocumentCalls::PrintOutcome> ApiDocumentCalls::printPdfFile(QString path)
{
    DocumentHandler &handler = DocumentHandler::instance();
    // Opening is tried only after printing has reported failure, so a printed document is not
    // opened as well.
    if (co_await handler.printFile(path))
        co_return PrintOutcome::Printed;
    // The callers tell the user that the document was opened rather than printed.
    if (handler.openFile(path))
        co_return PrintOutcome::Opened;
    co_return PrintOutcome::Failed;
}
