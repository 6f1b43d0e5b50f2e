#pragma once

// What became of a document sent to printing. Opened means that the system could not print
// it and opened it instead, so the user has to print it from there.
enum class PrintOutcome { Printed, Opened, Failed };
