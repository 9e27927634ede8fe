// The configuration variant windows offscreen over a real project file: the
// rules of a variant name, the dialog that creates and deletes variants, and
// the list of the variants holding one key, where deleting removes only that
// key's settings.

#include "exchange/widgets/zub_import_variants.h"

#include "ui/widgets/zub_button_panel.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_interaction.h"

#include "support/zub_test_files.h"
#include "zub_import_answering_sink.h"
#include "support/zub_test_support.h"

#include <QListWidget>
#include <QPushButton>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using importtest::TAnsweringUser;

namespace
{

// Checks two variant windows against a freshly written project file, with clicks on the real
// buttons and callbacks in place of the nested dialogs. The fixture gives each test its own
// configuration, in which A holds two settings and B none. A test fills a window's list, clicks,
// and compares the list rows with what the configuration then holds. FillList has to run after
// SetConfig, and in the key list also after QKKKey is set.
QStringList VariantItems(const QListWidget &list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items.append(list.item(i)->text());
    return items;
}

// Relative to a variant: the settings of A for this key lie under "Variants\A\" followed by this
// text.
const QString Key = u"BROVAN\\IMPORT\\Preise"_s;

class Variants : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString project = zubtest::NewFolder() + u"/katalog.qkk"_s;
        // The root element is empty, so the variants the tests see are the ones added below.
        zubtest::WriteBytes(project,
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<VANDREL Version=\"1.1\"></VANDREL>\n"));
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.AddVariant(u"A"_s);
        config.AddVariant(u"B"_s);
        // This entry is what makes A appear in the list for Key. B gets none, so it can show that
        // a variant without the key is left out.
        config.WriteString(u"Variants\\A\\"_s + Key + u"\\Wert"_s, u"1"_s);
        // A second setting outside Key, there to prove that deleting by key spares the rest of the
        // variant.
        config.WriteString(u"Variants\\A\\VIEWER\\Other"_s, u"2"_s);
        config.MarkVariantKeyValid(u"VIEWER\\Other"_s, u"A"_s);
    }

    TZubConfigExe config;
};

TEST(VariantNames, ValidNamesAndTheTwoMessages)
{
    EXPECT_TRUE(IsValidVariantName(u"a"_s));
    // Digits, dot, underscore and hyphen are valid after the first letter.
    EXPECT_TRUE(IsValidVariantName(u"Ab.1_x-2"_s));
    const QString notAllowed = u"Die angegebene Bezeichnung ist nicht erlaubt. Es sind nur die "
                               u"Zeichen \"a..z, A..Z, 0..9\", sowie \".\", \"_\" und \"-\" "
                               u"erlaubt."_s;
    const QString mustBegin = u"Der Name muss mit einem der Zeichen \"a..z, A..Z\" beginnen"_s;
    // The name starts with a letter, so the blank is what is rejected.
    EXPECT_EQ(VariantNameError(u"Kunde 1"_s), notAllowed);
    // The first character decides the message: "Äbc" gets the one about the beginning, although Ä
    // is also outside the allowed characters.
    for (const QString &name : { u"1abc"_s, u"_x"_s, u"Äbc"_s })
        EXPECT_EQ(VariantNameError(name), mustBegin) << name.toStdString();
}

