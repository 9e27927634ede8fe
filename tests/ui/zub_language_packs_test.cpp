// Language packs built from the text tables in data/lang, the text translation
// through them and the custom translation files.

#include "langpack_fixture.h"

#include "foundation/core/zub_translate_hook.h"
#include "foundation/archive/zub_zip.h"

#include <QStringEncoder>

using namespace Qt::StringLiterals;
using langtest::TCutFiles;

namespace
{

class LanguagePacks : public langtest::TranslationTest
{
};

TEST_F(LanguagePacks, LoadsPacksOfTheGermanVersionOnly)
{
    TQKLPluginManager manager;
    manager.SetProgramDir(langtest::MakeProgramDir(langtest::MainPacks()));
    // The file pattern ignores case: LANG_EN.SO is found with "SO" and "so".
    manager.SetExtension(u"SO"_s);
    QStringList errors;
    manager.OnLoadError = [&](const QString &, const QString &message) { errors.append(message); };
    manager.LoadPlugins();

    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(manager.ReferenceVersion(), u"2.5.0.1"_s);
    // The Italian pack has another version and is dropped without a message.
    EXPECT_EQ(manager.GetLanguages(), (QStringList { u"DE"_s, u"EN"_s, u"FR"_s }));
    EXPECT_EQ(manager.GetLanguagesCommaText(), u"DE,EN,FR"_s);
    EXPECT_FALSE(manager.HasLanguage(u"IT"_s));
    EXPECT_TRUE(manager.HasLanguage(u"fr"_s));
    EXPECT_EQ(manager.GetLanguageInfos(),
        (QStringList { u"DE|Deutsch|1031|lang_de.so"_s, u"EN|English|1033|lang_en.so"_s,
            u"FR|Français|1036|lang_fr.so"_s }));
    const TQKLPlugin *german = manager.FindPlugin(u"de"_s);
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->Author, u"Vandrel"_s);
    EXPECT_EQ(german->Description, u"Deutsche Oberfläche"_s);
    EXPECT_EQ(german->MaxEntry, 13);
    EXPECT_EQ(manager.GetMaxEntry(u"XX"_s), 0);

    QStringList codes { u"de"_s, u"IT"_s, u"Fr"_s, u"ES"_s };
    RemoveLanguagesWithoutPlugin(&manager, codes);
    EXPECT_EQ(codes, (QStringList { u"de"_s, u"Fr"_s }));

    try {
        manager.GetPlugin(3);
        ADD_FAILURE() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Invalid index"_s);
    }
}

TEST_F(LanguagePacks, SecondSearchReplacesThePacksAndTheirTextsStillAnswer)
{
    TQKLPluginManager manager;
    manager.SetProgramDir(langtest::MakeProgramDir(langtest::MainPacks()));
    manager.LoadPlugins();
    const QString before = manager.GetText(u"FR"_s, 1);
    // Taking the manager for the translation searches again, as the start does.
    manager.LoadPlugins();
    EXPECT_EQ(manager.GetLanguages(), (QStringList { u"DE"_s, u"EN"_s, u"FR"_s }));
    EXPECT_EQ(manager.ReferenceVersion(), u"2.5.0.1"_s);
    EXPECT_FALSE(manager.GetBitmap(u"DE"_s).isNull());
    EXPECT_EQ(manager.GetText(u"FR"_s, 1), before);
    EXPECT_FALSE(before.isEmpty());
    EXPECT_FALSE(IsMissingTextMark(before, u"FR"_s));
}

TEST_F(LanguagePacks, ExtensionMustHaveOneToThreeCharacters)
{
    TQKLPluginManager manager;
    for (const QString &bad : { QString(), u"dlls"_s }) {
        try {
            manager.SetExtension(bad);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const QKException &e) {
            EXPECT_EQ(e.WideMessage(), u"Extension must be between 1 and 3 characters"_s);
        }
    }
    EXPECT_EQ(manager.GetExtension(), u"so"_s);
}

