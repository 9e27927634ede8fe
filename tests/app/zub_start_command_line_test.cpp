// The command line's choice of the project file and the start flags, against
// a temporary program folder.

#include "app/zub_start_command_line.h"

#include "support/zub_test_files.h"

#include <vector>

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

// Placeholders in the rows: "@prog/" is the program folder, "@elsewhere/" a
// folder with project files outside it.
struct CommandCase : NamedRow {
    // Decides only whether SetUp writes Zub.qkk. The other project files, start.qkk in the program
    // folder among them, exist in every row.
    bool defaultExists;
    // Handed over in this order after the program path. The order matters: the same bare path is
    // taken when it stands before OPENCONFIG and ignored when it stands after it.
    std::vector<const char16_t *> parameters;
    // The expected path with the same placeholders as the parameters, so a bare name such as
    // "start.qkk" has to come back as a full path in the program folder.
    const char16_t *projectFile;
    bool skipUserConfig;
    bool askForProject;
    bool projectChoiceAllowed;
    bool orderingOff;
};

class StartCommandLineTest : public testing::TestWithParam<CommandCase>
{
protected:
    // Runs anew for each row with its own folder, so a Zub.qkk written for one row cannot be found
    // by the next.
    void SetUp() override
    {
        root = zubtest::NewFolder();
        programFolder = root + u"/prog"_s;
        elsewhere = root + u"/elsewhere"_s;
        // fehlt.qkk is deliberately not in this list: the rows that name it need a path with no
        // file behind it. The folder called NOORDER gives a valid path that contains the name of a
        // switch.
        for (const QString &file :
            { programFolder + u"/start.qkk"_s, elsewhere + u"/katalog.qkk"_s,
                elsewhere + u"/NOORDER/katalog.qkk"_s, elsewhere + u"/mit blank ü.qkk"_s })
            zubtest::WriteBytes(file, "<QKK/>");
        if (GetParam().defaultExists)
            zubtest::WriteBytes(programFolder + u"/Zub.qkk"_s, "<QKK/>");
    }

    // Replaces the placeholder wherever it stands, so it also works behind a switch:
    // "-STARTCONFIG:@elsewhere/katalog.qkk" becomes "-STARTCONFIG:" followed by the full path.
    // Text without a placeholder, the empty parameter included, comes back unchanged.
    QString Expand(const char16_t *text) const
    {
        QString value = QString::fromUtf16(text);
        value.replace(u"@prog"_s, programFolder);
        value.replace(u"@elsewhere"_s, elsewhere);
        return value;
    }

    QString root;
    QString programFolder;
    QString elsewhere;
};

TEST_P(StartCommandLineTest, ChoosesTheProjectAndTheFlags)
{
    const CommandCase &c = GetParam();
    // The first argument is the program itself, as in argv. The rows' parameters therefore start
    // at index 1, and the program path must not be taken for a project file.
    QStringList arguments { programFolder + u"/zubviewer"_s };
    for (const char16_t *parameter : c.parameters)
        arguments += Expand(parameter);

    const TZubStartCommand command = ReadStartCommandLine(arguments, programFolder);

    EXPECT_EQ(command.projectFile, Expand(c.projectFile));
    EXPECT_EQ(command.skipUserConfig, c.skipUserConfig);
    EXPECT_EQ(command.askForProject, c.askForProject);
    EXPECT_EQ(command.projectChoiceAllowed, c.projectChoiceAllowed);
    EXPECT_EQ(command.orderingOff, c.orderingOff);
}

