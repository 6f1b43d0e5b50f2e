#pragma once
#include "models/SyncStatus.h"

#include <QAbstractButton>
#include <QColor>
#include <QTimer>
#include <QVariantAnimation>

// Whether the client reaches the server and how many offline bookings wait to be sent. A
// tap starts a pass of the offline queue. The compact form is an icon in a circle with the
// text as its tooltip.
class SyncStatusBadge : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString text;
        QString icon;     // a name of the icon set; empty while syncing (a spinner shows)
        QColor ground;
        QColor accent;
    };

    explicit SyncStatusBadge(bool compact = false, QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    SyncStatus shownStatus() const { return m_status; }
    int shownPending() const { return m_pending; }
    QString statusText() const { return lookFor(m_status, m_pending, m_setAside, m_unreadable).text; }

    // Draws the given state; the next change of the queue service replaces it. The badge
    // calls it with what the service holds.
    // `setAside` counts the queued bookings that can never be sent as they are; with
    // `unreadable` the queue could not be opened and `pendingCount` is how many are known
    // to wait in it (0: not known).
    void display(SyncStatus status, int pendingCount, int setAside = 0, bool unreadable = false);

    static Look lookFor(SyncStatus status, int pendingCount, int setAside = 0, bool unreadable = false);
    static QString textFor(SyncStatus status, int pendingCount, int setAside = 0)
    {
        return lookFor(status, pendingCount, setAside).text;
    }
    // The set-aside bookings, each with why and a button to discard it (opened by a tap).
    void showSetAside();
    // What a tap on the full form says, by the status it was drawn with.
    static QString tapMessageFor(SyncStatus status);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void tellNotices();
    void onTapped();
    QSize targetSize() const;

    bool m_compact;
    SyncStatus m_status = SyncStatus::checking;
    int m_pending = 0;
    int m_setAside = 0;
    bool m_unreadable = false;
    Look m_from;
    Look m_to;
    qreal m_blend = 1;
    QVariantAnimation m_change;
    QTimer m_spin;
    int m_angle = 0;
};
