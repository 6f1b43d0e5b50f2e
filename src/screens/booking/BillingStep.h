#pragma once
#include "models/Money.h"

#include <QWidget>

class BookingWizardState;
class CatalogueProvider;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The wizard's third step: the summary of the patient and the selection, and the billing
// form (discount, net payable amount, amount paid now, payment mode, collection mode).
class BillingStep : public QWidget {
    Q_OBJECT
public:
    BillingStep(BookingWizardState &state, CatalogueProvider &catalogue, QWidget *parent = nullptr);

    void refresh();
    QLineEdit *discountField() const { return m_discount; }
    QLineEdit *amountPaidField() const { return m_paid; }

    // Payment modes as (label, value sent on as the payment method).
    static QList<std::pair<QString, QString>> paymentModes();
    // Why the discount typed cannot be taken; empty when it can (nothing typed is none).
    // Above the subtotal is refused only while the subtotal is known.
    static QString discountProblem(const QString &discountText, const Money &subtotal);
    // Why the amount paid typed cannot be taken; empty when it can (nothing typed is
    // nothing paid).
    static QString amountPaidProblem(const QString &paidText);
    // Why the server did not take the booking; empty hides it.
    void setSubmitError(const QString &message);
    QString submitError() const;

private:
    BookingWizardState &m_state;
    CatalogueProvider &m_catalogue;
    QLabel *m_name = nullptr;
    QLabel *m_ageLine = nullptr;
    QLabel *m_doctor = nullptr;
    QLabel *m_tests = nullptr;
    QLabel *m_batches = nullptr;
    QLabel *m_subtotal = nullptr;
    QLineEdit *m_discount = nullptr;
    QLabel *m_discountError = nullptr;
    QLabel *m_net = nullptr;
    QLineEdit *m_paid = nullptr;
    QLabel *m_paidError = nullptr;
    QLabel *m_submitError = nullptr;
    QComboBox *m_mode = nullptr;
    QRadioButton *m_lab = nullptr;
    QRadioButton *m_home = nullptr;
};
