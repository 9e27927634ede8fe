/*
 * Provides the shared steps of the searches, from the typed text to the check of a found value.
 * CollectSearchValue turns editor contents into parallel lists of fields and values. For a select,
 * AddRowFields adds the result columns and ties search fields to the aliases they received, and
 * AddAnyFieldConditions then builds the conditions from those names, so it has to run second.
 * FieldMatches tests a found value against the parallel lists. Around these stand the wildcard
 * rules, the tables of default fields and search pages, and the progress and event handling of
 * TZubBaseSearch.
 */
#include "search/zub_base_search.h"

#include "model/zub_catalogue_names.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_field_types.h"
#include "ui/zub_translate.h"
#include "catalogue/zub_sql_dbs_select.h"
#include "catalogue/zub_stored_forms.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/text/zub_string_utils.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace ZubNames;

bool HasLetters(const QString &text)
{
    // True as soon as one character differs between its upper and lower case: "12-34" has no
    // letters in this sense, "12a" has.
    return text.toUpper() != text.toLower();
}

namespace
{

const QString SBenenn = u"S_BENENN"_s;

bool HasWildcard(const QString &text)
{
    return text.contains(u'*') || text.contains(u'?');
}

// The field type the open database reports; false when it cannot tell.
bool ReportedType(TZubDbsBase &database, const QString &table, const QString &field, quint8 &type)
{
    int size = 0;
    bool caseInsensitive = false;
    // Callers also test for type 0, so the type means something only together with a true result.
    type = 0;
    if (table.isEmpty() || field.isEmpty())
        return false;
    // An exception counts as an unknown type, so building a select or checking a value goes on
    // with the general treatment.
    try {
        return database.GetFieldInfo(table, field, type, size, caseInsensitive, true);
    } catch (const std::exception &) {
        return false;
    }
}

// A join of that alias at a list position above 0.
bool HasJoinAfterFirst(const TSqlSelect &select, const QString &alias)
{
    for (int j = 1; j < select.Joins.Count(); ++j) {
        if (select.Joins.GetJoin(j)->Alias == alias)
            return true;
    }
    return false;
}

} // namespace

// --- wildcard settings ------------------------------------------------------------------

quint8 GetWildcardSettings(TZubConfig &config)
{
    const QString fast = u"DATABASE\\Suche\\SucheSchnell"_s;
    // An existing SucheSchnell key decides alone, and the single switches below are not read. Its
    // presence matters as well as its value: a stored false gives 15, while a missing key leads to
    // the switches, which are all off by default.
    if (config.KeyExists(fast))
        return config.ReadBool(fast, false) ? quint8(WildCardEnd | NoAutoWildCard) : quint8(15);
    const QString base = u"DATABASE\\Suche\\WildcardSettings\\"_s;
    quint8 flags = 0;
    if (config.ReadBool(base + u"WildCardStart"_s, false))
        flags |= WildCardStart;
    if (config.ReadBool(base + u"WildCardEnd"_s, false))
        flags |= WildCardEnd;
    if (config.ReadBool(base + u"NoAutoWildCard"_s, false))
        flags |= NoAutoWildCard;
    if (config.ReadBool(base + u"SpaceToWildCard"_s, false))
        flags |= SpaceToWildCard;
    return flags;
}

QString ApplyWildcardSettings(const QString &text, quint8 flags)
{
    QString result = text;
    // NoAutoWildCard only holds back the outer asterisks, and only when the user typed a wildcard.
    // With both outer flags set, "bolt" becomes "*bolt*"; with NoAutoWildCard added, "bo?t" stays
    // as it is.
    if (!((flags & NoAutoWildCard) && HasWildcard(text))) {
        if (flags & WildCardStart)
            result.prepend(u'*');
        if (flags & WildCardEnd)
            result.append(u'*');
    }
    // Spaces are replaced whether or not asterisks were added above, so "bo?t m8" becomes
    // "bo?t*m8" even under NoAutoWildCard.
    if (flags & SpaceToWildCard)
        result.replace(u' ', u'*');
    return result;
}

// --- constant tables --------------------------------------------------------------------

