#pragma once
#include "models/WriteOutcome.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// What the result dialog of a master catalogue pull says: the server's message and, when
// the answer carried counts, one line per kind of entry.
struct MasterPullSummary {
    struct Line {
        QString label;   // "Tests", "Profiles", "Test Masters", "Formulas"
        QString counts;  // "<added> added, <refreshed> refreshed"
        bool operator==(const Line &) const = default;
    };
    QString message;
    QList<Line> lines;   // empty when the answer held no "stats" object

    // From the body of a pull the server confirmed. A count is shown as the server wrote
    // it; an absent one is 0.
    static MasterPullSummary fromAnswer(const QJsonObject &body);
};

// What a master catalogue pull came to: its outcome and, of a pull done, the summary.
struct MasterPullAnswer {
    WriteOutcome outcome;
    MasterPullSummary summary;
};
