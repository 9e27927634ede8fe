#pragma once

// The host's side of the API library (libzubapi.so), through which plug-ins
// reach the program: starting and stopping it, and the callbacks and the host
// function record registered with it.

#include "plugins/sdk/zub_plugin_sdk.h"

#include <QString>

// StartupApi with the folder (8-bit, empty for the main form's start), then
// RegisterApiCallbacks.
void StartPluginApi(const QString &folder, quintptr instance, ZubWindowHandle appWindow, int mode);
// ShutdownApi; the host function record is cleared.
void ShutdownPluginApi();

// Registers the translation and menu callbacks and hands over the host
// function record. The record lives in static storage until
// ShutdownPluginApi. The configuration callback and the database and display
// entries of the record are not registered here (they stay 0).
void RegisterApiCallbacks();

// The record as last handed over (all 0 after ShutdownPluginApi).
const TExportFunktionRecordW &HostFunctionRecord();

// The callbacks as registered: the translation of a marked text into the
// buffer, answering its length (it fits when below size); the menu command of
// a plug-in (UTF-8 texts) handed to the manager's DoNewMenuItem.
int32_t TranslateCallback(const char16_t *text, char16_t *buffer, int32_t size) noexcept;
void AddMenueCallback(
    const char *mainMenu, const char *subMenu, const char *hint, TZubMenuProc command) noexcept;
