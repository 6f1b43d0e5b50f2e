#include "screens/booking/BookingWizardState.h"

#include "providers/BookingProvider.h"
#include "providers/CatalogueProvider.h"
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

double BookingWizardState::subtotal(const CatalogueProvider &catalogue) const { return selection.subtotal(catalogue.testPackages()); }

double BookingWizardState::netPayable(const CatalogueProvider &catalogue) const
{
    return BookingSelection::toPaise(std::clamp(subtotal(catalogue) + homeFee() - discount(), 0.0, 999999.0));
}

QString BookingWizardState::unpricedProblem(const CatalogueProvider &catalogue) const
{
    const BookingSelection::Pricing pricing = selection.price(catalogue.testPackages());
    // A profile whose price is not known is named first: it is charged first.
    if (!pricing.unpricedProfiles.isEmpty())
        return BookingProvider::priceNotKnownProblem(pricing.unpricedProfiles.first().name);
    return pricing.known() ? QString() : BookingProvider::priceNotKnownProblem(pricing.unpriced.first());
}

QString BookingWizardState::amountShown(const CatalogueProvider &catalogue, double amount) const
{
    return unpricedProblem(catalogue).isEmpty() ? BookingUi::rupees(amount) : QStringLiteral("---");
}

double BookingWizardState::amountPaid() const
{
    bool ok = false;
    const double value = amountPaidText.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? BookingSelection::toPaise(std::max(0.0, value)) : 0.0;
}
