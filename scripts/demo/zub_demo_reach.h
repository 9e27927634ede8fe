#pragma once

// What the demo catalogue configures for the features a user reaches from
// the main window's menus: the e-mail of the order window (SMTP to a relay
// on this machine, the desktop's mail client offered in the settings), a
// note on the first chapter of the documentation, and a supplier's price
// list whose columns the price import's wizard maps.

#include <QString>

class TZubDbsBase;

namespace ZubDemo
{
// The demo's mail relay, as the e-mail settings name it.
QString MailServer();

// The note's title on the documentation's first chapter.
QString ChapterNoteTitle();
// The supplier's price list beside the project file: a text file with
// ";" between its columns price, material, currency and country, below a
// heading line.
QString SupplierPriceFile();
} // namespace ZubDemo

// Writes the settings into the catalogue's project file and the rows into
// its database (connected, after the catalogue's own rows).
void WriteDemoReach(const QString &projectFile, TZubDbsBase &dbs);
