/*
 * Prints an order list: a layout root and a data provider are joined for one run, and the root
 * prints its children into the page engine. The root decides what prints again, by asking its
 * children for remaining data. The provider holds the cursors into the positions and charges and
 * fills the text fields from its order-list source at those cursors. Snapshots of the cursors tell
 * the root whether a repeated page used data. Stage, order key, languages and database have to be
 * set on the provider before the root prints, because the start of the run loads the order with
 * them.
 */
#include "quotation/zub_print_bestell.h"

#include "quotation/zub_print_bestell_objects.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "model/zub_record.h"
#include "plugins/zub_plugin_manager.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_display_format.h"
#include "print/zub_engine_routing.h"
#include "print/zub_print_layout_choice.h"
#include "print/zub_print_layout_page_control.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_text_data.h"
#include "print/zub_vp_engine.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <optional>

using namespace Qt::StringLiterals;

// --- layout root ---------------------------------------------------------------------------------

TPrintConfigBestell::TPrintConfigBestell(TPrintConfigBaseObject *owner, TZubConfig *config)
    : TPrintNodeClass(owner)
    , m_config(config)
{
    // These properties are neither shown nor stored, so the values set here in the constructor do
    // not come from a saved layout.
    for (TPrintProperty *hidden :
        std::initializer_list<TPrintProperty *> { Font, PageSize, Duplex }) {
        hidden->Visible = false;
        hidden->Stored = false;
    }
    Font->Font.SetUseSystemFont(true);
    Font->Font.SetSize(8);
    PageSize->PageSize.SetPaperType(5);
    // Config() raises when neither an argument nor the owner chain gives a configuration. The root
    // is still usable then: the source is made for a null configuration, and SetConfig can replace
    // it later.
    TZubConfig *own = nullptr;
    try {
        own = &Config();
    } catch (const QKException &) {
        own = nullptr;
    }
    m_source = CreateBestellListe(own, this);
}

TPrintConfigBestell::~TPrintConfigBestell() = default;

// The old source is freed, so pointers taken from GetSource() end here, and a plug-in manager has
// to be handed over again after this call.
void TPrintConfigBestell::SetConfig(TZubConfig *config)
{
    m_config = config;
    m_source = CreateBestellListe(config, this);
}

// The configuration given to this root wins over the one found by the base class; the base call
// can raise a QKException, which the constructor catches.
TZubConfig &TPrintConfigBestell::Config()
{
    return m_config ? *m_config : TPrintConfigBase::Config();
}

// Prints each child once and, after each, repeats the children up to that one while they still
// have data. The result is true for a cancelled run too, so callers learn about problems from the
// provider's errors.
bool TPrintConfigBestell::Print()
{
    // Null when the data object is of another kind. The children print then as well, but without
    // cancelling, state comparison or the closing pass.
    auto *provider = dynamic_cast<TPrintDataObjectBestell *>(DataObject());
    const QString source = TPrintPropertyPlugin::RunSource.toString();
    for (TPrintPropertyPlugin *plugin : PluginProperties)
        plugin->NotifyRunStart(source);
    BeginRun();
    bool cancelled = false;
    {
        const TWaitCursor hourglass;
        // Has to come before the first child: it sets the cursors to the first position and charge
        // and loads the order that the fields read.
        if (provider)
            provider->StartRun();
        // The answer is latched in cancelled: once the provider has reported a cancel or a stop,
        // later calls stay true and both loops end.
        const auto stop = [&] {
            cancelled
                = cancelled || (provider && (provider->IsCancelled() || provider->RunStopped()));
            return cancelled;
        };
        for (int i = 0; i < GetChildCount() && !stop(); ++i) {
            GetChild(i)->Print();
            // the first child up to this one that still has data prints
            // again; after output the look starts from the first child
            for (int j = 0; j <= i && !stop();) {
                TPrintConfigBaseObject *child = GetChild(j);
                // A child without remaining data is passed over. With three children and i = 2,
                // the look goes 0, 1, 2 and the inner loop ends when none of them has data left.
                if (!child->HasMoreData()) {
                    ++j;
                    continue;
                }
                auto *page = dynamic_cast<TPrintPage *>(child);
                // Taken before the repeat so that the state after it can be compared, and put back
                // if the repeat turns out to be useless.
                const std::unique_ptr<TPrintDataObjectDataStateObject> before
                    = provider ? provider->NewDataState() : nullptr;
                // The operand of decltype is not evaluated, so a null page is not touched here; it
                // just gives an empty value of the right type.
                const auto pendingBefore
                    = page ? page->PendingObjects() : decltype(page->PendingObjects()) {};
                // A child that reports data but prints nothing must not reset j, or the loop would
                // return to it without end.
                if (!child->Print()) {
                    ++j;
                    continue;
                }
                const std::unique_ptr<TPrintDataObjectDataStateObject> after
                    = provider ? provider->NewDataState() : nullptr;
                // Both the cursors and the page's pending objects must be unchanged. Position 4
                // before and 4 after with the same pending objects means no progress, and as
                // HasMoreData would stay true, the same page would print forever. A page that
                // moved a column pass or finished a pending object passes this test. A non-null
                // before also proves that provider is set.
                if (page && before && after->IsSameState(*before)
                    && page->PendingObjects() == pendingBefore) {
                    // the repeat used no data: its page goes again, the run stops
                    const int repeated = provider->GetCurrentPage();
                    provider->DeletePages(repeated, repeated, false, Engine());
                    provider->RestoreDataState(*before);
                    provider->StopRun(TranslateW(u"!!Die Seite \"%1\" wurde nicht wiederholt: ihre "
                                                 "Daten passen auf keine Seite."_s)
                                          .arg(page->Name()));
                    break;
                }
                // Output may have moved the shared cursors, so children that were passed over are
                // asked again from the first one.
                j = 0;
            }
        }
        if (provider && !cancelled)
            provider->AfterPass(this, Engine());
        // Reached after an early stop as well, so the pages already laid out are still finished.
        EndRun();
        FinishPages();
    }
    for (TPrintPropertyPlugin *plugin : PluginProperties)
        plugin->NotifyRunEnd(source);
    return true;
}

