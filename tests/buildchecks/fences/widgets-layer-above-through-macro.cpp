// Refused: AllBookingsScreen
#define QUILLON_PROBE_PAGE "screens/bookings/AllBookingsScreen.h"
#include QUILLON_PROBE_PAGE

// The probe is the include above; this body adds nothing to refuse.
void probe() {}
