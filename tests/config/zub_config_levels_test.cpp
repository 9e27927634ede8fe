// Parts-list levels and field layouts in a real project file: writing and
// reading back, old layouts, numbering of fields, the save version, the
// matrix options, completion from the data dictionary, edit lists, info
// headers and the level cache.

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"

#include "model/zub_field_types.h"

#include "config_test_util.h"
#include "support/zub_test_clock.h"

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

// A configuration whose data dictionary holds only a few catalogue fields.
class TDictionaryConfig : public TZubConfigExe
{
protected:
    // Replaces the full dictionary, so the widths expected in the tests can be traced to the
    // numbers here: K_POS 10, K_ARR 30, M_NR 24. A field not added here counts as unknown.
    void FillDefaultDataBaseDescription(TZubDataBaseDescription &description, double) override
    {
        description.AddTable(u"KATALOG"_s, u"!!Stückliste"_s, 1, 0);
        description.AddField(
            u"KATALOG"_s, u"K_POS"_s, u"!!Position"_s, 10, FeldTyp::String, 1, 0, false);
        // This is the one field added with 0x41 where the others have 1; completion must turn it
        // into an array field.
        description.AddField(
            u"KATALOG"_s, u"K_ARR"_s, u"!!Liste"_s, 30, FeldTyp::String, 0x41, 0, false);
        description.AddTable(u"MAT"_s, u"!!Material"_s, 1, 0);
        description.AddField(
            u"MAT"_s, u"M_NR"_s, u"!!Materialnummer"_s, 24, FeldTyp::String, 1, 0, false);
        // The last argument marks the field as multilingual. Its own width of 10 is then not used:
        // the text itself sits in S_BENENN, whose width of 80 is what completion gives.
        description.AddField(
            u"MAT"_s, u"M_BENENN"_s, u"!!Benennung"_s, 10, FeldTyp::String, 1, 0, true);
        description.AddTable(u"SPRACHE"_s, u"!!Texte"_s, 1, 0);
        description.AddField(
            u"SPRACHE"_s, u"S_BENENN"_s, u"!!Text"_s, 80, FeldTyp::String, 1, 2, false);
    }
};

class ConfigLevelsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        WriteProject([](TZubConfigXMLFast &project) {
            // From version 1.1 on, levels are stored with numbered field keys; below it the old
            // form is written. The two languages are those for which captions get filled in from
            // the dictionary.
            project.SetFileVersion(1.1);
            project.WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
        });
        config = Open();
    }

    void WriteProject(const std::function<void(TZubConfigXMLFast &)> &change)
    {
        ChangeInBatch<TZubConfigXMLFast>(projectPath, change);
        // The file is changed by another object, so the open configuration has to reload or it
        // would answer from its old contents. On the first call, from SetUp, there is no
        // configuration yet.
        if (config)
            config->Reload();
    }

    // Every reopened configuration must be of this class too, as the ordinary one would complete
    // the fields from another dictionary.
    std::unique_ptr<TDictionaryConfig> Open()
    {
        auto opened = std::make_unique<TDictionaryConfig>();
        EXPECT_TRUE(opened->OpenConfigFile(projectPath, true));
        return opened;
    }

    RecordingHooks hooks;
    QString folder;
    QString projectPath;
    std::unique_ptr<TDictionaryConfig> config;
};

// The layout owns the field; the returned pointer is for setting it up and is good as long as the
// layout keeps the field.
TStuecklistenFeld *AddField(TStuecklistenFelder &layout, const QString &name)
{
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(name);
    return layout.Add(std::move(field));
}

