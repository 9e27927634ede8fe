#pragma once

// The footnotes the customer edition ships for its parts-list prints: the
// vendor's sample plug-in ZubPlugFussnoten (scripts/demo/plugin/) reads them
// from the edition's footnote file, which the project file names, and the
// edition's parts-list layout prints them in a footnote table on a page of
// their own after the list. The other editions name no footnote file, so the
// plug-in gives them nothing.

#include <QString>
#include <QStringList>

namespace ZubDemo
{
// The footnote file, relative to the catalogue folder.
QString FootnoteFile();
// The footnotes' lines, each footnote's lines joined by "|".
QStringList Footnotes();
} // namespace ZubDemo

// Writes the footnote file, names it in the edition's project file and
// stores the edition's parts-list layout with the footnote table.
void WriteDemoFootnotes(const QString &folder, const QString &projectFile);
