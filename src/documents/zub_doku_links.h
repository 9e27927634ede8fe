#pragma once

// Whether a parts-list entry has document links, and the hint of its
// document icon.

#include "model/zub_record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>

class TAPIPluginManager;
class TZubDbs;

// The link rows HasDokuLinks reads first for many entries (the rows in view),
// read ahead in a few statements: of each entry the rows of its assembly with
// its material and of its material alone. HasDokuLinks given it takes those
// rows from it; whatever else it needs it reads itself. Nothing is read ahead
// while a display filter tests the documents.
class TDokuLinksAhead
{
public:
    struct TEntry {
        QString KVari;
        QString KVer;
        QString MatNr;
        QString MVer;
    };
    void Read(TZubDbs &database, const QString &language, bool filter,
        const QList<TEntry> &entries);
    // The rows read ahead for the link key (assembly, version, material,
    // version, language, chapter, chapter version); null when it was not.
    const TZubRecords *Rows(const QStringList &key) const;
    void Clear() { m_rows.clear(); }

private:
    std::map<QStringList, TZubRecords> m_rows;
};

// The entry is known by its assembly (kVari, kVer), its material (matNr,
// mVer) and its item number (sach, sver). The plug-ins are asked first (null:
// none); unless they stop it, the links are counted in up to three tries:
// assembly with material, the material alone, the item number alone, each
// later try only while nothing was found. A link that is a group counts with
// its members. One document gives its caption as hint, several
// "!!Mehrere Dokumente vorhanden".
bool HasDokuLinks(TZubDbs &database, TAPIPluginManager *plugins, const QString &kVari,
    const QString &kVer, const QString &matNr, const QString &mVer, const QString &sach,
    const QString &sver, const QString &language, bool filter, QString &hint,
    const TDokuLinksAhead *ahead = nullptr);
