#pragma once
#include "models/ReportDetailModel.h"
#include "models/ReportModel.h"
#include "models/ReportSheet.h"
#include "providers/Loadable.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>

class SettingsProvider;

// The state of one report's detail page: the detail record (its booked tests, result
// rows and billing), the laboratory's letterhead (the server's, with what it lacks filled
// from the laboratory settings) and the result rows under their headings, worked out once
// per answer. It lives as long as its page.
class ReportDetailProvider : public QObject {
    Q_OBJECT
public:
    ReportDetailProvider(ReportModel report, SettingsProvider &settings, QObject *parent = nullptr);

    const ReportModel &listed() const { return m_listed; }
    const Loadable<ReportDetailModel> &state() const { return m_detail; }
    bool isLoading() const { return m_detail.isLoading(); }
    // The detail shown; none before a load brought one.
    const ReportDetailModel *detail() const { return m_detail.hasValue() ? &m_detail.value() : nullptr; }
    const std::optional<ReportBranding> &branding() const { return m_branding; }
    const QList<ReportSheet::ResultGroup> &groups() const { return m_groups; }
    bool hasResults() const { return detail() && !(detail()->results.isEmpty() && detail()->tests.isEmpty()); }
    // What is shown is the copy stored on this computer at the last good load, because the
    // server could not be reached: it may be out of date.
    bool isStoredCopy() const { return detail() && detail()->storedCopy; }
    // Rises with each detail applied, so a page redoes the rows only when they changed.
    quint64 revision() const { return m_revision; }

    // Loads the detail and applies it; a failed load keeps what was shown (the call
    // answers the stored copy of the last good detail when the server cannot be reached).
    // Only the newest load's answer is applied.
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    ReportModel m_listed;
    SettingsProvider &m_settings;
    Loadable<ReportDetailModel> m_detail;
    std::optional<ReportBranding> m_branding;
    QList<ReportSheet::ResultGroup> m_groups;
    quint64 m_revision = 0;
};
