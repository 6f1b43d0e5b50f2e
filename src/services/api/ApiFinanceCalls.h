#pragma once
#include "services/api/ApiRequest.h"

// Income and expenses.
class ApiFinanceCalls {
public:
    ApiFinanceCalls() = delete;
};