// A description with every kind of setting away from its default.
void FillDescription(TStuecklistenDescription &description)
{
    description.StandardLevel = u"Std"_s;
    auto level = std::make_unique<TEbenenDaten>();
    level->Name = u"Std"_s;
    level->Caption.SetText(u"DE"_s, u"Standard"_s);
    level->HeadingText.SetText(u"EN"_s, u"Head"_s);
    level->HeadingFields = { u"KATALOG.K_POS"_s, u"MAT.M_NR"_s };
    level->HeadingText2.SetText(u"DE"_s, u"Zweite"_s);
    level->HeadingFields2 = { u"MAT.M_BENENN"_s };
    level->Icon = u"std.png"_s;
    level->IconTransparent = false;
    level->SortFeld = u"KATALOG.K_POS"_s;
    level->BlattIndexFeld = u"KATALOG.K_BLATT"_s;
    level->LinkColor[2] = QColor(1, 2, 3);
    level->LinkForm[1] = 7;
    level->KeyFeld = u"KATALOG.K_POS"_s;
    level->KeyFeld3D = u"KATALOG.K_3D"_s;

    TStuecklistenFeld *pos = AddField(*level, u"KATALOG.K_POS"_s);
    pos->StdWidth = false;
    pos->Width = 33;
    pos->StdText = false;
    pos->Caption.SetText(u"EN"_s, u"Pos"_s);
    pos->Visible = false;
    pos->InLinks = pos->InFlyer = pos->InRelatedInfo = pos->Mandatory = true;
    pos->Editing = false;
    pos->ColumnFilterEnabled = pos->SearchDisjunctive = true;
    pos->Language = u"EN"_s;
    pos->UsageKind = 1;
    pos->UrlParamName = u"pos"_s;
    pos->InExport = pos->NoManEdit = pos->Accumulation = true;
    pos->CharCase = 2;
    pos->ExportName = u"P"_s;
    pos->ExactSearch = pos->OnlyTextIdAllowed = true;
    // The second field keeps its defaults, so standard width and standard text are covered next to
    // the explicit values of the first.
    AddField(*level, u"MAT.M_BENENN"_s);

    // The matrix has to be enabled before ProductDialog() is used, since its result is
    // dereferenced at once further down.
    SetMatrixEnabled(level->Matrix, true);
    level->Matrix.Width = 4;
    level->Matrix.Height = 9;
    level->Matrix.HeadingFields = { u"MAT.M_NR"_s };
    level->Matrix.HeadingText.SetText(u"DE"_s, u"Matrix"_s);
    AddField(*level->Matrix.ProductDialog(), u"MAT.M_NR"_s)->StdWidth = false;
    description.Add(std::move(level));

    // This level has a name and a key field and nothing else. What it holds after reading must
    // therefore come from the defaults.
    auto second = std::make_unique<TEbenenDaten>();
    second->Name = u"Zwei"_s;
    second->KeyFeld = u"KATALOG.K_SNR"_s;
    description.Add(std::move(second));
}

void ExpectSameField(const TStuecklistenFeld &a, const TStuecklistenFeld &b)
{
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.StdWidth, b.StdWidth);
    // With standard width the stored number has no meaning: reading replaces it with the one from
    // the dictionary, so the two sides may differ. The same goes for the caption with standard
    // text.
    if (!a.StdWidth) {
        EXPECT_EQ(a.Width, b.Width);
    }
    EXPECT_EQ(a.StdText, b.StdText);
    if (!a.StdText) {
        EXPECT_EQ(a.Caption.Languages(), b.Caption.Languages());
        EXPECT_EQ(a.Caption.Texts(), b.Caption.Texts());
    }
    EXPECT_EQ(a.Visible, b.Visible);
    EXPECT_EQ(a.InLinks, b.InLinks);
    EXPECT_EQ(a.InFlyer, b.InFlyer);
    EXPECT_EQ(a.InRelatedInfo, b.InRelatedInfo);
    EXPECT_EQ(a.Mandatory, b.Mandatory);
    EXPECT_EQ(a.Editing, b.Editing);
    EXPECT_EQ(a.ColumnFilterEnabled, b.ColumnFilterEnabled);
    EXPECT_EQ(a.SearchDisjunctive, b.SearchDisjunctive);
    EXPECT_EQ(a.Language, b.Language);
    EXPECT_EQ(a.UsageKind, b.UsageKind);
    EXPECT_EQ(a.UrlParamName, b.UrlParamName);
    EXPECT_EQ(a.InExport, b.InExport);
    EXPECT_EQ(a.NoManEdit, b.NoManEdit);
    EXPECT_EQ(a.Accumulation, b.Accumulation);
    EXPECT_EQ(a.CharCase, b.CharCase);
    EXPECT_EQ(a.ExportName, b.ExportName);
    EXPECT_EQ(a.ExactSearch, b.ExactSearch);
    EXPECT_EQ(a.OnlyTextIdAllowed, b.OnlyTextIdAllowed);
}

} // namespace

