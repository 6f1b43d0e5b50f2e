#include "providers/BookingProvider.h"

#include "services/ApiService.h"
#include "services/Clock.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"

#include <QLocale>
#include <QPointer>
#include <algorithm>

BookingProvider::BookingProvider(QObject *parent)
    : QObject(parent)
{
    reset();
}

BookingProvider::~BookingProvider() = default;

void BookingProvider::reset()
{
    ++m_generation;
    m_selectedTests.clear();
    m_doctor.reset();
    // No one is made up to stand in for the beneficiary: the checkout starts with the name,
    // phone and address empty, and both flows have them typed before sending.
    m_patientName.clear();
    // Nor an age or gender: a reference range read against one nobody gave is a wrong result.
    m_patientAge.reset();
    m_patientGender.clear();
    m_patientPhone.clear();
    m_patientAddress.clear();
    m_patientKey.reset();
    m_visitType = QStringLiteral("visit_home");
    m_collectionDate = QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs() + 86'400'000);
    m_collectionTime = QStringLiteral("09:30 AM");
    m_paymentMethod = QStringLiteral("Credit / Debit Card");
    m_selectedCardType = QStringLiteral("MasterCard");
    m_isSubmitting = false;
    m_bookingNo.reset();
    m_subtotalOverride.reset();
    m_discount = Money::ofPaise(0);
    m_tax = Money::ofPaise(0);
    m_paidOverride.reset();
    m_packageIds.clear();
    m_packagePrices.clear();
    m_lastError.reset();
    m_queued.reset();
    Q_EMIT changed();
}

Money BookingProvider::subtotal() const
{
    // A priced selection may well cost nothing (a free profile): its 0 stands.
    if (m_subtotalOverride)
        return *m_subtotalOverride;
    Money sum = Money::ofPaise(0);
    for (const TestModel &test : m_selectedTests)
        sum += test.price;
    return sum;
}

QList<TestModel> BookingProvider::unpricedTests() const
{
    QList<TestModel> unpriced;
    if (!m_subtotalOverride)
        std::copy_if(m_selectedTests.cbegin(), m_selectedTests.cend(), std::back_inserter(unpriced),
                     [](const TestModel &t) { return !t.price.known(); });
    return unpriced;
}

Money BookingProvider::homeVisitFee() const
{
    return Money::ofPaise(m_visitType == QLatin1String("visit_home") ? 1000 : 0);
}

Money BookingProvider::billedTotal() const { return subtotal() + homeVisitFee(); }

Money BookingProvider::totalAmount() const
{
    const Money net = billedTotal() - m_discount;
    if (!net.known())
        return net;
    return Money::ofPaise(std::clamp<qint64>(net.paise(), 0, 99'999'900));
}

Money BookingProvider::paidAmount() const
{
    return m_paidOverride ? *m_paidOverride : totalAmount();
}

void BookingProvider::setDoctor(const std::optional<DoctorModel> &doctor)
{
    m_doctor = doctor;
    Q_EMIT changed();
}

void BookingProvider::setCollectionDate(const QDateTime &date)
{
    m_collectionDate = date;
    Q_EMIT changed();
}

void BookingProvider::setCollectionTime(const QString &time)
{
    m_collectionTime = time;
    Q_EMIT changed();
}

void BookingProvider::setPaymentMethod(const QString &method)
{
    m_paymentMethod = method;
    Q_EMIT changed();
}

void BookingProvider::setSelectedCardType(const QString &cardType)
{
    m_selectedCardType = cardType;
    Q_EMIT changed();
}

void BookingProvider::setVisitType(const QString &visitType)
{
    m_visitType = visitType;
    Q_EMIT changed();
}

void BookingProvider::setBeneficiary(const QString &address, std::optional<qint64> age, const QString &gender, const QString &name,
                                     const QString &phone, std::optional<QString> patientKey)
{
    m_patientAddress = address;
    m_patientAge = age;
    m_patientGender = gender;
    m_patientName = name;
    m_patientPhone = phone;
    m_patientKey = std::move(patientKey);
    Q_EMIT changed();
}

void BookingProvider::toggleTest(const TestModel &test)
{
    if (isTestSelected(test.id))
        m_selectedTests.removeIf([&](const TestModel &t) { return t.id == test.id; });
    else
        m_selectedTests.append(test);
    Q_EMIT changed();
}

bool BookingProvider::isTestSelected(qint64 testId) const
{
    return std::any_of(m_selectedTests.cbegin(), m_selectedTests.cend(),
                       [&](const TestModel &t) { return t.id == testId; });
}

void BookingProvider::clearTests()
{
    m_selectedTests.clear();
    m_packageIds.clear();
    m_packagePrices.clear();
    m_subtotalOverride.reset();
    m_discount = Money::ofPaise(0);
    m_tax = Money::ofPaise(0);
    m_paidOverride.reset();
    Q_EMIT changed();
}

void BookingProvider::setUnpaid()
{
    m_paidOverride = Money::ofPaise(0);
    Q_EMIT changed();
}

void BookingProvider::setBilling(const QList<RecordId> &packageIds, const QMap<RecordId, Money> &packagePrices,
                                 const Money &discount, const Money &amountPaid, const Money &subtotal)
{
    m_subtotalOverride = subtotal;
    m_discount = discount;
    m_tax = Money::ofPaise(0);
    // Nothing taken at the desk is an unpaid booking, never a paid one.
    m_paidOverride = amountPaid;
    m_packageIds = packageIds;
    m_packagePrices = packagePrices;
    Q_EMIT changed();
}