TEST_F(Variants, DialogAsksAgainUntilTheNameIsValid_ThenCreatesAndSelectsIt)
{
    // Answers each message box with Yes and records its text in shown; without it the confirmation
    // of the delete would wait for a user.
    TAnsweringUser user(mrYes);
    TFormDlgSelectKonfig dialog;
    dialog.SetConfig(&config);
    dialog.FillList();
    EXPECT_EQ(VariantItems(*dialog.ListBox), (QStringList { u"A"_s, u"B"_s }));
    // OK and Cancel below the list
    dialog.resize(300, 300);
    // The dialog is not shown, so the layout has to be applied by hand before positions can be
    // compared.
    dialog.layout()->activate();
    EXPECT_GE(dialog.ButtonPanel->geometry().top(),
        dialog.ListBox->mapTo(&dialog, QPoint(0, dialog.ListBox->height())).y());
    // The first answer contains a blank and is refused with one message, the second is accepted.
    // The callback takes one answer per question, so the list must hold as many as the dialog asks
    // for.
    QStringList answers = { u"Kunde 1"_s, u"Ab.1_x-2"_s };
    QStringList proposed;
    dialog.AskName = [&](QString &name) {
        proposed.append(name);
        name = answers.takeFirst();
        return true;
    };
    QTest::mouseClick(dialog.ButtonNew, Qt::LeftButton);
    EXPECT_EQ(proposed.first(), u"B"_s); // the last entry is proposed
    EXPECT_EQ(user.shown.size(), 1);
    EXPECT_EQ(config.GetVariants(), (QStringList { u"A"_s, u"B"_s, u"Ab.1_x-2"_s }));
    EXPECT_EQ(dialog.GetSelectedVariant(), u"Ab.1_x-2"_s);

    // an existing name changes nothing and is selected
    answers = { u"A"_s };
    QTest::mouseClick(dialog.ButtonNew, Qt::LeftButton);
    // Still three, so choosing A again added no second entry.
    EXPECT_EQ(config.GetVariants().size(), 3);
    EXPECT_EQ(dialog.GetSelectedVariant(), u"A"_s);

    // deleting takes the whole variant after the confirmation
    QTest::mouseClick(dialog.ButtonDelete, Qt::LeftButton);
    EXPECT_EQ(config.GetVariants(), (QStringList { u"B"_s, u"Ab.1_x-2"_s }));
    EXPECT_TRUE(user.shown.last().contains(u"\t- Bestellsystem"_s));
    EXPECT_FALSE(config.KeyExists(u"Variants\\A"_s));
}

TEST_F(Variants, KeyListShowsVariantsHoldingTheKeyAndTheOnesChosen)
{
    TAnsweringUser user(mrYes);
    TFormSelectKonfig list;
    list.SetConfig(&config);
    // Without a key the list cannot tell which variants to show, so filling it raises instead of
    // showing an empty list.
    EXPECT_THROW(list.FillList(), QKException);
    list.QKKKey = Key;
    list.FillList();
    EXPECT_EQ(
        VariantItems(*list.ListBox), (QStringList { u"[ Standardkonfiguration ]"_s, u"A"_s }));
    // The first row, the standard configuration, is selected. It stands for no variant, hence the
    // empty name and the disabled delete button.
    EXPECT_TRUE(list.GetSelectedVariant().isEmpty());
    EXPECT_FALSE(list.ButtonDelete->isEnabled());

    // Takes the place of the dialog that picks a variant. B has no settings for the key, yet it is
    // listed and selected once chosen.
    list.OnChooseVariant = [](QWidget *) { return u"B"_s; };
    QTest::mouseClick(list.ButtonNew, Qt::LeftButton);
    EXPECT_EQ(VariantItems(*list.ListBox),
        (QStringList { u"[ Standardkonfiguration ]"_s, u"A"_s, u"B"_s }));
    EXPECT_EQ(list.GetSelectedVariant(), u"B"_s);

    // deleting A removes only this key's settings; its other settings stay
    list.SelectVariant(u"A"_s);
    EXPECT_TRUE(list.ButtonDelete->isEnabled());
    QTest::mouseClick(list.ButtonDelete, Qt::LeftButton);
    EXPECT_FALSE(config.KeyExists(u"Variants\\A\\"_s + Key));
    EXPECT_TRUE(config.KeyExists(u"Variants\\A\\VIEWER\\Other"_s));
    // B stays listed after the refill although the configuration holds nothing of it for this key:
    // the window remembers the variants chosen in it.
    EXPECT_EQ(
        VariantItems(*list.ListBox), (QStringList { u"[ Standardkonfiguration ]"_s, u"B"_s }));
}

TEST_F(Variants, ListFillsThePanelBesideItsButtons)
{
    TFormSelectKonfig list;
    list.SetConfig(&config);
    list.QKKKey = Key;
    list.FillList();
    list.resize(400, 240);
    list.show();
    // Both rectangles are converted to the form's coordinates, because the widgets' own geometry
    // is relative to their direct parents.
    const QRect box(list.ListBox->mapTo(&list, QPoint()), list.ListBox->size());
    const QRect button(list.ButtonNew->mapTo(&list, QPoint()), list.ButtonNew->size());
    EXPECT_LT(box.right(), button.left()) << "the buttons stand right of the list";
    EXPECT_GT(box.width(), 2 * button.width()) << "the list takes the room the buttons leave";
    EXPECT_GT(box.height(), 3 * button.height());
}

} // namespace
