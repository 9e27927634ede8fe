// A catalogue the user cannot write: where what the user makes goes (a path
// inside the catalogue's folder becomes the same path below the user's
// folder of the catalogue), and the user's branches of the project
// configuration read from and written to files of the user's own, while the
// project file stays byte for byte as it was. A catalogue the user can write
// keeps today's places.

#include "config/zub_user_data_place.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"

#include "config_test_util.h"
#include "support/zub_test_files.h"
#include "support/zub_test_user.h"

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

class UserDataPlaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        catalogue = folder + u"/catalogue"_s;
        ASSERT_TRUE(QDir().mkpath(catalogue));
        projectPath = catalogue + u"/katalog.qkk"_s;
        ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
            project.WriteString(u"VIEWER\\Titel"_s, u"Katalog"_s);
            project.WriteString(u"USER\\Fenster"_s, u"vom Hersteller"_s);
            project.WriteString(u"PRINT\\Layout1\\Name"_s, u"Ersatzteilkatalog"_s);
            project.WriteString(u"BROVAN\\IMPORT\\Preise\\Trenner"_s, u";"_s);
        });
    }

    void TearDown() override
    {
        QFile::setPermissions(catalogue, QFile::permissions(catalogue) | QFileDevice::WriteOwner);
        QFile::setPermissions(projectPath, QFile::permissions(projectPath) | QFileDevice::WriteOwner);
    }

    // Marked read-only as a CD's files are: no write permission for anyone.
    void MarkProjectReadOnly()
    {
        ASSERT_TRUE(QFile::setPermissions(
            projectPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }

    // The project opened as a start does with a project named on the command
    // line: no user configuration file, then the user's branches.
    std::unique_ptr<TZubConfigExe> Open()
    {
        auto config = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(config->OpenConfigFile(projectPath, true));
        MountUsersConfigBranches(*config);
        return config;
    }

    RecordingHooks hooks;
    QString folder;
    QString catalogue;
    QString projectPath;
};

TEST_F(UserDataPlaceTest, WritableCatalogue_KeepsItsPlacesAndItsProjectFile)
{
    auto config = Open();
    EXPECT_FALSE(CatalogueIsReadOnly(*config));
    const QString inside = catalogue + u"/Import/preise.log"_s;
    EXPECT_EQ(UserDataPlace(*config, inside), inside);
    config->WriteString(u"PRINT\\Layout2\\Name"_s, u"Mein Katalog"_s);
    config->WriteString(u"USER\\Fenster"_s, u"vom Benutzer"_s);
    EXPECT_EQ(config->GetFileNameOfKey(u"PRINT\\Layout2"_s), projectPath);
    TZubConfigXMLFast project;
    project.OpenFile(projectPath);
    EXPECT_EQ(project.ReadString(u"PRINT\\Layout2\\Name"_s, QString()), u"Mein Katalog"_s);
    EXPECT_FALSE(QFileInfo::exists(config->GetUserPath() + u"/Settings"_s));
}

TEST_F(UserDataPlaceTest, ReadOnlyCatalogue_PathsInsideItMoveBelowTheUsersFolder)
{
    MarkProjectReadOnly();
    auto config = Open();
    ASSERT_TRUE(CatalogueIsReadOnly(*config));
    const QString user = config->GetUserPath();
    ASSERT_TRUE(user.startsWith(hooks.personalDir + u'/')) << user.toStdString();
    EXPECT_EQ(UserDataPlace(*config, catalogue + u"/Import/preise.log"_s), user + u"/Import/preise.log"_s);
    EXPECT_EQ(UserDataPlace(*config, catalogue + u"/x/../preise.log"_s), user + u"/preise.log"_s);
    EXPECT_EQ(UserDataPlace(*config, catalogue), user);
    // a place the user chose elsewhere is theirs already
    const QString elsewhere = folder + u"/catalogue-2/preise.log"_s;
    EXPECT_EQ(UserDataPlace(*config, elsewhere), elsewhere);
    EXPECT_EQ(UserDataPlace(*config, QString()), QString());
}

TEST_F(UserDataPlaceTest, ReadOnlyCatalogue_UsersBranchesKeptInTheirOwnFiles_ProjectUntouched)
{
    MarkProjectReadOnly();
    const QByteArray shipped = zubtest::ReadBytes(projectPath);
    {
        auto config = Open();
        // the vendor's values to start from
        EXPECT_EQ(config->ReadString(u"PRINT\\Layout1\\Name"_s, QString()), u"Ersatzteilkatalog"_s);
        EXPECT_EQ(config->ReadString(u"USER\\Fenster"_s, QString()), u"vom Hersteller"_s);
        EXPECT_EQ(config->ReadString(u"BROVAN\\IMPORT\\Preise\\Trenner"_s, QString()), u";"_s);
        // what the user changes is kept, and nothing is refused
        EXPECT_NO_THROW({
            config->WriteString(u"PRINT\\Layout2\\Name"_s, u"Mein Katalog"_s);
            config->WriteString(u"USER\\Fenster"_s, u"vom Benutzer"_s);
            config->WriteString(u"BROVAN\\IMPORT\\Preise\\Trenner"_s, u"|"_s);
            config->AddVariant(u"Lieferant"_s);
            config->UpdateProgVersion();
        });
        // the vendor's own settings stay the catalogue's
        EXPECT_EQ(config->GetFileNameOfKey(u"VIEWER\\Titel"_s), projectPath);
        EXPECT_THROW(config->WriteString(u"VIEWER\\Titel"_s, u"anders"_s), QKException);
    }
    EXPECT_EQ(zubtest::ReadBytes(projectPath), shipped) << "the project file was written";

    // the next start meets the user's values
    auto again = Open();
    EXPECT_EQ(again->ReadString(u"PRINT\\Layout2\\Name"_s, QString()), u"Mein Katalog"_s);
    EXPECT_EQ(again->ReadString(u"PRINT\\Layout1\\Name"_s, QString()), u"Ersatzteilkatalog"_s);
    EXPECT_EQ(again->ReadString(u"USER\\Fenster"_s, QString()), u"vom Benutzer"_s);
    EXPECT_EQ(again->ReadString(u"BROVAN\\IMPORT\\Preise\\Trenner"_s, QString()), u"|"_s);
    EXPECT_TRUE(again->GetVariants().contains(u"Lieferant"_s));
    EXPECT_TRUE(again->GetFileNameOfKey(u"PRINT"_s).startsWith(again->GetUserPath() + u"/Settings/"_s));
}

TEST_F(UserDataPlaceTest, UserConfigurationFileMounted_TheUsersBranchStaysInIt)
{
    MarkProjectReadOnly();
    auto config = std::make_unique<TZubConfigExe>();
    ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
    ASSERT_TRUE(config->OpenUserFile());
    const QString userFile = config->GetFileNameOfKey(u"USER"_s);
    MountUsersConfigBranches(*config);
    EXPECT_EQ(config->GetFileNameOfKey(u"USER"_s), userFile);
    EXPECT_NE(config->GetFileNameOfKey(u"PRINT"_s), projectPath);
}

// An ordinary user whose catalogue folder is not theirs to write (the
// project file alone handed to them): the catalogue counts as read-only.
TEST_F(UserDataPlaceTest, FolderTheUserMayNotWrite_IsAReadOnlyCatalogue)
{
    // (root's folder for the ordinary user; without write permission for
    // the user who runs the test when that is not root)
    ASSERT_TRUE(QFile::setPermissions(catalogue,
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    zubtest::RunAsOrdinaryUser({ projectPath }, [&] {
        ASSERT_TRUE(QFileInfo(projectPath).isWritable()) << "the project file is the user's";
        auto config = std::make_unique<TZubConfigExe>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
        EXPECT_TRUE(CatalogueIsReadOnly(*config));
    });
}

} // namespace
