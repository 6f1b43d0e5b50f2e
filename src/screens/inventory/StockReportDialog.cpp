/*
 * Shows a stock list handed in by the caller as a read-only report. open() builds the body from
 * top to bottom, first a card with two counts and the export address, then a preview list, and
 * passes it to a standard dialog that has only a Close button. The total is the length of the
 * list, while the low stock count is taken as given and not counted again here.
 */
#include "screens/inventory/StockReportDialog.h"

#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "models/StockRules.h"
#include "providers/InventoryProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/StandardDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace StockReportDialog {

QString exportAddress()
{
    return InventoryProvider::stockExportAddress();
}

ModalOverlay *open(QWidget *context, const QList<StockItemModel> &items, qint64 lowStockCount)
{
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("stockReport"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *summary = new QFrame(body);
    AppStyle::setStyleProperty(summary, "surface", QStringLiteral("stateCard"));
    auto *grid = new QGridLayout(summary);
    grid->setContentsMargins(14, 12, 14, 12);
    // Puts a label in column 0 and its value, aligned right, in column 1 of the given row. The
    // value's accessible name joins the two, as in "Low Stock Alerts: 3", because a bare number
    // says nothing when read alone.
    auto addLine = [&](int row, const QString &label, const QString &value, const QString &name, AppTheme::TextRole role) {
        auto *left = new QLabel(label, summary);
        AppStyle::setTextRole(left, AppTheme::TextRole::label);
        grid->addWidget(left, row, 0);
        auto *right = new QLabel(value, summary);
        right->setObjectName(name);
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AppStyle::setTextRole(right, role);
        right->setAccessibleName(label + QStringLiteral(" ") + value);
        grid->addWidget(right, row, 1);
    };
    addLine(0, QStringLiteral("Total Inventory Items:"), QString::number(items.size()), QStringLiteral("reportTotal"), AppTheme::TextRole::title);
    addLine(1, QStringLiteral("Low Stock Alerts:"), QString::number(lowStockCount), QStringLiteral("reportLow"),
            lowStockCount < 1 ? AppTheme::TextRole::success : AppTheme::TextRole::error);
    // The rule takes row 2 and the link row 3, each across both columns. Another count line would
    // have to move them down.
    auto *rule = new QFrame(summary);
    rule->setFixedHeight(1);
    AppStyle::setStyleProperty(rule, "surface", QStringLiteral("rule"));
    grid->addWidget(rule, 2, 0, 1, 2);
    auto *link = new ElidedLabel(QStringLiteral("PDF Link: ") + exportAddress(), summary);
    link->setObjectName(QStringLiteral("reportLink"));
    link->setFont(AppTheme::font(12));
    link->setColor(AppTheme::inkSecondary);
    link->setAccessibleName(QStringLiteral("PDF Link: ") + exportAddress());
    grid->addWidget(link, 3, 0, 1, 2);
    column->addWidget(summary);

    auto *heading = new QLabel(QStringLiteral("Summary Preview:"), body);
    AppStyle::setTextRole(heading, AppTheme::TextRole::label);
    column->addWidget(heading);
    auto *list = new QListWidget(body);
    list->setObjectName(QStringLiteral("reportPreview"));
    list->setAccessibleName(QStringLiteral("Summary Preview"));
    list->setFixedHeight(180);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const StockItemModel &it = items[i];
        // A vendor that is absent and one that is an empty string both show as dashes.
        const QString vendor = it.vendor && !it.vendor->isEmpty() ? *it.vendor : QStringLiteral("---");
        // A first item "Gloves" with 12 in stock, unit "box", category "Consumables" and no vendor
        // reads "1. Gloves — 12 box" and, on the second line, "Consumables • Vendor: ---".
        const QString text = QStringLiteral("%1. %2 \u2014 %3 %4\n%5 \u2022 Vendor: %6")
                                 .arg(i + 1)
                                 .arg(it.name)
                                 .arg(it.currentStock ? QString::number(*it.currentStock) : GivenText::kNotGiven)
                                 .arg(it.unit, GivenText::orDashes(it.category), vendor);
        // Giving the list as parent also appends the entry to it and makes the list its owner.
        auto *entry = new QListWidgetItem(text, list);
        // Low or not low can be told only when both the stock and the reorder level are known.
        // Otherwise the entry keeps the list's normal colour, so a missing figure looks neither
        // good nor bad.
        if (it.reorderLevel && it.currentStock)
            entry->setForeground(StockRules::isLow(it) ? AppTheme::danger : AppTheme::successInk);
    }
    column->addWidget(list);

    StandardDialog::Options options;
    options.title = QStringLiteral("Stock & Reagent Inventory Report");
    options.icon = QStringLiteral("description");
    options.iconColor = AppTheme::danger;
    options.iconBackground = AppTheme::dangerSoft;
    options.body = body;
    options.secondaryActionText = QStringLiteral("Close");
    options.size = StandardDialogSize::medium;
    return StandardDialog::open(context, options);
}

} // namespace StockReportDialog
