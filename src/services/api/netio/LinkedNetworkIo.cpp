#include "services/NetworkIo.h"

// Linked into a program beside the network module (tests, benchmarks, tools): the module is
// there from the start, and nothing is looked for in the program's folder.
extern "C" NetworkIo *quillon_network_io();

namespace {
const bool linkedNetworkIoInstalled = (NetworkIo::install(quillon_network_io()), true);
} // namespace
