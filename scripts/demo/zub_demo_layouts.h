#pragma once

// The print layouts the demo catalogue ships: a stored catalogue layout
// ("Ersatzteilkatalog") with a title page in each print language, the table
// of contents, the parts lists with the PDF outline of the assemblies, the
// keyword control and keyword index sections and the page index. (The demo
// has no product-family tables, so the layout carries no variant matrix.)

#include <QString>

namespace ZubDemo
{
// The name of the stored catalogue layout.
QString CatalogueLayoutName();
} // namespace ZubDemo

// Writes the layouts into the catalogue's project file.
void WriteDemoLayouts(const QString &projectFile);
