/*
 * Builds the tree of a layout (root, sections, page templates, output devices) and drives a print
 * run through it. The root opens the run, lets the sections print their page templates, closes the
 * run and then rearranges the finished pages in the engine. A section repeats templates that still
 * have data and stops the run when a repeat makes no progress. Page numbers from the data provider
 * count from 0, with -1 before the first page, while the engine counts its pages from 1. Questions
 * about device setups climb from any node to the root and from there go down through the device
 * list to the devices.
 */
#include "print/zub_print_layout_structure.h"

#include "print/zub_print_layout_page_objects.h"
#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_vp_engine.h"

#include "config/zub_config.h"
#include "model/zub_catalogue_schema.h"
#include "plugins/zub_plugin_manager.h"
#include "foundation/io/zub_files.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Shown in place of an empty printer name, as the first option and as the display text.
// PrinterName itself stays empty in that case, so this text is not what gets stored.
const QString NoSpecialPrinter = u"   "_s;

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int RoundHalfAway(double value)
{
    return int(std::lround(value));
}

void CollectSetupNames(TPrintConfigBaseObject &node, QStringList &names)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (auto *device = dynamic_cast<TPrintPropertyObject *>(node.GetChild(i)))
            device->GetDeviceSetupNames(names);
    }
}

} // namespace

// --- named nodes --------------------------------------------------------------------------

TPrintPropertyObject::TPrintPropertyObject(TPrintConfigBaseObject *owner)
    : TPrintConfigBaseObject(owner)
    , m_name(new TPrintPropertyString(u"Name"_s, this, u"!!Name"_s))
{
}

// A plain node knows no setups and passes the question to its layout root. The test against this
// keeps a root without an answer of its own from calling itself endlessly.
void TPrintPropertyObject::GetDeviceSetupNames(QStringList &names)
{
    names.clear();
    auto *root = dynamic_cast<TPrintPropertyObject *>(FindLayoutRoot(this));
    if (root && root != this)
        root->GetDeviceSetupNames(names);
}

void TPrintPropertyObject::GetDeviceSetupFile(
    const QString &name, const QString &folder, QString &file)
{
    file.clear();
    auto *root = dynamic_cast<TPrintPropertyObject *>(FindLayoutRoot(this));
    if (root && root != this)
        root->GetDeviceSetupFile(name, folder, file);
}

// The search begins with the node itself, so a root finds itself. A null node gives null.
TPrintConfigBaseObject *TPrintPropertyObject::FindLayoutRoot(TPrintConfigBaseObject *node)
{
    for (; node; node = node->GetParent()) {
        if (node->IsLayoutRoot())
            return node;
    }
    return nullptr;
}

// Without a provider the operands keep the texts they already hold, and the filter is then judged
// on those.
void TPrintPropertyObject::FillFilterFields(
    TPrintDataObjectBase *provider, TPrintPropertyRowFilter &filter)
{
    if (!provider)
        return;
    for (int i = 0; i < filter.GetFieldCount(); ++i)
        provider->FillTextFields({ filter.GetField(i) });
}

bool TPrintPropertyObject::FilterAllows(
    TPrintDataObjectBase *provider, TPrintPropertyRowFilter &filter)
{
    // Filling has to come first, since IsTrue reads only the texts stored in the operands and
    // would otherwise answer for an earlier record.
    FillFilterFields(provider, filter);
    return filter.IsTrue();
}

// --- special printer ------------------------------------------------------------------------

TPrintPropertySpecialPrinter::TPrintPropertySpecialPrinter(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
    EditKind = pekOptions;
}

// The blank entry is put in front after the names are collected, so setup names begin at index 1.
// SetOption depends on this position.
void TPrintPropertySpecialPrinter::GetOptions(QStringList &options) const
{
    options.clear();
    if (auto *node = dynamic_cast<TPrintPropertyObject *>(Owner()))
        node->GetDeviceSetupNames(options);
    options.insert(0, NoSpecialPrinter);
}

// The name is cleared before the lookup, so index 0 and any index outside the list both mean no
// special printer. With the setups A and B the options are blank, A, B, and index 2 selects B.
void TPrintPropertySpecialPrinter::SetOption(int index)
{
    PrinterName.clear();
    QStringList options;
    GetOptions(options);
    if (index >= 1 && index < options.size())
        PrinterName = options.at(index);
}

void TPrintPropertySpecialPrinter::Assign(const TPrintProperty &source)
{
    // A source of another class leaves the name as it was, without an error.
    if (const auto *other = dynamic_cast<const TPrintPropertySpecialPrinter *>(&source))
        PrinterName = other->PrinterName;
}

bool TPrintPropertySpecialPrinter::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertySpecialPrinter *>(&other);
    return same && same->PrinterName == PrinterName;
}

void TPrintPropertySpecialPrinter::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // The present name is handed over as the default for the read.
    PrinterName = config.ReadString(path, PrinterName);
}

void TPrintPropertySpecialPrinter::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteString(path, PrinterName);
}

