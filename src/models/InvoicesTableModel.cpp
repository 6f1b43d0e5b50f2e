#include "models/InvoicesTableModel.h"

#include "models/InvoiceRules.h"
#include "models/ListRoles.h"

#include <QColor>
#include <QStringList>

namespace {

const QColor teal(0x0D, 0x94, 0x88);
const QColor green(0x16, 0xA3, 0x4A);
const QColor red(0xDC, 0x26, 0x26);
const QColor slate(0x64, 0x74, 0x8B);

QString doctorText(const InvoiceModel &inv)
{
    return inv.doctorName.isEmpty() ? QStringLiteral("Self / Walk-in") : inv.doctorName;
}

QString phoneText(const InvoiceModel &inv)
{
    return inv.patientPhone.isEmpty() ? QStringLiteral("No phone") : inv.patientPhone;
}

// An overpaid invoice owes nothing: what was paid beyond the total is the patient's credit.
QString dueText(const InvoiceModel &inv)
{
    if (!inv.dueKnown)
        return InvoiceRules::money(inv.dueAmount, false);
    const double credit = InvoiceRules::creditOf(inv);
    if (credit > 0)
        return QStringLiteral("Credit ") + InvoiceRules::money(credit);
    return InvoiceRules::money(inv.dueAmount);
}

} // namespace

QList<QPair<QString, QString>> InvoicesTableModel::actionsFor(const InvoiceModel &invoice)
{
    QList<QPair<QString, QString>> actions{{QStringLiteral("breakdown"), QStringLiteral("View Financial Breakdown")},
                                           {QStringLiteral("print"), QStringLiteral("Print Receipt")}};
    if (InvoiceRules::offersPayment(invoice, 0.01))
        actions.append({QStringLiteral("pay"), QStringLiteral("Record Payment")});
    actions.append({QStringLiteral("whatsapp"), QStringLiteral("WhatsApp Receipt")});
    return actions;
}

InvoicesTableModel::InvoicesTableModel(QObject *parent) : QAbstractTableModel(parent) {}

QString InvoicesTableModel::rowName(const InvoiceModel &inv)
{
    return QStringLiteral("Invoice %1, %2").arg(inv.invoiceNo, inv.patientName);
}

void InvoicesTableModel::setRows(const QList<InvoiceModel> &rows)
{
    bool sameKeys = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameKeys && i < rows.size(); ++i)
        sameKeys = rows[i].id == m_rows[i].id;
    if (!sameKeys) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    m_rows = rows;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int InvoicesTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int InvoicesTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

Qt::ItemFlags InvoicesTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

