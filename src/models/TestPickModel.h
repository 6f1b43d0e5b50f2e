#pragma once
#include "models/TestModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The booking wizard's list of catalogue tests: narrowed by the search as the user types,
// with a check box per test that shows whether it is in the booking.
//
// Each test's searchable text (name, short name, test master, lower-cased) is prepared once
// per catalogue, and a search that extends the previous one looks only among the previous
// matches, so that a keystroke over a large catalogue stays well inside one frame.
class TestPickModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TestIdRole = Qt::UserRole + 100, PriceRole, RangeRole };

    explicit TestPickModel(QObject *parent = nullptr);

    void setCatalogue(const QList<TestModel> &tests);
    void setSearch(const QString &text);
    void setSelectedIds(const QSet<qint64> &ids);
    // The patient whose ranges the rows show.
    void setPatient(const QString &gender, std::optional<qint64> ageYears);

    QString search() const { return m_search; }
    const TestModel *testAt(int row) const;
    int catalogueSize() const { return int(m_tests.size()); }

    // "category • Sample: type • Range: range" for the patient.
    static QString detailLine(const TestModel &test, const QString &gender, std::optional<qint64> ageYears);
    // The range shown for a patient: the record's rule, else the plain range, else "---".
    static QString rangeFor(const TestModel &test, const QString &gender, std::optional<qint64> ageYears);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The user changed a row's check box; the owner decides what the booking holds.
    void toggleRequested(qint64 testId);

public:
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QList<TestModel> m_tests;
    QList<QString> m_haystacks;   // per catalogue test, lower-cased, fields separated by \n
    QList<int> m_rows;            // catalogue positions shown
    QString m_search;
    QString m_needle;             // m_search lower-cased
    QSet<qint64> m_selected;
    QString m_gender;
    std::optional<qint64> m_age;
};
