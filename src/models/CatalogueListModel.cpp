/*
 * Shows tests to a list view, together with which of them are selected. setTests() takes rows and
 * selection at once and picks the smallest announcement: nothing, a change of the selection roles,
 * or a full reset. data() then derives each text from the stored test on request.
 */
#include "models/CatalogueListModel.h"

#include "models/CheckoutRules.h"

CatalogueListModel::CatalogueListModel(QObject *parent) : QAbstractListModel(parent) {}

void CatalogueListModel::setTests(const QList<TestModel> &tests, const QSet<qint64> &selected)
{
    // The sizes are compared first because std::equal is given no end for the second list and
    // would read past it if that were shorter.
    const bool sameRows = tests.size() == m_tests.size()
                          && std::equal(tests.cbegin(), tests.cend(), m_tests.cbegin(),
                                        [](const TestModel &a, const TestModel &b) { return a.id == b.id && a.price == b.price && a.name == b.name; });
    if (sameRows) {
        if (selected == m_selected)
            return;
        m_selected = selected;
        // The accessible text is announced too, as it ends in "Added" or "not added". A reset here
        // would cost the view its scroll position and current row at each tick.
        if (!m_tests.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_tests.size()) - 1), {SelectedRole, Qt::AccessibleTextRole});
        return;
    }
    beginResetModel();
    m_tests = tests;
    m_selected = selected;
    endResetModel();
}

int CatalogueListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_tests.size()); }

QVariant CatalogueListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tests.size())
        return {};
    const TestModel &test = m_tests[index.row()];
    const bool selected = m_selected.contains(test.id);
    switch (role) {
    case Qt::DisplayRole:
        return test.name;
    case SubtitleRole:
        return CheckoutRules::testSubtitle(test);
    case PriceRole:
        return CheckoutRules::priceText(test.price);
    case SelectedRole:
        return selected;
    case IconRole:
        return test.categoryIcon.value_or(QStringLiteral("science"));
    case CategoryRole:
        // The category is given only along with an icon of its own; a row showing the fallback
        // icon gets the empty category and so the general tint.
        return test.categoryIcon ? test.category.value_or(QString()) : QString();
    case TestIdRole:
        return test.id;
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1, %2, %3, %4")
            .arg(test.name, CheckoutRules::testSubtitle(test), CheckoutRules::priceText(test.price),
                 selected ? QStringLiteral("Added") : QStringLiteral("not added"));
    default:
        return {};
    }
}
