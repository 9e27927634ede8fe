#pragma once

// What the demo catalogue configures for the features a user reaches from
// the main window's menus: the e-mail of the order window (SMTP to a relay
// on this machine, the desktop's mail client offered in the settings).

#include <QString>

namespace ZubDemo
{
// The demo's mail relay, as the e-mail settings name it.
QString MailServer();
} // namespace ZubDemo

// Writes the settings into the catalogue's project file.
void WriteDemoReach(const QString &projectFile);
