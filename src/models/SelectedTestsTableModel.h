#pragma once
#include "models/TestModel.h"
#include "models/TitledTableModel.h"

#include <QList>
#include <optional>

// The tests a booking will perform, as the wizard's final list shows them: position,
// name, sub-group, the range for the patient, unit and the remove action.
class SelectedTestsTableModel : public TitledTableModel {
    Q_OBJECT
public:
    enum Column { Position, Name, SubGroup, Range, Unit, Action, ColumnCount };

    explicit SelectedTestsTableModel(QObject *parent = nullptr);

    void setTests(const QList<TestModel> &tests);
    void setPatient(const QString &gender, std::optional<qint64> ageYears);

    // The category, else the test master, else "General", in capitals.
    static QString subGroupOf(const TestModel &test);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;

private:
    QList<TestModel> m_tests;
    QString m_gender;
    std::optional<qint64> m_age;
};
