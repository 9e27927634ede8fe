// The plug-in information: companion files below each plug-in, the version
// check against the German language pack, the filter by path and the saved
// list.

#include "app/zub_plugin_info.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

using namespace Qt::StringLiterals;

namespace
{

class PluginInfoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        for (const QString &name : { u"ZubPlugDemo.so"_s, u"ZubPlugDemo_lang_de.so"_s,
                 u"ZubPlugDemo_lang_en.so"_s, u"ZubPlugOther.so"_s, u"unrelated.so"_s }) {
            QFile file(folder + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        versions = { { u"ZubPlugDemo.so"_s, u"6.1"_s }, { u"ZubPlugDemo_lang_de.so"_s, u"6.1.2"_s },
            { u"ZubPlugDemo_lang_en.so"_s, u"6.1.2"_s }, { u"ZubPlugOther.so"_s, u"7.0"_s } };
    }

    QList<TPluginInfoRow> Collect(const QString &filter = QString())
    {
        return CollectPluginInfo(
            { folder + u"/ZubPlugDemo.so"_s, folder + u"/ZubPlugOther.so"_s }, filter,
            [this](const QString &path) { return versions.value(QFileInfo(path).fileName()); },
            [](const QString &path) {
                return path.endsWith(u"ZubPlugDemo.so"_s) ? u"Demo plug-in"_s : QString();
            });
    }

    QString folder;
    QMap<QString, QString> versions;
};

TEST_F(PluginInfoTest, CompanionsOfTheSameVersionAsTheGermanPackAreNotMarked)
{
    const QList<TPluginInfoRow> rows = Collect();
    ASSERT_EQ(rows.size(), 2);
    const TPluginInfoRow &demo = rows.at(0);
    EXPECT_EQ(demo.Text, u"Demo plug-in"_s);
    EXPECT_EQ(demo.Version, u"6.1"_s);
    EXPECT_EQ(demo.File, u"ZubPlugDemo.so"_s);
    ASSERT_EQ(demo.Children.size(), 2);
    EXPECT_EQ(demo.Children.at(0).File, u"ZubPlugDemo_lang_de.so"_s);
    EXPECT_FALSE(demo.Children.at(0).Differs);
    EXPECT_FALSE(demo.Children.at(1).Differs);
    // Without a description the file name stands in; no companions.
    EXPECT_EQ(rows.at(1).Text, u"ZubPlugOther.so"_s);
    EXPECT_TRUE(rows.at(1).Children.isEmpty());
}

TEST_F(PluginInfoTest, CompanionOfAnotherVersionIsMarked)
{
    versions.insert(u"ZubPlugDemo_lang_en.so"_s, u"6.0.9"_s);
    const QList<TPluginInfoRow> rows = Collect();
    EXPECT_FALSE(rows.at(0).Children.at(0).Differs);
    EXPECT_TRUE(rows.at(0).Children.at(1).Differs);
}

TEST_F(PluginInfoTest, FilterShowsOnlyThatPluginWithoutRegardToCase)
{
    const QList<TPluginInfoRow> rows = Collect(folder + u"/zubplugother.SO"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).File, u"ZubPlugOther.so"_s);
    EXPECT_TRUE(CollectPluginInfo({}, QString(), {}, {}).isEmpty());
    EXPECT_TRUE(LoadedPluginPaths(nullptr).isEmpty());
}

TEST_F(PluginInfoTest, SavedListHasHeaderAndOneLinePerRow)
{
    QList<TPluginInfoRow> rows = Collect(folder + u"/ZubPlugDemo.so"_s);
    rows[0].Text = u"Démo"_s;
    const QByteArray text = PluginInfoText({ u"Name"_s, u"Version"_s, u"Datei"_s }, rows);
    EXPECT_EQ(text,
        QByteArray("Name\tVersion\tDatei\r\n"
                   "D\xE9mo\t6.1\tZubPlugDemo.so\r\n"
                   " + ZubPlugDemo_lang_de.so\t6.1.2\tZubPlugDemo_lang_de.so\r\n"
                   " + ZubPlugDemo_lang_en.so\t6.1.2\tZubPlugDemo_lang_en.so\r\n"));
}

} // namespace
