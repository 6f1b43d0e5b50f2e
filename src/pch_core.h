#pragma once
// The headers most of the core's files include: a small precompiled header loads faster
// in every compile than the whole of Qt's modules would.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QCoroTask>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
