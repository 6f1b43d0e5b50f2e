#pragma once
#include "services/api/ApiAnalyticsCalls.h"
#include "services/api/ApiCatalogCalls.h"
#include "services/api/ApiDocumentCalls.h"
#include "services/api/ApiFinanceCalls.h"
#include "services/api/ApiPaymentCalls.h"
#include "services/api/ApiPeopleCalls.h"
#include "services/api/ApiRecordCalls.h"
#include "services/api/ApiRequest.h"
#include "services/api/ApiSessionCalls.h"
#include "services/api/ApiStockCalls.h"
#include "services/api/ApiInvoiceCalls.h"
#include "services/api/ApiMessagingCalls.h"
#include "services/api/ApiReportCalls.h"

// The client's only road to the laboratory server: one static asynchronous operation per
// server call. Each area keeps its calls in a class of its own; this one gathers them so
// that callers write ApiService::login, ApiService::getTests and so on. No operation
// throws or blocks; failures are values.
class ApiService : public ApiRequest,
                   public ApiSessionCalls,
                   public ApiCatalogCalls,
                   public ApiRecordCalls,
                   public ApiDocumentCalls,
                   public ApiPeopleCalls,
                   public ApiStockCalls,
                   public ApiFinanceCalls,
                   public ApiAnalyticsCalls,
                   public ApiMessagingCalls,
                   public ApiReportCalls,
                   public ApiInvoiceCalls,
                   public ApiPaymentCalls {
public:
    ApiService() = delete;
};
