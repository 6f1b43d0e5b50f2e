// Refused: the providers' own
#include "services//ApiService.h"

void probe() { auto loading = ApiService::loadBookings(); }
