#pragma once

// The API global parameters, a process-wide table of named text lists that
// plug-ins read and write through the host function record and the program
// reads by name ("PriceEnabled"), and the named hooks through which host
// features ask the plug-ins about price import rows, simple-basket transfers
// and document files.

#include "plugins/sdk/zub_plugin_sdk.h"

#include <QByteArrayList>
#include <QHash>
#include <QString>
#include <QStringList>

class TAPIPluginManager;
class TZubRecord;

// --- API global parameters ---------------------------------------------------

// The store: a name exists from the moment a list is first stored under it;
// storing again replaces the list with a copy; nothing removes a name.
class TApiGlobalParams
{
public:
    // Empties the list; true (with a copy of the stored list) when the name
    // is stored.
    bool Get(const QString &name, QStringList &list) const;
    // The first item; empty when the name is not stored or its list is empty.
    QString GetText(const QString &name) const;
    void Set(const QString &name, const QStringList &list);
    void Clear() { m_params.clear(); }

private:
    QHash<QString, QStringList> m_params;
};

// The one store of the process.
TApiGlobalParams &ApiGlobalParams();
// Makes the store the reader of the configuration layer's GetApiGlobalParam;
// the plug-in manager calls it when it is created.
void InstallApiGlobalParams();

// The first item of the list stored under the name (the store's GetText).
QString GetApiGlobalParamText(const QString &name);

// The entries of the host function record. A malformed list is logged
// ("Wrong Format NullBasedString") and stores nothing. Reading never cuts a
// list: when it does not fit the destination stays as it was, the answer is
// false and *needed (when given) receives the bytes the list takes.
void SetApiGlobalParamCallback(const char16_t *name, const char16_t *list) noexcept;
ZubBool GetApiGlobalParamCallback(
    const char16_t *name, void *destination, int32_t length, int32_t *needed) noexcept;

// --- named hooks -------------------------------------------------------------

// The plug-in manager's data hooks the named hooks forward to (the manager's
// record and list hooks, simple-basket transfer and text lookup).
class IZubPluginDataHooks
{
public:
    virtual ~IZubPluginDataHooks() = default;
    virtual bool CallRecordHook(const QString &hookName, TZubRecord *record) = 0;
    virtual bool CallListHook(const QString &hookName, QStringList &list) = 0;
    virtual bool BeginSimpleBasketTransfer() = 0;
    virtual bool SimpleBasketRecordsTransferred() = 0;
    virtual bool EndSimpleBasketTransfer() = 0;
    // The first plug-in's text for the document; false when none answers.
    virtual bool LookupText(
        const QString &key, const QString &key2, const QString &key3, QString &text)
        = 0;
};

inline const QString HookAddMustFieldsForPriceImport
    = QStringLiteral("ApiParamAddMustFieldsForPriceImport");
inline const QString HookValidateRecForPriceImport = QStringLiteral("ApiValidateRecForPriceImport");
inline const QString HookTransferFixedRecForSimpleBasket
    = QStringLiteral("ApiTransferFixedRecForSimpleBasket");
inline const QString HookTransferEntryRecForSimpleBasket
    = QStringLiteral("ApiTransferEntryRecForSimpleBasket");

// A null manager, record or list answers false without asking anybody.
bool CallPluginRecordHook(
    IZubPluginDataHooks *manager, const QString &hookName, TZubRecord *record);
bool CallPluginListHook(IZubPluginDataHooks *manager, const QString &hookName, QStringList *list);
// The price import's required fields (8-bit, Windows-1252) through the list
// hook; fields stay unchanged when no plug-in takes them.
bool ApiParamAddMustFieldsForPriceImport(IZubPluginDataHooks *manager, QByteArrayList *fields);
bool ApiValidateRecForPriceImport(IZubPluginDataHooks *manager, TZubRecord *record);
bool ApiTransferFixedRecForSimpleBasket(IZubPluginDataHooks *manager, TZubRecord *record);
bool ApiTransferEntryRecForSimpleBasket(IZubPluginDataHooks *manager, TZubRecord *record);
bool ApiBeginSimpleBasketTransfer(IZubPluginDataHooks *manager);
bool ApiSimpleBasketRecordsTransferred(IZubPluginDataHooks *manager);
bool ApiEndSimpleBasketTransfer(IZubPluginDataHooks *manager);

// The first non-empty text of the plug-ins in load order; empty when the
// manager is null or nobody answers.
QString GetFirstPluginText(TAPIPluginManager *manager, const QString &text);

// The database's answer for a document: the file of the DOKU row of the
// language, number and version; empty when there is none.
class IZubDocumentFiles
{
public:
    virtual ~IZubDocumentFiles() = default;
    virtual void GetDocumentFile(
        const QString &language, const QString &number, const QString &version, QString &fileName)
        = 0;
};

// The plug-ins first (LookupText), then the database; either may be null.
void FindDocumentFile(IZubDocumentFiles *database, IZubPluginDataHooks *manager,
    const QString &language, const QString &number, const QString &version, QString &fileName);
