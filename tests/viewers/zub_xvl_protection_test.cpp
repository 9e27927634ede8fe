// Protected XVL drawings: the protection parameters, the converter's
// arguments and time-out, and whole runs of a fake converter script that
// stands in for the XVL player SDK's program.

#include "viewers/zub_xvl_protection.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"

#include "support/zub_test_files.h"

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::ReadBytes;
using zubtest::WriteBytes;

namespace
{

// A program folder with a fake converter below 3D/<version>; the script
// records its arguments and standard input beside itself.
class XvlConverter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        programFolder = zubtest::NewFolder();
        dataFolder = zubtest::NewFolder();
        recordFile = dataFolder + u"/record.txt"_s;
        drawing = dataFolder + u"/copy.xv3"_s;
        WriteBytes(drawing, QByteArrayLiteral("protected model"));
    }

    // Installs the script and accepts its checksum.
    void InstallConverter(const QByteArray &body, const QString &version = u"XVL_7_1"_s)
    {
        const QString path = programFolder + u"/3D/"_s + version + u"/xvlplaysdkembed.exe"_s;
        const QByteArray script = "#!/bin/sh\n"
                                  "record='"
            + recordFile.toUtf8()
            + "'\n"
              "for a in \"$@\"; do printf 'arg:%s\\n' \"$a\" >> \"$record\"; done\n"
              "if [ \"$1\" = --options-from-stdin ]; then\n"
              "  while IFS= read -r line; do printf 'in:%s\\n' \"$line\" >> \"$record\"; done\n"
              "fi\n"
            + body;
        WriteBytes(path, script);
        ASSERT_TRUE(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        converter = path;
        helper.AcceptedCrcs = { GetFileCrc32(path) };
    }

    QStringList Record() const
    {
        return QString::fromUtf8(ReadBytes(recordFile)).split(u'\n', Qt::SkipEmptyParts);
    }

    QString programFolder;
    QString dataFolder;
    QString recordFile;
    QString drawing;
    QString converter;
    TPlayerSDKHelper helper;
};

// Copies the source (second last argument) to the target (last) with a mark.
const QByteArray kConvert = "for a in \"$@\"; do src=\"$tgt\"; tgt=\"$a\"; done\n"
                            "cat \"$src\" > \"$tgt\"; printf ' unprotected' >> \"$tgt\"\n";

struct TimeoutRow : NamedRow {
    qint64 size;
    int minutes;
};

class ConverterTimeout : public ::testing::TestWithParam<TimeoutRow>
{
};

} // namespace

TEST_P(ConverterTimeout, MinutesFromTheFileSize)
{
    EXPECT_EQ(XvlConverterTimeoutMinutes(GetParam().size), GetParam().minutes);
}

INSTANTIATE_TEST_SUITE_P(Table, ConverterTimeout,
    ::testing::Values(TimeoutRow { { "empty" }, 0, 1 }, TimeoutRow { { "one_mib" }, 1048576, 1 },
        TimeoutRow { { "ten_mib" }, 10 * 1048576, 3 },
        // 4 MiB gives 8 / 4; 3.5 MiB rounds 7.5 to 8 (halves to even).
        TimeoutRow { { "four_mib" }, 4 * 1048576, 2 },
        TimeoutRow { { "three_and_a_half" }, 3 * 1048576 + 524288, 2 },
        // 2.5 MiB: 6.5 rounds to 6, still 1 minute.
        TimeoutRow { { "two_and_a_half" }, 2 * 1048576 + 524288, 1 }),
    zubtest::RowName);

TEST(XvlProtectionOptions, EachPartOnlyWhenGiven)
{
    EXPECT_EQ(XvlProtectionOptions(u"geheim"_s, QString(), u"x"_s),
        QStringList({ u"-p"_s, u"geheim"_s }));
    EXPECT_EQ(XvlProtectionOptions(QString(), u"anna"_s, u"pw 1"_s),
        QStringList({ u"-a"_s, u"anna"_s, u"pw 1"_s }));
    EXPECT_EQ(XvlProtectionOptions(u"f"_s, u"anna"_s, QString()),
        QStringList({ u"-p"_s, u"f"_s, u"-a"_s, u"anna"_s, QString() }));
    EXPECT_TRUE(XvlProtectionOptions(QString(), QString(), u"pw"_s).isEmpty());
}

