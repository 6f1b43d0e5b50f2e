#pragma once
#include "config/AppTheme.h"

#include <QColor>
#include <QCoroTask>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class BusySpinner;
class CustomButton;
class ModalOverlay;
class QPushButton;
class QScrollArea;

// The widths a standard dialog comes in.
struct StandardDialogSize {
    int maxWidth;

    static const StandardDialogSize small;
    static const StandardDialogSize medium;

    bool operator==(const StandardDialogSize &) const = default;
};
inline const StandardDialogSize StandardDialogSize::small{420};
inline const StandardDialogSize StandardDialogSize::medium{540};

// The shared framed dialog: an icon header with title, optional subtitle, optional extra
// element and close box; a scrolling body; and a footer with a secondary and a primary
// button when either has a text.
class StandardDialog : public QFrame {
    Q_OBJECT
public:
    struct Options {
        QString title;
        std::optional<QString> subtitle;
        QString icon;                    // a name of the icon set
        QColor iconColor = AppTheme::accentBright;
        QColor iconBackground = AppTheme::accentSoft;
        QWidget *headerTrailing = nullptr;
        QWidget *body = nullptr;
        std::optional<QString> primaryActionText;
        std::function<void()> onPrimaryAction;
        bool isPrimaryLoading = false;
        bool isPrimaryDestructive = false;
        std::optional<QString> secondaryActionText;
        // None: the secondary button closes the dialog with no value.
        std::function<void()> onSecondaryAction;
        StandardDialogSize size = StandardDialogSize::small;
    };

    explicit StandardDialog(Options options, QWidget *parent = nullptr);

    const QString &title() const { return m_options.title; }
    StandardDialogSize size() const { return m_options.size; }
    bool hasFooter() const;
    bool isPrimaryLoading() const { return m_options.isPrimaryLoading; }
    void setPrimaryLoading(bool loading);
    QWidget *body() const { return m_options.body; }

    // The largest card for a window of the given size.
    static QSize maxSizeFor(const QSize &window, StandardDialogSize size);
    // Distance kept from the window's edges: sides, then top and bottom.
    static QSize edgeInsetsFor(const QSize &window);
    // The card's height for a width: its content, at most `limit`.
    int preferredHeight(int width, int limit) const;

    // Opens a dialog over the window of `context`. It closes with a value through
    // closeWith(), or with none by its close box, the default secondary button, a press
    // outside it or Escape.
    static ModalOverlay *open(QWidget *context, Options options);
    // Closes the dialog that holds `widget` (a button of the body, say) with `value`.
    static bool closeWith(const QWidget *widget, const QVariant &value);
    // Opens a dialog and answers the value it was closed with, or none.
    static QCoro::Task<std::optional<QVariant>> show(QWidget *context, Options options);

    // A yes-or-no question: true for the confirm button, false for "Cancel", none when
    // closed any other way. Callers act only on true.
    static QCoro::Task<std::optional<bool>> confirm(QWidget *context, QString title, QString message,
                                                    QString confirmText, QString icon = QStringLiteral("help"),
                                                    bool destructive = false);
    // The same question without a coroutine: `answer` is called once with the outcome.
    // A dialog still open when its page is destroyed answers none from inside the page's
    // destructor, where a guard on the page still stands but no longer holds the page:
    // callers look at the answer before they look at their page.
    static ModalOverlay *openConfirm(QWidget *context, const QString &title, const QString &message,
                                     const QString &confirmText, const QString &icon, bool destructive,
                                     std::function<void(std::optional<bool>)> answer);

Q_SIGNALS:
    // The close box, or the secondary button without an action of its own.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildFooter();
    void refreshPrimary();

    Options m_options;
    QWidget *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_footer = nullptr;
    QPushButton *m_primary = nullptr;
    QPushButton *m_secondary = nullptr;
    BusySpinner *m_primarySpinner = nullptr;
};
