#pragma once
#include <QStyledItemDelegate>

struct PatientItem;
class QStandardItem;

// A row of the patient picker: an initial in a circle, the name in bold, and beneath it the
// phone, the display id, the age and gender; a thin line under every row. Only a row the user
// moved to (selected) or points at is tinted, so no patient looks chosen before that.
class PatientPickerDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Role { DetailRole = Qt::UserRole + 1 };

    using QStyledItemDelegate::QStyledItemDelegate;

    // The item of one patient: the name as display text, the line beneath as DetailRole, and
    // both as the accessible text.
    static QStandardItem *itemFor(const PatientItem &patient);
    // What a row shows: the name, then the line beneath it.
    static QStringList rowText(const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
