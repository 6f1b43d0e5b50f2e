/*
 * Answers time requests through one process-wide pointer, using the system clock while it is null.
 */
#include "services/Clock.h"

namespace {
const SystemClock systemClock;
const Clock *current = nullptr;
} // namespace

const Clock &Clock::instance() { return current ? *current : systemClock; }
void Clock::setInstance(const Clock *clock) { current = clock; }
