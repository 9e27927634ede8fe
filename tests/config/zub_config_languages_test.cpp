// The language operations of the configuration object: language lists and
// their validation, the current languages, language codes of Windows language
// ids, picker texts and multilingual values in a real project file.

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "config/zub_language_table.h"

#include "ui/zub_draw_helpers.h"
#include "ui/zub_translate.h"

#include "config_test_util.h"

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

class ConfigLanguageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        hooks.personalDir = NewFolder();
        projectPath = NewFolder() + u"/katalog.qkk"_s;
        // One value is enough to make the project file exist before Open() opens it. No language
        // list is written, so each test begins with the defaults.
        ChangeInBatch<TZubConfigXMLFast>(projectPath,
            [](TZubConfigXMLFast &project) { project.WriteString(u"VIEWER\\Kennung"_s, u"L"_s); });
        config = Open();
    }

    // The translation language is global, and reading or setting the viewer language changes it.
    // Without this reset a later test would translate into whatever language the last one left.
    void TearDown() override { SetLanguage(u"DE"_s); }

    // Each call gives a new object on the same project and user file. Tests use a second one to
    // see what really reached the files and not what the first object remembers.
    std::unique_ptr<TZubConfigExe> Open()
    {
        auto opened = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(opened->OpenConfigFile(projectPath, true));
        EXPECT_TRUE(opened->OpenUserFile());
        return opened;
    }

    RecordingHooks hooks;
    QString projectPath;
    std::unique_ptr<TZubConfigExe> config;
};

struct ValidateCase : NamedRow {
    QStringList viewerLanguages; // empty: the key is missing
    QString stored;
    QString expected;
};

class ViewerLanguageTest : public ConfigLanguageTest,
                           public testing::WithParamInterface<ValidateCase>
{
};

TEST_P(ViewerLanguageTest, ValidatedAgainstTheListAndMadeTheTranslationLanguage)
{
    const ValidateCase &c = GetParam();
    // An empty list is not written at all, which leaves the key missing; that is a different case
    // from a stored list without entries.
    if (!c.viewerLanguages.isEmpty())
        config->WriteStrings(u"VIEWER\\LANGUAGES"_s, c.viewerLanguages);
    config->WriteString(u"USER\\ViewerSprache"_s, c.stored);
    // PL is no row's expected result, so GetLanguage() can match below only if GetViewerLanguage()
    // itself has set the translation language.
    SetLanguage(u"PL"_s);
    EXPECT_EQ(config->GetViewerLanguage(), c.expected);
    EXPECT_EQ(GetLanguage(), c.expected);
}

// A stored language counts if the list has it in the same case. Otherwise EN is taken if listed,
// and failing that the first entry: IT with DE, FR gives DE; IT with FR, EN gives EN although FR
// comes first; "fr" with IT, FR gives IT. A missing list acts as DE alone, so FR gives DE.
INSTANTIATE_TEST_SUITE_P(Table, ViewerLanguageTest,
    testing::Values(ValidateCase { "in_list", { u"DE"_s, u"FR"_s }, u"FR"_s, u"FR"_s },
        ValidateCase { "first_without_en", { u"DE"_s, u"FR"_s }, u"IT"_s, u"DE"_s },
        ValidateCase { "en_when_listed", { u"FR"_s, u"EN"_s }, u"IT"_s, u"EN"_s },
        ValidateCase { "lower_case_not_found", { u"IT"_s, u"FR"_s }, u"fr"_s, u"IT"_s },
        ValidateCase { "list_missing", {}, u"FR"_s, u"DE"_s }),
    RowName);

