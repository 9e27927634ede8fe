// Icon containers, the row-icon order and the configured row icons.

#include "viewers/zub_icon_containers.h"

#include "config/zub_config.h"
#include "ui/zub_pictures.h"

#include "support/zub_test_files.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Saves a one-colour picture, 16 pixels high, always in PNG format whatever extension the name
// has. A failed save marks the test as failed, yet the path is still returned and the test goes
// on.
QString IconFile(const QString &folder, const QString &name, int width, QRgb colour)
{
    QImage image(width, 16, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + u'/' + name;
    EXPECT_TRUE(image.save(path, "png"));
    return path;
}

// Writes a project file with an empty root element, so that OpenConfigFile finds an existing file
// and the keys come solely from the test itself.
QString NewProject(const QString &folder)
{
    const QString project = folder + u"/project.qkk"_s;
    zubtest::WriteBytes(project,
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\">"
                          "</VANDREL>\n"));
    return project;
}

} // namespace

TEST(IconContainer, LoadsEachNameOnceAndRetriesUnknownNames)
{
    const QString folder = zubtest::NewFolder();
    const QString a = IconFile(folder, u"a.png"_s, 20, qRgb(255, 0, 0));
    TIconContainerPictureList pictures;
    // The index is the position in the list. Asking twice for the same name must give 0 both
    // times; a second load would answer 1 and shift the entries after it.
    EXPECT_EQ(pictures.IconIndex(a), 0);
    EXPECT_EQ(pictures.IconIndex(a), 0);
    EXPECT_EQ(pictures.IconIndex(u"ImgBauteil"_s), 1);
    EXPECT_EQ(pictures.Count(), 2);
    // The file is 20 wide, but the width of the built-in picture is not fixed here, so the
    // expected value is the larger of the two.
    EXPECT_EQ(pictures.Widest, std::max(20, GetNamedPictureWidth(u"ImgBauteil"_s)));

    const QString later = folder + u"/later.png"_s;
    // An unknown name gives -1 and is not remembered, so Names stays at 2. That is why the same
    // name can succeed at index 2 once its file exists.
    EXPECT_EQ(pictures.IconIndex(later), -1);
    EXPECT_EQ(pictures.Names.size(), 2);
    IconFile(folder, u"later.png"_s, 16, qRgb(0, 255, 0));
    EXPECT_EQ(pictures.IconIndex(later), 2);

    QImage picture;
    pictures.AssignPicture(u"no such icon"_s, picture);
    EXPECT_TRUE(picture.isNull());
    pictures.AssignPicture(later, picture);
    // The mask drops the alpha byte, which leaves 0x00FF00 for a pure green pixel.
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, 0x00FF00u);
    // Three pictures occupy 0 to 2, so 3 is the first index past the end and gives null.
    EXPECT_EQ(pictures.GetPicture(3), nullptr);
}

TEST(IconContainer, IndexesFollowPositionsAfterRemovingFileIcons)
{
    const QString folder = zubtest::NewFolder();
    const QString a = IconFile(folder, u"a.png"_s, 16, qRgb(255, 0, 0));
    const QString b = IconFile(folder, u"b.png"_s, 16, qRgb(0, 0, 255));
    TIconContainerPictureList pictures;
    TIconContainerImgList list;
    // File paths and built-in names alternate, so removing positions 0 and 2 has to close two
    // gaps: 1 and 3 become 0 and 1.
    for (const QString &name : { a, u"ImgBauteil"_s, b, u"ImgBaugruppe"_s }) {
        pictures.IconIndex(name);
        list.IconIndex(name, true);
    }
    pictures.RemoveFileIcons();
    list.RemoveFileIcons();
    EXPECT_EQ(pictures.Names, (QStringList{ u"ImgBauteil"_s, u"ImgBaugruppe"_s }));
    EXPECT_EQ(list.Names, pictures.Names);
    EXPECT_EQ(pictures.Count(), 2);
    EXPECT_EQ(list.ImageList.Count(), 2);
    // This name stood at 3 before the removal. An index kept from then would now point past the
    // two remaining pictures.
    EXPECT_EQ(pictures.IconIndex(u"ImgBaugruppe"_s), 1);
    // The removed file icon is loaded again from disk and goes to the end, behind 0 and 1.
    EXPECT_EQ(list.IconIndex(b, true), 2);

    // a name already present keeps its icon
    EXPECT_EQ(list.AddPng(b, std::make_unique<QImage>(8, 8, QImage::Format_RGB32)), 2);
    EXPECT_EQ(list.ImageList.Count(), 3);
    // A null picture is refused with -1 instead of taking up a name.
    EXPECT_EQ(list.AddPng(u"x"_s, nullptr), -1);
    list.Reset(24, 24);
    EXPECT_EQ(list.ImageList.Count(), 0);
    EXPECT_TRUE(list.Names.isEmpty());
    EXPECT_EQ(list.IconIndex(a, true), 0);
    // The picture is 16 wide, but Widest reports the 24 given to Reset.
    EXPECT_EQ(list.Widest, 24);
}

