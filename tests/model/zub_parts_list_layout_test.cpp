/*
 * Exercises the columns of a parts list, the levels built on them, and the cache of whole
 * descriptions. A layout owns its columns: Add and SetFeld take them over, while GetFeld and the
 * Find methods hand out plain pointers. A level is a layout with a name and a caption of its own,
 * and a description is a list of levels with one named as standard. Assign copies deeply, through
 * the nested layout of the matrix, and keeps the class of each column.
 */
#include "model/zub_parts_list_layout.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// The kind separates columns of the same name, so the lookups below can ask for one of several.
std::unique_ptr<TStuecklistenFeld> Column(const QString &name, quint8 kind = 0, bool visible = true)
{
    auto column = std::make_unique<TStuecklistenFeld>();
    column->SetName(name);
    column->UsageKind = kind;
    column->Visible = visible;
    return column;
}

// The caption tells two levels of the same name apart in the lookup test.
std::unique_ptr<TEbenenDaten> Level(const QString &name, const QString &caption)
{
    auto level = std::make_unique<TEbenenDaten>();
    level->Name = name;
    level->Caption.SetText(u"DE"_s, caption);
    return level;
}

// A column of another class, as the search and edit layouts have them.
class TKindColumn : public TStuecklistenFeld
{
public:
    // Copies the whole derived object. Copying a layout has to go through this virtual call,
    // because copying a column by its base type would cut off Extra.
    std::unique_ptr<TStuecklistenFeld> Clone() const override
    {
        return std::make_unique<TKindColumn>(*this);
    }
    QString Extra;
};

QStringList NamesOf(const TStuecklistenFelder &layout)
{
    QStringList names;
    for (int i = 0; i < layout.Count(); ++i)
        names.append(layout.GetFeld(i)->Name());
    return names;
}

} // namespace

TEST(PartsListLayout, ColumnNameParts)
{
    // The name is split at the dot into table and field.
    const auto pos = Column(u"KATALOG.K_POS"_s);
    EXPECT_EQ(pos->GetTableName(), u"KATALOG"_s);
    EXPECT_EQ(pos->GetFieldName(), u"K_POS"_s);
    const auto bare = Column(u"K_POS"_s);
    EXPECT_EQ(bare->GetTableName(), QString());
    // Without a dot neither part is known: the whole name is not taken for the field name.
    EXPECT_EQ(bare->GetFieldName(), QString());
    const TStuecklistenFeld fresh;
    EXPECT_TRUE(fresh.StdWidth);
    EXPECT_TRUE(fresh.Editing);
    EXPECT_FALSE(fresh.InExport);
}

TEST(PartsListLayout, Brackets)
{
    // A single character cannot be both the opening and the closing bracket, so at least two are
    // needed. "[]" is bracketed and holds an empty text.
    EXPECT_FALSE(FieldLayout::IsBracketed(u"["_s));
    EXPECT_TRUE(FieldLayout::IsBracketed(u"[]"_s));
    EXPECT_EQ(FieldLayout::UnbracketText(u"[]"_s), QString());
    EXPECT_EQ(FieldLayout::UnbracketText(u"[Plug]"_s), u"Plug"_s);
    // Text that lacks one of the brackets comes back unchanged.
    EXPECT_EQ(FieldLayout::UnbracketText(u"[Plug"_s), u"[Plug"_s);
    EXPECT_EQ(FieldLayout::BracketText(u"Plug"_s), u"[Plug]"_s);
}

