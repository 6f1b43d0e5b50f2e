/*
 * Creates the application's shared state objects on first request and ends them in a fixed order.
 * Each accessor makes its object once, notes its name in m_made and registers a reset function;
 * later calls return the same object. When AuthProvider reports the end of a session, the
 * registered resets run, so the objects stay alive but lose that session's data. The catalogue and
 * the patients are also checked against the current session key on each access and loaded again
 * when it differs.
 */
#include "providers/StateRegistry.h"

#include "providers/AnalyticsProvider.h"
#include "providers/AuthProvider.h"
#include "providers/BookingProvider.h"
#include "providers/BookingsListProvider.h"
#include "providers/CatalogueProvider.h"
#include "providers/DashboardProvider.h"
#include "providers/DoctorsProvider.h"
#include "providers/FinancialsProvider.h"
#include "providers/InventoryProvider.h"
#include "providers/InvoicesProvider.h"
#include "providers/StaffProvider.h"
#include "providers/PatientsProvider.h"
#include "providers/ReportProvider.h"
#include "providers/SettingsProvider.h"
#include "services/UnconfirmedPayments.h"
#include "services/OfflineSyncService.h"
#include "providers/WhatsAppSessionProvider.h"

#include <QCoreApplication>

namespace {
// Keeping the pointer in a function lets resetInstance() clear it without creating a registry, and
// lets instance() build a new one after that.
std::unique_ptr<StateRegistry> &holder()
{
    static std::unique_ptr<StateRegistry> registry;
    return registry;
}
} // namespace

StateRegistry &StateRegistry::instance()
{
    auto &r = holder();
    if (!r) {
        r.reset(new StateRegistry());
        // The root ends the registry with its window; one that nobody ended still goes at the
        // start of the application's destruction, never as a static after it (its objects
        // need the event dispatcher and the network to end).
        qAddPostRoutine(&StateRegistry::resetInstance);
    }
    return *r;
}

void StateRegistry::resetInstance()
{
    // Taken off first, so a registry ended early is not ended again when the application is
    // destroyed. The next instance() call that creates a registry adds the routine back.
    qRemovePostRoutine(&StateRegistry::resetInstance);
    holder().reset();
}

StateRegistry::~StateRegistry()
{
    // Auth goes first because its sessionEnded signal runs resets that dereference the other
    // states; once it is gone, no such call can reach a state already released.
    if (m_auth)
        m_auth->dispose();
    m_auth.reset();
    m_settings.reset();
    m_dashboard.reset();
    // The catalogue was built with a reference to the doctors' state, so it has to go before
    // m_doctors.
    m_catalogue.reset();
    m_doctors.reset();
    m_patients.reset();
    m_booking.reset();
    m_checkout.reset();
    m_reports.reset();
    // Asking for the instance here could create the service only to end it, so the flag tells
    // whether sync() ever handed it out.
    if (m_syncMade)
        OfflineSyncService::resetInstance();
    UnconfirmedPayments::close();
}

OfflineSyncService &StateRegistry::sync()
{
    // The service is its own singleton and not a member of the registry; the flag stands in for
    // the pointer test the other accessors use.
    if (!m_syncMade) {
        m_syncMade = true;
        m_made << QStringLiteral("OfflineSyncService");
    }
    return OfflineSyncService::instance();
}

AuthProvider &StateRegistry::auth()
{
    if (!m_auth) {
        m_auth = std::make_unique<AuthProvider>();
        m_made << QStringLiteral("AuthProvider");
        // This one connection drives all the resets. It is made with the auth object, so sessions
        // can end the other states' data only once auth() has been called.
        connect(m_auth.get(), &AuthProvider::sessionEnded, this, &StateRegistry::sessionEnded);
    }
    return *m_auth;
}

SettingsProvider &StateRegistry::settings()
{
    if (!m_settings) {
        m_settings = std::make_unique<SettingsProvider>();
        m_made << QStringLiteral("SettingsProvider");
        // Registered in the creating branch, so it is added once per object. The lambda may
        // dereference the member without a test, because a state once made stays until the
        // registry itself ends.
        onSessionEnded([this] { m_settings->resetForSignOut(); });
    }
    return *m_settings;
}

DashboardProvider &StateRegistry::dashboard()
{
    if (!m_dashboard) {
        m_dashboard = std::make_unique<DashboardProvider>();
        m_made << QStringLiteral("DashboardProvider");
        onSessionEnded([this] { m_dashboard->reset(); });
    }
    return *m_dashboard;
}

// A state nobody asked for has no entry. If only settings() and then reports() were called, the
// list holds two functions and runs them in that order.
void StateRegistry::onSessionEnded(std::function<void()> reset) { m_resets.append(std::move(reset)); }

void StateRegistry::sessionEnded()
{
    // Payments whose outcome is not known stay remembered (UnconfirmedPayments): a booking
    // paid before a sign-out is the same booking after it.
    for (const auto &reset : m_resets)
        reset();
}

