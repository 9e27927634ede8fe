// The print font of layouts: its stored form in a real project file, its
// display text, inheritance and the propagation of an ancestor's change.

#include "print_layout_property_nodes.h"

#include "config/zub_config_font.h"

#include "support/zub_test_support.h"

#include <QLocale>

using namespace Qt::StringLiterals;
using namespace printtest;

namespace
{

// The path of the node under test. Its own children are saved below it, under further "Objects\oN"
// levels.
const QString NodePath = u"PRINT\\Objects\\o1"_s;

class PrintFont : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPropertyTestClasses();
        config = OpenProject(NewProjectFile());
    }

    void Write(const QString &key, const QString &value)
    {
        config->WriteString(NodePath + u'\\' + key, value);
    }
    QString Stored(const QString &key)
    {
        return config->ReadString(NodePath + u'\\' + key, u"<none>"_s);
    }
    // Clears the node's keys first, so that a key found afterwards was written by this save and
    // isn't a remnant of an earlier Write or Save.
    void Save(TPrintConfigBaseObject &node)
    {
        config->DeleteSubKeys(NodePath);
        node.SaveToConfig(*config, NodePath);
    }

    std::unique_ptr<TZubConfigExe> config;
};

TEST_F(PrintFont, StoredName_LosesItsAtSignAndKeepsAFamilyThatIsNotInstalled)
{
    Write(u"Font\\TFont\\Name"_s, u"@Arial Unicode MS"_s);
    // 31 has five bits set. Reading keeps the lower four, one for each style, which gives 15, and
    // 15 is also what is written back.
    config->WriteInteger(NodePath + u"\\Font\\TFont\\Style"_s, 31);
    config->WriteInteger(NodePath + u"\\Font\\TFont\\Size"_s, 11);
    TPropertyNode node(nullptr);
    node.LoadFromConfig(*config, NodePath);

    const TQKPrintFont &font = node.Font->Font;
    EXPECT_EQ(font.Name(), u"Arial Unicode MS"_s);
    EXPECT_EQ(font.Style(), 15); // all four styles, nothing more
    EXPECT_EQ(font.Size(), 11);
    // Not installed here: drawn in the stand-in family, shown and saved as configured.
    EXPECT_EQ(font.Font().family(), u"Arial"_s);
    EXPECT_TRUE(font.Font().bold() && font.Font().italic() && font.Font().underline()
        && font.Font().strikeOut());
    // Drawing uses a substitute family, but saving must not put that name in the file, or the
    // layout would lose its font on a machine that has it.
    Save(node);
    EXPECT_EQ(Stored(u"Font\\TFont\\Name"_s), u"Arial Unicode MS"_s);
    EXPECT_EQ(config->ReadInteger(NodePath + u"\\Font\\TFont\\Style"_s, -1), 15);
}

TEST_F(PrintFont, Colours_ReadNamesAndHexAndWriteThemBack)
{
    for (const QString &stored : { u"clBlack"_s, u"$00FF0000"_s, u"$000000FF"_s }) {
        SCOPED_TRACE(stored.toStdString());
        int expected = 0;
        // The expected number comes from the shared colour parser, so the test checks that the
        // font reads colours in the same way.
        ASSERT_TRUE(StringToColor(stored, expected));
        Write(u"Font\\TFont\\Color"_s, stored);
        TPropertyNode node(nullptr);
        node.LoadFromConfig(*config, NodePath);
        EXPECT_EQ(node.Font->Font.Color(), expected);
        Save(node);
        // Compared with the canonical text for the colour and not with the text read, since one
        // colour may be written in more than one way.
        EXPECT_EQ(Stored(u"Font\\TFont\\Color"_s), ColorToString(expected));
        TPropertyNode again(nullptr);
        again.LoadFromConfig(*config, NodePath);
        EXPECT_EQ(again.Font->Font.Color(), expected);
    }
    // Ties the conversion to one fixed value, as the loop takes its expectations from the
    // conversion functions themselves.
    EXPECT_EQ(ColorToString(0), u"clBlack"_s);
}

TEST_F(PrintFont, RowHeightWithoutFontKeys_LeavesFontAndFactorAsTheyWere)
{
    // The row height is read only together with a font. Size 14 and factor 1.25 differ from the
    // stored data, so an unwanted read would show.
    config->WriteFloat(NodePath + u"\\Font\\RowHeight"_s, 2);
    TPropertyNode node(nullptr);
    node.Font->Font.SetSize(14);
    node.Font->RowHeight = 1.25;
    node.LoadFromConfig(*config, NodePath);
    EXPECT_EQ(node.Font->Font.Size(), 14);
    EXPECT_EQ(node.Font->RowHeight, 1.25);

    // One key below TFont is enough for the font to count as stored, and then the row height of 2
    // is taken as well.
    config->WriteInteger(NodePath + u"\\Font\\TFont\\Size"_s, 9);
    node.LoadFromConfig(*config, NodePath);
    EXPECT_EQ(node.Font->Font.Size(), 9);
    EXPECT_EQ(node.Font->RowHeight, 2.0);
}

