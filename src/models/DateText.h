#pragma once
#include <QDateTime>
#include <QString>

// The one way the pages write a day and a time: "09 Mar 2026" and "09 Mar 2026, 2:45 PM".
// A time the server wrote with a zone ("Z", "+05:30") is shown on this computer's clock;
// one written without a zone keeps the fields it was written with. Nothing readable gives
// "---", never a made-up date.
namespace DateText {

// A zoned time on this computer's clock; a time without a zone as it was written.
QDateTime onThisClock(const QDateTime &when);

QString day(const QDate &date);
QString day(const QDateTime &when);
QString dayAndTime(const QDateTime &when);

// The same from the server's text: an ISO-8601 date ("2026-03-09"), or a date and time
// with or without a zone ("2026-03-09T09:15:00Z", "2026-03-09 17:45:00"). A date alone
// has no time to show, so dayAndTime gives only its day.
QString day(const QString &serverText);
QString dayAndTime(const QString &serverText);

} // namespace DateText
