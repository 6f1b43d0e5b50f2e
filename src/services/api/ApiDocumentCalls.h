#pragma once
#include "services/ProvidersOnly.h"
#include "models/PrintOutcome.h"
#include "models/RecordId.h"
#include "services/api/ApiRequest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// PDF documents of reports and invoices: fetched over a fixed list of routes, the last
// good copy of each document kept in the local store, handed to the user through the
// save dialog (FileDialogs) or the system's printing (DocumentHandler).
//
// A document is a format ("with_header_footer", "without_header_footer") on a paper
// ("a4", "a5", "letter", "legal"). Only an answer that really is a PDF counts: an error
// page served with status 200 is never stored, saved or printed.
class ApiDocumentCalls {
public:
    ApiDocumentCalls() = delete;

    using PrintOutcome = ::PrintOutcome;

    // The saves and prints each fetch the document from its routes in turn
    // (reportPdfRoutes, invoicePdfRoutes), else take the copy kept at its last fetch. With
    // `isReportId` the invoice is asked for by the id of its booking's report.
    //
    // The document written where the user chooses in the save dialog; the saved path, or
    // none (no document, dialog cancelled, write failed). No dialog opens without a
    // document to save.
    static QCoro::Task<std::optional<QString>> saveReportPdfWithPicker(RecordId reportId, QString fileName, QString format,
                                                                       QString paper = QStringLiteral("a4"));
    static QCoro::Task<std::optional<QString>> saveInvoicePdfWithPicker(RecordId id, QString fileName, QString format,
                                                                        bool isReportId = false,
                                                                        QString paper = QStringLiteral("a4"));

    // The document written to a file of its own in our temporary folder (removed by a
    // later cleanup, removeStaleTemporaryFiles) and handed to printing.
    static QCoro::Task<PrintOutcome> printReportPdf(RecordId reportId, QString fileName, QString format,
                                                    QString paper = QStringLiteral("a4"));
    static QCoro::Task<PrintOutcome> printInvoicePdf(RecordId id, QString fileName, QString format, bool isReportId = false,
                                                     QString paper = QStringLiteral("a4"));
    // Prints through the system; when that fails, opens the file for the user instead.
    static QCoro::Task<PrintOutcome> printPdfFile(QString path);

    // The route list of a document, in the order tried.
    static QList<QUrl> reportPdfRoutes(RecordId reportId, const QString &format, const QString &paper);
    static QList<QUrl> invoicePdfRoutes(RecordId id, const QString &format, bool isReportId, const QString &paper);

    // A body taken as the document: more than 200 bytes that begin with "%PDF-".
    static bool isPdfDocument(const QByteArray &bytes);
    // ".pdf" appended unless the name ends in it (case-sensitive), then every character
    // but A-Z, a-z, 0-9, "_", "-" and "." replaced by "_": no folder can come in with it.
    static QString cleanPdfFileName(const QString &fileName);

    // Our own folder for temporary documents, inside the system's temporary folder.
    static QString temporaryFolder();
    // Removes our temporary documents older than temporaryFileLifeMs. Runs before each
    // new temporary document is written, and is meant to run once at start.
    static void removeStaleTemporaryFiles();
    // Long enough for a viewer or the print spooler to have read the file.
    static inline qint64 temporaryFileLifeMs = 60 * 60 * 1000;

private:
    // The temporary file the prints hand on; its path, or none.
    static QCoro::Task<std::optional<QString>> getReportPdfTempFile(RecordId reportId, QString fileName, QString format,
                                                                    QString paper);
    static QCoro::Task<std::optional<QString>> getInvoicePdfTempFile(RecordId id, QString fileName, QString format,
                                                                     bool isReportId, QString paper);
};
