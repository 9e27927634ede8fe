// A real tree widget (offscreen) saved as XML and parsed back: the header
// section, items with their column texts, image indexes and children, texts
// encoded once (a reader gets them back as they stood), the first index.

#include "update/widgets/zub_tree_xml_export.h"

#include "exchange/zub_xml_export_dom.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QDomDocument>
#include <QHeaderView>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace
{

// Exports a small QTreeWidget to an XML file and checks the result through Qt's DOM parser, plus a
// look at the raw bytes for the encoding. The fixture sets up the columns, AddItems fills the tree
// where a test needs rows, and Export writes the file and parses it into the shared document.
// Child and CountOf then walk the direct children of an element. Export replaces the document's
// content on each call, so a test reads what it needs from one result before it exports again.
class TreeXmlExportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tree.setColumnCount(3);
        tree.setHeaderLabels({ u"Update"_s, u"Status"_s, u"Text <&>"_s });
        // Only column 2 gets an alignment; the others keep Qt's default, so the first test can
        // compare a default header with a changed one.
        tree.headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignBottom);
        tree.header()->resizeSection(0, 140);
    }

    void AddItems()
    {
        // An item built with a parent adds itself to that parent, which then owns it, so nothing
        // here is deleted by hand.
        auto *first = new QTreeWidgetItem(&tree, { u"12"_s, u"ok"_s, u"Daten"_s });
        first->setData(0, TreeImageIndexRole, 3);
        auto *second = new QTreeWidgetItem(
            &tree, { u"<&"_s, u"Download von \"update_7.zip\" gestartet"_s, u"a\tb\x01"_s });
        new QTreeWidgetItem(second, { u"Schritt 1"_s, QString(), u"x"_s });
        new QTreeWidgetItem(second, { u"Schritt 2"_s });
    }

    // The file written and parsed back.
    QDomElement Export(int firstIndex)
    {
        // The parse right after the write is itself a check: text that is not well-formed XML
        // fails at setContent, before any attribute is compared.
        ExportTreeToXml(tree, fileName, firstIndex);
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(document.setContent(&file)) << fileName.toStdString();
        return document.documentElement();
    }

    static QDomElement Child(const QDomElement &parent, const QString &name, int index)
    {
        // Past the last match this gives a null element, whose attributes read as empty texts. The
        // tests therefore assert the count before they compare attributes.
        QDomElement element = parent.firstChildElement(name);
        for (int i = 0; i < index; ++i)
            element = element.nextSiblingElement(name);
        return element;
    }

    static int CountOf(const QDomElement &parent, const QString &name)
    {
        // Only direct children count: with the items of AddItems the root has 2, although the file
        // holds 4 Item elements in all.
        int count = 0;
        for (QDomElement e = parent.firstChildElement(name); !e.isNull();
             e = e.nextSiblingElement(name))
            ++count;
        return count;
    }

    QTreeWidget tree;
    // Where a test writes no older file first, nothing here creates the updateLog folder, so the
    // export has to do it.
    QString fileName = zubtest::NewFolder() + u"/updateLog/status.xml"_s;
    QDomDocument document;
};

TEST_F(TreeXmlExportTest, HeadersAndItemsWithChildrenParseBack)
{
    AddItems();
    // The older content is not XML, so an export that appended to it instead of replacing it would
    // fail to parse.
    zubtest::WriteBytes(fileName, "an older file");
    const QDomElement root = Export(0);
    ASSERT_FALSE(root.isNull());
    ASSERT_EQ(root.firstChildElement().tagName(), u"HeaderSection"_s) << "the headers come first";

    const QDomElement headers = root.firstChildElement(u"HeaderSection"_s);
    ASSERT_EQ(CountOf(headers, u"Header"_s), 3);
    const QDomElement update = Child(headers, u"Header"_s, 0);
    EXPECT_EQ(update.attribute(u"Text"_s), u"Update"_s);
    EXPECT_EQ(update.attribute(u"Width"_s), u"140"_s);
    EXPECT_EQ(update.attribute(u"TextLayout"_s), u"tlCenter"_s);
    EXPECT_EQ(update.attribute(u"Alignment"_s), u"hsaLeft"_s);
    const QDomElement text = Child(headers, u"Header"_s, 2);
    EXPECT_EQ(text.attribute(u"Text"_s), u"Text <&>"_s);
    EXPECT_EQ(text.attribute(u"TextLayout"_s), u"tlBottom"_s);
    EXPECT_EQ(text.attribute(u"Alignment"_s), u"hsaRight"_s);

    ASSERT_EQ(CountOf(root, u"Item"_s), 2);
    const QDomElement first = Child(root, u"Item"_s, 0);
    EXPECT_EQ(first.attribute(u"Caption"_s), u"12"_s);
    // The first column is Caption and column n is SubItem(n-1), so three columns end at SubItem1.
    EXPECT_EQ(first.attribute(u"SubItem0"_s), u"ok"_s);
    EXPECT_EQ(first.attribute(u"SubItem1"_s), u"Daten"_s);
    EXPECT_FALSE(first.hasAttribute(u"SubItem2"_s));
    EXPECT_EQ(first.attribute(u"ImageIndex"_s), u"3"_s);
    EXPECT_EQ(CountOf(first, u"Item"_s), 0);

    const QDomElement second = Child(root, u"Item"_s, 1);
    EXPECT_EQ(second.attribute(u"Caption"_s), u"<&"_s);
    EXPECT_EQ(second.attribute(u"SubItem0"_s), u"Download von \"update_7.zip\" gestartet"_s);
    EXPECT_EQ(second.attribute(u"SubItem1"_s), u"a\tb"_s) << "the tab kept, the control character dropped";
    const QByteArray bytes = zubtest::ReadBytes(fileName);
    // The parser would hide how a text was written, so the bytes are checked too: a second
    // encoding would turn the quote's &quot; into &amp;quot;.
    EXPECT_TRUE(bytes.contains("Caption=\"&lt;&amp;\"")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("&amp;quot;")) << "encoded once";
    EXPECT_EQ(second.attribute(u"ImageIndex"_s), u"-1"_s) << "no image";
    ASSERT_EQ(CountOf(second, u"Item"_s), 2);
    EXPECT_EQ(Child(second, u"Item"_s, 0).attribute(u"Caption"_s), u"Schritt 1"_s);
    EXPECT_EQ(Child(second, u"Item"_s, 0).attribute(u"SubItem1"_s), u"x"_s);
    EXPECT_EQ(Child(second, u"Item"_s, 1).attribute(u"Caption"_s), u"Schritt 2"_s);
}

TEST_F(TreeXmlExportTest, FirstIndexSkipsTopLevelItems)
{
    AddItems();
    EXPECT_EQ(Child(Export(1), u"Item"_s, 0).attribute(u"Caption"_s), u"<&"_s);
    EXPECT_EQ(CountOf(Export(1), u"Item"_s), 1);
    // The tree has two top-level items, so index 2 is the first one past the end; the headers are
    // still written.
    const QDomElement past = Export(2);
    EXPECT_EQ(CountOf(past, u"Item"_s), 0) << "a first index past the last item";
    EXPECT_EQ(CountOf(past, u"HeaderSection"_s), 1);
}

TEST_F(TreeXmlExportTest, TreeWithoutItemsWritesTheHeadersOnly)
{
    const QDomElement root = Export(0);
    EXPECT_EQ(CountOf(root, u"HeaderSection"_s), 1);
    EXPECT_EQ(CountOf(root, u"Item"_s), 0);
}

} // namespace