QString BookingProvider::collectionDateText(const QDate &date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("d MMM, yyyy"));
}

// The id a booking names its patient by: the key as a whole number above 0; any other text
// the server gave ("P-41") names no id a booking can carry.
namespace {
std::optional<RecordId> bookingPatientRecordId(const QString &key)
{
    bool whole = false;
    const qint64 id = key.toLongLong(&whole);
    return whole && QString::number(id) == key ? RecordId::of(id) : std::nullopt;
}
} // namespace

std::optional<QString> BookingProvider::idProblem() const
{
    if (m_patientKey && !bookingPatientRecordId(*m_patientKey))
        return kPatientWithoutId;
    if (m_doctor && !m_doctor->recordId())
        return kDoctorWithoutId;
    for (const TestModel &test : m_selectedTests)
        if (!test.recordId())
            return testWithoutIdProblem(test);
    return std::nullopt;
}

BookingRequest BookingProvider::request() const
{
    BookingRequest r;
    // Read at the press: the first try and any kept copy go to this laboratory.
    if (const std::optional<UserModel> user = StorageService::getUser())
        r.laboratory = RecordId::of(user->pathologyId);
    r.patientId = m_patientKey ? bookingPatientRecordId(*m_patientKey) : std::nullopt;
    r.patientName = m_patientName;
    r.patientAge = m_patientAge;
    r.patientGender = m_patientGender;
    r.patientPhone = m_patientPhone;
    r.address = m_patientAddress;
    for (const TestModel &test : m_selectedTests)
        if (const std::optional<RecordId> id = test.recordId())
            r.testIds.append(*id);
    r.packageIds = m_packageIds;
    r.packagePrices = m_packagePrices;
    // submitBooking sends nothing while these are not known. The home visit fee is billed
    // where it is collected: in the total, never in the tests' subtotal.
    r.subtotal = subtotal();
    r.totalAmount = billedTotal();
    r.discount = m_discount;
    r.tax = m_tax;
    r.paidAmount = paidAmount();
    r.paymentMode = m_paymentMethod.toLower().contains(QLatin1String("cash")) ? QStringLiteral("cash")
                                                                              : QStringLiteral("card");
    r.visitType = m_visitType;
    r.collectionDate = collectionDateText(m_collectionDate.date());
    r.collectionTime = m_collectionTime;
    r.doctorId = m_doctor ? m_doctor->recordId() : std::nullopt;
    return r;
}

QCoro::Task<bool> BookingProvider::submitBooking()
{
    if (m_selectedTests.isEmpty() || m_isSubmitting)
        co_return false;
    // A built-in row's id belongs to no test of the laboratory's: booked, it would bill
    // and report whatever the server keeps under that id.
    if (std::any_of(m_selectedTests.cbegin(), m_selectedTests.cend(), [](const TestModel &t) { return t.isBuiltIn; })) {
        m_lastError = kBuiltInTests;
        Q_EMIT changed();
        co_return false;
    }
    if (const std::optional<QString> problem = idProblem()) {
        m_lastError = problem;
        Q_EMIT changed();
        co_return false;
    }
    // A test the catalogue gave no price for would go out at a made-up 0.
    if (const QList<TestModel> unpriced = unpricedTests(); !unpriced.isEmpty()) {
        m_lastError = priceNotKnownProblem(unpriced.first());
        Q_EMIT changed();
        co_return false;
    }
    // Nor does any other amount that is not known (a discount that is no amount, a figure
    // past what money can be).
    const BookingRequest sent = request();
    if (!sent.allAmountsKnown()) {
        m_lastError = kAmountNotKnown;
        Q_EMIT changed();
        co_return false;
    }

    QPointer<BookingProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();
    m_queued.reset();
    m_isSubmitting = true;
    Q_EMIT changed();

    const BookingOutcome outcome = co_await ApiService::createBooking(sent);
    if (!self || generation != m_generation)
        co_return outcome.kept();
    m_isSubmitting = false;
    if (outcome.kept()) {
        m_bookingNo = outcome.bookingNo;
        if (outcome.queued()) {
            m_queued = QueuedBooking{outcome.queueId, outcome.bookingNo.value_or(QString()), outcome.waiting};
            // The server's own number replaces the one given meanwhile once it is known.
            connect(&OfflineSyncService::instance(), &OfflineSyncService::queuedBookingMade, this,
                    &BookingProvider::settleQueued, Qt::UniqueConnection);
        }
        Q_EMIT changed();
        co_return true;
    }
    // The server's words (or its status) for a refusal; a booking that could not be kept on
    // this computer says so. Nothing of a refused booking is queued.
    m_lastError = outcome.message.isEmpty() ? QStringLiteral("Booking refused by the server.") : outcome.message;
    Q_EMIT changed();
    co_return false;
}

void BookingProvider::settleQueued(const QString &queueId, const QString &bookingNo)
{
    if (!m_queued || m_queued->made || queueId.isEmpty() || m_queued->queueId != queueId)
        return;
    m_queued->made = true;
    m_queued->madeAs = bookingNo;
    if (!bookingNo.isEmpty() && m_bookingNo == m_queued->offlineNo)
        m_bookingNo = bookingNo;
    Q_EMIT changed();
}
