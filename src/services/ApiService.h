#pragma once
#include "services/ProvidersOnly.h"
#include "services/api/ApiAnalyticsCalls.h"
#include "services/api/ApiCatalogCalls.h"
#include "services/api/ApiDocumentCalls.h"
#include "services/api/ApiFinanceCalls.h"
#include "services/api/ApiInvoiceCalls.h"
#include "services/api/ApiMessagingCalls.h"
#include "services/api/ApiPaymentCalls.h"
#include "services/api/ApiPeopleCalls.h"
#include "services/api/ApiRecordCalls.h"
#include "services/api/ApiReportCalls.h"
#include "services/api/ApiRequest.h"
#include "services/api/ApiSessionCalls.h"
#include "services/api/ApiStockCalls.h"

// The providers' one door to the laboratory server: one static asynchronous operation per
// server call, and what their callers share of the plumbing (addresses, time limits, reading
// answers and outcomes). The raw transport (sending, headers, the network manager) is not
// opened here: only the calls send, and the transport's own tests reach ApiRequest. Each
// area keeps its calls in a class of its own under services/api/; those classes are this
// one's private parts, and only the calls themselves name each other. The providers, the
// services, the tests and the benchmarks write ApiService::loadBookings and so on; the layers
// above the providers cannot include this header (services/ProvidersOnly.h) and reach the
// server through a provider. A call added to an area is opened here with a `using` line
// beside its area's. No operation throws or blocks; failures are values.
class ApiService : private ApiRequest,
                   private ApiSessionCalls,
                   private ApiCatalogCalls,
                   private ApiRecordCalls,
                   private ApiDocumentCalls,
                   private ApiPeopleCalls,
                   private ApiStockCalls,
                   private ApiFinanceCalls,
                   private ApiAnalyticsCalls,
                   private ApiMessagingCalls,
                   private ApiReportCalls,
                   private ApiInvoiceCalls,
                   private ApiPaymentCalls {
public:
    ApiService() = delete;

    // Addresses, sending, and reading answers and outcomes.
    using ApiRequest::LimitUntil; using ApiRequest::apiUrl; using ApiRequest::rootUrl;
    using ApiRequest::encodeUriComponent;
    using ApiRequest::safeJsonDecode; using ApiRequest::formatErrorMessage;
    using ApiRequest::jsonBody; using ApiRequest::decodeObject; using ApiRequest::bodyResult;
    using ApiRequest::messageResult; using ApiRequest::passThroughResult; using ApiRequest::wrappedResult;
    using ApiRequest::networkErrorFor; using ApiRequest::writeOutcome; using ApiRequest::loadFailureText;
    using ApiRequest::unreadableAnswerText; using ApiRequest::readAnswer;
    // Sign-in, profile, password, settings, bookings.
    using ApiSessionCalls::login; using ApiSessionCalls::signIn; using ApiSessionCalls::sendPasswordResetOtp;
    using ApiSessionCalls::resetPasswordWithOtp;
    using ApiSessionCalls::loadProfile; using ApiSessionCalls::saveProfile;
    using ApiSessionCalls::changePassword; using ApiSessionCalls::createBooking;
    using ApiSessionCalls::paymentStatusFor; using ApiSessionCalls::fetchSettings;
    using ApiSessionCalls::loadSettings;
    using ApiSessionCalls::saveLabSettings; using ApiSessionCalls::fetchPublicBranding;
    using ApiSessionCalls::serverAnswers;
    // The test catalogue.
    using ApiCatalogCalls::getTests;
    using ApiCatalogCalls::fetchTests; using ApiCatalogCalls::TestsFetch;
    using ApiCatalogCalls::getDepartments;
    using ApiCatalogCalls::loadTestPackages;
    using ApiCatalogCalls::getFallbackTests;
    using ApiCatalogCalls::catalogListItems;
    using ApiCatalogCalls::readTestsAnswer; using ApiCatalogCalls::readTestsCopy;
    using ApiCatalogCalls::convertCatalogList;
    using ApiCatalogCalls::loadTestsList; using ApiCatalogCalls::loadSampleTypes;
    using ApiCatalogCalls::loadDepartments; using ApiCatalogCalls::loadCalculations;
    using ApiCatalogCalls::saveTest;
    using ApiCatalogCalls::removeTest; using ApiCatalogCalls::importTestRows;
    using ApiCatalogCalls::uploadTestsSpreadsheet; using ApiCatalogCalls::MasterPullAnswer;
    using ApiCatalogCalls::pullMasterCatalogue; using ApiCatalogCalls::Entry;
    using ApiCatalogCalls::saveEntry; using ApiCatalogCalls::removeEntry;
    using ApiCatalogCalls::flipCalculation; using ApiCatalogCalls::storeTestOrder;
    using ApiCatalogCalls::storeProfileOrder; using ApiCatalogCalls::getBookingWizardData;
    // Bookings, reports and invoices.
    using ApiRecordCalls::ReportPaymentChanges;
    using ApiRecordCalls::readBookingsAnswer;
    using ApiRecordCalls::bookingsOfBody;
    using ApiRecordCalls::sendBookingEmail; using ApiRecordCalls::loadBookings;
    using ApiRecordCalls::approveReport; using ApiRecordCalls::storeReportResults;
    using ApiRecordCalls::deleteReport; using ApiRecordCalls::sendReportEmail;
    // Documents (PDF).
    using ApiDocumentCalls::PrintOutcome;
    using ApiDocumentCalls::saveReportPdfWithPicker;
    using ApiDocumentCalls::saveInvoicePdfWithPicker; using ApiDocumentCalls::printReportPdf;
    using ApiDocumentCalls::printInvoicePdf;
    using ApiDocumentCalls::reportPdfRoutes; using ApiDocumentCalls::invoicePdfRoutes;
    using ApiDocumentCalls::isPdfDocument; using ApiDocumentCalls::cleanPdfFileName;
    using ApiDocumentCalls::temporaryFolder; using ApiDocumentCalls::removeStaleTemporaryFiles;
    // Staff, doctors and patients.
    using ApiPeopleCalls::loadStaff; using ApiPeopleCalls::readStaff; using ApiPeopleCalls::addStaff;
    using ApiPeopleCalls::changeStaff; using ApiPeopleCalls::removeStaff;
    using ApiPeopleCalls::switchStaffStatus; using ApiPeopleCalls::setStaffPassword;
    using ApiPeopleCalls::setStaffPermissions; using ApiPeopleCalls::createDoctor;
    using ApiPeopleCalls::updateDoctor;
    using ApiPeopleCalls::readDoctorListing; using ApiPeopleCalls::loadDoctors;
    using ApiPeopleCalls::kDoctorsNotLoaded; using ApiPeopleCalls::doctorBody;
    using ApiPeopleCalls::payoutBody; using ApiPeopleCalls::DoctorWrite;
    using ApiPeopleCalls::saveDoctor; using ApiPeopleCalls::removeDoctor;
    using ApiPeopleCalls::payDoctorCommission;
    using ApiPeopleCalls::fetchPatients;
    using ApiPeopleCalls::savePatientChanges;
    using ApiPeopleCalls::removePatient; using ApiPeopleCalls::getPatients;
    using ApiPeopleCalls::readPatientsCopy;
    // Stock.
    using ApiStockCalls::loadStock;
    using ApiStockCalls::addItem; using ApiStockCalls::changeItem;
    using ApiStockCalls::removeItem; using ApiStockCalls::addMovement; using ApiStockCalls::removeMovement;
    // Income and expenses.
    using ApiFinanceCalls::Ledger;
    using ApiFinanceCalls::loadFinancials; using ApiFinanceCalls::readFinancials;
    using ApiFinanceCalls::kEntryNotValid; using ApiFinanceCalls::saveEntry; using ApiFinanceCalls::addEntry; using ApiFinanceCalls::deleteEntry;
    // Analytics and the dashboard.
    using ApiAnalyticsCalls::loadAnalytics; using ApiAnalyticsCalls::loadDashboardSummary;
    // Messaging.
    using ApiMessagingCalls::generateWhatsAppQR;
    using ApiMessagingCalls::loadWhatsAppSession; using ApiMessagingCalls::connectWhatsAppSession;
    using ApiMessagingCalls::disconnectWhatsAppSession; using ApiMessagingCalls::sendBookingWhatsApp;
    using ApiMessagingCalls::sendReportWhatsApp; using ApiMessagingCalls::sendInvoiceWhatsApp;
    using ApiMessagingCalls::deliverViaLocalBridge;
    // Typed report loads.
    using ApiReportCalls::loadReportList; using ApiReportCalls::readReportList;
    using ApiReportCalls::readReportListReply; using ApiReportCalls::loadReportDetail;
    using ApiReportCalls::loadReportPaymentDetails; using ApiReportCalls::loadResultEntry;
    // Typed invoice loads and payments.
    using ApiInvoiceCalls::loadInvoiceList; using ApiInvoiceCalls::readInvoiceList;
    using ApiInvoiceCalls::ReceiptInvoice;
    using ApiInvoiceCalls::loadReceiptInvoice;
    // Payments with their key.
    using ApiPaymentCalls::sendPayment;
};
