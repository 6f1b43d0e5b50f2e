#pragma once
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

// The form a search and the texts it is looked for in are compared in: case-folded, so that
// any letter case (a final sigma, a micro sign, a capital with a dot) matches as
// Qt::CaseInsensitive matches it. Every route to a list's search folds with this.
inline QString searchFolded(const QString &text) { return text.toCaseFolded(); }

// Whether each row of a list holds the search typed, letter case aside: a row holds it when
// any of its `Texts` texts does. A keystroke over thousands of rows then does as little as
// it can. The search is folded once per keystroke, and each row's texts once (beside the
// texts they were folded from, to know they are still the row's). Each row also keeps what
// its texts said of the last two searches that read it, and the searches of the last few
// keystrokes are kept: the same search again (typed back after a backspace, or after the
// field was cleared) needs no look at the row, nor does a longer search holding one the row
// did not hold, nor a shorter one within one it held.
template <int Texts>
class SearchVerdicts {
public:
    using RowTexts = std::array<const QString *, Texts>;

    // A new search (not empty when rows are asked about it).
    void setSearch(const QString &search)
    {
        // Each search is numbered; the folded texts of the last few are kept by number.
        ++m_number;
        m_search = searchFolded(search);
        m_recent[m_number % kRecent] = m_search;
        // How each kept search stands to this one, worked out once rather than once a row.
        for (int number = std::max(1, m_number - kRecent + 1); number <= m_number; ++number) {
            const QString &was = m_recent[number % kRecent];
            m_relation[number % kRecent] = was == m_search                             ? Relation::same
                                           : !was.isEmpty() && m_search.contains(was) ? Relation::holdsIt
                                           : was.contains(m_search)                   ? Relation::within
                                                                                      : Relation::none;
        }
    }
    // Rows of another source: what was kept of the last one goes.
    void clear() { m_rows.clear(); }

    // Whether row `row` of `rowCount`, whose texts are `texts` as the source keeps them,
    // holds the search. The source keeps a row's texts until the row changes.
    bool holds(int row, int rowCount, const RowTexts &texts) const
    {
        Row &kept = keptRow(row, rowCount, texts);
        std::optional<bool> settled;
        int same = -1;
        for (int i = 0; i < 2; ++i) {
            const Verdict &v = kept.verdicts[i];
            if (v.search == m_number)
                return v.held;
            if (settled)
                continue;
            switch (relationOf(v.search)) {
            case Relation::same:
                settled = v.held;
                same = i;
                break;
            case Relation::holdsIt:
                if (!v.held)
                    settled = false;
                break;
            case Relation::within:
                if (v.held)
                    settled = true;
                break;
            case Relation::none:
                break;
            }
        }
        const bool held = settled ? *settled : std::any_of(kept.folded.cbegin(), kept.folded.cend(), [this](const QString &t) {
            return t.contains(m_search);
        });
        // Kept in place of the same search's verdict, else of the older one.
        const int slot = same >= 0 ? same : kept.verdicts[0].search < kept.verdicts[1].search ? 0 : 1;
        kept.verdicts[slot] = {m_number, held};
        return held;
    }

private:
    static constexpr int kRecent = 16;
    // How a kept search stands to the current one: the same text, held in it (a row that
    // did not hold it holds no longer search), holding it (a row that held it holds a
    // shorter one within it), or neither (or no longer kept).
    enum class Relation : quint8 { none, same, holdsIt, within };
    struct Verdict {
        int search = -1;
        bool held = false;
    };
    struct Row {
        std::array<QString, Texts> from;
        std::array<QString, Texts> folded;
        std::array<Verdict, 2> verdicts;
    };

    Relation relationOf(int number) const
    {
        return number > 0 && number <= m_number && number > m_number - kRecent ? m_relation[number % kRecent] : Relation::none;
    }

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
            kept.verdicts = {};
        }
        return kept;
    }

    QString m_search;
    // The folded texts of the last few searches, and how each stands to the current one.
    std::array<QString, kRecent> m_recent;
    std::array<Relation, kRecent> m_relation{};
    int m_number = 0;
    mutable QList<Row> m_rows;
};
