// Refused: ApiService
#include "providers/ReportProvider.h"

// A declaration alone gives the call below no members to use.
class ApiService;
void probe() { auto loading = ApiService::loadBookings(); }
