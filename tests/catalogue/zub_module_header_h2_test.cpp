// Module headings against a real H2 catalogue: the default heading, ten and
// more placeholders, page values only in the second heading, plug-in
// functions, a missing head row.

#include "catalogue/zub_module_header.h"

#include "catalogue/zub_catalogue_lookup.h"
#include "model/zub_navigation_path.h"
#include "model/zub_parts_list_layout.h"
#include "catalogue/zub_vis_object.h"
#include "zub_values_h2_fixture.h"

using namespace Qt::StringLiterals;

namespace
{

using namespace valuestest;

// Answers every function "PLUG.<field>" with "<field>!", and records what it
// was asked.
class TFakeHeaderPlugins : public IZubHeaderPlugins
{
public:
    void GetColumnValue(const QString &, const QString &, QString &value, const QString &,
        const TNavigationPath &, const TZubRecord *) override
    {
        // A column value from a plug-in is always empty here, so no heading can owe its text to
        // this call.
        value.clear();
    }
    QString GetHeaderFunctionValue(const QString &table, const QString &field,
        const TNavigationPath &, const QString &headingLanguage, const QString &, const QString &,
        const QString &, const QString &module) override
    {
        // The question is recorded before the answer is chosen, so fields that get no answer are
        // listed too, for example "OTHER.X/DE/A".
        asked.append(table + u'.' + field + u'/' + headingLanguage + u'/' + module);
        return table == u"PLUG"_s ? field + u'!' : QString();
    }
    QStringList asked;
};

// The assembly A (level "1") with the material M1 "Schraube"/"screw".
class ModuleHeaderH2 : public ValuesH2
{
protected:
    void SetUp() override
    {
        ValuesH2::SetUp();
        // A fatal failure in the base SetUp only leaves that function; without this return the
        // inserts below would run against a database that was not set up.
        if (HasFatalFailure())
            return;
        TZubRecord head;
        head.SetValue(u"K_VARI"_s, u"A"_s);
        head.SetValue(u"K_VER"_s, u"1"_s);
        // Row number 0, with K_SACH and K_SVER equal to K_VARI and K_VER, makes this the
        // assembly's row about itself, the one the headings are read from.
        head.SetValue(u"K_LFDNR"_s, u"0"_s);
        head.SetValue(u"K_SACH"_s, u"A"_s);
        head.SetValue(u"K_SVER"_s, u"1"_s);
        head.SetValue(u"K_MATNR"_s, u"M1"_s);
        head.SetValue(u"K_MVER"_s, u"1"_s);
        head.SetValue(u"K_EBENE"_s, u"1"_s);
        head.SetValue(u"K_MENGE"_s, u"7"_s);
        dbs.InsertRecord(u"KATALOG"_s, head);
        TZubRecord mat;
        mat.SetValue(u"M_MATNR"_s, u"M1"_s);
        mat.SetValue(u"M_VER"_s, u"1"_s);
        // The material holds only the text number 100; the words come from the texts added below,
        // one for each language.
        mat.SetValue(u"M_TEXTNR"_s, u"100"_s);
        mat.SetValue(u"M_BESTNR"_s, u"B-1"_s);
        dbs.InsertRecord(u"MAT"_s, mat);
        AddText(u"MAT.M_TEXTNR"_s, u"100"_s, u"DE"_s, u"Schraube"_s);
        AddText(u"MAT.M_TEXTNR"_s, u"100"_s, u"EN"_s, u"screw"_s);
        vis.Init(&m_config, &dbs);
    }

    // Writes one level named "1", the value the head row has in K_EBENE. An empty text is not set
    // at all, so the heading counts as missing rather than as present and blank. A test may call
    // this again to replace the description before its next read.
    void SetLevel(const QString &text, const QStringList &fields, const QString &text2,
        const QStringList &fields2)
    {
        TStuecklistenDescription levels;
        auto level = std::make_unique<TEbenenDaten>();
        level->Name = u"1"_s;
        if (!text.isEmpty())
            level->HeadingText.SetText(u"DE"_s, text);
        level->HeadingFields = fields;
        if (!text2.isEmpty())
            level->HeadingText2.SetText(u"DE"_s, text2);
        level->HeadingFields2 = fields2;
        levels.Add(std::move(level));
        levels.StandardLevel = u"1"_s;
        m_config.WriteStuecklistenDescription(levels);
    }

    // Only the heading language varies; the language of the data stays DE.
    QString First(const QString &headingLanguage = u"DE"_s)
    {
        return GetModuleHeader(dbs, vis, &plugins, path, u"A"_s, u"1"_s, u"DE"_s,
            headingLanguage, true);
    }

    QString Second(const QString &pageNumber, const QString &pageCount)
    {
        return GetModuleHeaderWithPages(dbs, vis, &plugins, path, u"A"_s, u"1"_s, u"1"_s,
            pageNumber, pageCount, u"DE"_s, u"DE"_s, true);
    }

