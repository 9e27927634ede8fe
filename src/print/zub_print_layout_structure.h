#pragma once

// The structure of a print layout and the run of a whole layout. A layout
// root holds sections and at most one device list; a section holds page
// templates, which a run prints again and again while data remain; a page
// template holds page objects (bands, texts, drawings, tables); the device
// list holds at most one paper and one PDF device with their printer setups.
//
// The root runs the print (BeginRun, the provider's StartRun, the sections,
// the provider's pass over the deferred fill-ins, EndRun) and finishes the
// printed pages: duplex pairing, pages moved to the end of the document,
// placeholder pages.

#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_font.h"
#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_manager.h"
#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_page_control.h"
#include "print/zub_print_layout_properties.h"
#include "print/zub_print_layout_row_filter.h"

#include "print/zub_vpe_objects.h"

#include <functional>
#include <utility>
#include <vector>

class TAPIPluginManager;
class TPrintDataObjectBase;

// Where layout roots find the plug-in manager of the program window; the
// program sets it at start-up. Without it (or outside a program window)
// layouts have no plug-in properties.
void SetPrintPluginManagerSource(std::function<TAPIPluginManager *()> source);

// The nodes that have a name: the first property of each is "Name".
class TPrintPropertyObject : public TPrintConfigBaseObject
{
public:
    explicit TPrintPropertyObject(TPrintConfigBaseObject *owner);

    TPrintPropertyString *NameProperty() const { return m_name; }
    QString Name() const { return m_name->Value; }

    // The names of all printer setups of the layout's devices.
    virtual void GetDeviceSetupNames(QStringList &names);
    // A temporary copy (".prs") of the named printer setup, in the folder;
    // empty when no setup has that name.
    virtual void GetDeviceSetupFile(const QString &name, const QString &folder, QString &file);

    // The node itself when it is a layout root, else the nearest one above.
    static TPrintConfigBaseObject *FindLayoutRoot(TPrintConfigBaseObject *node);
    // Fills the filter's operands through the provider, one at a time.
    static void FillFilterFields(TPrintDataObjectBase *provider, TPrintPropertyRowFilter &filter);
    // Whether the filter, filled for the current data, lets the node print.
    static bool FilterAllows(TPrintDataObjectBase *provider, TPrintPropertyRowFilter &filter);

private:
    TPrintPropertyString *m_name;
};

// What the engine keeps with every printed page: the template's rule for
// moving it to the end of the document.
class TPrintTypePageAtEndObject : public TVPEPageAttachment
{
public:
    // 0 normal, 1 move to the end, 2 move to the end and leave a placeholder.
    quint8 Mode = 0;
    QString Name;
    // The provider's page index when the page was printed.
    qint32 PageIndex = 0;
};

