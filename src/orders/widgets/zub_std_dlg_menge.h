#pragma once

// The order quantity dialog "Bestellangaben": the quantity and the other
// order fields of one basket line (or one item of a quotation) before it
// goes into the basket or is changed there. One labelled row per configured
// order field, as a generated field editor or as formatted text; a manual
// line may look its material up in the material table; the order-detail
// page of the related information (usage positions) sits below the rows
// when one is registered. Plug-ins may replace the whole dialog, hide order
// fields and adjust the quantity.

#include "controls/zub_edit_controls.h"
#include "ui/widgets/zub_form.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TAPIPluginManager;
class TBasketItem;
class TFormRelatedInfoEmbed;
class TSimpleEntry;
class TSimpleSB;
class TStuecklistenFeldTyp;
class TStuecklistenFelderTyp;
class TZubDbs;
class TZubRecord;

// Where a material search of a manual line stands.
enum TMengeSearchState : quint8 {
    ssNothing = 0, // nothing to report
    ssNotFound = 1,
    ssNotOrderable = 2, // found, but its order flag is off
    ssFound = 3, // found and orderable
    ssNoNumber = 4, // neither material nor order number given
};

class TFormStdDlgMengeNeu : public TZubForm
{
    Q_OBJECT

public:
    // The marker that no editor can hold: the next search runs in any case.
    static constexpr QStringView ForceSearchText = u"$$$-1234";
    // The largest quantity one line may take.
    static constexpr double MaxQuantity = 9999999;

    explicit TFormStdDlgMengeNeu(QWidget *owner = nullptr);
    ~TFormStdDlgMengeNeu() override;

    // Nothing is built for an empty field list: the quantity stands alone.
    void SetupForBasketEntry(TSimpleSB &basket, TSimpleEntry &entry, const QString &quantity,
        bool manualEntry, bool editExisting);
    void SetupForOrderItem(const TStuecklistenFelderTyp &fields, TBasketItem &item,
        const QString &quantity, bool manualEntry, bool editExisting);
    // The editors' values and the quantity back into the line or item, then
    // through the plug-ins' quantity hook.
    void ApplyToBasketEntry(TSimpleSB &basket, TSimpleEntry &entry);
    void ApplyToOrderItem(const TStuecklistenFelderTyp &fields, TBasketItem &item);

    // Every mandatory field with an enabled, empty editor fails: the first
    // one gets the focus and, unless silent, the user is told.
    bool CheckMandatoryFields(bool silent);
    // Looks the editor's material (or order number) up and fills the other
    // editors from it; overwrite replaces values the user typed.
    void SearchMaterial(QObject *editor, bool overwrite);
    // Searches with the first search editor that holds a value.
    void StartSearch(bool overwrite);
    // Tells the user the search state's message; true when one was shown.
    bool ShowSearchResult();
    // The search button of an editor (and Tab in such an editor).
    void SearchButtonClick();
    // OK: the search, the mandatory fields and the quantity are checked; the
    // dialog closes only when all pass.
    void OkClick();

    // A quantity text of the user in the stored "." form (read in the
    // interface language's form, see TryReadDisplayNumber); valid when it is a
    // number above 0 and not above MaxQuantity.
    static QString NormalizeQuantity(const QString &text);
    static bool IsValidQuantity(const QString &normalized);
    // The proposal: passed when the hook answered, else old + passed (the
    // texts count as 0 and 1 when they are no quantity), written with ".".
    static QString ProposedQuantity(
        const QString &oldText, const QString &passedText, bool hookAnswered);

