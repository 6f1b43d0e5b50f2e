#pragma once
#include "services/api/ApiRequest.h"

// Sign-in, own account, booking creation, laboratory settings and branding.
class ApiSessionCalls {
public:
    ApiSessionCalls() = delete;
};