// The printer of a page template: one of the setup names of the layout's
// devices, or empty for the document's printer.
class TPrintPropertySpecialPrinter
    : public TPrintPropertyClass<TPrintPropertySpecialPrinter, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertySpecialPrinter";
    QString PrinterName;

    TPrintPropertySpecialPrinter(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    // Three blanks (no special printer), then the setup names.
    void GetOptions(QStringList &options) const override;
    void SetOption(int index) override;
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return PrinterName.isEmpty(); }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// The root of one layout; the catalogue, parts-list and order-list layouts
// derive from it.
class TPrintConfigBase : public TPrintNodeClass<TPrintConfigBase, TPrintPropertyObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintConfigBase";

    // With one plug-in property per print property key of the loaded plug-ins.
    explicit TPrintConfigBase(TPrintConfigBaseObject *owner);
    ~TPrintConfigBase() override;

    bool IsLayoutRoot() const override { return true; }
    // The program window's plug-in manager; none outside a program window.
    TAPIPluginManager *GetPluginManager() const;
    // The sort and grouping of the next run; the provider is told.
    void SetRunSort(const TPrintPropertySort &sort);
    void SetRunGrouping(const TPrintPropertyGrouping &grouping);

    void SetEngine(TQKVPEngine *engine) { m_engine = engine; }
    void SetDataObject(TPrintDataObjectBase *provider);
    TQKVPEngine *Engine() override { return m_engine; }
    TPrintDataObjectBase *DataObject() override { return m_dataObject; }
    int MassSystem() override { return MassSystemProperty->Value; }
    // The page printed last is a right-hand (front) page: its number is odd.
    bool ActPageIsRight() override;
    QString DisplayName() override;
    bool AcceptsChildClass(const QString &className) override;
    void GetDeviceSetupNames(QStringList &names) override;
    void GetDeviceSetupFile(const QString &name, const QString &folder, QString &file) override;

    // What the layout kind offers to its data texts.
    virtual bool IsMultiLanguage() { return false; }
    virtual int GetLanguageCount() { return 0; }
    virtual bool AllowsControlFileFields() { return false; }
    virtual bool AllowsPartPropertyFields() { return false; }
    virtual bool DataTextsAllowHigherLevelLookup() { return false; }
    // The field chooser of the layout kind's data texts (offered tables,
    // current field, option word, data context); empty when nothing was
    // chosen. The base has none.
    virtual QString ChooseDataField(
        const QStringList &tables, const QString &current, quint32 options, int dataContext);
    // The column of the function table the text-source picker offers: 0
    // catalogue, 1 parts list, 2 order list.
    virtual int GetHelpDialogKind() { return 0; }

    // Runs the whole layout; true when something printed (also when the run
    // was cancelled before the first section). The plug-in properties are
    // told before and after.
    bool Print() override;
    // Duplex formats and sheets, pages moved to the end, placeholder pages.
    void FinishPages();

    // The sort and grouping a run uses; not properties of the node.
    std::unique_ptr<TPrintPropertySort> RunSort;
    std::unique_ptr<TPrintPropertyGrouping> RunGrouping;
    // The plug-in properties among the node's properties.
    std::vector<TPrintPropertyPlugin *> PluginProperties;

    TPrintPropertyMassSystem *MassSystemProperty;
    TPrintPropertyFont *Font;
    TPrintPropertyOffset *POffset;
    TPrintPropertyBoolWithParent *QuerDruck;
    TPrintPropertyPageSize *PageSize;
    TPrintPropertyBool *Duplex;

private:
    void WritePlaceholder(const TPrintTypePageAtEndObject &atEnd);

    TQKVPEngine *m_engine = nullptr;
    TPrintDataObjectBase *m_dataObject = nullptr;
};

class TPrintSection : public TPrintNodeClass<TPrintSection, TPrintPropertyObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintSection";

    explicit TPrintSection(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool AcceptsChildClass(const QString &className) override;
    void PageMoved(int from, int to) override;
    // Prints the page templates, each again while it or an earlier one has
    // data left and prints.
    bool Print() override;

    int GetPageCount() const;
    class TPrintPage *GetPage(int index) const;

    // The page indexes of the section's first and last printed page.
    qint32 FirstPage = -1;
    qint32 LastPage = -1;

    TPrintPropertyFont *Font;
    TPrintPropertyOffset *POffset;
    TPrintPropertyPageCounter *PageCounter;
    // Listed only in catalogue layouts.
    TPrintPropertyMainIndexData *MainIndexData;
    TPrintPropertyRowFilter *Filter;

protected:
    // Prints the page templates in order, after each one the first earlier
    // or same template that has data left, until none has; false when the
    // run was cancelled or stopped.
    bool PrintPageTemplates();

    // Prints a template once more; stops the run when the repeat used no
    // data and left the same objects pending (it would repeat for ever).
    bool RepeatPage(class TPrintPage &page);
};

