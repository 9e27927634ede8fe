// The stored forms, defaults and display texts of the typed layout
// properties, read from and written to a real project file.

#include "print_layout_test_nodes.h"

#include "ui/zub_error_cascade.h"

#include "support/zub_test_support.h"

#include <QLocale>

using namespace Qt::StringLiterals;
using namespace printtest;

namespace
{

const QString PagePath = u"PRINT\\Objects\\o1"_s;

class LayoutProperties : public testing::Test
{
protected:
    // The classes are registered before the project is opened and used. gtest builds a fixture for
    // each test, so path and config are set up afresh every time and no test depends on another's
    // keys.
    void SetUp() override
    {
        RegisterTestClasses();
        path = NewProjectFile();
        config = OpenProject(path);
    }

    // The value stored at the key of the page below PagePath.
    QString Stored(const QString &key)
    {
        // The fallback text tells a key that is missing from one that is stored with an empty
        // value.
        return config->ReadString(PagePath + u'\\' + key, u"<none>"_s);
    }
    bool Exists(const QString &key) { return config->KeyExists(PagePath + u'\\' + key); }

    void Save(TPrintConfigBaseObject &node)
    {
        // Clearing the old keys first means that whatever Exists finds afterwards was written by
        // this save. Without it, a property that writes no key at its default would still seem to
        // be stored from an earlier save.
        config->DeleteSubKeys(PagePath);
        node.SaveToConfig(*config, PagePath);
    }

    QString path;
    std::unique_ptr<TZubConfigExe> config;
};

// One stored text and the three members expected after reading it.
struct PageCounterCase {
    const char *name;
    const char *stored;
    quint8 style;
    bool restart;
    qint32 startValue;
};

// gtest finds this overload by the argument's type and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PageCounterCase &row, std::ostream *os)
{
    *os << row.name;
}

class PageCounterForms : public LayoutProperties,
                         public testing::WithParamInterface<PageCounterCase>
{
};

// The parts are style, restart and start value, taken from left to right. "2;x;7" sets the style
// to 2 and stops at the x, so the 7 is never reached and 42 stays. In "1;2;9" the 2 is a valid
// number but does not count as true, and the reading goes on to the 9.
TEST_P(PageCounterForms, ReadsThePartsBeforeTheFirstMalformedOne)
{
    const PageCounterCase &row = GetParam();
    config->WriteString(PagePath + u"\\PageCounter"_s, QString::fromUtf8(row.stored));
    TTestLayoutPage page(nullptr);
    // Values that show which members the reading left alone.
    page.Counter->Restart = true;
    // A new counter saves as "0;0;1", so 42 and true cannot be mistaken for defaults.
    page.Counter->StartValue = 42;
    page.LoadFromConfig(*config, PagePath);
    EXPECT_EQ(page.Counter->Style, row.style);
    EXPECT_EQ(page.Counter->Restart, row.restart);
    EXPECT_EQ(page.Counter->StartValue, row.startValue);
}

// The lambda turns the name field into part of the test's name, so the names must be unique here
// and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stored, PageCounterForms,
    testing::Values(PageCounterCase { "AllThree", "3;1;5", 3, true, 5 },
        PageCounterCase { "RestartOnlyForOne", "1;2;9", 1, false, 9 },
        PageCounterCase { "StopsAtText", "2;x;7", 2, true, 42 },
        PageCounterCase { "Empty", "", 0, true, 42 }),
    [](const auto &info) { return std::string(info.param.name); });

// The counter is stored even when nothing was changed, unlike the flag option, which leaves out
// its key at zero.
TEST_F(LayoutProperties, PageCounter_IsWrittenAlwaysAndShowsItsStyle)
{
    TTestLayoutPage page(nullptr);
    Save(page);
    EXPECT_EQ(Stored(u"PageCounter"_s), u"0;0;1"_s);
    EXPECT_EQ(Stored(u"MassSystem"_s), u"<none>"_s); // the page has none
    page.Counter->Style = 3;
    page.Counter->Restart = true;
    EXPECT_EQ(page.Counter->DisplayText(), u"Römisch groß , beginnt neu"_s);

    TTestLayoutRoot layout(nullptr);
    Save(layout);
    // The fallback of -1 separates a stored 0 from a missing key: the layout writes its unit even
    // at 0.
    EXPECT_EQ(config->ReadInteger(PagePath + u"\\MassSystem"_s, -1), 0);
}

