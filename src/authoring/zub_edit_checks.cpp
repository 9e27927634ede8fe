// Value lists, limits, the version test of editing features, the questions
// around deleting and saving, the document pool folder and unique names.

#include "authoring/zub_edit_settings.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_list.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_draw_helpers.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

const QString Crlf = u"\r\n"_s;

bool Is(
    const QString &table, const QString &field, QStringView wantedTable, QStringView wantedField)
{
    return table == wantedTable && field == wantedField;
}

void AddOnce(QStringList &items, const QString &item)
{
    if (!items.contains(item))
        items.append(item);
}

// The folder with one separator at its end, and the parts made into a name.
void PrepareName(const QString &target, const QStringList &parts, QString &folder, QString &text)
{
    folder = IncludeTrailingBackslash(NormalizePath(target));
    QStringList trimmed;
    trimmed.reserve(parts.size());
    for (const QString &part : parts)
        trimmed.append(part.trimmed());
    text = FilterFileNameChars(JoinStrings(trimmed, u"_"_s));
}

} // namespace

// --- single-field editors ---------------------------------------------------------------

bool UsesValueListEditor(const QString &table, const QString &field)
{
    return Is(table, field, u"KATALOG", u"K_EBENE") || Is(table, field, u"POOL", u"P_SPRACH")
        || Is(table, field, u"ENUM", u"E_SHOWICON") || Is(table, field, u"POOL", u"P_USAGE");
}

bool ValueListIsSorted(const QString &table, const QString &field)
{
    return Is(table, field, u"KATALOG", u"K_EBENE");
}

void FillValueList(
    TZubConfig &config, const QString &table, const QString &field, QStringList &items)
{
    items.clear();
    if (!UsesValueListEditor(table, field))
        return;
    if (field == u"K_EBENE"_s) {
        const QStringList levels = config.GetStuecklistenNames(true);
        for (const QString &level : levels)
            AddOnce(items, level);
    } else if (field == u"P_USAGE"_s) {
        AddOnce(items, QString());
        AddOnce(items, u"3D"_s);
        AddOnce(items, u"PR"_s);
    } else if (field == u"P_SPRACH"_s) {
        AddOnce(items, u"--"_s);
        const QStringList languages = config.GetDataBaseLanguages();
        for (const QString &language : languages)
            AddOnce(items, language);
    } else if (field == u"E_SHOWICON"_s) {
        AddOnce(items, u"0"_s);
        AddOnce(items, u"1"_s);
        AddOnce(items, u"2"_s);
    }
}

QString ValueListText(const QString &value, const QString &table, const QString &field)
{
    if (value.isEmpty() && Is(table, field, u"POOL", u"P_SPRACH"))
        return u"--"_s;
    return value;
}

bool IsOrderDateField(const QString &table, const QString &field)
{
    return Is(table, field, u"BEST_H", u"B_DATUM") || Is(table, field, u"BEST_H", u"B_BDATUM");
}

// --- limits and widths -------------------------------------------------------------------

int GetSelectLimit(TZubConfig &config)
{
    return config.ReadInteger(EditKeys::SelectLimit, 10000);
}

int GetMinDefColWidth(TZubConfig &config)
{
    return config.ReadInteger(EditKeys::MinDefColWidth, 1);
}

int GetMaxDefColWidth(TZubConfig &config)
{
    return config.ReadInteger(EditKeys::MaxDefColWidth, 30);
}

bool IsPageNumberAutomatic(TZubConfig &config)
{
    return config.ReadBool(EditKeys::PageNumberAutomatic, true);
}

int TextWidthForChars(QPainter &painter, const QFont &font, int n)
{
    return int(std::lround(n * GetCharWidth(painter, font))) + 3;
}

// --- database version of editing features --------------------------------------

bool CheckDatabaseVersion(TZubDbsBase &database, const QString &minVersion, QString &message)
{
    message.clear();
    try {
        TZubConfig &config = database.GetConfig();
        if (!config.HasConfigFile())
            return false;
        const double wanted = StrToFloatDot(minVersion);
        if (CompareDatabaseVersions(config.GetDatabaseVersion(), wanted) >= 0)
            return true;
        message = WideFormat(
            TranslateW(u"!!Funktionalität erst ab Datenbankversion %s möglich!"_s), { minVersion });
    } catch (const std::exception &) {
        // without a configuration the feature is simply not available
    }
    return false;
}

bool CheckDatabaseVersion(TZubDbsBase &database, QString &message)
{
    return CheckDatabaseVersion(database, QString(), message);
}

