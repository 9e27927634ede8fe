// Whether the configured local user database is read-only, and whether a
// folder holds one: file attributes and folders that cannot be written (as
// an ordinary user, also when the tests run as root).

#include "database/zub_local_database.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/io/zub_wide_files.h"
#include "support/zub_test_files.h"
#include "support/zub_test_user.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

class LocalDatabaseFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }

    // A project of the kind whose local folder is the given one (none: the
    // key is left out, so the data folder counts).
    void Open(TZubConfigExe &config, const QString &kind, const QString &local)
    {
        const QString path = m_tmp.path() + u"/"_s + kind + u".qkk"_s;
        TZubConfigXMLFast project;
        project.OpenFile(path);
        project.BeginCache();
        project.WriteString(u"DATABASE\\TYP"_s, kind);
        project.WriteString(u"DATABASE\\H2Database\\Verzeichnis\\Data"_s, Folder(u"data"_s));
        if (!local.isEmpty())
            project.WriteString(u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, local);
        project.EndCache();
        ASSERT_TRUE(config.OpenConfigFile(path, true));
    }

    QString Folder(const QString &name) const { return m_tmp.path() + u'/' + name; }

    static void Touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/localfiles-XXXXXX"_s };
};

TEST_F(LocalDatabaseFiles, WritableFolder_ReadOnlyOnlyWithAReadOnlyDatabaseFile)
{
    TZubConfigExe config;
    Open(config, u"H2Database"_s, Folder(u"local/"_s));
    Touch(Folder(u"local/ZQLocal.mv.db"_s));
    Touch(Folder(u"local/ZQLocal.trace.db"_s));
    Touch(Folder(u"local/other.mv.db"_s));
    EXPECT_FALSE(IsLocalDatabaseReadOnly(config));

    ASSERT_TRUE(WideFileSetAttr(Folder(u"local/other.mv.db"_s), faReadOnly));
    EXPECT_FALSE(IsLocalDatabaseReadOnly(config));
    ASSERT_TRUE(WideFileSetAttr(Folder(u"local/ZQLocal.trace.db"_s), faReadOnly));
    EXPECT_TRUE(IsLocalDatabaseReadOnly(config));
}

TEST_F(LocalDatabaseFiles, WithoutLocalFolder_TheDataFolderCounts)
{
    TZubConfigExe config;
    Open(config, u"H2Database"_s, QString());
    Touch(Folder(u"data/ZQLocal.h2.db"_s));
    EXPECT_FALSE(IsLocalDatabaseReadOnly(config));
    ASSERT_TRUE(WideFileSetAttr(Folder(u"data/ZQLocal.h2.db"_s), faReadOnly));
    EXPECT_TRUE(IsLocalDatabaseReadOnly(config));
}

TEST_F(LocalDatabaseFiles, OtherKind_OnlyTheFolderCounts)
{
    TZubConfigExe config;
    Open(config, u"MySQLNative"_s, Folder(u"local"_s));
    // Outside H2 there is no local folder: the answer is false.
    EXPECT_FALSE(IsLocalDatabaseReadOnly(config));
    Touch(Folder(u"local/ZQLocal.mv.db"_s));
    EXPECT_FALSE(LocalDatabaseExistsFor(config, Folder(u"local"_s)));
    EXPECT_TRUE(LocalDatabaseExists(Folder(u"local"_s)));
}

TEST_F(LocalDatabaseFiles, FolderThatCannotBeWritten_IsReadOnly)
{
    const QString local = Folder(u"cd"_s);
    Touch(local + u"/ZQLocal.mv.db"_s);
    TZubConfigExe config;
    Open(config, u"H2Database"_s, local);
    zubtest::RunAsOrdinaryUser({ m_tmp.path() }, [&] {
        // writable first, then the folder is closed for writing
        EXPECT_FALSE(IsLocalDatabaseReadOnly(config));
        ASSERT_TRUE(QFile::setPermissions(local, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_TRUE(IsLocalDatabaseReadOnly(config));
        EXPECT_TRUE(LocalDatabaseExistsFor(config, local));
    });
}

TEST_F(LocalDatabaseFiles, LocalDatabaseExists_NeedsTheDatabaseFile)
{
    Touch(Folder(u"a/ZQLocal.trace.db"_s));
    EXPECT_FALSE(LocalDatabaseExists(Folder(u"a"_s)));
    Touch(Folder(u"a/ZQLocal.mv.db"_s));
    EXPECT_TRUE(LocalDatabaseExists(Folder(u"a"_s)));
    EXPECT_TRUE(LocalDatabaseExists(Folder(u"a/"_s)));
    EXPECT_FALSE(LocalDatabaseExists(Folder(u"missing"_s)));
}

} // namespace
