#pragma once
#include "models/ReportModel.h"

#include <QList>
#include <QWidget>
#include <optional>

class ModalOverlay;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The tests a report includes, with a search of its own that starts empty at each opening.
class IncludedTestsDialog : public QWidget {
    Q_OBJECT
public:
    IncludedTestsDialog(QList<TestModel> tests, QWidget *parent = nullptr);

    // Opens the dialog over the window of `context`; without a title it reads
    // "Included Diagnostic Tests".
    static ModalOverlay *open(QWidget *context, const ReportModel &report, const QList<TestModel> &tests,
                              const std::optional<QString> &title = std::nullopt);

    void setSearch(const QString &text);
    // The names of the tests shown, in order.
    QStringList shownNames() const;

private:
    void refresh();

    QList<TestModel> m_tests;
    QLineEdit *m_search;
    QLabel *m_counter;
    QVBoxLayout *m_rows;
    QStringList m_shown;
};
