// The internal clipboard of copied catalogue records.

#include "authoring/zub_keldmar_clipboard.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Fills one clipboard object by copying materials, assemblies, pool drawings and documents, then
// reads the entries back by position, kind and field. The clipboard holds only what the last copy
// call put in, so the same object is reused between calls to make leftovers show up.
TEST(KeldmarClipBoard, EachCopyReplacesTheContent)
{
    TKeldmarClipBoard clip;
    clip.CopyMaterial(u"M1"_s, u"1"_s);
    ASSERT_EQ(clip.Count(), 1);
    EXPECT_EQ(clip.Entry(0).Kind(), ClipBoardMaterial);

    clip.CopyAssembly(u"A1"_s, u"2"_s);
    ASSERT_EQ(clip.Count(), 1);
    const TKeldmarClipBoardEntry &assembly = clip.Entry(0);
    EXPECT_EQ(assembly.Kind(), ClipBoardAssembly);
    EXPECT_EQ(assembly.ValueOrEmpty(u"K_VARI"_s), u"A1"_s);
    EXPECT_EQ(assembly.ValueOrEmpty(u"K_VER"_s), u"2"_s);
    EXPECT_FALSE(assembly.HasField(u"M_MATNR"_s)); // the material's fields are gone

    // Four fields are expected although two of the arguments are null strings.
    clip.CopyPoolDrawing(u"P1"_s, u"1"_s, QString(), QString());
    ASSERT_EQ(clip.Count(), 1);
    EXPECT_EQ(clip.Entry(0).Kind(), ClipBoardPoolDrawing);
    EXPECT_EQ(clip.Entry(0).FieldCount(), 4);
}

TEST(KeldmarClipBoard, DocumentsInListOrderAndEmptyListEmpties)
{
    TZubRecords rows;
    // Added as D2, D1, so a result sorted by number would differ.
    for (const auto &nr : { u"D2"_s, u"D1"_s }) {
        TZubRecord row;
        row.SetValue(u"D_SPRACH"_s, u"DE"_s);
        row.SetValue(u"D_NR"_s, nr);
        row.SetValue(u"D_VER"_s, u"1"_s);
        row.SetValue(u"D_TITLE"_s, u"ignored"_s);
        rows.Add(row);
    }
    TKeldmarClipBoard clip;
    clip.CopyDocuments(rows);
    ASSERT_EQ(clip.Count(), 2);
    EXPECT_EQ(clip.Entry(0).ValueOrEmpty(u"D_NR"_s), u"D2"_s);
    EXPECT_EQ(clip.Entry(1).ValueOrEmpty(u"D_NR"_s), u"D1"_s);
    EXPECT_FALSE(clip.Entry(0).HasField(u"D_TITLE"_s));
    EXPECT_EQ(clip.Kinds(), ClipBoardDocument);

    // Two documents are still held, so returning early on an empty list would leave the count at
    // 2.
    clip.CopyDocuments(TZubRecords());
    EXPECT_EQ(clip.Count(), 0);
    EXPECT_EQ(clip.Kinds(), ClipBoardEmpty);
}

} // namespace
