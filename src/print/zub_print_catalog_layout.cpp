/*
 * Holds the settings of a catalogue print layout, keeps them in the configuration and hands them
 * to a print run. TPrintConfig creates its properties in the constructor; the contents sort, the
 * named texts and the bookmark settings load, save, copy and compare themselves, and pass owner,
 * field use and field validation on to the sort and text objects nested in them. BeginRun gives
 * the keyword sort and grouping to the run, and EndRun builds the bookmarks after the base class
 * has ended it. Choosing a data field goes through one callback shared by the whole program, which
 * has to be set first, or the result is empty.
 */
#include "print/zub_print_catalog_layout.h"

#include "print/zub_print_catalog_default.h"
#include "print/zub_print_layout_kinds.h"
#include "print/zub_print_layout_registry.h"

#include "config/zub_config.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_rows.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

// Built on the first call and returned by reference. The sorts, the grouping and the named texts
// here take their table list from it, so a table added here reaches them all.
const QStringList &CatalogueTables()
{
    static const QStringList tables = { u"KATALOG"_s, u"MAT"_s, u"PREISE"_s };
    return tables;
}

// A static inside the function exists as soon as anyone asks for it, whatever the start-up order
// of other static objects. The reference is not const because SetPrintFieldChooser assigns through
// it.
TPrintFieldChooser &FieldChooser()
{
    static TPrintFieldChooser chooser;
    return chooser;
}

// The ten fields "Column1" .. "Column10" of a virtual table.
void AddColumnFields(TVirtualUserTable &table)
{
    // Counts from 1 because the number becomes part of the field name: n = 3 gives the field
    // Column3, with the translated caption word followed by a space and 3.
    for (int n = 1; n <= 10; ++n)
        table.AddField(u"Column"_s + QString::number(n),
            TranslateW(u"!!Spalte"_s) + u' ' + QString::number(n));
}

} // namespace

void SetPrintFieldChooser(TPrintFieldChooser chooser)
{
    // Replaces the chooser set before. An empty function turns choosing off, since
    // RunPrintFieldChooser tests for one before the call.
    FieldChooser() = std::move(chooser);
}

// --- contents sort -----------------------------------------------------------------------------

TPrintPropertySortInhalt::TPrintPropertySortInhalt(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
    , SortObject(std::make_unique<TPrintPropertySort>(u"SortObject"_s, nullptr, QString()))
{
    // The nested sort is constructed with a null owner and gets the real one through SetOwner
    // below; its lifetime belongs to the unique_ptr.
    SortObject->SetTables(CatalogueTables());
    SortObject->SetOwner(owner);
}

TPrintPropertySortInhalt::~TPrintPropertySortInhalt() = default;

// Goes back to the state that LoadFromConfig also assumes for missing switches: the contents
// follow the assembly order.
void TPrintPropertySortInhalt::Clear()
{
    SameAsBaugruppe = true;
    SortWithStruct = true;
    SortObject->Clear();
}

void TPrintPropertySortInhalt::Assign(const TPrintProperty &source)
{
    const auto *other = dynamic_cast<const TPrintPropertySortInhalt *>(&source);
    // A source of another class gives a null cast and leaves this object unchanged, as does
    // assigning it to itself.
    if (!other || other == this)
        return;
    SameAsBaugruppe = other->SameAsBaugruppe;
    SortWithStruct = other->SortWithStruct;
    // Copies the content and not the pointer, so two properties do not share one sort object.
    SortObject->Assign(*other->SortObject);
}

bool TPrintPropertySortInhalt::IsEqual(const TPrintProperty &other) const
{
    const auto *sort = dynamic_cast<const TPrintPropertySortInhalt *>(&other);
    if (!sort)
        return true;
    if (SameAsBaugruppe != sort->SameAsBaugruppe)
        return false;
    // While both follow the assembly order their own sorts have no effect, so differences there
    // are ignored: two objects with SameAsBaugruppe set are equal even if SortWithStruct differs.
    return SameAsBaugruppe
        || (SortWithStruct == sort->SortWithStruct && SortObject->IsEqual(*sort->SortObject));
}

void TPrintPropertySortInhalt::SetOwner(TPrintConfigBaseObject *owner)
{
    TPrintProperty::SetOwner(owner);
    // The base class does not know the nested sort, so a change of owner has to be passed on here
    // or the sort would keep the old one.
    SortObject->SetOwner(owner);
}

bool TPrintPropertySortInhalt::UsesField(const QString &field) const
{
    // Fields of the nested sort count as used even while SameAsBaugruppe keeps that sort out of
    // effect.
    return TPrintProperty::UsesField(field) || SortObject->UsesField(field);
}

void TPrintPropertySortInhalt::ValidateFields(TZubConfig &config, TQKErrorCascade *errors)
{
    TPrintProperty::ValidateFields(config, errors);
    SortObject->ValidateFields(config, errors);
}

void TPrintPropertySortInhalt::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // A missing entry reads as true, the same state in which NotStored returns true, so a property
    // without stored data comes back as the assembly order.
    SameAsBaugruppe
        = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"SameAsBaugruppe"_s), true);
    SortWithStruct
        = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"SortWithStruct"_s), true);
    SortObject->LoadFromConfig(config, TPrintConfigBaseObject::SubPath(path, u"SortObject"_s));
}