QString TPrintPropertySpecialPrinter::DisplayText() const
{
    return PrinterName.isEmpty() ? NoSpecialPrinter : PrinterName;
}

// --- layout root --------------------------------------------------------------------------------

namespace
{

// The static inside the function is built on first use, so the source can be set from other
// start-up code without depending on the order in which globals are initialised.
std::function<TAPIPluginManager *()> &PluginManagerSource()
{
    static std::function<TAPIPluginManager *()> source;
    return source;
}

} // namespace

// Set this before the first layout root is created: the root's constructor asks for the manager
// once to build its plug-in properties, and a root built earlier goes without them.
void SetPrintPluginManagerSource(std::function<TAPIPluginManager *()> source)
{
    PluginManagerSource() = std::move(source);
}

// The sort and grouping of the run are created without an owner or key and held by unique_ptr,
// apart from the properties below, which are created with this node as their owner.
TPrintConfigBase::TPrintConfigBase(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
    , RunSort(std::make_unique<TPrintPropertySort>(QString(), nullptr, QString()))
    , RunGrouping(std::make_unique<TPrintPropertyGrouping>(QString(), nullptr, QString()))
{
    NameProperty()->Visible = false;
    MassSystemProperty = new TPrintPropertyMassSystem(u"MassSystem"_s, this, u"!!Maßeinheit"_s);
    Font = new TPrintPropertyFont(u"Font"_s, this, u"!!Schriftart"_s);
    POffset = new TPrintPropertyOffset(u"POffset"_s, this, u"!!Seitenränder"_s);
    QuerDruck = new TPrintPropertyBoolWithParent(u"QuerDruck"_s, this, u"!!Querdruck"_s);
    PageSize = new TPrintPropertyPageSize(u"PageSize"_s, this, u"!!Seitengröße"_s);
    Duplex = new TPrintPropertyBool(u"Duplex"_s, this, u"!!Duplexdruck"_s);
    // The plug-in host names no caption of its own for a key: the key is
    // the property's name in the inspector.
    if (TAPIPluginManager *manager = GetPluginManager()) {
        QStringList keys;
        manager->GetPropertyKeys(keys, StaticClassName.toString());
        for (const QString &key : std::as_const(keys))
            PluginProperties.push_back(new TPrintPropertyPlugin(key, this, key));
    }
}

TPrintConfigBase::~TPrintConfigBase() = default;

QString TPrintConfigBase::ChooseDataField(const QStringList &, const QString &, quint32, int)
{
    return QString();
}

TAPIPluginManager *TPrintConfigBase::GetPluginManager() const
{
    const auto &source = PluginManagerSource();
    return source ? source() : nullptr;
}

void TPrintConfigBase::SetRunSort(const TPrintPropertySort &sort)
{
    // The new sort must be in place before the provider is told, because the notification carries
    // no value.
    RunSort->Assign(sort);
    if (m_dataObject)
        m_dataObject->SortChanged();
}

void TPrintConfigBase::SetRunGrouping(const TPrintPropertyGrouping &grouping)
{
    // A changed grouping is reported through SortChanged as well; the provider gets no separate
    // signal for it.
    RunGrouping->Assign(grouping);
    if (m_dataObject)
        m_dataObject->SortChanged();
}

// Keeps a plain pointer and does not take the provider over. The link is set in both directions
// here, and null leaves the layout without data, which the printing code below allows for.
void TPrintConfigBase::SetDataObject(TPrintDataObjectBase *provider)
{
    m_dataObject = provider;
    if (provider)
        provider->Layout = this;
}

// The first page has number 0 and is a right page: (0 + 1) % 2 is 1. Page 1 gives 0 and is a left
// one. With no provider or no page yet the value is -1, which answers false.
bool TPrintConfigBase::ActPageIsRight()
{
    const int current = m_dataObject ? m_dataObject->GetCurrentPage() : -1;
    return (current + 1) % 2 == 1;
}

QString TPrintConfigBase::DisplayName()
{
    return Name().isEmpty() ? u"!!Print Konfiguration"_s : Name();
}

// The check creates a temporary node of the named class and casts it, so derived sections are
// accepted too. It needs the filled class registry, and an unknown name is refused.
bool TPrintConfigBase::AcceptsChildClass(const QString &className)
{
    return IsPrintClassOf<TPrintSection>(className) || IsPrintClassOf<TPrintDeviceList>(className);
}

// Written for a single device list, which TPrintDeviceList::CanBeChildOf maintains: the result is
// overwritten per list, not added to, so with several the last would count.
void TPrintConfigBase::GetDeviceSetupNames(QStringList &names)
{
    names.clear();
    for (int i = 0; i < GetChildCount(); ++i) {
        if (auto *devices = dynamic_cast<TPrintDeviceList *>(GetChild(i))) {
            QStringList found;
            devices->GetDeviceSetupNames(found);
            names = found;
        }
    }
}

void TPrintConfigBase::GetDeviceSetupFile(const QString &name, const QString &folder, QString &file)
{
    file.clear();
    for (int i = 0; i < GetChildCount(); ++i) {
        if (auto *devices = dynamic_cast<TPrintDeviceList *>(GetChild(i))) {
            QString found;
            devices->GetDeviceSetupFile(name, folder, found);
            file = found;
        }
    }
}

// Runs the whole layout once. The order matters: plug-ins hear of the start before the nodes begin
// their run, pages are rearranged after the nodes have ended it, and plug-ins hear of the end when
// the pages are final. A missing provider skips the data steps but still prints the tree.
bool TPrintConfigBase::Print()
{
    TPrintDataObjectBase *provider = m_dataObject;
    bool result = true;
    const QString source = TPrintPropertyPlugin::RunSource.toString();
    for (TPrintPropertyPlugin *plugin : PluginProperties)
        plugin->NotifyRunStart(source);
    BeginRun();
    {
        // The inner block limits the wait cursor to the run itself; it is gone before the plug-ins
        // are told of the end.
        const TWaitCursor hourglass;
        if (provider)
            provider->StartRun();
        // StartRun may already have cancelled the run. The tree is then not printed and the result
        // keeps its initial value.
        if (!provider || !provider->IsCancelled())
            result = TPrintConfigBaseObject::Print();
        // Asked again because the run can also be cancelled while the tree prints. EndRun and
        // FinishPages below follow in either case, so a cancelled run is closed as well.
        if (provider && !provider->IsCancelled())
            provider->AfterPass(this, m_engine);
        EndRun();
        FinishPages();
    }
    for (TPrintPropertyPlugin *plugin : PluginProperties)
        plugin->NotifyRunEnd(source);
    if (provider)
        provider->SetProgressText(TranslateW(u"!!Druck fertig erstellt"_s));
    return result;
}

// Duplex work comes first, while pages 1 and 2, 3 and 4 and so on are still the two sides of one
// sheet. Moving pages to the end changes these numbers, so it has to be last. With an odd page
// count the last page has no partner and is left alone.
void TPrintConfigBase::FinishPages()
{
    TQKVPEngine *engine = m_engine;
    if (!engine)
        return;
    const bool duplex = Duplex->Value;
    if (duplex) {
        // Both sides of a sheet take the larger format; the smaller page's
        // objects move to the side that is bound.
        for (int first = 1; first + 1 <= engine->PageCount(); first += 2) {
            int paper1 = 0, orientation1 = 0, width1 = 0, height1 = 0;
            int paper2 = 0, orientation2 = 0, width2 = 0, height2 = 0;
            engine->GetPageFormat(first, paper1, orientation1, width1, height1);
            engine->GetPageFormat(first + 1, paper2, orientation2, width2, height2);
            // Widening before the multiplication keeps the area of large formats from overflowing
            // int.
            const qint64 area1 = qint64(width1) * height1;
            const qint64 area2 = qint64(width2) * height2;
            if (area1 > area2) {
                engine->SetPageFormat(first + 1, paper1, orientation1, width1, height1);
                // With widths of 420 in front and 210 behind, the back page gets the larger format
                // and its objects move right by 210. In the opposite case the front page needs no
                // shift, as its left edge stays where it is.
                engine->OffsetPage(first + 1, width1 - width2, 0);
            } else if (area2 > area1) {
                engine->SetPageFormat(first, paper2, orientation2, width2, height2);
            }
        }
        // Both sides of a sheet move together.
        for (int first = 1; first + 1 <= engine->PageCount(); first += 2) {
            auto *a = dynamic_cast<TPrintTypePageAtEndObject *>(engine->GetPageAtEndObject(first));
            auto *b
                = dynamic_cast<TPrintTypePageAtEndObject *>(engine->GetPageAtEndObject(first + 1));
            // A page without an object counts as mode 0, which means it stays in place.
            const quint8 modeA = a ? a->Mode : 0;
            const quint8 modeB = b ? b->Mode : 0;
            if (modeA == modeB)
                continue;
            // The stronger rule wins for both sides: 0 and 1 give 1, while 2 on either side gives
            // 2. Otherwise one side of a sheet would leave without the other.
            const quint8 mode = (modeA == 2 || modeB == 2) ? 2 : 1;
            for (int pageNo : { first, first + 1 }) {
                auto *atEnd
                    = dynamic_cast<TPrintTypePageAtEndObject *>(engine->GetPageAtEndObject(pageNo));
                if (!atEnd) {
                    auto created = std::make_unique<TPrintTypePageAtEndObject>();
                    // The pointer is taken before the object is moved into the engine, so the mode
                    // can still be set below.
                    atEnd = created.get();
                    engine->SetPageAtEndObject(pageNo, std::move(created));
                }
                atEnd->Mode = mode;
            }
        }
    }
    // Pages to the end of the document. A page that moved loses its rule,
    // so it stays where it arrived.
    for (int i = 1; i <= engine->PageCount();) {
        auto *atEnd = dynamic_cast<TPrintTypePageAtEndObject *>(engine->GetPageAtEndObject(i));
        const quint8 mode = atEnd ? atEnd->Mode : 0;
        if (mode == 1) {
            // The rule is removed before the page moves. If it stayed, the loop would meet the
            // page again at the end and move it without end.
            engine->SetPageAtEndObject(i, nullptr);
            // Swapping neighbour by neighbour keeps the order of the other pages: A B C D with B
            // moving becomes A C D B. A single swap with the last page would give A D C B.
            for (int j = i; j < engine->PageCount(); ++j)
                engine->ExchangePages(j, j + 1);
            // The page that moved up into position i is looked at next.
            continue;
        }
        if (mode == 2) {
            // Copied because the page's object is released below, and the placeholder needs its
            // name and page index.
            const TPrintTypePageAtEndObject copy = *atEnd;
            WritePlaceholder(copy);
            engine->SetPageAtEndObject(i, nullptr);
            // The placeholder has just been added as the last page, so one swap puts it in the gap
            // and the real page at the end: A B C P with B moving becomes A P C B. The other pages
            // keep their numbers.
            engine->ExchangePages(i, engine->PageCount());
        }
        ++i;
    }
}

// Writes a page that names the moved page and its number and marks the outer edge with a black
// bar. It draws with the engine's shared pen, brush and font settings, which is why they are set
// again at the end.
void TPrintConfigBase::WritePlaceholder(const TPrintTypePageAtEndObject &atEnd)
{
    TQKVPEngine &engine = *m_engine;
    engine.NewPage();
    engine.SetPagePrinter(QString());
    engine.SetPaper(-1);
    engine.ResetFont();
    engine.FontSize = 20;
    // The provider's own numbering is preferred. Without it the index is turned into a number that
    // starts at 1, so index 4 prints as 5.
    const QString number = m_dataObject ? m_dataObject->GetPageNumberText(atEnd.PageIndex)
                                        : QString::number(atEnd.PageIndex + 1);
    const QString text = TranslateW(u"!!Platzhalter für"_s) + u' ' + atEnd.Name + u"\r\n"_s
        + TranslateW(u"!!Seite"_s) + u' ' + number;
    const int width = engine.PageWidth;
    const int height = engine.PageHeight;
    engine.WriteText(0, 0, width, height, text, 2, 2, false, 1.0);
    engine.PenWidth = 1;
    engine.PenColor = Qt::black;
    engine.BoxTransparent = 0;
    engine.BrushColor = Qt::black;
    // An odd index is the back of a sheet in duplex printing, such as index 1 for page 2, and its
    // outer edge is on the left. Front sides and one-sided prints get the bar on the right.
    if (Duplex->Value && atEnd.PageIndex % 2 == 1)
        engine.WriteBox(0, 100, 100, height - 100);
    else
        engine.WriteBox(width - 100, 100, width, height - 100);
    // Later output would otherwise inherit the black fill and pen of the bar.
    engine.PenWidth = 0;
    engine.PenColor = Qt::white;
    engine.BoxTransparent = 1;
    engine.BrushColor = Qt::white;
    engine.ResetFont();
}

// --- section -----------------------------------------------------------------------------------

TPrintSection::TPrintSection(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    Font = new TPrintPropertyFont(u"Font"_s, this, u"!!Schriftart"_s);
    POffset = new TPrintPropertyOffset(u"POffset"_s, this, u"!!Seitenränder"_s);
    PageCounter = new TPrintPropertyPageCounter(u"PageCounter"_s, this, u"!!Seitennummerierung"_s);
    MainIndexData = new TPrintPropertyMainIndexData(
        u"MainIndexData"_s, this, u"!!Text im Inhaltsverzeichnis"_s);
    Filter = new TPrintPropertyRowFilter(u"Filter"_s, this, u"!!Filter"_s);
    // Looks for a catalogue layout among the ancestors by its exact class name. This is decided
    // once, at construction, so a section created without an owner hides the property.
    bool inCatalogue = false;
    for (TPrintConfigBaseObject *node = owner; node && !inCatalogue; node = node->GetParent())
        inCatalogue = node->ClassName() == u"TPrintConfig"_s;
    MainIndexData->Visible = inCatalogue;
}

QString TPrintSection::DisplayName()
{
    return TranslateW(u"!!Abschnitt"_s) + u' ' + Name();
}

bool TPrintSection::AcceptsChildClass(const QString &className)
{
    return IsPrintClassOf<TPrintPage>(className);
}

// The remembered page range must follow when a finished page moves, or it would point at other
// pages.
void TPrintSection::PageMoved(int from, int to)
{
    TPrintConfigBaseObject::PageMoved(from, to);
    FirstPage = TPrintDataObjectBase::RenumberPage(FirstPage, from, to);
    LastPage = TPrintDataObjectBase::RenumberPage(LastPage, from, to);
}

int TPrintSection::GetPageCount() const
{
    return CountChildrenOfClass<TPrintPage>();
}

TPrintPage *TPrintSection::GetPage(int index) const
{
    return GetChildOfClass<TPrintPage>(index);
}

// Prints a template once more for its remaining data and tells the caller whether to go on.
// Progress means that the provider's state or the list of pending objects changed. Without that
// check an object whose row fits on no page would be repeated forever. Without a provider there is
// no state to compare, and the result of the page decides alone.
bool TPrintSection::RepeatPage(TPrintPage &page)
{
    TPrintDataObjectBase *provider = DataObject();
    if (!provider)
        return page.Print();
    const std::unique_ptr<TPrintDataObjectDataStateObject> before = provider->NewDataState();
    provider->SaveDataState(*before);
    const auto pendingBefore = page.PendingObjects();
    if (!page.Print())
        return false;
    const std::unique_ptr<TPrintDataObjectDataStateObject> after = provider->NewDataState();
    provider->SaveDataState(*after);
    // Both have to be unchanged. A page may advance inside an object while the provider stands
    // still, and the positions in the pending list show that.
    if (after->IsSameState(*before) && page.PendingObjects() == pendingBefore) {
        // The repeat only printed the page once more: it is dropped again.
        const int repeated = provider->GetCurrentPage();
        provider->DeletePages(repeated, repeated, false, Engine());
        // Takes the data back to where it was before the useless repeat, so that neither the page
        // nor its effect on the data remains.
        provider->RestoreDataState(*before);
        QStringList names;
        for (const auto &[node, position] : pendingBefore)
            names.append(node->DisplayName());
        provider->StopRun(
            TranslateW(u"!!Die Seite \"%1\" wurde nicht wiederholt: ihre Daten passen auf "
                       "keine Seite."_s)
                .arg(page.Name()),
            names);
    }
    // False also covers a run that was stopped while the page printed, not just the stop above.
    return !provider->RunStopped();
}

bool TPrintSection::Print()
{
    TPrintDataObjectBase *provider = DataObject();
    // Tested before the page counter is started, so a section that is filtered out leaves the page
    // numbering as it was.
    if (!FilterAllows(provider, *Filter))
        return false;
    if (provider)
        provider->StartPageCounter(
            PageCounter->Style, PageCounter->Restart, PageCounter->StartValue);
    ResetSection();
    // The section starts on the page after the current one: with page 4 current, FirstPage is 5.
    // If no page gets printed, LastPage ends up one below FirstPage. A cancelled section returns
    // before LastPage is set.
    FirstPage = (provider ? provider->GetCurrentPage() : -1) + 1;
    if (!PrintPageTemplates())
        return false;
    LastPage = provider ? provider->GetCurrentPage() : -1;
    return true;
}

// Prints each template once and, after each, works off leftover data among the templates up to
// that one. Later templates therefore start only when the earlier ones have no more data or can no
// longer be repeated.
bool TPrintSection::PrintPageTemplates()
{
    TPrintDataObjectBase *provider = DataObject();
    const auto cancelled = [provider] { return provider && provider->IsCancelled(); };
    for (int i = 0; i < GetChildCount(); ++i) {
        if (cancelled())
            return false;
        // The result is not used: a page that did not print does not end the section.
        GetChild(i)->Print();
        for (int j = 0; j <= i;) {
            auto *page = dynamic_cast<TPrintPage *>(GetChild(j));
            if (!page || !page->HasMoreData()) {
                ++j;
                continue;
            }
            if (cancelled())
                return false;
            // After a successful repeat the search starts again at the first template, since the
            // new page may have changed what the others still have to print. With templates A and
            // B, a repeat of B is followed by another look at A. A failed repeat moves on, which
            // lets the loop end.
            j = RepeatPage(*page) ? 0 : j + 1;
        }
    }
    return true;
}

// --- page template ------------------------------------------------------------------------------

TPrintPage::TPrintPage(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    Font = new TPrintPropertyFont(u"Font"_s, this, u"!!Schriftart"_s);
    AutoA3 = new TPrintPropertyAutoA3Old(u"AutoA3"_s, this, u"!!Mischdruck A4/A3"_s);
    // Hidden but still created, because LoadFromConfig translates its stored value into
    // AutoPageSize.
    AutoA3->Visible = false;
    AutoPageSize = new TPrintPropertyAutoPageSize(
        u"AutoPageSize"_s, this, u"!!Seite bei diesen Zeichnungsgrößen drucken"_s);
    SpecialPrinter = new TPrintPropertySpecialPrinter(
        u"SpecialPrinter"_s, this, u"!!spezieller Drucker für diese Seite"_s);
    Filter = new TPrintPropertyRowFilter(u"Filter"_s, this, u"!!Filter"_s);
    UseDataState = new TPrintPropertyBool(
        u"UseDataState"_s, this, u"!!Seite auslassen, falls keine Daten anliegen"_s);
    PageDataFlow = new TPrintPropertyPageDataFlow(
        u"PageDataFlow"_s, this, u"!!Seitensteuerung datenabhängig"_s);
    OnlyDrawingExists = new TPrintPropertyBool(u"OnlyDrawingExists"_s, this,
        u"!!Seite auslassen, falls die Baugruppe keine Zeichnungen enthält"_s);
    NotInContentList = new TPrintPropertyBool(u"NotInContentList"_s, this,
        u"!!Die Seite hat keine Auswirkung auf das Inhaltsverzeichnis"_s);
    NotInPageNumbers = new TPrintPropertyBool(
        u"NotInPageNumbers"_s, this, u"!!Die Seite wird bei der Seitennummerierung ignoriert"_s);
    BroschuerenFuellseite = new TPrintPropertyBroschuerendruck(
        u"BroschuerenFuellseite"_s, this, u"!!Füllseite für den Broschürendruck"_s);
    PageAtEnd = new TPrintPropertyPageAtEnd(u"PageAtEnd"_s, this, u"!!Seitensteuerung"_s);
    PrintOnPages
        = new TPrintPropertySatz(u"PrintOnPages"_s, this, u"!!Auf diesen Seiten drucken"_s);
    QuerDruck = new TPrintPropertyBoolWithParent(u"QuerDruck"_s, this, u"!!Querdruck"_s);
    PageSize = new TPrintPropertyPageSize(u"PageSize"_s, this, u"!!Seitengröße"_s);
    StkPageType = new TPrintPropertyStkPageType(u"StkPageType"_s, this, u"!!Seitenart"_s);
    PageIndexData = new TPrintPropertyPageIndexData(
        u"PageIndexData"_s, this, u"!!Inhalte im Seitenverzeichnis"_s);
    PageIndexData->SetTables(
        { ZubTable::KATALOG.toString(), ZubTable::MAT.toString(), ZubTable::IMAGES.toString() });
    NotPrintAsEndPage = new TPrintPropertyPageNotPrintAsEndPage(
        u"NotPrintAsEndPage"_s, this, u"!!Seitensteuerung erweitert"_s);

    // These settings apply to parts list sections. Elsewhere the properties exist, so they can be
    // stored, but are not shown.
    const bool partsListSection = InPartsListSection();
    for (TPrintProperty *property : std::initializer_list<TPrintProperty *> {
             OnlyDrawingExists, NotInContentList, StkPageType, NotPrintAsEndPage })
        property->Visible = partsListSection;
    // Hidden when the root takes no device list, as such a layout has no setups to choose from. A
    // page without a root keeps the property visible.
    TPrintConfigBaseObject *root = FindLayoutRoot(owner);
    SpecialPrinter->Visible
        = !root || root->AcceptsChildClass(TPrintDeviceList::StaticClassName.toString());
}

bool TPrintPage::InPartsListSection() const
{
    TPrintConfigBaseObject *owner = Owner();
    // Compares the exact class name, so a section that reports another name does not count, even
    // if it is derived.
    return owner && owner->ClassName() == u"TPrintStkLstTypSection"_s;
}

QString TPrintPage::DisplayName()
{
    return TranslateW(u"!!Seite"_s) + u' ' + Name();
}

bool TPrintPage::AcceptsChildClass(const QString &className)
{
    return IsPrintClassOf<TPrintPageObject>(className);
}

// Filler pages recorded in an earlier run refer to pages of that run and must not reach the next
// AfterPass.
void TPrintPage::BeginRun()
{
    TPrintConfigBaseObject::BeginRun();
    FillerPages.clear();
}

void TPrintPage::PageMoved(int from, int to)
{
    TPrintConfigBaseObject::PageMoved(from, to);
    for (qint32 &page : FillerPages)
        page = TPrintDataObjectBase::RenumberPage(page, from, to);
}

// Removes surplus filler pages from the back until the pages up to the last filler, plus those
// that follow it, make a multiple of four. With fillers on pages 6, 7 and 8 and none following,
// page 8 goes because 9 % 4 is 1, and page 7 stays because 8 % 4 is 0.
void TPrintPage::AfterPass()
{
    TPrintConfigBaseObject::AfterPass();
    if (!BroschuerenFuellseite->Active)
        return;
    TPrintDataObjectBase *provider = DataObject();
    if (!provider)
        return;
    const int follows = BroschuerenFuellseite->PagesFollows;
    while (!FillerPages.empty()) {
        const int page = FillerPages.back();
        // With four or more fillers left, one is removed even when the count fits, as four of them
        // would be a whole sheet of nothing but fillers. Fillers on pages 4 to 7 are all dropped
        // for this reason.
        if (FillerPages.size() < 4 && (page + 1 + follows) % 4 == 0)
            break;
        const int highest = provider->GetHighestPage();
        // The page is first moved to the very end and deleted there, so the pages after it close
        // up. The list entry is removed afterwards, as PageMoved renumbers the entries still in
        // it.
        provider->MovePage(page, highest, Engine());
        provider->DeletePages(highest, highest, true, Engine());
        FillerPages.pop_back();
    }
}

bool TPrintPage::HasMoreDrawings()
{
    if (Suppressed)
        return false;
    bool more = false;
    for (int i = 0; i < GetChildCount(); ++i) {
        // Each child is asked, even when an earlier one has already settled the answer.
        // HasMoreRows and HasMoreData work in the same way.
        if (GetChild(i)->HasMoreDrawings())
            more = true;
    }
    return more;
}

bool TPrintPage::HasMoreRows()
{
    if (Suppressed)
        return false;
    bool more = false;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (GetChild(i)->HasMoreRows())
            more = true;
    }
    return more;
}

