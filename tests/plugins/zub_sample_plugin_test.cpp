// The demo's sample plug-in, ZubPlugFussnoten, loaded by the plug-in manager
// from a program folder, on a project file of the test's own that names its
// footnote file: the footnotes of a module in the file's order, their lines
// and line ranges, the field for footnote tables, its menu command; nothing
// for a project that names no file or a file outside its folder.

#include "plugins/zub_api_host.h"
#include "plugins/zub_plugin_rows.h"
#include "plugin_test_support.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

const QString Table = u"FUSSNOTEN"_s;
const QString Field = u"TEXT"_s;

class SamplePlugin : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        const QString folder = m_tmp.path() + u"/program"_s;
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZUB_SAMPLE_PLUGIN),
            folder + u"/ZubPlugFussnoten.so"_s));
        // the catalogue in a folder of its own, its footnotes below it
        m_catalogue = m_tmp.path() + u"/katalog"_s;
        QDir().mkpath(m_catalogue + u"/Kunde"_s);
        QFile notes(m_catalogue + u"/Kunde/Fussnoten.txt"_s);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        // UTF-8 with a byte order mark, a comment, CR LF and a line without
        // its fields
        notes.write(QByteArray("\xEF\xBB\xBF")
            + u"# Baugruppe, Version, Text\n"
              u"A\t1\tEins|Zwei|Drei\r\n"
              u"*\t*\tFür alle\n"
              u"#A\t1\tauskommentiert\n"
              u"ohne Tabulator\n"
              u"B\t*\tNur B\n"_s.toUtf8());
        notes.close();
        // a copy outside the catalogue's folder
        ASSERT_TRUE(QFile::copy(notes.fileName(), m_tmp.path() + u"/Fussnoten.txt"_s));
        m_project = Project(u"Fussnoten"_s, u"Kunde\\Fussnoten.txt"_s);
        Start(folder);
        ASSERT_EQ(manager->PluginCount(), 1);
        SetApiConfigProvider([this](QObject *) { return &config; });
        StartPluginApi(QString(), 0, 0, 1);
        ASSERT_TRUE(config.OpenConfigFile(m_project, true));
    }
    void TearDown() override
    {
        ShutdownPluginApi();
        SetApiConfigProvider({});
        ManagerFixture::TearDown();
    }

    // A project file beside the footnotes naming the file (none: no key).
    QString Project(const QString &name, const QString &file)
    {
        const QString path = m_catalogue + u'/' + name + u".qkk"_s;
        TZubConfigXMLFast project;
        project.OpenFile(path);
        project.BeginCache();
        project.WriteString(u"VIEWER\\Kennung"_s, name);
        if (!file.isEmpty())
            project.WriteString(u"PLUGINS\\Fussnoten\\Datei"_s, file);
        project.EndCache();
        return path;
    }

    int Count(const QString &module, const QString &version)
    {
        return manager->GetModulePrintValue(0, module, version);
    }
    QString Text(const QString &module, const QString &version, int n, int first, int last)
    {
        QString text = u"unchanged"_s;
        manager->GetNotePrintText(0, Field, text, first, last, n, { Table, u"DE"_s, module, version });
        return text;
    }
    // The texts of all footnotes of the module.
    QStringList Texts(const QString &module, const QString &version)
    {
        QStringList texts;
        for (int n = 0; n < Count(module, version); ++n)
            texts << Text(module, version, n, 0, -1);
        return texts;
    }
    bool FieldOffered() { return manager->IsVirtualFieldAvailable(0, 0, 1, 0, 4); }
    TZubMenuProc Command()
    {
        auto menuItem = Export<TZubGetMenuItemProc>(*manager, 0, "GetMenuItem");
        const char *top = nullptr;
        const char *sub = nullptr;
        const char *hint = nullptr;
        return menuItem ? menuItem(&top, &sub, &hint) : nullptr;
    }
    void CommandState(bool &visible, bool &checked)
    {
        bool enabled = true;
        visible = true;
        checked = false;
        manager->GetMenuCommandState(Command(), enabled, visible, checked);
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/sample-plugin-XXXXXX"_s };
    QString m_catalogue;
    QString m_project;
    TZubConfigExe config;
};

