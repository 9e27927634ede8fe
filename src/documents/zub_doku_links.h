#pragma once

// Whether a parts-list entry has document links, and the hint of its
// document icon.

#include <QString>

class TAPIPluginManager;
class TZubDbs;

// The entry is known by its assembly (kVari, kVer), its material (matNr,
// mVer) and its item number (sach, sver). The plug-ins are asked first (null:
// none); unless they stop it, the links are counted in up to three tries:
// assembly with material, the material alone, the item number alone, each
// later try only while nothing was found. A link that is a group counts with
// its members. One document gives its caption as hint, several
// "!!Mehrere Dokumente vorhanden".
bool HasDokuLinks(TZubDbs &database, TAPIPluginManager *plugins, const QString &kVari,
    const QString &kVer, const QString &matNr, const QString &mVer, const QString &sach,
    const QString &sver, const QString &language, bool filter, QString &hint);
