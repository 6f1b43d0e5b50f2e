#pragma once
// The headers most test programs include (see src/pch_core.h): with the fixture, the calls
// and the states that most tests drive, a test's own code is most of what is left to compile.
#include "../../src/pch_core.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include "FakeLabServer.h"
#include "SignedInCase.h"
#include "TestEnvironment.h"
#include "providers/StateRegistry.h"
#include "services/ApiService.h"
#include "services/StorageService.h"