// The provider's CheckPageDataFlow compares page conditions with these same two keys; a key added
// here needs a case there and a text in GetPageDataFlowText.
void TPrintConfigBestell::GetPageDataFlowKeys(QStringList &keys)
{
    keys.clear();
    keys << BeginOfOrderList.toString() << EndOfOrderList.toString();
}

void TPrintConfigBestell::GetPageDataFlowText(const QString &key, QString &text)
{
    if (key == BeginOfOrderList)
        text = TranslateW(u"!!Anfang der Bestell-Liste"_s);
    else if (key == EndOfOrderList)
        text = TranslateW(u"!!Ende der Bestell-Liste"_s);
    else
        text.clear();
}

// The plain section is matched by its exact class name, so a class derived from it gets in through
// one of the other two tests or not at all.
bool TPrintConfigBestell::AcceptsChildClass(const QString &className)
{
    return className == TPrintSection::StaticClassName || IsPrintClassOf<TPrintPage>(className)
        || IsPrintClassOf<TPrintBestellFormatTypSection>(className);
}

void TPrintConfigBestell::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // The reset has to precede the load, since it frees the children; run afterwards, it would
    // throw away the layout just read.
    ResetLayout();
    if (m_source)
        m_source->LoadFieldConfig(config);
    TPrintConfigBase::LoadFromConfig(config, path);
}

QString TPrintConfigBestell::ChooseDataField(
    const QStringList &, const QString &current, quint32, int dataContext)
{
    return m_source ? m_source->ChooseField(current, dataContext) : QString();
}

// Without a source the root stays empty after the reset.
void TPrintConfigBestell::BuildDefault()
{
    ResetLayout();
    if (m_source)
        m_source->BuildDefaultLayout(*this);
}

void TPrintConfigBestell::ResetLayout()
{
    ClearChildren();
    QuerDruck->Value = true;
    POffset->SetOffset(TPrintOffset {});
}

void TPrintConfigBestell::LoadLayout(TZubConfig &config)
{
    LoadFromConfig(config, LayoutKey.toString());
}

// Reaches the root's source alone. The provider owns a second source and has its own setter, so a
// print run sets the manager on both.
void TPrintConfigBestell::SetPluginManager(TAPIPluginManager *manager)
{
    if (m_source)
        m_source->PluginManager = manager;
}

// --- data provider
// ---------------------------------------------------------------------------------

bool TPrintDataObjectBestellDataStateObject::IsSameState(
    const TPrintDataObjectDataStateObject &other) const
{
    // A state of another type counts as different, which the root's Print takes as progress. The
    // comparison covers the four cursor values, the two column passes among them, but not what the
    // base class saved.
    const auto *state = dynamic_cast<const TPrintDataObjectBestellDataStateObject *>(&other);
    return state && state->Data == Data;
}