const std::vector<TDefFieldDef> &DefFieldDefs()
{
    // AddDefaultSearchFields goes through the rows from top to bottom, so their order is the order
    // of the fields. The two Catalog result rows name the same column and differ only in the last
    // flag, which marks the usage column.
    static const std::vector<TDefFieldDef> rows {
        { u"Catalog"_s, false, u"MAT"_s, u"M_TEXTNR"_s, false },
        { u"Catalog"_s, true, u"MAT"_s, u"M_TEXTNR"_s, false },
        { u"Catalog"_s, true, u"MAT"_s, u"M_TEXTNR"_s, true },
        { u"Substitution"_s, false, u"S_ITEMS"_s, u"SI_MATNR"_s, false },
        { u"Substitution"_s, true, u"MAT"_s, u"M_MATNR"_s, false },
        { u"Substitution"_s, true, u"MAT"_s, u"M_TEXTNR"_s, false },
    };
    return rows;
}

const std::vector<TSearchResultType> &SearchResultTypes()
{
    static const std::vector<TSearchResultType> rows {
        { u"ImgBauteil"_s, u"Catalog"_s, u"!!Bauteile gefunden"_s,
            u"DATABASE\\Suche\\CombinedSearch\\Catalog"_s, u"DATABASE\\Suchfelder"_s },
        { u"ImgDoku"_s, u"Documentation"_s, u"!!Textstellen gefunden"_s,
            u"DATABASE\\Suche\\CombinedSearch\\Documentation"_s, u"DATABASE\\SuchfelderDoku"_s },
        { u"ImgEDocu"_s, u"EDocu"_s, u"!!Bauteile gefunden"_s,
            u"DATABASE\\Suche\\CombinedSearch\\EDocu"_s, QString() },
        { u"ImgSubst"_s, u"Substitution"_s, u"!!Bauteile gefunden"_s,
            u"DATABASE\\Suche\\CombinedSearch\\Substitution"_s, u"DATABASE\\SuchfelderSubst"_s },
    };
    return rows;
}

const std::vector<TAvailSearchPageItem> &AvailSearchPages()
{
    static const std::vector<TAvailSearchPageItem> rows {
        { 3.0, QString(), true, u"Catalog"_s, u"!!Teilesuche"_s, u"!!&Suche im Teilekatalog"_s },
        { 3.0, u"VIEWER\\MitVolltextSuche"_s, true, u"Documentation"_s, u"!!Dokumentensuche"_s,
            u"!!&Suche in der Dokumentation"_s },
        { 4.8, QString(), false, u"EDocu"_s, u"!!Schaltplansuche"_s,
            u"!!&Suche in den Schaltplänen"_s },
        { 3.0, u"VIEWER\\MitKombiSuche"_s, true, u"Combined"_s, u"!!Kombinierte Suche"_s,
            u"!!&Kombinierte Suche"_s },
        { 5.1, QString(), false, u"Substitution"_s, u"!!Substitution"_s, u"!!Subs&titution"_s },
    };
    return rows;
}

bool IsSearchPageOffered(TZubConfig &config, const TAvailSearchPageItem &page)
{
    // The version is checked first, so a switch that is on cannot bring up a page the database is
    // too old for.
    if (config.GetDatabaseVersion() < page.MinVersion)
        return false;
    // A page with a switch depends on that alone: its ShownByDefault is not looked at, and a
    // missing key hides the page.
    if (!page.SwitchKey.isEmpty())
        return config.ReadBool(page.SwitchKey, false);
    return page.ShownByDefault;
}

