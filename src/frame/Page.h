#pragma once

// A page of the main frame, by its number: the sidebar and the drawer carry it in their
// entries' object names (sidebarEntry_8), so a number once given stays. The pages are the rows
// of app/PageTable.cpp; the names here are those the router, the screens and the tests open
// or check by name. A page nothing names needs none: its row gives its number alone
// (Page{17}), one above every number in use. 10 names no page.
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