TEST(IconOrder, SortedByPositionWithPluginIcons)
{
    const QString folder = zubtest::NewFolder();
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(NewProject(folder), true));
    // Plugins is listed among the icons but is a folder for the plugin entries, not an icon of its
    // own.
    config.WriteSubKeys(u"VIEWER\\IconOrder"_s,
        { u"IconNotiz"_s, u"IconDoku"_s, u"Unbekannt"_s, u"Plugins"_s });
    config.WriteAttributeInteger(u"VIEWER\\IconOrder\\IconNotiz"_s, u"IconPosition"_s, 2);
    config.WriteAttributeInteger(u"VIEWER\\IconOrder\\IconDoku"_s, u"IconPosition"_s, 1);
    config.WriteAttributeInteger(u"VIEWER\\IconOrder\\Unbekannt"_s, u"IconPosition"_s, 5);
    config.WriteSubKeys(u"VIEWER\\IconOrder\\Plugins"_s, { u"P1"_s, u"P2"_s });
    config.WriteAttribute(u"VIEWER\\IconOrder\\Plugins\\P1"_s, u"IconPluginAlias"_s, u"stamp"_s);
    config.WriteAttributeInteger(u"VIEWER\\IconOrder\\Plugins\\P1"_s, u"IconPosition"_s, 0);
    config.WriteAttribute(u"VIEWER\\IconOrder\\Plugins\\P2"_s, u"IconPluginAlias"_s, u"gone"_s);

    TQKIconOrderList list;
    // The callback turns an alias into a plugin icon index. "stamp" gives 3; "gone" gives -1, and
    // its entry is dropped.
    LoadIconOrder(config, list, [](const QString &alias) { return alias == u"stamp"_s ? 3 : -1; });
    // Three plain names and one resolved plugin make 4. Sorted by position 0, 1, 2, 5 they are the
    // plugin, IconDoku, IconNotiz and the unknown name, which is kept with kind 255.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetItem(0)->Kind, ikPlugin);
    EXPECT_EQ(list.GetItem(0)->PluginIcon, 3);
    EXPECT_EQ(list.GetItem(1)->Kind, IconKindByName(u"IconDoku"_s));
    EXPECT_EQ(list.GetItem(2)->Kind, IconKindByName(u"IconNotiz"_s));
    EXPECT_EQ(list.GetItem(3)->Kind, 255);
    EXPECT_TRUE(list.Contains(ikPlugin, 3));
    EXPECT_FALSE(list.Contains(ikPlugin, 4));
    EXPECT_EQ(IconKindByName(u"iconnotiz"_s), 255);
}

TEST(RowIcons, ConfiguredFileOrPictureName)
{
    const QString folder = zubtest::NewFolder();
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(NewProject(folder), true));
    const QString file = IconFile(folder, u"part.png"_s, 16, qRgb(1, 2, 250));
    const QString key = u"BROVAN\\DefaultIcons\\Bauteil"_s;
    config.WriteString(key, file);
    // IsStandard decides how the value under the key is read: false takes it as a file path, true
    // as a picture name.
    config.WriteAttributeBool(key, u"IsStandard"_s, false);
    LoadDefaultRowIcons(config);
    QImage part;
    GetNamedPicture(u"ImgBauteil"_s, part);
    // The file was filled with red 1, green 2 and blue 250, which is 0x01, 0x02 and 0xFA.
    EXPECT_EQ(part.pixel(3, 3) & 0xFFFFFF, 0x0102FAu);

    // the same value as a picture name: no such picture, the built-in default
    config.WriteAttributeBool(key, u"IsStandard"_s, true);
    config.WriteString(key, u"ImgBaugruppeDefault"_s);
    LoadConfiguredRowIcon(u"ImgBauteil"_s, config);
    QImage assembly;
    GetNamedPicture(u"ImgBaugruppeDefault"_s, assembly);
    GetNamedPicture(u"ImgBauteil"_s, part);
    // QImage compares unequal when the formats differ, so both pictures are brought to one format
    // before their pixels count.
    EXPECT_EQ(part.convertToFormat(QImage::Format_ARGB32),
        assembly.convertToFormat(QImage::Format_ARGB32));
}
