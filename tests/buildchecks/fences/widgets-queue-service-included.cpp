// Refused: the providers' own
#include "services/OfflineSyncService.h"

void probe() { OfflineSyncService::instance().processBackgroundSync(); }
