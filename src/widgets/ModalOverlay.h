#pragma once
#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>

// A modal layer over the whole window: it dims what is below, takes every mouse press and
// keeps the keyboard focus inside its content. It closes with a value (done) or with none
// (dismiss, Escape, a press on the dimmed backdrop) and then goes away.
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    // Placed over the window that holds `context`.
    explicit ModalOverlay(QWidget *context);
    ~ModalOverlay() override;

    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    void setDismissOnBackdrop(bool dismiss) { m_dismissOnBackdrop = dismiss; }
    // Asked at each press on the backdrop that would dismiss the layer: false keeps it open
    // (a form that holds typed changes).
    void setBackdropGuard(std::function<bool()> mayDismiss) { m_backdropGuard = std::move(mayDismiss); }
    // Where the content goes for a given overlay size; by default centred at its size hint.
    void setPlacement(std::function<QRect(const QSize &overlaySize)> placement);

    // Shows the layer above everything in the window and moves the focus to its first
    // control; one with the property "skipInitialFocus" (a close box) is passed over.
    void open();
    bool isFinished() const { return m_finished; }
    // 0 to 1: how far the opening has come (the closing runs it back).
    qreal presence() const { return m_presence; }
    // Where the content stands, in the layer's (the window's) coordinates, once open: the
    // opening, the closing and a drag left aside.
    virtual QRect restingContentGeometry() const { return contentGeometry(); }

    // The open layer that holds `widget`, if any.
    static ModalOverlay *enclosing(const QWidget *widget);
    // The layers open over the window of `widget`, oldest first.
    static QList<ModalOverlay *> openOver(const QWidget *widget);

    // Waits until the layer closes and answers what it closed with. The answer comes from
    // the event loop after the close, also when the window took the layer down with it.
    static QCoro::Task<std::optional<QVariant>> outcome(ModalOverlay *overlay);
    // What the layer closed with, once finished.
    std::optional<QVariant> result() const { return m_result; }

public Q_SLOTS:
    void done(const QVariant &value);
    void dismiss();

Q_SIGNALS:
    // Once, when the layer closes: the value it closed with, or none.
    void finished(std::optional<QVariant> result);

protected:
    virtual QRect contentGeometry() const;
    // How long the opening and closing take; 0 shows and hides at once.
    virtual int transitionMs() const { return 120; }
    void relayout();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish(std::optional<QVariant> result);
    void focusFirst();

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_previousFocus;
    std::function<QRect(const QSize &)> m_placement;
    std::function<bool()> m_backdropGuard;
    bool m_dismissOnBackdrop = true;
    bool m_finished = false;
    std::optional<QVariant> m_result;
    qreal m_presence = 0;
    QVariantAnimation m_transition;
};
