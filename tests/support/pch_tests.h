#pragma once
#include <QtCore/QtCore>
#include <QtTest/QtTest>
#include <QCoroTask>
#include "FakeLabServer.h"
#include "TestEnvironment.h"