bool TPrintPage::HasMoreData()
{
    // A suppressed page reports no data, so PrintPageTemplates does not repeat it for what its
    // objects still hold.
    if (Suppressed)
        return false;
    bool more = false;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (GetChild(i)->HasMoreData())
            more = true;
    }
    return more;
}

// Lists the nodes below this page that still have data, each with its position. The walk uses its
// own stack and covers all levels, so a container and a child inside it can both appear.
// RepeatPage compares two such lists entry by entry, which works because an unchanged tree is
// walked in the same order.
std::vector<std::pair<TPrintConfigBaseObject *, qint64>> TPrintPage::PendingObjects()
{
    std::vector<std::pair<TPrintConfigBaseObject *, qint64>> pending;
    std::vector<TPrintConfigBaseObject *> open { this };
    while (!open.empty()) {
        TPrintConfigBaseObject *node = open.back();
        open.pop_back();
        for (int i = 0; i < node->GetChildCount(); ++i) {
            TPrintConfigBaseObject *child = node->GetChild(i);
            if (child->HasMoreData())
                pending.emplace_back(child, child->DataPosition());
            open.push_back(child);
        }
    }
    return pending;
}

// Carries the older AutoA3 setting over to the size range: 1 becomes From 0 and To 1, 2 becomes
// From 1 and To 0, and other values leave the range alone. The base call has to come first, as
// both properties must have been read.
void TPrintPage::LoadFromConfig(TZubConfig &config, const QString &path)
{
    TPrintConfigBaseObject::LoadFromConfig(config, path);
    if (!AutoPageSize->NeedsConversion)
        return;
    if (AutoA3->Value == 1) {
        AutoPageSize->From = 0;
        AutoPageSize->To = 1;
    } else if (AutoA3->Value == 2) {
        AutoPageSize->From = 1;
        AutoPageSize->To = 0;
    }
    // Cleared even when no value matched, so the conversion is not tried again on this state.
    AutoPageSize->NeedsConversion = false;
}

