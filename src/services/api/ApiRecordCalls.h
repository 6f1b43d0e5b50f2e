#pragma once
#include "services/api/ApiRequest.h"

// Bookings, reports and invoices.
class ApiRecordCalls {
public:
    ApiRecordCalls() = delete;
};
