/*
 * Turns an edited substitution into the objects the display shows: the anchor block and, on either
 * side of it, trees of sets with their materials, detail lines and formatted texts.
 * BuildSubstAnchor loads the anchor first, then each direct successor and predecessor as a branch,
 * whose followers are loaded recursively. Each set loads its own materials, and whether they can
 * be ordered passes up from material to set, but not from set to set. The TSubstLoadContext goes
 * through all steps; its database, options, display object, highlight and icon calculator may be
 * null, and what depends on them is then left out or falls back to the raw value.
 */
#include "relatedinfo/zub_subst_sets.h"

#include "relatedinfo/zub_subst_config.h"

#include "authoring/zub_substitution_sets.h"
#include "catalogue/zub_datensatz.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"

using namespace Qt::StringLiterals;

namespace
{

// Written in upper case because table names from the configuration are upper-cased before they are
// compared with these.
const QString TableMat = u"MAT"_s;
const QString TableItems = u"S_ITEMS"_s;
const QString TableSet = u"S_SET"_s;
const QString TableChain = u"S_CHAIN"_s;

bool FlagOf(const TZubRecord &record, const QString &field)
{
    // A record without the field counts as not set, so a missing order flag means not orderable.
    const TZubField *value = record.FieldByName(field);
    return value != nullptr && value->AsBoolean();
}

// "TABLE.FIELD" split at the first point; false without one.
bool SplitItem(const QString &item, QString &table, QString &field)
{
    const qsizetype dot = item.indexOf(u'.');
    if (dot < 0)
        return false;
    // Only the table is upper-cased; the field keeps its case. " mat.M_MATNR " gives "MAT" and
    // "M_MATNR", and "A.B.C" gives "A" and "B.C".
    table = item.left(dot).trimmed().toUpper();
    field = item.mid(dot + 1).trimmed();
    return true;
}

QString TrimRight(QString text)
{
    // Cuts white space at the end only, so an indentation at the start of a configured format
    // survives. Blanks at the end arise when the last placeholders are filled with empty values.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

TZubConfig *ConfigOf(const TSubstLoadContext &context)
{
    return context.Database != nullptr ? &context.Database->GetConfig() : nullptr;
}

bool IsMultiLanguage(const TSubstLoadContext &context, const QString &table, const QString &field)
{
    // Without a configuration or a dictionary a field counts as single-language, and its value is
    // then treated as plain text, not as a text number.
    TZubConfig *config = ConfigOf(context);
    if (config == nullptr)
        return false;
    const IRefZubDataBaseDescription dictionary = config->GetDataBaseDescriptionRef();
    return dictionary && dictionary->GetDescription()
        && dictionary->GetDescription()->IsMultiLanguage(table, field);
}

QStringList FallbackLanguages(const TSubstLoadContext &context)
{
    TZubConfig *config = ConfigOf(context);
    return config != nullptr ? config->GetFallbackLanguages() : QStringList();
}

// The text of a format in the display language with the fallbacks.
QString FormatText(const TInfoHeader &format, const TSubstLoadContext &context)
{
    const QStringList fallback = FallbackLanguages(context);
    return format.Caption.GetTextWithFallback(context.Language, &fallback);
}

// The text a multilingual field's text number stands for.
QString TextOfNumber(const TSubstLoadContext &context, const QString &table, const QString &field,
    const QString &number)
{
    // The answer is empty, not the number itself, when the text cannot be looked up for want of a
    // database.
    if (number.isEmpty() || context.Database == nullptr)
        return QString();
    QString text;
    context.Database->GetFieldText(table, field, text, true, number, context.Language);
    return text;
}

QString DisplayText(const TSubstLoadContext &context, const QString &table, const QString &field,
    const QString &value)
{
    if (context.Vis == nullptr)
        return value;
    return context.Vis->GetFieldDisplayText(table, field, value, context.Language);
}

// The configured caption of a layout field, else the dictionary's.
QString CaptionOf(const TStuecklistenFeld &field, const TSubstLoadContext &context)
{
    // The fallback languages of the configured caption come before the dictionary, so a caption
    // configured only in a fallback language still wins over the dictionary's caption in the
    // display language.
    const QStringList fallback = FallbackLanguages(context);
    QString caption = field.Caption.GetTextWithFallback(context.Language, &fallback);
    if (caption.isEmpty()) {
        if (TZubConfig *config = ConfigOf(context))
            caption = config->GetFieldCaption(
                field.GetTableName(), field.GetFieldName(), context.Language);
    }
    return caption;
}

} // namespace

// --- details -------------------------------------------------------------------------------

TDetailObject *TDetailObjects::Add()
{
    // The list owns the object. It lies on the heap, so the returned pointer stays valid while
    // further objects are added, until the list is cleared or destroyed.
    m_items.push_back(std::make_unique<TDetailObject>());
    return m_items.back().get();
}

void TDetailObjects::Assign(const TDetailObjects &other)
{
    // Clear would otherwise destroy the very items that are to be copied.
    if (&other == this)
        return;
    Clear();
    for (const auto &item : other.m_items)
        *Add() = *item;
}

bool TDetailObjects::AllValuesEmpty() const
{
    // True for an empty list as well, so a material without configured details gets no
    // related-information marker.
    for (const auto &item : m_items) {
        if (!item->Value.isEmpty())
            return false;
    }
    return true;
}

// --- values --------------------------------------------------------------------------------

QString FormatSubstValue(const QString &table, const QString &field,
    const TSubstLoadContext &context, const TZubDatenSatz *multilingual, const QString &raw)
{
    // Texts held by the data set itself take precedence; the text number in raw is looked up only
    // when there is no data set or it holds no texts for the field.
    if (IsMultiLanguage(context, table, field)) {
        if (multilingual == nullptr)
            return TextOfNumber(context, table, field, raw);
        const TZubMultiSprache *texts = multilingual->GetFieldMultiLang(table, field);
        if (texts == nullptr)
            return TextOfNumber(context, table, field, raw);
        QString text = texts->GetText(context.Language);
        if (text.isEmpty()) {
            for (const QString &language : FallbackLanguages(context)) {
                // This language has just given an empty text. With display language "en" and
                // fallbacks "en", "de", only "de" is asked here. If no language has a text, the
                // result stays empty and the raw number is not shown.
                if (language == context.Language)
                    continue;
                text = texts->GetText(language);
                if (!text.isEmpty())
                    break;
            }
        }
        return text;
    }
    return DisplayText(context, table, field, raw);
}

// --- materials -----------------------------------------------------------------------------

bool TSubstMat::Load(const TEditSubstitutionSetItem &item, const TSubstLoadContext &context)
{
    const TZubRecord &itemRecord = item.GetRecord();
    MatNr = item.GetMatNr();
    MatVer = item.GetMVer();
    Row = item.GetLfdNr();
    SetNr = item.GetSetNr();
    SetVer = item.GetSetVer();
    TZubDbsBase *database = context.Database;
    // Only a TZubDbs is asked for the material text. The cast of a null or different database
    // gives null, and MatText then stays as it was.
    if (auto *catalogue = dynamic_cast<TZubDbs *>(database))
        catalogue->GetMaterialText(context.Language, MatNr, MatText, true, MatVer);

    Highlighted = context.HighLight != nullptr && context.HighLight->MatNr == MatNr
        && context.HighLight->MatVer == MatVer;

    TZubRecord material;
    // A material that is not found does not stop the load: its order number and its fields become
    // empty and it is not orderable, while the values from the item are still filled in.
    const bool found = database != nullptr
        && database->ReadRecord(material, TableMat, { MatNr, MatVer }, { u"M_MATNR"_s, u"M_VER"_s });
    OrderNr = found ? material.ValueOrEmpty(u"M_BESTNR"_s) : QString();
    Orderable = found && FlagOf(material, u"M_BESTFLAG"_s);

    // An item without a quantity is shown with "0", never with an empty text.
    Menge = itemRecord.ValueOrEmpty(u"SI_MENGE"_s);
    if (Menge.isEmpty())
        Menge = u"0"_s;
    Mengeart = itemRecord.ValueOrEmpty(u"SI_MENGEART"_s);

    // the configured fields of the material and the item as details
    Details.Clear();
    if (context.Options != nullptr) {
        const TStuecklistenFelder &layout = context.Options->Felder;
        for (int i = 0; i < layout.Count(); ++i) {
            const TStuecklistenFeld &field = *layout.GetFeld(i);
            // Fields of the set and the chain are passed over here; TSubstSet::CollectFieldDetails
            // picks them up from the same layout.
            const QString table = field.GetTableName().toUpper();
            if (table != TableMat && table != TableItems)
                continue;
            const QString name = field.GetFieldName();
            QString value;
            if (table == TableMat)
                value = found ? material.ValueOrEmpty(name) : QString();
            else
                value = itemRecord.ValueOrEmpty(name);
            if (IsMultiLanguage(context, table, name))
                value = TextOfNumber(context, table, name, value);
            // A field with an empty value gets its detail too, so the count of details says
            // nothing about content; AllValuesEmpty has to be asked for that.
            TDetailObject *detail = Details.Add();
            detail->Key = field.Name();
            detail->Caption = CaptionOf(field, context);
            detail->Value = value;
        }

        // the stripe: the format's placeholders filled with the listed fields
        QStringList values;
        // Each entry adds a value, even one without a point or of another table, so a placeholder
        // number matches the entry's place in the list. With an S_SET entry between two MAT
        // entries, the second MAT field is value 3 and value 2 is empty. BuildFormatted counts
        // differently.
        for (const QString &entry : context.Options->BlockStripeFormat.Lines) {
            QString table;
            QString name;
            QString value;
            if (SplitItem(entry, table, name)) {
                const bool multi = IsMultiLanguage(context, table, name);
                if (table == TableMat && found) {
                    value = material.ValueOrEmpty(name);
                    value = multi ? TextOfNumber(context, table, name, value)
                                  : DisplayText(context, table, name, value);
                } else if (table == TableItems) {
                    value = itemRecord.ValueOrEmpty(name);
                    value = multi ? TextOfNumber(context, table, name, value)
                                  : DisplayText(context, table, name, value);
                }
            }
            values.append(value);
        }
        StripeText = TrimRight(
            ReplacePlaceholders(FormatText(context.Options->BlockStripeFormat, context), values));
    }

    // Has to follow the filling of Details, because the related-information marker depends on
    // whether one of them has a value.
    if (context.IconCalculator != nullptr)
        context.IconCalculator->CalcItemIcons(
            SetNr, SetVer, Row, !Details.AllValuesEmpty(), Icons);
    IconCalculator = context.IconCalculator;
    ClickHandler = context.ClickHandler;
    return Orderable;
}

TSubstMat *TSubstMatList::Add()
{
    m_items.push_back(std::make_unique<TSubstMat>());
    return m_items.back().get();
}

bool TSubstMatList::Load(const TEditSubstitutionSet &set, const TSubstLoadContext &context)
{
    // A set without items counts as orderable. The loop does not stop at the first material that
    // is not, since the remaining ones must still be loaded for display. Items are appended
    // without clearing, so a second Load on the same list would show them twice.
    bool all = true;
    const TEditSubstitutionSetItemList &items = set.Items();
    for (int i = 0; i < items.Count(); ++i) {
        if (!Add()->Load(*items.Items(i), context))
            all = false;
    }
    return all;
}

// --- sets ----------------------------------------------------------------------------------

TSubstSet::TSubstSet()
    : m_nextSets(std::make_unique<TSubstSetList>())
{
}

TSubstSet::~TSubstSet() = default;

bool TSubstSet::Load(
    const TEditSubstitutionSet &set, int depth, const TSubstLoadContext &context)
{
    SetNr = set.GetSetNr();
    SetVer = set.GetSetVer();
    Depth = depth;
    IsAnchor = false;
    BuildArrowText(set, context);
    CollectFieldDetails(set, context);
    // Loaded in a statement of its own: as the right side of the && below, the materials of a set
    // without the order flag would never be loaded.
    const bool materials = Materials.Load(set, context);
    Orderable = FlagOf(set.GetRecord(), u"ST_BESTFLAG"_s) && materials;
    BuildHeadText(set, context);
    return Orderable;
}

bool TSubstSet::LoadAnchor(
    const TEditSubstitutionSet &set, bool isVirtual, const TSubstLoadContext &context)
{
    SetNr = set.GetSetNr();
    SetVer = set.GetSetVer();
    Depth = 0;
    IsAnchor = true;
    CollectFieldDetails(set, context);
    // For the anchor the materials alone decide; unlike in Load, ST_BESTFLAG is not consulted. No
    // arrow text is built either.
    Orderable = Materials.Load(set, context);
    if (isVirtual) {
        HeadText.clear();
        HeadDetails.Clear();
    } else {
        BuildHeadText(set, context);
    }
    return Orderable;
}

void TSubstSet::CollectFieldDetails(const TEditSubstitutionSet &set, const TSubstLoadContext &context)
{
    // Cleared before the options are tested, so that no details of an earlier load remain when
    // there are none.
    FieldDetails.Clear();
    if (context.Options == nullptr)
        return;
    const TStuecklistenFelder &layout = context.Options->Felder;
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld &field = *layout.GetFeld(i);
        const QString table = field.GetTableName().toUpper();
        const QString name = field.GetFieldName();
        // Chain fields are read from the link that belongs to the set, set fields from the set
        // itself. The same source later supplies both the raw value and the multilingual texts.
        const TZubDatenSatz *source = nullptr;
        if (table == TableChain)
            source = &set.Link();
        else if (table == TableSet)
            source = &set;
        else
            continue;
        TDetailObject *detail = FieldDetails.Add();
        detail->Key = field.Name();
        detail->Caption = CaptionOf(field, context);
        detail->Value = FormatSubstValue(
            table, name, context, source, source->GetRecord().ValueOrEmpty(name));
    }
}

