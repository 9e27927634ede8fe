// The icon table editor, the icon record dialog and the dialog of
// additional-pictures fields in a real H2 catalogue (version 6.1, built by the
// structure update), offscreen.

#include "authoring/widgets/zub_edit_icons.h"
#include "authoring/widgets/zub_edit_picture_field.h"
#include "authoring/widgets/zub_picture_panel.h"
#include "authoring/widgets/zub_record_edit_dialog.h"
#include "authoring/zub_icon.h"
#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "dialog_driver.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "controls/zub_edit_controls.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Drives the icon dialogs as a user would, with no one at the screen. A modal call blocks until
// its dialog closes, so a test first registers a callback with WhenModalShown, which fills in and
// closes the dialog, and then checks the result after the call returns. The sink answers message
// boxes and keeps their texts. The fixture builds the project and database and hands them to the
// forms through host. Stored pictures are recognised by their colour, read back with a separate
// icon record.
class TSilentSink : public IQKMessageSink
{
public:
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons buttons,
        TMsgDlgBtn defaultButton) override
    {
        Texts.append(text);
        return NonInteractiveMessageAnswer(buttons, defaultButton);
    }
    // Message texts in order of arrival; tests print them when a save did not happen, since they
    // may hold the reason.
    QStringList Texts;
};

class IconFormsH2 : public testing::Test
{
protected:
    // The Java machine H2 runs in is set up once for the suite, before a database is opened.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        // Set before the project and database are opened, so messages from those steps get an
        // answer too.
        SetMessageSink(&sink);
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            // The block ends the life of the project writer before config opens the same file.
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path());
            project.EndCache();
        }
        ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        // Only these tables are built. A test that uses another table has to add it here.
        const QStringList tables { u"SPRACHE"_s, u"KEYVALUE"_s, u"ICONS"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0))
            << errors.join(u'\n').toStdString();
        vis.Init(&config, &dbs);
        // The forms are created with host and reach configuration, database and catalogue object
        // through it.
        host.SetConfig(&config);
        host.SetDbs(&dbs);
        host.SetVisObject(&vis);
    }

    void TearDown() override
    {
        // The order matters: the change handler refers to the form and goes first, then the form
        // while the database is still connected. The sink is a member of the fixture, so it must
        // be unset before it is destroyed.
        dbs.SetOnChange(nullptr);
        form.reset();
        SetMessageSink(nullptr);
        // A test that stopped early may leave transactions open, even nested ones, so this repeats
        // until the level is zero.
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    QString Png(const QString &name, const QColor &color)
    {
        // A picture of one colour in a lossless format, so a single pixel read back later can be
        // compared exactly.
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(color);
        const QString path = m_tmp.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    void StoreIcon(const QString &name, const QColor &color)
    {
        TZubIcon icon;
        icon.InitNew(dbs);
        icon.SetFieldValue(u"ICONS"_s, u"I_ICON"_s, name);
        icon.SetPictureFile(dbs, Png(name + u".png"_s, color), false);
        icon.Insert(dbs, nullptr);
    }

    // Loads a new record, so the colour comes from the database and not from an open dialog.
    // Without a readable picture the result is an invalid colour, which equals none of the
    // expected ones.
    QColor StoredColour(const QString &name)
    {
        TZubIcon icon;
        icon.LoadByKeyValues(dbs, { name });
        const QString file = icon.GetPictureFile(dbs, false);
        const QImage image(file);
        return image.isNull() ? QColor() : image.pixelColor(1, 1);
    }

    // Replaces the form of an earlier call, so a reference returned before is no longer valid
    // afterwards.
    TFormEditIcons &Form()
    {
        form = std::make_unique<TFormEditIcons>(&host);
        form->SetActive(true);
        // Passes database changes on to the form, which is how its grid learns of saved icons. The
        // key values may be null and then become an empty list.
        dbs.SetOnChange([this](quint8 kind, const QString &table, const QStringList *keyValues,
                            const QStringList *, const TZubRecord *record) {
            if (form)
                form->DatabaseNotification(
                    kind, table, &dbs, keyValues ? *keyValues : QStringList(), record);
        });
        return *form;
    }

    static void SetKey(TFormRecordEditIcons *dialog, const QString &name)
    {
        const int key = dialog->RecordDialog->Controls.IndexOfField(u"I_ICON"_s);
        // A missing field gives a negative index, which must not reach the editors. The assertion
        // leaves only this helper; the caller goes on.
        ASSERT_GE(key, 0);
        EditControlSetValue(dialog->RecordDialog->Controls.Editors[key], name);
    }

    // Members are destroyed from the bottom up, so the form goes before host, database and
    // configuration, and the folder goes last.
    QTemporaryDir m_tmp;
    TSilentSink sink;
    TZubConfigExe config;
    TZubDbsExe dbs;
    TVisObject vis;
    TZubForm host;
    std::unique_ptr<TFormEditIcons> form;
};

TEST_F(IconFormsH2, ExportNeedsASelectionAndEscapeCloses)
{
    StoreIcon(u"A"_s, Qt::red);
    StoreIcon(u"B"_s, Qt::blue);
    TFormEditIcons &icons = Form();
    ASSERT_EQ(icons.Grid->Model->rowCount(), 2);
    // Starts without a selection, so that the new command has to come up disabled.
    icons.Grid->Grid->clearSelection();
    icons.AddExportCommand();
    EXPECT_TRUE(icons.Grid->PopupGrid->actions().contains(icons.miExport));
    EXPECT_FALSE(icons.miExport->isEnabled());
    icons.Grid->SelectRowIndex(1);
    // Called directly, so the check does not depend on when the grid reports the selection.
    icons.SelectionChanged(icons.Grid);
    EXPECT_TRUE(icons.miExport->isEnabled());
    QStringList names;
    icons.SelectedIconNames(names);
    EXPECT_EQ(names, QStringList({ u"B"_s }));

    // the picture column shows the icon, or says it cannot
    bool wantsHtml = false;
    const QString cell = icons.Grid->CellText(0, 0, &wantsHtml);
    EXPECT_FALSE(cell.isEmpty());

    icons.show();
    // Without this check the test would also pass for a window that was not shown at all.
    ASSERT_TRUE(icons.isVisible());
    QTest::keyClick(&icons, Qt::Key_Escape);
    EXPECT_FALSE(icons.isVisible());
}

TEST_F(IconFormsH2, SaveAndMoreCreatesSeveralIconsEachWithEmptyPanels)
{
    TFormEditIcons &icons = Form();
    const QString red = Png(u"red.png"_s, Qt::red);
    // Filled inside the dialog and compared after it closes. A callback that stops early leaves
    // fewer than three entries and fails the comparison.
    QList<bool> emptyAtStart;
    zubtest::WhenModalShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<TFormRecordEditIcons *>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->RecordDialog->ButtonSaveAndMore->isHidden());
        for (const QString &name : { u"N1"_s, u"N2"_s }) {
            emptyAtStart.append(!dialog->PicturePanel->HasPicture());
            SetKey(dialog, name);
            ASSERT_TRUE(dialog->PicturePanel->LoadPictureFromSource(red));
            // Saves and keeps the dialog open for the next icon. Its picture panel is emptied, so
            // the loop has to load the picture again for N2.
            dialog->RecordDialog->SaveAndMoreClick();
        }
        emptyAtStart.append(!dialog->PicturePanel->HasPicture());
        SetKey(dialog, u"N3"_s);
        ASSERT_TRUE(dialog->PicturePanel->LoadPictureFromSource(red));
        dialog->RecordDialog->OkClick();
    });
    icons.NewIcon();
    EXPECT_EQ(emptyAtStart, QList<bool>({ true, true, true }));
    EXPECT_TRUE(icons.Modified) << sink.Texts.join(u'|').toStdString();
    for (const QString &name : { u"N1"_s, u"N2"_s, u"N3"_s })
        EXPECT_EQ(StoredColour(name), QColor(Qt::red)) << name.toStdString();
    // Lets waiting events run first, so a delayed refresh of the grid is included in the count.
    QApplication::processEvents();
    EXPECT_EQ(icons.Grid->Model->rowCount(), 3);
}