void TPrintPropertySortInhalt::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteBool(TPrintConfigBaseObject::SubPath(path, u"SameAsBaugruppe"_s), SameAsBaugruppe);
    config.WriteBool(TPrintConfigBaseObject::SubPath(path, u"SortWithStruct"_s), SortWithStruct);
    // The nested sort is written even when SameAsBaugruppe is set, so switching back to a sort of
    // its own later finds the old one. The sub-path names must stay the same as in LoadFromConfig.
    SortObject->SaveToConfig(config, TPrintConfigBaseObject::SubPath(path, u"SortObject"_s));
}

QString TPrintPropertySortInhalt::DisplayText() const
{
    if (SameAsBaugruppe)
        return TranslateW(u"!!Wie Baugruppen"_s);
    // Shows the sort followed by the translated yes or no for SortWithStruct in brackets.
    return SortObject->DisplayText() + u" ("_s
        + TranslateW(SortWithStruct ? u"!!Ja"_s : u"!!Nein"_s) + u')';
}

// --- named texts ---------------------------------------------------------------------------------

TNamedTextData::TNamedTextData(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
    // Set in the constructor so that items made by AddNew, which passes no arguments, have their
    // tables from the start.
    SetTables(CatalogueTables());
}

void TNamedTextData::Assign(const TPrintProperty &source)
{
    TPrintPropertyTextData::Assign(source);
    // The text part is handed to the base class whatever the source is; the name is taken over
    // only from another named text and otherwise stays as it was.
    if (const auto *named = dynamic_cast<const TNamedTextData *>(&source))
        Name = named->Name;
}

bool TNamedTextData::IsEqual(const TPrintProperty &other) const
{
    const auto *named = dynamic_cast<const TNamedTextData *>(&other);
    return named && named->Name == Name && TPrintPropertyTextData::IsEqual(other);
}

void TNamedTextData::LoadFromConfig(TZubConfig &config, const QString &path)
{
    Name = config.ReadString(TPrintConfigBaseObject::SubPath(path, u"Name"_s), QString());
    TPrintPropertyTextData::LoadFromConfig(
        config, TPrintConfigBaseObject::SubPath(path, u"Values"_s));
}

void TNamedTextData::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteString(TPrintConfigBaseObject::SubPath(path, u"Name"_s), Name);
    TPrintPropertyTextData::SaveToConfig(
        config, TPrintConfigBaseObject::SubPath(path, u"Values"_s));
}

QString TNamedTextData::DisplayText() const
{
    return Name + u" - "_s + TPrintPropertyTextData::DisplayText();
}

void TNamedTextDataList::Delete(int index)
{
    // An index outside the list is ignored. Later items move down by one, yet pointers to them
    // stay valid because the vector holds unique_ptrs; only pointers to the deleted item dangle.
    if (index >= 0 && index < Count())
        m_items.erase(m_items.begin() + index);
}

