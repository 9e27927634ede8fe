// The save dialog of the PDF output, as the user meets it: the first time in
// the user's documents folder, after that in the folder the last file went
// to (a real file dialog, offscreen).

#include "print/widgets/zub_engine_output_ui.h"
#include "print/zub_engine_routing.h"
#include "ui/zub_interaction.h"

#include "support/zub_test_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// Asks for a PDF file's name; the user sees the dialog's folder and answers
// with the file given.
QString AskForPdf(IEngineOutputUi &ui, const QString &answer, QString &folderShown)
{
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        user.stop();
        folderShown = dialog->directory().absolutePath();
        auto *edit = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(buttons, nullptr);
        edit->setText(answer);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    user.start();
    return ui.AskSaveFile(nullptr, u"Katalog.pdf"_s, u"PDF (*.pdf)|*.pdf"_s, u"pdf"_s);
}

TEST(EngineOutputUi, PdfSaveDialog_OpensInTheDocumentsFolderThenInTheLastOneUsed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString other = folder.path() + u"/Ausgaben"_s;
    ASSERT_TRUE(QDir().mkpath(other));
    SetNonInteractive(false);
    std::unique_ptr<IEngineOutputUi> ui = CreateEngineOutputUi();

    QString shown;
    EXPECT_EQ(AskForPdf(*ui, other + u"/erste.pdf"_s, shown), other + u"/erste.pdf"_s);
    EXPECT_EQ(QDir(shown).canonicalPath(), QDir(documents).canonicalPath());

    EXPECT_EQ(AskForPdf(*ui, u"zweite.pdf"_s, shown), other + u"/zweite.pdf"_s);
    EXPECT_EQ(QDir(shown).canonicalPath(), QDir(other).canonicalPath());
    ResetInteractionMode();
}

} // namespace