void AddDefaultSearchFields(
    TZubConfig &config, TStuecklistenFelder &layout, const QString &kind, bool resultFields)
{
    // The layout is emptied before anything can fail, so without a data dictionary the caller gets
    // an empty layout and not its former fields.
    layout.Clear();
    const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    if (!dictionary)
        return;
    const QStringList languages = config.GetViewerLanguages(false);
    for (const TDefFieldDef &row : DefFieldDefs()) {
        if (row.Kind != kind || row.ResultField != resultFields)
            continue;
        // A field the dictionary does not know is left out, so the layout can be shorter than the
        // matching rows of the table.
        const TZubDataBaseField *field = dictionary->FindField(row.Table, row.Field);
        if (!field)
            continue;
        auto entry = std::make_unique<TStuecklistenFeld>();
        entry->SetName(row.Table + u'.' + row.Field);
        entry->Width = field->Size();
        // Both result columns of the Catalog kind are called MAT.M_TEXTNR; UsageKind is what
        // AddRowFields later tells them apart by.
        entry->UsageKind = row.UsageField ? 1 : 0;
        entry->MultiLanguage = field->MultiLanguage;
        field->GetCaptions(entry->Caption, languages);
        // a usage column shows the field of the assembly that holds the hit:
        // it is titled as the assembly, not as the hit's own field beside it
        if (row.UsageField) {
            for (const QString &language : languages)
                entry->Caption.SetText(language, TranslateW(u"!!Baugruppe"_s, language));
        }
        layout.Add(std::move(entry));
    }
}

// --- search fields ----------------------------------------------------------------------

void TSearchStuecklistenFeld::SetName(const QString &name)
{
    TStuecklistenFeld::SetName(name);
    // A new name drops the source name, so code that needs both must set SourceName after SetName,
    // as CopyFrom and AddRowFields do.
    SourceName.clear();
}

std::unique_ptr<TStuecklistenFeld> TSearchStuecklistenFeld::Clone() const
{
    // The copy keeps the derived type and its SourceName, also when it is made through a
    // TStuecklistenFeld pointer as in CollectSearchValue.
    return std::make_unique<TSearchStuecklistenFeld>(*this);
}

QString TSearchStuecklistenFeld::GetSourceTableName() const
{
    // The source is the column before AddRowFields renamed the field: with the name s1.S_BENENN
    // and the source name MAT.M_TEXTNR the result is MAT. A field that was not renamed is its own
    // source.
    return SourceName.isEmpty() ? GetTableName() : SourceName.section(u'.', 0, 0);
}

QString TSearchStuecklistenFeld::GetSourceFieldName() const
{
    if (SourceName.isEmpty())
        return GetFieldName();
    const qsizetype point = SourceName.indexOf(u'.');
    return point < 0 ? QString() : SourceName.mid(point + 1);
}

void TSearchStuecklistenFelder::CopyFrom(const TStuecklistenFelder &layout)
{
    // The list is emptied before the source is read, so the layout passed in must be a different
    // list.
    Clear();
    for (int i = 0; i < layout.Count(); ++i) {
        // Each entry is rebuilt as a search field, even when the source holds plain ones, so that
        // GetSearchFeld finds the derived type for all entries copied here.
        auto copy = std::make_unique<TSearchStuecklistenFeld>();
        copy->Assign(*layout.GetFeld(i));
        copy->SetName(layout.GetFeld(i)->Name());
        if (auto *search = dynamic_cast<const TSearchStuecklistenFeld *>(layout.GetFeld(i)))
            copy->SourceName = search->SourceName;
        Add(std::move(copy));
    }
}

TSearchStuecklistenFeld *TSearchStuecklistenFelder::GetSearchFeld(int index) const
{
    return dynamic_cast<TSearchStuecklistenFeld *>(GetFeld(index));
}

// --- TZubBaseSearch ---------------------------------------------------------------------

TZubBaseSearch::TZubBaseSearch(QObject *owner)
    : QObject(owner)
{
}

TZubBaseSearch::~TZubBaseSearch() = default;

void TZubBaseSearch::SetDatabase(TZubDbsBase *database)
{
    m_database = database;
}

void TZubBaseSearch::DoProgress(const QString &text, int a, int b)
{
    if (OnProgress)
        OnProgress(*this, text, a, b);
}

