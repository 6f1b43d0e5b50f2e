#pragma once
#include <QMargins>
#include <QWidget>
#include <optional>

// Gives a page's content a largest width and the padding of the window's width class, and
// places it at the top centre of the space the page has.
class AdaptiveContainer : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveContainer(QWidget *child = nullptr, qreal maxWidth = 1400,
                               std::optional<QMargins> padding = std::nullopt, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // Replaces the content; the previous content is deleted.
    void setChild(QWidget *child);
    qreal maxWidth() const { return m_maxWidth; }
    void setMaxWidth(qreal maxWidth);
    void setPadding(std::optional<QMargins> padding);

    // The given insets, else 32, 20 or 16 at the sides (by the window's width class) and
    // 12 above and below.
    QMargins effectivePadding() const;
    static QMargins defaultPaddingFor(qreal windowWidth);
    // Where the content goes inside a container of the given size.
    QRect contentRect(const QSize &containerSize) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void watchWindow();

    QWidget *m_child = nullptr;
    qreal m_maxWidth;
    std::optional<QMargins> m_padding;
    QWidget *m_watchedWindow = nullptr;
};
