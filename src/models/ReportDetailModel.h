#pragma once
#include "models/LabSettingsModel.h"
#include "models/Money.h"
#include "models/ReportModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One result row or booked test as the report prints it.
struct ReportResultRow {
    QString name;       // empty when the server gave none: shown "---"
    bool nameBold = false;
    QString result;
    QString flag;       // lower case; "normal" when the server sent none
    QString unit;
    QString normalRange;
};

// A result row or booked test with what decides the heading it goes under.
struct ReportResultItem {
    ReportResultRow row;
    std::optional<QString> profile;      // its package's name
    std::optional<QString> department;
};

// The billing card's figures. An amount the server did not give is not known, and a bill
// whose due is unknown is never called paid.
struct ReportBilling {
    enum class Pill { fullPaid, partial, unpaid, unknown };
    Money total;
    Money paid;
    Money due;
    Pill pill = Pill::unknown;
};

// The laboratory's letterhead for a report, as the server gave it with what it lacks
// filled from the laboratory's settings. A value the server left out is absent; one it
// sent empty is empty.
struct ReportBranding {
    std::optional<QString> labName;
    std::optional<QString> tagline;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> logo;
    std::optional<QString> headerImage;
    std::optional<QString> footerImage;
    std::optional<QString> stamp;
    std::optional<QString> technicianName;
    std::optional<QString> technicianSignature;
    std::optional<QString> footerText;
    int placeholderHeight = 100;   // the blank space left for pre-printed paper

    static ReportBranding fromJson(const QJsonObject &json);
    // The server's branding (none: the settings alone) merged with the settings.
    static std::optional<ReportBranding> merged(const std::optional<QJsonObject> &server,
                                                const std::optional<LabSettingsModel> &settings);
};

// One report's detail, read once from its answer: what the sheet, the billing card and
// the outputs show. Read (with ReportBranding) in ReportSheet.cpp, by the readers the
// sheet uses.
struct ReportDetailModel {
    ReportModel report;   // the report as the list reads one
    std::optional<QString> bookingNo;
    std::optional<QString> patientName;
    std::optional<QString> patientAge;
    std::optional<QString> patientGender;
    std::optional<QString> patientPhone;
    std::optional<QString> patientEmail;
    std::optional<QString> doctorName;
    std::optional<QString> status;
    std::optional<QString> approverName;
    std::optional<QString> approvedAt;
    std::optional<QString> technicianName;
    ReportBilling billing;
    QList<ReportResultItem> results;
    QList<ReportResultItem> tests;
    std::optional<ReportBranding> branding;
    // Read from the copy stored at the last good answer, not from the server now.
    bool storedCopy = false;

    // The report object's own fields (no branding; absent when it is no readable report).
    static std::optional<ReportDetailModel> fromReport(const QJsonObject &report);
    // The same fields without the check that the report reads as a record.
    static ReportDetailModel fieldsOf(const QJsonObject &report);
    // A detail answer: the report under "report" (else "data"), the branding under
    // "pathology" (else the report's booking's), merged with the settings.
    static std::optional<ReportDetailModel> fromAnswer(const QJsonObject &body, const std::optional<LabSettingsModel> &settings);
};
