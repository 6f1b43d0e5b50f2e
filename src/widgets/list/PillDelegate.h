#pragma once
#include "widgets/list/RecordItemDelegate.h"

#include <QFontMetrics>

// A status pill centred in its cell: the word of ListRoles::PillText in the colours of the
// tone of ListRoles::PillTone (StatusPill's colours).
class PillDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    explicit PillDelegate(QFont font, QObject *parent = nullptr);

    // The pill's size for its word: 8 px left and right, 3 px above and below.
    static QSize pillSize(const QFont &font, const QString &word);

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const override;

private:
    // Whatever the word: 3 px above and below a line of the font.
    static int pillHeight(const QFontMetrics &metrics) { return metrics.height() + 6; }
};
