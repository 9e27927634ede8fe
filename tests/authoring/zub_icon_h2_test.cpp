// Icon records with their pictures in real H2 catalogues of database
// versions 4.3 (no print picture column) and 6.1, each built by the
// structure update.

#include "authoring/zub_icon.h"
#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_sql_trace.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Runs every test once per database version given at the end of the file. StoreIcon writes an
// icon, and the tests load it by key into new records to see what the database really holds. A
// loaded record has no pictures until they are asked for; GetPictureFile then puts them into
// temporary files that belong to the record. The contents are short byte strings and not real
// images, because they are compared byte by byte.
class IconH2 : public testing::TestWithParam<QString>
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            TZubConfigXMLFast project;
            // The test parameter decides the database version the project is created with.
            projectPath = zubtest::BeginH2Project(project, m_tmp.path(), GetParam());
            project.EndCache();
        }
        ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        const QStringList tables { u"SPRACHE"_s, u"KEYVALUE"_s, u"ICONS"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0))
            << errors.join(u'\n').toStdString();
    }

    void TearDown() override
    {
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    // Compares with the exact version, so a further version that has the print column must be
    // added here as well.
    bool WithPrint() const { return GetParam() == u"6.1"_s; }

    // The file is closed when the function returns, so its content is complete before the path is
    // used. Using a name again overwrites the earlier file.
    QString File(const QString &name, const QByteArray &content)
    {
        const QString path = m_tmp.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // A file that cannot be opened looks like an empty one, so the tests compare with content that
    // is not empty.
    static QByteArray Content(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A stored icon with a screen picture and a print picture.
    void StoreIcon(const QString &name, const QByteArray &picture, const QByteArray &print)
    {
        TZubIcon icon;
        icon.InitNew(dbs);
        icon.SetFieldValue(u"ICONS"_s, u"I_ICON"_s, name);
        icon.SetPictureFile(dbs, File(name + u".png"_s, picture), false);
        // Called for both versions: without the print column the record has to leave this picture
        // out by itself.
        icon.SetPictureFile(dbs, File(name + u"-print.png"_s, print), true);
        icon.Insert(dbs, nullptr);
    }

    QTemporaryDir m_tmp;
    TZubConfigExe config;
    TZubDbsExe dbs;
};

TEST_P(IconH2, PicturesRoundTripAndPrintPictureOnlyFromVersion44)
{
    // below 4.4 the table has no print picture column: touching it would fail
    EXPECT_EQ(dbs.FieldExists(u"ICONS"_s, u"I_DATAPRT"_s), WithPrint());
    // The column check above is done by now, so the trace holds just the statements of storing and
    // loading the icon.
    ClearSqlTrace();
    StoreIcon(u"ARROW"_s, "screen", "print");

    TZubIcon icon;
    icon.LoadByKeyValues(dbs, { u"ARROW"_s });
    // Loading reads the row alone; the pictures follow with the first GetPictureFile.
    EXPECT_FALSE(icon.PicturesLoaded());
    const QString screen = icon.GetPictureFile(dbs, false);
    EXPECT_TRUE(screen.endsWith(u".PNG"_s));
    EXPECT_EQ(Content(screen), "screen");
    const QString print = icon.GetPictureFile(dbs, true);
    if (WithPrint()) {
        EXPECT_EQ(Content(print), "print");
    } else {
        EXPECT_TRUE(print.isEmpty());
        for (const TSqlTraceRow &row : GetSqlTrace())
            EXPECT_FALSE(row.Statement.contains(u"I_DATAPRT"_s)) << row.Statement.toStdString();
    }

    // the record owns its temporary files
    icon.Clear();
    // The path was copied before Clear, so the test can still look for the file after the record
    // has forgotten it.
    EXPECT_FALSE(QFile::exists(screen));
    EXPECT_TRUE(icon.PictureFile().isEmpty());
}

TEST_P(IconH2, MissingFileRemovesThePictureButTheStoredBlobStays)
{
    StoreIcon(u"GEAR"_s, "old", "old-print");

    TZubIcon icon;
    icon.LoadByKeyValues(dbs, { u"GEAR"_s });
    // A path without a file counts as setting the picture, to nothing: the file name is empty but
    // PictureSet is true. Update then resets the flag and leaves the stored bytes as they were.
    icon.SetPictureFile(dbs, m_tmp.filePath(u"nowhere.png"_s), false);
    EXPECT_TRUE(icon.GetPictureFile(dbs, false).isEmpty());
    EXPECT_TRUE(icon.PictureSet());
    icon.Update(dbs, nullptr);
    EXPECT_FALSE(icon.PictureSet());

    TZubIcon again;
    again.LoadByKeyValues(dbs, { u"GEAR"_s });
    EXPECT_EQ(Content(again.GetPictureFile(dbs, false)), "old");

    // a new picture replaces the stored one
    icon.SetPictureFile(dbs, File(u"new.png"_s, "new"), false);
    // The same record is used again after its first Update, and this time the new bytes replace
    // "old".
    icon.Update(dbs, nullptr);
    TZubIcon third;
    third.LoadByKeyValues(dbs, { u"GEAR"_s });
    EXPECT_EQ(Content(third.GetPictureFile(dbs, false)), "new");
}

TEST_P(IconH2, IsEqualLooksAtPicturesOnlyWhenOneSideLoadedThem)
{
    StoreIcon(u"BOLT"_s, "bolt", "bolt-print");

    TZubIcon stored;
    stored.LoadByKeyValues(dbs, { u"BOLT"_s });
    TZubIcon edited;
    edited.LoadByKeyValues(dbs, { u"BOLT"_s });
    // Neither side has loaded its pictures, so the rows decide.
    EXPECT_TRUE(edited.IsEqual(stored));

    // only the edited icon has its pictures: they are compared with the stored ones
    edited.SetPictureFile(dbs, File(u"other.png"_s, "other"), false);
    EXPECT_FALSE(edited.IsEqual(stored));
    // The comparison loaded the pictures of the stored icon as a side effect. That is why the same
    // call gives false the first time and true the second.
    EXPECT_TRUE(stored.PicturesLoaded());

    // both loaded: the rows alone decide, even with different pictures
    EXPECT_TRUE(edited.IsEqual(stored));

    // the same picture set again compares equal
    TZubIcon fresh;
    // Both earlier records have their pictures loaded by now, so a new pair is needed to have the
    // pictures compared again.
    fresh.LoadByKeyValues(dbs, { u"BOLT"_s });
    TZubIcon same;
    same.LoadByKeyValues(dbs, { u"BOLT"_s });
    same.SetPictureFile(dbs, File(u"same.png"_s, "bolt"), false);
    EXPECT_TRUE(same.IsEqual(fresh));
}

TEST_P(IconH2, AssignCopiesTheTemporaryFilesAndFailedInsertKeepsThem)
{
    StoreIcon(u"NUT"_s, "nut", "nut-print");
    TZubIcon source;
    source.LoadByKeyValues(dbs, { u"NUT"_s });
    const QString sourceFile = source.GetPictureFile(dbs, false);

    TZubIcon copy;
    copy.Assign(&dbs, source);
    EXPECT_EQ(copy.GetName(), u"NUT"_s);
    EXPECT_TRUE(copy.PicturesLoaded());
    // The copy gets a file of its own. With a shared path, clearing the source would delete the
    // picture of the copy too.
    EXPECT_NE(copy.PictureFile(), sourceFile);
    EXPECT_EQ(Content(copy.PictureFile()), "nut");
    source.Clear();
    EXPECT_TRUE(QFile::exists(copy.PictureFile()));

    // the key exists: the insert fails, rolls back and keeps the files
    EXPECT_ANY_THROW(copy.Insert(dbs, nullptr));
    // The failed insert has closed its own transaction, so the caller has nothing left to roll
    // back.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    EXPECT_TRUE(QFile::exists(copy.PictureFile()));

    // a key must not be blank; other fields are no key
    EXPECT_FALSE(copy.IsValidKeyValue(u"I_ICON"_s, u"  "_s));
    EXPECT_TRUE(copy.IsValidKeyValue(u"I_ICON"_s, u"X"_s));
    EXPECT_FALSE(copy.IsValidKeyValue(u"I_HINT"_s, u"X"_s));
    EXPECT_TRUE(copy.IsValidLanguage(dbs, QString()));
}

// Test names may not contain a dot, hence v43 and v61. Any version other than 4.3 is named v61, so
// a third one needs its own name here, because names must be unique.
INSTANTIATE_TEST_SUITE_P(Versions, IconH2, testing::Values(u"4.3"_s, u"6.1"_s),
    [](const auto &info) { return info.param == u"4.3"_s ? "v43" : "v61"; });

} // namespace
