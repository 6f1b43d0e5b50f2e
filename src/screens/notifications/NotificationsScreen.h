#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QFrame;

// The notifications page the home portal opens over its frame: the laboratory's latest
// notices, the unread ones marked. "Mark all read" marks them read on this page.
class NotificationsScreen : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString title;
        QString message;
        QString time;
        QString icon;
        QColor accent;
        bool unread = false;
    };
    static QList<Entry> entries();

    explicit NotificationsScreen(QWidget *parent = nullptr);

    int unreadCount() const;
    void markAllRead();
    void goBack();

private:
    void refreshCard(int index);

    QList<Entry> m_entries;
    QList<QFrame *> m_cards;
};
