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
    // The discount text as money: none (0) for an empty text, not known for one that is no
    // amount (a negative figure included).
    Money discount() const;
    Money homeFee() const { return Money::ofPaise(visitType == QLatin1String("visit_home") ? 1000 : 0); }
    // What the selection adds up to: not known while unpricedProblem names a price that is.
    Money subtotal(const CatalogueProvider &catalogue) const;
    // subtotal + home fee - discount, within 0 to 999999; not known while a part is.
    Money netPayable(const CatalogueProvider &catalogue) const;
    // Why the selection cannot be booked as priced: it names the first profile charged as a
    // whole whose price is not known, else the first test charged at its own price whose
    // price the catalogue did not give. Empty when every price is known.
    QString unpricedProblem(const CatalogueProvider &catalogue) const;
    // What the desk took: the amount-paid text; nothing typed is nothing paid, and text that
    // is no amount is not known (never nothing paid).
    Money amountPaid() const;
    // An amount field's text: an empty field is none (0); text that is no amount is not
    // known.
    static Money typedAmount(const QString &text);

    // Tells the steps to show the values again.
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};
