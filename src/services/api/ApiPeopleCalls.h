#pragma once
#include "services/api/ApiRequest.h"

// Staff accounts, referring doctors and patients.
class ApiPeopleCalls {
public:
    ApiPeopleCalls() = delete;
};
