#pragma once

// The table and field names that many sources read and write, as the
// QStrings the database calls take (the table names are the schema's).

#include "model/zub_catalogue_schema.h"

#include <QString>

namespace ZubNames
{

inline const QString Katalog = ZubTable::KATALOG.toString();
inline const QString Mat = ZubTable::MAT.toString();
inline const QString Preise = ZubTable::PREISE.toString();
inline const QString Sprache = ZubTable::SPRACHE.toString();
inline const QString Doku = ZubTable::DOKU.toString();
inline const QString Dokulink = ZubTable::DOKULINK.toString();
inline const QString Links = ZubTable::LINKS.toString();
inline const QString SChain = ZubTable::S_CHAIN.toString();
inline const QString SSet = ZubTable::S_SET.toString();

inline const QString KVari = QStringLiteral("K_VARI");
inline const QString KVer = QStringLiteral("K_VER");
inline const QString KSach = QStringLiteral("K_SACH");
inline const QString KSver = QStringLiteral("K_SVER");
inline const QString KLfdnr = QStringLiteral("K_LFDNR");

} // namespace ZubNames
