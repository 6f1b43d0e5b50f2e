#pragma once
#include "models/ListRoles.h"
#include "widgets/list/RecordItemDelegate.h"

// One line (a money cell) in the colour of the tone its model gives (ListRoles::Tone),
// in the delegate's own colour where it gives none, cut with an ellipsis. Which colour a
// tone takes is the table's: a pill's text colour unless it is given another rule.
class ToneTextDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    using ToneColour = QColor (*)(Tone tone);

    ToneTextDelegate(QFont font, QColor color, QObject *parent = nullptr);
    ToneTextDelegate(QFont font, QColor color, ToneColour toneColour, QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ToneColour m_toneColour;
};