TEST(XvlConverterCommand, PasswordsGoToStandardInputNeverToTheArguments)
{
    const TXvlConverterCommand command = BuildXvlConverterCommand(u"/p/conv"_s, u"/d/a b.xv3"_s,
        u"/t/out.xv3"_s, XvlProtectionOptions(u"geheim"_s, u"anna"_s, u"pw"_s));
    EXPECT_EQ(command.program, u"/p/conv"_s);
    EXPECT_EQ(command.arguments,
        QStringList(
            { u"--options-from-stdin"_s, u"-il"_s, u"-e"_s, u"/d/a b.xv3"_s, u"/t/out.xv3"_s }));
    EXPECT_EQ(command.standardInput, QByteArrayLiteral("-p\ngeheim\n-a\nanna\npw\n"));

    const TXvlConverterCommand plain
        = BuildXvlConverterCommand(u"/p/conv"_s, u"/d/a.xv3"_s, u"/t/o.xv3"_s, {});
    EXPECT_EQ(plain.arguments, QStringList({ u"-il"_s, u"-e"_s, u"/d/a.xv3"_s, u"/t/o.xv3"_s }));
    EXPECT_TRUE(plain.standardInput.isEmpty());
}

TEST(XvlProtectionParams, TheThreeDecipheredValuesByName)
{
    QStringList asked;
    TMapStrToStr params;
    params.SetValue(u"BGColorTop"_s, u"255"_s);
    ReadXvlProtectionParams(
        [&asked](const QString &key) {
            asked.append(key);
            return u"v:"_s + key.section(u'\\', -1);
        },
        params);
    EXPECT_EQ(asked,
        QStringList({ u"VIEWER\\XVLViewer\\Security\\FilePassword"_s,
            u"VIEWER\\XVLViewer\\Security\\AccessControl\\User"_s,
            u"VIEWER\\XVLViewer\\Security\\AccessControl\\Password"_s }));
    EXPECT_EQ(params.GetValueDef(u"FilePassword"_s), u"v:FilePassword"_s);
    EXPECT_EQ(params.GetValueDef(u"AccessControlUser"_s), u"v:User"_s);
    EXPECT_EQ(params.GetValueDef(u"AccessControlPassword"_s), u"v:Password"_s);
    EXPECT_EQ(params.GetValueDef(u"BGColorTop"_s), u"255"_s);
}

TEST(XvlProtectionParams, DecipheredFromTheProjectFile)
{
    const QString project = zubtest::NewFolder() + u"/project.qkk"_s;
    zubtest::WriteBytes(project,
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\">"
                          "</VANDREL>\n"));
    {
        TZubConfigExe writer;
        ASSERT_TRUE(writer.OpenConfigFile(project, true));
        writer.WriteEncrypted(u"VIEWER\\XVLViewer\\Security\\FilePassword"_s, u"geheim"_s, 1);
        writer.WriteEncrypted(u"VIEWER\\XVLViewer\\Security\\AccessControl\\User"_s, u"anna"_s, 0);
        writer.WriteEncrypted(
            u"VIEWER\\XVLViewer\\Security\\AccessControl\\Password"_s, u"pw ö"_s, 1);
    }
    // Nothing of the passwords is stored in the clear.
    const QByteArray stored = zubtest::ReadBytes(project);
    EXPECT_FALSE(stored.contains("geheim"));
    EXPECT_FALSE(stored.contains("anna"));

    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(project, true));
    TMapStrToStr params;
    ReadXvlProtectionParams(config, params);
    EXPECT_EQ(params.GetValueDef(u"FilePassword"_s), u"geheim"_s);
    EXPECT_EQ(params.GetValueDef(u"AccessControlUser"_s), u"anna"_s);
    EXPECT_EQ(params.GetValueDef(u"AccessControlPassword"_s), u"pw ö"_s);

    config.WriteAttributeInteger(u"VIEWER\\XVLViewer\\Security\\FilePassword"_s, u"Version"_s, 7);
    EXPECT_THROW(ReadXvlProtectionParams(config, params), QKException);
}

