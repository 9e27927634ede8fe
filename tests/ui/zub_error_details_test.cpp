// The error details window offscreen: its lines in the interface language of
// the configuration it reaches, saving as 8-bit or Unicode text, and the way
// from the error list's message box through "Details..." to the window.

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_error_details.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_form_config.h"
#include "ui/zub_translate.h"

#include "dialog_driver.h"
#include "support/zub_test_clock.h"
#include "support/zub_test_files.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using zubtest::PushButtons;
using zubtest::WhenModalShown;

namespace
{

// The viewer language is FR, while the database and the documentation say DE. An entry marked FR
// can therefore have got its language only through the viewer setting.
class LanguageConfig : public IZubFormConfig
{
public:
    TZubConfig *AsZubConfig() override { return nullptr; }
    void BeginUpdate() override { }
    void EndUpdate() override { }
    bool HasConfigFile() override { return true; }
    bool ReadBool(const QString &, bool defaultValue) override { return defaultValue; }
    QString GetViewerLanguage() override { return viewer; }
    void SetViewerLanguage(const QString &code) override { viewer = code; }
    QString GetDataBaseSprache() override { return u"DE"_s; }
    QString GetDokuSprache() override { return u"DE"_s; }
    bool IsUnicodeLogFile() override { return unicode; }

    QString viewer = u"FR"_s;
    // The save test switches this while its window is open and gets the other encoding at the next
    // save, so the setting must be read at each save.
    bool unicode = false;
};

// A main window with the configuration, translation that marks the language,
// the wall clock set, dialogs shown.
class ErrorDetailsTest : public zubtest::TInteractiveDialogTest
{
protected:
    void SetUp() override
    {
        TInteractiveDialogTest::SetUp();
        // The configuration is set on the main form only. The details window has no configuration
        // of its own and reaches this one through its owner.
        main.SetConfig(&config);
        SetMainForm(&main);
        SetTextHook([](const QString &source, quint8) {
            return source.startsWith(u"!!"_s) ? GetLanguage() + u':' + source.mid(2) : source;
        });
        // The text is stored with its "!!" and translated only when the lines are built, so the
        // entries can be added before any language is chosen.
        list.AddError(u"!!Datei fehlt"_s);
        const QStringList details { u"a.tif"_s };
        list.AddWarning(u"Größe"_s, &details);
    }
    void TearDown() override
    {
        SetTextHook({});
        // The main form is a member of this fixture, so the global pointer to it has to be
        // withdrawn before the fixture is destroyed.
        SetMainForm(nullptr);
        // Undoes InstallWidgetErrorDisplay, which some of the tests call; for the others there is
        // nothing to undo.
        SetErrorCascadeDisplay(nullptr);
        TInteractiveDialogTest::TearDown();
    }

    // "Größe" carries no "!!" and stays untranslated even in a French line, while the name of its
    // kind is translated. Its detail follows after a space.
    const QStringList expectedLines {
        u"[FR:Fehler] 2024-03-01 08:05:09 | FR:Datei fehlt "_s,
        u"[FR:Warnung] 2024-03-01 08:05:09 | Größe a.tif "_s,
    };

    // The clock has to be set before SetUp fills the list, as the entries get their time when they
    // are added.
    zubtest::TManualNow clock { QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9)) };
    LanguageConfig config;
    TZubForm main;
    TQKErrorCascade list;
};

TEST_F(ErrorDetailsTest, Window_LinesInTheInterfaceLanguage_CaptionAndClose)
{
    QStringList lines;
    QString caption;
    QString filter;
    // The handler has to be in place before the window opens, because ShowCascadeDetails returns
    // only after the window is closed. What is needed later is copied into the locals, since the
    // window can't be asked afterwards.
    WhenModalShown([&](QWidget *shown) {
        auto *window = qobject_cast<TFormQKErrorDetails *>(shown);
        ASSERT_NE(window, nullptr);
        lines = window->Lines();
        caption = window->windowTitle();
        filter = window->SaveFilter();
        EXPECT_EQ(window->InitialFolder, u"/daten"_s);
        EXPECT_EQ(window->DefaultFileName, u"fehler.log"_s);
        EXPECT_EQ(window->parentWidget(), &main);
        // The click ends the modal window and lets ShowCascadeDetails return.
        window->ButtonPanel()->GetButton(btSchliessen)->click();
    });
    ShowCascadeDetails(list, u"/daten"_s, u"fehler.log"_s, u"Import"_s);
    EXPECT_EQ(lines, expectedLines);
    EXPECT_EQ(caption, u"Import"_s);
    // The filter is in DE, the current language of the translation, while the lines follow the FR
    // of the configuration.
    EXPECT_EQ(filter, u"DE:Log Datei (*.log)|*.log|DE:Alle Dateien(*.*)|*.*"_s);
}

