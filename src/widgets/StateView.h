#pragma once
#include "providers/Loadable.h"

#include <QStackedWidget>
#include <concepts>
#include <optional>

class BusySpinner;
class CustomButton;
class QLabel;

// What a page (or a block of one) shows for data it loads: a spinner while the first load
// runs, a message when there is nothing, the error with a "Retry" button when the first
// load failed, and otherwise the page's own content. A value once shown stays: a reload,
// and a failed reload too, keep the content (the page says the failure in a bar).
class StateView : public QStackedWidget {
    Q_OBJECT
public:
    enum class Face { loading, empty, failed, content };
    Q_ENUM(Face)

    explicit StateView(QWidget *content = nullptr, QWidget *parent = nullptr);

    // The face for a state: the content whenever there is a value that is not empty; the
    // empty message for an empty one; without a value, the spinner until a load fails,
    // then the failure.
    static Face faceFor(LoadStatus status, bool hasValue, bool valueIsEmpty);

    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    void setEmptyText(const QString &text);
    QString emptyText() const;
    // Words under the spinner ("Loading the bookings..."); none by default.
    void setLoadingText(const QString &text);
    QString loadingText() const;
    // Shown on the failed face when the failure brought no message of its own.
    static QString defaultErrorText();

    void setState(LoadStatus status, bool hasValue, const std::optional<QString> &error, bool valueIsEmpty = false);
    // The state of a Loadable; a value with isEmpty() (a list, a text) counts as empty when
    // it has none.
    template <typename T>
    void setState(const Loadable<T> &loadable)
    {
        bool empty = false;
        if constexpr (requires(const T &v) { { v.isEmpty() } -> std::convertible_to<bool>; })
            empty = loadable.hasValue() && loadable.value().isEmpty();
        setState(loadable.status(), loadable.hasValue(), loadable.error(), empty);
    }

    Face face() const { return m_face; }
    QString errorText() const;

    // ---- A page's own words on the empty and failed faces.
    // A quieter line under the empty text (what to do to fill the list).
    void setEmptyHint(const QString &hint);
    QString emptyHint() const;
    // A widget under the empty text (a button that leads to where the rows come from).
    void addEmptyAction(QWidget *widget);
    // The failed face's button text ("Retry" by default).
    void setRetryText(const QString &text);

Q_SIGNALS:
    // The failed face's "Retry" button.
    void retry();

private:
    QWidget *m_content = nullptr;
    QWidget *m_contentSlot;
    QWidget *m_loadingFace;
    BusySpinner *m_spinner;
    QLabel *m_loadingText = nullptr;
    QWidget *m_emptyFace;
    QLabel *m_emptyText;
    QLabel *m_emptyHint = nullptr;
    QWidget *m_failedFace;
    QLabel *m_errorText;
    CustomButton *m_retry;
    Face m_face = Face::loading;
};