QVariant InvoicesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    static const QStringList headings{QStringLiteral("#"), QStringLiteral("PATIENT DETAILS"), QStringLiteral("DOCTOR"),
                                      QStringLiteral("NET PAYABLE"), QStringLiteral("PAID AMOUNT"), QStringLiteral("DUE AMOUNT"),
                                      QStringLiteral("STATUS"), QStringLiteral("DATE"), QStringLiteral("ACTIONS")};
    if (section < 0 || section >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return headings[section];
    case Qt::AccessibleTextRole:
        return section == Position ? QStringLiteral("Row") : headings[section];
    case Qt::TextAlignmentRole: {
        const bool centred = section == Position || section == Status || section == Actions;
        return QVariant::fromValue(Qt::Alignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant InvoicesTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const InvoiceModel &inv = m_rows[index.row()];
    const int column = index.column();

    switch (role) {
    case ListRoles::RowKey:
        return QString::number(inv.id);
    case InvoiceIdRole:
        return inv.id;
    case ActionsRole: {
        QStringList keys;
        for (const auto &action : actionsFor(inv))
            keys << action.first;
        return keys;
    }
    case Qt::TextAlignmentRole: {
        const bool centred = column == Position || column == Status || column == Actions;
        return QVariant::fromValue(Qt::Alignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
        break;
    }

    const bool text = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    switch (column) {
    case Position:
        if (text)
            return index.row() + 1;
        if (role == Qt::AccessibleDescriptionRole)
            return rowName(inv);
        return {};
    case Patient:
        if (role == Qt::DisplayRole)
            return inv.patientName;
        if (role == ListRoles::Detail)
            return phoneText(inv);
        if (role == Qt::AccessibleTextRole)
            return inv.patientName + QStringLiteral(", ") + phoneText(inv);
        return {};
    case Doctor:
        return text ? QVariant(doctorText(inv)) : QVariant();
    case NetPayable:
        if (text)
            return InvoiceRules::money(inv.totalAmount, inv.totalKnown);
        return role == Qt::ForegroundRole ? QVariant(teal) : QVariant();
    case Paid:
        if (text)
            return InvoiceRules::money(inv.paidAmount, inv.paidKnown);
        return role == Qt::ForegroundRole ? QVariant(inv.paidKnown ? green : slate) : QVariant();
    case Due:
        if (text)
            return dueText(inv);
        if (role != Qt::ForegroundRole)
            return {};
        return !inv.dueKnown ? QVariant(slate) : QVariant(inv.dueAmount > 0.01 ? red : green);
    case Status: {
        const InvoiceRules::Status status = InvoiceRules::tableStatus(inv);
        if (text || role == ListRoles::PillText)
            return status.word;
        if (role == ListRoles::PillBackground)
            return status.ground;
        if (role == ListRoles::PillForeground)
            return status.text;
        return {};
    }
    case Date:
        return text ? QVariant(InvoiceRules::tableDate(inv.createdAt)) : QVariant();
    case Actions:
        if (text) {
            QStringList labels;
            for (const auto &action : actionsFor(inv))
                labels << action.second;
            return labels.join(QStringLiteral(", "));
        }
        return {};
    default:
        return {};
    }
}

// ---- Filter ---------------------------------------------------------------------------

InvoiceFilterProxy::InvoiceFilterProxy(QObject *parent) : QSortFilterProxyModel(parent) {}

void InvoiceFilterProxy::setFilter(const QString &search, const QString &status)
{
    if (search == m_search && status == m_status)
        return;
    m_search = search;
    m_status = status;
    invalidateRowsFilter();
}

bool InvoiceFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const auto *model = qobject_cast<const InvoicesTableModel *>(sourceModel());
    if (!model || sourceRow >= model->rows().size())
        return false;
    const InvoiceModel &inv = model->rows()[sourceRow];
    return InvoiceRules::matchesSearch(inv, m_search) && InvoiceRules::matchesStatus(inv, m_status);
}

// ---- Page -----------------------------------------------------------------------------

InvoicePageProxy::InvoicePageProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    // The page's bounds depend on how many rows the filter lets through.
    const auto refilter = [this] { invalidateRowsFilter(); };
    connect(this, &QSortFilterProxyModel::sourceModelChanged, this, [this, refilter] {
        if (!sourceModel())
            return;
        connect(sourceModel(), &QAbstractItemModel::rowsInserted, this, refilter, Qt::QueuedConnection);
        connect(sourceModel(), &QAbstractItemModel::rowsRemoved, this, refilter, Qt::QueuedConnection);
        connect(sourceModel(), &QAbstractItemModel::modelReset, this, refilter, Qt::QueuedConnection);
        connect(sourceModel(), &QAbstractItemModel::layoutChanged, this, refilter, Qt::QueuedConnection);
    });
}

void InvoicePageProxy::setPage(int page)
{
    m_page = page;
    invalidateRowsFilter();
}

int InvoicePageProxy::totalRows() const { return sourceModel() ? sourceModel()->rowCount() : 0; }

int InvoicePageProxy::pageCount() const
{
    const int pages = (totalRows() + pageSize - 1) / pageSize;
    return std::clamp(pages, 1, 999999);
}

int InvoicePageProxy::shownPage() const { return std::clamp(m_page, 1, pageCount()); }

bool InvoicePageProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const int first = (shownPage() - 1) * pageSize;
    return sourceRow >= first && sourceRow < std::min(first + pageSize, totalRows());
}

QVariant InvoicePageProxy::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.column() == InvoicesTableModel::Position
        && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return mapToSource(index).row() + 1;
    return QSortFilterProxyModel::data(index, role);
}