TEST_F(ConfigLevelsTest, Description_RoundTripsThroughTheProjectFile)
{
    TStuecklistenDescription written;
    FillDescription(written);
    config->WriteStuecklistenDescription(written);

    auto reopened = Open();
    TStuecklistenDescription read;
    reopened->ReadStuecklistenDescription(read);
    // The key of a level is its name with a K in front, so Std is stored as KStd; reading takes
    // the letter off again.
    EXPECT_EQ(reopened->ReadSubKeys(u"DATABASE\\Stueckliste\\Ebenen"_s),
        (QStringList { u"KStd"_s, u"KZwei"_s }));
    EXPECT_EQ(read.StandardLevel, u"Std"_s);
    ASSERT_EQ(read.Count(), 2);
    const TEbenenDaten &a = *written.GetEbene(0);
    const TEbenenDaten &b = *read.GetEbene(0);
    EXPECT_EQ(b.Name, u"Std"_s);
    EXPECT_EQ(b.Caption.GetText(u"DE"_s), u"Standard"_s);
    EXPECT_EQ(b.HeadingText.GetText(u"EN"_s), u"Head"_s);
    EXPECT_EQ(b.HeadingFields, a.HeadingFields);
    EXPECT_EQ(b.HeadingText2.GetText(u"DE"_s), u"Zweite"_s);
    EXPECT_EQ(b.HeadingFields2, a.HeadingFields2);
    // Just the end is compared, because the name may come back with a folder in front of it.
    EXPECT_TRUE(b.Icon.endsWith(u"std.png"_s)) << b.Icon.toStdString();
    EXPECT_FALSE(b.IconTransparent);
    EXPECT_EQ(b.SortFeld, a.SortFeld);
    EXPECT_EQ(b.BlattIndexFeld, a.BlattIndexFeld);
    EXPECT_EQ(b.LinkColor, a.LinkColor);
    EXPECT_EQ(b.LinkForm, a.LinkForm);
    EXPECT_EQ(b.KeyFeld, a.KeyFeld);
    EXPECT_EQ(b.KeyFeld3D, a.KeyFeld3D);
    ASSERT_EQ(b.Count(), 2);
    ExpectSameField(*a.GetFeld(0), *b.GetFeld(0));
    ExpectSameField(*a.GetFeld(1), *b.GetFeld(1));
    // a multilingual field of standard width takes the text length
    EXPECT_EQ(b.GetFeld(1)->Width, 80);
    EXPECT_TRUE(b.GetFeld(1)->MultiLanguage);
    // The field has standard text and no caption was ever set, so a text here shows that
    // completion filled it in.
    EXPECT_FALSE(b.GetFeld(1)->Caption.GetText(u"EN"_s).isEmpty());

    ASSERT_TRUE(b.Matrix.Enabled());
    EXPECT_EQ(b.Matrix.Width, 4);
    EXPECT_EQ(b.Matrix.Height, 9);
    EXPECT_EQ(b.Matrix.HeadingFields, a.Matrix.HeadingFields);
    EXPECT_EQ(b.Matrix.HeadingText.GetText(u"DE"_s), u"Matrix"_s);
    ASSERT_EQ(b.Matrix.ProductDialog()->Count(), 1);
    ExpectSameField(*a.Matrix.ProductDialog()->GetFeld(0), *b.Matrix.ProductDialog()->GetFeld(0));

    const TEbenenDaten &zwei = *read.GetEbene(1);
    EXPECT_EQ(zwei.Name, u"Zwei"_s);
    EXPECT_EQ(zwei.KeyFeld, u"KATALOG.K_SNR"_s);
    EXPECT_EQ(zwei.Count(), 0);
    EXPECT_FALSE(zwei.Matrix.Enabled());
    // untouched link colours keep the level's defaults
    EXPECT_EQ(zwei.LinkColor, TEbenenDaten().LinkColor);
}

