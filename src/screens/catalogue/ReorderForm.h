#pragma once
#include "models/ReorderModel.h"
#include "screens/catalogue/CatalogueForm.h"

#include <functional>

class ModalOverlay;
class QListView;
class QPushButton;

// Sets an order (a profile's tests, a master's profiles): drag a row by the mouse, or move
// the current row with "Move Up" / "Move Down" (Alt+Up and Alt+Down in the list). The order
// is stored in one request when saved.
class ReorderForm : public CatalogueForm {
    Q_OBJECT
public:
    using Store = std::function<QCoro::Task<WriteOutcome>(QList<RecordId>)>;

    ReorderForm(QList<ReorderModel::Row> rows, const QString &info, Store store, QString successText, QString failureText,
                QWidget *page, QWidget *parent = nullptr);

    static ModalOverlay *open(QWidget *page, const QString &title, const QString &subtitle, QList<ReorderModel::Row> rows,
                              const QString &info, Store store, QString successText, QString failureText);

    ReorderModel *model() const { return m_model; }
    QListView *list() const { return m_list; }

protected:
    void primaryAction() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int by);
    void refreshButtons();

    ReorderModel *m_model;
    QListView *m_list;
    QPushButton *m_up;
    QPushButton *m_down;
    Store m_store;
    QString m_successText;
    QString m_failureText;
};
