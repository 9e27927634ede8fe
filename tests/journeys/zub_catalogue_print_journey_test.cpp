// Printing the catalogue: on the catalogue page the user opens the print menu
// and chooses "Katalog drucken...". The dialog offers the current assembly
// with everything below it; the user keeps it, takes the default layout and
// clicks OK. The run shows its pages in the preview, from which the user
// writes a PDF file: every page headed and numbered, an outline entry per
// assembly.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "print/runs/widgets/zub_catalog_print_run.h"
#include "print/widgets/zub_preview_form.h"
#include "print/zub_preview_device.h"

#include "ui/zub_interaction.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class CataloguePrintJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        SetNonInteractive(true);
        TProgramTest::TearDown();
    }
};

TEST_F(CataloguePrintJourney, CurrentAssemblyWithTheDefaultLayoutThroughThePreviewIntoAPdf)
{
    StartProgram();
    TMainPartsListPage *page = FirstPartsListPage(*window);
    ASSERT_NE(page, nullptr);
    Settle();

    SetNonInteractive(false);
    const QString file = folder + u"/catalogue.pdf"_s;
    QStringList seen;
    int previewPages = 0;
    // the dialog: the current assembly is chosen, the data language
    // checked; the user looks, then clicks OK
    WhenModal<TFormCatalogPrint>([&](TFormCatalogPrint &dialog) {
        seen << (dialog.CurrentButton()->isChecked() ? u"current"_s : u"whole"_s);
        int checked = 0;
        for (int i = 0; i < dialog.LanguageList()->count(); ++i)
            checked += dialog.LanguageList()->item(i)->checkState() == Qt::Checked ? 1 : 0;
        seen << QString::number(checked) << dialog.LayoutCombo()->currentText();
        QDir().mkpath(QString::fromUtf8(ZUB_JOURNEY_PICTURES));
        dialog.grab().save(
            QString::fromUtf8(ZUB_JOURNEY_PICTURES) + u"/catalogue_print_dialog.png"_s);
        // the preview, once the run is done: the PDF button, the file's name
        auto *user = new QTimer(qApp);
        user->setInterval(20);
        QObject::connect(user, &QTimer::timeout, qApp, [&, user] {
            auto *preview = qobject_cast<TFormQKZubPreview *>(QApplication::activeModalWidget());
            if (preview == nullptr || !preview->isVisible())
                return;
            user->stop();
            user->deleteLater();
            previewPages = preview->Device().GetPageCount();
            WhenModal<QFileDialog>([file](QFileDialog &save) {
                auto *edit = save.findChild<QLineEdit *>(u"fileNameEdit"_s);
                auto *buttons = save.findChild<QDialogButtonBox *>();
                ASSERT_NE(edit, nullptr);
                ASSERT_NE(buttons, nullptr);
                edit->setFocus();
                edit->setText(file);
                QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
            });
            QTest::mouseClick(preview->findChild<QToolButton *>(u"btnPDF"_s), Qt::LeftButton);
            seen << (QFile::exists(file) ? u"written"_s : u"missing"_s);
            QDir().mkpath(QString::fromUtf8(ZUB_JOURNEY_PICTURES));
            preview->grab().toImage().save(
                QString::fromUtf8(ZUB_JOURNEY_PICTURES) + u"/catalogue_print_preview.png"_s, "PNG");
            QTest::mouseClick(preview->findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
        });
        user->start();
        QTest::mouseClick(dialog.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ChooseFromMenu(*window, u"MenuItemPrintMain"_s, u"MenuItemPrintCatalogue"_s);
    ASSERT_TRUE(WaitUntil([&] {
        return seen.size() == 4 && QApplication::activeModalWidget() == nullptr;
    })) << seen.join(u'|').toStdString();
    Settle();
    EXPECT_EQ(seen.mid(0, 3), QStringList({ u"current"_s, u"1"_s, u"Standardlayout"_s }));
    EXPECT_EQ(seen[3], u"written"_s);

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), previewPages);
    ASSERT_GT(pdf.pageCount(), 1);
    for (int p = 0; p < pdf.pageCount(); ++p) {
        const QString text = pdf.getAllText(p).text();
        EXPECT_TRUE(text.contains(u"Seite %1 von %2"_s.arg(p + 1).arg(pdf.pageCount())))
            << p << text.toStdString();
    }
    QPdfBookmarkModel outline;
    outline.setDocument(&pdf);
    EXPECT_GE(outline.rowCount(), 1) << "an outline entry for the assembly printed";
    SavePicture(u"catalogue_print"_s);
    pdf.close();
}

} // namespace
