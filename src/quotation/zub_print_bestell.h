#pragma once

// The order print run: the layout root of order lists (stored under
// VIEWER\Print\Bestell), the print data provider that walks the positions
// and additional charges of the order and answers the layout's fields, and
// the entry that builds both with a page engine, runs the print and shows
// the preview. Root and provider each own an order-list source.

#include "quotation/zub_bestell_liste.h"

#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_structure.h"

#include <QString>

#include <memory>

class TAPIPluginManager;
class TQKErrorCascade;
class TQKVPEngine;
class TVisObject;
class TZubConfig;
class TZubDbsBase;

class TPrintConfigBestell : public TPrintNodeClass<TPrintConfigBestell, TPrintConfigBase>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintConfigBestell";
    static constexpr QStringView LayoutKey = u"VIEWER\\Print\\Bestell";
    static constexpr QStringView BeginOfOrderList = u"BeginOfOrderList";
    static constexpr QStringView EndOfOrderList = u"EndOfOrderList";

    // The source is made for the configuration the owner chain gives (none
    // without one; SetConfig gives one later).
    explicit TPrintConfigBestell(TPrintConfigBaseObject *owner, TZubConfig *config = nullptr);
    ~TPrintConfigBestell() override;

    // The configuration of the program window the root prints for; a new
    // source is made for it.
    void SetConfig(TZubConfig *config);
    TZubConfig &Config() override;

    bool Print() override;
    void GetPageDataFlowKeys(QStringList &keys) override;
    void GetPageDataFlowText(const QString &key, QString &text) override;
    int GetLayoutKind() override { return 2; }
    int GetHelpDialogKind() override { return 2; }
    bool AcceptsChildClass(const QString &className) override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    // The source's field choice for the current name; the data context of
    // the text is the source's mode (2 inside the charges table).
    QString ChooseDataField(const QStringList &tables, const QString &current, quint32 options,
        int dataContext) override;

    // Resets the root, then the source's default layout.
    void BuildDefault();
    // Frees the children; landscape, page margins 0.
    void ResetLayout();
    bool IsEmpty() const { return GetChildCount() == 0; }
    // Loads the layout stored under VIEWER\Print\Bestell.
    void LoadLayout(TZubConfig &config);
    void SetPluginManager(TAPIPluginManager *manager);
    TZubBestellListeBase *GetSource() const { return m_source.get(); }

    // The database to print from (the quotation source reads it); not owned.
    TZubDbsBase *Database = nullptr;

private:
    TZubConfig *m_config = nullptr;
    std::unique_ptr<TZubBestellListeBase> m_source;
};

// The cursors of a run.
class TPrintDataObjectBestellData
{
public:
    qint32 ListPass = 0;
    qint32 ChargePass = 0;
    qint32 Position = 0;
    qint32 Charge = 0;
    bool operator==(const TPrintDataObjectBestellData &) const = default;
};

class TPrintDataObjectBestellDataStateObject : public TPrintDataObjectDataStateObject
{
public:
    TPrintDataObjectBestellData Data;
    bool IsSameState(const TPrintDataObjectDataStateObject &other) const override;
};

class TPrintDataObjectBestell : public TPrintDataObjectBase
{
public:
    // The source is made for the configuration and the root.
    TPrintDataObjectBestell(TZubConfig &config, TPrintConfigBestell *root);
    ~TPrintDataObjectBestell() override;

    QString GetPlaceholderValue(const QString &name, bool measuring) override;
    QString GetPrintLanguage() override { return InterfaceLanguage; }
    QString GetLanguageCode(const QString &spec) override;
    // Every plug-in that declares the virtual field answers, with an empty
    // record; the last answer stays.
    QString GetPluginFieldValue(const QString &table, const QString &field) override;
    void FillTextFields(const std::vector<TPrintPropertyTextDataField *> &fields) override;
    void StartRun() override;
    bool CheckPageDataFlow(const TPageDataFlowValue &value) override;
    std::unique_ptr<TPrintDataObjectDataStateObject> NewDataState() override;
    void SaveDataState(TPrintDataObjectDataStateObject &state) override;
    void RestoreDataState(const TPrintDataObjectDataStateObject &state) override;

    // --- cursors the layout objects move -------------------------------------------------
    bool IsPositionAtEnd() const;
    bool IsFirstPosition() const { return Cursor.Position == 0; }
    void NextPosition() { ++Cursor.Position; }
    int GetPositionCursor() const { return Cursor.Position; }
    void SetPositionCursor(int value) { Cursor.Position = value; }
    bool IsChargeAtEnd() const;
    bool IsFirstCharge() const { return Cursor.Charge < 1; }
    void NextCharge() { ++Cursor.Charge; }
    int GetChargeCursor() const { return Cursor.Charge; }
    void SetChargeCursor(int value) { Cursor.Charge = value; }
    int GetListPass() const { return Cursor.ListPass; }
    void SetListPass(int value) { Cursor.ListPass = value; }
    int GetChargePass() const { return Cursor.ChargePass; }
    void SetChargePass(int value) { Cursor.ChargePass = value; }
    int GetOrderKind() const;
    QString GetLogoFile();
    void SetPluginManager(TAPIPluginManager *manager);
    void SetValueFormatter(TVisObject *formatter);
    TZubBestellListeBase *GetSource() const { return m_source.get(); }

    TPrintDataObjectBestellData Cursor;
    QString InterfaceLanguage;
    QString DataLanguage;
    QString OrderKey;
    quint8 Stage = 1;

private:
    TZubConfig &m_config;
    std::unique_ptr<TZubBestellListeBase> m_source;
};

// What the window that starts an order print gives the run.
struct TOrderPrintContext {
    TZubConfig *Config = nullptr;
    // The catalogue database.
    TZubDbsBase *Database = nullptr;
    TAPIPluginManager *PluginManager = nullptr;
    TVisObject *ValueFormatter = nullptr;
};

// Lays the order list out into the engine (the stored layout, else the
// source's default one, which is not stored): stage 0 the quote, 1 the
// order stage; database the quotation database (none for the basket). The
// run has no progress handler and is never cancelled.
// The run's messages go to the list when one is given.
// A stored order layout the user picked prints in place of the stored
// layout (stored: a root of a layout list that outlives the run).
void BuildOrderListDocument(TQKVPEngine &engine, quint8 stage, const QString &orderKey,
    const QString &interfaceLanguage, TZubDbsBase *database, const TOrderPrintContext &context,
    const QString &dataLanguage, TQKErrorCascade *errors = nullptr,
    TPrintConfigBestell *stored = nullptr);
// The print entry: the layout (the stored order layouts offered when there
// are any), the document, then its preview; the run's messages are shown
// before it.
void PrintOrderList(quint8 stage, const QString &orderKey, const QString &interfaceLanguage,
    TZubDbsBase *database, const TOrderPrintContext &context, const QString &dataLanguage);
// The basket's order list in the order stage.
void PrintBasketOrderList(const QString &orderKey, const QString &interfaceLanguage,
    const QString &dataLanguage, TZubDbsBase *database, const TOrderPrintContext &context);

// Registers the order layout classes.
void RegisterOrderPrintClasses();
