#pragma once
#include "models/DoctorModel.h"
#include "models/Money.h"
#include "models/TestModel.h"
#include "models/BookingOutcome.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <optional>

struct BookingRequest;

// A booking being put together and its submission: the booking wizard's (in one burst at
// its confirmation) or the catalogue checkout's (step by step). Each flow has an object of
// its own (StateRegistry::booking, StateRegistry::checkout), so that its request holds only
// what that flow was given: the checkout asks for no referring doctor, discount or
// subtotal, and books none that the wizard was given.
class BookingProvider : public QObject {
    Q_OBJECT
public:
    explicit BookingProvider(QObject *parent = nullptr);
    ~BookingProvider() override;

    const QList<TestModel> &selectedTests() const { return m_selectedTests; }
    const std::optional<DoctorModel> &doctor() const { return m_doctor; }
    QString patientName() const { return m_patientName; }
    // None, and empty, when nobody gave them: they are then left out of the booking.
    std::optional<qint64> patientAge() const { return m_patientAge; }
    QString patientGender() const { return m_patientGender; }
    QString patientPhone() const { return m_patientPhone; }
    QString patientAddress() const { return m_patientAddress; }
    // The key the server gave the patient picked from the directory, as it gave it; none
    // for a patient typed in.
    std::optional<QString> patientKey() const { return m_patientKey; }
    QString visitType() const { return m_visitType; }
    QDateTime collectionDate() const { return m_collectionDate; }
    QString collectionTime() const { return m_collectionTime; }
    QString paymentMethod() const { return m_paymentMethod; }
    QString selectedCardType() const { return m_selectedCardType; }
    bool isSubmitting() const { return m_isSubmitting; }
    // The last booking's number: the server's, or the one given while it waits on this
    // computer; none when the server made it without giving one.
    const std::optional<QString> &bookingNo() const { return m_bookingNo; }
    // The subtotal setBilling fixed (0 included, or not known); none when it was never set,
    // and the selected tests' prices make the subtotal.
    const std::optional<Money> &subtotalOverride() const { return m_subtotalOverride; }
    // What setBilling fixed; none (0) until then.
    Money discount() const { return m_discount; }
    Money tax() const { return m_tax; }
    // What setBilling fixed as paid (0 included, or not known); none when it was never set,
    // and the whole amount is paid.
    const std::optional<Money> &paidOverride() const { return m_paidOverride; }
    const QList<RecordId> &packageIds() const { return m_packageIds; }
    const QMap<RecordId, Money> &packagePrices() const { return m_packagePrices; }
    // Why the last submission was refused; cleared when the next one starts.
    const std::optional<QString> &lastError() const { return m_lastError; }

    // The last submission, when it was kept on this computer to be sent or confirmed later.
    struct QueuedBooking {
        QString queueId;
        QString offlineNo;   // the number the desk was given meanwhile
        BookingOutcome::Waiting reason = BookingOutcome::Waiting::unreachable;
        bool made = false;   // the server's answer (late, or to a resend) says it made it
        QString madeAs;      // the server's booking number, when that answer gave one
    };
    const std::optional<QueuedBooking> &queuedBooking() const { return m_queued; }

    // The subtotal setBilling fixed, else the selected tests' prices added up: not known
    // while a selected test has no price the catalogue gave (unpricedTests).
    Money subtotal() const;
    // 10 rupees for exactly "visit_home".
    Money homeVisitFee() const;
    // What the booking bills before its discount: the subtotal and the home visit fee, which
    // the desk collects and so bills.
    Money billedTotal() const;
    // subtotal + home visit fee - discount, within 0 to 999999; not known while the
    // subtotal is not.
    Money totalAmount() const;
    // What setBilling fixed as paid, else the total.
    Money paidAmount() const;
    // The selected tests whose price makes the subtotal and is not known, in the order
    // chosen; none once setBilling fixed the subtotal.
    QList<TestModel> unpricedTests() const;

