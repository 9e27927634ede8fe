#pragma once

// The host's side of the API library (libzubapi.so), through which plug-ins
// reach the program: starting and stopping it, and the callbacks and the host
// function record registered with it.

#include "plugins/sdk/zub_plugin_sdk.h"

#include <QByteArray>
#include <QEvent>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class TZubConfig;
class TZubRecords;

// StartupApi with the folder (8-bit, empty for the main form's start), then
// RegisterApiCallbacks.
void StartPluginApi(const QString &folder, quintptr instance, ZubWindowHandle appWindow, int mode);
// ShutdownApi; the host function record is cleared.
void ShutdownPluginApi();

// Registers the configuration, translation and menu callbacks and hands over
// the host function record. The record lives in static storage until
// ShutdownPluginApi.
void RegisterApiCallbacks();

// The record as last handed over (all 0 after ShutdownPluginApi).
const TExportFunktionRecordW &HostFunctionRecord();

// The callbacks as registered: the translation of a marked text into the
// buffer, answering its length (it fits when below size); the menu command of
// a plug-in (UTF-8 texts) handed to the manager's DoNewMenuItem.
int32_t TranslateCallback(const char16_t *text, char16_t *buffer, int32_t size) noexcept;
void AddMenueCallback(
    const char *mainMenu, const char *subMenu, const char *hint, TZubMenuProc command) noexcept;

// The configuration callback: the request on the owner form's configuration
// (see zub_api_host_config.cpp for the requests). Out answers are copied
// whole with their zero when they fit outSize bytes, else Out holds an empty
// text; Value is written (request 125) only within valueSize.
int32_t GetConfigCallback(uint32_t request, const char *key, char *value, int32_t valueSize,
    char *out, int32_t outSize) noexcept;

// --- what the host function record reaches ------------------------------------

// The owner form's configuration through the provider the program registers;
// null without an owner form or a provider.
using TApiConfigProvider = std::function<TZubConfig *(QObject *ownerForm)>;
void SetApiConfigProvider(TApiConfigProvider provider);
TZubConfig *GetGlobalApiConfig();

// The event the record's refresh entry posts to the owner form: the main
// window refreshes its pages.
inline constexpr QEvent::Type ApiRefreshPagesEvent = QEvent::Type(QEvent::User + 0x712);

// What the record reaches beyond the database and the configuration: the
// main window's order page, the parts-list entry selection dialogs and the
// owner form's display object. The program registers one; until then (and
// for every operation a registration leaves alone) the entries answer their
// neutral value.
class IZubApiHostServices
{
public:
    virtual ~IZubApiHostServices() = default;

    // The order page: a new current basket (its number), the current
    // basket's export, deletion, sending and ordering (two texts in and out).
    virtual int NewBasket() { return 0; }
    virtual bool ExportBasket(const QString &) { return false; }
    virtual void DeleteBasket() { }
    virtual void SendBasket() { }
    virtual bool OrderBasket(QString &, QString &) { return false; }

    // The modal parts-list entry selection (rows may be null); true with the
    // chosen rows when the user confirms.
    virtual bool SelectPartsListEntries(const QString &, const QString &, const QString &,
        const QString &, const TZubRecords *, const TZubRecords *, int, TZubRecords &)
    {
        return false;
    }
    // The tree variant; text3 and text4 go in and come back on confirmation.
    virtual bool SelectPartsListEntriesWithTree(const QString &, const QString &, const QString &,
        const QString &, bool, QString &, QString &, const TZubRecords *, TZubRecords &)
    {
        return false;
    }

    // The owner form's display object.
    virtual QString GetFieldDisplayText(
        const QString &, const QString &, const QString &, const QString &)
    {
        return QString();
    }
    // The picture of "ENUM,<table>,<field>" for the number, as file bytes.
    virtual QByteArray GetEnumPicture(const QString &, int, bool) { return QByteArray(); }
    virtual QString GetEnumText(const QString &, const QString &, bool) { return QString(); }
    virtual QString GetEnumTextEx(
        const QString &, const QString &, const QString &, const QString &)
    {
        return QString();
    }
    virtual QString GetHtmlText(
        const QString &, const QString &, const QString &, const QString &, bool)
    {
        return QString();
    }
    virtual QString GetPrintText(const QString &, const QString &, const QString &, const QString &)
    {
        return QString();
    }
    virtual void GetEnumTexts(const QStringList &, const QString &, QStringList &, QStringList &) {
    }

    // The owner form's languages; empty: taken from the configuration.
    virtual QString GetDataBaseLanguage() { return QString(); }
    virtual QString GetDocumentLanguage() { return QString(); }
};
// Not owned; null withdraws it.
void SetApiHostServices(IZubApiHostServices *services);

// The message list the record's write entries fill (read by plug-ins through
// ZUB_API_GET_MESSAGES); an entry's failure adds its text there too.
QStringList ApiHostMessages();

// Fills the database, configuration, display and order entries of the record
// (zub_api_host_record.cpp).
void FillHostFunctionRecord(TExportFunktionRecordW &record);