TEST(PartsListLayout, FindByNameAndKind)
{
    TStuecklistenFelder layout;
    // The same name three times with kinds 0, 1 and 2, the second one hidden. Position and kind
    // agree for these three, and MAT.M_MATNR exists only with kind 0.
    layout.Add(Column(u"KATALOG.K_POS"_s, 0));
    layout.Add(Column(u"KATALOG.K_POS"_s, 1, false));
    layout.Add(Column(u"KATALOG.K_POS"_s, 2));
    layout.Add(Column(u"MAT.M_MATNR"_s, 0));
    EXPECT_EQ(layout.FindFeld(u"KATALOG.K_POS"_s, 0), layout.GetFeld(0));
    EXPECT_EQ(layout.FindFeld(u"KATALOG.K_POS"_s, 2), layout.GetFeld(2));
    // The name exists, but not with kind 1, and the lookup does not settle for another kind.
    EXPECT_EQ(layout.FindTableFeld(u"MAT"_s, u"M_MATNR"_s, 1), nullptr);
    EXPECT_EQ(layout.IndexOfFeldOfKind(u"KATALOG"_s, u"K_POS"_s, 1), 1);
    EXPECT_EQ(layout.IndexOfFeldOfKind(u"MAT"_s, u"M_MATNR"_s, 2), -1);
    EXPECT_EQ(layout.IndexOfFieldName(u"K_POS"_s, 1), 1);
    EXPECT_EQ(layout.IndexOfTableField(u"KATALOG"_s, u"K_POS"_s, 3), -1);
    EXPECT_EQ(layout.IndexOfTableField(u"KATALOG"_s, u"K_POS"_s, 4), -1);
    EXPECT_TRUE(layout.ContainsTable(u"MAT"_s));
    EXPECT_EQ(layout.VisibleCount(), 3);
    // Counting visible columns skips the hidden one at position 1, so the visible columns 0, 1 and
    // 2 are the layout positions 0, 2 and 3.
    EXPECT_EQ(layout.GetVisibleFeld(1), layout.GetFeld(2));
    // Past the last visible column the answer is nullptr.
    EXPECT_EQ(layout.GetVisibleFeld(3), nullptr);

    // KeyFeld3D is still empty here, so KeyFeld stands in for it. Once KeyFeld3D is set below, it
    // wins and finds the first column of that name.
    layout.KeyFeld = u"MAT.M_MATNR"_s;
    EXPECT_EQ(layout.GetKeyFeld3D(), layout.GetFeld(3));
    layout.KeyFeld3D = u"KATALOG.K_POS"_s;
    EXPECT_EQ(layout.GetKeyFeld3D(), layout.GetFeld(0));

    // Deletes by name regardless of kind, so all three K_POS columns go at once.
    layout.DeleteByName(u"KATALOG.K_POS"_s);
    EXPECT_EQ(NamesOf(layout), QStringList { u"MAT.M_MATNR"_s });
    layout.Add(Column(u"MAT.M_VER"_s));
    layout.Add(Column(u"KATALOG.K_MENGE"_s));
    // Takes both MAT columns, M_MATNR and M_VER, and leaves the other table alone.
    layout.DeleteTable(u"MAT"_s);
    EXPECT_EQ(NamesOf(layout), QStringList { u"KATALOG.K_MENGE"_s });

    // SetFeld hands the old column back.
    std::unique_ptr<TStuecklistenFeld> old = layout.SetFeld(0, Column(u"X.Y"_s));
    // The old column now belongs to the caller, so it can still be read after it has left the
    // layout.
    EXPECT_EQ(old->Name(), u"KATALOG.K_MENGE"_s);
    EXPECT_EQ(layout.GetFeld(0)->Name(), u"X.Y"_s);
}

TEST(PartsListLayout, MatrixOnAndOff_LeavesNoNestedLayout)
{
    TStuecklistenFelder layout;
    // The second round shows that the nested layout is built again after it was dropped once.
    for (int round = 0; round < 2; ++round) {
        SetMatrixEnabled(layout.Matrix, true);
        ASSERT_NE(layout.Matrix.ProductDialog(), nullptr);
        SetMatrixEnabled(layout.Matrix, false);
        EXPECT_EQ(layout.Matrix.ProductDialog(), nullptr);
    }
    SetMatrixEnabled(layout.Matrix, true);
    // Differs from the default of 3, so the check after Clear can tell a reset from a value left
    // in place. Clear resets the matrix and the key column along with the columns.
    layout.Matrix.Width = 5;
    layout.KeyFeld = u"KATALOG.K_POS"_s;
    layout.Clear();
    EXPECT_FALSE(layout.Matrix.Enabled());
    EXPECT_EQ(layout.Matrix.ProductDialog(), nullptr);
    EXPECT_EQ(layout.Matrix.Width, 3);
    EXPECT_EQ(layout.KeyFeld, QString());
}

TEST(PartsListLayout, Assign_CopiesDeeply)
{
    TEbenenDaten original;
    original.Name = u"A"_s;
    original.Caption.SetText(u"DE"_s, u"Stückliste"_s);
    original.SortFeld = u"KATALOG.K_POS"_s;
    original.LinkForm[2] = 7;
    original.HeadingFields = { u"KATALOG.K_VARI"_s };
    original.Icon = u"level.png"_s;
    original.Add(Column(u"KATALOG.K_POS"_s));
    // A column of a derived class with data of its own, to show that the copy is not reduced to
    // the base class.
    auto special = std::make_unique<TKindColumn>();
    special->SetName(u"[Plug]"_s);
    special->Extra = u"x"_s;
    original.Add(std::move(special));
    SetMatrixEnabled(original.Matrix, true);
    original.Matrix.ProductDialog()->Add(Column(u"MAT.M_MATNR"_s));
    original.Matrix.HeadingText.SetText(u"DE"_s, u"Ausführung"_s);

    TEbenenDaten copy;
    copy.Assign(&original);
    EXPECT_EQ(copy.Name, u"A"_s);
    EXPECT_EQ(copy.Icon, u"level.png"_s);
    EXPECT_EQ(copy.Matrix.HeadingText.GetText(u"DE"_s), u"Ausführung"_s);
    // The sort column is stored by name and looked up in the layout's own columns, so the copy
    // finds its own column and not the one of the original.
    EXPECT_EQ(copy.GetSortFeld(), copy.GetFeld(0));
    EXPECT_EQ(copy.LinkForm[2], 7);
    // Not set in this test, so the copy has to hold the default colour.
    EXPECT_EQ(copy.LinkColor[1], QColor(255, 128, 128));
    ASSERT_NE(dynamic_cast<TKindColumn *>(copy.GetFeld(1)), nullptr); // the class is kept
    EXPECT_EQ(dynamic_cast<TKindColumn *>(copy.GetFeld(1))->Extra, u"x"_s);
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(copy.Matrix.ProductDialog(), nullptr);
    EXPECT_EQ(NamesOf(*copy.Matrix.ProductDialog()), QStringList { u"MAT.M_MATNR"_s });

    // The copy is changed at each depth: column, level caption, nested layout and heading list. A
    // shared object anywhere among them would show up in the original below.
    copy.GetFeld(0)->Caption.SetText(u"DE"_s, u"Pos"_s);
    copy.GetFeld(0)->Width = 99;
    copy.Caption.SetText(u"DE"_s, u"anders"_s);
    copy.Matrix.ProductDialog()->Add(Column(u"MAT.M_VER"_s));
    copy.HeadingFields.clear();
    EXPECT_EQ(original.GetFeld(0)->Caption.Count(), 0);
    EXPECT_EQ(original.GetFeld(0)->Width, 0);
    EXPECT_EQ(original.Caption.GetText(u"DE"_s), u"Stückliste"_s);
    EXPECT_EQ(original.Matrix.ProductDialog()->Count(), 1);
    EXPECT_EQ(original.HeadingFields, QStringList { u"KATALOG.K_VARI"_s });

    // A layout without a matrix copied onto one with a matrix drops it.
    TStuecklistenFelder plain;
    // The qualified call copies only the layout part, because the source is a plain layout and has
    // no level data.
    copy.TStuecklistenFelder::Assign(&plain);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.Matrix.ProductDialog(), nullptr);
}

