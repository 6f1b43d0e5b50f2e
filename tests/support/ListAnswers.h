#pragma once
#include <QJsonArray>
#include <QJsonObject>

// The server's answer to a list load that succeeded: {"success": true, "data": rows}.
inline QJsonObject listBody(const QJsonArray &rows) { return QJsonObject{{"success", true}, {"data", rows}}; }