TPrintDataObjectBestell::TPrintDataObjectBestell(TZubConfig &config, TPrintConfigBestell *root)
    : m_config(config)
    , m_source(CreateBestellListe(&config, root))
{
}

TPrintDataObjectBestell::~TPrintDataObjectBestell() = default;

// An empty specification or a number gives the data language; other text is taken as the language
// code itself. So an empty text and "3" both give DataLanguage, while "de" gives "de".
QString TPrintDataObjectBestell::GetLanguageCode(const QString &spec)
{
    bool number = false;
    spec.toInt(&number);
    return spec.isEmpty() || number ? DataLanguage : spec;
}

QString TPrintDataObjectBestell::GetPluginFieldValue(const QString &table, const QString &field)
{
    TAPIPluginManager *manager = GetApiPluginManager();
    QString value;
    if (!manager)
        return value;
    const TZubRecord empty;
    for (int index = 0; index < manager->PluginCount(); ++index) {
        // Without a layout, kind 2 is passed on, the same number
        // TPrintConfigBestell::GetLayoutKind returns. If no plug-in declares the field, the value
        // stays empty.
        if (manager->IsPluginVirtualField(index, table, field))
            value = manager->GetVirtualFieldValue(index, field, -1, 0, InterfaceLanguage, &empty,
                QString(), 0, Layout ? Layout->GetLayoutKind() : 2, table);
    }
    return value;
}

QString TPrintDataObjectBestell::GetPlaceholderValue(const QString &name, bool measuring)
{
    const QDate today = QDate::currentDate();
    // While a text is being measured, page numbers are replaced by a fixed four-digit text, so the
    // measured width does not depend on the current page. The names further down give the same
    // text in both cases.
    if (name == u"Page"_s)
        return measuring ? u"1000"_s : GetPageNumberText(GetCurrentPage());
    if (name == u"AllPages"_s)
        return measuring ? u"1000"_s : GetAllPagesText(GetCurrentPage());
    if (name == u"Date"_s)
        return DisplayDateText(today);
    if (name == u"Time"_s)
        return DisplayTimeText(QTime::currentTime());
    if (name == u"DateDay"_s)
        return QString::number(today.day());
    if (name == u"DateMonth"_s)
        return QString::number(today.month());
    if (name == u"DateYear"_s)
        return QString::number(today.year());
    // Pads to two digits with a leading zero: day 7 gives "07", day 12 stays "12".
    if (name == u"DateDay2Digits"_s)
        return QString::number(today.day()).rightJustified(2, u'0');
    if (name == u"DateMonth2Digits"_s)
        return QString::number(today.month()).rightJustified(2, u'0');
    // Takes the last two digits of a four-digit year, so 2031 gives "31".
    if (name == u"DateYearShort"_s)
        return QString::number(today.year()).mid(2, 2);
    if (name == u"CD_Kennung"_s)
        return m_config.GetCatalogIdentifier(false);
    if (name == u"CD_KennungLang"_s)
        return m_config.GetCatalogIdentifier(true);
    // An unknown name prints as empty text and raises nothing.
    return QString();
}

void TPrintDataObjectBestell::FillTextFields(
    const std::vector<TPrintPropertyTextDataField *> &fields)
{
    // Clearing comes first because a field can be left without a new value below, by an unhandled
    // kind or when there is no source; it would otherwise still show the previous record.
    for (TPrintPropertyTextDataField *field : fields)
        field->DbValue.Clear();
    // GetDbs() raises when no database is set. Fields can be filled without one: the provider's
    // own configuration is used and the source gets a null database.
    TZubDbsBase *database = nullptr;
    try {
        database = &GetDbs();
    } catch (const QKException &) {
        database = nullptr;
    }
    for (TPrintPropertyTextDataField *field : fields) {
        switch (field->ValueTyp) {
        case tdkDatabase:
            if (m_source) {
                // The source gives two results, the returned text and a second one through typed,
                // and both are kept in the field. The record read is the one at the cursors, so
                // the cursors may move on only after the fields are filled.
                QString typed;
                const QString value = m_source->GetValue(Cursor.Position, Cursor.Charge,
                    field->Value, database ? database->GetConfig() : m_config, database,
                    DataLanguage, InterfaceLanguage, typed);
                field->DbValue.SetTexts(value, typed);
            }
            break;
        case tdkFunction:
            field->DbValue.SetText(GetPlaceholderValue(field->Value, false));
            break;
        case tdkControlFile:
            field->DbValue.SetText(GetControlFileValue(field->Value));
            break;
        case tdkFixedText:
            field->DbValue.SetText(field->GetText(InterfaceLanguage));
            break;
        default:
            break;
        }
    }
}

