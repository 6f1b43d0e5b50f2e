#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <optional>

class BusySpinner;
class QLabel;
class QStackedWidget;
class RemotePhoto;

// Where the QR code to scan stands: a spinner while one is requested, a line of text when
// there is none, else the code. A data address ("data:image/...;base64,...") is decoded
// here; any other address is fetched as a web image, and a failed fetch shows a grey
// broken-image mark.
class QrCodeBox : public QWidget {
    Q_OBJECT
public:
    QrCodeBox(int boxSize, int imageSize, const QString &emptyText, QWidget *parent = nullptr);

    void setState(bool loading, const std::optional<QString> &qrUrl);

    enum class Face { loading, empty, image, broken };
    Face face() const { return m_face; }

    // The picture of a data address, or a null one when it holds no image.
    static QPixmap decodeDataUrl(const QString &url);

private:
    void refreshFace();
    void setFace(Face face);

    int m_imageSize;
    QStackedWidget *m_stack;
    BusySpinner *m_spinner;
    QLabel *m_empty;
    QLabel *m_image;
    RemotePhoto *m_fetch;
    std::optional<QString> m_shownUrl;
    Face m_urlFace = Face::empty;
    Face m_face = Face::empty;
    bool m_requestLoading = false;
    bool m_fetching = false;
};
