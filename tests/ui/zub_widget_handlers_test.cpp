// The start-up wiring of the widgets side: after InstallWidgetHandlers the
// questions and messages of the lower libraries reach the program's message
// boxes. In non-interactive mode a box shows nothing and logs its title and
// text in the ui category; that line is what the tests look for.

#include "ui/widgets/zub_widget_handlers.h"

#include "foundation/gui/zub_open_document.h"
#include "foundation/gui/zub_wide_gui.h"
#include "ui/widgets/zub_file_selection.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/zub_interaction.h"

#include "dialog_driver.h"
#include "support/zub_test_support.h"

#include <QFile>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace
{

class WidgetHandlers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetNonInteractive(true);
        SetApplicationTitle(u"Katalog"_s);
    }
    void TearDown() override
    {
        SetMessageSink(nullptr);
        SetWideMessageBoxHandler(nullptr);
        SetOpenExecutableQuestion({});
        SetFileSelectionMessageBox({});
        ResetInteractionMode();
    }

    // The one logged box whose line holds the text; empty when there is none
    // or more than one.
    QString BoxWith(const QString &text) const
    {
        const QStringList found = m_log.Lines.filter(text);
        return found.size() == 1 ? found.first() : QString();
    }

    zubtest::TUiLogCapture m_log;
};

} // namespace

TEST_F(WidgetHandlers, BeforeInstalling_NothingReachesTheMessageBoxes)
{
    EXPECT_EQ(AskUser(u"Ersetzen?"_s, mtConfirmation, mbYesNoCancel, mbYes), mrYes);
    EXPECT_EQ(WideMessageBox(nullptr, u"Nochmal?"_s, u"Laden"_s, MB_RETRYCANCEL), IDRETRY);
    // The default sink logs without the title of the message boxes.
    EXPECT_TRUE(m_log.Lines.filter(u"Katalog: "_s).isEmpty())
        << m_log.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(m_log.Lines.filter(u"Laden: "_s).isEmpty());
}

TEST_F(WidgetHandlers, AfterInstalling_EveryHookShowsAMessageBox)
{
    InstallWidgetHandlers();

    // The message sink of code without windows.
    EXPECT_EQ(AskUser(u"Ersetzen?"_s, mtConfirmation, mbYesNoCancel, mbYes), mrYes);
    EXPECT_FALSE(BoxWith(u"Katalog: Ersetzen? -> answer 6"_s).isEmpty())
        << m_log.Lines.join(u'\n').toStdString();

    // The Windows-style box of the wide-string routines: its caption, its
    // default button (the second of Yes and No).
    QWidget owner;
    EXPECT_EQ(WideMessageBox(&owner, u"Wirklich löschen?"_s, u"Löschen"_s,
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
        IDNO);
    EXPECT_FALSE(BoxWith(u"Löschen: Wirklich löschen? -> answer 7"_s).isEmpty());
    EXPECT_EQ(WideMessageBox(nullptr, u"Fertig"_s, QString(), MB_OK), IDOK);
    EXPECT_FALSE(BoxWith(u"Katalog: Fertig -> answer 1"_s).isEmpty());

    // The question before a document that could run as a program: asked,
    // and without the user the answer is no.
    const QString program = zubtest::ScratchDir() + u"/setup.sh"_s;
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFile::ExeOwner));
    EXPECT_FALSE(OpenDocument(program));
    const QString question = BoxWith(program);
    EXPECT_TRUE(question.contains(u"kann ein Programm starten"_s)) << question.toStdString();
    EXPECT_TRUE(question.endsWith(u"-> answer 7"_s)) << question.toStdString();

    // The file-selection check: the heading alone, and with the missing names.
    TQKMultiFileEdit edit;
    EXPECT_FALSE(CheckFileSelection(&edit, true));
    EXPECT_FALSE(BoxWith(u"Katalog: Bitte wählen Sie mindestens eine Datei aus!"_s).isEmpty());
    const QString missing = zubtest::ScratchDir() + u"/fehlt.xls"_s;
    edit.SetFiles({ missing });
    EXPECT_FALSE(CheckFileSelection(&edit, true));
    const QString list = BoxWith(u"Datei nicht gefunden:"_s);
    EXPECT_TRUE(list.contains(missing)) << list.toStdString();
}