TEST_F(LanguagePacks, SkippedAndBrokenPacksDoNotStopTheSearch)
{
    const QString dir = langtest::MakeProgramDir({ u"main/lang_de.so"_s, u"main/lang_fr.so"_s,
        u"main/LANG_EN.SO"_s, u"broken/lang_xx.so"_s });
    QFile garbage(dir + u"/lang_zz.so"_s);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a shared library");
    garbage.close();

    TQKLPluginManager manager;
    manager.SetProgramDir(dir);
    QStringList errors;
    QStringList loaded;
    int searches = 0;
    manager.OnLoadError = [&](const QString &, const QString &message) { errors.append(message); };
    manager.OnBeforeLoading = [&] { ++searches; };
    manager.OnBeforeLoad = [&](const QString &fileName, bool &allow) {
        allow = !fileName.endsWith(u"LANG_EN.SO"_s);
    };
    manager.OnAfterLoad
        = [&](const QString &fileName) { loaded.append(QFileInfo(fileName).fileName()); };
    manager.LoadPlugins();

    EXPECT_EQ(searches, 1);
    EXPECT_EQ(manager.GetLanguages(), (QStringList { u"DE"_s, u"FR"_s }));
    EXPECT_EQ(loaded, (QStringList { u"lang_de.so"_s, u"lang_fr.so"_s }));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.at(0), u"Error loading Plugin-Data \""_s + dir + u"/lang_xx.so\""_s);
    EXPECT_TRUE(errors.at(1).startsWith(
        u"Error loading Plug-In \""_s + dir + u"/lang_zz.so\", \nMessage: "_s))
        << errors.at(1).toStdString();
}

TEST_F(LanguagePacks, LargeGermanPackKeepsItsSourcesAtTheDoubledOffset)
{
    TQKLPluginManager *manager = LoadPacks({ u"big/lang_de.so"_s });
    EXPECT_EQ(manager->Offset(), 4000);
    EXPECT_EQ(GetTextNumber(QString(), u"Letzter Text"_s), 4500);
    EXPECT_EQ(manager->Offset(), 8000);
    EXPECT_EQ(GetTextNumber(QString(), u"Erster Text"_s), 1);
    EXPECT_EQ(manager->Offset(), 8000);
    EXPECT_EQ(TranslateW(u"!!Letzter Text"_s), u"Letzter Text"_s);
}

TEST_F(LanguagePacks, FlagPictureComesFromThePack)
{
    TQKLPluginManager *manager = LoadPacks();
    const QImage flag = manager->GetBitmap(u"DE"_s);
    ASSERT_FALSE(flag.isNull());
    EXPECT_EQ(flag.size(), QSize(6, 4));
    EXPECT_EQ(QColor(flag.pixel(0, 2)), QColor(220, 0, 0));
    EXPECT_TRUE(manager->GetBitmap(u"FR"_s).isNull());
    EXPECT_TRUE(manager->GetBitmap(u"ES"_s).isNull());
}

// --- text translation ------------------------------------------------------

struct TranslateCase {
    const char *name;
    const char16_t *language;
    const char16_t *source;
    const char16_t *expected;
};

void PrintTo(const TranslateCase &c, std::ostream *os)
{
    *os << c.name;
}

class TranslateText : public langtest::TranslationTest,
                      public ::testing::WithParamInterface<TranslateCase>
{
};

TEST_P(TranslateText, GivesTheTextOfTheLanguage)
{
    LoadPacks();
    const TranslateCase &c = GetParam();
    SetLanguage(QString::fromUtf16(c.language));
    EXPECT_EQ(TranslateW(QString::fromUtf16(c.source)), QString::fromUtf16(c.expected));
}

const TranslateCase kTranslateCases[] = {
    { "French", u"FR", u"!!Abbrechen", u"Annuler" },
    { "MissingInFrenchFallsBackToEnglish", u"FR", u"!!Datei %s wurde nicht gefunden",
        u"File %s was not found" },
    { "MissingInFrenchAndEnglishGivesGerman", u"FR", u"!!Nur auf Deutsch", u"Nur auf Deutsch" },
    { "GermanPackText", u"DE", u"!!Speichern...", u"Speichern…" },
    { "UnknownTextLosesOnlyItsMarker", u"FR", u"!!Unbekannt !!innen", u"Unbekannt !!innen" },
    { "LookupIsCaseSensitive", u"FR", u"!!abbrechen", u"abbrechen" },
    { "UnmarkedTextUnchanged", u"FR", u"Abbrechen", u"Abbrechen" },
    { "SingleExclamationUnchanged", u"FR", u"!Abbrechen", u"!Abbrechen" },
    { "MarkerAloneGivesEmpty", u"FR", u"!!", u"" },
    { "EqualSourcesResolveToTheHigherNumber", u"EN", u"!!Doppelt", u"Twice (second)" },
    { "LanguageWithoutPackFallsBackToEnglish", u"ES", u"!!Abbrechen", u"Cancel" },
};