// The rows work in pairs that differ in one thing. A bare path that exists sets the project and
// skipUserConfig, and a following -USERCFG turns skipUserConfig off again. The same file given
// with -STARTCONFIG leaves that flag off, while -TESTVIEWER sets it. A missing file falls back to
// Zub.qkk. On a platform where full paths begin with a slash, the path rows also check that such a
// path is not read as a slash switch. RowName makes the test name from the first field, so these
// names must stay unique.
INSTANTIATE_TEST_SUITE_P(Table, StartCommandLineTest,
    testing::Values(
        // name, default exists, parameters, project, skip user cfg, ask, choice allowed, no order
        CommandCase { { "no_parameters" }, true, {}, u"@prog/Zub.qkk", false, false, false, false },
        CommandCase { { "no_parameters_no_default" }, false, {}, u"@prog/Zub.qkk", false, true,
            true, false },
        CommandCase { { "bare_path" }, true, { u"@elsewhere/katalog.qkk" },
            u"@elsewhere/katalog.qkk", true, false, false, false },
        CommandCase { { "bare_path_without_default" }, false, { u"@elsewhere/katalog.qkk" },
            u"@elsewhere/katalog.qkk", true, false, false, false },
        CommandCase { { "bare_path_with_blank_and_umlaut" }, true,
            { u"@elsewhere/mit blank ü.qkk" }, u"@elsewhere/mit blank ü.qkk", true, false, false,
            false },
        CommandCase { { "missing_bare_path" }, true, { u"@elsewhere/fehlt.qkk" },
            u"@prog/Zub.qkk", false, false, false, false },
        CommandCase { { "bare_path_then_usercfg" }, true,
            { u"@elsewhere/katalog.qkk", u"-USERCFG:@elsewhere/u.cfg" },
            u"@elsewhere/katalog.qkk", false, false, false, false },
        CommandCase { { "openconfig_before_bare_path" }, true,
            { u"-OPENCONFIG", u"@elsewhere/katalog.qkk" }, u"@prog/Zub.qkk", false, true, true,
            false },
        CommandCase { { "bare_path_then_openconfig" }, true,
            { u"@elsewhere/katalog.qkk", u"/OPENCONFIG" }, u"@elsewhere/katalog.qkk", false,
            true, true, false },
        CommandCase { { "startconfig_bare_name_from_program_folder" }, false,
            { u"-STARTCONFIG:start.qkk" }, u"@prog/start.qkk", false, false, false, false },
        CommandCase { { "startconfig_full_path" }, true,
            { u"-STARTCONFIG:@elsewhere/katalog.qkk" }, u"@elsewhere/katalog.qkk", false, false,
            false, false },
        CommandCase { { "startconfig_missing_file_without_default_asks" }, false,
            { u"-STARTCONFIG:fehlt.qkk" }, u"@prog/Zub.qkk", false, true, true, false },
        CommandCase { { "startconfig_missing_file_keeps_default" }, true,
            { u"-startconfig:fehlt.qkk" }, u"@prog/Zub.qkk", false, false, false, false },
        CommandCase { { "startconfig_ends_the_reading" }, true,
            { u"-STARTCONFIG:start.qkk", u"@elsewhere/katalog.qkk" }, u"@prog/start.qkk", false,
            false, false, false },
        CommandCase { { "testviewer" }, false, { u"-TESTVIEWER:@elsewhere/katalog.qkk" },
            u"@elsewhere/katalog.qkk", true, false, false, false },
        CommandCase { { "noorder" }, true, { u"-NOORDER" }, u"@prog/Zub.qkk", false, false,
            false, true },
        CommandCase { { "noorder_without_default_asks" }, false, { u"/noorder" },
            u"@prog/Zub.qkk", false, true, true, true },
        CommandCase { { "path_with_a_switch_name_is_a_path" }, true,
            { u"@elsewhere/NOORDER/katalog.qkk" }, u"@elsewhere/NOORDER/katalog.qkk", true,
            false, false, false },
        CommandCase { { "missing_absolute_path_is_no_switch" }, false,
            { u"@elsewhere/fehlt.qkk" }, u"@prog/Zub.qkk", false, false, false, false },
        CommandCase { { "slash_switch_with_a_path_value" }, false,
            { u"/STARTCONFIG:@elsewhere/katalog.qkk" }, u"@elsewhere/katalog.qkk", false, false,
            false, false },
        CommandCase { { "daemon_switch_is_not_read" }, false,
            { u"-daemon", u"@elsewhere/katalog.qkk" }, u"@elsewhere/katalog.qkk", true, false,
            false, false },
        CommandCase { { "empty_parameter_skipped" }, true, { u"", u"@elsewhere/katalog.qkk" },
            u"@elsewhere/katalog.qkk", true, false, false, false }),
    RowName);

// "-STARTCONFIG:x.qkk" contains the text "CONFIG:", so a search for that text anywhere in the
// argument would wrongly return "x.qkk". The value keeps its blank. QString compares null and
// empty as equal, so these lines do not tell the two apart.
TEST(StartCommandLine, ConfigVariant_OnlyFromItsOwnSwitch)
{
    EXPECT_EQ(ConfigVariantSwitchValue({ u"zub"_s, u"-CONFIG:Werk 2"_s }), u"Werk 2"_s);
    EXPECT_EQ(ConfigVariantSwitchValue({ u"zub"_s, u"-STARTCONFIG:x.qkk"_s }), QString());
    EXPECT_EQ(ConfigVariantSwitchValue({ u"zub"_s }), QString());
}

} // namespace
