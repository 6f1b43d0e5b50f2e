#pragma once
#include <QLabel>
#include <optional>

class RemotePhoto;

// A doctor's round photo by the photo rule of the doctor records: a web address, inline
// image data or the server's media path; a person icon without one. A stored value is
// never opened as a file here: only the doctor form shows a file, the one just picked.
class DoctorAvatar : public QLabel {
    Q_OBJECT
public:
    explicit DoctorAvatar(int size, QWidget *parent = nullptr);

    void setPhoto(const std::optional<QString> &value);
    // A file the person picked in the form.
    void setPickedFile(const QString &path);

private:
    void showPixmap(const QPixmap &photo);
    void showPlaceholder();

    int m_size;
    RemotePhoto *m_remote;
    std::optional<QString> m_value;
};
