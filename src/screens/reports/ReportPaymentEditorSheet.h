#pragma once
#include "models/ReportPaymentDraft.h"
#include "services/UnconfirmedPayments.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <optional>

class BottomSheet;
class BusySpinner;
class CustomButton;
class PaymentGuard;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// Re-prices a report's profiles and individual tests, sets its discount and tax and
// records a payment against it. The four figures (subtotal, net payable, paid, due)
// follow every keystroke; what is saved is what they show. Past the bill the due tile
// names what goes over it, and "Pay Full Due" is offered only while something is owed. A payment that takes the paid
// amount past the net payable, or one against a due that is not known, is said and saved
// only once the desk confirms (Overpayment::question).
//
// One payment per booking at a time, across editors and the booking's other payment
// forms: one opened again while a save runs sends nothing until that save's outcome came.
// A payment of the report's booking whose outcome is not known, sent here, on its invoice
// or in its payment dialog, stays remembered (UnconfirmedPayments) until loaded figures
// show the paid amount changed or it is sent again and answered: the editor names it and
// asks before saving a payment. It starts from one of the report's own, and the same
// payment again here goes as it first went with its first try's key, so the prices must
// stand as they were then; a payment sent elsewhere is named, and money saved here is
// another.
class ReportPaymentEditorSheet : public FormSheet {
    Q_OBJECT
public:
    // `links` names the report's booking and invoice as far as the caller's record knows them.
    ReportPaymentEditorSheet(qint64 reportId, std::optional<QString> bookingNo, std::optional<QString> patientName,
                             std::function<void()> onUpdated, UnconfirmedPayments::Subject links = {}, QWidget *parent = nullptr);

    // Opens the sheet over the window of `context` and starts loading; `onUpdated` runs
    // once after a save the server recorded, or whose outcome is not known (it reloads
    // the report, so that what stands can be checked before paying again).
    static BottomSheet *show(QWidget *context, qint64 reportId, std::optional<QString> bookingNo,
                             std::optional<QString> patientName, std::function<void()> onUpdated,
                             UnconfirmedPayments::Subject links = {});

    static QStringList paymentModeLabels();
    static QStringList paymentModeValues();

    QCoro::Task<void> load();
    QCoro::Task<void> save();
    void fillFullDue();

    bool isLoading() const { return m_loading; }
    std::optional<QString> loadError() const { return m_loadError; }
    const ReportPaymentDraft::Figures &figures() const { return m_figures; }
    QString paymentMode() const;

private:
    QWidget *buildHeader();
    QWidget *buildLoaded();
    void applyDetails(const ReportPaymentDetails &details);
    static UnconfirmedPayments::Figures figuresSeen(const ReportPaymentDetails &details);
    void showUnconfirmed();
    void recalculate();
    void showForm();
    QLineEdit *moneyField(const QString &name, const QString &accessibleName, QWidget *parent);
    ReportPaymentDraft::Input input() const;
    // What was paid before; none when it could not be read.
    Money paidBefore() const;

    qint64 m_reportId;
    UnconfirmedPayments::Subject m_subject;
    std::optional<QString> m_bookingNo;
    std::optional<QString> m_patientName;
    std::function<void()> m_onUpdated;

    bool m_loading = true;
    std::optional<QString> m_loadError;
    std::optional<ReportPaymentDetails> m_details;
    ReportPaymentDraft::Figures m_figures;

    QLabel *m_patientChip = nullptr;
    QLabel *m_bookingChip = nullptr;
    QStackedWidget *m_faces = nullptr;
    QLabel *m_failure = nullptr;
    QList<QLabel *> m_figureValues;
    QLabel *m_dueCaption = nullptr;
    QPushButton *m_fullDue = nullptr;
    QWidget *m_priceRows = nullptr;
    QVBoxLayout *m_priceLayout = nullptr;
    QList<ReportPaymentDraft::PriceField> m_packageRows;
    QList<ReportPaymentDraft::PriceField> m_testRows;
    QList<QLineEdit *> m_packageFields;
    QList<QLineEdit *> m_testFields;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_tax = nullptr;
    QLineEdit *m_amount = nullptr;
    QComboBox *m_mode = nullptr;
    QLineEdit *m_notes = nullptr;
    QWidget *m_history = nullptr;
    QVBoxLayout *m_historyLayout = nullptr;
    QWidget *m_footer = nullptr;
    CustomButton *m_saveButton = nullptr;
    PaymentGuard *m_guard = nullptr;
};
