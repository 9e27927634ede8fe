/*
 * Tells whether a part has predecessors or successors in HISTORY, and under which version of its
 * number they can be found. A row there links an old number and version to a new pair, so a search
 * by the new pair leads back and one by the old pair leads forward. HasHistory puts the configured
 * options on top of HasOlderParts, and HistoryVersionOf tries it on one version after another.
 */
#include "relatedinfo/zub_part_history.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_record.h"

#include <QSet>

#include <utility>

using namespace Qt::StringLiterals;

namespace
{

bool ReadOption(TZubConfig &config, QStringView option, bool defaultValue)
{
    // The two parts are joined without a separator.
    return config.ReadBool(PartHistory::PageKey.toString() + option.toString(), defaultValue);
}

} // namespace

void PartHistory::ReadRows(TZubDbsBase &database, QStringView numberField,
    QStringView versionField, const QString &number, const QString &version, TZubRecords &rows)
{
    database.ReadRecords(rows, ZubTable::HISTORY.toString(), { number, version },
        { numberField.toString(), versionField.toString() });
}

void RemoveBackRows(TZubRecords &rows)
{
    const QString field = PartHistory::CountsBack.toString();
    // Runs backwards so that a deletion does not shift the rows still to be checked.
    for (int i = rows.Count() - 1; i >= 0; --i) {
        const TZubField *flag = rows.GetRecord(i)->FieldByName(field);
        // Only a flag that is present and false removes the row; a row without the field stays.
        if (flag != nullptr && !flag->AsBoolean())
            rows.Delete(i);
    }
}

bool IsHistoryPageEnabled(TZubConfig &config)
{
    return config.ReadAttributeBool(PartHistory::PageKey.toString(), u"Visible"_s, true);
}

bool HasOlderParts(TZubDbsBase &database, const QString &number, const QString &version,
    bool &unique, bool checkUnique)
{
    // Stays true when checkUnique is false, so it means something only after a check.
    unique = true;
    const auto olderRows = [&database](const QString &n, const QString &v, TZubRecords &rows) {
        PartHistory::ReadRows(database, PartHistory::NewNumber, PartHistory::NewVersion, n, v, rows);
        RemoveBackRows(rows);
    };
    TZubRecords rows;
    olderRows(number, version, rows);
    const bool result = rows.Count() > 0;
    if (!checkUnique)
        return result;
    // follow the single predecessors back; a part passed before ends the walk
    QSet<std::pair<QString, QString>> passed { { number, version } };
    // With C from B and B from A, the walk reads B, then A, then no row: unique. Two predecessors
    // at any step end it as not unique; a loop ends it with one row left and still counts as
    // unique.
    while (rows.Count() == 1) {
        const TZubRecord &row = *rows.GetRecord(0);
        // Copied out first, because olderRows refills rows and the reference to row would no
        // longer hold.
        std::pair<QString, QString> older { row.ValueOrEmpty(PartHistory::OldNumber.toString()),
            row.ValueOrEmpty(PartHistory::OldVersion.toString()) };
        if (passed.contains(older))
            break;
        passed.insert(older);
        olderRows(older.first, older.second, rows);
    }
    if (rows.Count() > 1)
        unique = false;
    return result;
}

bool HasHistory(TZubDbsBase &database, const QString &number, const QString &version,
    bool older, bool newer)
{
    TZubConfig &config = database.GetConfig();
    bool result = false;
    if (older && ReadOption(config, PartHistory::ShowOlderPartsOption, true)) {
        const bool checkUnique = ReadOption(config, PartHistory::BackChainUniqueOption, false);
        bool unique = true;
        result = HasOlderParts(database, number, version, unique, checkUnique);
        // A branching chain hides the older side only; the newer side can still give true.
        if (checkUnique && !unique)
            result = false;
    }
    if (newer && !result && ReadOption(config, PartHistory::ShowNewerPartsOption, false)) {
        result = database.RecordExists(ZubTable::HISTORY.toString(),
            { PartHistory::OldNumber.toString(), PartHistory::OldVersion.toString() },
            { number, version });
    }
    return result;
}

bool HasConfiguredHistory(TZubDbsBase &database, const QString &number, const QString &version)
{
    TZubConfig &config = database.GetConfig();
    return HasHistory(database, number, version,
        ReadOption(config, PartHistory::ShowOlderPartsOption, true),
        ReadOption(config, PartHistory::ShowNewerPartsOption, false));
}

QString HistoryVersionOf(TZubDbsBase &database, const QString &number, bool older)
{
    TZubRecords rows;
    // Looking for older parts, the given number is on the new side of the row, and the other way
    // round.
    const QStringView numberField = older ? PartHistory::NewNumber : PartHistory::OldNumber;
    const QString versionField
        = (older ? PartHistory::NewVersion : PartHistory::OldVersion).toString();
    database.ReadRecords(rows, ZubTable::HISTORY.toString(), { number }, { numberField.toString() });
    QStringList versions;
    for (int i = 0; i < rows.Count(); ++i) {
        const QString version = rows.GetRecord(i)->ValueOrEmpty(versionField);
        // One row without a version ends the search at once with an empty result, whatever the
        // other rows hold.
        if (version.isEmpty())
            return QString();
        if (!versions.contains(version))
            versions.append(version);
    }
    // Sorted as texts, "10" comes before "2"; the first version that passes is returned.
    versions.sort();
    for (const QString &version : std::as_const(versions)) {
        if (HasHistory(database, number, version, older, !older))
            return version;
    }
    return QString();
}