TEST_F(ConfigLanguageTest, Lists_DefaultsAndMerging)
{
    EXPECT_EQ(config->GetViewerLanguages(false), QStringList { u"DE"_s });
    EXPECT_EQ(config->GetDataBaseLanguages(), QStringList { u"DE"_s });
    EXPECT_EQ(config->GetDokuLanguages(), QStringList { u"DE"_s });
    EXPECT_EQ(config->GetAllLanguages().size(), 36);
    EXPECT_EQ(config->GetAllLanguages().first(), u"DE"_s);
    EXPECT_EQ(config->GetAllLanguages().last(), u"FA"_s);
    // the all flag counts only in authoring mode
    EXPECT_EQ(config->GetViewerLanguages(true), QStringList { u"DE"_s });
    config->SetAuthoringMode(true);
    EXPECT_EQ(config->GetViewerLanguages(true).size(), 36);
    config->SetAuthoringMode(false);

    config->WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
    config->WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"FR"_s, u"EN"_s, u"NL"_s });
    // The viewer languages come first in their own order, then those database languages that are
    // not there yet: DE, EN plus FR, EN, NL gives DE, EN, FR, NL, with EN kept once.
    EXPECT_EQ(config->GetViewerAndDataBaseLanguages(),
        (QStringList { u"DE"_s, u"EN"_s, u"FR"_s, u"NL"_s }));
}

TEST_F(ConfigLanguageTest, CurrentLanguages_StoredValidatedInTheUserFile)
{
    config->WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"FR"_s, u"NL"_s });
    config->WriteStrings(u"DATABASE\\Doku\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
    config->WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });

    EXPECT_EQ(config->GetDataBaseSprache(), u"FR"_s); // "DE" is not offered
    config->SetDataBaseSprache(u"NL"_s);
    // IT is not among the documentation languages DE and EN, so the setter falls back to EN. The
    // raw read further down shows that the validated code is what gets stored, not the one passed
    // in.
    config->SetDokuSprache(u"IT"_s);
    config->SetViewerLanguage(u"EN"_s);
    EXPECT_EQ(GetLanguage(), u"EN"_s);

    auto other = Open();
    EXPECT_EQ(other->GetDataBaseSprache(), u"NL"_s);
    EXPECT_EQ(other->GetDokuSprache(), u"EN"_s);
    EXPECT_EQ(other->ReadString(u"USER\\DokuSprache"_s, QString()), u"EN"_s);
    EXPECT_EQ(other->GetFileNameOfKey(u"USER\\DataBaseSprache"_s), other->GetUserFileName());
    EXPECT_TRUE(ReadBytes(other->GetUserFileName()).contains("ViewerSprache"));

    // the installation languages
    other->WriteStrings(u"INSTALL\\AVAILLANG"_s, { u"EN"_s, u"ES"_s });
    // No installation language is stored yet, so this comes from the fallback among the available
    // languages.
    EXPECT_EQ(other->GetInstallLanguage(), u"EN"_s);
    other->WriteString(u"INSTALL\\INSTSPRACHE"_s, u"ES"_s);
    EXPECT_EQ(other->GetInstallLanguage(), u"ES"_s);
    EXPECT_EQ(other->GetInstallViewerLanguage(), u"EN"_s); // ES is no interface language
}

TEST_F(ConfigLanguageTest, ViewerLanguage_InAuthoringModeStoredInTheRegistry)
{
    config->SetAuthoringMode(true);
    config->SetViewerLanguage(u"xx"_s); // not among all languages: EN
    EXPECT_EQ(config->GetViewerLanguage(), u"EN"_s);
    config->SetViewerLanguage(u"IT"_s);
    EXPECT_EQ(config->GetViewerLanguage(), u"IT"_s);
    // In authoring mode the choice must not end up in the user file. Back in normal mode there is
    // thus no stored language, and the getter gives DE, the default, while IT has no effect.
    EXPECT_FALSE(config->KeyExists(u"USER\\ViewerSprache"_s));
    config->SetAuthoringMode(false);
    EXPECT_EQ(config->GetViewerLanguage(), u"DE"_s);
}

