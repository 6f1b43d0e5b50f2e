#pragma once
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class AnalyticsProvider;
class AuthProvider;
class BookingProvider;
class BookingsListProvider;
class DashboardProvider;
class FinancialsProvider;
class InvoicesProvider;
class InventoryProvider;
class CatalogueProvider;
class DoctorsProvider;
class PatientsProvider;
class ReportProvider;
class OfflineSyncService;
class SettingsProvider;
class StaffProvider;
class WhatsAppSessionProvider;

// The application-wide state objects, each made the first time something asks for it and
// kept until the root window ends them (at the latest, when the application object is
// destroyed). Screens look them up here.
//
// When the session ends (sign-out or expiry) every made object that holds laboratory data
// is reset, so the next user sees nothing of the last.
class StateRegistry : public QObject {
    Q_OBJECT
public:
    static StateRegistry &instance();
    // Disposes every made object (end of the application, or between tests).
    static void resetInstance();

    OfflineSyncService &sync();
    AuthProvider &auth();
    SettingsProvider &settings();
    DashboardProvider &dashboard();

    // Type names of the objects made so far, in the order they were made.
    QStringList madeInOrder() const { return m_made; }

    // Registers what an area does at the end of a session; areas that land later add theirs.
    void onSessionEnded(std::function<void()> reset);

private:
    StateRegistry() = default;
    ~StateRegistry() override;
    void sessionEnded();

    std::unique_ptr<AuthProvider> m_auth;
    std::unique_ptr<SettingsProvider> m_settings;
    std::unique_ptr<DashboardProvider> m_dashboard;
    bool m_syncMade = false;
    QStringList m_made;
    QList<std::function<void()>> m_resets;

    friend struct std::default_delete<StateRegistry>;

public:
    // The catalogue, the patient directory and the booking under way. The first two start
    // loading when made; asked for once the signed-in user differs from the one their
    // last load was for (made while nobody was signed in, or reset when a session
    // ended), they are emptied and load afresh, so no list of another session shows.
    // The referring doctors come with the catalogue's load: asking for them makes (or
    // renews) the catalogue as asking for it does.
    CatalogueProvider &catalogue();
    DoctorsProvider &doctors();
    PatientsProvider &patients();
    // The booking wizard's booking.
    BookingProvider &booking();
    // The catalogue checkout's order, an object of its own: what the wizard was given (its
    // patient, tests, referring doctor, discount and amounts) never reaches the checkout's
    // pages or its request, nor the other way round.
    BookingProvider &checkout();

private:
    std::unique_ptr<DoctorsProvider> m_doctors;
    std::unique_ptr<CatalogueProvider> m_catalogue;
    std::unique_ptr<PatientsProvider> m_patients;
    std::unique_ptr<BookingProvider> m_booking;
    std::unique_ptr<BookingProvider> m_checkout;

public:
    // The laboratory's own messaging session (connection page, settings tab).
    WhatsAppSessionProvider &whatsAppSession();

private:
    std::unique_ptr<WhatsAppSessionProvider> m_whatsAppSession;

public:
    // The bookings list page's rows and payment changes.
    BookingsListProvider &bookingsList();

private:
    std::unique_ptr<BookingsListProvider> m_bookingsList;

public:
    // The reports list's state.
    ReportProvider &reports();

private:
    std::unique_ptr<ReportProvider> m_reports;

public:
    // The invoices page's list; emptied when a session ends.
    InvoicesProvider &invoices();

private:
    std::unique_ptr<InvoicesProvider> m_invoices;

public:
    // The income and expense ledgers with their totals; a booking made in the wizard asks
    // them to reload (FinancialsReload) once they are made.
    FinancialsProvider &financials();

private:
    std::unique_ptr<FinancialsProvider> m_financials;

public:
    // The staff accounts page and the stock page; emptied when a session ends.
    StaffProvider &staff();
    InventoryProvider &inventory();

private:
    std::unique_ptr<StaffProvider> m_staff;
    std::unique_ptr<InventoryProvider> m_inventory;

public:
    // The analytics page's period and figures; kept across page visits, reset when a
    // session ends.
    AnalyticsProvider &analytics();

private:
    std::unique_ptr<AnalyticsProvider> m_analytics;
};