void TNamedTextDataList::CopyFrom(const TNamedTextDataList &other)
{
    // Needed because Clear would empty the source as well if a list were copied onto itself.
    if (this == &other)
        return;
    Clear();
    // AddNew gives each copy this list's owner before the content is assigned, so the copies are
    // objects of their own.
    for (const auto &item : other.m_items)
        AddNew()->Assign(*item);
}

bool TNamedTextDataList::IsEqual(const TNamedTextDataList &other) const
{
    if (Count() != other.Count())
        return false;
    // Items are compared position by position, so the same texts in another order make the lists
    // unequal.
    for (int i = 0; i < Count(); ++i) {
        if (!GetItem(i)->IsEqual(*other.GetItem(i)))
            return false;
    }
    return true;
}

TNamedTextData *TNamedTextDataList::AddNew()
{
    auto item = std::make_unique<TNamedTextData>();
    // The item gets the owner before it joins the list. The pointer returned stays valid while the
    // vector grows, until the item is deleted or the list is cleared.
    item->SetOwner(Owner);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void TNamedTextDataList::SetOwner(TPrintConfigBaseObject *owner)
{
    // The owner is remembered for items added later and handed to the ones already there; both are
    // needed to keep the list uniform.
    Owner = owner;
    for (const auto &item : m_items)
        item->SetOwner(owner);
}

bool TNamedTextDataList::UsesField(const QString &field) const
{
    for (const auto &item : m_items) {
        if (item->UsesField(field))
            return true;
    }
    return false;
}

void TNamedTextDataList::ValidateFields(TZubConfig &config, TQKErrorCascade *errors)
{
    for (const auto &item : m_items)
        item->ValidateFields(config, errors);
}

void TNamedTextDataList::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // Loading replaces the list. The sub-key names serve only to find the items and are not kept,
    // since SaveToConfig numbers them afresh.
    Clear();
    for (const QString &name : config.ReadSubKeys(path))
        AddNew()->LoadFromConfig(config, TPrintConfigBaseObject::SubPath(path, name));
}

void TNamedTextDataList::SaveToConfig(TZubConfig &config, const QString &path)
{
    // Old entries have to go first: a list that shrank from three items to two would otherwise
    // leave Item3 behind, and the next load would bring it back.
    for (const QString &name : config.ReadSubKeys(path))
        config.DeleteKey(TPrintConfigBaseObject::SubPath(path, name));
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->SaveToConfig(
            config, TPrintConfigBaseObject::SubPath(path, u"Item"_s + QString::number(i + 1)));
}

// --- bookmark settings -------------------------------------------------------------------------