TEST_F(ConfigLanguageTest, FallbackLanguages_OneKeepsItsFirstReadTheOtherRereads)
{
    // The order of the calls matters. This first call fixes the answer "no", which stays after the
    // list is written; GetFallbackLanguages() reads the list anew, and from then on
    // HasFallbackLanguages() says yes too.
    EXPECT_FALSE(config->HasFallbackLanguages());
    config->Native().WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"EN"_s, u"FR"_s });
    EXPECT_FALSE(config->HasFallbackLanguages());
    EXPECT_EQ(config->GetFallbackLanguages(), (QStringList { u"EN"_s, u"FR"_s }));
    EXPECT_TRUE(config->HasFallbackLanguages());
}

struct LangIdCase : NamedRow {
    quint16 id;
    const char16_t *expected;
};

class LanguageIdTest : public testing::TestWithParam<LangIdCase>
{
};

TEST_P(LanguageIdTest, CodeOfWindowsLanguageId)
{
    EXPECT_EQ(TZubConfig::GetLanguageCodeByLangId(GetParam().id, u"XX"_s),
        QString::fromUtf16(GetParam().expected));
}

// A Windows language id holds the language in its low ten bits and the region above them. 0x0407,
// 0x0807 and 0x0C07 all have language 0x07, so they give DE whatever the region. English is split
// by region: 0x0809 gives EN, while 0x0409 and 0x0C09 give US. Language 0x36 is not known, so the
// caller's default XX comes back.
INSTANTIATE_TEST_SUITE_P(Table, LanguageIdTest,
    testing::Values(LangIdCase { "en_gb", 0x0809, u"EN" }, LangIdCase { "en_us", 0x0409, u"US" },
        LangIdCase { "en_au", 0x0C09, u"US" }, LangIdCase { "de_de", 0x0407, u"DE" },
        LangIdCase { "de_ch", 0x0807, u"DE" }, LangIdCase { "de_at", 0x0C07, u"DE" },
        LangIdCase { "pt_br", 0x0416, u"PT" }, LangIdCase { "pt_pt", 0x0816, u"PT" },
        LangIdCase { "afrikaans", 0x0436, u"XX" }),
    RowName);

TEST(ConfigLanguageText, NativeNameAndPickerColumns)
{
    EXPECT_EQ(TZubConfig::GetLanguageText(u"fr"_s, false), u"Français"_s);
    EXPECT_TRUE(TZubConfig::GetLanguageText(u"QQ"_s, true).isEmpty());
    EXPECT_EQ(TZubConfig::IndexOfLanguage(u"en"_s), 1);
    EXPECT_EQ(TZubConfig::IndexOfLanguage(u"QQ"_s), -1);

    // the native names start in one column (widths of blank-padded texts)
    qsizetype column = -1;
    for (const QString &code : LanguageCodes()) {
        const QString text = TZubConfig::GetLanguageText(code, true);
        const QString name = TranslateW(FindLanguage(code)->Name.toString());
        EXPECT_TRUE(text.startsWith(name)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(u'(' + FindLanguage(code)->NativeName.toString() + u')'));
        // This is the index of the opening bracket: the text ends with the native name and two
        // brackets. "Français" has 8 characters, so its bracket stands 10 from the end. What lies
        // before it is the translated name and its padding.
        const qsizetype open = text.size() - FindLanguage(code)->NativeName.size() - 2;
        const qsizetype width = qsizetype(GetScreenTextWidth(text.left(open)));
        if (column < 0)
            column = width;
        // Padding can grow by whole blanks only, so the columns cannot meet exactly in a
        // proportional font; the first language sets the column and the others may differ by 10.
        EXPECT_NEAR(double(width), double(column), 10.0) << text.toStdString();
    }
}

// --- multilingual values --------------------------------------------------------------

