#pragma once
#include <QLabel>

// A label that remembers the height its text takes at a width. While a page is first laid
// out, its layouts ask each wrapped label that question many times over for the same few
// widths, and a plain label lays its text out again for every answer. The answers are
// kept for as long as the text and everything else the answer depends on stay the same.
// It is a QLabel in every other way (no meta-object of its own), so style sheets,
// accessibility and lookups by class see a QLabel.
class WrapLabel : public QLabel {
public:
    explicit WrapLabel(QWidget *parent = nullptr) : QLabel(parent) {}
    explicit WrapLabel(const QString &text, QWidget *parent = nullptr) : QLabel(text, parent) {}

    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;

private:
    // What the height depends on besides the width.
    struct Basis {
        QString text;
        QFont font;
        QMargins contents;
        QSize minimum;
        QSize maximum;
        int margin = 0;
        int indent = 0;
        int frame = 0;
        int alignment = 0;
        int format = 0;
        int interaction = 0;
        bool wrap = false;
        bool buddy = false;
        bool rightToLeft = false;
        bool operator==(const Basis &other) const = default;
    };
    Basis basis() const;

    // A page's first layout asks a label for up to eight widths in turn (with and without
    // the scroll bar, its minimum, the widths on the way); with fewer kept, each answer was
    // worked out again every time round.
    static constexpr int kept = 8;
    mutable Basis m_basis;
    mutable int m_widths[kept] = {};
    mutable int m_heights[kept] = {};
    mutable int m_count = 0;
    mutable int m_next = 0;
};