    // --- state and controls
    int SearchState() const { return m_searchState; }
    QObject *SearchedEditor() const { return m_searchedEditor; }
    const QString &RememberedText() const { return m_rememberedText; }
    const TEditControls &Editors() const { return m_editors; }
    // The editor (or text label) of the order field with the storage key.
    QObject *EditorOf(const QString &storageKey) const;
    QLineEdit *EditDlgMenge() const { return m_editMenge; }
    QLineEdit *EditOldMenge() const { return m_editOldMenge; }
    QLabel *LabelNeuBestell() const { return m_labelNeuBestell; }
    QLabel *LabelOldMenge() const { return m_labelOldMenge; }
    QLabel *LabelNeuMengeArt() const { return m_labelNeuMengeArt; }
    QWidget *PanelRelatedInfo() const { return m_panelRelatedInfo; }
    QWidget *PanelAddData() const { return m_panelAddData; }
    QLabel *HtmlLbAddData() const { return m_htmlAddData; }
    QScrollArea *ScrollBox() const { return m_scrollBox; }
    QPushButton *ButtonOk() const { return m_buttonOk; }
    QPushButton *ButtonCancel() const { return m_buttonCancel; }
    TFormRelatedInfoEmbed *RelatedInfo() const;
    // The size the form is designed with (before rows or pages grow it).
    static QSize DesignedSize() { return { 460, 360 }; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct TFieldRow;

    void BuildForm();
    void CreateRelatedInfo();
    // Copies the field list and decides per field whether it shows.
    void PrepareFields(const TStuecklistenFelderTyp &fields, int kind);
    void AddRow(int index, const QString &value, bool editable, bool withButton, int width,
        bool readOnly, bool enabled, const QString &storageKey);
    void WireEditor(QObject *editor);
    // The search button of a material field's editor.
    void AddSearchButton(QObject *editor);
    void PlaceRows();
    void ShowAddData(const QString &text);
    void SetQuantities(const QString &oldText, const QString &newText);
    bool CallQuantityHook(const QString &kVari, const QString &kVer, const QString &kLfdNr,
        QStringList &values, QString &quantity, bool afterDialog);
    QString FieldCaption(int index) const;
    bool HasSourceField(int index) const;
    bool IsSearchField(int index, bool usageCounts) const;
    QString HtmlValue(int index, const QString &value) const;
    // The editor of the field with "TABLE.FIELD" (not a usage field).
    QObject *EditorOfField(const QString &tableField) const;
    QString EditorText(QObject *editor) const;
    void FillFromMaterial(const TZubRecord &material, bool overwrite);
    void FocusEditor(QObject *editor);
    TZubDbs *Database();
    TZubConfig *Config();
    QString ViewerLanguage();
    QString DataLanguage();

    std::unique_ptr<TStuecklistenFelderTyp> m_fields;
    std::vector<bool> m_visible;
    TEditControls m_editors { true };
    TSimpleSB *m_basket = nullptr;
    TAPIPluginManager *m_plugins = nullptr;
    int m_kind = 0;
    bool m_manualEntry = false;
    bool m_editExisting = false;
    bool m_manualPart = false;
    bool m_materialSearch = false;
    bool m_matInTableOnly = false;
    bool m_withCurrency = false;
    QString m_originTarget;
    quint8 m_searchState = ssNothing;
    QPointer<QObject> m_searchedEditor;
    QString m_rememberedText;
    QString m_oldQuantityText;
    QString m_passedQuantityText;
    bool m_oldHidden = true;

    QLabel *m_labelOldMenge = nullptr;
    QLineEdit *m_editOldMenge = nullptr;
    QLabel *m_labelOldMengeArt = nullptr;
    QLabel *m_labelNeuBestell = nullptr;
    QLineEdit *m_editMenge = nullptr;
    QLabel *m_labelNeuMengeArt = nullptr;
    QScrollArea *m_scrollBox = nullptr;
    QWidget *m_rows = nullptr;
    QWidget *m_panelAddData = nullptr;
    QLabel *m_lbAddData = nullptr;
    QLabel *m_htmlAddData = nullptr;
    QWidget *m_panelRelatedInfo = nullptr;
    QPushButton *m_buttonOk = nullptr;
    QPushButton *m_buttonCancel = nullptr;
    QPointer<TFormRelatedInfoEmbed> m_relatedInfo;
};

// The caption of an order field in the language: its text there (or in a
// fallback language), else the field's name.
QString OrderFieldCaption(const TStuecklistenFeldTyp &field, int kind, const QString &language);

// The dialog for a basket line (or the plug-in's own order dialog); true
// when the user confirmed, the line then holds the values.
bool EditBasketEntryOrderData(QWidget *owner, TSimpleSB &basket, TSimpleEntry &entry,
    bool manualEntry, bool editExisting, const QString &quantity);
// The dialog for an item of a quotation or order.
bool EditOrderItemOrderData(QWidget *owner, const TStuecklistenFelderTyp &fields, TBasketItem &item,
    bool manualEntry, bool editExisting, const QString &quantity);
