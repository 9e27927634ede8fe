#pragma once

// The data types of catalogue fields, as the data dictionary stores them (one
// byte). Numbers beyond 12 may come from newer project files and are kept.

#include <QtGlobal>

using TZubFeldTyp = quint8;

namespace FeldTyp
{
inline constexpr TZubFeldTyp String = 0;
inline constexpr TZubFeldTyp Memo = 1;
inline constexpr TZubFeldTyp Blob = 2;
inline constexpr TZubFeldTyp Boolean = 3;
inline constexpr TZubFeldTyp Integer = 4;
inline constexpr TZubFeldTyp Float = 5;
inline constexpr TZubFeldTyp Preis = 6;
inline constexpr TZubFeldTyp Datum = 7;
inline constexpr TZubFeldTyp Aufzaehlung = 8;
inline constexpr TZubFeldTyp Zusatzgrafik = 9;
inline constexpr TZubFeldTyp Path = 10;
inline constexpr TZubFeldTyp Aufzaehlungsliste = 11;
inline constexpr TZubFeldTyp DatumMitUhrzeit = 12;
} // namespace FeldTyp
