#include "screens/booking/BookingWizardState.h"

#include "providers/BookingProvider.h"
#include "providers/LabProvider.h"
#include "screens/booking/BookingUi.h"
#include "services/Clock.h"

#include <algorithm>
#include <cmath>

BookingWizardState::BookingWizardState(QObject *parent)
    : QObject(parent)
    , collectionDate(QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs() + 86'400'000))
{
}

std::optional<qint64> BookingWizardState::ageYears() const
{
    bool ok = false;
    const qint64 years = age.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(years) : std::nullopt;
}

double BookingWizardState::discount() const
{
    bool ok = false;
    const double value = discountText.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

double BookingWizardState::subtotal(const LabProvider &labs) const { return selection.subtotal(labs.testPackages()); }

double BookingWizardState::netPayable(const LabProvider &labs) const
{
    return BookingSelection::toPaise(std::clamp(subtotal(labs) + homeFee() - discount(), 0.0, 999999.0));
}

QString BookingWizardState::unpricedProblem(const LabProvider &labs) const
{
    const BookingSelection::Pricing pricing = selection.price(labs.testPackages());
    return pricing.known() ? QString() : BookingProvider::priceNotKnownProblem(pricing.unpriced.first());
}

QString BookingWizardState::amountShown(const LabProvider &labs, double amount) const
{
    return unpricedProblem(labs).isEmpty() ? BookingUi::rupees(amount) : QStringLiteral("---");
}

double BookingWizardState::amountPaid() const
{
    bool ok = false;
    const double value = amountPaidText.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? BookingSelection::toPaise(std::max(0.0, value)) : 0.0;
}
