// The notes archive from the main window's notes menu: the user exports
// every note into a zip file of his choice, the notes are gone from the
// catalogue (as on another installation), and the import of the archive
// brings them back.

#include "zub_journey_helpers.h"
#include "zub_user_stand_in.h"

#include "catalogue/zub_dbs_base.h"
#include "ui/zub_interaction.h"

#include "support/zub_test_files.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class NotesArchiveJourney : public TProgramTest
{
protected:
    // The user in front of the program: writes the file name into the file
    // dialog and clicks its accept button, then confirms every box with its
    // default button.
    void UserChoosing(const QString &fileName)
    {
        user.reset();
        WhenModal<QFileDialog>([this, fileName](QFileDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
            auto *buttons = dialog.findChild<QDialogButtonBox *>();
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(buttons, nullptr);
            // the name as pasted, so that no completion list gets in the way
            edit->setFocus();
            edit->setText(fileName);
            QPushButton *accept = buttons->button(dialog.acceptMode() == QFileDialog::AcceptSave
                    ? QDialogButtonBox::Save
                    : QDialogButtonBox::Open);
            ASSERT_NE(accept, nullptr);
            ASSERT_TRUE(accept->isEnabled());
            user = std::make_unique<TUserStandIn>();
            QTest::mouseClick(accept, Qt::LeftButton);
        });
    }

    // Waits until the user saw a box with the text.
    bool SawBox(const QString &text)
    {
        return WaitUntil([&] {
            return user && !user->SeenWith(text).isEmpty()
                && QApplication::activeModalWidget() == nullptr;
        });
    }

    std::unique_ptr<TUserStandIn> user;
};

TEST_F(NotesArchiveJourney, ExportThenImport_BringsTheNotesBack)
{
    StartProgram();
    TZubDbsBase *database = window->GetDbs();
    ASSERT_NE(database, nullptr);
    const int notes = database->GetRecordCount(u"NOTIZ"_s);
    ASSERT_GT(notes, 0);
    const QString archive = folder + u"/Notes.zip"_s;

    SetNonInteractive(false);
    UserChoosing(archive);
    ChooseFromMenu(*window, u"MenuNotizen"_s, u"MenuItemExportNotes"_s);
    ASSERT_TRUE(SawBox(u"Notizen wurden exportiert."_s));
    EXPECT_FALSE(user->SeenWith(QString::number(notes) + u" Notizen"_s).isEmpty())
        << user->Seen().join(u'\n').toStdString();
    SetNonInteractive(true);
    ASSERT_TRUE(QFileInfo::exists(archive));
    EXPECT_EQ(RunTool(u"unzip"_s, { u"-t"_s, archive }), 0);

    // the notes are gone, as on another installation
    database->DeleteAllRecords(u"NOTIZ"_s);
    ASSERT_EQ(database->GetRecordCount(u"NOTIZ"_s), 0);

    SetNonInteractive(false);
    UserChoosing(archive);
    ChooseFromMenu(*window, u"MenuNotizen"_s, u"MenuItemImportNotes"_s);
    ASSERT_TRUE(SawBox(u"Notizen wurden importiert"_s));
    SetNonInteractive(true);
    Settle();
    EXPECT_EQ(database->GetRecordCount(u"NOTIZ"_s), notes);
    SavePicture(u"notes_archive"_s);
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}

} // namespace
