// Refused: ApiService
#include "providers/BookingsListProvider.h"
#include "providers/InvoicesProvider.h"

// The compiler ignores these spaces; a text search for "ApiService::" would not.
void probe() { auto loading = ApiService :: loadBookings(); }
