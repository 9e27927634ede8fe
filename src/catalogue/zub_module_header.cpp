/*
 * Builds the heading text of a module from the template configured for its level, replacing
 * numbered placeholders with values. BuildModuleHeader reads the module's head record, splits the
 * template's entries into table columns and functions, fetches the column texts through the
 * database and the display object, and puts them in before the function values. The other
 * functions wrap it: they choose the first or second heading, join the result into one line, or
 * give a default text when the module has no head record.
 */
#include "catalogue/zub_module_header.h"

#include "catalogue/zub_catalogue_lookup.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs.h"
#include "model/zub_navigation_path.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/text/zub_string_utils.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// One function entry of a heading.
struct THeaderFunction {
    QString Placeholder;
    QString Table;
    QString Field;
    // Stays empty until the column values are in the heading; only then is it resolved.
    QString Value;
};

QString ResolveHeaderFunction(const THeaderFunction &function, IZubHeaderPlugins *plugins,
    const TNavigationPath &path, const QString &module, const QString &version,
    const QString &sheet, const QString &pageNumber, const QString &pageCount,
    const QString &valuesLanguage, const QString &headingLanguage)
{
    // The table name FUNCTION is answered here and never reaches the plug-ins; a field other than
    // the two page fields gives an empty text. Every other entry goes to the plug-ins, including
    // one without a dot, whose table and field are both empty.
    if (function.Table == u"FUNCTION"_s) {
        if (function.Field == u"PageNr"_s)
            return pageNumber;
        if (function.Field == u"PageCount"_s)
            return pageCount;
        return QString();
    }
    if (!plugins)
        return QString();
    return plugins->GetHeaderFunctionValue(function.Table, function.Field, path, headingLanguage,
        valuesLanguage, sheet, version, module);
}

} // namespace

QString BuildModuleHeader(TZubDbs &database, TVisObject &vis, IZubHeaderPlugins *plugins,
    const TNavigationPath &path, const QString &module, const QString &version,
    const QString &sheet, const QString &pageNumber, const QString &pageCount,
    const QString &valuesLanguage, const QString &headingLanguage, bool secondHeading,
    bool fallback)
{
    TZubConfig &config = database.GetConfig();
    const IRefStuecklistenDescription levels = config.GetStuecklistenDescriptionRef();

    TZubRecord head;
    // Module and version each fill two key fields, so the row found is the one in which K_VARI
    // equals K_SACH and K_VER equals K_SVER, the module's entry for itself. Without it the heading
    // is empty, even the built-in one.
    if (!database.ReadRecord(head, u"KATALOG"_s, { module, version, module, version },
            { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s })
        || head.FieldCount() == 0)
        return QString();

    const TEbenenDaten *level
        = levels->GetDescription()->GetEbeneOrStandard(head.ValueOrEmpty(u"K_EBENE"_s));
    TStuecklistenFelder layout;
    QStringList placeholders;
    std::vector<THeaderFunction> functions;
    QString heading;
    // Without a level the heading stays empty, and the first heading then takes the built-in form
    // below.
    if (level) {
        const QStringList &entries = secondHeading ? level->HeadingFields2 : level->HeadingFields;
        const TZubMultiSprache &text = secondHeading ? level->HeadingText2 : level->HeadingText;
        const IRefZubDataBaseDescription dictionary = config.GetDataBaseDescriptionRef();
        // The number follows the position in the configured list, whichever group the entry joins.
        // With MAT.M_MATNR, FUNCTION.PageNr and MAT.M_TEXTNR, the columns get %1 and %3 and the
        // function gets %2.
        for (int n = 1; n <= entries.size(); ++n) {
            const QString &entry = entries.at(n - 1);
            const qsizetype dot = entry.indexOf(u'.');
            const QString table = dot < 0 ? QString() : entry.left(dot);
            const QString field = dot < 0 ? QString() : entry.mid(dot + 1);
            const QString placeholder = u'%' + QString::number(n);
            // Only a table known to the data dictionary makes a column. layout and placeholders
            // grow together, because the values are later matched to their placeholders by index.
            if (!table.isEmpty() && dictionary->GetDescription()->HasTable(table)) {
                auto column = std::make_unique<TStuecklistenFeld>();
                column->SetName(entry);
                layout.Add(std::move(column));
                placeholders.append(placeholder);
            } else {
                functions.push_back({ placeholder, table, field, QString() });
            }
        }
        config.CompleteStuecklistenFelder(layout);
        // An empty heading language means the viewer's language; valuesLanguage is passed on as it
        // is.
        heading = text.GetText(
            headingLanguage.isEmpty() ? config.GetViewerLanguage() : headingLanguage);
    }
    // Only the first heading has this built-in form; a second heading without text stays empty.
    // Number 4711 with the text Pumpe gives "4711 (Pumpe)". The configured columns are discarded
    // so that the values line up with the two new placeholders.
    if (heading.isEmpty() && !secondHeading) {
        heading = u"%1 (%2)"_s;
        layout.Clear();
        placeholders.clear();
        auto number = std::make_unique<TStuecklistenFeld>();
        number->SetName(u"MAT.M_MATNR"_s);
        layout.Add(std::move(number));
        auto text = std::make_unique<TStuecklistenFeld>();
        text->SetName(u"MAT.M_TEXTNR"_s);
        // CompleteStuecklistenFelder has already run and does not see this column, so the flag is
        // set by hand.
        text->MultiLanguage = true;
        layout.Add(std::move(text));
        placeholders = { u"%1"_s, u"%2"_s };
    }

    QStringList values;
    // An empty sheet is handed over as a null pointer, not as an empty text.
    const QString *sheetArgument = sheet.isEmpty() ? nullptr : &sheet;
    database.GetPartsListRowTexts(values, valuesLanguage, QString(), &head, nullptr, plugins,
        fallback, sheetArgument, module, version, head.ValueOrEmpty(u"K_LFDNR"_s), layout);
    // Value i belongs to column i; the column's table and field decide how the raw text is
    // displayed.
    for (int i = 0; i < values.size() && i < layout.Count(); ++i) {
        const TStuecklistenFeld *column = layout.GetFeld(i);
        values[i] = vis.GetFieldDisplayText(
            column->GetTableName(), column->GetFieldName(), values.at(i), valuesLanguage);
    }

    // the highest placeholders first, so that "%1" does not eat into "%10"
    QString result = heading;
    // With fewer values than placeholders, the surplus placeholders are not replaced here and stay
    // in the text.
    for (qsizetype i = qMin(placeholders.size(), values.size()) - 1; i >= 0; --i)
        result = ReplaceAll(result, placeholders.at(i), values.at(i));
    for (THeaderFunction &function : functions)
        function.Value = ResolveHeaderFunction(function, plugins, path, module, version, sheet,
            pageNumber, pageCount, valuesLanguage, headingLanguage);
    // The entries were added with rising numbers, so the reverse walk again starts at the highest.
    for (auto it = functions.rbegin(); it != functions.rend(); ++it)
        result = ReplaceAll(result, it->Placeholder, it->Value);
    return result;
}

