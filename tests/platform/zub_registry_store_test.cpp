#include "platform/zub_registry_key.h"
#include "platform/zub_registry_store.h"

#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace
{

class RegistryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TRegistryStore::SetFolder(TRegistryStore::Scope::User, UserFolder());
        TRegistryStore::SetFolder(TRegistryStore::Scope::System, SystemFolder());
    }

    void TearDown() override
    {
        TRegistryStore::SetFolder(TRegistryStore::Scope::User, QString());
        TRegistryStore::SetFolder(TRegistryStore::Scope::System, QString());
    }

    QString UserFolder() const { return m_dir.path() + u"/user"_s; }
    QString SystemFolder() const { return m_dir.path() + u"/system"_s; }

    // Runs the helper as a second process; its exit code, its output in out.
    int Helper(const QStringList &arguments, QString *out = nullptr) const
    {
        QProcess process;
        process.start(QString::fromUtf8(ZUB_TEST_BINARY_DIR) + u"/zub_registry_helper"_s,
            QStringList { UserFolder(), SystemFolder() } + arguments);
        process.waitForFinished(120000);
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QProcess *StartHelper(const QStringList &arguments) const
    {
        auto *process = new QProcess;
        process->start(QString::fromUtf8(ZUB_TEST_BINARY_DIR) + u"/zub_registry_helper"_s,
            QStringList { UserFolder(), SystemFolder() } + arguments);
        return process;
    }

    QTemporaryDir m_dir { zubtest::ScratchDir() + u"/reg-XXXXXX"_s };
};

const QString kKey = u"SOFTWARE\\Vandrel\\Viewer\\Test"_s;

} // namespace

