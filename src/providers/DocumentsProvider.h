#pragma once
#include "models/RecordId.h"
#include "models/PrintOutcome.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// The PDFs of reports and invoices, as the server renders them: saved where the user
// chooses, or printed. The documents' outputs (widgets/DocumentOutput) reach the server
// through here; it holds no state.
class DocumentsProvider {
public:
    DocumentsProvider() = delete;

    using PrintOutcome = ::PrintOutcome;

    // The saved path, or none (no document, dialog cancelled, write failed).
    static QCoro::Task<std::optional<QString>> saveReportPdf(RecordId reportId, QString fileName, QString format,
                                                             QString paper);
    static QCoro::Task<std::optional<QString>> saveInvoicePdf(RecordId id, QString fileName, QString format,
                                                              bool isReportId, QString paper);
    // Printed, or opened for the user when printing failed, or failed.
    static QCoro::Task<PrintOutcome> printReportPdf(RecordId reportId, QString fileName, QString format, QString paper);
    static QCoro::Task<PrintOutcome> printInvoicePdf(RecordId id, QString fileName, QString format, bool isReportId,
                                                     QString paper);
};
