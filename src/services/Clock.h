#pragma once
#include <QDateTime>

// Source of the current time, so that session timing and date defaults can be tested
// without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }

    static const Clock &instance();
    // Takes no ownership; pass nullptr to return to the system clock.
    static void setInstance(const Clock *clock);
};

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
};
