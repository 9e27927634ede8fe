#pragma once

// Shared libraries loaded at run time (plug-ins, the stand-in for DLL loading):
// a module handle, its exported symbols by name, and its release. The handle
// of a library that is loaded already is the same handle again; every load
// is matched by one free.

#include <QString>

using TZubModule = void *;

// How a library is loaded: with every symbol bound at once (a library whose
// dependencies are missing fails here), or lazily, only to look at its
// exports without running into missing functions.
enum class TZubModuleBinding { Now, Lazy };

// The module, or null with the system's reason in *error (when given).
TZubModule ZubLoadModule(const QString &path, TZubModuleBinding binding = TZubModuleBinding::Now,
    QString *error = nullptr);
// The address exported under the name; null when the module or the name is
// missing.
void *ZubModuleSymbol(TZubModule module, const char *name);
// Releases one load of the module; null is ignored.
void ZubFreeModule(TZubModule module);

// The file of the loaded library or program that holds the address; empty
// when no loaded object holds it.
QString ZubModuleFileOf(const void *address);
