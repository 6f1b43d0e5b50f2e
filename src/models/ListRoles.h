#pragma once
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <Qt>

// Item data roles that every record list model answers where they apply, so that the
// shared delegates, proxies and views of the list kit read any list the same way.
namespace ListRoles {

enum Role {
    // The record's stable key (text): a reload keeps selection and focus on it.
    RowKey = Qt::UserRole + 1,
    // What the column sorts by (a number or text).
    Sort,
    // The row's text for a local search (the same in every column); the filter proxy
    // looks for the search in it without regard to letter case.
    Filter,
    // A status pill: its word and its tone (::Tone, one of the five a status has); the look
    // of each tone is the theme's, never the model's.
    PillText,
    PillTone,
    // The quieter text after a cell's main text ("(Female, 41 yrs)").
    Detail,
    // The chips of a cell (QStringList).
    Chips,
    // The keys of the filter chips the row belongs to (QStringList): the chip "all" (or
    // none) lets every row through, any other only the rows that name it.
    ChipKeys,
    // The tone (::Tone) of a cell's text or of its second line, where it is not the quiet
    // default or the table's own.
    Tone,
    DetailTone,
    // Whether a cell's text stands for a value still to come ("Pending"): drawn plain,
    // slanted and quiet.
    Muted,
    // True (in every column) for a row whose record came without a usable id
    // (models/RecordId): no action that writes to the record applies to it.
    NoId,
};

} // namespace ListRoles

// A list model that keeps each row's search text and chip keys (what ListRoles::Filter and
// ListRoles::ChipKeys answer in its first column) for as long as the row's record stays the
// same, so a filter over thousands of rows reads them rather than building them again.
class ListRowTexts {
public:
    virtual const QString &filterTextAt(int row) const = 0;
    virtual const QStringList &chipKeysAt(int row) const = 0;

protected:
    ~ListRowTexts() = default;
};

// What a colour says, not the colour (the value of ListRoles::Tone, DetailTone and
// PillTone): the theme and the style sheet paint each tone. The first five are a status's: a
// pill has their colours, and a text in one of them its pill's text colour. The rest say
// what a name or a figure of a table is: the accent of the page, a link-like name, a gain, a
// loss or owed, a quiet figure, the brand's own colour (what a row records), the muted text
// of a row's number.
enum class Tone { neutral, success, warning, danger, info, accent, link, gain, loss, quiet, brand, muted };

Q_DECLARE_METATYPE(Tone)
