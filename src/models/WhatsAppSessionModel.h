#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

// The laboratory's messaging session as a status read tells it.
struct WhatsAppSessionModel {
    // "connected", "scan_qr" or "disconnected"; only "connected" counts as linked.
    QString status = QStringLiteral("disconnected");
    std::optional<QString> phone;
    std::optional<QString> connectedAt;
    std::optional<QString> qrUrl;
    bool isLocalBridge = false;

    bool isLinked() const { return status == QLatin1String("connected"); }

    // Never fails: a missing "status" reads as "disconnected", other missing values as none.
    static WhatsAppSessionModel fromJson(const QJsonObject &json);

    bool operator==(const WhatsAppSessionModel &) const = default;
};
