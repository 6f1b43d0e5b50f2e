#pragma once
#include "providers/Loadable.h"

#include <QStackedWidget>
#include <concepts>
#include <functional>
#include <optional>

class BusySpinner;
class CustomButton;
class LoadFailureBar;
class QLabel;

// What a page (or a block of one) shows for data it loads, the one way every page says it:
// a spinner while the first load runs, a message when there is nothing, the error with a
// "Retry" button when the load failed and nothing of it can be shown, and otherwise the
// page's own content. A value once shown stays: a reload keeps the content, and a failed
// reload keeps it under a bar that says so, with "Retry", until a load is good. An empty
// value kept through a failed reload is not known to be empty any more: the failure shows.
// A compact view is the same faces in small, for a section of a page.
class StateView : public QStackedWidget {
    Q_OBJECT
public:
    enum class Face { loading, empty, failed, content };
    Q_ENUM(Face)

    explicit StateView(QWidget *content = nullptr, QWidget *parent = nullptr);

    // The face for a state: the content whenever there is a value that is not empty; the
    // empty message for an empty one, unless its reload failed; without a value, the
    // spinner until a load fails, then the failure.
    static Face faceFor(LoadStatus status, bool hasValue, bool valueIsEmpty);
    // Whether the bar over the content says a failed reload: the content stays, and is old.
    static bool keptOverFailure(LoadStatus status, bool hasValue, bool valueIsEmpty);

    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    void setEmptyText(const QString &text);
    QString emptyText() const;
    // Words under the spinner ("Loading the bookings..."); none by default.
    void setLoadingText(const QString &text);
    QString loadingText() const;
    // Shown on the failed face when the failure brought no message of its own.
    static QString defaultErrorText();

    // `valueIsEmpty`: the value as loaded holds nothing; `listedEmpty`: nothing of it is
    // listed (a search or a filter of the page's hides it all), by default the same.
    void setState(LoadStatus status, bool hasValue, const std::optional<QString> &error, bool valueIsEmpty = false,
                  std::optional<bool> listedEmpty = std::nullopt);
    // The state of a Loadable; a value with isEmpty() (a list, a text) counts as empty when
    // it has none.
    template <typename T>
    void setState(const Loadable<T> &loadable)
    {
        setState(loadable.status(), loadable.hasValue(), loadable.error(), isEmptyValue(loadable));
    }
    template <typename T>
    static bool isEmptyValue(const Loadable<T> &loadable)
    {
        if constexpr (requires(const T &v) { { v.isEmpty() } -> std::convertible_to<bool>; })
            return loadable.hasValue() && loadable.value().isEmpty();
        return false;
    }

    Face face() const { return m_face; }
    QString errorText() const;

    // As tall and wide as its largest face: the loading and failed faces too before they
    // are made.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // ---- A page's own words on the empty and failed faces.
    // A quieter line under the empty text (what to do to fill the list).
    void setEmptyHint(const QString &hint);
    QString emptyHint() const;
    // A widget under the empty text (a button that leads to where the rows come from).
    void addEmptyAction(QWidget *widget);
    // The failed face's button text ("Retry" by default).
    void setRetryText(const QString &text);
    // The failed face's words, given the failure's message (the message itself by default).
    void setFailedText(std::function<QString(const QString &error)> text);
    // The bar's words over content kept through a failed reload, given the failure's
    // message ("Could not refresh the list: ..." by default).
    void setKeptFailureText(std::function<QString(const QString &error)> text);
    // Rows shown in place of a load that brought none (built-in examples): while a note is
    // given, the content shows whatever the load's state, under the bar with the note and
    // the failure's message; std::nullopt when the content is the load's own again.
    void setStandInNote(const std::optional<QString> &note);
    // The bar over the content ("loadFailureBar"), shown after a failed reload (made the
    // first time it is shown or asked for).
    LoadFailureBar *failureBar() const;
    bool failureBarShown() const;

    // The same faces in small, for a section of a page (a block of the home page).
    void setCompact(bool compact);
    // A section whose heading says enough when its list holds nothing shows its content
    // bare in place of the empty face; a failure over nothing is still said.
    void setEmptyShowsContent(bool bare);

Q_SIGNALS:
    // The failed face's "Retry" button.
    void retry();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showFace(Face face);
    // The loading face is made the first time it is shown (a view given its state before
    // it shows never shows it), as the failed face is.
    QWidget *ensureLoadingFace();
    LoadFailureBar *ensureFailureBar();
    // The failed face is made the first time it is shown: most views never show it, and
    // each of its widgets would be styled and laid out with the page. Until then the view
    // keeps the room it takes, as the stack of faces would.
    QWidget *ensureFailedFace();
    void applyCompact();

    QWidget *m_content = nullptr;
    QWidget *m_contentSlot;
    LoadFailureBar *m_failureBar = nullptr;
    std::function<QString(const QString &)> m_keptFailureText;
    std::function<QString(const QString &)> m_failedText;
    std::optional<QString> m_standInNote;
    bool m_emptyShowsContent = false;
    // What setState was told last, for a note given after it.
    LoadStatus m_status = LoadStatus::idle;
    bool m_hasValue = false;
    std::optional<QString> m_error;
    bool m_valueEmpty = false;
    std::optional<bool> m_listedEmpty;
    QWidget *m_loadingFace = nullptr;
    BusySpinner *m_spinner = nullptr;
    QLabel *m_loadingText = nullptr;
    QWidget *m_emptyFace;
    QLabel *m_emptyText;
    QLabel *m_emptyHint = nullptr;
    QLabel *m_emptyIcon;
    QWidget *m_failedFace = nullptr;
    QLabel *m_errorText = nullptr;
    CustomButton *m_retry = nullptr;
    QLabel *m_failedIcon = nullptr;
    // What the failed face says, kept while it is not made.
    QString m_errorWords;
    QString m_retryWords;
    bool m_compact = false;
    Face m_face = Face::loading;
    // No state was given yet: the face is shown when the view first shows.
    bool m_faceOwed = false;
};
