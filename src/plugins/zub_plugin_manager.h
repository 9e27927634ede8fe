#pragma once

// The host side of the plug-in interface: finds the plug-in libraries
// ("ZubPlug*.so", letter case ignored) in the program folder, loads them,
// hands each its entry table with the host's callbacks, announces their menu
// commands, turns their callbacks into the manager's events and combines the
// answers of several plug-ins for the rest of the program.
//
// One manager per process, owned by the program's main form (a TZubForm).
// Everything runs on the user-interface thread.

#include "plugins/zub_plugin_buffers.h"
#include "plugins/zub_plugin_global_params.h"
#include "plugins/zub_plugin_records.h"

#include "catalogue/zub_column_plugins.h"
#include "catalogue/zub_filter_plugins.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TNavigationPath;
class TRelInfoData;
class TZubRecords;
class TZubMultiSprache;
class TZubMemoryConfig;

// === Menus, main window, plug-in forms and pages: the types of their
// operations (zub_plugin_menus.h) ==============================================
#include "plugins/zub_plugin_menus.h"
#include "plugins/zub_plugin_rows.h"

// The choice a plug-in makes in the main selection: the panel record it hands
// back, read as far as its size reaches.
struct TStartDlgInfo {
    ZubWindowHandle Window = 0;
    QString Text1;
    QString Text2;
    QString Text3; // the chosen structure node
    QString Text4; // its version
};