bool CheckDatabaseVersion40(TZubDbsBase &database, QString &message)
{
    return CheckDatabaseVersion(database, u"4.0"_s, message);
}

// --- confirmations and messages ------------------------------------------------------

void ShowUsageLoadCancelled()
{
    NotifyUser(TranslateW(u"!!Das Laden der Verwendung wurde vom Benutzer abgebrochen."_s) + Crlf
            + TranslateW(u"!!Die berechneten Mengen sind möglicherweise nicht korrekt."_s),
        mtWarning);
}

bool AskDeleteDespiteUsage()
{
    const QString text
        = TranslateW(
              u"!!Sie haben auch Datensätze ausgewählt, die noch woanders verwendet werden."_s)
        + Crlf + TranslateW(u"!!Diese werden nicht gelöscht."_s) + Crlf
        + TranslateW(u"!!Wollen Sie das Löschen fortsetzen?"_s);
    return AskUser(text, mtWarning, mbYesNo) == mrYes;
}

void ShowCannotDeleteInUse()
{
    NotifyUser(
        TranslateW(
            u"!!Der Datensatz kann nicht gelöscht werden, da er noch woanders verwendet wird."_s),
        mtInformation);
}

int AskSaveTooLongFields(const QString &fieldList)
{
    const QString text
        = TranslateW(u"!!Folgende Felder sind zu lang und werden beim Speichern gekürzt:"_s)
        + fieldList + Crlf + TranslateW(u"!!Wollen Sie trotzdem speichern?"_s);
    return AskUser(text, mtWarning, mbYesNoCancel);
}

// --- the document pool and numbers ---------------------------------------------------

bool CheckDocumentPoolFolder(TZubDbsBase &database, bool showMessages)
{
    const QString folder = database.GetConfig().GetPdfPath();
    QString problem;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        problem = TranslateW(u"!!Verzeichnis für Dokumentenpool fehlt."_s);
    else if (!IsDirectoryWritableByFile(folder))
        problem = TranslateW(u"!!Verzeichnis für Dokumentenpool ist schreibgeschützt."_s);
    if (problem.isEmpty())
        return true;
    if (showMessages)
        NotifyUser(problem + Crlf + folder, mtError);
    return false;
}

QString FitSuffixToWidth(const QString &text, const QString &suffix, int width)
{
    if (text.size() + suffix.size() <= width)
        return text + suffix;
    const qsizetype room = std::max<qsizetype>(0, width - suffix.size());
    return text.left(room) + suffix;
}

bool FindAssemblyOfMaterial(TZubDbsBase &database, const QString &matnr, const QString &mver,
    QString &vari, QString &ver, QString &level, TZubRecord *record)
{
    TZubRecords rows;
    database.ReadRecordsIgnoreCase(rows, u"KATALOG"_s, false, { matnr, mver, u"00000"_s },
        { u"K_MATNR"_s, u"K_MVER"_s, u"K_LFDNR"_s });
    if (rows.Count() == 0)
        return false;
    const TZubRecord &first = *rows.GetRecord(0);
    vari = first.ValueOrEmpty(u"K_VARI"_s);
    ver = first.ValueOrEmpty(u"K_VER"_s);
    level = first.ValueOrEmpty(u"K_EBENE"_s);
    if (record)
        record->Assign(first);
    return true;
}

// --- unique names -----------------------------------------------------------------

QString MakeUniqueFileName(
    const QString &target, const QString &ext, const QStringList &parts, bool checkSen)
{
    QString folder;
    QString text;
    PrepareName(target, parts, folder, text);
    if (text.isEmpty())
        return QFileInfo(MakeRandomFileName(NormalizePath(folder), ext)).fileName();
    const auto taken = [&](const QString &base) {
        return QFileInfo::exists(folder + base + u'.' + ext)
            || (checkSen && QFileInfo::exists(folder + base + u".sen"_s));
    };
    QString base = text;
    for (int counter = 1; taken(base); ++counter)
        base = text + u'(' + QString::number(counter) + u')';
    return base + u'.' + ext;
}

QString MakeUniqueDirName(const QString &target, const QStringList &parts)
{
    QString folder;
    QString text;
    PrepareName(target, parts, folder, text);
    QString name = text;
    for (int counter = 1; QFileInfo(folder + name).isDir(); ++counter)
        name = text + u'(' + QString::number(counter) + u')';
    return name;
}

// --- edit-wide settings -----------------------------------------------------------------

TKeldmarEditGlobals &EditGlobals()
{
    static TKeldmarEditGlobals globals;
    return globals;
}
