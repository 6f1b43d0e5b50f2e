#pragma once
#include "widgets/ModalOverlay.h"

class QScrollArea;

// A modal panel that rises from the bottom edge of the window over a dimmed backdrop. It
// grows with its content up to the window's height and scrolls beyond that. It closes on
// Escape, on a press on the backdrop and when its handle is dragged down.
class BottomSheet : public ModalOverlay {
    Q_OBJECT
public:
    static constexpr int maxSheetWidth = 640;
    static constexpr int topRadius = 24;
    static constexpr int topGap = 24;  // kept free above a sheet of full height

    // Opens `content` in a sheet over the window of `context`; the sheet owns the content.
    static BottomSheet *open(QWidget *context, QWidget *content);

    explicit BottomSheet(QWidget *context);
    void setSheetContent(QWidget *content);
    QWidget *sheetContent() const { return m_inner; }
    QRect panelRect() const;
    QRect restingContentGeometry() const override { return geometryAt(1, 0); }

protected:
    QRect contentGeometry() const override;
    int transitionMs() const override { return 220; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect geometryAt(qreal presence, qreal dragOffset) const;

    QWidget *m_panel;
    QWidget *m_handle;
    QScrollArea *m_scroll;
    QWidget *m_inner = nullptr;
    qreal m_dragOffset = 0;
    std::optional<qreal> m_dragStartY;
};
