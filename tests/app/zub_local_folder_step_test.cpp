// Where the user's local database lives: in place, or copied into a numbered
// "ZUB" folder below the user's catalogue folder, over a real project file and
// real database files.

#include "app/zub_local_folder_step.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"

#include "support/zub_test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

// Runs the local folder step against real files in a fresh temporary folder and checks three
// things: the returned result, the directory the configuration reports afterwards, and the trace
// lines. SetUp builds the project and its local data, and Run passes the shared configuration to
// the step together with a file handler. That handler is the real one or a subclass whose copy
// fails. The configuration keeps what a step changed in it, so tests that simulate a second start
// open the project file again before calling Run.
class LocalFolderStepTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = zubtest::NewFolder();
        localData = folder + u"/Local"_s;
        zubtest::WriteBytes(localData + u"/ZQLocal.mv.db"_s, "local database");
        zubtest::WriteBytes(localData + u"/ZQLocal.trace.db"_s, "trace");
        zubtest::WriteBytes(localData + u"/ZQLocal.lobs.db/1.db"_s, "large object");
        // Lies in the same folder as the local database but does not belong to it, so a copy that
        // took the whole folder would show up.
        zubtest::WriteBytes(localData + u"/ZQData.mv.db"_s, "not the local database");
        projectPath = folder + u"/katalog.qkk"_s;
        zubtest::WriteBytes(projectPath,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QKK Version=\"1.1\"/>\r\n");
        config = std::make_unique<TZubConfigExe>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
        config->WriteString(u"VIEWER\\Kennung"_s, u"LFS"_s);
        config->WriteFileName(u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, localData);
        // Opened a second time so that the values just written are in force before the user file
        // and the user path are asked for.
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
        ASSERT_TRUE(config->OpenUserFile());
        userFolder = config->GetUserPath();
        // The user folder is outside the control of NewFolder, and a ZUB1 left there by an earlier
        // run would shift the numbering or look like an existing copy.
        QDir(userFolder).removeRecursively();
    }

    TZubLocalFolderResult Run(bool deleteLocalFolder, IZubLocalDatabaseFiles &files)
    {
        // Each run starts with an empty list, which lets the tests compare the complete trace of
        // one start.
        traces.clear();
        return RunLocalFolderStep(*config, deleteLocalFolder,
            [this](const QString &text, int level) {
                // Level 2 marks an error; the prefix keeps the level visible in the plain string
                // list, as in "[E] Error".
                traces += (level == 2 ? u"[E] "_s : QString()) + text;
            },
            files);
    }

    QString folder;
    QString localData;
    QString projectPath;
    QString userFolder;
    std::unique_ptr<TZubConfigExe> config;
    TZubLocalDatabaseFiles files;
    QStringList traces;
};

TEST_F(LocalFolderStepTest, WritableLocalData_StaysInPlace)
{
    const TZubLocalFolderResult result = Run(false, files);
    EXPECT_FALSE(result.cdStart);
    EXPECT_TRUE(result.localFolder.isEmpty());
    EXPECT_EQ(config->GetH2LocalDirectory(QString()), localData);
    // One line is the whole trace: with writable data the step neither sets a directory nor
    // copies.
    EXPECT_EQ(traces, QStringList { u"User path = "_s + userFolder });
    EXPECT_FALSE(QFileInfo::exists(userFolder + u"/ZUB1"_s));
}

TEST_F(LocalFolderStepTest, CdStart_CopiesTheLocalDatabaseOnceIntoZub1)
{
    config->WriteBool(u"VIEWER\\CD-Start"_s, true);
    const QString zub1 = userFolder + u"/ZUB1"_s;

    TZubLocalFolderResult result = Run(false, files);
    EXPECT_TRUE(result.cdStart);
    // The outcome is also kept on the configuration object, apart from the returned result.
    EXPECT_TRUE(config->CdStart);
    EXPECT_EQ(result.localFolder, zub1);
    EXPECT_TRUE(result.copied);
    // The step has redirected the configuration, so whoever asks for the directory now gets the
    // copy.
    EXPECT_EQ(config->GetH2LocalDirectory(QString()), zub1);
    EXPECT_EQ(zubtest::ReadBytes(zub1 + u"/ZQLocal.mv.db"_s), "local database");
    EXPECT_EQ(zubtest::ReadBytes(zub1 + u"/ZQLocal.trace.db"_s), "trace");
    EXPECT_EQ(zubtest::ReadBytes(zub1 + u"/ZQLocal.lobs.db/1.db"_s), "large object");
    EXPECT_FALSE(QFileInfo::exists(zub1 + u"/ZQData.mv.db"_s));
    EXPECT_EQ(traces,
        (QStringList { u"User path = "_s + userFolder, u"User path = "_s + zub1,
            u"User path does not exists"_s, u"Set local dir"_s, u"Copy local db"_s }));

    // The next start finds the copy and only brings newer prices over.
    ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
    // Content that differs from the source makes a second full copy visible, because it would
    // bring back "local database".
    zubtest::WriteBytes(zub1 + u"/ZQLocal.mv.db"_s, "the user's own data");
    result = Run(false, files);
    EXPECT_FALSE(result.copied);
    EXPECT_EQ(zubtest::ReadBytes(zub1 + u"/ZQLocal.mv.db"_s), "the user's own data");
    EXPECT_EQ(traces,
        (QStringList { u"User path = "_s + userFolder, u"User path = "_s + zub1,
            u"Copy local: 0"_s, u"Copy local: False"_s, u"Set local dir"_s,
            u"Copy local db if newer"_s }));
}