// Pages refer to a setup by its display name, so a page that uses a setup of the deleted device
// object falls back to no special printer. The node must still have its properties when this is
// called.
void TPrintPage::NotifyDeleted(TPrintConfigBaseObject *node)
{
    TPrintConfigBaseObject::NotifyDeleted(node);
    if (!dynamic_cast<TPrintDeviceObject *>(node))
        return;
    for (int i = 0; i < node->GetPropertyCount(); ++i) {
        auto *setup = dynamic_cast<TPrintPropertySetup *>(node->GetProperty(i));
        if (setup && setup->DisplayText() == SpecialPrinter->PrinterName)
            SpecialPrinter->PrinterName.clear();
    }
}

int TPrintPage::GetPrintWidth() const
{
    const TPageSizeValue &size = PageSize->PageSize;
    // Landscape swaps the sides: a size of 210 by 297 prints 297 wide and 210 high.
    return RoundHalfAway(QuerDruck->Value ? size.GetHeight() : size.GetWidth());
}

int TPrintPage::GetPrintHeight() const
{
    const TPageSizeValue &size = PageSize->PageSize;
    return RoundHalfAway(QuerDruck->Value ? size.GetWidth() : size.GetHeight());
}

// Takes the margins of the nearest node that has them, from the page upwards. The first match ends
// the search even if its values are zero, so a section's margins replace those of the root and are
// not added to them.
TPrintPoint TPrintPage::GetPageMargin(bool back) const
{
    for (const TPrintConfigBaseObject *node = this; node; node = node->Owner()) {
        if (const auto *margins
            = dynamic_cast<const TPrintPropertyOffset *>(node->FindProperty(u"POffset"_s))) {
            const TPrintOffset &offset = margins->Offset;
            return back
                ? MakePrintPoint(RoundHalfAway(offset.BackX), RoundHalfAway(offset.BackY))
                : MakePrintPoint(RoundHalfAway(offset.FrontX), RoundHalfAway(offset.FrontY));
        }
    }
    return MakePrintPoint(0, 0);
}

