#pragma once

// The settings a vendor ships with a catalogue beside its data: how the
// search completes a typed word, the order columns with prices and totals,
// the supplier's address, the order kinds and order file formats, the
// price-file layout, the part history and the substitution display of the
// parts list, the note categories and the related information below the
// assembly tree, and the start picture.

#include <QString>
#include <QStringList>

namespace ZubDemo
{
// The company the demo's orders go to ("Wo wird bestellt").
QString SupplierCompany();
// The order columns of the basket and the order print, in their order.
QStringList OrderColumns();
// The start picture's file beside the project file.
QString StartLogoFileName();
// The categories a note of the demo may carry (the demo's notes use the first).
QStringList NoteCategoryKeys();
} // namespace ZubDemo

// Writes them into the project file.
void WriteDemoVendorSettings(const QString &projectFile);
