/*
 * Supplies the patient directory's cells, titles, row keys and search texts on top of
 * DirectoryTableModel. Cell wording comes from PatientRules, so the table and other users of those
 * functions show a patient alike. The search texts are built on first request and kept until a
 * signal tells that rows changed.
 */
#include "models/PatientsTableModel.h"

#include "models/ListRoles.h"
#include "models/PatientRules.h"

PatientsTableModel::PatientsTableModel(QObject *parent) : DirectoryTableModel<PatientItem>(parent)
{
    // searchText() by itself notices only a changed row count. An edit or a reordering keeps the
    // count, so without these connections a search would go on matching old names. Made in the
    // constructor, they run before the slots of proxies and views connected later, which then read
    // fresh texts.
    const auto forget = [this] { m_searchTexts.clear(); };
    connect(this, &QAbstractItemModel::modelReset, this, forget);
    connect(this, &QAbstractItemModel::rowsInserted, this, forget);
    connect(this, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(this, &QAbstractItemModel::layoutChanged, this, forget);
    connect(this, &QAbstractItemModel::dataChanged, this, forget);
}

QString PatientsTableModel::keyOf(const PatientItem &patient) const
{
    // The server's key comes first because it stays the same when the name or phone is edited.
    if (const std::optional<QString> key = patient.serverKey())
        return *key;
    // The line breaks keep the three parts apart, so that "ab" with "c" does not give the same key
    // as "a" with "bc".
    return RecordId::noIdKey(patient.patientIdStr.value_or(QString()) + QLatin1Char('\n') + patient.name + QLatin1Char('\n')
                             + patient.phone);
}

QString PatientsTableModel::searchText(int row) const
{
    // One request rebuilds the texts of all rows, in row order; later requests only index into
    // them. The row must exist, as at() does not check it for the caller.
    if (m_searchTexts.size() != rows().size()) {
        m_searchTexts.clear();
        m_searchTexts.reserve(rows().size());
        // One field a line, so a search never matches across two of them.
        for (const PatientItem &p : rows())
            m_searchTexts << p.name + QLatin1Char('\n') + p.patientIdStr.value_or(QString()) + QLatin1Char('\n') + p.phone;
    }
    return m_searchTexts.at(row);
}

// A table has no child rows, so a valid parent has no columns.
int PatientsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QStringList PatientsTableModel::columnTitles() const
{
    // The titles stand in the order of the Column enum; a column added there needs its title at
    // the same place here.
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("PATIENT ID"), QStringLiteral("PATIENT NAME"),
                                    QStringLiteral("AGE / GENDER"), QStringLiteral("PHONE"), QStringLiteral("TOTAL VISITS"),
                                    QStringLiteral("REGISTERED ON"), QStringLiteral("ACTIONS")};
    return titles;
}

Qt::Alignment PatientsTableModel::titleAlignment(int column) const
{
    return column == Position || column == Visits || column == Actions ? Qt::AlignHCenter : Qt::AlignLeft;
}

// Compares the stored fields, not the displayed ones, so typing "---" does not find patients
// merely because a missing value is shown that way.
bool PatientsTableModel::matchesTyped(const PatientItem &p, const QString &typed) const
{
    // The name and display id in any letter case, the phone as typed.
    return p.name.contains(typed, Qt::CaseInsensitive) || p.patientIdStr.value_or(QString()).contains(typed, Qt::CaseInsensitive)
        || p.phone.contains(typed);
}

QVariant PatientsTableModel::cell(const PatientItem &p, const QModelIndex &index, int role) const
{
    // Screen readers get the same words as the display. Other roles yield an empty value, except
    // the pill roles of the visits column.
    const bool text = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    switch (index.column()) {
    case PatientId:
        return text ? QVariant(PatientRules::idText(p)) : QVariant();
    case Name:
        return text ? QVariant(PatientRules::nameText(p)) : QVariant();
    case AgeGender:
        return text ? QVariant(PatientRules::ageGender(p)) : QVariant();
    case Phone:
        return text ? QVariant(p.phone.isEmpty() ? QStringLiteral("---") : p.phone) : QVariant();
    case Visits:
        if (text || role == ListRoles::PillText)
            return PatientRules::visitsPill(p);
        if (role == ListRoles::PillTone)
            return QVariant::fromValue(Tone::info);
        return {};
    case Registered:
        return text ? QVariant(PatientRules::registeredOn(p.createdAt)) : QVariant();
    case Actions:
        // Edit and Delete are named only when the server's key can address the record; otherwise
        // the badge text takes their place.
        if (!p.hasServerKey())
            return text ? QVariant(QStringLiteral("View, History; ") + RecordId::kBadge) : QVariant();
        return text ? QVariant(QStringLiteral("View, History, Edit, Delete")) : QVariant();
    // The position column ends here too: this function gives it no value.
    default:
        return {};
    }
}