TEST_F(ConfigLevelsTest, Layout_FieldsAreNumbered_WhateverTheirKeysAreCalled)
{
    WriteProject([](TZubConfigXMLFast &project) {
        // The keys A, B and C do nothing except raise the number of sub-keys to four. The reader
        // uses that number to ask for Feld1 to Feld4 and never looks at these names, so their
        // fields are lost.
        project.WriteString(u"DATABASE\\Lay\\Felder\\A\\Name"_s, u"KATALOG.K_POS"_s);
        project.WriteString(u"DATABASE\\Lay\\Felder\\B\\Name"_s, u"MAT.M_NR"_s);
        project.WriteString(u"DATABASE\\Lay\\Felder\\C\\Name"_s, u"MAT.M_BENENN"_s);
        project.WriteString(u"DATABASE\\Lay\\Felder\\Feld2\\Name"_s, u"MAT.M_NR"_s);
        project.WriteBool(u"DATABASE\\Lay\\Felder\\Feld2\\Visible"_s, false);
    });
    TStuecklistenFelder layout;
    config->ReadStuecklistenFelder(u"DATABASE\\Lay"_s, layout);
    // four sub-keys: Feld1 to Feld4, of which only Feld2 exists
    ASSERT_EQ(layout.Count(), 4);
    // No key field is stored in this layout; this is the default.
    EXPECT_EQ(layout.KeyFeld, u"KATALOG.K_POS"_s);
    EXPECT_EQ(layout.GetFeld(0)->Name(), QString());
    EXPECT_TRUE(layout.GetFeld(0)->Visible);
    // A field without a name cannot be found in the dictionary and keeps the initial width of 50,
    // whereas the second one gets 24 from M_NR.
    EXPECT_EQ(layout.GetFeld(0)->Width, 50);
    EXPECT_EQ(layout.GetFeld(1)->Name(), u"MAT.M_NR"_s);
    EXPECT_FALSE(layout.GetFeld(1)->Visible);
    EXPECT_EQ(layout.GetFeld(1)->Width, 24);
    EXPECT_EQ(layout.GetFeld(3)->Name(), QString());
}

TEST_F(ConfigLevelsTest, Layout_EditingIsReadFromSaveVersion2On)
{
    // The rounds share one project file, and a SaveVersion once written stays there. The round
    // without the attribute must therefore come first.
    for (const int saveVersion : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(saveVersion);
        WriteProject([&](TZubConfigXMLFast &project) {
            project.WriteString(u"DATABASE\\Lay\\Felder\\Feld1\\Name"_s, u"MAT.M_NR"_s);
            project.WriteBool(u"DATABASE\\Lay\\Felder\\Feld1\\Editing"_s, false);
            if (saveVersion > 0)
                project.WriteAttribute(
                    u"DATABASE\\Lay\\Felder"_s, u"SaveVersion"_s, QString::number(saveVersion));
        });
        TStuecklistenFelder layout;
        config->ReadStuecklistenFelder(u"DATABASE\\Lay"_s, layout);
        ASSERT_EQ(layout.Count(), 1);
        // The file says false each time. Save versions 0 and 1 ignore that and leave the field
        // editable; 2 and 3 take it, so the result is true, true, false, false.
        EXPECT_EQ(layout.GetFeld(0)->Editing, saveVersion < 2);
    }
}

TEST_F(ConfigLevelsTest, OldLevelLayout_IsRecognisedByItsFieldKeys)
{
    WriteProject([](TZubConfigXMLFast &project) {
        // In the old form the key under Felder is the field's name itself, not Feld1, Feld2 and so
        // on. That alone tells the reader which form it has, as the file version is 1.1 all the
        // while.
        const QString fields = u"DATABASE\\Stueckliste\\Ebenen\\KAlt\\Felder\\"_s;
        project.WriteBool(fields + u"KATALOG.K_POS\\StdBreite"_s, false);
        project.WriteInteger(fields + u"KATALOG.K_POS\\Breite"_s, 12);
        project.WriteBool(fields + u"KATALOG.K_POS\\Editing"_s, false);
        project.WriteBool(fields + u"MAT.M_BENENN\\Visible"_s, false);
        project.WriteString(fields + u"MAT.M_BENENN\\Sprache"_s, u"EN"_s);
    });
    TStuecklistenDescription description;
    config->ReadStuecklistenDescription(description);
    ASSERT_EQ(description.Count(), 1);
    const TEbenenDaten &level = *description.GetEbene(0);
    EXPECT_EQ(level.Name, u"Alt"_s);
    ASSERT_EQ(level.Count(), 2);
    EXPECT_EQ(level.GetFeld(0)->Name(), u"KATALOG.K_POS"_s);
    EXPECT_EQ(level.GetFeld(0)->Width, 12);
    EXPECT_TRUE(level.GetFeld(0)->Editing); // no save version: always editable
    EXPECT_EQ(level.GetFeld(1)->Name(), u"MAT.M_BENENN"_s);
    EXPECT_FALSE(level.GetFeld(1)->Visible);
    EXPECT_EQ(level.GetFeld(1)->Language, u"EN"_s);
    EXPECT_EQ(level.GetFeld(1)->Width, 80); // completed from the dictionary
    // The old form written here has no key field, so the default applies.
    EXPECT_EQ(level.KeyFeld, u"KATALOG.K_POS"_s);
}

