#pragma once
#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QWidget>
#include <optional>

// The platform's logo from the published branding in a rounded square, with the built-in
// logo image and then a drawn emblem standing in while it loads or when it cannot load.
class DynamicAppLogo : public QWidget {
    Q_OBJECT
public:
    struct Shadow {
        QColor color;
        QPointF offset;
        qreal blurRadius = 0;
    };

    explicit DynamicAppLogo(int size = 28, qreal borderRadius = 8, std::optional<QColor> backgroundColor = std::nullopt,
                            std::optional<Shadow> shadow = std::nullopt, QMargins innerMargin = QMargins(2, 2, 2, 2),
                            QWidget *parent = nullptr);

    int logoSize() const { return m_size; }
    // The loadable address of the branding's logo; empty when the branding has none.
    QString logoUrl() const { return m_url; }
    bool showsWebImage() const { return !m_webImage.isNull(); }

    // Side of the drawn emblem: 0.6 of the logo's side, kept between 14 and 38.
    static qreal emblemSize(int logoSize);
    // The built-in logo image at the given size, or the drawn emblem when that image cannot
    // be read.
    QPixmap buildAssetFallback(int width, int height) const;
    // The drawn emblem alone (what shows when the built-in image is missing).
    QPixmap drawnEmblem(int width, int height) const;

    // Where the built-in image is read from; tests point it elsewhere.
    static void setBuiltInImagePathForTesting(const QString &path);

    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    int m_size;
    qreal m_radius;
    std::optional<QColor> m_background;
    QMargins m_innerMargin;
    QString m_url;
    QImage m_webImage;
    QPixmap m_fallback; // drawn once per size
};
