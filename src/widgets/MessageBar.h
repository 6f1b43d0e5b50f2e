#pragma once
#include "config/AppTheme.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

// A short message in a bar at the bottom of the window. Messages queue: each shows for its
// own time, then the next. One bar per top-level window. A click on the bar ends the
// message early.
//
// A message never covers the page's controls (buttons, fields, choices): it stands above
// those at the foot of the window, else below those at its top. A message never lies over
// the content of an open layer (a sheet, a dialog), where the
// desk is at work: with a layer open the bar stands at the foot of the window when that is
// free, else above the layer's content, beside it or at the top of the window. Where the
// content leaves no room anywhere, the message waits (its time not running) until there
// is room again.
//
// A page laid out in a column narrower than the window (the checkout) names its column: the
// message stands in it, from its left edge and as wide. A bar fixed at the page's foot (the
// order bar) is kept clear as a whole, as a control is. A page may give a message room of its
// own in its layout (giveRoom): while a message stands on that page the room opens to the
// message's height, the page's blocks moving aside for it, and the message stands in it, over
// no heading, field or card of the page.
class MessageBar : public QWidget {
    Q_OBJECT
public:
    enum class Kind { plain, success, failure };

    static constexpr int defaultDurationMs = 4000;
    // The pause between one message and the next.
    static inline int gapMs = 150;

    // Queues a message in the window that holds `anyWidgetInWindow`.
    static MessageBar *show(QWidget *anyWidgetInWindow, const QString &text, Kind kind = Kind::plain,
                            int durationMs = defaultDurationMs);
    // Queues a message about `page`: at once when the page is on screen, otherwise the next
    // time it is shown, so the outcome of a write that ended while another page was shown
    // is not lost. Messages waiting for a page keep their order; they end with the page.
    static void showOnPage(QWidget *page, const QString &text, Kind kind = Kind::plain,
                           int durationMs = defaultDurationMs);
    // The bar of that window; made when `create` and there is none yet.
    static MessageBar *forWindow(QWidget *anyWidgetInWindow, bool create = true);
    // Messages over the page that holds `column` stand in that column while it is shown.
    static void keepToColumn(QWidget *column);
    // A message never covers `bar` while it is shown (a bar fixed at a page's foot).
    static void keepClearOf(QWidget *bar);
    // `room`, a widget the page has put in its layout where a message should stand, is where
    // messages stand while its page is shown; it is hidden but while one does.
    static void giveRoom(QWidget *room);
    static QColor colorFor(Kind kind);
    // What the text is written in: white reads too faintly on the failure red, so the
    // failure bar is written in the ink.
    static AppTheme::TextRole textRoleFor(Kind kind);

    bool isShowing() const { return m_showing; }
    // A message waits for room to show in.
    bool isWaitingForRoom() const { return m_waiting; }
    QString currentText() const { return m_showing ? m_current.text : QString(); }
    Kind currentKind() const { return m_current.kind; }
    int queuedCount() const { return int(m_queue.size()); }
    // Ends the message shown now; the next one follows.
    void dismissCurrent();
    // Takes `text` off the bar of the window that holds `anyWidgetInWindow`, shown or
    // queued: a form that now says the same in a box of its own says it once.
    static void withdraw(QWidget *anyWidgetInWindow, const QString &text);

Q_SIGNALS:
    void messageShown(const QString &text);
    void messageHidden(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MessageBar(QWidget *window);

    struct Message {
        QString text;
        Kind kind = Kind::plain;
        int durationMs = defaultDurationMs;
    };

    void enqueue(Message message);
    void showNext();
    // Sets the bar's geometry where it covers no open layer's content; false when there is
    // no such place.
    bool place();
    // Where the page's own controls stand, in the window's terms, and the bars kept clear.
    QList<QRect> controlsOnPage() const;
    // The column named by keepToColumn on the page shown, in the window's terms; empty
    // when the page names none.
    QRect pageColumn() const;
    // `foot` moved up over the page's controls it would cover, else down from the top; the
    // foot itself when the page leaves no such room.
    QRect clearOfControls(const QRect &foot) const;
    // The room given by the page shown, if it gives one.
    QWidget *shownRoom() const;
    // Opens `room` to hold a message `height` high, closing any other one held open.
    void openRoom(QWidget *room, int height);
    void closeRoom();
    // Moves the message to where it may stand now, holding it while there is no room and
    // showing it again once there is.
    void relocate();
    void reveal(int durationMs);

    QLabel *m_label;
    QPointer<QWidget> m_room;
    QList<Message> m_queue;
    Message m_current;
    bool m_showing = false;
    bool m_waiting = false;
    bool m_announced = false;
    int m_remainingMs = 0;
    QTimer m_timer;
    QTimer m_gap;
};
