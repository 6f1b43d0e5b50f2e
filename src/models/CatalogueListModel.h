#pragma once
#include "models/TestModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>

// The tests of the patient-facing catalogue as a list: name, the category and sample
// line, the price without decimals, and whether the test is in the order.
class CatalogueListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        SubtitleRole = Qt::UserRole + 80,
        PriceRole,
        SelectedRole,
        IconRole,
        // The category whose tint grounds the row's badge; empty for the general tint.
        CategoryRole,
        TestIdRole,
    };

    explicit CatalogueListModel(QObject *parent = nullptr);

    // New rows and selection; only what changed is announced.
    void setTests(const QList<TestModel> &tests, const QSet<qint64> &selected);
    const QList<TestModel> &tests() const { return m_tests; }
    const TestModel &testAt(int row) const { return m_tests[row]; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<TestModel> m_tests;
    QSet<qint64> m_selected;
};