struct FlagCase {
    const char *name;
    const char *stored;
    quint8 value;
    const char *flagText;
};

void PrintTo(const FlagCase &row, std::ostream *os)
{
    *os << row.name;
}

class FlagOptionForms : public LayoutProperties, public testing::WithParamInterface<FlagCase>
{
};

// "2;" holds one part and is taken. "2;3" holds two and is refused as a whole, so not even its
// first part arrives and the 3 set beforehand stays. The row "Missing" writes an empty text, so
// the key itself does exist there.
TEST_P(FlagOptionForms, ReadsOnlyASinglePart)
{
    const FlagCase &row = GetParam();
    config->WriteString(PagePath + u"\\Option"_s, QString::fromUtf8(row.stored));
    TTestLayoutPage page(nullptr);
    // 3 is none of the values the rows expect to be read, so finding it afterwards means that the
    // reading changed nothing.
    page.Rotation->SetFlagValue(3);
    page.LoadFromConfig(*config, PagePath);
    EXPECT_EQ(page.Rotation->Value(), row.value);
    EXPECT_EQ(page.Rotation->GetFlagText(), QString::fromUtf8(row.flagText));
}

INSTANTIATE_TEST_SUITE_P(Stored, FlagOptionForms,
    testing::Values(FlagCase { "OnePart", "2;", 2, "[ROT 1800]" },
        FlagCase { "TwoPartsChangeNothing", "2;3", 3, "[ROT 2700]" },
        FlagCase { "NoRotation", "0;", 0, "" }, FlagCase { "Missing", "", 3, "[ROT 2700]" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LayoutProperties, FlagOption_WritesValueAndSemicolonUnlessNone)
{
    TTestLayoutPage page(nullptr);
    Save(page);
    EXPECT_FALSE(Exists(u"Option"_s));
    page.Rotation->SetFlagValue(2);
    Save(page);
    EXPECT_EQ(Stored(u"Option"_s), u"2;"_s);
    EXPECT_EQ(page.Rotation->DisplayText(), u"Drehung 180°"_s);
}

TEST_F(LayoutProperties, Bool_AtItsDefaultWritesNoKeyAndReadsTheDefault)
{
    TTestLayoutPage page(nullptr);
    page.Landscape->Default = true;
    page.Landscape->Value = true;
    Save(page);
    EXPECT_FALSE(Exists(u"QuerDruck"_s));

    TTestLayoutPage loaded(nullptr);
    // The default is not part of the stored data. The loading page needs the same one, because the
    // missing key is read as whatever default is set there.
    loaded.Landscape->Default = true;
    loaded.LoadFromConfig(*config, PagePath);
    EXPECT_TRUE(loaded.Landscape->Value);

    // Now the value differs from the default and must be written, or it would come back as true.
    page.Landscape->Value = false;
    Save(page);
    EXPECT_TRUE(Exists(u"QuerDruck"_s));
    loaded.LoadFromConfig(*config, PagePath);
    EXPECT_FALSE(loaded.Landscape->Value);
    EXPECT_EQ(loaded.Landscape->DisplayText(), u"Nein"_s);
}

// An unknown number survives loading and saving, here 9, and only its display is blank. Option 0
// is the one that is saved by leaving the key out.
TEST_F(LayoutProperties, OptionOutsideTheList_ShowsBlanksAndIsSavedUnchanged)
{
    config->WriteInteger(PagePath + u"\\PrintOnPages"_s, 9);
    TTestLayoutPage page(nullptr);
    page.LoadFromConfig(*config, PagePath);
    EXPECT_EQ(page.Sides->Value, 9);
    EXPECT_EQ(page.Sides->DisplayText(), u"   "_s);
    Save(page);
    EXPECT_EQ(config->ReadInteger(PagePath + u"\\PrintOnPages"_s, -1), 9);

    page.Sides->SetOption(0);
    Save(page);
    EXPECT_FALSE(Exists(u"PrintOnPages"_s));
    EXPECT_EQ(page.Sides->DisplayText(), u"Vorder- und Rückseiten"_s);
    // A property of another class leaves an option list as it is.
    TPrintPropertyStkPageType other(u"PrintOnPages"_s, nullptr, {});
    // The other property has the same key but another class. Assign ignores it without an error,
    // so the 0 set above stays.
    other.Value = 2;
    page.Sides->Assign(other);
    EXPECT_EQ(page.Sides->Value, 0);
    EXPECT_FALSE(page.Sides->IsEqual(other));
}

TEST_F(LayoutProperties, MissingKeys_GiveTheReadDefaults)
{
    TTestLayoutPage page(nullptr);
    // The members are set away from the expected values so that the reading has to put them back.
    page.Fill->Active = true;
    page.Fill->Zeichen = u"-"_s;
    page.Fill->Space = 3;
    page.AutoSize->From = 2;
    page.LoadFromConfig(*config, PagePath);
    EXPECT_FALSE(page.Fill->Active);
    EXPECT_EQ(page.Fill->Zeichen, u"."_s);
    EXPECT_DOUBLE_EQ(page.Fill->Space, 15);
    EXPECT_EQ(page.Setup->DataB64, u" "_s);
    // The automatic page size keeps its values and asks for the old form.
    EXPECT_EQ(page.AutoSize->From, 2);
    EXPECT_TRUE(page.AutoSize->NeedsConversion);

    // Once the bounds have been saved, their keys exist and the next reading clears the request
    // for conversion.
    page.AutoSize->To = 4;
    Save(page);
    page.LoadFromConfig(*config, PagePath);
    EXPECT_FALSE(page.AutoSize->NeedsConversion);
}

TEST_F(LayoutProperties, Setup_WithoutStoredDataMeansNoSetupAndAWarning)
{
    TTestLayoutPage page(nullptr);
    page.LoadFromConfig(*config, PagePath);
    QByteArray data;
    TQKErrorCascade errors;
    EXPECT_FALSE(page.Setup->DecodeSetupData(data, &errors));
    EXPECT_EQ(errors.WarningCount(), 1);

    page.Setup->Name = u"Plotter"_s;
    // "abc" is not a multiple of four characters long, "ab!d" has a character outside the Base64
    // alphabet, and the last is empty. Each adds one warning to the first, which makes four.
    for (const QString &bad : { u"abc"_s, u"ab!d"_s, u""_s }) {
        page.Setup->DataB64 = bad;
        EXPECT_FALSE(page.Setup->DecodeSetupData(data, &errors)) << bad.toStdString();
    }
    EXPECT_EQ(errors.WarningCount(), 4);
    EXPECT_EQ(errors.Items(3).Details, QStringList { u"Plotter"_s });

    page.Setup->DataB64 = u"PD94bWw+"_s;
    // The error list may be null. Eight Base64 characters without padding give the six bytes
    // compared below.
    EXPECT_TRUE(page.Setup->DecodeSetupData(data, nullptr));
    EXPECT_EQ(data, QByteArrayLiteral("<?xml>"));
    Save(page);
    EXPECT_EQ(Stored(u"Setup\\DataB64"_s), u"PD94bWw+"_s);
    EXPECT_EQ(Stored(u"Setup\\Name"_s), u"Plotter"_s);
}

TEST_F(LayoutProperties, DisplayTexts_OfSettingsRecords)
{
    TTestLayoutPage page(nullptr);
    EXPECT_EQ(page.AutoSize->DisplayText(), QString());
    // From is an exclusive lower bound and To an inclusive upper one: 1 stands for DIN A4, 3 for
    // DIN A2, and a From of 0 sets no lower bound.
    page.AutoSize->From = 1;
    page.AutoSize->To = 3;
    EXPECT_EQ(page.AutoSize->DisplayText(), u"größer als DIN A4 und kleiner gleich DIN A2"_s);
    page.AutoSize->From = 0;
    EXPECT_EQ(page.AutoSize->DisplayText(), u"kleiner gleich DIN A2"_s);
    page.Booklet->Active = true;
    page.Booklet->PagesFollows = 2;
    EXPECT_EQ(page.Booklet->DisplayText(), u"Ja Folgeseiten:2"_s);
    EXPECT_EQ(page.Fill->DisplayText(), u"ausgeschaltet"_s);
}

TEST_F(LayoutProperties, Dimension_ShowsTheLengthInTheLayoutsUnit)
{
    // A default-constructed QLocale is the current default, kept here to be restored at the end.
    // The decimal comma in the expected texts needs the German one.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    TPrintConfigList list(nullptr);
    auto *layout = new TTestLayoutRoot(&list);
    auto *page = new TTestLayoutPage(layout);
    // Lengths are held in tenths of a millimetre: 2970 shows as 29,7 centimetres, and 1000 divided
    // by 254 shows as 3,937 inches.
    page->Height->SetValue(2970);
    EXPECT_EQ(page->Height->DisplayText(), u"29,7"_s);
    layout->Unit->SetOption(MassSystemInch);
    page->Height->SetValue(1000);
    EXPECT_EQ(page->Height->DisplayText(), u"3,937"_s);
    QLocale::setDefault(previous);
}

TEST_F(LayoutProperties, Clone_IsAnIndependentCopyOfTheSameClass)
{
    TTestLayoutPage page(nullptr);
    page.Counter->Style = 2;
    page.Counter->Visible = false;
    const std::unique_ptr<TPrintProperty> copy = page.Counter->Clone();
    EXPECT_EQ(copy->ClassName(), u"TPrintPropertyPageCounter"_s);
    EXPECT_EQ(copy->Key, u"PageCounter"_s);
    EXPECT_EQ(copy->Owner(), nullptr);
    EXPECT_FALSE(copy->Visible);
    EXPECT_TRUE(copy->IsEqual(*page.Counter));
    page.Counter->Style = 4;
    EXPECT_FALSE(copy->IsEqual(*page.Counter));
    // A property edited in place has no dialog to open.
    EXPECT_THROW(page.Landscape->DoEdit(QPoint()), QKException);
    // Unlike the option list, the page counter refuses a property of another class with an
    // exception.
    EXPECT_THROW(page.Counter->Assign(*page.Rotation), QKException);
}

TEST_F(LayoutProperties, DoEdit_OpensTheDialogRegisteredForTheClass)
{
    TTestLayoutPage page(nullptr);
    const QString className = page.Counter->ClassName();
    EXPECT_THROW(page.Counter->DoEdit(QPoint()), QKException);

    QPoint seen;
    // The editor is looked up by class name, which is why the cast to the page counter holds. The
    // lambda refers to the local variable seen, so it must not stay registered after this test.
    RegisterPrintPropertyEditor(className, [&](TPrintProperty &property, const QPoint &point) {
        seen = point;
        static_cast<TPrintPropertyPageCounter &>(property).Style = 3;
        return 1;
    });
    EXPECT_EQ(page.Counter->DoEdit(QPoint(40, 17)), 1);
    EXPECT_EQ(seen, QPoint(40, 17));
    EXPECT_EQ(page.Counter->Style, 3);
    // Another class keeps having none.
    EXPECT_THROW(page.Landscape->DoEdit(QPoint()), QKException);

    // Registering an empty function removes the editor again.
    RegisterPrintPropertyEditor(className, {});
    EXPECT_FALSE(FindPrintPropertyEditor(className));
    EXPECT_THROW(page.Counter->DoEdit(QPoint()), QKException);
}

} // namespace
