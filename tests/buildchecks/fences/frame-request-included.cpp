// Refused: the providers' own
#include "services/api/ApiRequest.h"

void probe() {}
