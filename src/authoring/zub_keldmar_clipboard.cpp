/*
 * Fills clipboard entries with the key fields of catalogue records and collects them in a list.
 * Each copy method empties the list, has AddEntry append a blank entry and lets that entry's
 * setter write the fields and the kind.
 */
#include "authoring/zub_keldmar_clipboard.h"

#include "catalogue/zub_datensatz.h"

using namespace Qt::StringLiterals;

// --- entry ---------------------------------------------------------------------------------

void TKeldmarClipBoardEntry::Reset()
{
    Clear();
    m_kind = ClipBoardEmpty;
}

void TKeldmarClipBoardEntry::SetMaterial(const QString &material, const QString &version)
{
    Reset();
    SetValue(u"M_MATNR"_s, material);
    SetValue(u"M_VER"_s, version);
    m_kind = ClipBoardMaterial;
}

void TKeldmarClipBoardEntry::SetAssembly(
    const QString &assembly, const QString &version, const TZubDatenSatz *recordObject)
{
    Reset();
    if (recordObject)
        Assign(recordObject->GetRecord());
    // Written after the row's fields, so the given number and version win over the K_VARI and
    // K_VER the row brought along.
    SetValue(u"K_VARI"_s, assembly);
    SetValue(u"K_VER"_s, version);
    m_kind = ClipBoardAssembly;
}

void TKeldmarClipBoardEntry::SetPoolDrawing(
    const QString &drawing, const QString &version, const QString &language, const QString &usage)
{
    Reset();
    SetValue(u"P_IMAGES"_s, drawing);
    SetValue(u"P_VER"_s, version);
    SetValue(u"P_SPRACH"_s, language);
    SetValue(u"P_USAGE"_s, usage);
    m_kind = ClipBoardPoolDrawing;
}

void TKeldmarClipBoardEntry::SetDocument(
    const QString &language, const QString &number, const QString &version)
{
    Reset();
    SetValue(u"D_SPRACH"_s, language);
    SetValue(u"D_NR"_s, number);
    SetValue(u"D_VER"_s, version);
    m_kind = ClipBoardDocument;
}

// --- clipboard -----------------------------------------------------------------------------

quint8 TKeldmarClipBoard::Kinds() const
{
    // Three copied documents give 8 | 8 | 8 = 8; an empty clipboard gives 0, the same as
    // ClipBoardEmpty.
    quint8 mask = 0;
    for (const auto &entry : m_entries)
        mask |= entry->Kind();
    return mask;
}

TKeldmarClipBoardEntry &TKeldmarClipBoard::AddEntry()
{
    m_entries.push_back(std::make_unique<TKeldmarClipBoardEntry>());
    // The entry lives on the heap, so this reference survives later growth of the vector; it ends
    // with the next Clear.
    return *m_entries.back();
}

void TKeldmarClipBoard::CopyMaterial(const QString &material, const QString &version)
{
    Clear();
    AddEntry().SetMaterial(material, version);
}

void TKeldmarClipBoard::CopyAssembly(const QString &assembly, const QString &version)
{
    Clear();
    AddEntry().SetAssembly(assembly, version, nullptr);
}

void TKeldmarClipBoard::CopyPoolDrawing(
    const QString &drawing, const QString &version, const QString &language, const QString &usage)
{
    Clear();
    AddEntry().SetPoolDrawing(drawing, version, language, usage);
}

void TKeldmarClipBoard::CopyDocuments(const TZubRecords &records)
{
    // Runs before the loop, so an empty record list still discards the previous content.
    Clear();
    for (int i = 0; i < records.Count(); ++i) {
        const TZubRecord &row = *records.GetRecord(i);
        // The language goes first here, unlike in SetPoolDrawing; all three are strings, so the
        // compiler would not notice a swap.
        AddEntry().SetDocument(row.ValueOrEmpty(u"D_SPRACH"_s), row.ValueOrEmpty(u"D_NR"_s),
            row.ValueOrEmpty(u"D_VER"_s));
    }
}

TKeldmarClipBoard &KeldmarClipBoard()
{
    // Built on the first call and kept until the program ends.
    static TKeldmarClipBoard clipBoard;
    return clipBoard;
}