TEST_F(IconFormsH2, ChangingOnlyThePictureIsAChange)
{
    StoreIcon(u"P"_s, Qt::red);
    TFormEditIcons &icons = Form();
    icons.Grid->SelectRowIndex(0);

    // OK without a change writes nothing
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormRecordEditIcons *>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->PicturePanel->HasPicture());
        dialog->RecordDialog->OkClick();
    });
    icons.EditIcon();
    // Also the starting point for the second half: the flag is still false, so a true below comes
    // from the new picture.
    EXPECT_FALSE(icons.Modified);

    const QString blue = Png(u"blue.png"_s, Qt::blue);
    zubtest::WhenModalShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<TFormRecordEditIcons *>(shown);
        ASSERT_NE(dialog, nullptr);
        // The key and the other fields stay as loaded; the picture is the sole difference.
        ASSERT_TRUE(dialog->PicturePanel->LoadPictureFromSource(blue));
        dialog->RecordDialog->OkClick();
    });
    icons.EditIcon();
    EXPECT_TRUE(icons.Modified) << sink.Texts.join(u'|').toStdString();
    EXPECT_EQ(StoredColour(u"P"_s), QColor(Qt::blue));
}

TEST_F(IconFormsH2, FieldDialogReadsSemicolonsAndConfirmsCommaText)
{
    StoreIcon(u"c"_s, Qt::green);
    QString value;
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormEditPictureField *>(shown);
        ASSERT_NE(dialog, nullptr);
        QStringList names;
        dialog->GetNames(names);
        // Comma and semicolon both separate names when reading.
        EXPECT_EQ(names, QStringList({ u"a"_s, u"b"_s, u"c"_s }));
        // The table lists the stored icons, here just "c". The names "a" and "b" have no icon and
        // still stay in the field.
        EXPECT_EQ(dialog->IconEditor->Grid->Model->rowCount(), 1);
        dialog->accept();
    });
    EXPECT_TRUE(EditPictureFieldValue(&host, u"MAT"_s, u"M_PICS"_s, u"a,b;c"_s, value));
    EXPECT_EQ(value, u"a,b,c"_s);

    // adding takes the icons selected in the table; Cancel gives nothing
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormEditPictureField *>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->IconEditor->Grid->SelectRowIndex(0);
        // Called directly so that the Add button reflects the row just selected.
        dialog->PictureList->UpdateButtons();
        EXPECT_TRUE(dialog->PictureList->ButtonAdd->isEnabled());
        dialog->PictureList->ButtonAdd->click();
        QStringList names;
        dialog->GetNames(names);
        EXPECT_EQ(names, QStringList({ u"a"_s, u"c"_s }));
        dialog->reject();
    });
    EXPECT_FALSE(EditPictureFieldValue(&host, u"MAT"_s, u"M_PICS"_s, u"a"_s, value));
    // The variable still held "a,b,c" from the first dialog, so being empty now shows that Cancel
    // clears it.
    EXPECT_TRUE(value.isEmpty());
}

} // namespace
