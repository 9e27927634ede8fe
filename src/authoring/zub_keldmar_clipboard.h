#pragma once

// The program's internal clipboard of catalogue records: the keys of the
// materials, assemblies, pool drawings or documents a user copied, for
// another window to insert. One instance (KeldmarClipBoard) serves the whole
// program; a drag of records carries a clipboard of its own.

#include "model/zub_record.h"

#include <QString>

#include <memory>
#include <vector>

class TZubDatenSatz;

// What an entry holds; single bits, so a set of kinds fits one mask.
enum TKeldmarClipBoardKind : quint8 {
    ClipBoardEmpty = 0,
    ClipBoardMaterial = 1, // M_MATNR, M_VER
    ClipBoardAssembly = 2, // K_VARI, K_VER after the fields of an optional record
    ClipBoardPoolDrawing = 4, // P_IMAGES, P_VER, P_SPRACH, P_USAGE
    ClipBoardDocument = 8, // D_SPRACH, D_NR, D_VER
};

// One copied record: its key fields as record fields and its kind. Every
// setter starts from an empty entry.
class TKeldmarClipBoardEntry : public TZubRecord
{
public:
    quint8 Kind() const { return m_kind; }

    void SetMaterial(const QString &material, const QString &version);
    // With a record object its current row's fields come first.
    void SetAssembly(
        const QString &assembly, const QString &version, const TZubDatenSatz *recordObject);
    void SetPoolDrawing(const QString &drawing, const QString &version, const QString &language,
        const QString &usage);
    void SetDocument(const QString &language, const QString &number, const QString &version);

private:
    void Reset();

    quint8 m_kind = ClipBoardEmpty;
};

// The list of copied records; each copy replaces the whole content.
class TKeldmarClipBoard
{
public:
    int Count() const { return int(m_entries.size()); }
    const TKeldmarClipBoardEntry &Entry(int index) const { return *m_entries.at(index); }
    // The kinds of all entries as one mask.
    quint8 Kinds() const;
    void Clear() { m_entries.clear(); }

    void CopyMaterial(const QString &material, const QString &version);
    void CopyAssembly(const QString &assembly, const QString &version);
    void CopyPoolDrawing(const QString &drawing, const QString &version, const QString &language,
        const QString &usage);
    // One document entry per record (D_SPRACH, D_NR, D_VER), in list order.
    void CopyDocuments(const TZubRecords &records);

private:
    TKeldmarClipBoardEntry &AddEntry();

    std::vector<std::unique_ptr<TKeldmarClipBoardEntry>> m_entries;
};

// The program-wide clipboard.
TKeldmarClipBoard &KeldmarClipBoard();
