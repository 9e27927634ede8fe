#include "foundation/text/zub_command_line.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

TEST(CommandLine, SwitchesMatchByPrefixWithoutCase)
{
    const QStringList args { u"/opt/viewer/-LINK:program"_s, u"-appname:Werkstatt"_s,
        u"/LINK:teil 4711"_s, u"-LINK:second"_s, u"datei.qkk"_s };
    EXPECT_TRUE(HasCmdLineSwitch(u"AppName:"_s, args));
    EXPECT_EQ(GetSwitchValueFromList(u"AppName:"_s, args), u"Werkstatt"_s);
    // the program path is not a parameter; the first match counts
    EXPECT_EQ(GetSwitchValueFromList(u"LINK:"_s, args), u"teil 4711"_s);
    EXPECT_FALSE(HasCmdLineSwitch(u"KAPLINK:"_s, args));
    EXPECT_EQ(GetSwitchValueFromList(u"KAPLINK:"_s, args), QString());
    EXPECT_FALSE(HasCmdLineSwitch(u"datei"_s, args));
    EXPECT_TRUE(HasCmdLineSwitch(u"install"_s, { u"prog"_s, u"/INSTALL"_s }));

    // the test executable's own parameters hold no such switch
    EXPECT_FALSE(HasCmdLineSwitch(u"LINK:"_s));
    EXPECT_EQ(GetCmdLineSwitchValue(u"LINK:"_s), QString());
}

TEST(CommandLine, TextQuotesParametersWithBlanks)
{
    EXPECT_EQ(GetCommandLineText({ u"prog"_s, u"-a"_s, u"mit blank"_s, u"x"_s }),
        u"-a \"mit blank\" x"_s);
    EXPECT_EQ(GetCommandLineText({ u"prog"_s }), QString());
}

TEST(CommandLine, BlockCarriesUtf8ItemsAndReadsBack)
{
    const QStringList args { u"/opt/viewer"_s, u"-LINK:Größe 5"_s, u"中"_s };
    const QByteArray block = BuildCommandLineBlock(args);
    EXPECT_EQ(block,
        QByteArray("/opt/viewer\0-LINK:Gr\xC3\xB6\xC3\x9F"
                   "e 5\0\xE4\xB8\xAD\0\0\0",
            34));
    EXPECT_EQ(CommandLineBlockToText(block), u"/opt/viewer\t-LINK:Größe 5\t中\t"_s);
    EXPECT_EQ(CommandLineBlockToText(QByteArray()), QString());
    // items after an empty one are not read; a block without end is safe
    EXPECT_EQ(CommandLineBlockToText(QByteArray("a\0\0b\0", 5)), u"a\t"_s);
    EXPECT_EQ(CommandLineBlockToText(QByteArray("abc")), u"abc\t"_s);
    EXPECT_FALSE(BuildCommandLineBlock().isEmpty());
}
