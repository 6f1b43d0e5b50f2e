#pragma once
#include "services/api/ApiRequest.h"

// Analytics and the dashboard summary.
class ApiAnalyticsCalls {
public:
    ApiAnalyticsCalls() = delete;
};