TEST_F(PrintFont, DisplayText_NamesSizeStylesAndRowHeightInTheUsersForm)
{
    // Sets the user's locale for this test, which makes the factor appear as "1,5" and not "1.5".
    const TLocaleScope german(QLocale(QLocale::German));
    TPropertyNode node(nullptr);
    TQKPrintFont &font = node.Font->Font;
    font.SetName(u"Arial"_s);
    font.SetStyle(fsBold | fsUnderline);
    // The size 8 was never set here and is the default. The default row height is left out of the
    // text; only a changed one is added in brackets.
    EXPECT_EQ(node.Font->DisplayText(), u"Arial  8  Fett+Unterstrichen"_s);
    font.SetStyle(0);
    font.SetUseSystemFont(true);
    font.SetSize(10);
    // The system font takes precedence over the name, so "Arial" no longer appears though it is
    // still set.
    EXPECT_EQ(node.Font->DisplayText(), u"Systemschrift  10  Normal"_s);
    node.Font->RowHeight = 1.5;
    EXPECT_EQ(node.Font->DisplayText(), u"Systemschrift  10  Normal (1,5)"_s);
}

TEST_F(PrintFont, ChildFontEqualToItsParents_IsNotWrittenAndLoadsInherited)
{
    TRunRoot root(nullptr);
    auto *section = new TPropertyNode(&root);
    section->Font->Font.SetName(u"Courier"_s);
    section->Font->Font.SetSize(12);
    auto *page = new TPropertyNode(section);
    EXPECT_EQ(page->Font->Font.Name(), u"Courier"_s); // inherited when created
    EXPECT_TRUE(page->Font->NotStored());
    Save(root);
    // The root is saved at the node path, the section one level below and the page two levels
    // below, hence the repeated "Objects\o1".
    EXPECT_FALSE(config->KeyExists(NodePath + u"\\Objects\\o1\\Objects\\o1\\Font"_s));
    EXPECT_EQ(config->ReadInteger(NodePath + u"\\Objects\\o1\\Font\\TFont\\Size"_s, 0), 12);

    TRunRoot loaded(nullptr);
    loaded.LoadFromConfig(*config, NodePath);
    auto *loadedPage = loaded.GetChildOfClass<TPropertyNode>(0)->GetChildOfClass<TPropertyNode>(0);
    ASSERT_NE(loadedPage, nullptr);
    // The page has no font keys of its own, so what it shows must have come from the section
    // during loading.
    EXPECT_EQ(loadedPage->Font->Font.Name(), u"Courier"_s);
    EXPECT_EQ(loadedPage->Font->Font.Size(), 12);
}

TEST_F(PrintFont, SectionSizeFrom8To10_ChangesChildrenStillAt8Only)
{
    TRunRoot root(nullptr);
    auto *section = new TPropertyNode(&root);
    section->Font->Font.SetName(u"Arial"_s);
    auto *page = new TPropertyNode(section);
    auto *follower = new TPropertyNode(page);
    auto *own = new TPropertyNode(page);
    own->Font->Font.SetSize(12);
    own->Font->Font.SetStyle(fsItalic);

    // The copy has to be taken before the changes. Propagation compares each child's attribute
    // with the old value and overwrites only those that still match it.
    const std::unique_ptr<TPrintProperty> before = section->Font->Clone();
    section->Font->Font.SetSize(10);
    section->Font->Font.SetColor(0x0000FF);
    section->Font->Font.SetName(u"Courier"_s);
    section->Font->PropagateToChildren(*before);

    // The follower is a child of the page, so the change passes down through more than one level.
    for (TPropertyNode *node : { page, follower }) {
        EXPECT_EQ(node->Font->Font.Size(), 10);
        EXPECT_EQ(node->Font->Font.Name(), u"Courier"_s);
        EXPECT_EQ(node->Font->Font.Color(), 0x0000FF);
    }
    // Size 12 and italic differed from the old values of the section and are kept. Each attribute
    // is decided separately, not the font as a whole.
    EXPECT_EQ(own->Font->Font.Size(), 12);
    EXPECT_EQ(own->Font->Font.Style(), fsItalic);
    // The attributes it shared with the section follow it.
    EXPECT_EQ(own->Font->Font.Name(), u"Courier"_s);
    EXPECT_EQ(own->Font->Font.Color(), 0x0000FF);
}

TEST_F(PrintFont, InactiveHeadingFont_WritesNothingAndReadsBackInactive)
{
    TPropertyNode node(nullptr);
    // The size is remembered while the heading font is inactive, and is written once it is
    // switched on.
    node.HeaderFont->Font.SetSize(20);
    EXPECT_TRUE(node.HeaderFont->NotStored());
    EXPECT_EQ(node.HeaderFont->DisplayText(), u"Nicht aktiv"_s);
    Save(node);
    EXPECT_FALSE(config->KeyExists(NodePath + u"\\HeaderFont"_s));

    node.HeaderFont->IsActive = true;
    Save(node);
    EXPECT_EQ(config->ReadInteger(NodePath + u"\\HeaderFont\\Value\\TFont\\Size"_s, 0), 20);
    TPropertyNode loaded(nullptr);
    loaded.LoadFromConfig(*config, NodePath);
    EXPECT_TRUE(loaded.HeaderFont->IsActive);
    EXPECT_EQ(loaded.HeaderFont->Font.Size(), 20);
    EXPECT_TRUE(loaded.HeaderFont->IsEqual(*node.HeaderFont));
    // The active flag takes part in the comparison even when the fonts themselves agree.
    loaded.HeaderFont->IsActive = false;
    EXPECT_FALSE(loaded.HeaderFont->IsEqual(*node.HeaderFont));
}

} // namespace