void TPrintDataObjectBestell::StartRun()
{
    Cursor.Position = 0;
    Cursor.Charge = 0;
    if (!m_source)
        return;
    // Unlike the field filling, this call is not guarded: without a database the exception leaves
    // StartRun and the run does not start.
    TZubDbsBase &database = GetDbs();
    m_source->LoadOrder(OrderKey, database.GetConfig(), Stage, &database);
}

// Having no source counts as being at the end, so loops over positions stop at once. The
// comparison is >= because the cursor may step past the last record: with 3 positions, 0 to 2 are
// records and 3 is the end.
bool TPrintDataObjectBestell::IsPositionAtEnd() const
{
    return !m_source || Cursor.Position >= m_source->GetPositionCount();
}

bool TPrintDataObjectBestell::IsChargeAtEnd() const
{
    return !m_source || Cursor.Charge >= m_source->GetChargeCount();
}

// The conditions here can only turn the base class's answer to false, never back to true. An order
// without positions is at its first position and at its end together, so both "never" conditions
// suppress the page and both "only" conditions let it through.
bool TPrintDataObjectBestell::CheckPageDataFlow(const TPageDataFlowValue &value)
{
    bool result = TPrintDataObjectBase::CheckPageDataFlow(value);
    const QString &never = value.PageDoNotPrintCondition;
    const QString &only = value.PageDoOnlyPrintCondition;
    if (never == TPrintConfigBestell::BeginOfOrderList && IsFirstPosition())
        result = false;
    if (never == TPrintConfigBestell::EndOfOrderList && IsPositionAtEnd())
        result = false;
    if (only == TPrintConfigBestell::BeginOfOrderList && !IsFirstPosition())
        result = false;
    if (only == TPrintConfigBestell::EndOfOrderList && !IsPositionAtEnd())
        result = false;
    return result;
}

std::unique_ptr<TPrintDataObjectDataStateObject> TPrintDataObjectBestell::NewDataState()
{
    auto state = std::make_unique<TPrintDataObjectBestellDataStateObject>();
    // Goes through the virtual SaveDataState, so the snapshot holds the base class's part as well
    // as the cursors.
    SaveDataState(*state);
    return state;
}

void TPrintDataObjectBestell::SaveDataState(TPrintDataObjectDataStateObject &state)
{
    TPrintDataObjectBase::SaveDataState(state);
    // A state object of another type receives the base part alone; RestoreDataState handles it the
    // same way.
    if (auto *own = dynamic_cast<TPrintDataObjectBestellDataStateObject *>(&state))
        own->Data = Cursor;
}

void TPrintDataObjectBestell::RestoreDataState(const TPrintDataObjectDataStateObject &state)
{
    TPrintDataObjectBase::RestoreDataState(state);
    if (const auto *own = dynamic_cast<const TPrintDataObjectBestellDataStateObject *>(&state))
        Cursor = own->Data;
}

// The -1 differs from the numbers 0, 1 and 2 that the named order kind sections use, so none of
// those prints without a source.
int TPrintDataObjectBestell::GetOrderKind() const
{
    return m_source ? m_source->GetOrderKind() : -1;
}

QString TPrintDataObjectBestell::GetLogoFile()
{
    if (!m_source)
        return QString();
    TZubDbsBase *database = nullptr;
    try {
        database = &GetDbs();
    } catch (const QKException &) {
        database = nullptr;
    }
    return m_source->GetLogoFile(
        InterfaceLanguage, database ? database->GetConfig() : m_config, database);
}

// The manager goes to the base class, where GetPluginFieldValue gets it from, and to the source,
// which has its own pointer. Setting one of them alone would leave the other without plug-ins.
void TPrintDataObjectBestell::SetPluginManager(TAPIPluginManager *manager)
{
    SetApiPluginManager(manager);
    if (m_source)
        m_source->PluginManager = manager;
}

void TPrintDataObjectBestell::SetValueFormatter(TVisObject *formatter)
{
    SetVisObject(formatter);
    if (m_source)
        m_source->ValueFormatter = formatter;
}

