#pragma once
#include "pch_tests.h"
#include "../../src/pch_ui.h"
#include <QApplication>
#include "widgets/AppStyle.h"
#include "widgets/MessageBar.h"
