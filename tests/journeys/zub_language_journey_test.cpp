// The languages: the program finds its German and English language packs in
// its folder; the user opens "Optionen" > "Sprache...", chooses English for
// the user interface in the language dialog and confirms; the main menu, the
// dialogs and the messages are English from then on.

#include "zub_journey_helpers.h"
#include "zub_program_fixture.h"

#include "app/widgets/zub_language_select.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class LanguageJourney : public TProgramTest
{
protected:
    // The text of the structure tree's top node on the catalogue page.
    QString TreeRootText() const
    {
        TMainPartsListPage *page = FirstPartsListPage(*window);
        if (page == nullptr)
            return QString();
        QAbstractItemModel *model = page->Tree()->TreeView()->model();
        return model->index(0, 0).data().toString();
    }

    // The captions of the main menu bar, in order.
    QStringList MenuCaptions() const
    {
        QStringList captions;
        for (QAction *action : window->findChild<QMenuBar *>()->actions()) {
            if (action->isVisible() && action->menu() != nullptr)
                captions.append(action->text());
        }
        return captions;
    }

    // Opens "Sprache..." of the options menu with the mouse; answer runs
    // inside the language dialog.
    void OpenLanguageDialog(std::function<void(TFormStdSpracheSelect &)> answer)
    {
        auto *bar = window->findChild<QMenuBar *>();
        auto *options = window->findChild<QMenu *>(u"Optionen1"_s);
        auto *item = window->findChild<QAction *>(u"Sprache1"_s);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(options, nullptr);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(
            bar, Qt::LeftButton, {}, bar->actionGeometry(options->menuAction()).center());
        Settle();
        ASSERT_TRUE(options->isVisible());
        ASSERT_TRUE(item->isVisible() && item->isEnabled());
        bool shown = false;
        WhenModal<TFormStdSpracheSelect>([&](TFormStdSpracheSelect &dialog) {
            shown = true;
            answer(dialog);
        });
        QTest::mouseClick(options, Qt::LeftButton, {}, options->actionGeometry(item).center());
        Settle();
        ASSERT_TRUE(shown) << "the language dialog did not open";
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    }
};

TEST_F(LanguageJourney, LanguageDialog_SwitchesTheInterfaceToEnglish)
{
    StartProgram();
    // the demo's order page is the quotation system, with its menu
    EXPECT_EQ(MenuCaptions(),
        QStringList({ u"&Datei"_s, u"&Ansicht"_s, u"D&rucken"_s, u"&Notizen"_s, u"Optionen"_s,
            u"Angebot-/Bestellsystem"_s, u"&Hilfe"_s }));
    EXPECT_TRUE(TreeRootText().contains(u"Maschine DM 200"_s)) << TreeRootText().toStdString();

    // the dialog offers both packs; the user picks English with the keyboard
    // in the interface language's box and confirms
    QStringList offered;
    OpenLanguageDialog([&](TFormStdSpracheSelect &dialog) {
        TLanguageCombo *combo = dialog.InterfacePicker->cbxSprache;
        offered = combo->Codes();
        combo->setFocus();
        for (int i = 0; i < combo->count() && combo->ActSprache() != u"EN"_s; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        dialog.grab().save(pictures + u"/language-dialog.png"_s, "PNG");
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    EXPECT_TRUE(offered.contains(u"DE"_s) && offered.contains(u"EN"_s))
        << offered.join(u',').toStdString();
    ASSERT_EQ(GetLanguage(), u"EN"_s);

    // the menus
    Settle();
    EXPECT_EQ(MenuCaptions(),
        QStringList({ u"&File"_s, u"&View"_s, u"P&rint"_s, u"&Notes"_s, u"Options"_s,
            u"Quotation/order system"_s, u"&Help"_s }));
    EXPECT_EQ(window->findChild<QAction *>(u"Menu_Exit"_s)->text(), u"E&xit"_s);
    EXPECT_EQ(window->findChild<QAction *>(u"Sprache1"_s)->text(), u"Language..."_s);
    EXPECT_EQ(window->ButtonHauptauswahl()->text(), u"&Main selection"_s);
    // the catalogue's texts: the dialog's catalogue language follows the
    // interface language
    EXPECT_TRUE(WaitUntil([&] { return TreeRootText().contains(u"Machine DM 200"_s); }))
        << TreeRootText().toStdString();
    // the messages
    EXPECT_EQ(TranslateW(u"!!Datei nicht gefunden:"_s), u"File not found:"_s);

    // a dialog opened now speaks English too; the user leaves it unchanged
    QString section;
    OpenLanguageDialog([&](TFormStdSpracheSelect &dialog) {
        section = dialog.pnlOberflaeche->title();
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btAbbrechen), Qt::LeftButton);
    });
    EXPECT_EQ(section, u"Interface language"_s);

    // the choice is the user's: the next start speaks English from the start
    window->close();
    window.reset();
    SetMainForm(nullptr);
    SetLanguage(u"DE"_s);
    StartProgram();
    EXPECT_EQ(GetLanguage(), u"EN"_s);
    EXPECT_EQ(MenuCaptions(),
        QStringList({ u"&File"_s, u"&View"_s, u"P&rint"_s, u"&Notes"_s, u"Options"_s,
            u"Quotation/order system"_s, u"&Help"_s }));
    SavePicture(u"language-english"_s);
}

} // namespace