class TAPIPluginManager : public QObject,
                          public IZubFilterPlugins,
                          public IZubColumnPlugins,
                          public IZubPluginDataHooks
{
    Q_OBJECT

public:
    // Raises "Der Owner des Pluginmanagers muß ein ZUBForm sein" when the
    // owner is null or no TZubForm (by class name up its class chain), and
    // "Es darf nur einen Pluginmanager geben" when a manager exists already.
    explicit TAPIPluginManager(QObject *owner);
    ~TAPIPluginManager() override;

    // Activates the manager and loads all plug-ins; false (nothing loaded)
    // when it is active already. A mode outside 0 to 2 counts as 1; mode 0
    // is accepted but leaves the manager inactive.
    bool Init(quintptr instance, ZubWindowHandle windowHandle, int mode);
    // Unloads every plug-in (also those unloaded one by one before) and makes
    // the manager inactive; it can be initialised again.
    void UnloadAll();

    int PluginCount() override { return int(m_plugins.size()); }
    bool IsValidPluginIndex(int index) const { return index >= 0 && index < int(m_plugins.size()); }
    // Null for an invalid index.
    TPlugin *GetPlugin(int index) const;

    // "1.0" while active, else empty.
    QString Version() const;
    // The folder the plug-ins are searched in; the program's folder unless set.
    QString PluginFolder() const;
    void SetPluginFolder(const QString &folder) { m_folder = folder; }
    quintptr Instance() const { return m_instance; }
    ZubWindowHandle WindowHandle() const { return m_windowHandle; }
    // Set when the plug-in loaded last exports SetUTF8Mode.
    bool UTF8Mode() const { return m_utf8; }

    // The plug-in file extension, "so" at first; 1 to 3 characters, else
    // "Extension must be between 1 and 3 characters" is raised.
    virtual QString GetExtension() const { return m_extension; }
    virtual void SetExtension(const QString &value);
    virtual int GetMode() const { return m_mode; }

    virtual void DoBeforeLoading();
    virtual void DoAfterLoading();
    // allowLoad starts true; the event may set it false.
    virtual void DoBeforeLoad(const QString &fileName, bool &allowLoad);
    virtual void DoAfterLoad(const QString &fileName);
    // Loads the file of the plug-in folder: its module handle, the handle of
    // the copy loaded already for a name loaded before, or null.
    virtual TZubModule LoadPlugin(const QString &fileName, int mode);
    // Takes the plug-in out of the list; its library stays loaded until
    // UnloadAll, since the host may still hold its menu commands.
    virtual void UnloadPlugin(const QString &fileName);
    virtual void LoadAllPlugins();
    // The address exported under the name; null when inactive, when nothing
    // is loaded or when the name is missing.
    virtual void *GetPluginProc(TZubModule module, const char *procName) const;
    // 0: not a plug-in file to load; 1: a file to load; 2: loaded already
    // (module receives its handle).
    virtual int CheckPluginFile(const QString &fileName, TZubModule &module) const;
    // The catalogue row filter's question for a key: the last plug-in's
    // answer; true when no plug-in has the entry.
    virtual bool AskPluginsForKey(const QString &key, const QString &key2);
    // The last plug-in's level text; empty when none has the entry.
    virtual QString GetPluginKeyLevel();
    virtual void DoNewMenuItem(
        const QString &mainMenu, const QString &subMenu, const QString &hint, TZubMenuProc proc);

    // General queries of the plug-ins.
    // Any plug-in switches user notes off.
    bool IsNotesSuppressed();
    // The named parameter of one plug-in; empty when it has no entry.
    QString GetPluginParamOf(int index, const QString &name);
    // The first non-empty answer in load order.
    QString GetPluginParam(const QString &name);
    bool SetPluginParamOf(int index, const QString &name, const QString &value);
    // Plug-ins in load order until one takes it.
    bool SetPluginParam(const QString &name, const QString &value);
    // The plug-in's Java archives, "|"-separated; empty when it has no entry.
    QString GetPluginJavaArchives(int index);

    // The display filter (IZubFilterPlugins).
    bool HasPluginFilter() override;
    bool PluginAcceptsRecord(const QString &table, const TZubRecord *record) override;
    bool GetPluginFilterFields(int index, QStringList &fields) override;

    // --- data hooks, search, table reading and updates -------------------------
    // (zub_plugin_data_hooks.cpp) Memory a plug-in hands back goes to its
    // release slot 66 after each call; a plug-in without that slot keeps it.

    // Record hook: load order until one answers true; after each call the
    // fields the plug-in changed are set in the record. False for no record.
    bool CallRecordHook(const QString &hookName, TZubRecord *record) override;
    // List hook: load order until one answers true; after each call the
    // plug-in's lines replace the list (its result buffer starts with the
    // list, so a plug-in that writes nothing leaves it as it is).
    bool CallListHook(const QString &hookName, QStringList &list) override;
    bool BeginSimpleBasketTransfer() override;
    bool SimpleBasketRecordsTransferred() override;
    bool EndSimpleBasketTransfer() override;
    // The first plug-in's text for the lookup keys; text only on true.
    bool LookupText(
        const QString &key, const QString &key2, const QString &key3, QString &text) override;
    // Every plug-in may change the two search values and the flag; a change
    // is taken over when it answers true. The last plug-in's answer.
    bool ChangeSearchTexts(
        const QString &text1, const QString &text2, bool &flag, QString &value1, QString &value2);
    // Tables a plug-in delivers: the first plug-in that has the table (-1
    // when none), then open (-1 when the plug-in cannot), at end (true
    // without the entry), read a line (false and empty without one), close.
    int FindTablePlugin(const QString &tableName);
    int OpenPluginTable(int pluginIndex, const QString &tableName);
    bool PluginTableAtEnd(int pluginIndex, int handle);
    bool ReadPluginTableLine(int pluginIndex, int handle, QString &line);
    bool ClosePluginTable(int pluginIndex, int handle);
    // Every plug-in checks the imported row; the last answer (true when
    // none). With lines, each plug-in's lines replace them.
    bool CheckImportRow(const QString &text1, const QString &text2, const QString &text3,
        QStringList *lines, const QString &text4);
    // Update questions: one plug-in (-1 without the entry); all plug-ins,
    // the last answer other than -1 (1 when none, and 1 for code -1 unasked).
    int AskPluginValue(int pluginIndex, int code, const QString &text);
    int AskPluginsValue(int code, const QString &text);
    // Around the import of an update: load order until one refuses (later
    // plug-ins' release slots are given null); each returned list replaces
    // the lines. True when none refused.
    bool BeforeUpdateImport(const QString &folder, QStringList *lines);
    bool AfterUpdateImport(const QString &folder, QStringList *lines);
    // Around unpacking: load order while the answers are true; returned
    // lists are appended to the lines.
    bool BeforeUnpackUpdate(const QString &archiveFile, QStringList *lines);
    bool AfterUnpackUpdate(const QString &folder, QStringList *lines);
    // An update copied a document: every plug-in with the hook is told; the
    // last one's answer (true when none has it). With lines, each plug-in's
    // lines replace them.
    bool DocumentCopied(const QString &source, const QString &target, const QString &password,
        QStringList *lines, const QString &name);
    // A plug-in carries out whole updates (slot 252 or 264).
    bool PluginRunsUpdate();
    // The first plug-in with slot 264; the flags come back. 0 without one.
    int RunPluginUpdate(bool &flag1, bool &flag2);
    // The first plug-in with slot 253; false without one.
    bool UseProxySettingsOfPlugin();

    // === Menus, start-up and shutdown, main window, plug-in forms and
    // related-information pages (zub_plugin_menus.cpp, zub_plugin_hooks_main.cpp,
    // zub_plugin_hooks_forms.cpp) ===============================================

    // Menu commands and texts.
    // Every plug-in may change the state of the command (start it enabled,
    // visible, unchecked); each sees what the one before left.
    void GetMenuCommandState(TZubMenuProc command, bool &enabled, bool &visible, bool &checked);
    // The plug-in's translation of its own text; the text unchanged for an
    // invalid index, an empty slot, or a text whose UTF-8 form does not fit
    // the translation buffer.
    QString TranslatePluginText(const QString &text, int pluginIndex);
    // The plug-in's UTF-8 text for a key; empty when it has no entry.
    QString GetPluginTextUtf8(const QString &text, int pluginIndex);

    // Start-up and shutdown.
    bool HasPluginStartScreen(int pluginIndex) const;
    bool RunPluginStartDialogue(int pluginIndex);
    // True: the plug-in ends the program.
    bool AskStopStartup(int pluginIndex);
    // Every plug-in without the entry or refusing the version gets the
    // message " Plug-in "<file>" need newer main program version"; it stays
    // loaded. Answers the number of plug-ins refused.
    int CheckPluginVersions(const QString &programVersion);
    bool ConfirmStartDialogue();
    void NotifyAfterOpen();
    void NotifyStartScreenShown();
    // Plug-ins in load order while canClose stays true.
    void AskCloseQuery(bool flag, bool &canClose);
    void NotifyClosing();
    // The answers of all plug-ins OR-ed.
    int SendCommandLine(const QString &commandLine);

    // The main window and its pages.
    void SetPluginWindowHandle(const QString &name, ZubWindowHandle handle);
    void NotifyMonitorChanged(int monitorNo);
    void NotifyFilterLoaded();
    void NotifySettingsChanged();
    void NotifyDatabaseStateChanged();
    void NotifyPluginsText(int pluginIndex, const QString &text, const QString &text2);
    // Every plug-in may change the three states; true when one has the entry.
    bool GetMenuItemState(const QString &name, bool &visible, bool &enabled, bool &checked);
    // Plug-ins in load order until one answers true; text is the last one's.
    bool GetStatusText(QString &text);
    // Texts only on true.
    bool GetRootNode(int pluginIndex, QString &module, QString &version);
    // The first plug-in with the entry fills the records.
    void GetPluginStructureRows(TZubRecords &records);
    void GetPluginNodeText(const QString &nodeText, TZubMultiSprache &multiText);
    // Asks no plug-in: text empty, true.
    bool GetStructureNodeState(const QString &node, const QString &version, int runNo,
        const QString &parentNode, const QString &parentVersion, QString &text);
    int PluginPictureCount(int pluginIndex);
    bool GetPluginPicture(int pluginIndex, int no, QString &name, QImage &png);
    // The first answer of 0 or more in load order; -1 when none.
    int GetUpdateDecision();
    bool GetToolButtonBitmap(int pluginIndex, int buttonNo, TPluginToolButton &button);
    bool GetToolButtonPng(int pluginIndex, int buttonNo, TPluginToolButton &button);
    bool HasMainSelectionStart() const;
    bool GetMainSelectionStart(const QString &module, const QString &version, bool &flag,
        QString &node, QString &nodeVersion);
    // The last answer counts.
    bool HasPluginMainSelection();
    bool ShowPluginMainSelection(ZubWindowHandle panel, const QString &text, const QString &text2);

    // Plug-in forms ("MAIN_FORM", "ORDER_FORM", "DOCU_FORM").
    int FormCount(const QString &kind);
    int PluginFormCount(const QString &kind, int pluginIndex);
    // The form id, 0 when none.
    intptr_t CreatePluginForm(const QString &kind, int pluginIndex, int formNo);
    void FreePluginForm(int pluginIndex, intptr_t formId);
    void SetPluginFormParent(int pluginIndex, intptr_t formId, ZubWindowHandle panel);
    bool GetPluginFormPicture(int pluginIndex, intptr_t formId, QImage &png);
    void GetPluginFormCaption(
        const QString &kind, int pluginIndex, TZubMultiSprache &multiText, int param);
    void SetPluginFormActive(int pluginIndex, intptr_t formId, bool active);
    // The order page of a plug-in.
    bool OrderFormQuery(
        int pluginIndex, intptr_t formId, const QString &t1, const QString &t2, const QString &t3);
    bool OrderFormAddEntry(int pluginIndex, intptr_t formId, const QStringList &t0to5, bool flag1,
        bool flag2, const TNavigationPath *path);
    bool OrderFormAddRecords(int pluginIndex, intptr_t formId, const TZubRecords &records,
        bool flag1, bool flag2, const TNavigationPath *path);
    bool OrderFormAddTexts(int pluginIndex, intptr_t formId, const QStringList &t1to7, bool flag);
    bool OrderFormHasEntries(int pluginIndex, intptr_t formId);
    int OrderFormShow(int pluginIndex, intptr_t formId);
    void OrderFormApplySettings(int pluginIndex, intptr_t formId);
    // Document views: the plug-in loaded last that claims the file and its
    // form number; false (-1, -1) when none does.
    bool FindDocumentPlugin(const QString &fileName, int &pluginIndex, int &formNo);
    bool OpenPluginDocument(int pluginIndex, intptr_t formId, const QString &fileName);
    TPluginDocumentView DocumentView(int pluginIndex, intptr_t formId);

    // Related-information pages.
    int RelInfoPageCount(int pluginIndex);
    // The page's items; false for an invalid index or an empty slot.
    bool GetRelInfoPageInfo(int pluginIndex, int pageNo, TPluginRelInfoPageInfo &info);
    // Every page of every plug-in in load order, to the registry.
    void RegisterPluginRelInfoPages(IZubRelInfoPageRegistry &registry);
    intptr_t CreateRelInfoPage(int pluginIndex, int pageNo);
    void FreeRelInfoPage(int pluginIndex, intptr_t page);
    void SetRelInfoPageText1(int pluginIndex, intptr_t page, const QString &text);
    void SetRelInfoPageText2(int pluginIndex, intptr_t page, const QString &text);
    int ShowRelInfoPage(int pluginIndex, intptr_t page, ZubWindowHandle panel);
    int HideRelInfoPage(int pluginIndex, intptr_t page, ZubWindowHandle panel);
    void SetRelInfoPageData(int pluginIndex, intptr_t page, const QString &text1,
        const QString &text2, const TApiRowValuesEx &values, const TNavigationPath *path);
    bool RelInfoPageHasData(int pluginIndex, intptr_t page);
    QString GetRelInfoPageText(int pluginIndex, intptr_t page, const QString &text);
    void SetRelInfoPageTexts(
        int pluginIndex, intptr_t page, const QString &text1, const QString &text2);
    void SetRelInfoPageValue(int pluginIndex, intptr_t page, int value);
    bool GetRelInfoPageSize(int pluginIndex, intptr_t page, int &a, int &b);

    // Document links, document printing, chapter documents.
    bool GetPluginDocLinkHint(
        const QStringList &t1to7, bool flag, bool &askDatabase, QString &hint);
    void GetPluginDocLinks(
        TZubRecords &records, const QStringList &t1to7, bool flag, bool &askDatabase);
    bool AllowDocumentPrint();
    void NotifyDocumentShown(const QString &key1, const QString &key2, const QString &key3);
    // False without asking when printing chapter documents is switched off.
    bool AllowChapterPrint(
        const QString &key1, const QString &key2, const QString &key3, bool enableDokuPrint);
    bool GetDocumentPassword(const QString &key1, const QString &key2, QString &result,
        const QString &current, const QString &fileName, const QString &key3);

    // === Row icons, links, columns and parts-list hooks; virtual fields and
    // properties of print layouts; basket, orders and order fields
    // (zub_plugin_hooks_rows.cpp, zub_plugin_hooks_print.cpp,
    // zub_plugin_hooks_orders.cpp) ==============================================

    // Row icons, numbered over all plug-ins in load order. An icon's name is
    // its plug-in's file name without folder and extension, upper-cased, "|"
    // and its local number ("ZUBPLUGSHOP|2").
    int IconCount();
    bool LocateIcon(int iconNo, int &pluginIndex, int &localNo);
    bool IsIconVisible(int iconNo, const TPluginRow &row);
    void IconClicked(int iconNo, int x, int y, const TPluginRow &row);
    // The PNG picture (when the plug-in can take the data back), else the
    // bitmap; false when the icon or both entries are missing.
    bool GetIconPicture(int iconNo, QImage &picture, const TPluginRow &row, QString &hint);
    bool GetIconGeneralPicture(int iconNo, QImage &picture, QString &hint);
    bool IsIconShownInSearch(int iconNo);
    QString IconName(int iconNo);
    // The last icon number of the name; -1 for an empty name or none.
    int IconByName(const QString &name);
    bool IsBuiltInIconHidden(int kind);
    // Substitution icons.
    int SubstIconCount();
    bool IsSubstIconVisible(
        int iconNo, const QString &text1, const QString &text2, const QString &text3);
    bool GetSubstIconPicture(int iconNo, QImage &picture, const QString &text1,
        const QString &text2, const QString &text3, QString &hint);
    int SubstIconClicked(
        int iconNo, int x, int y, const QString &text1, const QString &text2, const QString &text3);

    // Links and hotspots; t3to7 are T3 ... T7.
    bool GetHotspotHint(const QString &key, const QString &key2, const TNavigationPath *path,
        QString &hint, const QStringList &t3to7);
    bool RedirectModuleLink(const QString &key, const QString &key2, const TNavigationPath *path,
        QString &target1, QString &target2, QString &target3, const QStringList &t3to7);
    // t1to10 are T1 ... T10.
    bool HandleLinkClick(const QString &view, const QString &key, const QStringList &t1to10);
    bool HandleLinkDoubleClick(const QString &view, const QString &key, const QStringList &t1to10);

    // Parts-list menu entries, tool buttons and entries.
    int PlaceMenuItemCount(int pluginIndex, const QString &place);
    bool GetPlaceMenuItem(
        int pluginIndex, const QString &place, int itemNo, TZubMenuProc &command, QString &caption);
    int PlaceToolButtonCount(const QString &place, int pluginIndex);
    bool GetPlaceToolButton(
        const QString &place, int pluginIndex, int buttonNo, QImage &png, QString &caption);
    bool GetPlaceToolButtonState(const QString &place, int pluginIndex, bool &s1, bool &s2,
        bool &s3, const TZubRecord *record, int buttonNo);
    bool PlaceToolButtonClicked(
        const QString &place, int pluginIndex, const TZubRecord *record, int buttonNo);
    int EntryCount(int pluginIndex, const QString &text1, const QString &text2);
    TPluginEntryInfo GetEntryInfo(
        int pluginIndex, int itemNo, const QString &text1, const QString &text2);
    void EntryAction(int pluginIndex, int itemNo, const QString &text1, const QString &text2);
    bool HandlesRow(int pluginIndex, const TPluginRow &row);
    QString GetPluginRowText(int pluginIndex);
    // -1 when the plug-in lacks the entry, else 0 or 1.
    int CheckPluginText(int pluginIndex, const QString &text);

    // Catalogue data and columns.
    void GetPluginListNames(const QString &place, QStringList &list);
    int PluginColumnCount(const QString &table);
    TPluginColumn GetPluginColumn(const QString &table, int columnNo, const QString &language);
    // The last plug-in answering true gives the value; empty for no record.
    QString GetPluginColumnValue(const QString &key, const QString &field, const QString &text2,
        const TNavigationPath *path, const TZubRecord *record);
    // The catalogue reads' plug-in columns (IZubColumnPlugins): the table as
    // the key, the language as the second text.
    void GetColumnValue(const QString &table, const QString &field, QString &value,
        const QString &language, const TNavigationPath &path, const TZubRecord *record) override;
    QString GetHeaderFunctionValue(const QString &name, const QString &args,
        const TNavigationPath *path, const QStringList &t1to5);
    bool SupplyPartsList(const QString &t1, const QString &t2, const QString &t3);
    bool GetPartsListText(const QString &t1, const QString &t2, QString &text,
        const TZubRecord *record1, const TZubRecord *record2, const TZubRecord *record3,
        const QString &t3);
    bool GetPartsListText2(const QString &t1, const QString &t2, QString &text, const QString &t3);
    void NotifyTreeSelection(const QString &module, const QString &version);
    bool GetPartsListLines(const QString &text, QStringList &list);
    void ChangeRecords(TZubRecords &records);

    // Virtual fields of print layouts.
    int VirtualFieldCount(int pluginIndex);
    // The four texts stay unchanged when the plug-in lacks the entry.
    void GetVirtualFieldInfo(
        int pluginIndex, int fieldNo, const QString &language, TPluginVirtualField &info);
    bool IsVirtualFieldAvailable(int pluginIndex, int fieldNo, int kind, int flag, int type);
    // The plug-in that offers the table and field (the one loaded last).
    bool IsPluginVirtualField(int pluginIndex, const QString &table, const QString &field);
    QString GetVirtualFieldValue(int pluginIndex, const QString &field, int n1, int n2,
        const QString &text2, const TZubRecord *record, const QString &table, int context, int flag,
        const QString &text3);
    // 1 for no record or no entry.
    int GetVirtualFieldLineCount(int pluginIndex, const QString &field, const QString &text2,
        const TZubRecord *record, const QString &table, int context, int flag,
        const QString &text3);
    bool CheckVirtualField(int pluginIndex, const QString &field, const QString &text);
    void NotifyPrintDataFreed();
    void NotifyPartsListPrintStart(int pluginIndex, const QString &text1, const QString &text2);
    void NotifyPrintModule(int pluginIndex, const QString &text1, bool flag, const QString &text2);
    int GetModulePrintValue(int pluginIndex, const QString &module, const QString &version);
    int GetNotePrintValue(int pluginIndex, const QString &text, const QString &module, int n);
    void GetNotePrintText(int pluginIndex, const QString &text, QString &value, int n1, int n2,
        int n3, const QStringList &t1to4);
    // Properties of print layouts.
    int PropertyKeyCount(int pluginIndex, const QString *className);
    QString GetPropertyKey(int pluginIndex, int keyNo);
    void GetPropertyKeys(QStringList &list, const QString &className);
    bool IsPluginPropertyKey(const QString &key);
    void GetPropertyDefault(const QString &key, QString &value);
    void GetPropertyText(const QString &key, const TZubMemoryConfig &config, QString &text);
    // 2 when no plug-in answers; changes of an answer 1 are read into config.
    int EditProperty(int x, int y, TZubMemoryConfig &config, const QString &key);
    void StoreProperty(
        const QString &key, const TZubMemoryConfig &config, int mode, const QString &text);

    // Order page and order actions.
    bool ConfirmOrderAction(const QString &orderText, int action);
    bool GetOrderButtonCaption(int pluginIndex, QString &caption);
    bool GetOrderButtonPicture(int pluginIndex, QImage &picture);
    int GetOrderButtonKind(int pluginIndex);
    void RunOrderButton(int pluginIndex, const QString &text1, const QString &text2);
    bool IsOrderOptionOff(int pluginIndex, int option, bool flag);
    int SetOrderWindowHandle(int pluginIndex, ZubWindowHandle handle);
    int GetOrderValue(int pluginIndex, const QString &text);
    void GetOrderListText(
        const QString &text1, const QString &text2, QString &result, int pluginIndex);
    // The file name of an order-exchange file for the order (its O_ID) that
    // the plug-in chooses instead of the proposed one; empty when it has no
    // such entry or declines.
    QString GetOrderExchangeFileName(
        int pluginIndex, const QString &orderId, const QString &proposedName);
    bool CheckOrderTexts(const QString &text1, const QString &text2, int pluginIndex);
    void ChangeOrderText(const QString &text1, const QString &text2, QString &result,
        int pluginIndex, const QString &current, const QString &text4);
    void ChangeOrderText2(const QString &text1, const QString &text2, QString &result, int value,
        int pluginIndex, const QString &current, const QString &text4);
    int OrderChannelCount(int pluginIndex);
    TPluginOrderChannel GetOrderChannelInfo(int pluginIndex, int channelNo);
    void RunOrderChannel(int pluginIndex, const QStringList &t1to5);
    // Basket entries.
    bool HasOrderDetailsProvider() const;
    bool AskOrderDetails(const QString &field1, const QString &field2, TZubRecord *record,
        QStringList &lines, QString &note, bool flag1, bool flag2, const QString &text1,
        const QString &text2);
    bool HasOrderRowsProvider() const;
    // True without a provider (the basket goes on by itself).
    bool AskOrderRows(const QString &t1, const QString &t2, bool flag1, TZubRecord *record,
        bool flag2, QStringList &lines, const QString &t3);
    bool HasOrderEditProvider() const;
    bool AskOrderEdit(const QString &t1, const QString &t2, const QString &t3, QStringList &lines,
        QString &value, bool flag1, bool flag2, bool flag3, TZubRecord *record);
    bool AskOrderFlag(int pluginIndex, const QString &text, bool flag, bool defaultValue);
    bool GetOrderRowText(
        int pluginIndex, const QString &text, QString &value, int n, const QString &text2);
    int OrderRowItemCount(int pluginIndex);
    void GetOrderRowItem(int pluginIndex, int itemNo, QString &text1, QString &text2, int &a,
        int &b, const QString &text);
    bool AskOrderTexts(QString &text1, QString &text2, bool &flag);
    // f[0] ... f[6] are F1 ... F7.
    bool AskOrderOptions(std::array<bool, 7> &f);
    int ChangeRecord(
        int pluginIndex, const QString &table, TZubRecord &record, const TZubRecord *record2);
    // Order fields.
    int OrderFieldCount(int pluginIndex);
    void GetOrderFieldInfo(
        int pluginIndex, int fieldNo, TPluginOrderField &field, const QString &language);
    void GetOrderFieldValue(int pluginIndex, const QString &section, const QString &name,
        const TZubRecord *record, const TZubRecord *record2, bool flag, QString &value);

    // --- the ways of combining the plug-ins' answers -------------------------
    // Fn is the slot's function type; an empty slot is never called.

    // The plug-in given by index; an invalid index or an empty slot gives the
    // default.
    template <class Fn, class R, class... A>
    R Single(int index, int slot, R defaultResult, A... args)
    {
        TPlugin *plugin = GetPlugin(index);
        Fn fn = plugin ? plugin->Entry<Fn>(slot) : nullptr;
        return fn ? R(fn(args...)) : defaultResult;
    }
    // Every plug-in with the slot in load order; answers how many were called.
    template <class Fn, class... A> int Broadcast(int slot, A... args)
    {
        int called = 0;
        ForEachEntry<Fn>(slot, [&](Fn fn) {
            fn(args...);
            ++called;
            return true;
        });
        return called;
    }
    // Load order until one answers true; false when none does.
    template <class Fn, class... A> bool FirstAnswer(int slot, A... args)
    {
        bool answer = false;
        ForEachEntry<Fn>(slot, [&](Fn fn) {
            answer = fn(args...) != 0;
            return !answer;
        });
        return answer;
    }
    // Load order while the answers are true; true when none refused.
    template <class Fn, class... A> bool VetoChain(int slot, A... args)
    {
        bool answer = true;
        ForEachEntry<Fn>(slot, [&](Fn fn) {
            answer = fn(args...) != 0;
            return answer;
        });
        return answer;
    }
    // Every plug-in with the slot is asked; true when one answered true.
    template <class Fn, class... A> bool Any(int slot, A... args)
    {
        bool answer = false;
        ForEachEntry<Fn>(slot, [&](Fn fn) {
            if (fn(args...) != 0)
                answer = true;
            return true;
        });
        return answer;
    }
    // Every plug-in with the slot is asked; the last answer, or the default
    // when none has the slot.
    template <class Fn, class R, class... A> R LastAnswer(int slot, R defaultResult, A... args)
    {
        R answer = defaultResult;
        ForEachEntry<Fn>(slot, [&](Fn fn) {
            answer = R(fn(args...));
            return true;
        });
        return answer;
    }
    // Every plug-in with the slot is asked; the numbers added.
    template <class Fn, class... A> qint64 Sum(int slot, A... args)
    {
        qint64 sum = 0;
        ForEachEntry<Fn>(slot, [&](Fn fn) {
            sum += qint64(fn(args...));
            return true;
        });
        return sum;
    }
    // The plug-in and its local number for a number over all plug-ins, whose
    // item counts the count slot (int32_t (void)) gives, counted in load
    // order; a plug-in without the count slot has no items. False when the
    // number is beyond all items.
    bool FindGlobalItem(int countSlot, int globalNumber, int &pluginIndex, int &localNumber);
    // Global numbering: the item's plug-in asked as single with the local
    // number in front of the other arguments.
    template <class Fn, class R, class... A>
    R GlobalNumbered(int countSlot, int itemSlot, int globalNumber, R defaultResult, A... args)
    {
        int index = -1;
        int local = -1;
        if (!FindGlobalItem(countSlot, globalNumber, index, local))
            return defaultResult;
        return Single<Fn>(index, itemSlot, defaultResult, int32_t(local), args...);
    }
    // Plug-ins in load order until one writes a non-empty text into a buffer
    // of the capacity; call(fn, buffer, capacity) makes the call.
    template <class Fn, class Call> QString FirstText(int slot, int capacity, Call call)
    {
        QString answer;
        ForEachEntry<Fn>(slot, [&](Fn fn) {
            answer = TextAnswer(
                capacity, [&](char16_t *buffer, int32_t size) { call(fn, buffer, size); });
            return answer.isEmpty();
        });
        return answer;
    }
    // The text one plug-in writes into a buffer of the capacity; empty for an
    // invalid index or an empty slot.
    template <class Fn, class Call> QString SingleText(int index, int slot, int capacity, Call call)
    {
        TPlugin *plugin = GetPlugin(index);
        Fn fn = plugin ? plugin->Entry<Fn>(slot) : nullptr;
        if (!fn)
            return QString();
        return TextAnswer(
            capacity, [&](char16_t *buffer, int32_t size) { call(fn, buffer, size); });
    }

    // --- events ---------------------------------------------------------------

    using TNotifyEvent = std::function<void(TAPIPluginManager *sender)>;
    TNotifyEvent OnBeforeLoading;
    TNotifyEvent OnAfterLoading;
    std::function<void(TAPIPluginManager *sender, const QString &fileName, bool &allowLoad)>
        OnBeforeLoad;
    std::function<void(TAPIPluginManager *sender, const QString &fileName)> OnAfterLoad;
    std::function<void(TAPIPluginManager *sender, const QString &mainMenu, const QString &subMenu,
        const QString &hint, TZubMenuProc command, int pluginIndex)>
        OnNewMenuItem;
    std::function<bool(const QString &paramName, QString &paramValue)> OnGetAppParam;
    std::function<bool(TAPIPluginManager *sender, const TZubRecords &records, bool withHistory,
        bool showQuantityDialog, const TNavigationPath *path, TBestOrigin origin)>
        OnAddBasket;
    std::function<void(TAPIPluginManager *sender, const TRelInfoData &data)> OnShowRelInfoEvent;
    TNotifyEvent OnChangeFilter;
    std::function<void(TAPIPluginManager *sender, const TStartDlgInfo &info)> OnHauptAuswahlSelect;
    std::function<void(TAPIPluginManager *sender, bool enable)> OnEnableKittLight;
    std::function<void(TAPIPluginManager *sender, int position, int maxValue)> OnProgressStatusBar;
    std::function<bool(TAPIPluginManager *sender, int index, int subIndex, const QString &action,
        const QStringList &params)>
        OnExecuteForPage;
    // A command code a plug-in hands to the order window (host slot 10), with
    // its text; true when the order window took it.
    std::function<bool(TAPIPluginManager *sender, int code, const QString &text)> OnOrderCommand;

private:
    // Calls visit(fn) for every plug-in with the slot, in load order, while
    // visit answers true.
    template <class Fn, class Visit> void ForEachEntry(int slot, Visit visit)
    {
        // a plug-in may change the list through a callback: walk a snapshot
        const std::vector<TPlugin *> plugins = Snapshot();
        for (TPlugin *plugin : plugins) {
            if (Fn fn = plugin->Entry<Fn>(slot)) {
                if (!visit(fn))
                    return;
            }
        }
    }
    template <class Call> static QString TextAnswer(int capacity, Call call)
    {
        TPluginTextBuffer buffer(capacity);
        call(buffer.Data(), int32_t(buffer.Capacity()));
        return buffer.Text();
    }

    std::vector<TPlugin *> Snapshot() const;
    QString FileInFolder(const QString &fileName) const;
    // The version text a plug-in file exports; empty when it has none or
    // cannot be looked at.
    QString PluginFileVersion(const QString &fileName) const;
    void ReportLoadError(const QString &fileName, const std::exception *error);
    void ReleaseAll();

    // === The (table, field) pairs of the plug-ins' virtual fields and the
    // plug-in that offers each, built on first use for the plug-ins then
    // loaded (zub_plugin_hooks_print.cpp) =====================================
    const QHash<QString, int> &VirtualFieldOwners();
    std::vector<TPlugin *> m_virtualFieldPlugins;
    QHash<QString, int> m_virtualFieldOwners;
    bool m_virtualFieldsBuilt = false;

    int m_mode = 0;
    std::vector<std::unique_ptr<TPlugin>> m_plugins;
    // Plug-ins unloaded one by one: their libraries stay until UnloadAll.
    std::vector<std::unique_ptr<TPlugin>> m_retired;
    QString m_extension;
    QString m_folder;
    bool m_utf8 = false;
    quintptr m_instance = 0;
    ZubWindowHandle m_windowHandle = 0;
};

// --- the one manager of the process ------------------------------------------

class TZubDbsBase;

TAPIPluginManager *GetGlobalApiPluginManager();
// The manager's owner (a TZubForm), or null.
QObject *GetGlobalApiOwnerForm();
// The owner form's catalogue database object through the provider the
// program registers; null without an owner form or a provider.
TZubDbsBase *GetGlobalApiDatabase();
// Stores the manager and its owner; null clears both.
void SetGlobalApiPluginManager(TAPIPluginManager *manager);
using TApiDatabaseProvider = std::function<TZubDbsBase *(QObject *ownerForm)>;
void SetApiDatabaseProvider(TApiDatabaseProvider provider);

// Writes the host's callbacks into a plug-in's entry table.
void WriteHostCallbacks(TPlugin &plugin);

// --- tables delivered by plug-ins (zub_plugin_data_hooks.cpp) --------------------

// Reads the table a plug-in delivers into the lines (appended). Without a
// manager, or when no plug-in has the table, nothing is read and the answer
// is true; false when the plug-in cannot open it. Reading stops at the end
// and at a line the plug-in cannot deliver.
bool ReadPluginTable(TAPIPluginManager *manager, const QString &tableName, QStringList &lines);
