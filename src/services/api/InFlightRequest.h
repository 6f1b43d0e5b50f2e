#pragma once
#include "services/ProvidersOnly.h"
#include "services/api/ApiRequest.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>

// One request to the server that goes on after its caller stopped waiting for it: a
// booking whose answer is late is queued while its request still lives, and the request's
// answer, whenever it comes, settles the queued item. Whoever takes its answer deletes it.
// It always has an owner, so that a program that ends before the answer comes frees it:
// the one who waits for it (the sync service for its passes and for a booking being made),
// then, once it goes on alone, the application.
class InFlightRequest : public QObject {
    Q_OBJECT
public:
    // The request ends at the latest after `limitMs`.
    static InFlightRequest *start(QByteArray verb, QUrl url, HeaderList headers, QByteArray body, int limitMs,
                                  QObject *owner);

    bool isDone() const { return m_done; }
    const HttpReply &reply() const { return m_reply; }
    // The "Authorization" value the request carried (empty without one).
    const QByteArray &authorization() const { return m_authorization; }
    // Waits at most `ms` for the answer; true when the request has ended (answered or not).
    // The request's end with its owner ends the wait at once, false.
    QCoro::Task<bool> waitFor(int ms);

Q_SIGNALS:
    void finished(bool answered);

private:
    explicit InFlightRequest(QObject *owner) : QObject(owner) {}
    friend struct InFlightRun;
    void finish(HttpReply reply);

    bool m_done = false;
    HttpReply m_reply;
    QByteArray m_authorization;
};