class TPrintPage : public TPrintNodeClass<TPrintPage, TPrintPropertyObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPage";

    explicit TPrintPage(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool AcceptsChildClass(const QString &className) override;
    void BeginRun() override;
    void PageMoved(int from, int to) override;
    void AfterPass() override;
    bool HasMoreDrawings() override;
    bool HasMoreRows() override;
    // Drawings or rows left, or a band that did not fit and waits.
    bool HasMoreData() override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void NotifyDeleted(TPrintConfigBaseObject *node) override;
    void Arrange() override;
    // Prints one page (and the booklet fillers that have to follow it).
    bool Print() override;

    // The page size in the printing direction, rounded to whole tenth-millimetres.
    int GetPrintWidth() const;
    int GetPrintHeight() const;
    // The margins of the page side from the nearest node with page margins.
    TPrintPoint GetPageMargin(bool back) const;
    TPrintPoint GetPageOrigin() const { return MakePrintPoint(0, 0); }
    // The page objects below the template that still have data to print,
    // each with how far it has got.
    std::vector<std::pair<TPrintConfigBaseObject *, qint64>> PendingObjects();

    // The data state its objects reported before the page was laid out.
    quint8 DataState = 0;
    // The longest side of the drawings the page's objects prepared.
    qint32 DrawingExtent = 0;
    // The booklet filler pages this template printed in the run.
    std::vector<qint32> FillerPages;
    // The filter was false at the last attempt.
    bool Suppressed = false;
    TPrintLayoutManager LayoutManager;

    TPrintPropertyFont *Font;
    TPrintPropertyAutoA3Old *AutoA3;
    TPrintPropertyAutoPageSize *AutoPageSize;
    TPrintPropertySpecialPrinter *SpecialPrinter;
    TPrintPropertyRowFilter *Filter;
    TPrintPropertyBool *UseDataState;
    TPrintPropertyPageDataFlow *PageDataFlow;
    TPrintPropertyBool *OnlyDrawingExists;
    TPrintPropertyBool *NotInContentList;
    TPrintPropertyBool *NotInPageNumbers;
    TPrintPropertyBroschuerendruck *BroschuerenFuellseite;
    TPrintPropertyPageAtEnd *PageAtEnd;
    TPrintPropertySatz *PrintOnPages;
    TPrintPropertyBoolWithParent *QuerDruck;
    TPrintPropertyPageSize *PageSize;
    TPrintPropertyStkPageType *StkPageType;
    TPrintPropertyPageIndexData *PageIndexData;
    TPrintPropertyPageNotPrintAsEndPage *NotPrintAsEndPage;

private:
    bool PrintOnePage();
    // The page's entry of the page index for the current page.
    void AddPageIndexInfo(TPrintDataObjectBase *provider, int page);
    bool NeedsBookletFiller();
    bool SkipsThisPage(TPrintDataObjectBase *provider);
    void SetupPaper(TPrintDataObjectBase *provider, int page);
    void UsePagePrinter(TPrintDataObjectBase *provider);
    bool InPartsListSection() const;
    bool FindAncestorOfRegisteredClass(const QString &className) const;
};

// The base of the printer setup objects of the output devices.
class TPrintDeviceObject : public TPrintPropertyObject
{
public:
    using TPrintPropertyObject::TPrintPropertyObject;
};

class TPrintDeviceList : public TPrintNodeClass<TPrintDeviceList, TPrintPropertyObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintDeviceList";

    explicit TPrintDeviceList(TPrintConfigBaseObject *owner);
    QString DisplayName() override;
    bool AcceptsChildClass(const QString &className) override;
    // Only one device list per layout.
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    // Nothing is printed.
    bool Print() override { return false; }
    void GetDeviceSetupNames(QStringList &names) override;
    void GetDeviceSetupFile(const QString &name, const QString &folder, QString &file) override;
};

// The printers of paper output and of PDF output with their setups.
class TPrintDevice : public TPrintPropertyObject
{
public:
    explicit TPrintDevice(TPrintConfigBaseObject *owner);
    bool AcceptsChildClass(const QString &className) override;
    bool Print() override { return false; }
    void GetDeviceSetupNames(QStringList &names) override;
    void GetDeviceSetupFile(const QString &name, const QString &folder, QString &file) override;
};

class TPrintPaperDevice : public TPrintNodeClass<TPrintPaperDevice, TPrintDevice>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPaperDevice";
    using TPrintNodeClass::TPrintNodeClass;
    QString DisplayName() override;
    // Only one paper device per device list.
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
};

class TPrintPDFDevice : public TPrintNodeClass<TPrintPDFDevice, TPrintDevice>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPDFDevice";
    using TPrintNodeClass::TPrintNodeClass;
    QString DisplayName() override;
    // Only one PDF device per device list.
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
};

// The field kinds the data texts below the node's layout root may use: all
// but control-file values unless the root allows them, part properties only
// where the root allows them.
quint32 LayoutRootFieldKinds(TPrintConfigBaseObject *node);

// Registers the node classes of the layout structure and of bands.
void RegisterLayoutStructureClasses();
