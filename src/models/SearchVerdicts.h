#pragma once
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <utility>

// The form a search and the texts it is looked for in are compared in: case-folded, so that
// any letter case (a final sigma, a micro sign, a capital with a dot) matches as
// Qt::CaseInsensitive matches it. Every route to a list's search folds with this.
inline QString searchFolded(const QString &text) { return text.toCaseFolded(); }

// Whether each row of a list holds the search typed, letter case aside: a row holds it when
// any of its `Texts` texts does. A keystroke over thousands of rows then does as little as
// it can. The search is folded once per keystroke, and each row's texts once (beside the
// texts they were folded from, to know they are still the row's). Each row also keeps
// whether it held the search of the last pass that read it: the next keystroke, a longer
// search holding the last one (or a shorter one within it), needs to look only through the
// rows that held it (or did not).
template <int Texts>
class SearchVerdicts {
public:
    using RowTexts = std::array<const QString *, Texts>;

    // A new search (not empty when rows are asked about it).
    void setSearch(const QString &search)
    {
        // Each search is numbered, so the one before it is the number less one; its folded
        // text is kept for the next.
        ++m_number;
        m_last = std::exchange(m_search, searchFolded(search));
    }
    // Rows of another source: what was kept of the last one goes.
    void clear() { m_rows.clear(); }

    // Whether row `row` of `rowCount`, whose texts are `texts` as the source keeps them,
    // holds the search. The source keeps a row's texts until the row changes.
    bool holds(int row, int rowCount, const RowTexts &texts) const
    {
        Row &kept = keptRow(row, rowCount, texts);
        if (kept.verdictSearch == m_number)
            return kept.held;
        // What the texts said of the last search settles this one where one search holds
        // the other; an empty last search was not looked for.
        const bool readLast = kept.verdictSearch == m_number - 1;
        bool held;
        if (readLast && !m_last.isEmpty() && !kept.held && m_search.contains(m_last))
            held = false;
        else if (readLast && kept.held && m_last.contains(m_search))
            held = true;
        else
            held = std::any_of(kept.folded.cbegin(), kept.folded.cend(), [this](const QString &t) { return t.contains(m_search); });
        kept.verdictSearch = m_number;
        kept.held = held;
        return held;
    }

private:
    struct Row {
        std::array<QString, Texts> from;
        std::array<QString, Texts> folded;
        int verdictSearch = -1;
        bool held = false;
    };

    Row &keptRow(int row, int rowCount, const RowTexts &texts) const
    {
        if (row >= m_rows.size())
            m_rows.resize(std::max<qsizetype>(row + 1, rowCount));
        Row &kept = m_rows[row];
        // The copy held here keeps each text's buffer alive, so another text never comes at
        // the same address.
        bool same = true;
        for (int i = 0; i < Texts && same; ++i)
            same = kept.from[i].constData() == texts[i]->constData() && kept.from[i].size() == texts[i]->size();
        if (!same) {
            for (int i = 0; i < Texts; ++i) {
                kept.from[i] = *texts[i];
                kept.folded[i] = searchFolded(*texts[i]);
            }
            kept.verdictSearch = -1;
        }
        return kept;
    }

    QString m_search;
    QString m_last;
    int m_number = 0;
    mutable QList<Row> m_rows;
};
