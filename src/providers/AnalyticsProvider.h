#pragma once
#include "models/AnalyticsDataModel.h"
#include "providers/Loadable.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <optional>

// The analytics page's period and the figures of the last good load.
//
// Nothing loads until the user asks (refresh, a preset, a range). Only the newest load is
// applied: a late answer of an earlier period would show figures for dates no longer on
// screen. A failed load keeps the figures of the last good one and marks them stale, so
// they are never taken for the new period's.
class AnalyticsProvider : public QObject {
    Q_OBJECT
public:
    explicit AnalyticsProvider(QObject *parent = nullptr);

    // The figures of the last good load, with the state of the newest.
    const Loadable<AnalyticsDataModel> &figures() const { return m_figures; }
    // The same as a page shows them: nothing loads until the user asks, so until then the
    // figures are empty ones, not a load awaited.
    Loadable<AnalyticsDataModel> shownFigures() const;
    // The period chosen, and the one the figures held are for (empty without figures):
    // "2025-03-01 to 2025-03-31".
    QString period() const;
    QString figuresPeriod() const;
    // The figures held belong to another period than the one chosen (its load failed or
    // is still under way).
    bool isStale() const { return m_figures.hasValue() && figuresPeriod() != period(); }

    QString preset() const { return m_preset; }
    QDateTime startDate() const { return m_start; }
    QDateTime endDate() const { return m_end; }
    // The calendar dates of the period as "yyyy-MM-dd".
    QString startDateFormatted() const;
    QString endDateFormatted() const;

    // Loads the figures of the current period; never fails to its caller.
    QCoro::Task<void> fetchAnalytics();
    // "today", "7days", "30days", "this_month" set the period from the clock; any other key
    // keeps the dates. Either way the key is kept and a load starts.
    void applyPreset(const QString &key);
    void setCustomRange(const QDate &start, const QDate &end);

    // Back to the state of a new object (end of a session).
    void reset();

Q_SIGNALS:
    void changed();

private:
    Loadable<AnalyticsDataModel> m_figures;
    QString m_preset;
    QDateTime m_start;
    QDateTime m_end;
    quint64 m_newest = 0; // the ticket of the newest load, the only one applied
};
