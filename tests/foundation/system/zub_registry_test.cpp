/*
 * Exercises the registry-style functions, the registry class and the folder lookups on top of a
 * key store kept in a temporary folder. The fixture points the store's user and system scopes at
 * two subfolders before each test and clears them afterwards, so values written by one test are
 * not seen by the next. Tests write through one function and read through another, which also pins
 * down how values are stored, for example that integers are written as text.
 */
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_registry.h"
#include "foundation/system/zub_system_folders.h"

#include "support/zub_test_support.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

// The store's folders are static settings shared by the whole process, so whoever sets them must
// also clear them; tests that need stored values have to use this fixture.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a folder to write into.
        ASSERT_TRUE(m_dir.isValid());
        TRegistryStore::SetFolder(TRegistryStore::Scope::User, m_dir.path() + u"/user"_s);
        TRegistryStore::SetFolder(TRegistryStore::Scope::System, m_dir.path() + u"/system"_s);
    }

    void TearDown() override
    {
        // Runs before m_dir is destroyed, so the store no longer points at the folder when it is
        // deleted.
        TRegistryStore::SetFolder(TRegistryStore::Scope::User, QString());
        TRegistryStore::SetFolder(TRegistryStore::Scope::System, QString());
    }

    // The X's are replaced by random characters, giving each test a folder of its own that is
    // removed with the fixture.
    QTemporaryDir m_dir { zubtest::ScratchDir() + u"/reg-XXXXXX"_s };
};

const QString kKey = u"SOFTWARE\\Vandrel\\Viewer\\System"_s;

} // namespace

TEST_F(RegistryTest, ReadingANumberAsTextRaisesTheReadError)
{
    ASSERT_EQ(
        TRegistryStore::WriteValue(HKEY_CURRENT_USER, kKey, u"Count"_s, TRegValue::Number(4)), 0);
    // The value exists but holds a number, and the strict text read does not convert it. The
    // message names key and value joined by a backslash, here ending in "System\Count".
    try {
        RegReadString(HKEY_CURRENT_USER, kKey, u"Count"_s);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(),
            u"Unable to open key \"SOFTWARE\\Vandrel\\Viewer\\System\\Count\" for read"_s);
    }
    EXPECT_THROW(RegReadString(HKEY_CURRENT_USER, kKey, u"Missing"_s), QKException);
    EXPECT_THROW(RegReadString(HKEY_CURRENT_USER, u"No\\Such\\Key"_s, u"X"_s), QKException);
    // The reads with a default never raise.
    EXPECT_EQ(RegReadStringDef(HKEY_CURRENT_USER, kKey, u"Count"_s, u"d"_s), u"d"_s);
    // Wrong type and missing value look the same to the caller: both give the default.
    EXPECT_EQ(RegReadStringDef(HKEY_CURRENT_USER, kKey, u"Missing"_s, u"d"_s), u"d"_s);
}

TEST_F(RegistryTest, WrittenTextReadsBackAndCreatesTheKey)
{
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kKey));
    // The leading backslash makes no difference: the value is found below under kKey without it.
    RegWriteString(HKEY_CURRENT_USER, u"\\"_s + kKey, u"SystemId"_s, u"0123ABCD"_s);
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kKey));
    // Only SystemId has been written so far, yet the unnamed value already counts as existing; its
    // text is set two lines further on.
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kKey, QString())); // the key's default value
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kKey, u"SystemId"_s), u"0123ABCD"_s);
    EXPECT_EQ(RegSetKeyDefault(HKEY_CURRENT_USER, kKey, u"default"_s), 0);
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kKey, QString()), u"default"_s);
}

TEST_F(RegistryTest, WritingWhereNothingCanBeWrittenRaisesTheWriteError)
{
    // A plain file stands where a parent folder would be needed, so creating anything below it
    // fails whatever rights the test runs with.
    const QString blocked = m_dir.path() + u"/file"_s;
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TRegistryStore::SetFolder(TRegistryStore::Scope::System, blocked + u"/sub"_s);
    try {
        RegWriteString(HKEY_LOCAL_MACHINE, u"A\\B"_s, u"V"_s, u"x"_s);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Unable to open key \"A\\B\\V\" for write"_s);
    }
    // This function reports failure by a non-zero result, where RegWriteString raises.
    EXPECT_NE(RegSetKeyDefault(HKEY_LOCAL_MACHINE, u"A"_s, u"x"_s), 0);
}

TEST_F(RegistryTest, MultiStringWithTwoItemsReadsAsTwoItems)
{
    ASSERT_EQ(TRegistryStore::WriteValue(
                  HKEY_LOCAL_MACHINE, kKey, u"List"_s, TRegValue::MultiString({ u"A"_s, u"B"_s })),
        0);
    // The old entry shows that a successful read replaces the list and does not append to it.
    QStringList list { u"old"_s };
    ASSERT_TRUE(RegReadMultiString(HKEY_LOCAL_MACHINE, kKey, u"List"_s, list));
    EXPECT_EQ(list, (QStringList { u"A"_s, u"B"_s }));

    RegWriteString(HKEY_LOCAL_MACHINE, kKey, u"Text"_s, u"A"_s);
    // Used for both failing reads, a single text and a missing value; neither may touch the
    // caller's list.
    QStringList unchanged { u"old"_s };
    EXPECT_FALSE(RegReadMultiString(HKEY_LOCAL_MACHINE, kKey, u"Text"_s, unchanged));
    EXPECT_FALSE(RegReadMultiString(HKEY_LOCAL_MACHINE, kKey, u"Missing"_s, unchanged));
    EXPECT_EQ(unchanged, QStringList { u"old"_s });
}

