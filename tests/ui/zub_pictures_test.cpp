/*
 * Checks the named pictures, a theme file that replaces some of them, the logos and the image
 * lists filled from the pictures. The name table and the size map at the top state what the
 * built-in set must hold, with 16 × 16 as the size where the map has no entry. A shared list
 * without a theme serves as the reference, and tests that change pictures through a list object
 * build their own list, so the reference stays as it was loaded. The free functions take no list;
 * they share state across calls, so a picture replaced through them can still be seen by a later
 * test.
 */
#include "ui/zub_pictures.h"
#include "ui/zub_pictures_image_list.h"

#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <iterator>
#include <map>

using namespace Qt::StringLiterals;

namespace
{

// Every picture of the image module, in the order of its groups.
const char *const kAllNames[] = {
    "imgFocus",
    "imgHideSelected",
    "imgSemiTrans",
    "img2DView",
    "img3DView",
    "imgPan",
    "imgAnimPlay",
    "imgAnimBack",
    "imgAnimStop",
    "imgAnimPause",
    "imgPanZoomPlus",
    "imgPanZoomMinus",
    "imgPanMouseZoom",
    "imgPanOriginalSize",
    "imgPanExpand",
    "imgPanCollaps",
    "imgZoomMinus",
    "imgZoomPlus",
    "imgShowAllParts",
    "ImgDetailWindow",
    "imgDrawingsNextLevel",
    "imgBauteil",
    "imgBaugruppe",
    "imgUpdate",
    "imgDokuNone",
    "ImgDoku",
    "ImgBauteilDefault",
    "ImgBaugruppeDefault",
    "imgFolderClose",
    "imgFolderOpen",
    "imgBookClose",
    "imgBookCloseWithLeaf",
    "imgBookOpenWithLeaf",
    "imgBookOpen",
    "imgRTF",
    "imgBookLeaf",
    "imgBookOpenWithLeaf_Alternative",
    "imgBookOpen_Alternative",
    "imgBookCloseWithLeaf_Alternative",
    "imgBookClose_Alternative",
    "imgTransferOutgoing",
    "imgTransferIncoming",
    "imgDefaults",
    "imgSelect",
    "imgShopBasket",
    "imgMailNew",
    "imgDock",
    "imgUndock",
    "imgDockRight",
    "imgDockBottom",
    "imgDockFloat",
    "imgButtonMaterial",
    "imgAddZeichnung",
    "imgEdit",
    "imgNew",
    "imgExportDatabase",
    "imgMemoReadOnly",
    "imgColFilterActive",
    "imgColFilterEnabled",
    "imgStruktButton",
    "imgImportDatabase",
    "imgTreeExpand",
    "imgVisible",
    "imgRecursion",
    "imgCopyHierarchic",
    "imgCopyHierarchicVersion",
    "imgReplaceDoc",
    "imgNotVisible",
    "imgHotspotToMaterial",
    "imgDefaultOrder",
    "imgSubstNone",
    "imgSubstExact",
    "imgSubstExactNone",
    "imgSelectAll",
    "ImgReplace",
    "imgCancel",
    "imgLeer",
    "imgSave",
    "imgError",
    "ImgDB_12",
    "imgDelete",
    "imgDelete_12",
    "imgBrokenLink",
    "imgDummyHeight",
    "imgPrinter",
    "imgPrintPreview",
    "imgCopy",
    "imgToClipboard",
    "imgFromClipBoard",
    "imgLink",
    "imgFilter",
    "imgSearch",
    "imgSearch_12",
    "imgTableFieldIcon",
    "imgCloseBtn",
    "imgPrinter_64",
    "imgInfo_64",
    "imgCutClipboard",
    "imgOK",
    "imgOpen",
    "imgPreferences",
    "imgSearchPartsList",
    "imgSearchQuick",
    "imgSortAscending",
    "imgSortDescending",
    "imgRefresh",
    "imgButton",
    "imgFolderGlobe",
    "imgHtmlBackground",
    "imgDownloadGlobe_32",
    "imgPanelBackground",
    "imgHelp",
    "imgSort",
    "imgDropDown_9",
    "imgPlus",
    "imgMinus",
    "imgMinusRed",
    "imgPDF",
    "imgInfo",
    "imgGreenMarker_12",
    "imgGrayMarker_12",
    "imgMail",
    "imgImagePrevious",
    "imgImageNext",
    "imgExcel",
    "imgButtonDown",
    "imgParentModul",
    "imgButtonUp",
    "imgBackModul",
    "imgBack",
    "imgForward",
    "imgForwardModul",
    "imgUebersicht",
    "imgPartlistDown",
    "imgPartlistRight",
    "imgPreview",
    "imgShowOnlyItemsOnImage",
    "imgSearchPrevious",
    "imgSearchNext",
    "imgPreviousModule",
    "imgNextModule",
    "imgShowTree",
    "imgShowRelInfoRight",
    "imgShowHotSpots",
    "imgNoteAnlagen",
    "imgNoteSend",
    "imgNoteSended",
    "imgNotizEdit",
    "imgNotiz",
    "imgImage",
    "imgAnker",
    "imgHistory",
    "imgSubst",
    "imgRelatedInfo",
    "imgRelatedInfoDrawing",
    "imgUsageReverse",
    "imgUsage",
    "imgHistoryOlder",
    "imgHistoryNewer",
    "imgHistoryNewerPlus",
    "imgHistoryOlderPlus",
    "imgHistoryOlderOr",
    "imgHistoryNewerOr",
    "imgBoolFalsePoint",
    "imgBoolTrue",
    "imgBoolTruePoint",
    "imgBoolFalse",
    "imgBoolTrueCb",
    "imgBoolFalseCb",
    "imgHotspotEdit_32",
    "imgPartsCatalogEdit_32",
    "imgMaterialEdit_32",
    "imgChapterEdit_32",
    "imgDocuEdit_32",
    "imgPartsCatalog_32",
    "imgDocu_32",
    "imgEDocu_32",
    "imgDrawingEdit_32",
    "imgSearch_32",
    "imgStructureEdit_32",
    "imgStructure_32",
    "imgBack_32",
    "imgForward_32",
    "imgShopBasket_32",
    "imgTableBrowser_32",
    "imgPfeile",
    "imgSettings_32",
    "imgImportDBAll",
    "imgImportDocu",
    "imgImportFiles",
    "imgImportDrawings",
    "imgImportPrice",
    "imgArrange_1_1",
    "imgArrange_2_1",
    "imgArrange_1_2",
    "imgArrange_2_2",
    "imgArrangeLandscape",
    "imgArrangePortrait",
    "imgImportFilesDrawing",
    "imgLocalDrive_32",
    "imgCDROM_32",
    "imgAcrobat_32",
    "imgNetworkDrive_32",
    "imgInstaller_55",
    "imgEDocu",
    "ImgArtikelImSchaltplan",
    "ImgBMK",
    "imgSheet",
    "imgVisiblePages",
    "imgResource",
    "imgConnection",
    "imgDestItem",
    "imgWait",
    "imgLink_11",
    "ImgAlignRight",
    "ImgAlignCenter",
    "ImgAlignLeft",
    "ImgFontItalic",
    "ImgFontSubscript",
    "ImgFontUnderline",
    "ImgFontSuperscript",
    "ImgLineBreak",
    "ImgSelectColor",
    "ImgHyperLink",
    "ImgList",
    "ImgIdent",
    "ImgFontBold",
    "ImgFontColor",
    "imgCheckin",
    "imgCheckout",
    "imgBaugruppe_32",
    "imgFolderClose_32",
    "imgFolderOpen_32",
    "imgFolderGlobe_32",
    "imgPreview_32",
    "imgZoomPlus_32",
    "imgZoomMinus_32",
    "imgParentModul_32",
    "imgBauteil_32",
};

// The pictures that are not 16 × 16.
const std::map<QString, QSize> &OtherSizes()
{
    // Built once, on the first call. The assignments run from top to bottom and a later one
    // overwrites an earlier one, so the broad suffix rule has to stand before its exceptions.
    static const std::map<QString, QSize> sizes = [] {
        std::map<QString, QSize> s;
        for (const char *name : kAllNames) {
            const QString n = QString::fromLatin1(name);
            // Of the number suffixes, this is the one handled by a rule: imgBack_32 becomes 32 ×
            // 32. Names ending in _9, _11, _12, _55 or _64 need an entry of their own below;
            // without one they would be expected in 16 × 16.
            if (n.endsWith(u"_32"_s))
                s[n] = QSize(32, 32);
        }
        // The loop has just entered this name with 32 × 32. Moved above the loop, the line would
        // lose its 29 rows again.
        s[u"imgParentModul_32"_s] = QSize(32, 29);
        for (const char *n : { "ImgDB_12", "imgDelete_12", "imgSearch_12" })
            s[QString::fromLatin1(n)] = QSize(12, 12);
        // The suffix matches the height here, not the width, so these two cannot join the 12 × 12
        // group.
        s[u"imgGreenMarker_12"_s] = s[u"imgGrayMarker_12"_s] = QSize(10, 12);
        s[u"imgLink_11"_s] = QSize(11, 11);
        s[u"imgDropDown_9"_s] = QSize(9, 7);
        s[u"imgInstaller_55"_s] = QSize(55, 55);
        s[u"imgPrinter_64"_s] = s[u"imgInfo_64"_s] = QSize(64, 64);
        s[u"imgBoolTrueCb"_s] = s[u"imgBoolFalseCb"_s] = QSize(15, 15);
        // Keys are compared whole, so this entry does not touch imgLink_11 or imgHyperLink-like
        // names.
        s[u"imgLink"_s] = QSize(15, 16);
        s[u"imgDefaultOrder"_s] = QSize(18, 18);
        for (const char *n : { "imgPanZoomPlus", "imgPanZoomMinus", "imgPanMouseZoom",
                 "imgPanOriginalSize", "imgPanExpand", "imgPanCollaps" })
            s[QString::fromLatin1(n)] = QSize(20, 16);
        s[u"imgDummyHeight"_s] = QSize(1, 16);
        s[u"imgPanelBackground"_s] = QSize(11, 6);
        s[u"imgHtmlBackground"_s] = QSize(4, 72);
        s[u"imgImagePrevious"_s] = s[u"imgImageNext"_s] = QSize(33, 45);
        for (const char *n : { "imgImportDBAll", "imgImportDocu", "imgImportFiles",
                 "imgImportDrawings", "imgImportPrice", "imgImportFilesDrawing" })
            s[QString::fromLatin1(n)] = QSize(81, 43);
        for (const char *n :
            { "imgArrange_1_1", "imgArrange_2_1", "imgArrange_1_2", "imgArrange_2_2" })
            s[QString::fromLatin1(n)] = QSize(96, 64);
        s[u"imgArrangeLandscape"_s] = s[u"imgArrangePortrait"_s] = QSize(144, 96);
        s[u"imgButton"_s] = QSize(161, 21);
        // 112 columns make seven frames of 16, the count that the strip test further down relies
        // on.
        s[u"imgTableFieldIcon"_s] = QSize(112, 16);
        // 178 is no multiple of 16: eleven frames take 176 columns and two are left over, which
        // the strip test uses as its uneven case.
        s[u"imgPfeile"_s] = QSize(178, 17);
        return s;
    }();
    return sizes;
}

// The lookup respects letter case, unlike the picture list. A name must be passed as spelled in
// the table, since another spelling would quietly yield the 16 × 16 default.
QSize ExpectedSize(const QString &name)
{
    const auto it = OtherSizes().find(name);
    return it == OtherSizes().end() ? QSize(16, 16) : it->second;
}

// The built-in pictures without any theme.
TNamedPictureList &Plain()
{
    // Created on the first call and then shared by the tests that need a reference. Replacing a
    // picture in it would shift the expected values of whatever test runs afterwards.
    static TNamedPictureList list(BuiltInPictureFolder(), QString());
    return list;
}

// QImage's equality also compares the pixel format, so two images that look the same can differ.
// Bringing both sides to one format leaves size and pixels to decide.
QImage Argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A new QImage has undefined pixels, so the fill is what makes the result repeatable.
QImage Solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Any alpha above 0 counts, even a faint one. A picture without an alpha channel becomes opaque in
// the conversion and so counts as visible; a null image has no rows and gives false.
bool HasVisiblePixel(const QImage &image)
{
    const QImage argb = Argb(image);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

TEST(NamedPictures, BuiltInSet_HoldsEveryPictureInItsSize)
{
    TNamedPictureList &list = Plain();
    // The equal count finds a surplus picture and the loop below finds a missing one; neither
    // check alone would show that the two sets agree. A picture added to the module therefore
    // needs a line in the table, and one in the size map unless it is 16 × 16.
    EXPECT_EQ(list.Count(), int(std::size(kAllNames)));
    const QStringList names = list.Names();
    for (const char *name : kAllNames) {
        const QString n = QString::fromLatin1(name);
        SCOPED_TRACE(name);
        // QStringList::contains respects letter case, so this checks the registered spelling.
        // HasNamedPicture would accept any case and could not show a difference.
        EXPECT_TRUE(names.contains(n)) << "registered in another spelling";
        QImage png;
        list.GetNamedPng(n, png);
        EXPECT_EQ(png.size(), ExpectedSize(n));
        // Width and height have their own query functions, so they are compared apart from the
        // decoded image.
        EXPECT_EQ(list.GetNamedPictureWidth(n), ExpectedSize(n).width());
        EXPECT_EQ(list.GetNamedPictureHeight(n), ExpectedSize(n).height());
        // Only the spacers are empty.
        EXPECT_EQ(HasVisiblePixel(png), n != u"imgLeer"_s && n != u"imgDummyHeight"_s);
    }
}

TEST(NamedPictures, AnyLetterCase_FindsThePicture)
{
    QImage expected;
    Plain().GetNamedPng(u"imgSave"_s, expected);
    for (const QString &name : { u"imgSave"_s, u"IMGSAVE"_s, u"imgsave"_s, u"ImGsAvE"_s }) {
        SCOPED_TRACE(name.toStdString());
        // Needed besides the image comparison, because asking for an unknown name also yields a
        // picture, the error picture.
        EXPECT_TRUE(Plain().HasNamedPicture(name));
        QImage png;
        Plain().GetNamedPng(name, png);
        EXPECT_EQ(png, expected);
    }
    // The error picture is 16 wide, so 64 can only come from the picture that was asked for.
    EXPECT_EQ(Plain().GetNamedPictureWidth(u"IMGPRINTER_64"_s), 64);
}

TEST(NamedPictures, UnknownName_GivesTheErrorPicture)
{
    QImage error;
    // The table spells this name imgError; the other capital letter is accepted because the lookup
    // ignores case.
    Plain().GetNamedPng(u"ImgError"_s, error);
    QImage png;
    Plain().GetNamedPng(u"imgNoSuchThing"_s, png);
    EXPECT_FALSE(png.isNull());
    EXPECT_EQ(png, error);
    EXPECT_FALSE(Plain().HasNamedPicture(u"imgNoSuchThing"_s));
    // The size queries fall back in the same way as the image, so 16 × 16 is the size of the error
    // picture and not a sign that the name was found.
    EXPECT_EQ(Plain().GetNamedPictureWidth(u"imgNoSuchThing"_s), 16);
    EXPECT_EQ(Plain().GetNamedPictureHeight(u"imgNoSuchThing"_s), 16);
    // The second argument chooses what an unknown name gives: false returns a null image that the
    // caller can test for, true returns the error picture.
    EXPECT_TRUE(Plain().GetPicture(u"imgNoSuchThing"_s, false).isNull());
    EXPECT_EQ(Plain().GetPicture(u"imgNoSuchThing"_s, true), error);
}

TEST(NamedPictures, ModuleWithoutErrorPicture_RaisesForUnknownNames)
{
    // A folder of its own with a single picture gives a list that has no imgError, so the usual
    // fallback has nothing to return.
    const QString folder = zubtest::ScratchDir() + u"/module-without-error"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(Solid(4, 3, Qt::red).save(folder + u"/imgOnly.png"_s, "PNG"));
    TNamedPictureList list(folder, QString());

    // The registered name is the file name without its extension, in the spelling of the file.
    EXPECT_EQ(list.Names(), QStringList { u"imgOnly"_s });
    EXPECT_EQ(list.GetNamedPictureWidth(u"IMGONLY"_s), 4);
    // With the fallback switched off, a missing name stays a null image here too and does not
    // raise.
    EXPECT_TRUE(list.GetPicture(u"imgOther"_s, false).isNull());
    // The text of the exception is compared as well, which EXPECT_THROW could not do. FAIL() keeps
    // the test from passing if the call returns normally.
    try {
        QImage png;
        list.GetNamedPng(u"imgOther"_s, png);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        // The message carries the requested name as the caller wrote it, and it names GetPicture
        // although the call was GetNamedPng.
        EXPECT_EQ(
            e.WideMessage(), u"TNamedPictureList.GetPicture: imgOther can not find any Pictures"_s);
    }
    // Asking for a size raises as well, since there is no error picture to take one from.
    EXPECT_THROW(list.GetNamedPictureWidth(u"imgOther"_s), QKException);
}

TEST(NamedPictures, SetNamedPng_ReplacesKnownNamesOnly)
{
    TNamedPictureList list(BuiltInPictureFolder(), QString());
    const int count = list.Count();
    // An unknown name is dropped without an exception. The two checks that follow make sure that
    // it left no entry behind; adding is the task of AddNamedPicture.
    list.SetNamedPng(u"imgNotThere"_s, Solid(5, 7, Qt::blue));
    EXPECT_FALSE(list.HasNamedPicture(u"imgNotThere"_s));
    EXPECT_EQ(list.Count(), count);

    list.SetNamedPng(u"IMGPRINTER"_s, Solid(5, 7, Qt::blue));
    EXPECT_EQ(list.GetNamedPictureWidth(u"imgPrinter"_s), 5);
    // Pixel (2, 3) is the centre of the 5 × 7 image. Its colour shows that the new pixels arrived
    // and not just the new size.
    EXPECT_EQ(Argb(list.GetPicture(u"imgPrinter"_s, false)).pixel(2, 3), qRgb(0, 0, 255));
    EXPECT_TRUE(list.Names().contains(u"imgPrinter"_s)) << "the registered spelling stays";

    // The width must still be 5 from the replacement above: a null image neither empties the entry
    // nor brings back the built-in picture.
    list.SetNamedPng(u"imgPrinter"_s, QImage());
    EXPECT_EQ(list.GetNamedPictureWidth(u"imgPrinter"_s), 5) << "a null picture changes nothing";
}

TEST(NamedPictures, AddNamedPicture_AddsOrReplaces_AfterTheListIsFilled)
{
    // A change that comes before the first query must not keep the module's
    // pictures out of the list.
    TNamedPictureList list(BuiltInPictureFolder(), QString());
    list.AddNamedPicture(u"ImgBaugruppe"_s, Solid(3, 3, Qt::green));
    list.AddNamedPicture(u"imgCatalogueOwn"_s, Solid(6, 2, Qt::green));
    // Two calls, yet one more entry: ImgBaugruppe meets the existing imgBaugruppe despite its
    // capital letter and replaces it, while imgCatalogueOwn is new.
    EXPECT_EQ(list.Count(), int(std::size(kAllNames)) + 1);
    EXPECT_EQ(list.GetNamedPictureWidth(u"imgBaugruppe"_s), 3);
    EXPECT_EQ(list.GetNamedPictureWidth(u"IMGCATALOGUEOWN"_s), 6);
    EXPECT_TRUE(list.HasNamedPicture(u"imgSave"_s));
}

TEST(NamedPictures, AssemblyAndPartPictures_ReplaceTheRowIcons)
{
    // The two images differ in both width and height (3 × 4 and 5 × 6), so a mix-up of the two
    // setters or of the two dimensions would show. This test does not put the old icons back, so a
    // later test must not expect the built-in ones from the free functions.
    SetAssemblyPicture(Solid(3, 4, Qt::green));
    SetPartPicture(Solid(5, 6, Qt::red));
    EXPECT_EQ(GetNamedPictureWidth(u"imgBaugruppe"_s), 3);
    EXPECT_EQ(GetNamedPictureHeight(u"IMGBAUTEIL"_s), 6);
    QImage part;
    GetNamedPicture(u"ImgBauteil"_s, part);
    EXPECT_EQ(Argb(part).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(GetNamedPictureWidth(u"ImgBauteilDefault"_s), 16) << "the default stays";
}

// The test program's theme file lies beside it (see tests/ui/CMakeLists.txt):
// it replaces imgSave by a 20 × 20 magenta picture, holds no PNG for imgOpen
// and a picture of a name the module does not know.
TEST(NamedPictures, ThemeFileBesideTheProgram_ReplacesOnlyItsPictures)
{
    const QString theme = ThemeFileName();
    EXPECT_EQ(theme, QCoreApplication::applicationDirPath() + u"/test_ui_picturestheme.rcc"_s);
    ASSERT_TRUE(QFileInfo::exists(theme));

    // The built-in imgSave is 16 wide, so 20 proves that the theme's picture is in use.
    EXPECT_EQ(GetNamedPictureWidth(u"imgSave"_s), 20);
    QImage save;
    GetNamedPng(u"IMGSAVE"_s, save);
    EXPECT_EQ(Argb(save).pixel(10, 10), qRgb(255, 0, 255));

    QImage open;
    GetNamedPng(u"imgOpen"_s, open);
    // The reference list has no theme, so equality means that the built-in picture survived the
    // unusable theme entry.
    EXPECT_EQ(open, Plain().GetPicture(u"imgOpen"_s, false)) << "a theme entry that is no PNG";
    EXPECT_EQ(GetNamedPictureWidth(u"imgPrinter_64"_s), 64);
    EXPECT_FALSE(HasNamedPicture(u"imgNoSuchPicture"_s));
    // The count stays that of the table, so the theme's unknown name was not added as a new
    // picture.
    EXPECT_EQ(NamedPictureList().Count(), int(std::size(kAllNames)));
}

TEST(NamedPictures, ThemeFile_IsLoadedOnlyWhileTheModuleExists)
{
    // The loaded theme shows up as a directory below the root of Qt's resource system, and the
    // pattern lists such directories.
    const auto themeRoots
        = [] { return QDir(u":/"_s).entryList({ u"zub-theme-*"_s }, QDir::AllEntries); };
    // A theme loaded by an earlier test may still be registered, so the test compares with this
    // starting state and does not expect an empty list.
    const QStringList before = themeRoots();
    {
        // The inner block sets the lifetime of the module: the theme is registered while it lives
        // and has to be gone once its destructor has run at the closing brace.
        const TfrmImageModule module(BuiltInPictureFolder(), ThemeFileName());
        EXPECT_TRUE(module.HasTheme());
        EXPECT_EQ(themeRoots().size(), before.size() + 1);
        // The module hands out encoded picture data, not an image, so it is decoded here. The 20 ×
        // 20 size tells the theme's picture from the built-in one.
        EXPECT_EQ(QImage::fromData(module.GetPicture(u"imgsave"_s)).size(), QSize(20, 20));
    }
    EXPECT_EQ(themeRoots(), before);
}

TEST(NamedPictures, MissingOrBrokenThemeFile_IsIgnored)
{
    const QString notRcc = zubtest::ScratchDir() + u"/broken-theme.rcc"_s;
    // The format is given explicitly because QImage cannot derive one from the .rcc suffix. The
    // result is a file that exists but holds no resource data.
    ASSERT_TRUE(Solid(2, 2, Qt::red).save(notRcc, "PNG"));
    for (const QString &theme : { u"/no/such/folder/programtheme.rcc"_s, notRcc }) {
        SCOPED_TRACE(theme.toStdString());
        TNamedPictureList list(BuiltInPictureFolder(), theme);
        EXPECT_EQ(list.Count(), int(std::size(kAllNames)));
        // The built-in pictures must come through unchanged in both cases, the absent path and the
        // unreadable file.
        EXPECT_EQ(list.GetPicture(u"imgSave"_s, false), Plain().GetPicture(u"imgSave"_s, false));
    }
}

TEST(NamedPictures, Icon_HasThePictureSize)
{
    const QIcon icon = GetNamedIcon(u"imgInfo_64"_s);
    ASSERT_FALSE(icon.isNull());
    // value(0) gives an invalid size for an empty list, so an icon without sizes fails the
    // comparison and does not read past the end.
    EXPECT_EQ(icon.availableSizes().value(0), QSize(64, 64));
}

TEST(NamedPictures, Logos_AreThere)
{
    EXPECT_FALSE(GetLogoPicture().isNull());
    EXPECT_FALSE(GetSmallLogoPicture().isNull());
    EXPECT_FALSE(GetLogoLinePicture().isNull());
    const TfrmCIImageModule &logos = TfrmCIImageModule::Instance();
    EXPECT_FALSE(logos.ImageQKLogo.isNull());
    EXPECT_FALSE(logos.ImageLogoLineFadeOut.isNull());
    // Comparing the widths makes sure that the small logo is a picture of its own and not the
    // large one again.
    EXPECT_LT(logos.ImageQKLogoSmall.width(), logos.ImageQKLogo.width());
}

// --- image lists ------------------------------------------------------------

TEST(PngImageList, FillImageList_TakesTheLargestSize_AndCentresSmallerPictures)
{
    TPngImageList list;
    // The cell size follows the largest picture: 16, 64 and, for the unknown name, the 16 of the
    // error picture give 64 × 64.
    FillImageList(Plain(), list, { u"imgSave"_s, u"imgPrinter_64"_s, u"imgNoSuchThing"_s });
    EXPECT_EQ(list.Width(), 64);
    EXPECT_EQ(list.Height(), 64);
    ASSERT_EQ(list.Count(), 3);
    // A 16-pixel picture in a 64-pixel cell starts at (64 - 16) / 2 = 24 in both directions.
    EXPECT_EQ(
        Argb(list.Image(0).copy(24, 24, 16, 16)), Argb(Plain().GetPicture(u"imgSave"_s, false)));
    // The border around a centred picture has to stay transparent.
    EXPECT_EQ(qAlpha(list.Image(0).pixel(2, 2)), 0);
    EXPECT_EQ(Argb(list.Image(1)), Argb(Plain().GetPicture(u"imgPrinter_64"_s, false)));
    EXPECT_EQ(
        Argb(list.Image(2).copy(24, 24, 16, 16)), Argb(Plain().GetPicture(u"ImgError"_s, false)))
        << "an unknown name adds the error picture";

    // Filling replaces the old content, so an empty name list leaves no images. The width then
    // falls back to 1, not to 0 and not to the earlier 64.
    FillImageList(Plain(), list, {});
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Width(), 1);
}

TEST(PngImageList, FillImageListFromStrip_CutsFramesOfTheListWidth)
{
    const QImage strip = Plain().GetPicture(u"imgTableFieldIcon"_s, false);
    TPngImageList list(16, 16);
    // This image has to vanish: if filling appended to the list, the count below would be 8 and
    // not 7.
    list.Add(Solid(16, 16, Qt::black));
    FillImageListFromStrip(Plain(), list, u"imgTableFieldIcon"_s);
    ASSERT_EQ(list.Count(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // The expected frame is drawn by hand on white, because the cut frames come out without an
        // alpha channel and transparent parts have to turn white.
        QImage expected(16, 16, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        // The strip is shifted left and the 16-pixel canvas clips the rest. For i = 2 it starts at
        // -32, which leaves columns 32 to 47 visible.
        painter.drawImage(-16 * i, 0, strip);
        painter.end();
        EXPECT_FALSE(list.Image(i).hasAlphaChannel());
        EXPECT_EQ(list.Image(i), expected);
    }

    TPngImageList arrows(16, 17);
    FillImageListFromStrip(Plain(), arrows, u"imgPfeile"_s);
    // 178 / 16 = 11 with two columns left over; the incomplete rest gives no frame.
    EXPECT_EQ(arrows.Count(), 11);

    TPngImageList wide(40, 16);
    FillImageListFromStrip(Plain(), wide, u"imgTableFieldIcon"_s);
    // 112 / 40 = 2, and the remaining 32 columns are dropped although they are almost a full
    // frame.
    EXPECT_EQ(wide.Count(), 2);
}

TEST(PngImageList, AddNamedPictureToImageList_AddsKnownNamesOnly)
{
    TPngImageList list;
    EXPECT_TRUE(AddNamedPictureToImageList(Plain(), list, u"IMGOK"_s));
    // Unlike FillImageList, this call adds no error picture for an unknown name; it reports false
    // and leaves the list alone.
    EXPECT_FALSE(AddNamedPictureToImageList(Plain(), list, u"imgNoSuchThing"_s));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(Argb(list.Image(0)), Argb(Plain().GetPicture(u"imgOK"_s, false)));
}

TEST(PngImageList, LargerPicture_IsScaledDownKeepingItsProportions)
{
    TPngImageList list(16, 16);
    list.Add(Solid(64, 32, Qt::red));
    // 64 × 32 fits into 16 × 16 at a quarter of its size, as 16 × 8. Centred, it covers rows 4 to
    // 11, so rows 1 and 14 are transparent and row 8 is red.
    const QImage cell = Argb(list.Image(0));
    ASSERT_EQ(cell.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(cell.pixel(8, 1)), 0);
    EXPECT_EQ(cell.pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(cell.pixel(8, 14)), 0);

    // Images already in the list were fitted to the old cell size, and changing that size empties
    // the list. It has to be set before pictures are added.
    list.SetSize(8, 8);
    EXPECT_EQ(list.Count(), 0);
}
