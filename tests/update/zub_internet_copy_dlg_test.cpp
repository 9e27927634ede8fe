// The transfer progress dialog (offscreen): file and host, download and
// upload mode, the bar or the busy indicator, the amount text, the cancel
// question; and the dialog a real transfer shows through the registered
// factory, cancelled with its button.

#include "update/widgets/zub_internet_copy_dlg.h"
#include "update/widgets/zub_update_services.h"
#include "update/zub_web_copy.h"

#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/zub_interaction.h"

#include "update_http_server.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace
{

// Stands in for the user's answer to the cancel question.
class TAnswer : public IQKMessageSink
{
public:
    explicit TAnswer(int answer)
        : m_answer(answer)
    {
        SetMessageSink(this);
    }
    ~TAnswer() override { SetMessageSink(nullptr); }
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        questions.append(text);
        return m_answer;
    }
    QStringList questions;

private:
    int m_answer;
};

TEST(InternetCopyDlg, FileHostAndModes)
{
    TQKInternetCopyDlg dialog;
    dialog.ShowDisplay();
    dialog.SetMode(tmDownload);
    dialog.ShowFileAndHost(u"https://updates.example/katalog/update_7.zip"_s);
    EXPECT_EQ(dialog.LabelFileName->text(), u"update_7.zip wird geladen von updates.example"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Download..."_s);
    EXPECT_FALSE(dialog.RateLabel->isHidden());

    dialog.SetMode(tmUpload);
    dialog.ShowFileAndHost(u"/srv/updates/report.txt"_s);
    EXPECT_EQ(dialog.LabelFileName->text(), u"report.txt wird gesendet an "_s) << "no host";
    EXPECT_EQ(dialog.windowTitle(), u"Upload..."_s);
    EXPECT_TRUE(dialog.RateLabel->isHidden());
    EXPECT_TRUE(dialog.RateText->isHidden());

    dialog.UpdateProgress(40, 100, 0);
    EXPECT_EQ(dialog.SizeLabel->text(), u"40.00 Prozent von 100.00 Prozent"_s);
    EXPECT_FALSE(dialog.ProgressCtrl->isHidden());
    EXPECT_TRUE(dialog.Bar2->isHidden());
    EXPECT_EQ(dialog.ProgressCtrl->Position(), 40);

    dialog.SetMode(tmDownload);
    dialog.UpdateProgress(2048, 0, 1024);
    dialog.UpdateTimer();
    EXPECT_TRUE(dialog.ProgressCtrl->isHidden()) << "size unknown";
    EXPECT_FALSE(dialog.Bar2->isHidden());
    EXPECT_EQ(dialog.SizeLabel->text(), u"2.05 kB"_s);
    EXPECT_EQ(dialog.RateLabel->text(), u"1024.00 Byte/sec"_s);
}

// Counts the requests to bring the watched window to the front.
class TRaised : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            ++count;
        return false;
    }
};

TEST(InternetCopyDlg, EveryProgressBringsTheDialogToTheFront)
{
    TQKInternetCopyDlg dialog;
    dialog.ShowDisplay();
    TRaised raised;
    dialog.installEventFilter(&raised);
    dialog.UpdateProgress(10, 100, 0);
    dialog.UpdateProgress(20, 100, 0);
    EXPECT_EQ(raised.count, 2);
}

TEST(InternetCopyDlg, CancelAsksOnlyWithACallback)
{
    TAnswer answer(mrYes);
    TQKInternetCopyDlg dialog;
    dialog.ButtonPanelClickAbbrechen(nullptr);
    EXPECT_TRUE(answer.questions.isEmpty()) << "nothing to cancel";

    int cancels = 0;
    dialog.SetCancelCallback([&] { ++cancels; });
    dialog.ButtonPanel->GetButton(btAbbrechen)->click();
    EXPECT_EQ(answer.questions, (QStringList { u"Wollen Sie den Download wirklich abbrechen?"_s }));
    EXPECT_EQ(cancels, 1);
}

TEST(InternetCopyDlg, TransferShowsTheDialogAndItsCancelEndsTheRun)
{
    RegisterUpdateServices();
    TAnswer answer(mrYes);
    updatetest::THttpTestServer server({ { "/big.bin", QByteArray(400000, 'z') } });
    const QString local = zubtest::NewFolder();
    TQKebCopy engine;
    bool cancelClicked = false;
    QList<int> done;
    engine.OnCancelClick = [&] { cancelClicked = true; };
    engine.OnFileDone = [&](int index) { done.append(index); };
    bool dialogShown = false;
    engine.OnProgress = [&](bool &, int position, int, const QString &, int) {
        // the user presses the dialog's cancel button while the file arrives
        if (position == 0)
            return;
        bool shown = false;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<TQKInternetCopyDlg *>(window);
                dialog && dialog->isVisible()) {
                shown = true;
                dialog->ButtonPanel->GetButton(btAbbrechen)->click();
            }
        }
        // without a dialog to press the run ends here, not after the slow files
        if (!shown)
            engine.Cancel();
        dialogShown = dialogShown || shown;
    };
    for (int i = 0; i < 2; ++i) {
        TQKebCopyItem &item = engine.Items.Add();
        item.ConnectionConfigType = umDownload;
        item.URL = server.Url(u"/slow/big.bin"_s);
        item.TargetDir = local;
    }
    engine.Execute();
    SetInternetCopyDisplayFactory({});
    EXPECT_TRUE(dialogShown) << "the transfer shows its dialog";
    EXPECT_TRUE(cancelClicked);
    EXPECT_TRUE(engine.Cancelled());
    EXPECT_TRUE(done.isEmpty());
    EXPECT_EQ(server.Requests().size(), 1) << "no further item";
    EXPECT_EQ(answer.questions.size(), 1);
}

} // namespace