TEST_F(ConfigLevelsTest, FormatBelow11_WritesTheOldForm_AndTheNewVersionRewritesIt)
{
    // The version must be lowered before the write, because it decides in which form the levels
    // are stored.
    config->SetFileVersion(1.0);
    TStuecklistenDescription written;
    FillDescription(written);
    config->WriteStuecklistenDescription(written);
    const QString fields = u"DATABASE\\Stueckliste\\Ebenen\\KStd\\Felder"_s;
    EXPECT_EQ(config->ReadSubKeys(fields), (QStringList { u"KATALOG.K_POS"_s, u"MAT.M_BENENN"_s }));
    EXPECT_EQ(config->ReadInteger(fields + u"\\KATALOG.K_POS\\Breite"_s, 0), 33);
    // The old form has no place for the export name, so this setting does not survive a write
    // below 1.1.
    EXPECT_FALSE(config->KeyExists(fields + u"\\KATALOG.K_POS\\ExportName"_s));

    TStuecklistenDescription old;
    Open()->ReadStuecklistenDescription(old);
    ASSERT_EQ(old.GetEbene(0)->Count(), 2);
    EXPECT_EQ(old.GetEbene(0)->GetFeld(0)->Width, 33);
    // Unlike in a hand-made old layout without a save version, the value false is honoured here.
    EXPECT_FALSE(old.GetEbene(0)->GetFeld(0)->Editing);

    // Nothing is written explicitly after this call: raising the version converts the stored
    // levels by itself. Feld1 and Feld2 then take the place of the field names, and width and
    // editing carry over.
    config->SetFileVersion(1.1);
    EXPECT_EQ(config->ReadSubKeys(fields), (QStringList { u"Feld1"_s, u"Feld2"_s }));
    TStuecklistenDescription rewritten;
    Open()->ReadStuecklistenDescription(rewritten);
    ASSERT_EQ(rewritten.GetEbene(0)->Count(), 2);
    EXPECT_EQ(rewritten.GetEbene(0)->GetFeld(0)->Name(), u"KATALOG.K_POS"_s);
    EXPECT_EQ(rewritten.GetEbene(0)->GetFeld(0)->Width, 33);
    EXPECT_FALSE(rewritten.GetEbene(0)->GetFeld(0)->Editing);
}

TEST_F(ConfigLevelsTest, WriteLayout_ReplacesEverythingStoredBefore)
{
    TStuecklistenFelder layout;
    TStuecklistenFeld *first = AddField(layout, u"MAT.M_NR"_s);
    first->ExportName = u"Nummer"_s;
    first->Language = u"EN"_s;
    AddField(layout, u"MAT.M_BENENN"_s);
    AddField(layout, u"KATALOG.K_POS"_s);
    SetMatrixEnabled(layout.Matrix, true);
    config->WriteStuecklistenFelder(u"DATABASE\\Lay"_s, layout);
    EXPECT_TRUE(config->ReadBool(u"DATABASE\\Lay\\Matrix\\Enabled"_s, false));
    EXPECT_TRUE(config->KeyExists(u"DATABASE\\Lay\\Matrix\\ProductDialog\\Felder"_s));

    // Indexes start at 0, so this removes K_POS, the third field. The pointer to the first field
    // stays good, since the layout holds each field separately.
    layout.Delete(2);
    // Emptied texts are the tricky case. If the writer merely skipped them, the values of the
    // first write would stay in the file and come back on reading.
    first->ExportName.clear();
    first->Language.clear();
    SetMatrixEnabled(layout.Matrix, false);
    config->WriteStuecklistenFelder(u"DATABASE\\Lay"_s, layout);
    EXPECT_FALSE(config->KeyExists(u"DATABASE\\Lay\\Matrix"_s));
    EXPECT_FALSE(config->KeyExists(u"DATABASE\\Lay\\Felder\\Feld3"_s));
    // 2 is the first save version whose Editing value is read, so a layout written now keeps that
    // setting.
    EXPECT_EQ(config->ReadAttributeInteger(u"DATABASE\\Lay\\Felder"_s, u"SaveVersion"_s, 0), 2);

    TStuecklistenFelder read;
    Open()->ReadStuecklistenFelder(u"DATABASE\\Lay"_s, read);
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.GetFeld(0)->ExportName, QString());
    EXPECT_EQ(read.GetFeld(0)->Language, QString());
    EXPECT_FALSE(read.Matrix.Enabled());
}

