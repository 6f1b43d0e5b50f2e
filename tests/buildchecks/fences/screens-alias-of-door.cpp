// Refused: ApiService
#include "providers/CatalogDeskProvider.h"
#include "providers/DocumentsProvider.h"
#include "providers/FinancialsProvider.h"
#include "providers/InvoicesProvider.h"
#include "providers/TestManagementState.h"

using Door = ApiService;
// The call spells only the alias; ApiService itself is named one line up.
void probe() { auto loading = Door::loadBookings(); }