CatalogueProvider &StateRegistry::catalogue()
{
    // Both objects are made together, doctors first, since the catalogue's constructor needs them.
    // This branch starts no load itself; the session check applies from the second call on.
    if (!m_catalogue) {
        // The catalogue's load hands the doctors it brings to their own state object.
        m_doctors = std::make_unique<DoctorsProvider>();
        m_made << QStringLiteral("DoctorsProvider");
        onSessionEnded([this] { m_doctors->reset(); });
        m_catalogue = std::make_unique<CatalogueProvider>(*m_doctors);
        m_made << QStringLiteral("CatalogueProvider");
        onSessionEnded([this] { m_catalogue->reset(); });
    } else if (m_catalogue->loadedForSession() != CatalogueProvider::currentSessionKey()) {
        // Data loaded under another session key must not be shown, so both states are emptied
        // before the new load starts. The doctors are included because that load is what fills
        // them.
        m_doctors->reset();
        m_catalogue->reset();
        // The task is dropped, not awaited: the caller gets the emptied catalogue at once and the
        // load goes on behind it.
        auto load = m_catalogue->fetchInitialData();
    }
    return *m_catalogue;
}

DoctorsProvider &StateRegistry::doctors()
{
    // Called for its effect: it makes m_doctors if needed and renews it when the session has
    // changed. Without it the dereference below could meet a null pointer.
    catalogue();
    return *m_doctors;
}

PatientsProvider &StateRegistry::patients()
{
    if (!m_patients) {
        m_patients = std::make_unique<PatientsProvider>();
        m_made << QStringLiteral("PatientsProvider");
        // The patients are tested against the same key as the catalogue, so both notice a change
        // of session by one rule, even if no reset ran.
        onSessionEnded([this] { m_patients->reset(); });
    } else if (m_patients->loadedForSession() != CatalogueProvider::currentSessionKey()) {
        m_patients->reset();
        auto load = m_patients->fetchPatients();
    }
    return *m_patients;
}

BookingProvider &StateRegistry::booking()
{
    if (!m_booking) {
        m_booking = std::make_unique<BookingProvider>();
        m_made << QStringLiteral("BookingProvider");
        onSessionEnded([this] { m_booking->reset(); });
    }
    return *m_booking;
}

BookingProvider &StateRegistry::checkout()
{
    // A second object of the class booking() uses, with its own state and its own reset, so work
    // in one does not alter the other. The name noted in m_made tells the two apart.
    if (!m_checkout) {
        m_checkout = std::make_unique<BookingProvider>();
        m_made << QStringLiteral("BookingProvider (checkout)");
        onSessionEnded([this] { m_checkout->reset(); });
    }
    return *m_checkout;
}

WhatsAppSessionProvider &StateRegistry::whatsAppSession()
{
    if (!m_whatsAppSession) {
        m_whatsAppSession = std::make_unique<WhatsAppSessionProvider>();
        m_made << QStringLiteral("WhatsAppSessionProvider");
        onSessionEnded([this] { m_whatsAppSession->reset(); });
    }
    return *m_whatsAppSession;
}

BookingsListProvider &StateRegistry::bookingsList()
{
    if (!m_bookingsList) {
        m_bookingsList = std::make_unique<BookingsListProvider>();
        m_made << QStringLiteral("BookingsListProvider");
        onSessionEnded([this] { m_bookingsList->reset(); });
    }
    return *m_bookingsList;
}

ReportProvider &StateRegistry::reports()
{
    if (!m_reports) {
        m_reports = std::make_unique<ReportProvider>();
        m_made << QStringLiteral("ReportProvider");
        onSessionEnded([this] { m_reports->reset(); });
    }
    return *m_reports;
}

InvoicesProvider &StateRegistry::invoices()
{
    if (!m_invoices) {
        m_invoices = std::make_unique<InvoicesProvider>();
        m_made << QStringLiteral("InvoicesProvider");
        onSessionEnded([this] { m_invoices->reset(); });
    }
    return *m_invoices;
}

FinancialsProvider &StateRegistry::financials()
{
    if (!m_financials) {
        m_financials = std::make_unique<FinancialsProvider>();
        // Runs once, when the object is made; later calls to financials() do not install it again.
        m_financials->installAsReload();
        m_made << QStringLiteral("FinancialsProvider");
        onSessionEnded([this] { m_financials->reset(); });
    }
    return *m_financials;
}

StaffProvider &StateRegistry::staff()
{
    if (!m_staff) {
        m_staff = std::make_unique<StaffProvider>();
        m_made << QStringLiteral("StaffProvider");
        onSessionEnded([this] { m_staff->reset(); });
    }
    return *m_staff;
}

InventoryProvider &StateRegistry::inventory()
{
    if (!m_inventory) {
        m_inventory = std::make_unique<InventoryProvider>();
        m_made << QStringLiteral("InventoryProvider");
        onSessionEnded([this] { m_inventory->reset(); });
    }
    return *m_inventory;
}

// To add another state, keep the steps used here together: make it, note its name, register its
// reset. Without the last step its data would outlive the session.
AnalyticsProvider &StateRegistry::analytics()
{
    if (!m_analytics) {
        m_analytics = std::make_unique<AnalyticsProvider>();
        m_made << QStringLiteral("AnalyticsProvider");
        onSessionEnded([this] { m_analytics->reset(); });
    }
    return *m_analytics;
}
