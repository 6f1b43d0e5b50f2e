// Refused: the providers' own
#include "services/api/ApiPaymentCalls.h"

void probe() {}
