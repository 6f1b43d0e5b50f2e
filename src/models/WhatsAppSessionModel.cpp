/*
 * Reads a messaging session from a status answer, turning empty texts into absent ones so that the
 * struct's defaults stand.
 */
#include "models/WhatsAppSessionModel.h"

#include "models/FieldRead.h"

namespace {
// An empty text shows the same as a missing one.
std::optional<QString> nonEmptyText(const QJsonValue &value)
{
    auto text = FieldRead::textForm(value);
    if (text && text->isEmpty())
        text.reset();
    return text;
}
} // namespace

WhatsAppSessionModel WhatsAppSessionModel::fromJson(const QJsonObject &json)
{
    WhatsAppSessionModel session;
    // Assigned only when there is text, otherwise "disconnected" stays.
    if (const auto status = nonEmptyText(json.value(QLatin1String("status"))))
        session.status = *status;
    session.phone = nonEmptyText(json.value(QLatin1String("phone")));
    session.connectedAt = nonEmptyText(json.value(QLatin1String("connected_at")));
    session.qrUrl = nonEmptyText(json.value(QLatin1String("qr_url")));
    // Only a JSON true counts: the text "true" or the number 1 gives false.
    session.isLocalBridge = json.value(QLatin1String("is_local_bridge")) == QJsonValue(true);
    return session;
}