void TZubBaseSearch::LetWindowWork()
{
    // The timer is not valid before the first call, so that one always goes through; later calls
    // return at once until EventSliceMs have passed.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < EventSliceMs)
        return;
    if (OnWindowWork)
        OnWindowWork(*this);
    // This can run any pending handler in the middle of a search, so callers must expect state to
    // have changed afterwards. The timer starts after it, so time spent on events does not count
    // towards the next slice.
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

bool TZubBaseSearch::FieldMatches(const TStuecklistenFeld &field, const QString &foundValue,
    int index, const QStringList *values, const TStuecklistenFelder *fields)
{
    const auto matches = [&foundValue](const QString &mask) {
        return MatchesMask(foundValue, mask, mcIgnoreCase, false);
    };
    const QString table = field.GetTableName();
    const QString name = field.GetFieldName();
    // A disjunctive field accepts the found value when one of the values given for the same column
    // matches. The index plays no part here, since the same column can stand in the list several
    // times, once for each chosen value.
    if (field.SearchDisjunctive) {
        if (!values || !fields)
            return true;
        // Fields and values belong together by position; the loop ends with the shorter list.
        for (int i = 0; i < fields->Count() && i < values->size(); ++i) {
            const TStuecklistenFeld *other = fields->GetFeld(i);
            if (other->GetTableName() == table && other->GetFieldName() == name
                && matches(values->at(i)))
                return true;
        }
        return false;
    }
    quint8 type = 0;
    // An exact field of reported type 11 is compared as a whole: all values given for the column
    // are joined and must equal the found list. An unknown type or a missing list leads to the
    // mask comparison below.
    if (field.ExactSearch && m_database && ReportedType(*m_database, table, name, type)
        && type == 11 && values && fields) {
        QString wanted;
        for (int i = 0; i < fields->Count() && i < values->size(); ++i) {
            const TStuecklistenFeld *other = fields->GetFeld(i);
            if (other->GetTableName() != table || other->GetFieldName() != name)
                continue;
            QString value = values->at(i);
            // One asterisk is taken off each end, so "*<SOE>A</SOE>*" joins the wanted text as
            // "<SOE>A</SOE>". Both sides then pass through SoeSortedText to be compared in the
            // same form.
            if (HasWildcard(value)) {
                if (value.startsWith(u'*'))
                    value.remove(0, 1);
                if (value.endsWith(u'*'))
                    value.chop(1);
            }
            wanted += value;
        }
        return SoeSortedText(wanted, true) == SoeSortedText(foundValue, true);
    }
    // Without a value at this index the field does not match, unlike a disjunctive field without
    // lists, which accepts everything.
    if (!values || index < 0 || index >= values->size())
        return false;
    return matches(values->at(index));
}

// --- select building --------------------------------------------------------------------

void AddRowFields(TSqlDbsSelect &select, TZubDbsBase &database,
    const TStuecklistenFelder &rowFields, TSearchStuecklistenFelder *searchFields)
{
    for (int i = 0; i < rowFields.Count(); ++i) {
        const TStuecklistenFeld &field = *rowFields.GetFeld(i);
        QString alias;
        QString column;
        select.AddField(database, field.GetTableName(), field, QString(), alias, column);
        // AddField reports the alias and column it really selected. If they equal the field's own
        // name, the search fields already point to the right column and need no change.
        const QString selected = alias + u'.' + column;
        if (selected == field.Name() || !searchFields)
            continue;
        for (int s = 0; s < searchFields->Count(); ++s) {
            TSearchStuecklistenFeld *search = searchFields->GetSearchFeld(s);
            if (!search || search->Name() != field.Name())
                continue;
            // A usage column can have the same name as the hit's own column. Without this test a
            // search field for the hit could be tied to the column of the assembly.
            if (field.UsageKind != 0 && search->UsageKind == 0)
                continue;
            const QString former = search->Name();
            // If MAT.M_TEXTNR was selected as s1.S_BENENN, the search field takes that name and
            // keeps MAT.M_TEXTNR as its source. MultiLanguage is cleared because the new name
            // already points to the text column, so AddAnyFieldConditions compares it directly.
            search->SetName(selected);
            search->SourceName = former;
            search->MultiLanguage = false;
            // One row field renames at most one search field. A second search field of the same
            // name is left for a later row field.
            break;
        }
    }
}

void AddAnyFieldConditions(TSqlDbsSelect &select, TZubDbsBase &database, TVisObject *visObject,
    TSearchStuecklistenFelder &searchFields, const QStringList &words, const QString &language)
{
    const quint8 flags = GetWildcardSettings(database.GetConfig());
    auto *catalogue = qobject_cast<TZubDbs *>(&database);
    // Each word becomes one group joined by "and", with its fields joined by "or". For "bolt" and
    // "m8" with two fields, each word must be found in at least one field, but not necessarily in
    // the same one.
    for (const QString &word : words) {
        auto group = std::make_unique<TSqlCondition>();
        // The count starts again for each word, so all words are compared with the same text joins
        // s1, s2 and so on.
        int textJoin = 1;
        for (int f = 0; f < searchFields.Count(); ++f) {
            TSearchStuecklistenFeld *field = searchFields.GetSearchFeld(f);
            if (!field)
                continue;
            // An exact field is compared with the word as given, without added wildcards; the case
            // rule of the field still applies to it.
            QString value = field->ExactSearch ? word : ApplyWildcardSettings(word, flags);
            if (field->CharCase == 1)
                value = value.toUpper();
            else if (field->CharCase == 2)
                value = value.toLower();
            const QString table = field->GetTableName();
            const QString name = field->GetFieldName();
            auto condition = std::make_unique<TSqlCondition>();

            QStringList enumValues;
            bool isEnum = false;
            QString op = u"="_s;
            if (visObject && catalogue) {
                QString enumName;
                catalogue->GetFieldEnum(table + u'.' + name, enumName);
                if (!enumName.isEmpty()) {
                    isEnum = true;
                    // Enumeration texts are looked up with the plain word, not with the value that
                    // may have received wildcards or another case.
                    visObject->FindEnumTokensByText(enumValues, enumName, language, word);
                    quint8 type = 0;
                    // A field of type 11 is searched for single entries between SOE marks. Token A
                    // becomes "*<SOE>A</SOE>*" and is compared with "like", so it is found among
                    // several entries and does not match an entry AB.
                    if (ReportedType(database, table, name, type) && type == 11) {
                        op = u"like"_s;
                        for (QString &token : enumValues)
                            token = u"*<SOE>"_s + token + u"</SOE>*"_s;
                    }
                }
            }

            if (field->MultiLanguage) {
                const QString function = HasLetters(value) ? u"upper"_s : QString();
                const QString alias = u"s"_s + QString::number(textJoin);
                // The join s1, s2 and so on is used only if the select has it beyond the first
                // position. Otherwise the comparison goes to the table Sprache and the number does
                // not advance.
                const bool joined = HasJoinAfterFirst(select, alias);
                condition->AddFunctionComparison(QString(), function, joined ? alias : Sprache,
                    SBenenn, u"like"_s, function, value);
                if (joined)
                    ++textJoin;
            } else if (isEnum && !enumValues.isEmpty()) {
                for (const QString &token : std::as_const(enumValues))
                    condition->AddValueComparison(u"or"_s, table, name, op, token);
            } else if (isEnum) {
                // No enumeration text matches the word: a group that is never
                // true, so the word must be found in another field.
                QStringList keys;
                const IRefZubDataBaseDescription ref
                    = database.GetConfig().GetDataBaseDescriptionRef();
                if (const TZubDataBaseTable *described
                    = ref ? ref->GetDescription()->FindTable(table) : nullptr)
                    described->GetPrimaryKeyFields(keys);
                for (const QString &key : std::as_const(keys))
                    condition->AddValueComparison(u"and"_s, table, key, u"="_s, u"1"_s);
                // An empty condition would be dropped by the Count() test below. If this were the
                // only field, the word would then restrict nothing, and the search would return
                // rows that do not contain it.
                auto never = std::make_unique<TSqlSimpleCondition>();
                TSqlOperand one;
                one.SetValue(u"1"_s);
                TSqlOperand two;
                two.SetValue(u"2"_s);
                never->SetComparison(one, u"="_s, two);
                condition->AddComparison(u"and"_s, std::move(never));
            } else if (field->ExactSearch) {
                condition->AddValueComparison(QString(), table, name, u"="_s, value);
            } else {
                quint8 sourceType = 0;
                // The type is asked for under the source name because the field's own name may be
                // a join alias after AddRowFields. Type 0 puts "upper" on both sides, so the case
                // of the text does not matter.
                const bool textField = ReportedType(database, field->GetSourceTableName(),
                                           field->GetSourceFieldName(), sourceType)
                    && sourceType == 0;
                quint8 ownType = 0;
                const bool integerField
                    = ReportedType(database, table, name, ownType) && ownType == 4;
                const QString function = textField ? u"upper"_s : QString();
                const QString fieldOp = HasWildcard(value) && !integerField ? u"like"_s : u"="_s;
                condition->AddFunctionComparison(
                    QString(), function, table, name, fieldOp, function, value);
            }
            if (condition->Count() > 0)
                group->AddCondition(u"or"_s, std::move(condition));
        }
        // A word for which no field gave a condition adds no group and leaves the select as it
        // was.
        if (group->Count() > 0)
            select.Where.AddCondition(u"and"_s, std::move(group));
    }
}

// --- schematic hits -------------------------------------------------------------------

QString TEDocuSearchResultRecord::GetIconName() const
{
    // A part number or a part version alone is enough for the second icon; the first needs both to
    // be empty.
    return PartNumber.isEmpty() && PartVersion.isEmpty() ? u"ImgBMK"_s
                                                         : u"ImgArtikelImSchaltplan"_s;
}

// --- reading search values from field editors -------------------------------------------

void CollectSearchValue(TStuecklistenFelder *searchFields, QStringList *values,
    const TStuecklistenFeld *field, const TSearchValueConverter &toStored,
    const TSearchValueHook &hook, bool keepSingleValues, quint8 wildcardFlags, int fieldType,
    const TSearchValueEditor *editor)
{
    // Fields and values grow in pairs, so entry i of one list belongs to entry i of the other,
    // which FieldMatches depends on. Blank input or a missing getter adds to neither list.
    if (!searchFields || !values || !field || !editor || !editor->GetValue)
        return;
    const QString typed = editor->GetValue().trimmed();
    if (typed.isEmpty())
        return;
    // a date, a price or an enumeration text typed as it is shown is
    // searched in the form the catalogue stores it
    QString value
        = toStored ? toStored(field->GetTableName(), field->GetFieldName(), typed) : typed;
    // These types are compared as a whole value: an integer 5 must not turn into "5*" and find 50
    // as well. A negative field type is treated the same way.
    const bool noWildcards = fieldType < 0 || fieldType == FeldTyp::Boolean
        || fieldType == FeldTyp::Integer || fieldType == FeldTyp::Aufzaehlung
        || fieldType == FeldTyp::Aufzaehlungsliste;
    if (!noWildcards && !field->ExactSearch)
        value = ApplyWildcardSettings(value, wildcardFlags);

    const auto add = [&](const QString &editorText, const QString &criterion) {
        searchFields->Add(field->Clone());
        QString text = editorText;
        QString finalValue = criterion;
        // The hook works on copies. Its criterion counts only when it returns true, and the editor
        // text is written back only when it also sets updateEditor.
        if (hook) {
            bool updateEditor = false;
            QString changed = finalValue;
            if (hook(field->GetTableName(), field->GetFieldName(), updateEditor, text, changed)) {
                finalValue = changed;
                if (updateEditor && editor->SetValue)
                    editor->SetValue(text);
            }
        }
        values->append(finalValue);
    };

    const bool enumList = fieldType == FeldTyp::Aufzaehlungsliste;
    // A plain enumeration is split into its chosen values only for a disjunctive field and when
    // the caller does not ask to keep single values; an enumeration list is split regardless of
    // both.
    const bool enumEach
        = fieldType == FeldTyp::Aufzaehlung && field->SearchDisjunctive && !keepSingleValues;
    if ((enumList || enumEach) && editor->GetValueList) {
        // Two chosen values add the same field twice, once with each value. The chosen values
        // replace the typed text completely, so an empty selection adds nothing.
        const QStringList chosen = editor->GetValueList(enumList ? u"*%s*"_s : QString());
        for (const QString &item : chosen)
            add(item, item);
        return;
    }
    add(typed, value);
}

#include "moc_zub_base_search.cpp"