// --- devices
// ----------------------------------------------------------------------------------------

TPrintDeviceList::TPrintDeviceList(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    NameProperty()->Visible = false;
}

QString TPrintDeviceList::DisplayName()
{
    return TranslateW(u"!!Ausgabegeräte"_s);
}

bool TPrintDeviceList::AcceptsChildClass(const QString &className)
{
    return IsPrintClassOf<TPrintPaperDevice>(className)
        || IsPrintClassOf<TPrintPDFDevice>(className);
}

// Allows one device list per layout. The count is taken at the root, so ask before the new list is
// inserted.
bool TPrintDeviceList::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    for (TPrintConfigBaseObject *node = parent; node; node = node->GetParent()) {
        if (node->IsLayoutRoot() && node->CountChildrenOfClass<TPrintDeviceList>() > 0)
            return false;
    }
    return true;
}

void TPrintDeviceList::GetDeviceSetupNames(QStringList &names)
{
    names.clear();
    CollectSetupNames(*this, names);
}

void TPrintDeviceList::GetDeviceSetupFile(const QString &name, const QString &folder, QString &file)
{
    file.clear();
    // Stops at the first device that delivers a file.
    for (int i = 0; i < GetChildCount() && file.isEmpty(); ++i) {
        if (auto *device = dynamic_cast<TPrintDevice *>(GetChild(i)))
            device->GetDeviceSetupFile(name, folder, file);
    }
}