namespace
{

// The format's text with its placeholders filled by the items of the table
// that the record has; items of other tables take no placeholder number.
QString BuildFormatted(const TInfoHeader &format, const QString &wanted,
    const TZubDatenSatz &source, bool onlyPresent, TDetailObjects &details,
    const TSubstLoadContext &context)
{
    details.Clear();
    QStringList values;
    for (const QString &entry : format.Lines) {
        QString table;
        QString name;
        // Skipped entries add no value, so the later ones move up: for the entries S_SET.A, MAT.B,
        // S_SET.C and the wanted table S_SET, C is value 2, not 3.
        if (!SplitItem(entry, table, name) || table != wanted)
            continue;
        // With onlyPresent an absent field gives up its number as well; without it the field stays
        // as an empty value and the numbers after it do not shift.
        if (onlyPresent && !source.GetRecord().HasField(name))
            continue;
        const QString value = FormatSubstValue(
            table, name, context, &source, source.GetRecord().ValueOrEmpty(name));
        // These details carry the configured entry as key and the bare field name as caption, not
        // the caption from the layout or dictionary that CaptionOf finds.
        TDetailObject *detail = details.Add();
        detail->Key = entry;
        detail->Caption = name;
        detail->Value = value;
        values.append(value);
    }
    return TrimRight(ReplacePlaceholders(FormatText(format, context), values));
}

} // namespace