    TVisObject vis;
    TFakeHeaderPlugins plugins;
    TNavigationPath path;
};

TEST_F(ModuleHeaderH2, DefaultHeadingIsNumberAndText)
{
    SetLevel(QString(), {}, QString(), {});
    EXPECT_EQ(First(), u"M1 (Schraube)"_s);
    // no second heading text: no default there
    EXPECT_EQ(Second(u"1"_s, u"2"_s), QString());
    // a heading text in DE only, asked in EN: the default, no language fallback
    SetLevel(u"Baugruppe %1"_s, { u"KATALOG.K_VARI"_s }, QString(), {});
    // The heading language EN finds no text and gives the default, while the material's text still
    // follows the data language DE: "Schraube", not "screw".
    EXPECT_EQ(First(u"EN"_s), u"M1 (Schraube)"_s);
    EXPECT_EQ(First(), u"Baugruppe A"_s);
}

TEST_F(ModuleHeaderH2, TenAndMorePlaceholders)
{
    QStringList fields;
    for (int i = 0; i < 9; ++i)
        fields.append(u"KATALOG.K_VARI"_s);
    fields.append(u"KATALOG.K_MENGE"_s); // the tenth
    fields.append(u"MAT.M_BESTNR"_s); // the eleventh
    // Placeholders must be read with all their digits. If %1 were replaced first, %10 would become
    // "A0" and %11 "A1" instead of the quantity 7 and the order number B-1.
    SetLevel(u"%10|%1|%11|%9"_s, fields, QString(), {});
    EXPECT_EQ(First(), u"7|A|B-1|A"_s);
}

TEST_F(ModuleHeaderH2, PageValuesOnlyInTheSecondHeading)
{
    const QStringList fields { u"MAT.M_MATNR"_s, u"FUNCTION.PageNr"_s, u"FUNCTION.PageCount"_s };
    SetLevel(u"%1 %2/%3"_s, fields, u"%1 %2/%3"_s, fields);
    EXPECT_EQ(Second(u"3"_s, u"7"_s), u"M1 3/7"_s);
    // The same fields without page values leave both placeholders empty, and only the slash of the
    // text remains.
    EXPECT_EQ(First(), u"M1 /"_s);
    // The page functions are resolved by the heading code itself, in both headings, and must not
    // reach the plug-ins even when they have no value.
    EXPECT_TRUE(plugins.asked.isEmpty());
}

TEST_F(ModuleHeaderH2, FunctionsAreAskedOfThePlugins)
{
    SetLevel(u"%1-%2-%3"_s, { u"PLUG.Wert"_s, u"OTHER.X"_s, u"NOPOINT"_s }, QString(), {});
    EXPECT_EQ(First(), u"Wert!--"_s);
    // Each field is asked once and in field order. "NOPOINT" has no dot to split at, so table and
    // field both arrive empty, which gives the entry "./DE/A".
    EXPECT_EQ(plugins.asked,
        (QStringList { u"PLUG.Wert/DE/A"_s, u"OTHER.X/DE/A"_s, u"./DE/A"_s }));
    // without a plug-in manager the functions are empty
    EXPECT_EQ(GetModuleHeader(dbs, vis, nullptr, path, u"A"_s, u"1"_s, u"DE"_s, u"DE"_s, true),
        u"--"_s);
}

TEST_F(ModuleHeaderH2, OneLineAndMissingModules)
{
    // The text holds all three kinds of line break. Each becomes one blank, and the pair \r\n
    // counts as a single break, so there is one blank between A and M1.
    SetLevel(u"%1\r\n%2\rx\ny"_s, { u"KATALOG.K_VARI"_s, u"MAT.M_MATNR"_s }, QString(), {});
    EXPECT_EQ(GetModuleHeaderOneLine(
                  dbs, vis, &plugins, path, u"A"_s, u"1"_s, u"DE"_s, u"DE"_s, true),
        u"A M1 x y"_s);
    // The argument order differs from the other calls: the fallback text comes first, then the
    // version, and the assembly number last. A heading that exists comes back on one line here
    // too.
    EXPECT_EQ(GetModuleHeaderIfPresent(dbs, vis, &plugins, path, u"DE"_s, u"DE"_s, true,
                  u"kein"_s, u"1"_s, u"A"_s),
        u"A M1 x y"_s);

    // Assembly B has no head row, so the result is empty; the default heading applies only where a
    // row exists but has no heading text.
    EXPECT_EQ(GetModuleHeader(dbs, vis, &plugins, path, u"B"_s, u"1"_s, u"DE"_s, u"DE"_s, true),
        QString());
    EXPECT_EQ(GetModuleHeaderWithPages(dbs, vis, &plugins, path, u"B"_s, u"1"_s, u"1"_s, u"1"_s,
                  u"1"_s, u"DE"_s, u"DE"_s, true),
        QString());
    EXPECT_EQ(GetModuleHeaderIfPresent(dbs, vis, &plugins, path, u"DE"_s, u"DE"_s, true,
                  u"kein"_s, u"1"_s, u"B"_s),
        u"kein"_s);
    // The number "0" without a version also leads to the fallback text.
    EXPECT_EQ(GetModuleHeaderIfPresent(dbs, vis, &plugins, path, u"DE"_s, u"DE"_s, true,
                  u"kein"_s, QString(), u"0"_s),
        u"kein"_s);
}

} // namespace
