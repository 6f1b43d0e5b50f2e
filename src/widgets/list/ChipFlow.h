#pragma once
#include <QList>
#include <QWidget>

// Chips laid side by side, wrapping onto further lines; its height follows its width.
class ChipFlow : public QWidget {
    Q_OBJECT
public:
    ChipFlow(int hSpacing, int vSpacing, QWidget *parent = nullptr);
    void addChip(QWidget *chip);
    int heightFor(int width) const;
    // Lays the chips out again after their texts or their visibility changed.
    void relayout();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;
    QList<QWidget *> m_chips;
    int m_hSpacing;
    int m_vSpacing;
};
