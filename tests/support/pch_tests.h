#pragma once
// The headers most test programs include (see src/pch_core.h).
#include "../../src/pch_core.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include "FakeLabServer.h"
#include "TestEnvironment.h"
