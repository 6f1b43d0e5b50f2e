// Refused: NetworkIo
#include "providers/BookingProvider.h"
#include "providers/ReportProvider.h"

// Neither provider header above may make NetworkIo usable here.
void probe() { auto sending = NetworkIo::get().send({}); }
