/*
 * Hands each PDF request straight to ApiService and returns the task that the call made. The four
 * methods are not coroutines themselves, as they contain no co_await, so the caller awaits the
 * service's own task. Strings come in by value and are moved on, so nothing here refers to the
 * caller's arguments after the return.
 */
#include "providers/DocumentsProvider.h"

#include "services/ApiService.h"

QCoro::Task<std::optional<QString>> DocumentsProvider::saveReportPdf(RecordId reportId, QString fileName, QString format,
                                                                     QString paper)
{
    return ApiService::saveReportPdfWithPicker(reportId, std::move(fileName), std::move(format), std::move(paper));
}

// isReportId goes on unchanged beside id and is not checked against it here, so the caller must
// set the two as a pair.
QCoro::Task<std::optional<QString>> DocumentsProvider::saveInvoicePdf(RecordId id, QString fileName, QString format,
                                                                      bool isReportId, QString paper)
{
    return ApiService::saveInvoicePdfWithPicker(id, std::move(fileName), std::move(format), isReportId, std::move(paper));
}

QCoro::Task<DocumentsProvider::PrintOutcome> DocumentsProvider::printReportPdf(RecordId reportId, QString fileName,
                                                                               QString format, QString paper)
{
    return ApiService::printReportPdf(reportId, std::move(fileName), std::move(format), std::move(paper));
}

QCoro::Task<DocumentsProvider::PrintOutcome> DocumentsProvider::printInvoicePdf(RecordId id, QString fileName,
                                                                                QString format, bool isReportId,
                                                                                QString paper)
{
    return ApiService::printInvoicePdf(id, std::move(fileName), std::move(format), isReportId, std::move(paper));
}
