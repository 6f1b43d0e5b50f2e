#pragma once
#include "models/ReportModel.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <optional>

class SettingsProvider;

// The state of one report's detail page: the detail answer's report, its booked tests
// and result rows, and the laboratory branding of its letterhead (the server's, with what
// it lacks filled from the laboratory settings). It lives as long as its page.
class ReportDetailProvider : public QObject {
    Q_OBJECT
public:
    ReportDetailProvider(ReportModel report, SettingsProvider &settings, QObject *parent = nullptr);

    const ReportModel &listed() const { return m_listed; }
    bool isLoading() const { return m_loading; }
    const std::optional<QJsonObject> &report() const { return m_report; }
    const QJsonArray &tests() const { return m_tests; }
    const QJsonArray &results() const { return m_results; }
    const std::optional<QJsonObject> &pathology() const { return m_pathology; }
    // What is shown is the copy stored on this computer at the last good load, because the
    // server could not be reached: it may be out of date.
    bool isStoredCopy() const { return m_storedCopy; }

    // Loads the detail and applies it; a failed load keeps what was shown (the call
    // answers the stored copy of the last good detail when the server cannot be reached).
    // Only the newest load's answer is applied.
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    ReportModel m_listed;
    SettingsProvider &m_settings;
    bool m_loading = false;
    quint64 m_ticket = 0;
    bool m_storedCopy = false;
    std::optional<QJsonObject> m_report;
    QJsonArray m_tests;
    QJsonArray m_results;
    std::optional<QJsonObject> m_pathology;
};
