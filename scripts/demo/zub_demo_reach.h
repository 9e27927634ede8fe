#pragma once

// What the demo catalogue configures for the features a user reaches from
// the main window's menus: the e-mail of the order window (SMTP to a relay
// on this machine, the desktop's mail client offered in the settings), a
// note on the first chapter of the documentation, the supplier's price list
// the price import reads, and another supplier's whose columns the price
// import's wizard maps.

#include <QString>

class TZubDbsBase;

namespace ZubDemo
{
// The demo's mail relay, as the e-mail settings name it.
QString MailServer();

// The note's title on the documentation's first chapter.
QString ChapterNoteTitle();
// The supplier's price list beside the project file, which the price file
// dialog offers: a text file in the layout of the shipped price import, Tab
// between its columns material, price, currency, country and the material's
// version, below a heading line.
QString SupplierPriceFile();
// Another supplier's list of the same prices in a layout of its own: ";"
// between price, material, currency, country and version.
QString ForeignPriceFile();
} // namespace ZubDemo

// Writes the settings into the catalogue's project file and the rows into
// its database (connected, after the catalogue's own rows).
void WriteDemoReach(const QString &projectFile, TZubDbsBase &dbs);
