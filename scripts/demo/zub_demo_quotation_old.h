#pragma once

// The dealer's quotation database of an earlier installation, as a dealer who
// upgrades the viewer still has it: a database of version 2.2 (before the
// item columns of 2.3) in AngeboteAlt/ beside the dealer edition, with its
// people, two quotes and their items, some of them in packages. The dealer
// edition keeps working on its current database; the user connects this one
// from the quotation menu ("Datenbank verbinden"), and the page converts it to
// the current version.

#include <QString>

struct TDemoContent;

namespace ZubDemo
{
// The old quotation project's file, relative to the catalogue folder.
QString OldQuotationProjectFile();
// Its database version.
QString OldQuotationVersion();
} // namespace ZubDemo

// Writes the old quotation project and its database beside the dealer
// edition's project file.
void WriteDemoOldQuotation(const TDemoContent &content, const QString &folder);