TPrintPropertyPDFBookMarks::TPrintPropertyPDFBookMarks(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
    , SectionText(std::make_unique<TPrintPropertyPDFSectionText>(u"Dummy"_s, nullptr, u"Dummy"_s))
{
    SectionText->SetOwner(owner);
    // Setting the member is enough here because the list is still empty; AddNew passes the owner
    // on to each new item. Languages also stays empty until Reset, Assign or LoadFromConfig fills
    // it.
    UserModuleTexts.Owner = owner;
    EditKind = pekDialog;
}

TPrintPropertyPDFBookMarks::~TPrintPropertyPDFBookMarks() = default;

// Leaves the first print language selected and all three bookmark parts switched off, matching the
// defaults that LoadFromConfig uses for missing entries.
void TPrintPropertyPDFBookMarks::Reset()
{
    Languages = { 1 };
    RootNodeActive = false;
    RootNodeText = TZubMultiSprache();
    SectionsActive = false;
    SectionText->Clear();
    UserModuleTextsActive = false;
    UserModuleTexts.Clear();
}

void TPrintPropertyPDFBookMarks::Assign(const TPrintProperty &source)
{
    const auto *other = dynamic_cast<const TPrintPropertyPDFBookMarks *>(&source);
    if (!other || other == this)
        return;
    Languages = other->Languages;
    RootNodeActive = other->RootNodeActive;
    RootNodeText = other->RootNodeText;
    SectionsActive = other->SectionsActive;
    // The section text and the list of named texts are copied by content, so both objects keep
    // their own instances and can be changed separately.
    SectionText->Assign(*other->SectionText);
    UserModuleTextsActive = other->UserModuleTextsActive;
    UserModuleTexts.CopyFrom(other->UserModuleTexts);
}

bool TPrintPropertyPDFBookMarks::IsEqual(const TPrintProperty &other) const
{
    const auto *marks = dynamic_cast<const TPrintPropertyPDFBookMarks *>(&other);
    if (!marks)
        return false;
    // Languages is compared as an ordered list, so 1, 2 and 2, 1 count as different.
    if (Languages != marks->Languages || RootNodeActive != marks->RootNodeActive
        || SectionsActive != marks->SectionsActive
        || UserModuleTextsActive != marks->UserModuleTextsActive)
        return false;
    // The switches are known to match at this point, so testing one side is enough. A text counts
    // only while its switch is on; differences in a switched-off part do not make the settings
    // unequal.
    if (RootNodeActive && !RootNodeText.IsEqual(marks->RootNodeText))
        return false;
    if (SectionsActive && !SectionText->IsEqual(*marks->SectionText))
        return false;
    return !UserModuleTextsActive || UserModuleTexts.IsEqual(marks->UserModuleTexts);
}

void TPrintPropertyPDFBookMarks::SetOwner(TPrintConfigBaseObject *owner)
{
    TPrintProperty::SetOwner(owner);
    SectionText->SetOwner(owner);
    UserModuleTexts.SetOwner(owner);
}

bool TPrintPropertyPDFBookMarks::UsesField(const QString &field) const
{
    // The switches are not asked, so a field in a switched-off text still counts as used.
    return SectionText->UsesField(field) || UserModuleTexts.UsesField(field);
}

void TPrintPropertyPDFBookMarks::ValidateFields(TZubConfig &config, TQKErrorCascade *errors)
{
    SectionText->ValidateFields(config, errors);
    UserModuleTexts.ValidateFields(config, errors);
}

void TPrintPropertyPDFBookMarks::LoadFromConfig(TZubConfig &config, const QString &path)
{
    const auto sub
        = [&](const QString &name) { return TPrintConfigBaseObject::SubPath(path, name); };
    Reset();
    // Reset has just put language 1 into the list. Without this line a stored 1;2 would load as 1,
    // 1, 2.
    Languages.clear();
    const QString languages = config.ReadString(sub(u"Languages"_s), u"1"_s);
    // Parts are trimmed, and those that are not whole numbers are dropped: "1; 3;x" gives 1 and 3.
    // Neither range nor duplicates are checked.
    for (const QString &part : languages.split(u';')) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (ok)
            Languages.append(number);
    }
    TZubMultiSprache text;
    // The backslash puts Text and Active under a common sub-key RootNode; Sections and
    // UserModuleTexts are laid out the same way.
    config.ReadMultiSprache(sub(u"RootNode\\Text"_s), text);
    RootNodeText = text;
    RootNodeActive = config.ReadBool(sub(u"RootNode\\Active"_s), false);
    SectionsActive = config.ReadBool(sub(u"Sections\\Active"_s), false);
    // Texts are loaded whatever their switch says, so a part can be switched on again with its
    // former content.
    SectionText->LoadFromConfig(config, sub(u"Sections\\Values"_s));
    UserModuleTextsActive = config.ReadBool(sub(u"UserModuleTexts\\Active"_s), false);
    UserModuleTexts.LoadFromConfig(config, sub(u"UserModuleTexts\\Values"_s));
}

void TPrintPropertyPDFBookMarks::SaveToConfig(TZubConfig &config, const QString &path)
{
    const auto sub
        = [&](const QString &name) { return TPrintConfigBaseObject::SubPath(path, name); };
    QStringList numbers;
    // Builds the form that LoadFromConfig splits again: languages 1 and 3 are written as 1;3.
    for (qint32 number : std::as_const(Languages))
        numbers.append(QString::number(number));
    config.WriteString(sub(u"Languages"_s), numbers.join(u';'));
    config.WriteMultiSprache(sub(u"RootNode\\Text"_s), RootNodeText);
    config.WriteBool(sub(u"RootNode\\Active"_s), RootNodeActive);
    config.WriteBool(sub(u"Sections\\Active"_s), SectionsActive);
    SectionText->SaveToConfig(config, sub(u"Sections\\Values"_s));
    config.WriteBool(sub(u"UserModuleTexts\\Active"_s), UserModuleTextsActive);
    UserModuleTexts.SaveToConfig(config, sub(u"UserModuleTexts\\Values"_s));
}

