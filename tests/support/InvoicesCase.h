/*
 * Shows the invoices screen to a signed-in test, fed by two fixed list rows. The sign-in hook puts
 * the answers on the server, and showScreen then builds the screen over the registry's shared
 * invoices and settings state and hands it back once the list has loaded.
 */
#pragma once
#include "providers/InvoicesProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/invoices/InvoicesScreen.h"

#include "ListAnswers.h"
#include "SignedInCase.h"

#include <QJsonArray>
#include <QTest>
#include <memory>

// The invoices page over a laboratory that lists two invoices, both owing, and answers no
// invoice's detail.
class InvoicesCase : public SignedInCase {
protected:
    static inline const QString listPath = QStringLiteral("/api/pathology/invoices");

    static QJsonObject invoiceJson(qint64 id, double total, double paid, double due, const QString &status, const QString &name)
    {
        // The number follows the id, so id 1 gives INV-1; the discount, time and phone are the
        // same for both rows.
        return QJsonObject{{"id", id},
                           {"invoice_no", QStringLiteral("INV-%1").arg(id)},
                           {"status", status},
                           {"total_amount", total},
                           {"paid_amount", paid},
                           {"due_amount", due},
                           {"discount", 10},
                           {"created_at", "2025-03-05T15:07:00"},
                           {"patient", QJsonObject{{"name", name}, {"phone", "9876543210"}}}};
    }

    static inline const QJsonArray twoInvoices{invoiceJson(1, 100, 40, 60, "partial", "Asha Rao"),
                                               invoiceJson(2, 300, 0, 300, "due", "Ravi Kumar")};

    void signedIn() override
    {
        server().onJson("GET", listPath, 200, listBody(twoInvoices));
        server().onJson("GET", "/api/pathology/invoices/{id}", 404, QJsonObject{{"success", false}});
    }

    std::unique_ptr<InvoicesScreen> showScreen(int width = 1300)
    {
        auto screen = std::make_unique<InvoicesScreen>(StateRegistry::instance().invoices(), StateRegistry::instance().settings());
        screen->resize(width, 900);
        screen->show();
        // The QTRY macros leave by a bare return when they fail, which would not compile in a
        // function that returns a pointer. The lambda takes that return, so the screen is handed
        // back even after a failure.
        [&] {
            QTRY_COMPARE(server().requests("GET", listPath).size(), 1);
            QTRY_VERIFY(!StateRegistry::instance().invoices().isLoading());
        }();
        return screen;
    }
};
