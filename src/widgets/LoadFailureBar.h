#pragma once
#include <QFrame>

class QLabel;
class QPushButton;

// A line above a list saying that its newest load failed while what is shown stays (rows
// of an earlier load, or stand-ins), with "Retry". It stays until the page hides it: a
// list that is not the one the server holds must not look current once a message is gone.
class LoadFailureBar : public QFrame {
    Q_OBJECT
public:
    explicit LoadFailureBar(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    QPushButton *retryButton() const { return m_retry; }

Q_SIGNALS:
    void retry();

private:
    QLabel *m_text;
    QPushButton *m_retry;
};
