// The dialog that edits one page of the search page list, as a real widget
// (offscreen): the types offered by version, an existing page keeping its
// type, a new type bringing its caption, OK without a type.

#include "search/widgets/zub_page_configuration_edit.h"
#include "search/zub_page_configuration.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/gui/zub_wide_gui.h"
#include "support/zub_test_files.h"
#include "controls/zub_sprach_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Writes a small project file into a new folder and opens it through a TZubConfigExe of its own,
// so no test sees another's settings. The two viewer languages give titles a second language to be
// completed. A failed open is only recorded by EXPECT_TRUE, because ASSERT_TRUE cannot be used in
// a function that returns a value.
std::unique_ptr<TZubConfigExe> OpenProject(const QString &version)
{
    const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
    {
        // The inner scope destroys the writing object before the same path is opened for reading
        // below.
        TZubConfigXMLFast project;
        project.OpenFile(path);
        project.BeginCache();
        project.WriteString(u"DATABASE\\Version"_s, version);
        project.WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
        project.EndCache();
    }
    auto config = std::make_unique<TZubConfigExe>();
    EXPECT_TRUE(config->OpenConfigFile(path, true));
    return config;
}

QStringList g_messages;
// Answers every message box with OK at once, so that no box waits for a user, and keeps the text
// for comparison.
int RecordMessage(QObject *, const QString &text, const QString &, int)
{
    g_messages.append(text);
    return IDOK;
}

TEST(PageConfigurationEdit, OffersTheAvailableTypesAndKeepsAnExistingType)
{
    const auto config = OpenProject(u"5.0"_s);
    TPageConfigurationEdit dialog(*config);
    QStringList names;
    for (int i = 0; i < dialog.cbxPageId->count(); ++i)
        names.append(dialog.cbxPageId->itemText(i));
    EXPECT_EQ(names,
        (QStringList { u"Teilesuche"_s, u"Dokumentensuche"_s, u"Schaltplansuche"_s,
            u"Kombinierte Suche"_s }));

    // An item that already has a PageId locks the type box; only its title can still be edited.
    TPageConfigurationItem item;
    item.PageId = u"Combined"_s;
    item.Title.SetText(u"DE"_s, u"Alles"_s);
    dialog.SetItem(&item);
    EXPECT_EQ(dialog.cbxPageId->currentText(), u"Kombinierte Suche"_s);
    EXPECT_FALSE(dialog.cbxPageId->isEnabled());
    EXPECT_EQ(dialog.EditTitle->Value().GetText(u"DE"_s), u"Alles"_s);
    EXPECT_TRUE(dialog.EditTitle->Value().HasLanguage(u"EN"_s)); // completed

    dialog.EditTitle->SetLanguageText(u"EN"_s, u"Everything"_s);
    EXPECT_TRUE(dialog.Confirm());
    EXPECT_EQ(item.PageId, u"Combined"_s);
    EXPECT_EQ(item.Title.GetText(u"EN"_s), u"Everything"_s);
}

// An item with an empty PageId counts as new: the type box stays enabled, and Confirm refuses
// until a type is chosen, leaving the item untouched.
TEST(PageConfigurationEdit, NewElementNeedsATypeAndTakesItsCaption)
{
    const auto config = OpenProject(u"6.1"_s);
    TPageConfigurationEdit dialog(*config);
    TPageConfigurationItem item;
    dialog.SetItem(&item);
    EXPECT_TRUE(dialog.cbxPageId->isEnabled());

    g_messages.clear();
    SetWideMessageBoxHandler(RecordMessage);
    EXPECT_FALSE(dialog.Confirm());
    EXPECT_EQ(g_messages, (QStringList { u"Das Feld darf nicht leer sein"_s }));
    EXPECT_TRUE(item.PageId.isEmpty());
    // The handler is global, so it is taken out again before other tests run.
    SetWideMessageBoxHandler(nullptr);

    dialog.cbxPageId->setCurrentIndex(dialog.cbxPageId->findText(u"Dokumentensuche"_s));
    EXPECT_EQ(dialog.EditTitle->Value().GetText(u"DE"_s), u"&Suche in der Dokumentation"_s);
    EXPECT_TRUE(dialog.Confirm());
    EXPECT_EQ(item.PageId, u"Documentation"_s);
}

TEST(PageConfigurationEdit, ListEditRunsTheRegisteredDialog)
{
    const auto config = OpenProject(u"6.1"_s);
    TPageConfigurationList list;
    list.Load(config.get(), u"DATABASE\\Suche\\AvailSearches"_s);
    RegisterSearchPageWidgets();
    auto *added = static_cast<TPageConfigurationItem *>(list.AddItem());
    // the user picks "Substitution" and confirms
    QTimer::singleShot(0, [] {
        // The timer is set before EditItem because that call returns only once the dialog has
        // closed. The dialog is created inside the call, so it has to be looked up among the
        // visible top-level widgets.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<TPageConfigurationEdit *>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            // The entry is found by its data value, not by its position or its translated caption.
            dialog->cbxPageId->setCurrentIndex(dialog->cbxPageId->findData(4));
            dialog->OKBtn->click();
        }
    });
    EXPECT_TRUE(list.EditItem(added, nullptr));
    EXPECT_EQ(added->PageId, u"Substitution"_s);
    // The item editor is static and would otherwise stay registered for later tests.
    TPageConfigurationList::SetItemEditor({});
}

} // namespace
