// Refused: the providers' own
#include "services/NetworkIo.h"

void probe() { auto sending = NetworkIo::get().send({}); }