TEST_F(SamplePlugin, FootnotesOfTheModule_InTheFilesOrder)
{
    EXPECT_EQ(Texts(u"A"_s, u"1"_s),
        (QStringList { u"Eins\r\nZwei\r\nDrei"_s, u"Für alle"_s }));
    EXPECT_EQ(Texts(u"B"_s, u"7"_s), (QStringList { u"Für alle"_s, u"Nur B"_s }));
    EXPECT_EQ(Texts(u"A"_s, u"2"_s), QStringList { u"Für alle"_s });
    // a footnote commented out, asked for under the module its line names
    EXPECT_EQ(Texts(u"#A"_s, u"1"_s), QStringList { u"Für alle"_s });
    // the virtual field the footnote tables print, described in the language
    TPluginVirtualField info;
    manager->GetVirtualFieldInfo(0, 0, u"EN"_s, info);
    EXPECT_EQ(QStringList({ info.Table, info.Field, info.TableCaption }),
        QStringList({ Table, Field, u"Footnotes"_s }));
    EXPECT_TRUE(FieldOffered());
    // the field belongs in footnote tables only
    EXPECT_FALSE(manager->IsVirtualFieldAvailable(0, 0, 1, 0, 1));
}

TEST_F(SamplePlugin, LinesOfAFootnote_CountedAndSplitByRange)
{
    EXPECT_EQ(manager->GetNotePrintValue(0, u"A"_s, u"1"_s, 0), 3);
    EXPECT_EQ(manager->GetNotePrintValue(0, u"A"_s, u"1"_s, 1), 1);
    EXPECT_EQ(manager->GetNotePrintValue(0, u"A"_s, u"1"_s, 2), 0) << "no third footnote";
    // a footnote split over two pages: its first two lines, then the rest
    EXPECT_EQ(Text(u"A"_s, u"1"_s, 0, 0, 1), u"Eins\r\nZwei"_s);
    EXPECT_EQ(Text(u"A"_s, u"1"_s, 0, 2, -1), u"Drei"_s);
    EXPECT_EQ(Text(u"A"_s, u"1"_s, 0, 1, 1), u"Zwei"_s);
    // a range beyond the footnote ends with its last line
    EXPECT_EQ(Text(u"A"_s, u"1"_s, 0, 1, 5), u"Zwei\r\nDrei"_s);
    // another plug-in's field gets nothing from it
    QString text = u"unchanged"_s;
    manager->GetNotePrintText(0, u"OTHER"_s, text, 0, -1, 0, { Table, u"DE"_s, u"A"_s, u"1"_s });
    EXPECT_EQ(text, QString());
}

TEST_F(SamplePlugin, MenuCommand_SwitchesTheFootnotesOffAndOn)
{
    bool visible = false;
    bool checked = false;
    CommandState(visible, checked);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(checked);
    TZubMenuProc command = Command();
    ASSERT_NE(command, nullptr);
    command();
    CommandState(visible, checked);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(checked);
    EXPECT_EQ(Count(u"A"_s, u"1"_s), 0);
    command();
    EXPECT_EQ(Count(u"A"_s, u"1"_s), 2);
}

struct TNoFootnotesCase {
    const char *name;
    const char16_t *file; // the key's value; empty: no key
};

void PrintTo(const TNoFootnotesCase &row, std::ostream *os)
{
    *os << row.name;
}

class SamplePluginWithout : public SamplePlugin, public testing::WithParamInterface<TNoFootnotesCase>
{
};

// Another project in the same program: the plug-in reads it anew.
TEST_P(SamplePluginWithout, NoFootnotesNoFieldNoCommand)
{
    ASSERT_EQ(Count(u"A"_s, u"1"_s), 2) << "the first project's footnotes";
    // (an absolute name: the catalogue's own footnote file)
    QString file = QString::fromUtf16(GetParam().file);
    file.replace(u"<catalogue>"_s, m_catalogue);
    ASSERT_TRUE(config.OpenConfigFile(Project(u"Ohne"_s, file), true));
    EXPECT_EQ(Count(u"A"_s, u"1"_s), 0);
    EXPECT_EQ(Text(u"A"_s, u"1"_s, 0, 0, -1), QString());
    EXPECT_FALSE(FieldOffered());
    bool visible = true;
    bool checked = true;
    CommandState(visible, checked);
    EXPECT_FALSE(visible);
    EXPECT_FALSE(checked);
}

INSTANTIATE_TEST_SUITE_P(Projects, SamplePluginWithout,
    testing::Values(TNoFootnotesCase { "NoKey", u"" },
        TNoFootnotesCase { "MissingFile", u"Kunde\\Fehlt.txt" },
        TNoFootnotesCase { "OutsideTheCatalogueFolder", u"..\\Fussnoten.txt" },
        // an absolute name is taken below the catalogue's folder
        TNoFootnotesCase { "AbsolutePath", u"<catalogue>/Kunde/Fussnoten.txt" }),
    [](const testing::TestParamInfo<TNoFootnotesCase> &info) { return info.param.name; });

} // namespace
