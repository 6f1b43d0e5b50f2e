/*
 * Shows an ordered list in a dialog, lets the user rearrange it by dragging, by two buttons or by
 * Alt with an arrow key, and saves the new order of ids. Buttons and keys share step(), which only
 * asks the model for the move; the model's moved signal then makes the row current at its new
 * place and refreshes the buttons. Saving hands the ids to the store function the caller gave, so
 * the form itself does not know what is being ordered.
 */
#include "screens/catalogue/ReorderForm.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/ModalOverlay.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

ReorderForm::ReorderForm(QList<ReorderModel::Row> rows, const QString &info, Store store, QString successText,
                         QString failureText, QWidget *page, QWidget *parent)
    : CatalogueForm(page, parent), m_store(std::move(store)), m_successText(std::move(successText)),
      m_failureText(std::move(failureText))
{
    setObjectName(QStringLiteral("reorderForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *infoLabel = new WrapLabel(info, this);
    infoLabel->setObjectName(QStringLiteral("reorderInfo"));
    infoLabel->setWordWrap(true);
    AppStyle::setTextRole(infoLabel, AppTheme::TextRole::paragraph);
    column->addWidget(infoLabel);

    m_model = new ReorderModel(std::move(rows), this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("reorderList"));
    m_list->setAccessibleName(QStringLiteral("Order"));
    m_list->setModel(m_model);
    m_list->setDragEnabled(true);
    m_list->setAcceptDrops(true);
    m_list->setDropIndicatorShown(true);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumHeight(220);
    m_list->setSpacing(3);
    m_list->installEventFilter(this);
    addBusyControl(m_list);
    column->addWidget(m_list, 1);

    auto *moves = new QHBoxLayout();
    m_up = new QPushButton(QStringLiteral("Move Up"), this);
    m_up->setObjectName(QStringLiteral("moveUp"));
    m_up->setAccessibleName(m_up->text());
    m_up->setToolTip(QStringLiteral("Move Up (Alt+Up)"));
    m_down = new QPushButton(QStringLiteral("Move Down"), this);
    m_down->setObjectName(QStringLiteral("moveDown"));
    m_down->setAccessibleName(m_down->text());
    m_down->setToolTip(QStringLiteral("Move Down (Alt+Down)"));
    for (QPushButton *b : {m_up, m_down}) {
        AppStyle::setStyleProperty(b, "variant", QStringLiteral("rowAction"));
        addBusyControl(b);
        moves->addWidget(b);
    }
    moves->addStretch(1);
    column->addLayout(moves);
    column->addWidget(errorBox());

    connect(m_up, &QPushButton::clicked, this, [this] { step(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { step(1); });
    // Keeping the moved row current lets a second press move the same row on. The buttons are
    // refreshed here as well, because currentChanged is not emitted when the index being set is
    // already the current one.
    connect(m_model, &ReorderModel::moved, this, [this](int to) {
        m_list->setCurrentIndex(m_model->index(to));
        refreshButtons();
    });
    // This has to follow setModel(), which gives the view a new selection model.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { refreshButtons(); });
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(0));
    refreshButtons();
}

// Alt+arrow comes here without the buttons' end checks, so on the first row moveBy() is called
// with 0 and -1; with no current row, at is -1.
void ReorderForm::step(int by)
{
    const int at = m_list->currentIndex().row();
    m_model->moveBy(at, by);
}

void ReorderForm::refreshButtons()
{
    // With three rows, row 0 allows only down, row 1 both and row 2 only up. In an empty list
    // there is no current row, so at is -1 and both buttons are disabled.
    const int at = m_list->currentIndex().row();
    m_up->setEnabled(!isBusy() && at > 0);
    m_down->setEnabled(!isBusy() && at >= 0 && at < m_model->rowCount() - 1);
}

bool ReorderForm::eventFilter(QObject *watched, QEvent *event)
{
    // A handled key is swallowed with true, so the list does not also move its current row by
    // itself; other keys go on to the base class.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & Qt::AltModifier) {
            if (key->key() == Qt::Key_Up) {
                step(-1);
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                step(1);
                return true;
            }
        }
    }
    return CatalogueForm::eventFilter(watched, event);
}

void ReorderForm::primaryAction()
{
    if (isBusy())
        return;
    // The ids are read in the order they have at this moment. The store and the texts stay in the
    // members instead of being moved out, so a further save can use them.
    auto task = saveWith(m_store(m_model->ids()), m_successText, m_failureText);
}

ModalOverlay *ReorderForm::open(QWidget *page, const QString &title, const QString &subtitle, QList<ReorderModel::Row> rows,
                                const QString &info, Store store, QString successText, QString failureText)
{
    StandardDialog::Options options;
    options.title = title;
    options.subtitle = subtitle;
    options.icon = QStringLiteral("list");
    options.primaryActionText = QStringLiteral("Save Custom Order");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize::medium;
    return openInDialog(page, new ReorderForm(std::move(rows), info, std::move(store), std::move(successText), std::move(failureText), page),
                        options);
}