QString TPrintPropertyPDFBookMarks::DisplayText() const
{
    return TranslateW(u"!!Einstellungen..."_s);
}

// --- catalogue layout --------------------------------------------------------------------------

TPrintConfig::TPrintConfig(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    RepeatBaugruppen
        = new TPrintPropertyBool(u"RepeatBaugruppen"_s, this, u"!!Baugruppen mehrfach drucken"_s);
    RepeatBaugruppenInInhalt = new TPrintPropertyBool(u"RepeatBaugruppenInInhalt"_s, this,
        u"!!Baugruppen in Inhaltsverzeichnis mehrfach drucken"_s);
    // Value and Default are set as a pair wherever a switch starts as true; changing only one
    // would make the starting value differ from the declared default.
    RepeatBaugruppenInInhalt->Value = true;
    RepeatBaugruppenInInhalt->Default = true;
    BaugruppenSort
        = new TPrintPropertySort(u"BaugruppenSort"_s, this, u"!!Sortierung der Unterbaugruppen"_s);
    BaugruppenSort->SetTables(CatalogueTables());
    BaugruppenSortStruct = new TPrintPropertyBool(
        u"BaugruppenSortStruct"_s, this, u"!!Sortierung der Unterbaugruppen über die Struktur"_s);
    BaugruppenSortStruct->Value = true;
    BaugruppenSortStruct->Default = true;
    InhaltSort = new TPrintPropertySortInhalt(
        u"InhaltSort"_s, this, u"!!Sortierung des Inhaltsverzeichnisses"_s);
    StichWortSort = new TPrintPropertySort(
        u"StichWortSort"_s, this, u"!!Sortierung des Stichwortverzeichnisses"_s);
    StichWortSort->SetTables(CatalogueTables());
    // Of the sorts set up in this constructor, only the keyword sort gets this flag.
    StichWortSort->AllowHigherLevel = true;
    StichWortGrouping = new TPrintPropertyGrouping(
        u"StichWortGrouping"_s, this, u"!!Gruppierung des Stichwortverzeichnisses"_s);
    // The grouping carries a sort of its own, which does not share the tables given to
    // StichWortSort and needs them separately.
    StichWortGrouping->Sort->SetTables(CatalogueTables());
    StuecklistenSort = new TPrintPropertySort(
        u"StuecklistenSort"_s, this, u"!!Sortierung der Stücklisteneinträge"_s);
    StuecklistenSort->SetTables(CatalogueTables());
    NichtAufzuloesendeTypen = new TPrintPropertyModuleFilterList(
        u"NichtAufzuloesendeTypen"_s, this, u"!!Diese Baugruppen nicht drucken"_s);
    PDFBookMarks = new TPrintPropertyPDFBookMarks(u"PDFBookMarks"_s, this, u"!!PDF-Lesezeichen"_s);
}

void TPrintConfig::BeginRun()
{
    TPrintConfigBase::BeginRun();
    // Set after the base call, so these two have the last word over whatever the base class
    // prepares for the run.
    SetRunSort(*StichWortSort);
    SetRunGrouping(*StichWortGrouping);
}

void TPrintConfig::EndRun()
{
    TPrintConfigBase::EndRun();
    // Has to follow the base call, so that the bookmarks are built from a run the base class has
    // already ended.
    BuildCatalogBookmarks(*this);
}

void TPrintConfig::GetPageDataFlowKeys(QStringList &keys)
{
    // Replaces whatever the caller's list held. Each key here needs an entry in
    // GetPageDataFlowText, or its text comes out empty.
    keys = { u"BeginOfModuleEntry"_s, u"EndOfModuleEntry"_s, u"BeginOfModuleImages"_s,
        u"EndOfModuleImages"_s };
}