TEST_F(ConfigLevelsTest, CompleteField_FromTheDictionary)
{
    TStuecklistenFeld missing;
    missing.SetName(u"XYZ.ABC"_s);
    missing.Width = 7;
    missing.MultiLanguage = true;
    config->CompleteStuecklistenFeld(missing);
    // A field the dictionary lacks is reset to a width of 20 and to a single language. With
    // standard width switched off, the caller's 7 stays, as the second call shows.
    EXPECT_EQ(missing.Width, 20);
    EXPECT_FALSE(missing.MultiLanguage);
    missing.StdWidth = false;
    missing.Width = 7;
    config->CompleteStuecklistenFeld(missing);
    EXPECT_EQ(missing.Width, 7);

    TStuecklistenFeld text;
    text.SetName(u"MAT.M_BENENN"_s);
    config->CompleteStuecklistenFeld(text);
    EXPECT_EQ(text.Width, 80);
    EXPECT_TRUE(text.MultiLanguage);
    // The caption gets one entry for each viewer language of the project, here DE and EN.
    EXPECT_EQ(text.Caption.Languages(), (QStringList { u"DE"_s, u"EN"_s }));

    TStuecklistenFeld array;
    array.SetName(u"KATALOG.K_ARR"_s);
    array.StdText = false;
    config->CompleteStuecklistenFeld(array);
    EXPECT_EQ(array.Width, 30);
    EXPECT_TRUE(array.ArrayField);
    // With standard text off, the caption belongs to the user; completion leaves it empty instead
    // of filling it in.
    EXPECT_EQ(array.Caption.Count(), 0);

    // The layout leaves fields the dictionary lacks as they are.
    TStuecklistenFelder layout;
    // Standard width is on here, so completing this field by itself would give 20. Completing the
    // whole layout skips unknown fields, and the 7 remains.
    AddField(layout, u"XYZ.ABC"_s)->Width = 7;
    config->CompleteStuecklistenFelder(layout);
    EXPECT_EQ(layout.GetFeld(0)->Width, 7);
}

TEST_F(ConfigLevelsTest, EditLists_AndTheNamesOfAllLists)
{
    TStuecklistenDescription description;
    FillDescription(description);
    config->WriteStuecklistenDescription(description);
    TStuecklistenFelder layout;
    AddField(layout, u"MAT.M_NR"_s);
    // Zwei exists both as a level and as an edit list, Extra as an edit list alone. The merged
    // names below depend on this overlap.
    config->WriteStuecklistenFelder(u"DATABASE\\Edit\\Stueckliste\\Items\\KZwei"_s, layout);
    config->WriteStuecklistenFelder(u"DATABASE\\Edit\\Stueckliste\\Items\\KExtra"_s, layout);
    config->WriteString(u"DATABASE\\Edit\\Stueckliste\\StdTyp"_s, u"Extra"_s);

    TStuecklistenFelderEditListe list;
    config->ReadStuecklistenFelderEditListe(u"DATABASE\\Edit\\Stueckliste"_s, list);
    EXPECT_EQ(list.StdTyp, u"Extra"_s);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0)->Name, u"Zwei"_s);
    EXPECT_EQ(list.Find(u"Extra"_s)->GetFeld(0)->Name(), u"MAT.M_NR"_s);

    EXPECT_EQ(config->GetStuecklistenNames(false), (QStringList { u"Std"_s, u"Zwei"_s }));
    // With true the edit lists are added after the levels, leaving out names already there: Std,
    // Zwei plus Zwei, Extra gives Std, Zwei, Extra.
    EXPECT_EQ(
        config->GetStuecklistenNames(true), (QStringList { u"Std"_s, u"Zwei"_s, u"Extra"_s }));
}

