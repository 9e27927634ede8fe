#pragma once

// Saving the contents of a tree (its column headers and its items with their
// column texts and children) to an XML file: the update manager keeps its
// status tree so.
//
// Inside the root element: "HeaderSection" with one "Header" per column
// (Text, Width in pixels, TextLayout tlTop/tlCenter/tlBottom, Alignment
// hsaLeft/hsaCenter/hsaRight), then one "Item" per top-level item from the
// first index on, each with SubItem<n> for the texts of the columns after the
// first (n from 0, the last column first), Caption (the first column's text)
// and ImageIndex, and a nested "Item" per child. Texts are entity-encoded
// (XmlEncodeEntities) before they are stored.

#include <QString>
#include <Qt>

class QTreeWidget;

// The item data role (of column 0) that holds an item's image index; -1
// when it holds none.
inline constexpr int TreeImageIndexRole = Qt::UserRole + 0x100;

// Replaces the file (its folder is made when missing); raises QKException
// when the file cannot be written.
void ExportTreeToXml(QTreeWidget &tree, const QString &fileName, int firstIndex);
