#pragma once

// The layout root of a catalogue printed as a book: the catalogue structure
// below a root assembly, walked assembly by assembly, each printed with its
// drawings and parts list by the parts-list sections, framed by the other
// sections and closed by a PDF bookmark tree built from the table of
// contents. The root carries the catalogue-wide settings of the walk: the
// repeat of shared assemblies, the sorts of sub-assemblies, contents,
// keyword index and parts-list entries, and the assemblies left out.
//
// The PDF bookmark settings say for which print languages bookmarks are
// made, whether each language gets a top node, whether sections get
// bookmarks and which text an assembly's bookmark shows by its parts-list
// type.

#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_page_control.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_layout_text_data.h"

#include "authoring/zub_virtual_fields.h"
#include "model/zub_multi_sprache.h"

#include <functional>
#include <memory>
#include <vector>

class TZubConfig;

// The field chooser behind the data texts of catalogue layouts: the tables
// and virtual tables offered, the field preselected and the caller's option
// word; true with the chosen field (TABLE.FIELD, virtual ones in square
// brackets) on OK. The program sets the dialog at start-up; without one
// nothing is chosen.
using TPrintFieldChooser = std::function<bool(TZubConfig &config, const QStringList &tables,
    const TVirtualUserTables &virtualTables, const QString &current, quint32 options,
    QString &result)>;
void SetPrintFieldChooser(TPrintFieldChooser chooser);
// The chooser set at start-up over the tables; empty when there is none or
// nothing was chosen.
QString RunPrintFieldChooser(TZubConfig &config, const QStringList &tables,
    const TVirtualUserTables &virtualTables, const QString &current, quint32 options);
class TPrintConfigBase;
// Adds the virtual tables of the plug-in fields the layout's kind may use in
// the data context.
void AddPluginChooserTables(
    TPrintConfigBase &layout, int dataContext, TVirtualUserTables &virtualTables);

// The data contexts of the field chooser.
enum TPrintDataContext : int {
    pdcLayout = 0,
    pdcPartsListType = 5, // adds the table IMAGES
    pdcPageIndex = 6, // adds the virtual table PageIndex
    pdcSectionTexts = 7, // only the virtual table Sections
};

// The sort of the table of contents: the assembly order, or a sort of its own.
class TPrintPropertySortInhalt
    : public TPrintPropertyClass<TPrintPropertySortInhalt, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertySortInhalt";

    bool SameAsBaugruppe = true;
    bool SortWithStruct = true;
    std::unique_ptr<TPrintPropertySort> SortObject;

    TPrintPropertySortInhalt(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    ~TPrintPropertySortInhalt() override;

    void Clear();
    void Assign(const TPrintProperty &source) override;
    // An object of another class counts as equal.
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return SameAsBaugruppe; }
    void SetOwner(TPrintConfigBaseObject *owner) override;
    bool UsesField(const QString &field) const override;
    void ValidateFields(TZubConfig &config, TQKErrorCascade *errors) override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// The text of a section's bookmark: every field kind; its chooser offers
// only the section texts.
class TPrintPropertyPDFSectionText
    : public TPrintPropertyClass<TPrintPropertyPDFSectionText, TPrintPropertyTextData>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyPDFSectionText";
    using TPrintPropertyClass::TPrintPropertyClass;
    quint32 GetAllowedKinds() const override { return tdbAll; }
    int GetDataContext() const { return pdcSectionTexts; }
};

// A data-bound text named by a parts-list type.
class TNamedTextData : public TPrintPropertyClass<TNamedTextData, TPrintPropertyTextData>
{
public:
    static constexpr QStringView StaticClassName = u"TNamedTextData";

    QString Name;

    TNamedTextData(const QString &key = QString(), TPrintConfigBaseObject *owner = nullptr,
        const QString &displayName = QString());

    void Assign(const TPrintProperty &source) override;
    // False unless the other is a named text with the same name and an equal text.
    bool IsEqual(const TPrintProperty &other) const override;
    // <path>\Name and the text below <path>\Values.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
    quint32 GetAllowedKinds() const override { return tdbAll; }
};