TPrintDevice::TPrintDevice(TPrintConfigBaseObject *owner)
    : TPrintPropertyObject(owner)
{
    NameProperty()->Visible = false;
}

bool TPrintDevice::AcceptsChildClass(const QString &className)
{
    return IsPrintClassOf<TPrintDeviceObject>(className);
}

// Appends and does not clear, unlike the other versions of this method: the device list collects
// the names of all its devices into one list, and clearing here would lose those of the devices
// before.
void TPrintDevice::GetDeviceSetupNames(QStringList &names)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        TPrintConfigBaseObject *setupObject = GetChild(i);
        for (int p = 0; p < setupObject->GetPropertyCount(); ++p) {
            if (auto *setup = dynamic_cast<TPrintPropertySetup *>(setupObject->GetProperty(p)))
                names.append(setup->DisplayText());
        }
    }
}

// Writes the decoded setup into a newly named file and returns its path. The file stays on disk
// for the caller. An empty path means that no setup has the name or that writing failed.
void TPrintDevice::GetDeviceSetupFile(const QString &name, const QString &folder, QString &file)
{
    file.clear();
    for (int i = 0; i < GetChildCount(); ++i) {
        TPrintConfigBaseObject *setupObject = GetChild(i);
        for (int p = 0; p < setupObject->GetPropertyCount(); ++p) {
            auto *setup = dynamic_cast<TPrintPropertySetup *>(setupObject->GetProperty(p));
            if (!setup || setup->DisplayText() != name)
                continue;
            QByteArray data;
            setup->DecodeSetupData(data, nullptr);
            const QString target = folder.isEmpty() ? MakeTempFileName(u"prs"_s)
                                                    : MakeRandomFileName(folder, u"prs"_s);
            QFile out(target);
            // The path is handed out only when all bytes were accepted, so a partly written setup
            // is not reported as a result.
            if (out.open(QIODevice::WriteOnly) && out.write(data) == data.size())
                file = target;
        }
    }
}

