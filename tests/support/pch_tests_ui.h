#pragma once
#include "pch_tests.h"
#include "../../src/pch_ui.h"