    void setDoctor(const std::optional<DoctorModel> &doctor);
    void setCollectionDate(const QDateTime &date);
    void setCollectionTime(const QString &time);
    void setPaymentMethod(const QString &method);
    void setSelectedCardType(const QString &cardType);
    void setVisitType(const QString &visitType);
    // A call without a patient key clears the one set before. A key that is no id the server
    // books by (its own text, "P-41") is kept as picked: the booking is then refused before
    // anything is sent (idProblem), never sent without the patient, which would let the
    // server make a second record of them.
    // An age of none and an empty gender are not known, and are left out of the booking.
    void setBeneficiary(const QString &address, std::optional<qint64> age, const QString &gender, const QString &name,
                        const QString &phone, std::optional<QString> patientKey = std::nullopt);
    // Removes the test when one with its id is selected, else appends it.
    void toggleTest(const TestModel &test);
    bool isTestSelected(qint64 testId) const;
    // Empties the tests, profiles and billing; the beneficiary and the rest stay.
    void clearTests();
    // The booking takes no money here (the catalogue checkout): it is sent as unpaid, with
    // the chosen method as its payment mode. A later setBilling or clearTests replaces this.
    void setUnpaid();
    // `amountPaid` is what the desk took: 0 books the booking as unpaid. An amount not known
    // (a figure typed that is no amount) is kept as such: the booking is not sent with it.
    void setBilling(const QList<RecordId> &packageIds, const QMap<RecordId, Money> &packagePrices, const Money &discount,
                    const Money &amountPaid, const Money &subtotal);

    // Sends the booking; true when the server took it or it was queued on this computer.
    // No tests, a built-in sample test, a chosen record without an id (idProblem), a
    // subtotal that is not known or a submission already under way: false, nothing sent.
    QCoro::Task<bool> submitBooking();

    // What submitBooking sends for the current state; only while idProblem() is empty.
    BookingRequest request() const;
    // Why the chosen patient, doctor or tests cannot be named in a booking: one of them has
    // no id the server gave (a record sent without one, or one still being made). Sent
    // without it, the booking would name another record or drop the one chosen. A profile
    // is never such a one: only a profile with an id can be picked (BookingSelection).
    std::optional<QString> idProblem() const;
    // "5 Aug, 2026", in English whatever the locale.
    static QString collectionDateText(const QDate &date);

    // Back to a new object's state (end of a session).
    void reset();

    // Why a booking with no test chosen cannot go on.
    static inline const QString kNoTests = QStringLiteral("Please select at least 1 diagnostic test or package.");
    static inline const QString kBuiltInTests = QStringLiteral(
        "Built-in sample tests cannot be booked. Reload the test catalogue from the server and choose the tests again.");
    static inline const QString kDoctorWithoutId = QStringLiteral(
        "The referring doctor chosen has no id from the server, so the booking cannot name them. Reload the "
        "doctors and choose again, or book without a referring doctor.");
    static inline const QString kPatientWithoutId = QStringLiteral(
        "The patient chosen has no id from the server that a booking can name, so the booking was not sent (it "
        "would have been made for a new patient). Reload the patients and choose again.");
    static QString testWithoutIdProblem(const TestModel &test)
    {
        return QStringLiteral("%1 has no id from the server, so it cannot be booked. Reload the test catalogue "
                              "and choose it again.")
            .arg(test.name);
    }
    // Why a booking with a test of no known price cannot go on; it names the test.
    static QString priceNotKnownProblem(const TestModel &test) { return priceNotKnownProblem(test.name); }
    // The same for a test or profile by its name.
    static QString priceNotKnownProblem(const QString &name)
    {
        return QStringLiteral("The price of %1 is not known. The booking cannot be confirmed until the test "
                              "catalogue gives its price.")
            .arg(name);
    }
    static inline const QString kAmountNotKnown = QStringLiteral(
        "An amount of this booking is not known. Check the discount and the amounts, then confirm again.");
    // What the desk reads of a booking kept because the server refused the session.
    static inline const QString kKeptUntilSignIn = QStringLiteral(
        "The session has ended. The booking is kept on this computer and will be sent after you sign in again; "
        "do not book it again.");

Q_SIGNALS:
    void changed();

private:
    void settleQueued(const QString &queueId, const QString &bookingNo);

    QList<TestModel> m_selectedTests;
    std::optional<DoctorModel> m_doctor;
    QString m_patientName;
    std::optional<qint64> m_patientAge;
    QString m_patientGender;
    QString m_patientPhone;
    QString m_patientAddress;
    std::optional<QString> m_patientKey;
    QString m_visitType;
    QDateTime m_collectionDate;
    QString m_collectionTime;
    QString m_paymentMethod;
    QString m_selectedCardType;
    bool m_isSubmitting = false;
    std::optional<QString> m_bookingNo;
    std::optional<Money> m_subtotalOverride;
    Money m_discount = Money::ofPaise(0);
    Money m_tax = Money::ofPaise(0);
    std::optional<Money> m_paidOverride;
    QList<RecordId> m_packageIds;
    QMap<RecordId, Money> m_packagePrices;
    std::optional<QString> m_lastError;
    std::optional<QueuedBooking> m_queued;
    quint64 m_generation = 0;
};
