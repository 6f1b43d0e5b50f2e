#pragma once
#include <QWidget>

// One line of text that is cut with an ellipsis when it does not fit. The whole text stays
// available as the accessible name and, when cut, as the tooltip.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setAlignment(Qt::Alignment alignment);
    void setColor(const QColor &color);
    // A figure (an amount, a count) is not to be read cut: its type shrinks to fit the room,
    // down to two thirds of its size, and only past that is it cut.
    void setShrinksToFit(bool shrinks);
    bool isElided() const;
    QString displayedText() const;
    // The font the text is drawn in: the label's, or smaller where it shrinks to fit.
    QFont displayedFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refreshTooltip();
    // The cut text is worked out again only when the text, the width or the font changes,
    // and not at all while the whole text fits: a page's layout resizes its labels several
    // times before the first paint, and each resize asks whether the text is cut.
    void forgetShown()
    {
        m_shownWidth = -1;
        m_advance = -1;
    }
    // The label's font at `scale` of its size.
    QFont scaledFont(qreal scale) const;

    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    mutable QString m_shown;
    mutable int m_shownWidth = -1;
    // The whole text's width, unrounded, in the font it was measured in; below 0 until then.
    mutable qreal m_advance = -1;
    mutable QFont m_shownFont;
    bool m_shrinks = false;
    // What the text is drawn in, worked out with m_shown.
    mutable QFont m_drawnFont;
};