void TPrintConfig::GetPageDataFlowText(const QString &key, QString &text)
{
    static const QList<std::pair<QString, QString>> texts = {
        { u"BeginOfModuleEntry"_s, u"!!Anfang der Stückliste"_s },
        { u"EndOfModuleEntry"_s, u"!!Ende der Stückliste"_s },
        { u"BeginOfModuleImages"_s, u"!!Anfang der Zeichnungen"_s },
        { u"EndOfModuleImages"_s, u"!!Ende der Zeichnungen"_s },
    };
    // Cleared first so that an unknown key yields an empty text and not the caller's old one. The
    // table holds untranslated texts, which are translated at each call.
    text.clear();
    for (const auto &[name, display] : texts) {
        if (name == key)
            text = TranslateW(display);
    }
}

void AddPluginChooserTables(
    TPrintConfigBase &layout, int dataContext, TVirtualUserTables &virtualTables)
{
    TAPIPluginManager *plugins = layout.GetPluginManager();
    // A layout without a plug-in manager simply gets no extra tables; this is not treated as an
    // error.
    if (!plugins)
        return;
    QString language;
    // The language is needed only for the field information. If it cannot be read, whatever the
    // exception, it stays empty and the plug-in fields are offered all the same.
    try {
        language = layout.Config().GetViewerLanguage();
    } catch (...) {
        language.clear();
    }
    for (int n = 0; n < plugins->PluginCount(); ++n) {
        const int count = plugins->VirtualFieldCount(n);
        for (int i = 0; i < count; ++i) {
            if (!plugins->IsVirtualFieldAvailable(n, i, layout.GetLayoutKind(), 0, dataContext))
                continue;
            TPluginVirtualField info;
            plugins->GetVirtualFieldInfo(n, i, language, info);
            // Plug-ins that name the same table share one entry, to which each adds its fields. A
            // table T with a field F is offered as [T] and [F], which sets it apart from the real
            // tables.
            virtualTables.GetOrAddTable(u'[' + info.Table + u']', info.TableCaption)
                ->AddField(u'[' + info.Field + u']', info.FieldCaption);
        }
    }
}

QString RunPrintFieldChooser(TZubConfig &config, const QStringList &tables,
    const TVirtualUserTables &virtualTables, const QString &current, quint32 options)
{
    // Starts as the current field, so a chooser that confirms without writing a result keeps the
    // preselected one. If it returns false, the result is empty and not the current field.
    QString result = current;
    if (!FieldChooser() || !FieldChooser()(config, tables, virtualTables, current, options, result))
        return QString();
    return result;
}

void TPrintConfig::GetChooserTables(const QStringList &tables, int dataContext,
    QStringList &offered, TVirtualUserTables &virtualTables)
{
    // Both output lists are reset first, so nothing from an earlier call remains in them.
    offered = tables;
    virtualTables.Clear();
    AddPluginChooserTables(*this, dataContext, virtualTables);
    if (dataContext == pdcPartsListType)
        offered.append(u"IMAGES"_s);
    if (dataContext == pdcPageIndex)
        AddColumnFields(
            *virtualTables.GetOrAddTable(u"PageIndex"_s, TranslateW(u"!!Seitenverzeichnis"_s)));
    // Has to come after the steps above, because it throws away the tables and plug-in fields
    // gathered there and leaves only the section texts.
    if (dataContext == pdcSectionTexts) {
        offered.clear();
        virtualTables.Clear();
        AddColumnFields(
            *virtualTables.GetOrAddTable(u"Sections"_s, TranslateW(u"!!Abschnittstexte"_s)));
    }
}

QString TPrintConfig::ChooseDataField(
    const QStringList &tables, const QString &current, quint32 options, int dataContext)
{
    QStringList offered;
    TVirtualUserTables virtualTables;
    GetChooserTables(tables, dataContext, offered, virtualTables);
    return RunPrintFieldChooser(Config(), offered, virtualTables, current, options);
}

void RegisterCatalogLayoutClasses()
{
    RegisterPrintClass<TPrintConfig>(1);
    // catalogue layouts all live in the list of layouts; the print chooses one
    RegisterPrintLayoutKind({ 0, TPrintConfig::StaticClassName.toString(), u"!!Katalog"_s,
        QString(), {}, [](TPrintConfigBaseObject &root) {
            // The callback receives the general base type; a root of another class is left
            // untouched.
            if (auto *layout = dynamic_cast<TPrintConfig *>(&root))
                BuildDefaultCatalogLayout(*layout);
        } });
}
