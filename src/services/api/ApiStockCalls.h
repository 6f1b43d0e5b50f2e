#pragma once
#include "services/api/ApiRequest.h"

// Stock items and movements.
class ApiStockCalls {
public:
    ApiStockCalls() = delete;
};
