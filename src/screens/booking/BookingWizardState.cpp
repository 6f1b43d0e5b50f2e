/*
 * Works out the wizard's figures from the texts and the selection it holds and stores no result,
 * so each call reflects the current fields and catalogue prices. An amount that is not known
 * carries through to netPayable instead of turning into 0.
 */
#include "screens/booking/BookingWizardState.h"

#include "providers/BookingProvider.h"
#include "providers/CatalogueProvider.h"
#include "services/Clock.h"

#include <algorithm>

// The collection time starts 24 hours (86,400,000 ms) after the app clock's present time.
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

Money BookingWizardState::typedAmount(const QString &text)
{
    return text.trimmed().isEmpty() ? Money::ofPaise(0) : Money::parse(text);
}

Money BookingWizardState::discount() const { return typedAmount(discountText); }

Money BookingWizardState::subtotal(const CatalogueProvider &catalogue) const { return selection.subtotal(catalogue.testPackages()); }

Money BookingWizardState::netPayable(const CatalogueProvider &catalogue) const
{
    const Money net = subtotal(catalogue) + homeFee() - discount();
    // The limits are in paise. A subtotal of 500.00 with a 10.00 home fee and a 600.00 discount
    // gives -90.00, which becomes 0; a net that is not known skips the clamp and stays so.
    return net.known() ? Money::ofPaise(std::clamp<qint64>(net.paise(), 0, 99'999'900)) : net;
}

QString BookingWizardState::unpricedProblem(const CatalogueProvider &catalogue) const
{
    const BookingSelection::Pricing pricing = selection.price(catalogue.testPackages());
    // A profile whose price is not known is named first: it is charged first.
    if (!pricing.unpricedProfiles.isEmpty())
        return BookingProvider::priceNotKnownProblem(pricing.unpricedProfiles.first().name);
    return pricing.known() ? QString() : BookingProvider::priceNotKnownProblem(pricing.unpriced.first());
}

Money BookingWizardState::amountPaid() const { return typedAmount(amountPaidText); }