TEST_F(RegistryStoreTest, ValuesOfEveryTypeReadBackInAnotherProcess)
{
    const QString text = u"Grüße \"quoted\"\\ and a\nline break"_s;
    ASSERT_EQ(
        TRegistryStore::WriteValue(HKEY_CURRENT_USER, kKey, u"Text"_s, TRegValue::String(text)), 0);
    ASSERT_EQ(TRegistryStore::WriteValue(
                  HKEY_CURRENT_USER, kKey, u"Path"_s, TRegValue::ExpandString(u"$HOME/x"_s)),
        0);
    ASSERT_EQ(TRegistryStore::WriteValue(
                  HKEY_CURRENT_USER, kKey, u"Count"_s, TRegValue::Number(4000000000u)),
        0);
    ASSERT_EQ(TRegistryStore::WriteValue(
                  HKEY_CURRENT_USER, kKey, u"List"_s, TRegValue::MultiString({ u"A"_s, u"B"_s })),
        0);

    struct Case {
        QString name;
        QString expected;
    };
    const Case cases[] = {
        { u"Text"_s, u"1\n"_s + text + u"\n"_s },
        { u"Path"_s, u"2\n$HOME/x\n"_s },
        { u"Count"_s, u"4\n4000000000\n"_s },
        { u"List"_s, u"7\nA\nB\n"_s },
    };
    for (const Case &c : cases) {
        QString out;
        EXPECT_EQ(Helper({ u"read"_s, u"HKCU"_s, kKey, c.name }, &out), 0) << c.name.toStdString();
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(RegistryStoreTest, ValuesWrittenByAnotherProcessAreSeenDespiteTheCache)
{
    TRegValue value;
    EXPECT_EQ(TRegistryStore::ReadValue(HKEY_CURRENT_USER, kKey, u"List"_s, &value), ENOENT);

    ASSERT_EQ(Helper({ u"write"_s, u"HKCU"_s, kKey, u"List"_s, u"multi"_s, u"first item"_s,
                  u"second item"_s }),
        0);
    ASSERT_EQ(TRegistryStore::ReadValue(HKEY_CURRENT_USER, kKey, u"List"_s, &value), 0);
    EXPECT_EQ(value, TRegValue::MultiString({ u"first item"_s, u"second item"_s }));

    ASSERT_EQ(Helper({ u"write"_s, u"HKCU"_s, kKey, u"Count"_s, u"dword"_s, u"17"_s }), 0);
    ASSERT_EQ(TRegistryStore::ReadValue(HKEY_CURRENT_USER, kKey, u"Count"_s, &value), 0);
    EXPECT_EQ(value, TRegValue::Number(17));
    // The first value is still there: the helper did not overwrite it.
    ASSERT_EQ(TRegistryStore::ReadValue(HKEY_CURRENT_USER, kKey, u"List"_s, &value), 0);
    EXPECT_EQ(value.items.size(), 2);
}

TEST_F(RegistryStoreTest, TwoProcessesWritingAtOnceKeepEachOthersValues)
{
    const int count = 40;
    std::unique_ptr<QProcess> a(
        StartHelper({ u"burst"_s, u"HKCU"_s, u"Burst\\A"_s, QString::number(count) }));
    std::unique_ptr<QProcess> b(
        StartHelper({ u"burst"_s, u"HKCU"_s, u"Burst\\B"_s, QString::number(count) }));
    ASSERT_TRUE(a->waitForFinished(60000));
    ASSERT_TRUE(b->waitForFinished(60000));
    ASSERT_EQ(a->exitCode(), 0);
    ASSERT_EQ(b->exitCode(), 0);

    for (const QString &key : { u"Burst\\A"_s, u"Burst\\B"_s }) {
        TRegKey opened;
        ASSERT_EQ(TRegistryStore::OpenKey(HKEY_CURRENT_USER, key, false, false, &opened), 0);
        EXPECT_EQ(TRegistryStore::ValueNames(opened).size(), count) << key.toStdString();
        TRegValue last;
        ASSERT_EQ(TRegistryStore::ReadValue(opened, u"V%1"_s.arg(count - 1), &last), 0);
        EXPECT_EQ(last, TRegValue::Number(count - 1));
    }
}

TEST_F(RegistryStoreTest, ScopesAreSeparateFiles)
{
    ASSERT_EQ(TRegistryStore::WriteValue(
                  HKEY_LOCAL_MACHINE, kKey, u"Where"_s, TRegValue::String(u"machine"_s)),
        0);
    ASSERT_EQ(TRegistryStore::WriteValue(
                  HKEY_CURRENT_USER, kKey, u"Where"_s, TRegValue::String(u"user"_s)),
        0);
    EXPECT_TRUE(QFile::exists(SystemFolder() + u"/registry.json"_s));
    EXPECT_TRUE(QFile::exists(UserFolder() + u"/registry.json"_s));
    QString out;
    ASSERT_EQ(Helper({ u"read"_s, u"HKLM"_s, kKey, u"Where"_s }, &out), 0);
    EXPECT_EQ(out, u"1\nmachine\n"_s);
    EXPECT_EQ(QFile::permissions(UserFolder() + u"/registry.json"_s)
            & (QFile::ReadOther | QFile::ReadGroup),
        QFile::Permissions());
}

TEST_F(RegistryStoreTest, NamesIgnoreCaseAndKeepTheirSpelling)
{
    ASSERT_EQ(TRegistryStore::WriteValue(HKEY_CURRENT_USER, u"\\Software\\Vandrel"_s, u"SystemId"_s,
                  TRegValue::String(u"1"_s)),
        0);
    TRegValue value;
    EXPECT_EQ(
        TRegistryStore::ReadValue(HKEY_CURRENT_USER, u"SOFTWARE\\VANDREL"_s, u"systemid"_s, &value),
        0);
    ASSERT_EQ(TRegistryStore::WriteValue(HKEY_CURRENT_USER, u"SOFTWARE\\VANDREL"_s, u"SYSTEMID"_s,
                  TRegValue::String(u"2"_s)),
        0);

    TRegKey root;
    ASSERT_EQ(TRegistryStore::OpenKey(HKEY_CURRENT_USER, QString(), false, false, &root), 0);
    EXPECT_EQ(TRegistryStore::SubKeyNames(root), QStringList { u"Software"_s });
    TRegKey key;
    ASSERT_EQ(
        TRegistryStore::OpenKey(HKEY_CURRENT_USER, u"software\\vandrel"_s, false, false, &key), 0);
    EXPECT_EQ(TRegistryStore::ValueNames(key), QStringList { u"SystemId"_s });
    ASSERT_EQ(TRegistryStore::ReadValue(key, u"SystemId"_s, &value), 0);
    EXPECT_EQ(value.text, u"2"_s);
}

TEST_F(RegistryStoreTest, ErrorsAreReported)
{
    TRegKey key;
    EXPECT_EQ(TRegistryStore::OpenKey(HKEY_CURRENT_USER, u"Missing"_s, false, false, &key), ENOENT);
    EXPECT_EQ(TRegistryStore::OpenKey(HKEY_CURRENT_USER, u"A\\\\B"_s, true, true, &key), EINVAL);

    ASSERT_EQ(
        TRegistryStore::WriteValue(HKEY_CURRENT_USER, u"A\\B"_s, u"X"_s, TRegValue::Number(1)), 0);
    ASSERT_EQ(TRegistryStore::OpenKey(HKEY_CURRENT_USER, u"A\\B"_s, false, false, &key), 0);
    EXPECT_EQ(TRegistryStore::WriteValue(key, u"X"_s, TRegValue::Number(2)), EACCES);
    TRegValue value;
    EXPECT_EQ(TRegistryStore::ReadValue(key, u"Y"_s, &value), ENOENT);
    // The parent was created with the key.
    EXPECT_TRUE(TRegistryStore::KeyExists(HKEY_CURRENT_USER, u"A"_s));

    // A folder that cannot be created cannot take writes.
    QFile blocker(m_dir.path() + u"/file"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TRegistryStore::SetFolder(TRegistryStore::Scope::System, blocker.fileName() + u"/sub"_s);
    EXPECT_NE(
        TRegistryStore::WriteValue(HKEY_LOCAL_MACHINE, u"A"_s, u"X"_s, TRegValue::Number(1)), 0);
    EXPECT_NE(TRegistryStore::OpenKey(HKEY_LOCAL_MACHINE, u"A"_s, true, false, &key), 0);
}

TEST_F(RegistryStoreTest, DeletingAKeyRemovesItsSubKeys)
{
    ASSERT_EQ(
        TRegistryStore::WriteValue(HKEY_CURRENT_USER, u"A\\B\\C"_s, u"X"_s, TRegValue::Number(1)),
        0);
    ASSERT_EQ(
        TRegistryStore::WriteValue(HKEY_CURRENT_USER, u"AB"_s, u"X"_s, TRegValue::Number(1)), 0);
    TRegKey root;
    ASSERT_EQ(TRegistryStore::OpenKey(HKEY_CURRENT_USER, QString(), true, false, &root), 0);
    ASSERT_EQ(TRegistryStore::DeleteKey(root, u"a\\b"_s), 0);
    EXPECT_FALSE(TRegistryStore::KeyExists(HKEY_CURRENT_USER, u"A\\B\\C"_s));
    EXPECT_TRUE(TRegistryStore::KeyExists(HKEY_CURRENT_USER, u"A"_s));
    EXPECT_TRUE(TRegistryStore::KeyExists(HKEY_CURRENT_USER, u"AB"_s));
    EXPECT_EQ(TRegistryStore::DeleteKey(root, u"a\\b"_s), ENOENT);
}

TEST_F(RegistryStoreTest, DamagedStoreIsKeptAsideNotOverwritten)
{
    QDir().mkpath(UserFolder());
    QFile file(UserFolder() + u"/registry.json"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    TRegistryStore::ForgetCache();

    TRegValue value;
    EXPECT_EQ(TRegistryStore::ReadValue(HKEY_CURRENT_USER, kKey, u"X"_s, &value), ENOENT);
    ASSERT_EQ(TRegistryStore::WriteValue(HKEY_CURRENT_USER, kKey, u"X"_s, TRegValue::Number(3)), 0);
    const QStringList aside = QDir(UserFolder()).entryList({ u"registry.json.damaged-*"_s });
    ASSERT_EQ(aside.size(), 1);
    QFile kept(UserFolder() + u'/' + aside.constFirst());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{ not json"));
    EXPECT_EQ(TRegistryStore::ReadValue(HKEY_CURRENT_USER, kKey, u"X"_s, &value), 0);
}

TEST_F(RegistryStoreTest, RegistryObjectOpensRelativeAndAbsoluteKeys)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"Software"_s, true));
    ASSERT_TRUE(registry.OpenKey(u"Vandrel"_s, true));
    EXPECT_EQ(registry.CurrentPath(), u"Software\\Vandrel"_s);
    EXPECT_EQ(registry.CurrentKey()->path, u"Software\\Vandrel"_s);
    ASSERT_EQ(registry.WriteInteger(u"N"_s, -5), 0);
    qint32 number = 0;
    ASSERT_EQ(registry.ReadInteger(u"N"_s, &number), 0);
    EXPECT_EQ(number, -5);
    QString text;
    EXPECT_EQ(registry.ReadString(u"N"_s, &text), EINVAL);

    ASSERT_TRUE(registry.OpenKey(u"\\Other"_s, true));
    EXPECT_EQ(registry.CurrentPath(), u"Other"_s);
    EXPECT_FALSE(TRegistryStore::KeyExists(HKEY_CURRENT_USER, u"Software\\Vandrel\\Other"_s));
    EXPECT_FALSE(registry.OpenKeyReadOnly(u"Missing"_s));
    EXPECT_EQ(registry.LastError(), ENOENT);
}