QString GetModuleHeader(TZubDbs &database, TVisObject &vis, IZubHeaderPlugins *plugins,
    const TNavigationPath &path, const QString &module, const QString &version,
    const QString &valuesLanguage, const QString &headingLanguage, bool fallback)
{
    // Sheet and page texts are empty here, so a page function in the first heading is replaced by
    // nothing.
    return BuildModuleHeader(database, vis, plugins, path, module, version, QString(), QString(),
        QString(), valuesLanguage, headingLanguage, false, fallback);
}

QString GetModuleHeaderWithPages(TZubDbs &database, TVisObject &vis, IZubHeaderPlugins *plugins,
    const TNavigationPath &path, const QString &module, const QString &version,
    const QString &sheet, const QString &pageNumber, const QString &pageCount,
    const QString &valuesLanguage, const QString &headingLanguage, bool fallback)
{
    // Takes the second heading, so the result is empty when the level defines no text for it.
    return BuildModuleHeader(database, vis, plugins, path, module, version, sheet, pageNumber,
        pageCount, valuesLanguage, headingLanguage, true, fallback);
}

QString GetModuleHeaderOneLine(TZubDbs &database, TVisObject &vis, IZubHeaderPlugins *plugins,
    const TNavigationPath &path, const QString &module, const QString &version,
    const QString &valuesLanguage, const QString &headingLanguage, bool fallback)
{
    QString text = GetModuleHeader(
        database, vis, plugins, path, module, version, valuesLanguage, headingLanguage, fallback);
    // The pair has to go first, or a Windows line end would leave two spaces instead of one.
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Version comes before module here, the reverse of the other functions; both are QString, so the
// compiler does not notice swapped arguments.
QString GetModuleHeaderIfPresent(TZubDbs &database, TVisObject &vis, IZubHeaderPlugins *plugins,
    const TNavigationPath &path, const QString &valuesLanguage, const QString &headingLanguage,
    bool fallback, const QString &defaultText, const QString &version, const QString &module)
{
    if (NamesNoModule(module, version))
        return defaultText;
    TZubRecord head;
    // The record serves only as a test that the module exists; BuildModuleHeader reads the head
    // again itself. The default text does not replace a heading that turns out empty.
    if (!database.ReadModuleHeadRecord(head, module, version))
        return defaultText;
    return GetModuleHeaderOneLine(
        database, vis, plugins, path, module, version, valuesLanguage, headingLanguage, fallback);
}
