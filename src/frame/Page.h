#pragma once

// The pages of the main frame. The numbers are the pages' indexes as the sidebar and the
// drawer name them in their entries' object names; 10 names no page.
enum class Page {
    dashboard = 0,
    bookingWizard = 1,
    patients = 2,
    bookings = 3,
    reports = 4,
    invoices = 5,
    testManagement = 6,
    doctors = 7,
    stock = 8,
    financials = 9,
    staff = 11,
    profile = 12,
    homePortal = 13,
    analytics = 14,
    labSettings = 15,
    whatsAppPairing = 16,
};
