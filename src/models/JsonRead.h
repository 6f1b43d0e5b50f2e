#pragma once
// The former name of the shared primitives of FieldRead, for the dashboard state object
// until its reading moves into records and calls. Nothing new includes this.
#include "models/FieldRead.h"

namespace JsonRead = FieldRead;