TEST_F(RegistryTest, IntegerReads)
{
    // All 32 bits are set, which read as a signed 32-bit integer is -1.
    ASSERT_EQ(TRegistryStore::WriteValue(
                  HKEY_CURRENT_USER, kKey, u"Number"_s, TRegValue::Number(0xFFFFFFFF)),
        0);
    RegWriteInteger(HKEY_CURRENT_USER, kKey, u"Written"_s, 42);
    RegWriteString(HKEY_CURRENT_USER, kKey, u"Word"_s, u"abc"_s);

    struct Case {
        const char *name;
        QString value;
        qint32 viaInteger;
        qint32 viaIntegerDef;
    };
    // Both reads get 7 as the default. They differ only for text that is no number: "abc" gives
    // the default 7 from RegReadInteger but 0 from RegReadIntegerDef.
    const Case cases[] = {
        { "number value", u"Number"_s, -1, -1 },
        { "number written as text", u"Written"_s, 42, 42 },
        { "other text", u"Word"_s, 7, 0 },
        { "missing value", u"Missing"_s, 7, 7 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kKey, c.value, 7), c.viaInteger) << c.name;
        EXPECT_EQ(RegReadIntegerDef(HKEY_CURRENT_USER, kKey, c.value, 7), c.viaIntegerDef)
            << c.name;
    }
    // RegReadString refuses number values, so getting "42" here shows that RegWriteInteger stored
    // text.
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kKey, u"Written"_s), u"42"_s);
}

TEST_F(RegistryTest, InstallationRegistryResolvesKeysAndRoots)
{
    RegWriteString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Vandrel"_s, u"Dir"_s, u"/opt/vandrel"_s);
    // A second SOFTWARE key below the first makes relative and absolute opening tell apart: only
    // the nested one holds Inner.
    RegWriteString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Vandrel\\SOFTWARE"_s, u"Inner"_s, u"x"_s);

    TQKInstRegistry registry;
    registry.SetRootKeyIndex(4);
    EXPECT_EQ(registry.RootKey(), HKEY_LOCAL_MACHINE);
    // An index of 9 raises nothing, and the root is still the local machine afterwards.
    registry.SetRootKeyIndex(9);
    EXPECT_EQ(registry.RootKey(), HKEY_LOCAL_MACHINE);

    ASSERT_TRUE(registry.OpenKey(u"SOFTWARE\\Vandrel"_s, false));
    // Relative: below the open key.
    ASSERT_TRUE(registry.OpenKey(u"SOFTWARE"_s, false));
    EXPECT_EQ(registry.CurrentPath(), u"SOFTWARE\\Vandrel\\SOFTWARE"_s);
    EXPECT_TRUE(registry.ValueExists(u"Inner"_s));
    // A leading backslash: below the root, whatever is open.
    ASSERT_TRUE(registry.OpenKey(u"\\SOFTWARE"_s, false));
    EXPECT_EQ(registry.CurrentPath(), u"SOFTWARE"_s);
    EXPECT_FALSE(registry.ValueExists(u"Inner"_s));

    // The name is resolved below the open key, so this reads SOFTWARE\Vandrel.
    EXPECT_TRUE(registry.OpenKeyForRead(u"Vandrel"_s).has_value());
    EXPECT_FALSE(registry.OpenKeyForRead(u"Missing"_s).has_value());
    EXPECT_EQ(registry.CurrentPath(), u"SOFTWARE"_s); // reading opened nothing new
    EXPECT_FALSE(registry.OpenKey(u"Missing"_s, false));
    // The second argument decides what happens to a missing key: with false the open fails, with
    // true the key is created below the current one.
    ASSERT_TRUE(registry.OpenKey(u"Created"_s, true));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Created"_s));

    EXPECT_EQ(ReadRegString(4, u"SOFTWARE\\Vandrel"_s, u"Dir"_s, u"d"_s), u"/opt/vandrel"_s);
    EXPECT_EQ(ReadRegString(4, u"SOFTWARE\\Vandrel"_s, u"Missing"_s, u"d"_s), u"d"_s);
    // Under another root the same path holds nothing, so the default comes back.
    EXPECT_EQ(ReadRegString(2, u"SOFTWARE\\Vandrel"_s, u"Dir"_s, u"d"_s), u"d"_s);
}

TEST_F(RegistryTest, FoldersFromTheDesktopAndTheRegistry)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(GetMyDocumentsDir(), documents);
    EXPECT_FALSE(GetMyDocumentsDir().endsWith(u'/'));
    // The additional bit does not change which folder is chosen.
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL | 0x8000), documents);
    EXPECT_EQ(GetSpecialFolderPath(0x7f), QString());
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_DESKTOP),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));

    const QString shellFolders = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"_s;
    EXPECT_EQ(GetPersonalShellFolder(u"/home/x/file"_s), u"/Personal"_s);
    RegWriteString(HKEY_CURRENT_USER, shellFolders + u"Shell Folders"_s, u"Personal"_s, QString());
    // The stored path ends in a slash and the result does not, so callers can append "/name" to
    // it.
    RegWriteString(
        HKEY_CURRENT_USER, shellFolders + u"User Shell Folders"_s, u"Personal"_s, u"/srv/docs/"_s);
    EXPECT_EQ(GetPersonalShellFolder(u"/home/x/file"_s), u"/srv/docs"_s);

    // Nothing is stored yet, so this is the built-in fallback; once the value is written it takes
    // over, again without its closing slash.
    EXPECT_EQ(GetProgramFilesDir(), u"/opt"_s);
    RegWriteString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion"_s,
        u"ProgramFilesDir"_s, u"/usr/local/"_s);
    EXPECT_EQ(GetProgramFilesDir(), u"/usr/local"_s);
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PROGRAM_FILES), u"/usr/local"_s);
}