TEST_F(ErrorDetailsTest, Window_OwnCaptionWithoutOne)
{
    QString caption;
    WhenModalShown([&](QWidget *shown) {
        caption = shown->windowTitle();
        static_cast<QDialog *>(shown)->reject();
    });
    // With an empty caption the window keeps its own title.
    ShowErrorDetails({ u"x"_s }, QString(), QString(), QString());
    EXPECT_EQ(caption, u"Fehlerdetails"_s);
}

TEST_F(ErrorDetailsTest, Save_AnsiOrUnicodeAsTheConfigurationSays)
{
    TFormQKErrorDetails window(&main);
    window.SetLines(expectedLines);
    const QString path = zubtest::NewFolder() + u"/fehler.log"_s;
    // Every line ends in CR LF, the last one too, in both encodings.
    const QString text = expectedLines.join(u"\r\n"_s) + u"\r\n"_s;

    window.SaveToFile(path);
    // The "ö" and "ß" of "Größe" take one byte each in code page 1252.
    EXPECT_EQ(zubtest::ReadBytes(path), WideToCp1252(text));

    config.unicode = true;
    window.SaveToFile(path);
    // Unicode means UTF-16 with the low byte first, introduced by the byte order mark FF FE. Each
    // code unit takes two bytes, hence size() * 2; the text is taken as it lies in memory, which
    // fits a little-endian machine.
    QByteArray unicode("\xFF\xFE");
    unicode.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    EXPECT_EQ(zubtest::ReadBytes(path), unicode);

    // A folder that does not exist: raised, nothing written.
    EXPECT_THROW(window.SaveToFile(path + u"/nein/x.log"_s), QKException);
}

TEST_F(ErrorDetailsTest, Show_DetailsButtonOpensTheWindow)
{
    InstallWidgetErrorDisplay();
    QStringList boxButtons;
    QStringList lines;
    WhenModalShown([&](QWidget *box) {
        for (QPushButton *button : PushButtons(box))
            boxButtons.append(button->text());
        // The second handler is registered from within the first and before the click, because the
        // click leads to the details window while Show is still running. Registered after Show it
        // would come too late.
        WhenModalShown([&](QWidget *shown) {
            lines = static_cast<TFormQKErrorDetails *>(shown)->Lines();
            static_cast<QDialog *>(shown)->reject();
        });
        // The buttons come in the order Details, OK, as compared below, so first() opens the
        // details and last() in the next test closes the box.
        PushButtons(box).first()->click();
    });
    list.Show(u"Import fehlgeschlagen"_s, nullptr, QString(), QString(), QString(), 1);
    EXPECT_EQ(boxButtons, (QStringList { u"DE:Details..."_s, u"DE:OK"_s }));
    EXPECT_EQ(lines, expectedLines);
}

TEST_F(ErrorDetailsTest, Show_OkOpensNothing)
{
    InstallWidgetErrorDisplay();
    int modalShown = 0;
    WhenModalShown([&](QWidget *box) {
        ++modalShown;
        PushButtons(box).last()->click();
    });
    list.Show(u"Import fehlgeschlagen"_s, nullptr, QString(), QString(), QString(), 1);
    EXPECT_EQ(modalShown, 1);
    // Show has returned by now, so a window that was still open would be found here.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ErrorDetailsTest, NotInteractive_EntriesGoToTheLog)
{
    // No handler waits for a dialog in this test: message and entries must reach the log without
    // anyone pressing a button.
    SetNonInteractive(true);
    InstallWidgetErrorDisplay();
    zubtest::TUiLogCapture capture;
    list.Show(u"Import fehlgeschlagen"_s, nullptr, QString(), QString(), QString(), 1);
    const QString all = capture.Lines.join(u'\n');
    EXPECT_TRUE(all.contains(u"Import fehlgeschlagen"_s)) << all.toStdString();
    // The entry is logged together with its detail, not just by its message.
    EXPECT_TRUE(all.contains(u"Größe a.tif"_s)) << all.toStdString();
}

} // namespace