TEST_F(ConfigLanguageTest, MultiSprache_RoundTripThroughTheProjectFile)
{
    TZubMultiSprache value;
    // The code is given in lower case here and comes back as DE below, so codes are stored in
    // upper case. The empty French text below does not come back at all.
    value.SetText(u"de"_s, u"Schraube"_s);
    value.SetText(u"EN"_s, u"Screw"_s);
    value.SetText(u"FR"_s, QString());
    config->WriteMultiSprache(u"VIEWER\\Titel"_s, value);

    TZubMultiSprache files;
    files.SetIsFile(true);
    files.SetText(u"DE"_s, QFileInfo(projectPath).absolutePath() + u"/hilfe_de.pdf"_s);
    config->WriteMultiSprache(u"VIEWER\\Hilfe"_s, files);

    auto other = Open();
    TZubMultiSprache read;
    other->ReadMultiSprache(u"VIEWER\\Titel"_s, read);
    EXPECT_FALSE(read.IsFile());
    EXPECT_EQ(read.Languages(), (QStringList { u"DE"_s, u"EN"_s }));
    EXPECT_EQ(read.GetText(u"DE"_s), u"Schraube"_s);
    EXPECT_EQ(read.GetText(u"EN"_s), u"Screw"_s);
    EXPECT_EQ(other->ReadAttribute(u"VIEWER\\Titel"_s, u"QKSP"_s), u"ML"_s);

    // The same object is used again on purpose: reading must switch it from texts to files and
    // replace what it held. The QKSP attribute tells the two kinds apart, ML for texts and FILE
    // for file names.
    other->ReadMultiSprache(u"VIEWER\\Hilfe"_s, read);
    EXPECT_TRUE(read.IsFile());
    EXPECT_EQ(read.GetText(u"DE"_s), files.GetText(u"DE"_s));
    EXPECT_EQ(other->ReadAttribute(u"VIEWER\\Hilfe"_s, u"QKSP"_s), u"FILE"_s);
    EXPECT_TRUE(ReadBytes(projectPath).contains("QKSP=\"FILE\""));

    // only empty texts: the language keys go, the key keeps its marker
    TZubMultiSprache empty;
    empty.SetText(u"DE"_s, QString());
    other->WriteMultiSprache(u"VIEWER\\Titel"_s, empty);
    EXPECT_TRUE(other->ReadSubKeys(u"VIEWER\\Titel"_s).isEmpty());
    EXPECT_EQ(other->ReadAttribute(u"VIEWER\\Titel"_s, u"QKSP"_s), u"ML"_s);
}

TEST_F(ConfigLanguageTest, MultiSprache_SourceTextFillsEveryInterfaceLanguage)
{
    config->WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s, u"FR"_s });
    TZubMultiSprache read;
    // Nothing is stored under this key, so the source text is translated into each of the three
    // viewer languages.
    config->ReadMultiSprache(u"VIEWER\\Fehlt"_s, read, u"!!Datum"_s);
    EXPECT_EQ(read.Languages(), (QStringList { u"DE"_s, u"EN"_s, u"FR"_s }));
    EXPECT_EQ(read.GetText(u"EN"_s), TranslateW(u"!!Datum"_s, u"EN"_s));
    EXPECT_FALSE(read.GetText(u"EN"_s).isEmpty());

    // a stored empty text replaces the translation; a stored new language is added
    config->WriteString(u"VIEWER\\Datum\\EN"_s, QString());
    config->WriteString(u"VIEWER\\Datum\\IT"_s, u"Data"_s);
    config->ReadMultiSprache(u"VIEWER\\Datum"_s, read, u"!!Datum"_s);
    EXPECT_EQ(read.GetText(u"EN"_s), QString());
    EXPECT_EQ(read.GetText(u"DE"_s), TranslateW(u"!!Datum"_s, u"DE"_s));
    // IT is not a viewer language, but a text is stored for it, so it follows after the three that
    // come from the list.
    EXPECT_EQ(read.Languages(), (QStringList { u"DE"_s, u"EN"_s, u"FR"_s, u"IT"_s }));
}

} // namespace
