#pragma once
#include "services/api/ApiRequest.h"

// PDF documents of reports and invoices.
class ApiDocumentCalls {
public:
    ApiDocumentCalls() = delete;
};
