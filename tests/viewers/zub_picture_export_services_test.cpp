// The picture save dialog on QFileDialog, driven without showing it: what it
// offers, the file name following the chosen filter, the confirmed result;
// and what the registration installs.

#include "viewers/widgets/zub_picture_export_services.h"

#include "viewers/zub_drawing_file_converter.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QFileDialog>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Prepare connects the picture to the dialog, so a later filterSelected signal updates FilterIndex
// and runs the type change handler.
TEST(QtPictureSaveDialog, OffersTheFiltersAndFollowsTheChosenOne)
{
    const QString folder = zubtest::NewFolder();
    TQtPictureSaveDialog picture;
    QString filter;
    BuildSaveFilter(u"png"_s, filter);
    picture.SetTitle(u"Speichern"_s);
    picture.SetFilter(filter);
    picture.SetFilterIndex(FilterIndexForExt(u"png"_s));
    picture.SetDefaultExt(u"png"_s);
    picture.SetFileName(folder + u"/Blatt_2.png"_s);
    // The handler keeps only the base name and drops the folder: with filter index 4, Blatt_2.png
    // in the scratch folder becomes a bare Blatt_2.jpg.
    picture.SetTypeChangeHandler([&picture] {
        QString ext;
        TargetExtForFilter(u"png"_s, picture.FilterIndex(), ext);
        picture.SetFileName(QFileInfo(picture.FileName()).completeBaseName() + u'.' + ext);
    });

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    picture.Prepare(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Speichern"_s);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    ASSERT_EQ(dialog.nameFilters().size(), 4);
    // Filter indexes count from 1 but nameFilters counts from 0, so the png filter is entry 1 here
    // and FilterIndex 4 further down is entry 3.
    EXPECT_EQ(dialog.selectedNameFilter(), dialog.nameFilters().at(1));
    EXPECT_EQ(dialog.defaultSuffix(), u"png"_s);
    EXPECT_EQ(QFileInfo(picture.FileName()).fileName(), u"Blatt_2.png"_s);

    // the user picks the JPEG filter
    dialog.selectNameFilter(dialog.nameFilters().at(3));
    // selectNameFilter does not emit filterSelected, which Qt sends only for a choice made by the
    // user, so the test emits it by hand.
    Q_EMIT dialog.filterSelected(dialog.nameFilters().at(3));
    EXPECT_EQ(picture.FilterIndex(), 4);
    EXPECT_EQ(QFileInfo(picture.FileName()).fileName(), u"Blatt_2.jpg"_s);

    picture.Accept(dialog);
    EXPECT_EQ(picture.FilterIndex(), 4);
    EXPECT_EQ(QFileInfo(picture.FileName()).fileName(), u"Blatt_2.jpg"_s);
    // The handler left a bare file name, so the folder has to come back through Accept.
    EXPECT_TRUE(QFileInfo(picture.FileName()).isAbsolute());
}

TEST(QtPictureSaveDialog, NothingIsShownWithoutAUser)
{
    TQtPictureSaveDialog picture;
    picture.SetFileName(u"name.png"_s);
    // An Execute that returns false must leave the given file name as it was.
    EXPECT_FALSE(picture.Execute());
    EXPECT_EQ(picture.FileName(), u"name.png"_s);
}

TEST(PictureExportServices, RegistrationInstallsTheDialogAndTheRenderer)
{
    SetPictureSaveDialogFactory({});
    // dynamic_cast gives null for an empty pointer as well as for another dialog type, so the
    // check holds for either result of the emptied factory.
    EXPECT_EQ(dynamic_cast<TQtPictureSaveDialog *>(CreatePictureSaveDialog().get()), nullptr);
    RegisterPictureExportServices();
    EXPECT_NE(dynamic_cast<TQtPictureSaveDialog *>(CreatePictureSaveDialog().get()), nullptr);

    // the SVG viewer is not registered here: rendering fails with the
    // converter's message instead of crashing
    const QString folder = zubtest::NewFolder();
    const QString svg = folder + u"/drawing.svg"_s;
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    file.close();
    TDrawingFileConverter converter;
    QString out;
    double scale = 0;
    EXPECT_FALSE(converter.Convert(svg, u"svg"_s, out, scale, true, 0, u"png"_s, u"r"_s, folder));
    ASSERT_EQ(converter.Errors.Count(), 1);
    EXPECT_EQ(
        converter.Errors.Items(0).Message, u"!!Format kann nicht nach bmp konvertiert werden."_s);
    // A failed conversion must not leave a partial output file beside the source.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { u"drawing.svg"_s });
    // Factory and renderer outlive the test because they are not held by a local object, so both
    // are emptied again to keep other tests independent.
    SetPictureSaveDialogFactory({});
    TDrawingFileConverter::SetBitmapRenderer({});
}

} // namespace