INSTANTIATE_TEST_SUITE_P(Cases, TranslateText, ::testing::ValuesIn(kTranslateCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LanguagePacks, NumberDisplayPrefixesEveryFetchedText)
{
    LoadPacks();
    SetLanguage(u"FR"_s);
    ToggleTextNumbers();
    EXPECT_EQ(TranslateW(u"!!Abbrechen"_s), u"(1)Annuler"_s);
    EXPECT_EQ(TranslateW(u"!!Hilfe"_s), u"(7)Help"_s);
    // Missing everywhere: the prefix and the language's mark stay visible.
    EXPECT_EQ(TranslateW(u"!!Nur auf Deutsch"_s), u"(4)FR?"_s);
    // A text without number has nothing to prefix.
    EXPECT_EQ(TranslateW(u"!!Unbekannt"_s), u"Unbekannt"_s);
    ToggleTextNumbers();
    EXPECT_EQ(TranslateW(u"!!Abbrechen"_s), u"Annuler"_s);
}

TEST_F(LanguagePacks, ExplicitLanguageHoldsForOneCallOnly)
{
    LoadPacks();
    SetLanguage(u"FR"_s);
    EXPECT_EQ(TranslateW(u"!!Abbrechen"_s, u"EN"_s), u"Cancel"_s);
    EXPECT_EQ(GetLanguage(), u"FR"_s);
    EXPECT_EQ(Translate(QByteArray("!!Schlie\xdf"
                                   "en"),
                  u"EN"_s),
        u"Close"_s);
    EXPECT_EQ(GetLanguage(), u"FR"_s);

    SetTextHook([](const QString &, quint8) -> QString { throw QKException(u"hook failed"_s); });
    EXPECT_THROW(TranslateW(u"!!Abbrechen"_s, u"DE"_s), QKException);
    EXPECT_EQ(GetLanguage(), u"FR"_s);
}

TEST_F(LanguagePacks, NumbersAndTextsForThePluginHost)
{
    LoadPacks();
    EXPECT_EQ(GetTextNumber(u"FR"_s, u"Schließen"_s), 3);
    EXPECT_EQ(GetTextNumber(u"FR"_s, u"Gibt es nicht"_s), -1);
    QString text;
    GetTextByNumber(u"FR"_s, 2, text);
    EXPECT_EQ(text, u"File %s was not found"_s);
    GetTextByNumber(u"FR"_s, 4, text);
    EXPECT_EQ(text, u"FR?"_s);
    GetTextByNumber(u"ES"_s, 4, text);
    EXPECT_EQ(text, u"ES??"_s);
    QStringList codes;
    GetLanguageCodes(codes);
    EXPECT_EQ(codes, (QStringList { u"DE"_s, u"EN"_s, u"FR"_s }));
}

TEST_F(LanguagePacks, LowerLibraryTexts_GoThroughTheSameTranslation)
{
    LoadPacks();
    SetLanguage(u"EN"_s);
    EXPECT_EQ(TranslateMarkedText(u"!!Abbrechen"_s), u"Cancel"_s);
    EXPECT_EQ(TranslateMarkedText(u"Abbrechen"_s), u"Abbrechen"_s);

    // A foundation routine's own texts: packing nothing reports its German
    // texts through the text hook the translation set up.
    SetTextHook(
        [](const QString &source, quint8) { return StripTranslationMarker(source).toUpper(); });
    QStringList messages;
    const TZipMessageEvent onMessage
        = [&](bool &, int, int, const QString &text, int) { messages.append(text); };
    EXPECT_FALSE(ZipFiles({ zubtest::ScratchDir() + u"/fehlt.txt"_s }, QString(),
        zubtest::ScratchDir() + u"/leer.zip"_s, {}, onMessage));
    EXPECT_EQ(messages,
        (QStringList { u"DATEIEN WERDEN GEPACKT"_s,
            u"FEHLER BEIM PACKEN: KEINE DATEIEN ZUM PACKEN GEFUNDEN"_s }));
}

TEST_F(LanguagePacks, WithoutManagerMarkedTextsAreGerman)
{
    EXPECT_EQ(TranslateW(u"!!Abbrechen"_s, u"FR"_s), u"Abbrechen"_s);
    EXPECT_EQ(GetTextNumber(QString(), u"Abbrechen"_s), -1);
    QString text = u"unchanged"_s;
    GetTextByNumber(u"FR"_s, 1, text);
    EXPECT_EQ(text, u"unchanged"_s);
    QStringList codes { u"XX"_s };
    GetLanguageCodes(codes);
    EXPECT_EQ(codes, QStringList { u"XX"_s });
}

// --- custom translation files ----------------------------------------------

struct CustomCase {
    const char *name;
    const char16_t *cutFile;
    QByteArray content;
    const char16_t *language;
    const char16_t *source;
    const char16_t *expected;
};

// UTF-8 with its byte-order mark (without one the file is Windows-1252).
QByteArray Utf8(const char16_t *text)
{
    return "\xEF\xBB\xBF" + QString::fromUtf16(text).toUtf8();
}

QByteArray Utf16WithBom(const char16_t *text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf16(text));
}