TEST_F(ConfigLevelsTest, InfoHeader_DefaultLinesWhenNoFieldsAreStored)
{
    TInfoHeader header;
    // The default is one text with a line break between the fields and is split into lines. It
    // applies because nothing is stored under this key yet.
    config->ReadInfoHeader(u"VIEWER\\Info\\"_s, header, u"KATALOG.K_POS\r\nMAT.M_NR"_s);
    EXPECT_EQ(header.Lines, (QStringList { u"KATALOG.K_POS"_s, u"MAT.M_NR"_s }));

    header.Lines = { u"MAT.M_BENENN"_s };
    header.Caption.SetText(u"DE"_s, u"Kopf"_s);
    config->WriteInfoHeader(u"VIEWER\\Info\\"_s, header);
    EXPECT_TRUE(config->KeyExists(u"VIEWER\\Info\\Felder"_s));
    TInfoHeader read;
    // The default passed here differs from the stored line, so it must not show up once fields are
    // stored.
    Open()->ReadInfoHeader(u"VIEWER\\Info\\"_s, read, u"KATALOG.K_POS"_s);
    EXPECT_EQ(read.Lines, QStringList { u"MAT.M_BENENN"_s });
    EXPECT_EQ(read.Caption.GetText(u"DE"_s), u"Kopf"_s);
}

TEST_F(ConfigLevelsTest, LevelCache_PerVariant_DroppedByWritesVersionAndAge)
{
    // The cache judges age by this clock, so ten minutes pass without waiting and nothing expires
    // by chance in between.
    zubtest::TManualClock clock;
    TStuecklistenDescription description;
    FillDescription(description);
    config->WriteStuecklistenDescription(description);

    const IRefStuecklistenDescription first = config->GetStuecklistenDescriptionRef();
    EXPECT_EQ(first->GetDescription()->Count(), 2);
    // The references are compared, not the contents: an equal one means the cached description was
    // handed out again without another read.
    EXPECT_EQ(config->GetStuecklistenDescriptionRef(), first);

    // A variant has its own entry.
    config->Variant = u"V1"_s;
    EXPECT_NE(config->GetStuecklistenDescriptionRef(), first);
    config->Variant.clear();
    // The entry of the empty variant is still there after the switch, so the variants do not push
    // each other out.
    EXPECT_EQ(config->GetStuecklistenDescriptionRef(), first);

    // 9 minutes 58 seconds are 598000 ms, and the entry still holds. The 2000 ms added below make
    // 600000 ms, and at exactly ten minutes it is dropped. The read in between does not extend its
    // life, so the age counts from when the entry was made.
    clock.Advance((9 * 60 + 58) * 1000);
    EXPECT_EQ(config->GetStuecklistenDescriptionRef(), first);
    clock.Advance(2000);
    const IRefStuecklistenDescription aged = config->GetStuecklistenDescriptionRef();
    EXPECT_NE(aged, first);
    EXPECT_EQ(first->GetDescription()->Count(), 2) << "a holder keeps its copy";

    // The clock stands still from here on, so the new references below are due to the version and
    // the write, not to age.
    config->SetDatabaseVersion(5.0);
    const IRefStuecklistenDescription versioned = config->GetStuecklistenDescriptionRef();
    EXPECT_NE(versioned, aged);

    // Add returns the level it now owns, which allows the name to be set in the same statement.
    // The cached description is a separate copy and sees the third level only through the write
    // that follows.
    description.Add(std::make_unique<TEbenenDaten>())->Name = u"Drei"_s;
    config->WriteStuecklistenDescription(description);
    EXPECT_EQ(config->GetStuecklistenDescriptionRef()->GetDescription()->Count(), 3);
}