QString TPrintPaperDevice::DisplayName()
{
    return TranslateW(u"!!Papier-Drucker"_s);
}

// One paper device per device list. A PDF device does not count here and may stand beside it, as
// each kind counts its own class.
bool TPrintPaperDevice::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    for (TPrintConfigBaseObject *node = parent; node; node = node->GetParent()) {
        if (dynamic_cast<TPrintDeviceList *>(node)
            && node->CountChildrenOfClass<TPrintPaperDevice>() > 0)
            return false;
    }
    return true;
}

QString TPrintPDFDevice::DisplayName()
{
    return TranslateW(u"!!PDF-Drucker"_s);
}

bool TPrintPDFDevice::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    for (TPrintConfigBaseObject *node = parent; node; node = node->GetParent()) {
        if (dynamic_cast<TPrintDeviceList *>(node)
            && node->CountChildrenOfClass<TPrintPDFDevice>() > 0)
            return false;
    }
    return true;
}

// Each class is registered under its own class name. The AcceptsChildClass checks above look names
// up in the same registry, so a node class that is not registered is refused as a child.
void RegisterLayoutStructureClasses()
{
    RegisterPrintClass<TPrintSection>(1);
    RegisterPrintClass<TPrintPage>(1);
    RegisterPrintClass<TPrintBand>(1);
    RegisterPrintClass<TPrintDeviceList>(1);
    RegisterPrintClass<TPrintPaperDevice>(1);
    RegisterPrintClass<TPrintPDFDevice>(1);
}

// Gives the field kinds a layout offers as a bit mask. The two start values differ in the bit of
// value 4, which is present when the root allows control file fields. The part property bit is
// then removed unless the root allows it. A node without a layout root gets the narrower choice in
// both cases.
quint32 LayoutRootFieldKinds(TPrintConfigBaseObject *node)
{
    auto *root = dynamic_cast<TPrintConfigBase *>(TPrintPropertyObject::FindLayoutRoot(node));
    quint32 kinds = (root && root->AllowsControlFileFields()) ? 63 : 59;
    if (!root || !root->AllowsPartPropertyFields())
        kinds &= ~quint32(tdbPartProperty);
    return kinds;
}
