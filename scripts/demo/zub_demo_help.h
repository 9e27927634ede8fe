#pragma once

// The demo catalogue's help, as a vendor ships it with a catalogue installed
// apart from the program: HTML pages in the catalogue folder, "ZUB" and the
// language ("ZUBDE.htm", "ZUBEN.htm") for Hilfe > Inhalt, each with a second
// page its contents link to and a picture.

#include <QString>
#include <QStringList>

namespace ZubDemo
{
// The contents page of the language ("DE", "EN").
QString HelpFileName(const QString &language);
// Every file of the help, relative to the catalogue folder.
QStringList HelpFiles();
} // namespace ZubDemo

// Writes the help into the catalogue folder.
void WriteDemoHelp(const QString &folder);
