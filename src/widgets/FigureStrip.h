#pragma once
#include <QColor>
#include <QFrame>
#include <QList>

#include "widgets/ElidedLabel.h"

#include <functional>

class FigureStrip;
class IconTile;
class QGridLayout;
class QLabel;

// One card of a figure strip: the title (beside its icon, wrapping rather than losing a
// word), the figure, and an optional hint under it. The card says all three as its
// accessible name, so a screen reader hears the figure with what it counts.
class FigureCard : public QFrame {
    Q_OBJECT
public:
    // plain: white with a border; striped: the same with a band of the accent at its left;
    // filled: the accent as its ground, the texts in white.
    enum class Look { plain, striped, filled };

    FigureCard(const QString &title, const QColor &accent, Look look, QWidget *parent = nullptr);

    void setIcon(const QString &icon);
    // The figure as the page formats it, and what is said under it (nothing hides the line).
    void setValue(const QString &value);
    void setHint(const QString &hint);
    // The colour of the figure and the hint (the ground when filled, the band when striped).
    void setAccent(const QColor &accent);
    // The figure in the theme's ink rather than the accent.
    void setValueInk();
    // The figure and the hint in a deeper shade than the accent, for an accent too light for
    // words (the band and the icon keep the accent).
    void setTextColour(const QColor &text);

    QColor accent() const { return m_accent; }
    QString title() const;
    QString value() const;
    QString hint() const;
    QLabel *titleLabel() const { return m_title; }
    ElidedLabel *valueLabel() const { return m_value; }
    ElidedLabel *hintLabel() const { return m_hint; }

    // "Title: figure, hint", as the card is said.
    QString spokenText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class FigureStrip;
    void setSizes(qreal titleSize, qreal valueSize);
    void recolour();
    void respeak();

    Look m_look;
    QColor m_accent;
    QColor m_text;
    bool m_valueInk = false;
    QString m_icon;
    IconTile *m_iconTile = nullptr;
    QLabel *m_title;
    ElidedLabel *m_value;
    ElidedLabel *m_hint;
};

// A row of figure cards (the indicators over a page) that folds into rows by the width it
// is given: the page's column rule says how many cards a row holds; a last row left short
// shares its width among its cards (or, with setShortRowFirst, the short row leads).
class FigureStrip : public QWidget {
    Q_OBJECT
public:
    explicit FigureStrip(QWidget *parent = nullptr);

    FigureCard *addFigure(const QString &title, const QColor &accent, FigureCard::Look look = FigureCard::Look::plain);
    FigureCard *figure(int index) const { return m_cards.at(index); }
    const QList<FigureCard *> &figures() const { return m_cards; }

    // Cards to a row for the strip's width; without a rule all stand in one row.
    void setColumnRule(std::function<int(int width)> rule);
    void setShortRowFirst(bool first);
    // Pixel sizes of every card's title and figure.
    void setTextSizes(qreal titleSize, qreal valueSize);
    int columns() const { return m_columns; }

signals:
    // The cards were laid out again in another number of columns.
    void arranged(int columns);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool force);

    QGridLayout *m_grid;
    QList<FigureCard *> m_cards;
    std::function<int(int)> m_rule;
    bool m_shortRowFirst = false;
    qreal m_titleSize = 12.5;
    qreal m_valueSize = 20;
    int m_columns = 0;
};
