#pragma once

#include <QComboBox>

// A drop-down whose pop-up list is made when it is first needed. A plain QComboBox makes its
// list as soon as its font changes, and the style sheet gives every drop-down its font the
// first time it is shown: a page of filters paid for lists nobody had opened yet. The list,
// made later, takes the drop-down's font then.
class DropDown : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void changeEvent(QEvent *event) override;
};
