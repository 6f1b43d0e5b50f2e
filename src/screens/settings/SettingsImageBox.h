#pragma once
#include <QFrame>
#include <optional>

class QLabel;
class QPushButton;
class RemotePhoto;

// One picture of the laboratory settings: its title and hint, a preview, and the buttons
// to upload (or change) and to remove it. It shows; the form decides.
class SettingsImageBox : public QFrame {
    Q_OBJECT
public:
    SettingsImageBox(const QString &title, const QString &hint, const QString &icon, QWidget *parent = nullptr);

    // A picked picture (its data address) wins over the stored address; neither shows the
    // placeholder.
    void show(const std::optional<QString> &pickedDataUrl, const std::optional<QString> &storedAddress);
    bool isFilled() const { return m_filled; }
    QString title() const { return m_title; }

Q_SIGNALS:
    void uploadRequested();
    void removeRequested();

private:
    void showPlaceholder();

    QString m_title;
    QLabel *m_preview;
    QLabel *m_newBadge;
    QPushButton *m_upload;
    QPushButton *m_remove;
    RemotePhoto *m_photo;
    bool m_filled = false;
    QString m_shownKey;
};
