#pragma once

// The editions of the demo catalogue, as a vendor ships one catalogue to
// different audiences. Each edition is a project file of its own beside the
// others, with data folders of its own: its catalogue database (which its
// updates write), its local user database (prices, notes, orders) and its
// update source. What the editions only read they share: the drawings, the
// documents and their full-text index, the schematics, the help pages and
// the supplier's price lists.
//
//   Demo.qkk       the dealer edition: the quotation system as the order
//                  page (Data/, Local/, Angebote/, Updates/)
//   DemoKunde.qkk  the customer edition: the standard order window with its
//                  order kinds, order files, addresses and e-mail; updates in
//                  update mode 1, whose source carries a configuration, a
//                  structure and a program update besides the data update
//                  (zub_demo_update_kinds.h) (Kunde/Data, Kunde/Local,
//                  Kunde/Updates)
//   Demo44.qkk     the customer edition as a catalogue of database version
//                  4.4, which has the part history page, in update mode 0
//                  with a reminder that asks for updates four weeks after
//                  the last one (Ausgabe44/Data, Ausgabe44/Local,
//                  Ausgabe44/Updates)
//
// Each edition names itself (VIEWER\Kennung), so that the personal folder
// the program keeps for a catalogue (a copy of the local database of a
// catalogue that cannot be written, the update downloads) is its own too.

#include <QString>
#include <QStringList>

struct TDemoContent;

namespace ZubDemo
{
// The dealer edition is the demo's main project file (ProjectFileName).
inline QString CustomerEditionFileName()
{
    return QStringLiteral("DemoKunde.qkk");
}
// The customer edition as a catalogue of database version 4.4.
inline QString HistoryEditionFileName()
{
    return QStringLiteral("Demo44.qkk");
}
// The folders of the editions' own data, beside the project files.
inline QString CustomerEditionFolder()
{
    return QStringLiteral("Kunde");
}
inline QString HistoryEditionFolder()
{
    return QStringLiteral("Ausgabe44");
}
// The identifiers the editions give themselves.
inline QString DealerEditionIdentifier()
{
    return QStringLiteral("XLV");
}
inline QString CustomerEditionIdentifier()
{
    return QStringLiteral("XLV-K");
}
inline QString HistoryEditionIdentifier()
{
    return QStringLiteral("XLV-44");
}
// The weeks after its last update (its release) when the 4.4 edition asks
// for updates.
inline int HistoryEditionReminderWeeks()
{
    return 4;
}
// Every edition's project file, the dealer edition first.
inline QStringList EditionFileNames()
{
    return { QStringLiteral("Demo.qkk"), CustomerEditionFileName(), HistoryEditionFileName() };
}
} // namespace ZubDemo

// Writes the customer edition and the 4.4 edition beside the dealer edition,
// which must be complete (its databases closed): each a copy of it with its
// own data folders and update source, and the edition's own settings.
void WriteDemoEditions(const TDemoContent &content, const QString &folder);
