#pragma once
// What both start-up probes share: the first paint announced, and the process's peak
// resident memory. Plain Qt, so that the bare window's program needs nothing of the client.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace Probe {

// Announces the first paint of the window, once the event loop has finished that pass.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> then) : m_then(std::move(then)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window is drawn in one pass: the first widget painted means the whole of it.
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_seen = true;
            QTimer::singleShot(0, qApp, m_then);
        }
        return false;
    }

private:
    std::function<void()> m_then;
    bool m_seen = false;
};

// The most resident memory the process has held, in kB (VmHWM), or -1.
inline long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

inline void say(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// After `settleMs` more of the event loop, says "<what> peak_kb <n>" and quits.
inline void sayPeakAfter(int settleMs, const char *what)
{
    QTimer::singleShot(settleMs, qApp, [what] {
        std::printf("%s peak_kb %ld\n", what, peakResidentKb());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

} // namespace Probe