void TSubstSet::BuildHeadText(const TEditSubstitutionSet &set, const TSubstLoadContext &context)
{
    // Without options the head text and its details keep what they held before.
    if (context.Options == nullptr)
        return;
    HeadText = BuildFormatted(
        context.Options->BlockKopfFormat, TableSet, set, false, HeadDetails, context);
}

void TSubstSet::BuildArrowText(const TEditSubstitutionSet &set, const TSubstLoadContext &context)
{
    if (context.Options == nullptr)
        return;
    // Passes true where the head passes false: chain fields missing from the link's record take no
    // placeholder, while missing set fields count as empty.
    ArrowText = BuildFormatted(
        context.Options->ArrowFormat, TableChain, set.Link(), true, ArrowDetails, context);
}

TSubstSet *TSubstSetList::Add(std::unique_ptr<TSubstSet> set)
{
    // Takes over ownership; the returned pointer remains usable while the list grows, which the
    // loaders need to fill the set after adding it.
    m_items.push_back(std::move(set));
    return m_items.back().get();
}

// --- the anchor ----------------------------------------------------------------------------

namespace
{

void LoadSubstFollowers(const TEditSubstitutionSet &set, TSubstSetList &list, int depth,
    const TSubstLoadContext &context)
{
    const TEditSubstitutionSetList &children = set.Children();
    for (int i = 0; i < children.Count(); ++i) {
        const TEditSubstitutionSet &child = *children.Items(i);
        TSubstSet *added = list.Add(std::make_unique<TSubstSet>());
        // The result is not used: a follower that cannot be ordered does not change the set before
        // it. Load leaves NextSets alone, so the next level is filled by the recursion, which ends
        // at a set without children.
        added->Load(child, depth, context);
        LoadSubstFollowers(child, added->NextSets(), depth + 1, context);
    }
}

void LoadSubstBranch(const TEditSubstitutionSet &set, TSubstSetList &list,
    const TSubstLoadContext &context)
{
    // The anchor has depth 0, so a branch starts at 1 and its followers at 2: with anchor A
    // followed by B and then C, B gets 1 and C gets 2.
    TSubstSet *added = list.Add(std::make_unique<TSubstSet>());
    added->Load(set, 1, context);
    LoadSubstFollowers(set, added->NextSets(), 2, context);
}

} // namespace

void BuildSubstAnchor(
    TEditSubstitution &substitution, TSubstAnker &anchor, const TSubstLoadContext &context)
{
    // Both directions descend through Children below the first level; only the starting list
    // differs. Branches are appended, so the anchor has to arrive with empty set lists, or a
    // second call would double them.
    TEditSubstitutionAnchorSet &anchorSet = substitution.Anchor();
    anchor.AnchorSet.LoadAnchor(anchorSet, anchorSet.IsVirtual(), context);
    const TEditSubstitutionSetList &forward = anchorSet.Successors();
    for (int i = 0; i < forward.Count(); ++i)
        LoadSubstBranch(*forward.Items(i), anchor.ForwardSets, context);
    const TEditSubstitutionSetList &backward = anchorSet.Predecessors();
    for (int i = 0; i < backward.Count(); ++i)
        LoadSubstBranch(*backward.Items(i), anchor.BackwardSets, context);
}
