// Refused: the providers' own
#define QUILLON_PROBE_DOOR "services/ApiService.h"
#include QUILLON_PROBE_DOOR

void probe() { auto loading = ApiService::loadBookings(); }
