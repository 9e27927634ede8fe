#pragma once

// How the user reached an assembly: the chain of assembly keys from the
// catalogue root down to the shown assembly, each with the parts-list row
// through which the next level was entered. Paths travel as objects, as text
// (one "module<TAB>version" line per entry, lines joined by CR LF) and as three
// NullBasedString buffers across the plug-in interface. Beside them the key of
// a related-information request and the node of the documentation chapter
// tree.

#include "foundation/containers/zub_null_based_string.h"
#include "ui/zub_small_set.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// One assembly key of a path.
class TModuleId
{
public:
    QString Module; // K_VARI of the assembly's parts list
    QString Version; // K_VER
    QString Row; // K_LFDNR through which the next entry was entered; may be empty

    void Assign(const TModuleId &other) { *this = other; }
    // Module, version and row all equal (case-sensitive).
    bool IsEqual(const TModuleId &other) const;
};

class TNavigationPath
{
public:
    int Count() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.isEmpty(); }
    void Clear() { m_entries.clear(); }

    void AddModule(const QString &module, const QString &version, const QString &row = QString());
    // An index beyond the end appends; a negative one raises the index error.
    void InsertModule(
        int index, const QString &module, const QString &version, const QString &row = QString());
    // Index errors raise the list's index error.
    const TModuleId &GetModuleId(int index) const;
    TModuleId &GetModuleId(int index);
    void Delete(int index);

    // Clears, then appends copies of the other's entries (nothing for nullptr).
    void Assign(const TNavigationPath *other);

    // Module and version of the last entry; empty for an empty path.
    QString GetLastModule() const;
    QString GetLastVersion() const;

    // "module<TAB>version" per entry, joined by CR LF; rows are left out.
    QString GetAsText() const;
    // Clears the target and appends one entry per CR LF line from its first
    // three tab-separated parts (module, version, row; missing parts empty).
    static void ParseText(const QString &text, TNavigationPath &target);

    // Three new buffers with all modules, all versions and all rows; none for
    // an empty path.
    void ToNullBasedStrings(
        TNullBasedString &modules, TNullBasedString &versions, TNullBasedString &rows) const;
    // Clears and appends one entry per module, with the version and the row
    // at the same position (empty rows when no rows are given, or when the
    // row list is shorter). Raises when there are fewer versions than
    // modules; the path is then empty.
    void FromNullBasedStrings(
        const char16_t *modules, const char16_t *versions, const char16_t *rows);

    // An entry other than the last has that module and version, and that row
    // unless the given row is empty.
    bool ContainsAncestor(const QString &module, const QString &version, const QString &row) const;
    // The same number of entries, each pair IsEqual.
    bool SameAs(const TNavigationPath &other) const;
    // The same number of entries, each pair with equal module and version.
    bool SameModules(const TNavigationPath &other) const;

    // "Path: (module,version,row) (module,version,row)" for debugging.
    QString GetDebugText() const;

private:
    QList<TModuleId> m_entries;
};

// The options of a related-information entry.
namespace ZubRelatedInfo
{
Q_NAMESPACE
enum TRelatedInfoEntryOption {
    reoKeldmar,
    reoDefVisible,
    reoCommonEntry,
    reoTreeVisible,
    reoOrderDetail,
    reoFlyerVisible,
    reoBesidePartsList,
    reoNotInViewer,
};
Q_ENUM_NS(TRelatedInfoEntryOption)
} // namespace ZubRelatedInfo

using ZubRelatedInfo::TRelatedInfoEntryOption;
using enum ZubRelatedInfo::TRelatedInfoEntryOption;
using TRelatedInfoEntryOptions = TSmallSet<TRelatedInfoEntryOption>;

// The element names separated by any of blank ( ) , ; [ ] { }; names that are
// no element are ignored.
TRelatedInfoEntryOptions StringToRelatedInfoEntryOptions(const QString &text);
// The element names joined by ",".
QString RelatedInfoEntryOptionsToString(TRelatedInfoEntryOptions options);

// The names of the option values the related-information registry reads per
// entry.
extern const QStringList RelatedInfoOptionValueNames;

// The key of a related-information request.
class TRelInfoData
{
public:
    static constexpr int KeyCount = 21;

    TNavigationPath Path;
    // The configuration section of the kind, e.g. DATABASE\RelatedInfo\Stueckliste.
    QString Section;

    // Key texts by position 1 to 21; other positions read empty and are not
    // stored.
    QString Key(int position) const;
    void SetKey(int position, const QString &text);

    // Clears the path, the section and all key texts.
    void Clear();
    // Section DATABASE\RelatedInfo\Stueckliste, key texts 2 to 8 from the
    // seven texts (missing ones empty), and a copy of the path; key text 1
    // keeps its value.
    void SetPartsListKey(const QStringList &sevenKeys, const TNavigationPath *path);
    void SetPath(const TNavigationPath *path) { Path.Assign(path); }

private:
    std::array<QString, KeyCount> m_keys;
};

// A node of the documentation chapter tree; it owns its children.
class TKapitelHierarchie
{
public:
    TKapitelHierarchie() = default;
    TKapitelHierarchie(const TKapitelHierarchie &) = delete;
    TKapitelHierarchie &operator=(const TKapitelHierarchie &) = delete;

    QString Node; // K_KNOTEN of the child row
    QString NodeVersion; // K_KNVER
    QString Place; // K_LFDNR
    QString Language; // K_SPRACH
    bool Hidden = false; // the display filter hides the chapter

    TKapitelHierarchie *Parent() const { return m_parent; }
    // Makes this node the child's parent and appends it; returns the child.
    TKapitelHierarchie *AddChild(std::unique_ptr<TKapitelHierarchie> child);
    // Empties the four texts and frees the whole subtree.
    void Clear();
    int Count() const { return int(m_children.size()); }
    // Index errors raise the list's index error.
    TKapitelHierarchie *GetChild(int index) const;
    // The parent or a farther ancestor has that language, node and version;
    // false for the root.
    bool IsInAncestors(const QString &language, const QString &node, const QString &version) const;

private:
    TKapitelHierarchie *m_parent = nullptr;
    std::vector<std::unique_ptr<TKapitelHierarchie>> m_children;
};