// --- the print entry
// --------------------------------------------------------------------------------

void BuildOrderListDocument(TQKVPEngine &engine, quint8 stage, const QString &orderKey,
    const QString &interfaceLanguage, TZubDbsBase *database, const TOrderPrintContext &context,
    const QString &dataLanguage, TQKErrorCascade *errors, TPrintConfigBestell *stored)
{
    // Checked before the engine is touched, so a failed call leaves its earlier pages in place.
    if (!context.Config || !context.Database)
        throw QKException(u"Kann kein gültiges ZubDbs-Object ermitteln"_s);
    TZubConfig &config = *context.Config;
    // the quote stage prints a quote, the order stage an order
    engine.SetTitle(TranslateW(stage == 0 ? u"!!Angebot"_s : u"!!Bestellung"_s));
    // Filled when the caller brings no layout. It is declared before the provider and so outlives
    // it, and root refers to it until the function returns.
    std::optional<TPrintConfigBestell> own;
    if (!stored) {
        own.emplace(nullptr, &config);
        own->SetPluginManager(context.PluginManager);
        own->LoadLayout(config);
    }
    TPrintConfigBestell &root = stored ? *stored : *own;
    // Repeated for the root's own layout, but needed for a layout handed in, and it has to come
    // before the default layout is built from the source.
    root.SetPluginManager(context.PluginManager);
    if (root.IsEmpty())
        root.BuildDefault();
    root.Database = database;
    engine.SetPreviewRulerInches(root.MassSystem() == 1);

    TPrintDataObjectBestell provider(config, &root);
    // Two databases are in play: the provider reads the catalogue database of the context, while
    // the root carries the quotation database, which may be null.
    provider.SetDbs(context.Database);
    provider.SetPluginManager(context.PluginManager);
    provider.SetValueFormatter(context.ValueFormatter);
    provider.Stage = stage;
    provider.OrderKey = orderKey;
    provider.InterfaceLanguage = interfaceLanguage;
    provider.DataLanguage = dataLanguage;

    root.SetDataObject(&provider);
    // An engine that is used again still holds the pages of its last document, and they must go
    // before a new one begins.
    if (engine.HasPages())
        engine.Clear();
    engine.BeginDocument();
    root.SetEngine(&engine);
    root.Print();
    // The messages belong to the local provider, so they are handed over before it is destroyed.
    if (errors)
        errors->AddCascade(&provider.Errors);
    // The provider dies with this function, while a layout handed in lives on; the root must not
    // keep a pointer to it or to the engine.
    root.SetDataObject(nullptr);
    root.SetEngine(nullptr);
}

void PrintOrderList(quint8 stage, const QString &orderKey, const QString &interfaceLanguage,
    TZubDbsBase *database, const TOrderPrintContext &context, const QString &dataLanguage)
{
    if (!context.Config)
        throw QKException(u"Kann kein gültiges ZubDbs-Object ermitteln"_s);
    // freed in this order: the layouts, the engine
    TQKVPEngine engine;
    TPrintConfigList layouts(nullptr, context.Config);
    // Leaving the choice without accepting prints nothing and shows no preview. The 2 is the
    // layout kind under which the order list is registered.
    const TPrintLayoutChoice picked = ChoosePrintLayout(layouts, *context.Config, 2, nullptr);
    if (!picked.Accepted)
        return;
    TQKErrorCascade errors;
    // The cast gives null when no layout was picked or it is of another class; the layout stored
    // under LayoutKey is then loaded instead. A picked layout belongs to layouts, which stays
    // alive until the preview returns.
    BuildOrderListDocument(engine, stage, orderKey, interfaceLanguage, database, context,
        dataLanguage, &errors, dynamic_cast<TPrintConfigBestell *>(picked.Layout));
    if (!errors.IsEmpty())
        errors.Show(TranslateW(u"!!Beim Drucken der Bestellung sind Probleme aufgetreten."_s),
            nullptr, QString(), QString(), QString(), 0);
    ShowPreview(engine, true);
}

// The data language stands next to the interface language here but comes last in PrintOrderList.
// Both are strings, so the compiler does not notice if they are swapped.
void PrintBasketOrderList(const QString &orderKey, const QString &interfaceLanguage,
    const QString &dataLanguage, TZubDbsBase *database, const TOrderPrintContext &context)
{
    PrintOrderList(1, orderKey, interfaceLanguage, database, context, dataLanguage);
}
