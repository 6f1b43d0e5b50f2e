#include "SampleLab.h"

#include "FakeLabServer.h"

void SampleLab::registerAnalyticsRoutes()
{
}
