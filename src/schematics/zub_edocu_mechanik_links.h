#pragma once

// Links between the mechanical catalogue and the schematics, in both
// directions:
// - from a schematic part to the parts-list positions that use its catalogue
//   material (EP_LINKPARTNO, EP_LINKPARTNOVER), below the assemblies the
//   schematic documents (EMECHLINK);
// - from a parts-list entry to the schematic items that belong to it: through
//   the parts of its material and, from database version 6.1, through the
//   equipment identifiers the row carries (KATALOG.K_BMK, values in QKARRAY).
// Both directions only report what the user can reach: positions below
// assemblies a parts-list page can show, items of schematics a schematics
// page holds. They ask the main window through the events hub; while an
// event is unassigned nothing counts as shown.

#include "model/zub_record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

class TNavigationPath;
class TZubDbsBase;

// What the links from parts-list entries read per entry, read ahead for many
// entries of one assembly (the rows in view) in a few statements: the
// schematic parts of their materials and their rows' equipment identifiers.
// The link reads given it take those from it; whatever else they need they
// read themselves.
class TMechanikLinksAhead
{
public:
    struct TEntry {
        QString LfdNr;
        QString Material;
        QString MaterialVer;
        // The row's equipment identifier when its caller has read it
        // already; when every entry has one, the rows are not read again.
        std::optional<QString> EquipmentId;
    };
    void Read(TZubDbsBase &database, const QString &assembly, const QString &assemblyVer,
        const QList<TEntry> &entries);
    void Clear();
    // The EPARTS rows of the material; null when they were not read ahead.
    const TZubRecords *Parts(const QString &material, const QString &materialVer) const;
    // False when the row was not read ahead; else whether it exists and its
    // equipment identifier (K_BMK).
    bool Row(const QString &assembly, const QString &assemblyVer, const QString &lfdNr,
        bool &exists, QString &equipmentId) const;

private:
    std::map<QStringList, TZubRecords> m_parts;
    QString m_assembly;
    QString m_assemblyVer;
    // per running number read ahead: the row's K_BMK, null when no row
    std::map<QString, std::optional<QString>> m_rows;
};

// A parts-list position of a schematic part's material.
struct TEDocuInMechanikLink {
    QString TopAssembly; // EM_KVARI
    QString TopAssemblyVer; // EM_KVER
    QString Assembly; // K_VARI of the row holding the material
    QString AssemblyVer; // K_VER
    QString Material; // EP_LINKPARTNO
    QString MaterialVer; // EP_LINKPARTNOVER

    bool operator==(const TEDocuInMechanikLink &) const = default;
};

// A schematic item that belongs to a parts-list entry.
struct TEDocuFromMechanikLink {
    QString Schema;
    QString SchemaVer;
    QString ItemType;
    QString ItemId;

    bool operator==(const TEDocuFromMechanikLink &) const = default;
};

// A list that keeps each link once.
template <typename TLink> class TEDocuLinkList
{
public:
    int Count() const { return int(m_links.size()); }
    bool IsEmpty() const { return m_links.empty(); }
    const TLink &At(int index) const { return *m_links.at(size_t(index)); }
    void Clear() { m_links.clear(); }
    // False when an equal link is already in the list.
    bool Add(const TLink &link)
    {
        for (const auto &present : m_links)
            if (*present == link)
                return false;
        m_links.push_back(std::make_unique<TLink>(link));
        return true;
    }

private:
    std::vector<std::unique_ptr<TLink>> m_links;
};
using TEDocuInMechanikLinks = TEDocuLinkList<TEDocuInMechanikLink>;
using TEDocuFromMechanikLinks = TEDocuLinkList<TEDocuFromMechanikLink>;

// Fills the list with the parts-list positions of the part's material below
// every shown assembly its schematic documents; head rows and rows the
// display filter hides never count. True when a position was found (also
// when it was in the list already).
bool GetInMechanikLinks(TZubDbsBase &database, TEDocuInMechanikLinks &links, const QString &schema,
    const QString &schemaVer, const QString &partNo, const QString &partVer);

// Opens the position in the parts-list page: first the top assembly, then the
// assembly of the row with the material selected. The second is only sent
// when the first was accepted; true when both were.
bool GoToInMechanikLink(const TEDocuInMechanikLink &link);

// Fills the list with the schematic items of one parts-list entry, only in
// schematics that a schematics page holds and that the path's assemblies
// document. With onlyFirst it stops at the first item found.
void GetFromMechanikLinks(TZubDbsBase &database, TEDocuFromMechanikLinks &links,
    const TNavigationPath &path, const QString &assembly, const QString &assemblyVer,
    const QString &lfdNr, bool onlyFirst, const QString &material, const QString &materialVer,
    const TMechanikLinksAhead *ahead = nullptr);

// Whether the entry has a schematic item (false below database version 4.8).
bool HasFromMechanikLinks(TZubDbsBase &database, const TNavigationPath &path,
    const QString &assembly, const QString &assemblyVer, const QString &lfdNr,
    const QString &material, const QString &materialVer,
    const TMechanikLinksAhead *ahead = nullptr);

// How the schematics open a parts-list entry: the main window registers the
// sender of its "E" link command (check, assembly, version, material,
// material version; true when accepted). Without one nothing opens.
using TEDocuPartsListLinker = std::function<bool(bool check, const QString &assembly,
    const QString &version, const QString &material, const QString &materialVer)>;
void SetEDocuPartsListLinker(TEDocuPartsListLinker linker);
// Sends through the registered linker; false without one.
bool LinkToPartsListEntryFromEDocu(bool check, const QString &assembly, const QString &version,
    const QString &material, const QString &materialVer);
