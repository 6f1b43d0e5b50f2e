#pragma once
#include "pch_tests.h"
#include <QtWidgets/QtWidgets>
