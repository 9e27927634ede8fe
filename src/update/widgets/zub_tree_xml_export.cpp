/*
 * Writes a tree widget to an XML file through the export helper: first a section with the column
 * headers, then the top-level items from a given index on, with children nested by recursion.
 * ExportTreeToXml makes room for the file, opens the helper, runs both writers between BeginUpdate
 * and EndUpdate and closes the helper last. Both writers pass their texts through SetText, which
 * filters control characters.
 */
#include "update/widgets/zub_tree_xml_export.h"

#include "update/zub_xml_export_helper.h"

#include "config/zub_config_batch.h"
#include "config/zub_config_xml.h"
#include "exchange/zub_xml_export_dom.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace
{

// A value without a top or bottom flag gives tlCenter, so a plain Qt::AlignLeft becomes tlCenter
// here and hsaLeft in AlignmentName.
QString TextLayoutName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignTop)
        return u"tlTop"_s;
    if (alignment & Qt::AlignBottom)
        return u"tlBottom"_s;
    return u"tlCenter"_s;
}

QString AlignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return u"hsaRight"_s;
    if (alignment & Qt::AlignHCenter)
        return u"hsaCenter"_s;
    return u"hsaLeft"_s;
}

// The writer of the document encodes the text once (the markup characters
// as entities, tab, line feed and carriage return as character references);
// other control characters have no place in XML and are dropped.
void SetText(QDomElement &element, const QString &name, const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        // The test sees UTF-16 units. Both halves of a surrogate pair lie above 0x20, so such
        // characters pass whole.
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            kept += c;
    }
    element.setAttribute(name, kept);
}

void WriteHeaders(TZubXMLExportHelper &helper, QTreeWidget &tree)
{
    QDomElement section = helper.AddElement(QDomElement(), u"HeaderSection"_s);
    const QTreeWidgetItem *header = tree.headerItem();
    for (int column = 0; column < tree.columnCount(); ++column) {
        QDomElement element = helper.AddElement(section, u"Header"_s);
        // A column without its own alignment gives an invalid variant. Its toInt() would be 0 and
        // hide the header's default alignment, hence the isValid test.
        const QVariant own = header->data(column, Qt::TextAlignmentRole);
        const Qt::Alignment alignment
            = own.isValid() ? Qt::Alignment(own.toInt()) : tree.header()->defaultAlignment();
        SetText(element, u"Text"_s, header->text(column));
        element.setAttribute(u"Width"_s, QString::number(tree.header()->sectionSize(column)));
        element.setAttribute(u"TextLayout"_s, TextLayoutName(alignment));
        element.setAttribute(u"Alignment"_s, AlignmentName(alignment));
    }
    helper.AddLineBreak(section);
}

void WriteItem(
    TZubXMLExportHelper &helper, QDomElement parent, const QTreeWidgetItem &item, int columnCount)
{
    QDomElement element = helper.AddElement(parent, u"Item"_s);
    // With 4 columns n runs 2, 1, 0 and SubItem2 takes the text of column 3. With one column n
    // starts at -1 and no SubItem is written.
    for (int n = columnCount - 2; n >= 0; --n)
        SetText(element, u"SubItem"_s + QString::number(n), item.text(n + 1));
    SetText(element, u"Caption"_s, item.text(0));
    const QVariant image = item.data(0, TreeImageIndexRole);
    // An invalid variant converts to 0, which would read as the first image, so a missing index is
    // written as -1.
    element.setAttribute(u"ImageIndex"_s, QString::number(image.isValid() ? image.toInt() : -1));
    for (int i = 0; i < item.childCount(); ++i)
        WriteItem(helper, element, *item.child(i), columnCount);
    helper.AddLineBreak(element);
}

} // namespace

void ExportTreeToXml(QTreeWidget &tree, const QString &fileName, int firstIndex)
{
    const TWaitCursor waitCursor;
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw QKException(
            WideFormat(TranslateW(u"!!Verzeichnis kann nicht angelegt werden: %s"_s), { folder }));
    // The old file goes before the export starts, so one that cannot be deleted ends the call with
    // nothing written.
    if (QFileInfo::exists(fileName) && !QFile::remove(fileName))
        throw QKException(
            TranslateW(u"!!Die Datei kann nicht gelöscht werden:"_s) + u' ' + fileName);

    TZubXMLExportHelper helper;
    helper.LineBreaks = true;
    helper.Open(fileName);
    zubconfig::RunBetween([&] { helper.BeginUpdate(); }, [&] { helper.EndUpdate(); },
        [&] {
            WriteHeaders(helper, tree);
            const int columns = tree.columnCount();
            // A negative firstIndex counts as 0. One at or past the item count leaves a file with
            // just the header section.
            for (int i = std::max(firstIndex, 0); i < tree.topLevelItemCount(); ++i)
                WriteItem(helper, QDomElement(), *tree.topLevelItem(i), columns);
        });
    helper.Close();
}