TEST_F(XvlConverter, Output_ReplacesTheCopy)
{
    InstallConverter(kConvert);
    helper.ProgramFolder = programFolder;
    helper.FilePassword = u"geheim"_s;
    helper.AccessControlUser = u"anna"_s;
    helper.AccessControlPassword = u"pw"_s;
    EXPECT_TRUE(helper.Run(drawing));
    EXPECT_EQ(ReadBytes(drawing), QByteArrayLiteral("protected model unprotected"));
    EXPECT_EQ(helper.ConverterPath(), converter);
    EXPECT_TRUE(helper.Finished());
    EXPECT_EQ(helper.ExitCode(), 0);
    // A 15-byte file may take one minute.
    EXPECT_EQ(helper.TimeoutMs(), 60000);

    const QStringList record = Record();
    ASSERT_EQ(record.size(), 10) << record.join(u" | "_s).toStdString();
    EXPECT_EQ(record.mid(0, 4),
        QStringList(
            { u"arg:--options-from-stdin"_s, u"arg:-il"_s, u"arg:-e"_s, u"arg:"_s + drawing }));
    EXPECT_TRUE(record[4].endsWith(u".xv3"_s)) << record[4].toStdString();
    EXPECT_EQ(record.mid(5),
        QStringList({ u"in:-p"_s, u"in:geheim"_s, u"in:-a"_s, u"in:anna"_s, u"in:pw"_s }));
    // The output folder is gone with the output.
    const QString target = record[4].mid(4);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(target).absolutePath()));
}

TEST_F(XvlConverter, OlderConverter_UsedWhenTheNewerIsMissing)
{
    InstallConverter(kConvert, u"XVL_5_1"_s);
    helper.ProgramFolder = programFolder;
    EXPECT_TRUE(helper.Run(drawing));
    EXPECT_EQ(helper.ConverterPath(), converter);
    EXPECT_EQ(ReadBytes(drawing), QByteArrayLiteral("protected model unprotected"));
    // Without passwords nothing is announced on the arguments.
    EXPECT_EQ(Record().value(0), u"arg:-il"_s);
}

TEST_F(XvlConverter, MissingOrUnacceptedConverter_LeavesTheCopyAndAnswersTrue)
{
    helper.ProgramFolder = programFolder;
    EXPECT_TRUE(helper.Run(drawing));
    EXPECT_EQ(ReadBytes(drawing), QByteArrayLiteral("protected model"));

    InstallConverter(kConvert);
    helper.AcceptedCrcs = { GetFileCrc32(converter) ^ 1u };
    EXPECT_TRUE(helper.Run(drawing));
    EXPECT_EQ(ReadBytes(drawing), QByteArrayLiteral("protected model"));
    EXPECT_FALSE(QFile::exists(recordFile)) << "the converter ran";
}

TEST_F(XvlConverter, MissingFile_AnswersFalse)
{
    InstallConverter(kConvert);
    helper.ProgramFolder = programFolder;
    EXPECT_FALSE(helper.Run(dataFolder + u"/none.xv3"_s));
    EXPECT_FALSE(QFile::exists(recordFile));
}

TEST_F(XvlConverter, EndWithoutOutput_AnswersFalseAndKeepsTheCopy)
{
    InstallConverter("exit 3\n");
    helper.ProgramFolder = programFolder;
    // A 10 MiB copy (sparse, so cheap) may take three minutes.
    QFile big(drawing);
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    ASSERT_TRUE(big.resize(10 * 1048576));
    big.close();
    EXPECT_FALSE(helper.Run(drawing));
    EXPECT_EQ(helper.ExitCode(), 3);
    EXPECT_FALSE(helper.TimedOut());
    EXPECT_EQ(helper.TimeoutMs(), 3 * 60000);
    EXPECT_EQ(GetFileSize64(drawing), 10 * 1048576);
}

TEST_F(XvlConverter, HangingConverter_IsKilledAtTheTimeout)
{
    // Writes a partial output, then hangs.
    InstallConverter("for a in \"$@\"; do tgt=\"$a\"; done\n"
                     "printf partial > \"$tgt\"\n"
                     "exec sleep 600\n");
    helper.ProgramFolder = programFolder;
    helper.TimeoutOverrideMs = 300;
    EXPECT_FALSE(helper.Run(drawing));
    EXPECT_TRUE(helper.TimedOut());
    EXPECT_TRUE(helper.Finished());
    EXPECT_EQ(helper.ExitCode(), -1);
    // The partial output never replaces the copy, and is removed.
    EXPECT_EQ(ReadBytes(drawing), QByteArrayLiteral("protected model"));
    const QString target = Record().value(3).mid(4);
    ASSERT_FALSE(target.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(XvlConverter, RemoveProtection_RunsTheHelperInTheProgramFolder)
{
    // Without a converter in the program folder the copy stays as it is.
    EXPECT_TRUE(XvlRemoveProtection(drawing, u"a"_s, u"b"_s, u"c"_s));
    EXPECT_EQ(ReadBytes(drawing), QByteArrayLiteral("protected model"));
    EXPECT_FALSE(XvlRemoveProtection(dataFolder + u"/none.xv3"_s, {}, {}, {}));
}