TEST(PartsListLayout, AddMissing_AppendsEachNameOnce)
{
    TStuecklistenFelder target;
    target.Add(Column(u"KATALOG.K_POS"_s));
    TStuecklistenFelder source;
    source.Add(Column(u"KATALOG.K_POS"_s));
    source.Add(Column(u"KAPITEL.K_LFDNR"_s));
    source.Add(Column(u"KATALOG.K_LFDNR"_s));
    // Names are compared with their table, so KAPITEL.K_LFDNR and KATALOG.K_LFDNR are two columns
    // and both are added, while K_POS is already there.
    target.AddMissing(source);
    EXPECT_EQ(NamesOf(target),
        (QStringList { u"KATALOG.K_POS"_s, u"KAPITEL.K_LFDNR"_s, u"KATALOG.K_LFDNR"_s }));
    target.AddMissing(source);
    EXPECT_EQ(target.Count(), 3);
}

TEST(PartsListDescription, LevelLookups)
{
    TStuecklistenDescription description;
    EXPECT_EQ(description.GetStandardEbene(), nullptr);
    // With no levels at all there is nothing to stand in, so callers have to expect nullptr.
    EXPECT_EQ(description.GetEbeneOrStandard(u"A"_s), nullptr);

    description.Add(Level(u"A"_s, u"first A"_s));
    description.Add(Level(u"B"_s, u"B"_s));
    description.Add(Level(u"A"_s, u"second A"_s));
    // Of two levels with the same name the later one wins, here position 2 and not 0. Case matters
    // for level names.
    EXPECT_EQ(description.FindEbene(u"A"_s)->Caption.GetText(u"DE"_s), u"second A"_s);
    EXPECT_EQ(description.FindEbene(u"a"_s), nullptr);

    // Without the standard level the first one stands in.
    description.StandardLevel = u"S"_s;
    EXPECT_EQ(description.GetEbeneOrStandard(u"X"_s), description.GetEbene(0));
    // X is unknown, so the standard level B at position 1 answers. A level that exists goes before
    // the standard, as the check with A shows.
    description.StandardLevel = u"B"_s;
    EXPECT_EQ(description.GetEbeneOrStandard(u"X"_s), description.GetEbene(1));
    EXPECT_EQ(description.GetEbeneOrStandard(u"A"_s), description.GetEbene(2));

    TStuecklistenDescription copy;
    copy.Assign(description);
    // Renaming the level in the copy must not reach the original, whose first level is still A.
    copy.GetEbene(0)->Name = u"Z"_s;
    EXPECT_EQ(copy.StandardLevel, u"B"_s);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(description.GetEbene(0)->Name, u"A"_s);
}

TEST(PartsListDescription, CacheReplacesByName)
{
    TStuecklistenDescriptionCache cache;
    auto first = std::make_shared<TRefStuecklistenDescription>();
    auto second = std::make_shared<TRefStuecklistenDescription>();
    cache.Put(u"V1"_s, first);
    cache.Put(u"V2"_s, first);
    // Replaces the entry of V1 in its place: the count stays at 2 and V2 keeps position 1.
    cache.Put(u"V1"_s, second);
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_EQ(cache.Get(u"V1"_s), second);
    EXPECT_EQ(cache.Get(u"V3"_s), nullptr);
    EXPECT_EQ(cache.IndexOf(u"V2"_s), 1);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    // After the first two calls of Put there were three owners of first. Replacing V1 left two,
    // and Clear released the one under V2, so only the local pointer remains.
    EXPECT_EQ(first.use_count(), 1);
}
