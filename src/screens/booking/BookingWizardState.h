#pragma once
#include "models/BookingSelection.h"
#include "models/DoctorModel.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

class CatalogueProvider;

// Everything the booking wizard holds while the user works, shared by its three steps.
// Nothing reaches the booking state until the user confirms.
class BookingWizardState : public QObject {
    Q_OBJECT
public:
    explicit BookingWizardState(QObject *parent = nullptr);

    // Patient step. The texts are as typed; the picked patient's server id, when one was
    // picked from the directory.
    QString name;
    QString phone;
    QString age;
    QString address;
    QString gender = QStringLiteral("Male");
    std::optional<DoctorModel> doctor;
    std::optional<QString> patientId;

    // Test step.
    BookingSelection selection;
    QString catalogTab = QStringLiteral("departments");
    QString catalogSearch;

    // Billing step.
    QString discountText = QStringLiteral("0");
    QString amountPaidText = QStringLiteral("0");
    // The desk typed the amount paid: it is no longer filled from the net payable amount.
    bool amountPaidTyped = false;
    QString paymentMode = QStringLiteral("Cash");
    QString visitType = QStringLiteral("visit_lab");
    QDateTime collectionDate;

    // The age text as whole years; none when it is not a number.
    std::optional<qint64> ageYears() const;
    // The discount text as rupees; 0 for an empty text or one that is not a number.
    double discount() const;
    double homeFee() const { return visitType == QLatin1String("visit_home") ? 10.0 : 0.0; }
    // What the priced part of the selection adds up to: the whole subtotal only while
    // unpricedProblem is empty.
    double subtotal(const CatalogueProvider &catalogue) const;
    // subtotal + home fee - discount, within 0 to 999999, to the paise.
    double netPayable(const CatalogueProvider &catalogue) const;
    // Why the selection cannot be booked as priced: it names the first profile charged as a
    // whole whose price is not known, else the first test charged at its own price whose
    // price the catalogue did not give. Empty when every price is known.
    QString unpricedProblem(const CatalogueProvider &catalogue) const;
    // "₹" and the amount, or "---" while unpricedProblem says a price is not known.
    QString amountShown(const CatalogueProvider &catalogue, double amount) const;
    // What the desk took, to the paise: the amount-paid text; nothing typed, or not a
    // number, is nothing paid.
    double amountPaid() const;
    // An amount as the amount-paid field shows it: rupees and paise, no symbol.
    static QString amountText(double amount) { return QString::number(amount, 'f', 2); }

    // Tells the steps to show the values again.
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};
