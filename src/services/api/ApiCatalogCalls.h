#pragma once
#include "services/api/ApiRequest.h"

// The test catalogue: tests, profiles, masters, sample types, calculations, import and ordering.
class ApiCatalogCalls {
public:
    ApiCatalogCalls() = delete;
};
