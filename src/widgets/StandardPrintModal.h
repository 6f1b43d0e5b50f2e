#pragma once
#include <QCoroTask>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class CustomButton;
class ModalOverlay;
class QAbstractButton;
class QLabel;
class QScrollArea;

// A paper size offered for printing; `id` is what the document calls send as "paper".
enum class StandardPaperSize { a4, a5, letter, legal };

struct StandardPaperChoice {
    StandardPaperSize value;
    QString id;
    QString label;
    QString sizeText;
    QString description;
};

// The sheet in which the user picks the paper and the letterhead format of a report or
// invoice, then prints or saves it (or sends it on WhatsApp where offered). It makes no
// document itself: it closes and hands the choice, paper id then format id, to the
// caller's action. Every opening starts from "a4" and "with_header_footer".
class StandardPrintModal : public QFrame {
    Q_OBJECT
public:
    using PrintAction = std::function<QCoro::Task<void>(QString paper, QString format)>;

    struct Options {
        QString title;
        QString documentNo;
        std::optional<QString> subtitle;
        QString icon = QStringLiteral("description");
        QString initialPaper = QStringLiteral("a4");
        QString initialFormat = QStringLiteral("with_header_footer");
        std::function<void()> onWhatsApp;
        PrintAction onPrint;
        PrintAction onSave;
    };

    static constexpr int maxCardWidth = 580;
    static constexpr int cardRadius = 16;

    static const QList<StandardPaperChoice> &papers();
    static QString withHeaderFooter() { return QStringLiteral("with_header_footer"); }
    static QString withoutHeaderFooter() { return QStringLiteral("without_header_footer"); }
    // "210 × 297 mm" from "Standard (210 × 297 mm)".
    static QString dimensionsOf(const QString &sizeText);
    // The margin around the card for a window width: 24 from 600 up, else 12.
    static int outerMarginFor(int windowWidth) { return windowWidth >= 600 ? 24 : 12; }

    // Opens the sheet over the window of `context`; answers once the sheet has closed. The
    // user's choice reaches the caller only through the actions.
    static QCoro::Task<void> show(QWidget *context, QString documentNo, QString icon, PrintAction onPrint, PrintAction onSave,
                                  std::optional<QString> subtitle, QString title, std::function<void()> onWhatsApp = {});
    // Opens the sheet and hands back the layer that holds it (its content is the sheet).
    static ModalOverlay *open(QWidget *context, Options options);

    explicit StandardPrintModal(Options options, QWidget *parent = nullptr);

    QString selectedPaper() const { return m_selectedPaper; }
    QString selectedFormat() const { return m_selectedFormat; }
    bool isProcessing() const { return m_isProcessing; }
    void selectPaper(const QString &id);
    void selectFormat(const QString &format);
    // The paper whose id is selected; A4 when none is.
    const StandardPaperChoice &activePaper() const;
    // The height the sheet wants at a width.
    int wantedHeight(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void runAction(const PrintAction &action);
    void closeSheet();
    static QCoro::Task<void> callAfterClose(QPointer<StandardPrintModal> self, PrintAction action, QString paper, QString format);

    Options m_options;
    QString m_selectedPaper;
    QString m_selectedFormat;
    bool m_isProcessing = false;
    QWidget *m_header = nullptr;
    QWidget *m_footer = nullptr;
    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<QAbstractButton *> m_paperTiles;
    QList<QWidget *> m_formatCards;
    QLabel *m_info = nullptr;
    CustomButton *m_printButton = nullptr;
    CustomButton *m_saveButton = nullptr;
};
