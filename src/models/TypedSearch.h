#pragma once
#include <QString>

// A list's search as typed. The list's filter trims what it looks for; a search with a blank
// at either end must still match it, so a model keeps the typed text and offers no search
// text for a row that text does not match.
class TypedSearch {
public:
    // Takes the text; whether the rows' search texts may change with it (a blank at an end
    // now or before).
    bool set(const QString &text)
    {
        const bool blanksBefore = hasBlanks();
        m_text = text;
        return blanksBefore || hasBlanks();
    }
    const QString &text() const { return m_text; }
    bool hasBlanks() const { return !m_text.isEmpty() && (m_text.front().isSpace() || m_text.back().isSpace()); }

private:
    QString m_text;
};