class TNamedTextDataList
{
public:
    TNamedTextDataList() = default;
    TNamedTextDataList(const TNamedTextDataList &) = delete;
    TNamedTextDataList &operator=(const TNamedTextDataList &) = delete;

    int Count() const { return int(m_items.size()); }
    TNamedTextData *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    void Clear() { m_items.clear(); }
    void Delete(int index);
    void CopyFrom(const TNamedTextDataList &other);
    bool IsEqual(const TNamedTextDataList &other) const;
    // A new named text owned by the list, with the list's owner.
    TNamedTextData *AddNew();
    void SetOwner(TPrintConfigBaseObject *owner);
    bool UsesField(const QString &field) const;
    void ValidateFields(TZubConfig &config, TQKErrorCascade *errors);
    // One named text per sub-key of the path, in the stored order.
    void LoadFromConfig(TZubConfig &config, const QString &path);
    // Deletes the path's sub-keys, then writes Item1, Item2, ...
    void SaveToConfig(TZubConfig &config, const QString &path);

    TPrintConfigBaseObject *Owner = nullptr;

private:
    std::vector<std::unique_ptr<TNamedTextData>> m_items;
};

class TPrintPropertyPDFBookMarks
    : public TPrintPropertyClass<TPrintPropertyPDFBookMarks, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyPDFBookMarks";

    // Print-language numbers, 1 the run's first print language.
    QList<qint32> Languages;
    bool RootNodeActive = false;
    TZubMultiSprache RootNodeText;
    bool SectionsActive = false;
    std::unique_ptr<TPrintPropertyPDFSectionText> SectionText;
    bool UserModuleTextsActive = false;
    TNamedTextDataList UserModuleTexts;

    TPrintPropertyPDFBookMarks(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    ~TPrintPropertyPDFBookMarks() override;

    void Reset();
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    void SetOwner(TPrintConfigBaseObject *owner) override;
    bool UsesField(const QString &field) const override;
    void ValidateFields(TZubConfig &config, TQKErrorCascade *errors) override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

class TPrintConfig : public TPrintNodeClass<TPrintConfig, TPrintConfigBase>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintConfig";

    explicit TPrintConfig(TPrintConfigBaseObject *owner);

    // The keyword sort and grouping become the run's sort and grouping.
    void BeginRun() override;
    // Builds the PDF bookmark tree from the table of contents.
    void EndRun() override;
    void GetPageDataFlowKeys(QStringList &keys) override;
    void GetPageDataFlowText(const QString &key, QString &text) override;

    int GetLayoutKind() override { return 0; }
    int GetDataContext() override { return pdcLayout; }
    bool IsMultiLanguage() override { return true; }
    int GetLanguageCount() override { return 5; }
    bool AllowsControlFileFields() override { return true; }
    bool AllowsPartPropertyFields() override { return true; }
    bool DataTextsAllowHigherLevelLookup() override { return true; }
    int GetHelpDialogKind() override { return 0; }

    // The tables and virtual tables the field chooser offers in the data
    // context (plug-in fields allowed for catalogue layouts included).
    void GetChooserTables(const QStringList &tables, int dataContext, QStringList &offered,
        TVirtualUserTables &virtualTables);
    // The field chooser of the data texts in the layout; empty when nothing
    // was chosen.
    QString ChooseDataField(const QStringList &tables, const QString &current, quint32 options,
        int dataContext) override;

    TPrintPropertyBool *RepeatBaugruppen;
    TPrintPropertyBool *RepeatBaugruppenInInhalt;
    TPrintPropertySort *BaugruppenSort;
    TPrintPropertyBool *BaugruppenSortStruct;
    TPrintPropertySortInhalt *InhaltSort;
    TPrintPropertySort *StichWortSort;
    TPrintPropertyGrouping *StichWortGrouping;
    TPrintPropertySort *StuecklistenSort;
    TPrintPropertyModuleFilterList *NichtAufzuloesendeTypen;
    TPrintPropertyPDFBookMarks *PDFBookMarks;
};

// The PDF bookmark tree of a catalogue run from its table of contents
// (EndRun of the catalogue layout).
void BuildCatalogBookmarks(TPrintConfig &layout);

// Registers the catalogue layout root.
void RegisterCatalogLayoutClasses();