TEST_F(LocalFolderStepTest, ReadOnlyLocalDatabaseFile_MakesACdStart)
{
    // No setting asks for a CD start here; the write-protected database file alone has to cause
    // it.
    ASSERT_TRUE(QFile::setPermissions(localData + u"/ZQLocal.mv.db"_s,
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const TZubLocalFolderResult result = Run(false, files);
    EXPECT_TRUE(result.cdStart);
    EXPECT_EQ(result.localFolder, userFolder + u"/ZUB1"_s);
    EXPECT_TRUE(QFileInfo::exists(userFolder + u"/ZUB1/ZQLocal.mv.db"_s));
}

TEST_F(LocalFolderStepTest, DeleteLocal_TakesANewNumberedFolderEachStart)
{
    config->WriteBool(u"VIEWER\\UserDBAllwaysInLocaleProfile"_s, true);
    const TZubLocalFolderResult first = Run(true, files);
    EXPECT_EQ(first.localFolder, userFolder + u"/ZUB1"_s);
    // Just the first two lines are compared; the later ones are left open here.
    EXPECT_EQ(traces.mid(0, 2),
        (QStringList { u"User path = "_s + userFolder, u"Delete local: yes"_s }));
    ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
    const TZubLocalFolderResult second = Run(true, files);
    // ZUB1 still exists from the first start, so the next number is taken instead of reusing the
    // folder.
    EXPECT_EQ(second.localFolder, userFolder + u"/ZUB2"_s);
    EXPECT_TRUE(second.copied);

    EXPECT_TRUE(DeleteLocalDir(second.localFolder));
    EXPECT_FALSE(QFileInfo::exists(second.localFolder));
    EXPECT_TRUE(QFileInfo::exists(first.localFolder));
    // Only the step's own folders are ever removed.
    EXPECT_FALSE(DeleteLocalDir(userFolder));
    // A refused call must also leave the folder alone, not merely return false.
    EXPECT_TRUE(QFileInfo::exists(userFolder));
}

// Copies fail: the step removes its folder again and leaves the catalogue's
// local data where the project says.
class FailingCopy : public TZubLocalDatabaseFiles
{
public:
    void CopyLocalDatabase(TZubConfig &, const QString &, const QString &target) override
    {
        // Half a file is written before the exception, so the step has to remove a folder that
        // already has content.
        zubtest::WriteBytes(target + u"/ZQLocal.mv.db"_s, "half");
        throw QKException(u"Datei kann nicht erstellt werden"_s);
    }
};

TEST_F(LocalFolderStepTest, FailedCopy_RemovesTheFolderAndTheStartGoesOn)
{
    config->WriteBool(u"VIEWER\\CD-Start"_s, true);
    FailingCopy failing;
    const TZubLocalFolderResult result = Run(false, failing);
    EXPECT_TRUE(result.failed);
    EXPECT_TRUE(result.localFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(userFolder + u"/ZUB1"_s));
    EXPECT_EQ(config->GetH2LocalDirectory(QString()), localData);
    ASSERT_GE(traces.size(), 2);
    // The end of the trace fixes the order: the copy is announced, the error is reported at level
    // 2, then the folder is deleted.
    EXPECT_EQ(traces.mid(traces.size() - 3),
        (QStringList { u"Copy local db"_s, u"[E] Error"_s, u"Delete temp dir"_s }));
}

TEST_F(LocalFolderStepTest, OtherDatabaseKinds_HaveNoLocalFiles)
{
    config->WriteString(u"DATABASE\\TYP"_s, u"MySQLNative"_s);
    // The files from SetUp are still in localData, so the answer comes from the database type and
    // not from an empty folder.
    EXPECT_FALSE(files.LocalDatabasePresent(*config, localData));
    const QString target = folder + u"/target"_s;
    // The copy is a quiet no-op for this type: it neither throws nor creates the target folder.
    files.CopyLocalDatabase(*config, localData, target);
    EXPECT_FALSE(QFileInfo::exists(target));
}

} // namespace
