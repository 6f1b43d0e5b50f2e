/*
 * Answers the WhatsApp linking and sending routes of the sample server without contacting any
 * messaging service. One small state object, shared by the status, connect and disconnect
 * handlers, records whether a phone is linked: connect fills it, disconnect empties it, and status
 * reports it or offers the QR picture, which is drawn once at registration. The send routes for
 * bookings, reports and invoices keep nothing; they check the phone and return an agreed answer.
 */
#include "SampleLab.h"

#include "FakeLabServer.h"
#include "SampleLabRoutes.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QRandomGenerator>
#include <memory>

namespace {

// Held by shared_ptr copies inside the handlers, so it outlives registerMessagingRoutes. The phone
// and connectedAt have meaning while linked is true; read or change them with the mutex held.
struct MessagingState {
    QMutex mutex;
    bool linked = false;
    QString phone;
    QString connectedAt;
};

// A picture that looks like a QR code (three finder squares and scattered modules): the
// sample server has no messaging account, so there is nothing real to scan.
QString sampleQrDataUrl()
{
    constexpr int modules = 29;
    constexpr int scale = 8;
    constexpr int quiet = 2;
    // (29 + 2 * 2) * 8 gives a side of 264 pixels, the quiet border included.
    const int side = (modules + 2 * quiet) * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    // The fixed seed makes the scattered modules, and so the data URL, the same on each run.
    QRandomGenerator random(2901);
    // Answers -1 outside the 7 by 7 square at (fx, fy), 0 for a light module and 1 for a dark one.
    // Ring counts inward from the edge: dx 1, dy 3 is ring 1 and light, dx 3, dy 3 is ring 3 and
    // dark.
    auto finder = [](int x, int y, int fx, int fy) {
        const int dx = x - fx, dy = y - fy;
        if (dx < 0 || dy < 0 || dx > 6 || dy > 6)
            return -1;
        const int ring = std::min(std::min(dx, dy), std::min(6 - dx, 6 - dy));
        return ring == 1 ? 0 : 1;
    };
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            int dark = -1;
            for (const auto &[fx, fy] : {std::pair{0, 0}, std::pair{modules - 7, 0}, std::pair{0, modules - 7}})
                if (const int f = finder(x, y, fx, fy); f >= 0)
                    dark = f;
            if (dark < 0)
                dark = random.bounded(2);
            if (!dark)
                continue;
            for (int py = 0; py < scale; ++py)
                for (int px = 0; px < scale; ++px)
                    image.setPixel((x + quiet) * scale + px, (y + quiet) * scale + py, qRgb(0, 0, 0));
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString displayForm(const QString &digits)
{
    // "911234567890" becomes "+91 12345 67890"; other lengths or prefixes just get a "+" in front.
    if (digits.size() == 12 && digits.startsWith(QLatin1String("91")))
        return QStringLiteral("+91 %1 %2").arg(digits.mid(2, 5), digits.mid(7, 5));
    return QLatin1Char('+') + digits;
}

// Expects bare digits, at least ten of them, so "+91 12345 67890" is refused for its plus and
// spaces.
bool isDispatchPhone(const QString &phone)
{
    if (phone.size() < 10)
        return false;
    for (const QChar c : phone)
        if (!c.isDigit())
            return false;
    return true;
}

using SampleLabRoutes::message;
using SampleLabRoutes::refused;

} // namespace

void SampleLab::registerMessagingRoutes()
{
    auto state = std::make_shared<MessagingState>();
    const QString qr = sampleQrDataUrl();
    const QString base = QStringLiteral("/api/pathology/settings/whatsapp-qr");

    m_server.onHandler("GET", base + "/status", [state, qr](const RecordedRequest &) {
        QMutexLocker lock(&state->mutex);
        if (state->linked)
            return FakeResponse::json(200, QJsonObject{{"success", true}, {"status", "connected"}, {"phone", state->phone},
                                                       {"connected_at", state->connectedAt}});
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"status", "scan_qr"}, {"qr_url", qr}});
    });
    // Leaves the state alone, so a linked phone stays linked while the same picture is handed out
    // again.
    m_server.onHandler("POST", base + "/generate", [qr](const RecordedRequest &) {
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"status", "scan_qr"}, {"qr_url", qr}});
    });
    m_server.onHandler("POST", base + "/connect", [state](const RecordedRequest &r) {
        const QString phone = r.json().value("phone").toString();
        if (!isDispatchPhone(phone))
            return refused(422, QStringLiteral("The phone field must be a mobile number."));
        QMutexLocker lock(&state->mutex);
        // Linking again simply replaces the earlier phone and time.
        state->linked = true;
        state->phone = displayForm(phone);
        state->connectedAt = QDateTime::currentDateTime().toString(QStringLiteral("d MMM yyyy, hh:mm"));
        return FakeResponse::json(200, message(true, QStringLiteral("WhatsApp (%1) linked successfully!").arg(state->phone)));
    });
    m_server.onHandler("POST", base + "/disconnect", [state](const RecordedRequest &) {
        QMutexLocker lock(&state->mutex);
        state->linked = false;
        state->phone.clear();
        state->connectedAt.clear();
        return FakeResponse::json(200, message(true, QStringLiteral("WhatsApp session unlinked successfully.")));
    });

    // The sample has no gateway of its own: it agrees, and the client sends through the
    // bridge or opens a chat.
    m_server.onHandler("POST", "/api/pathology/bookings/{id}/whatsapp", [](const RecordedRequest &r) {
        if (!isDispatchPhone(r.json().value("phone").toString()))
            return refused(422, QStringLiteral("The phone field must be a mobile number."));
        // Segment 4, because the path splits into "", "api", "pathology", "bookings" and the id.
        const qint64 id = SampleLabRoutes::idAt(r, 4);
        return FakeResponse::json(200, message(true, QStringLiteral("Your booking #%1 at the Sample Pathology Laboratory is confirmed.").arg(id)));
    });
    for (const QString &route : {QStringLiteral("/api/pathology/reports/{id}/whatsapp"), QStringLiteral("/api/pathology/invoices/{id}/whatsapp")}) {
        m_server.onHandler("POST", route, [](const RecordedRequest &r) {
            if (!isDispatchPhone(r.json().value("phone").toString()))
                return refused(422, QStringLiteral("The phone field must be a mobile number."));
            return FakeResponse::json(200, QJsonObject{{"success", true}, {"channel", "client"}});
        });
    }
}