void PrintTo(const CustomCase &c, std::ostream *os)
{
    *os << c.name;
}

class CustomTranslations : public langtest::TranslationTest,
                           public ::testing::WithParamInterface<CustomCase>
{
};

TEST_P(CustomTranslations, ReplaceTextsOfTheirPack)
{
    const CustomCase &c = GetParam();
    LoadPacks(langtest::MainPacks(), { { QString::fromUtf16(c.cutFile), c.content } });
    EXPECT_EQ(m_errors, QStringList());
    EXPECT_EQ(TranslateW(QString::fromUtf16(c.source), QString::fromUtf16(c.language)),
        QString::fromUtf16(c.expected));
}

const CustomCase kCustomCases[] = {
    { "WithoutVersionAlwaysApplies", u"lang_fr.cut", Utf8(u"Abbrechen\tAnnuler (perso)\n"), u"FR",
        u"!!Abbrechen", u"Annuler (perso)" },
    { "ExactVersionApplies", u"lang_fr.cut",
        Utf8(u"#Version 2.5.0.1\nAbbrechen\tAnnuler (perso)\n"), u"FR", u"!!Abbrechen",
        u"Annuler (perso)" },
    { "OtherVersionIsDropped", u"lang_fr.cut",
        Utf8(u"#Version 2.5.0.2\nAbbrechen\tAnnuler (perso)\n"), u"FR", u"!!Abbrechen",
        u"Annuler" },
    { "VersionIsNotTrimmed", u"lang_fr.cut",
        Utf8(u"#Version 2.5.0.1 \nAbbrechen\tAnnuler (perso)\n"), u"FR", u"!!Abbrechen",
        u"Annuler" },
    { "LaterVersionLineWins", u"lang_fr.cut",
        Utf8(u"#Version 1.0\nAbbrechen\tAnnuler (perso)\n#Version 2.5.0.1\n"), u"FR",
        u"!!Abbrechen", u"Annuler (perso)" },
    { "EmptyMarkerGivesOneBlank", u"lang_fr.cut", Utf8(u"Schließen\t<empty>\n"), u"FR",
        u"!!Schließen", u" " },
    { "LineWithoutTabIsIgnored", u"lang_fr.cut", Utf8(u"Abbrechen Annuler (perso)\n"), u"FR",
        u"!!Abbrechen", u"Annuler" },
    { "CommentAndEmptyLinesAreSkipped", u"lang_fr.cut",
        Utf8(u"# Abbrechen\tnein\n\nAbbrechen\tja\n"), u"FR", u"!!Abbrechen", u"ja" },
    { "LaterLineWins", u"lang_fr.cut", Utf8(u"Abbrechen\terst\r\nAbbrechen\tdann\r\n"), u"FR",
        u"!!Abbrechen", u"dann" },
    { "ReplacementKeepsFurtherTabsAndBlanks", u"lang_fr.cut", Utf8(u"Abbrechen\t a\tb \n"), u"FR",
        u"!!Abbrechen", u" a\tb " },
    { "FillsATextMissingInThePack", u"lang_fr.cut", Utf8(u"Hilfe\tAide\n"), u"FR", u"!!Hilfe",
        u"Aide" },
    { "OnlyItsOwnPackIsChanged", u"lang_fr.cut", Utf8(u"Abbrechen\tAnnuler (perso)\n"), u"EN",
        u"!!Abbrechen", u"Cancel" },
    { "FileNameCaseIsIgnored", u"lang_en.cut", Utf8(u"Abbrechen\tCancel (custom)\n"), u"EN",
        u"!!Abbrechen", u"Cancel (custom)" },
    { "Utf16WithByteOrderMark", u"lang_fr.cut", Utf16WithBom(u"Schließen\tFermer ✓\n"), u"FR",
        u"!!Schließen", u"Fermer ✓" },
    { "AsciiWithoutByteOrderMark", u"lang_fr.cut", QByteArray("Abbrechen\tAnnuler (perso)\n"),
        u"FR", u"!!Abbrechen", u"Annuler (perso)" },
    { "WithoutByteOrderMarkWindows1252", u"lang_fr.cut",
        QByteArray("Schlie\xdf"
                   "en\tFermer \x80\n"),
        u"FR", u"!!Schließen", u"Fermer €" },
};

INSTANTIATE_TEST_SUITE_P(Cases, CustomTranslations, ::testing::ValuesIn(kCustomCases),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
