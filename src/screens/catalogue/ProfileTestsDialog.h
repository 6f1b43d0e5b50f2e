#pragma once
#include "models/TestPackageModel.h"

#include <QWidget>
#include <functional>

class ModalOverlay;
class QLabel;
class QLineEdit;
class QListWidget;

// The tests of one profile with a search, its price and offer, and the way to their order.
class ProfileTestsDialog : public QWidget {
    Q_OBJECT
public:
    ProfileTestsDialog(TestPackageModel profile, std::function<void()> reorder, QWidget *parent = nullptr);

    static ModalOverlay *open(QWidget *page, const TestPackageModel &profile, std::function<void()> reorder);
    // A test's grey line: "Dept: <category>", then its range and unit when it has them.
    static QString lineOf(const TestModel &test);
    static bool listed(const TestModel &test, const QString &search);

private:
    void refresh();

    TestPackageModel m_profile;
    QLineEdit *m_search;
    QLabel *m_count;
    QListWidget *m_tests;
};
