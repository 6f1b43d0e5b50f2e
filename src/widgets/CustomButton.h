#pragma once
#include <QAbstractButton>
#include <QColor>
#include <optional>

class BusySpinner;
class DropShadow;
class RippleEffect;

// The primary action button of forms, sheets and checkout bars: a violet gradient (or a
// given solid colour) with a soft shadow, or an outlined variant. While loading it takes no
// taps and shows a spinner where its icon stands, beside its busy text ("Saving...") or,
// without one, its label. An icon, when set, stands before the label.
class CustomButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading WRITE setLoading)
    Q_PROPERTY(bool outlined READ isOutlined WRITE setOutlined)
public:
    explicit CustomButton(const QString &text = QString(), QWidget *parent = nullptr);

    static constexpr int defaultHeight = 54;
    static constexpr int radius = 18;
    // Between the icon, when there is one, and the label.
    static constexpr int iconGap = 8;

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    // What the button says while loading; empty keeps its label.
    void setBusyText(const QString &text);
    QString busyText() const { return m_busyText; }
    // The words drawn now: the busy text while loading (when there is one), else the label.
    QString shownText() const;
    bool isOutlined() const { return m_outlined; }
    void setOutlined(bool outlined);
    // A fixed width; none stretches over the width the layout gives.
    void setButtonWidth(std::optional<int> width);
    void setButtonHeight(int height);
    // Replaces the violet of the filled variant (then without gradient) or the border of
    // the outlined one, whose label takes the same colour.
    void setColor(std::optional<QColor> color);
    std::optional<QColor> color() const { return m_color; }

    // What the variant draws its label, spinner and focus ring in: the outline's colour when
    // outlined; on a fill, white, or the ink where white would not read (AppTheme::labelOnFill).
    // An icon given to a button is tinted by its caller, in this colour.
    QColor labelColor() const;
    // What the filled variant's shadow is drawn in: the button's colour at 30 % opacity.
    QColor shadowColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Where the lead (the spinner while loading, else the icon) and the label stand, centred
    // together; the label gives way first.
    struct Placement {
        QRect lead;      // empty without a lead
        QRect label;
        QString text;    // elided to fit
    };
    Placement placement() const;
    void refresh();
    void placeSpinner(const Placement &placement);

    bool m_loading = false;
    QString m_busyText;
    bool m_outlined = false;
    bool m_enabledBeforeLoading = true;
    std::optional<int> m_width;
    int m_height = defaultHeight;
    std::optional<QColor> m_color;
    BusySpinner *m_spinner;
    DropShadow *m_shadow = nullptr;
    RippleEffect *m_ripple;
};
