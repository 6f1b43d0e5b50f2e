/*
 * Holds a function rather than a keeper, so installing one does not create it.
 */
#include "services/api/BookingKeeper.h"

namespace {
BookingKeeper &(*installedKeeper)() = nullptr;
} // namespace

BookingKeeper *BookingKeeper::get() { return installedKeeper ? &installedKeeper() : nullptr; }

void BookingKeeper::install(BookingKeeper &(*keeper)()) { installedKeeper = keeper; }
