// The built-in tables of the catalogue database, one block per table: its
// fields in order (type, size before the length classes, length class, field
// flags, multilingual mark, caption, the versions at which the field exists),
// then its indexes in order (the first unique one is the primary key). The
// list at the end gives each table's caption, flags and versions and the order
// in which the tables are added.
//
// Field flags: 1 built in, 2 fixed size, 4 fixed type, 8 system field, 16 the
// flag of new fields, 32 case-insensitive, 64 array field. Table flags: 1 built
// in, 8 takes part in the display filter; 2, 4 and 16 are carried along.

#include "config/zub_default_database.h"

namespace
{

using namespace FeldTyp;

// Both bounds are 0, which Contains takes as no limit, so the entry exists at every version.
constexpr TDbVersions Always {};
// Inclusive start without an end: From(4.9) admits 4.9 and 6.1 but not 4.85.
constexpr TDbVersions From(double version)
{
    return { version, 0 };
}
// Exclusive end without a start: Below(6.0) admits 5.9 but not 6.0. Paired with From(6.0) it
// leaves exactly one of two alternative rows in force, with neither gap nor overlap.
constexpr TDbVersions Below(double version)
{
    return { 0, version };
}

// Because such a column holds a text number, the rows marked so share size 24 and class 1 with
// SPRACHE.S_TEXTNR, and their flags are 21 (16 + 4 + 1). A new multilingual field should keep that
// shape.
constexpr bool ML = true; // holds a text number of SPRACHE
// The column holds its own value, not a text number to be looked up in SPRACHE.
constexpr bool No = false;
// Where a table below has two unique rows, their version ranges exclude each other, so one primary
// key remains for a given version.
constexpr bool Unique = true;
// A plain search index: several rows may share the same values in its fields.
constexpr bool Index = false;
// A row with this mark becomes twenty fields. Its caption stays null because the captions come
// from AddressCaptions by position.
constexpr TFieldRepeat Address = TFieldRepeat::Address;
// A row with this mark becomes twenty fields whose names and captions both end in the number.
constexpr TFieldRepeat Numbered = TFieldRepeat::Numbered;

// clang-format off

constexpr TDefaultField MAT_Fields[] = {
    // field        type     size class flags ML  caption
    {u"M_MATNR",    String,  24,  1,    5,    No, u"!!Materialnummer"},
    {u"M_VER",      String,  5,   6,    13,   No, u"!!Material Version"},
    {u"M_TEXTNR",   String,  24,  1,    21,   ML, u"!!Benennung"},
    {u"M_BESTNR",   String,  24,  1,    37,   No, u"!!Bestellnummer"},
    {u"M_BESTFLAG", Boolean, 1,   9,    15,   No, u"!!Bestellbar"},
    {u"M_STATUS",   String,  1,   9,    15,   No, u"!!Status"},
    {u"T_STAMP",    String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// Number and version together form the key, so a material can exist in several versions. M_TEXTNR
// holds a text number, so its index finds the materials that use a known text; a search by the
// wording itself has to start in SPRACHE.
constexpr TDefaultIndex MAT_Indexes[] = {
    {Unique, u"M_MATNR, M_VER"},
    {Index,  u"M_TEXTNR"},
    {Index,  u"M_BESTNR"},
};

// The lines of an assembly's parts list. K_BMK has the flags 77 (64 + 8 + 4 + 1), which makes it
// an array field, and it starts at 6.1 like the table QKARRAY that holds array values. A database
// of version 4.5 gets 14 of these fields, 4.6 gets 15 and 6.1 all 16.
constexpr TDefaultField KATALOG_Fields[] = {
    // field        type     size class flags ML  caption
    {u"K_VARI",     String,  24,  1,    13,   No, u"!!Baugruppe"},
    {u"K_VER",      String,  5,   6,    13,   No, u"!!Baugruppe Version"},
    {u"K_LFDNR",    String,  5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"K_SACH",     String,  24,  1,    13,   No, u"!!Sachnummer"},
    {u"K_SVER",     String,  5,   6,    13,   No, u"!!Sachnummer Version"},
    {u"K_ART",      String,  1,   9,    13,   No, u"!!Art"},
    {u"K_POS",      String,  24,  1,    5,    No, u"!!Pos"},
    {u"K_EBENE",    String,  24,  1,    13,   No, u"!!Stücklistentyp"},
    {u"K_MATNR",    String,  24,  1,    13,   No, u"!!Material"},
    {u"K_MVER",     String,  5,   6,    13,   No, u"!!Material Version"},
    {u"K_MENGE",    String,  10,  4,    5,    No, u"!!Menge"},
    {u"K_MENGEART", String,  10,  3,    1,    No, u"!!Mengeneinheit"},
    {u"K_BESTFLAG", Boolean, 1,   9,    15,   No, u"!!Bestellbar"},
    {u"T_STAMP",    String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
    {u"K_SEQNR",    Integer, 10,  4,    15,   No, u"!!Reihenfolgenummer", From(4.6)},
    {u"K_BMK",      String,  24,  1,    77,   No, u"!!BMK Verlinkung", From(6.1)},
};
// The line number completes the key, so the same item may appear on several lines of one assembly.
// The indexes led by K_SACH and K_MATNR serve the opposite question, which assemblies list a given
// item or material.
constexpr TDefaultIndex KATALOG_Indexes[] = {
    {Unique, u"K_VARI, K_VER, K_LFDNR"},
    {Index,  u"K_SACH, K_SVER"},
    {Index,  u"K_VARI, K_VER, K_SACH, K_SVER"},
    {Index,  u"K_MATNR, K_MVER"},
};

// S_FELD has two rows with complementary ranges: version 5.9 gets size 20, version 6.0 gets size
// 40, and no version gets both. The flags 15 include 2, so the size stays as given. S_BENENN has
// 45 (32 + 8 + 4 + 1) and is therefore compared without regard to case.
constexpr TDefaultField SPRACHE_Fields[] = {
    // field      type    size class flags ML  caption
    {u"S_FELD",   String, 40,  0,    15,   No, u"!!Datenbankfeld", From(6.0)},
    {u"S_FELD",   String, 20,  0,    15,   No, u"!!Datenbankfeld", Below(6.0)},
    {u"S_SPRACH", String, 3,   7,    13,   No, u"!!Sprachkürzel"},
    {u"S_TEXTNR", String, 24,  1,    13,   No, u"!!Textnummer"},
    {u"S_BENENN", String, 50,  2,    45,   No, u"!!Benennung"},
    {u"S_TEXTID", String, 50,  0,    15,   No, u"!!Text-ID", From(5.4)},
    {u"T_STAMP",  String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// Field, text number and language identify a text, so one number has a row per language and may be
// used again by another field. The S_TEXTID index starts at 5.4 like its field; without that mark
// a 5.3 database would be given an index on a column it lacks.
constexpr TDefaultIndex SPRACHE_Indexes[] = {
    {Unique, u"S_FELD, S_TEXTNR, S_SPRACH"},
    {Index,  u"S_TEXTNR, S_FELD, S_SPRACH"},
    {Index,  u"S_BENENN"},
    {Index,  u"S_TEXTID", From(5.4)},
};

// Ties the sheets of an assembly to drawings. Going by the captions, I_TIFFNAME holds the assembly
// number, and the drawing number is in I_IMAGES.
constexpr TDefaultField IMAGES_Fields[] = {
    // field        type    size class flags ML  caption
    {u"I_TIFFNAME", String, 24,  1,    13,   No, u"!!Baugruppe"},
    {u"I_VER",      String, 5,   6,    13,   No, u"!!Baugruppe Version"},
    {u"I_BLATT",    String, 10,  4,    13,   No, u"!!Blattnummer"},
    {u"I_IMAGES",   String, 24,  1,    13,   No, u"!!Zeichnungsnummer"},
    {u"I_PVER",     String, 5,   6,    13,   No, u"!!Zeichnungsversion"},
    {u"T_STAMP",    String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// An assembly version has one drawing for each sheet number. The second index goes the other way,
// from a drawing to the assemblies that show it.
constexpr TDefaultIndex IMAGES_Indexes[] = {
    {Unique, u"I_TIFFNAME, I_VER, I_BLATT"},
    {Index,  u"I_IMAGES, I_PVER"},
};

// A drawing version with its remark; the image data itself is kept in POOL. PE_BEM has the flags
// 5, so unlike the key fields with 13 it is not a system field.
constexpr TDefaultField POOLENTRY_Fields[] = {
    // field       type    size class flags ML  caption
    {u"PE_IMAGES", String, 24,  1,    13,   No, u"!!Zeichnungsnummer"},
    {u"PE_VER",    String, 5,   6,    13,   No, u"!!Zeichnungsversion"},
    {u"PE_BEM",    String, 50,  2,    5,    No, u"!!Bemerkung"},
    {u"T_STAMP",   String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// Language and use are not in this key, so there is one remark for a drawing version even where
// POOL holds several rows for it.
constexpr TDefaultIndex POOLENTRY_Indexes[] = {
    {Unique, u"PE_IMAGES, PE_VER"},
};

// The stored drawings. P_DATA has size 10 and class 0, the same pair as the other Blob and Memo
// fields in these tables, so a new field of either type should be written alike.
constexpr TDefaultField POOL_Fields[] = {
    // field       type    size class flags ML  caption
    {u"P_IMAGES",  String, 24,  1,    13,   No, u"!!Zeichnungsnummer"},
    {u"P_VER",     String, 5,   6,    13,   No, u"!!Zeichnungsversion"},
    {u"P_SPRACH",  String, 3,   7,    13,   No, u"!!Sprache"},
    {u"P_USAGE",   String, 5,   8,    13,   No, u"!!Verwendung"},
    {u"P_DATA",    Blob,   10,  0,    13,   No, u"!!Zeichnungsdaten"},
    {u"P_IMGTYPE", String, 5,   8,    13,   No, u"!!Zeichnungstyp"},
    {u"T_STAMP",   String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// A drawing version can be stored once per language and use. The type is not part of the key, so
// two types for the same language and use cannot stand side by side here, as they can in WEBPOOL.
constexpr TDefaultIndex POOL_Indexes[] = {
    {Unique, u"P_IMAGES, P_VER, P_SPRACH, P_USAGE"},
};

// The clickable areas of a drawing, one rectangle per row. The four edges are text fields, so they
// must be converted before they are compared as numbers: as plain text "100" sorts before "20".
constexpr TDefaultField LINKS_Fields[] = {
    // field       type    size class flags ML  caption
    {u"L_IMAGES",  String, 24,  1,    13,   No, u"!!Zeichnungsnummer"},
    {u"L_VER",     String, 5,   6,    13,   No, u"!!Zeichnungsversion"},
    {u"L_LFDNR",   String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"L_SPRACH",  String, 3,   7,    13,   No, u"!!Sprache"},
    {u"L_USAGE",   String, 5,   8,    13,   No, u"!!Verwendung"},
    {u"L_KOORD_L", String, 10,  4,    13,   No, u"!!Hotspot Position links"},
    {u"L_KOORD_O", String, 10,  4,    13,   No, u"!!Hotspot Position oben"},
    {u"L_KOORD_R", String, 10,  4,    13,   No, u"!!Hotspot Position rechts"},
    {u"L_KOORD_U", String, 10,  4,    13,   No, u"!!Hotspot Position unten"},
    {u"L_ART",     String, 1,   9,    13,   No, u"!!Typ"},
    {u"L_TEXT",    String, 10,  3,    13,   No, u"!!Text"},
    {u"L_TEXTVER", String, 5,   6,    13,   No, u"!!Textversion"},
    {u"L_EXTINFO", Memo,   10,  0,    13,   No, u"!!Zusatzinfos"},
    {u"T_STAMP",   String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The first four key fields match the key of POOL, so a hotspot belongs to one stored drawing, and
// L_LFDNR tells its hotspots apart. The second index puts L_TEXT before the language, which finds
// a text on a drawing in whatever language it was stored.
constexpr TDefaultIndex LINKS_Indexes[] = {
    {Unique, u"L_IMAGES, L_VER, L_SPRACH, L_USAGE, L_LFDNR"},
    {Index,  u"L_IMAGES, L_VER, L_TEXT, L_SPRACH, L_USAGE"},
};

// The documents that chapters and links refer to. D_FILE has the flags 9 (8 + 1): without the 4
// its type is not fixed, unlike that of its neighbours. D_NOFULTXT, which keeps a document out of
// the full-text index, exists from 4.1, so code for older databases must do without it.
constexpr TDefaultField DOKU_Fields[] = {
    // field        type     size class flags ML  caption
    {u"D_SPRACH",   String,  3,   7,    13,   No, u"!!Dokumentensprache"},
    {u"D_NR",       String,  24,  1,    13,   No, u"!!Dokumentennummer"},
    {u"D_VER",      String,  5,   6,    13,   No, u"!!Dokumentenversion"},
    {u"D_TITEL",    String,  50,  2,    45,   No, u"!!Titel"},
    {u"D_FILE",     String,  50,  5,    9,    No, u"!!Datei"},
    {u"D_NOFULTXT", Boolean, 1,   9,    13,   No, u"!!Kennung für keine Volltextindizierung", From(4.1)},
    {u"T_STAMP",    String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The language leads the key, so each translation is a row of its own under the same number and
// version.
constexpr TDefaultIndex DOKU_Indexes[] = {
    {Unique, u"D_SPRACH, D_NR, D_VER"},
};

// A row ties two chapter nodes together, each named by language, number and version: K_SPRACH,
// K_KNOTEN, K_KNVER on one side and K_VSPRACH, K_VKNOTEN, K_VKNVER on the other. K_DSPRACH, K_NR
// and K_NRVER name a document in the shape of DOKU's key. K_SEQNR joins at 4.6.
constexpr TDefaultField KAPITEL_Fields[] = {
    // field       type     size class flags ML  caption
    {u"K_SPRACH",  String,  3,   7,    13,   No, u"!!Sprache Kapitelverweis"},
    {u"K_KNOTEN",  String,  24,  1,    13,   No, u"!!Kapitelverweis"},
    {u"K_KNVER",   String,  5,   6,    13,   No, u"!!Kapitelversionsverweis"},
    {u"K_LFDNR",   String,  5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"K_TEXT",    String,  50,  2,    45,   No, u"!!Titel"},
    {u"K_NR",      String,  24,  1,    13,   No, u"!!Dokumentennummer"},
    {u"K_NRVER",   String,  5,   6,    13,   No, u"!!Dokumentenversion"},
    {u"K_DSPRACH", String,  3,   7,    13,   No, u"!!Dokumentensprache"},
    {u"K_KAP",     Boolean, 1,   9,    13,   No, u"!!Kapitelflag"},
    {u"K_SEITE",   String,  10,  4,    13,   No, u"!!Seitennummer"},
    {u"K_VKNOTEN", String,  24,  1,    13,   No, u"!!Kapitel"},
    {u"K_VKNVER",  String,  5,   6,    13,   No, u"!!Kapitelversion"},
    {u"K_VSPRACH", String,  3,   7,    13,   No, u"!!Sprache Kapitel"},
    {u"K_FETT",    Boolean, 1,   9,    13,   No, u"!!Fett"},
    {u"K_EXTVIEW", Boolean, 1,   9,    15,   No, u"!!Externe Anzeige"},
    {u"K_SEQNR",   Integer, 10,  4,    15,   No, u"!!Reihenfolgenummer", From(4.6)},
    {u"T_STAMP",   String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// K_LFDNR allows several rows for one node. The other indexes reach the same rows from the
// document and from the node at the far end.
constexpr TDefaultIndex KAPITEL_Indexes[] = {
    {Unique, u"K_SPRACH, K_KNOTEN, K_KNVER, K_LFDNR"},
    {Index,  u"K_DSPRACH, K_NR, K_NRVER"},
    {Index,  u"K_VSPRACH, K_VKNOTEN, K_VKNVER"},
};

// Links documents and chapters to an assembly or a material. D_KAP is a String of size 1 here,
// whereas KAPITEL keeps its chapter flag K_KAP as a Boolean, so code that reads both must allow
// for two types.
constexpr TDefaultField DOKULINK_Fields[] = {
    // field       type     size class flags ML  caption
    {u"D_KVARI",   String,  24,  1,    13,   No, u"!!Baugruppe"},
    {u"D_KVER",    String,  5,   6,    13,   No, u"!!Baugruppe Version"},
    {u"D_MATNR",   String,  24,  1,    13,   No, u"!!Materialnummer"},
    {u"D_MVER",    String,  5,   6,    13,   No, u"!!Materialversion"},
    {u"D_SPRACH",  String,  3,   7,    13,   No, u"!!Sprache Kapitelverweis"},
    {u"D_KNOTEN",  String,  24,  1,    13,   No, u"!!Kapitelverweis"},
    {u"D_KNVER",   String,  5,   6,    13,   No, u"!!Kapitelversionsverweis"},
    {u"D_LFDNR",   String,  5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"D_TEXT",    String,  50,  2,    45,   No, u"!!Titel"},
    {u"D_NR",      String,  24,  1,    13,   No, u"!!Dokumentennummer"},
    {u"D_VER",     String,  5,   6,    13,   No, u"!!Dokumentenversion"},
    {u"D_DSPRACH", String,  3,   7,    13,   No, u"!!Dokumentensprache"},
    {u"D_SEITE",   String,  10,  4,    13,   No, u"!!Seitennummer"},
    {u"D_VKNOTEN", String,  24,  1,    13,   No, u"!!Kapitel"},
    {u"D_VKNVER",  String,  5,   6,    13,   No, u"!!Kapitelversion"},
    {u"D_VSPRACH", String,  3,   7,    13,   No, u"!!Sprache Kapitel"},
    {u"D_KAP",     String,  1,   9,    13,   No, u"!!Kapitelflag"},
    {u"D_EXTVIEW", Boolean, 1,   9,    15,   No, u"!!Externe Anzeige"},
    {u"D_SEQNR",   Integer, 10,  4,    15,   No, u"!!Reihenfolgenummer", From(4.6)},
    {u"T_STAMP",   String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The key has eight fields, with assembly and material ahead of the chapter. D_MATNR stands third
// in the first two indexes and cannot lead a search there, which is why the material has an index
// of its own.
constexpr TDefaultIndex DOKULINK_Indexes[] = {
    {Unique, u"D_KVARI, D_KVER, D_MATNR, D_MVER, D_SPRACH, D_KNOTEN, D_KNVER, D_LFDNR"},
    {Index,  u"D_KVARI, D_KVER, D_MATNR, D_MVER, D_VSPRACH, D_VKNOTEN, D_VKNVER"},
    {Index,  u"D_MATNR, D_MVER"},
};

// Notes attached to a catalogue entry or document. N_TITEL and N_TEXT have the flags 45, which
// include 32, so a search in them ignores case. N_KVER has size 10 and class 3, unlike N_DVER with
// 5 and 6, so the two version fields are not interchangeable.
constexpr TDefaultField NOTIZ_Fields[] = {
    // field        type    size class flags ML  caption
    {u"N_SPRACH",   String, 3,   7,    13,   No, u"!!Sprache"},
    {u"N_TYP",      String, 1,   9,    13,   No, u"!!Notiztyp"},
    {u"N_STATUS",   String, 1,   9,    13,   No, u"!!Status Notiz (rückgemeldet)"},
    {u"N_KVARI",    String, 24,  1,    13,   No, u"!!Referenz-Nummer"},
    {u"N_KVER",     String, 10,  3,    13,   No, u"!!Referenz-Version"},
    {u"N_DVER",     String, 5,   6,    13,   No, u"!!Dokumentenversion"},
    {u"N_KLFDNR",   String, 5,   8,    13,   No, u"!!Laufende Nummer Katalog"},
    {u"N_LFDNR",    String, 5,   8,    13,   No, u"!!Laufende Nummer Notiz"},
    {u"N_TITEL",    String, 50,  2,    45,   No, u"!!Notiztitel"},
    {u"N_TEXT",     Memo,   10,  0,    45,   No, u"!!Notiztext"},
    {u"N_CATEGORY", String, 50,  2,    13,   No, u"!!Kategorie"},
    {u"N_ATTACH",   Blob,   10,  0,    13,   No, u"!!Anhang an Notiz"},
    {u"T_STAMP",    String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The second index repeats the key without N_SPRACH, so the notes on an entry can be found without
// knowing their language.
constexpr TDefaultIndex NOTIZ_Indexes[] = {
    {Unique, u"N_SPRACH, N_TYP, N_KVARI, N_KVER, N_DVER, N_KLFDNR, N_LFDNR"},
    {Index,  u"N_TYP, N_KVARI, N_KVER, N_DVER, N_KLFDNR, N_LFDNR"},
};

// The head of an order. The four address rows stand for 80 fields, B_EMPF1 to B_EMPF20 and
// likewise for B_ABS, B_RECH and B_LIEF. With the 13 single fields that makes 93 from version 4.9,
// and 89 before it, when the four address numbers are absent.
constexpr TDefaultField BEST_H_Fields[] = {
    // field         type    size class flags ML  caption
    {u"B_SATZID",    String, 5,   8,    13,   No, u"!!Bestellungsnummer"},
    {u"B_USER",      String, 50,  5,    13,   No, u"!!Aktueller Username"},
    {u"B_BDATUM",    String, 50,  2,    13,   No, u"!!Bestelldatum"},
    {u"B_EMPF",      String, 50,  2,    13,   No, nullptr, Always, Address},
    {u"B_ABS",       String, 50,  2,    13,   No, nullptr, Always, Address},
    {u"B_RECH",      String, 50,  2,    13,   No, nullptr, Always, Address},
    {u"B_LIEF",      String, 50,  2,    13,   No, nullptr, Always, Address},
    {u"B_DATUM",     String, 50,  2,    13,   No, u"!!Lieferdatum"},
    {u"B_BETREFF",   String, 50,  2,    13,   No, u"!!Betreff"},
    {u"B_ART",       String, 50,  2,    13,   No, u"!!Bestellart"},
    {u"B_VERSAND",   String, 50,  2,    13,   No, u"!!Versand"},
    {u"B_BEMERK",    String, 50,  2,    13,   No, u"!!Bemerkung"},
    {u"B_EMPFADRID", String, 5,   8,    13,   No, u"!!Empfängeradresse", From(4.9)},
    {u"B_RECHADRID", String, 5,   8,    13,   No, u"!!Rechnungsadresse", From(4.9)},
    {u"B_ABSADRID",  String, 5,   8,    13,   No, u"!!Absenderadresse", From(4.9)},
    {u"B_LIEFADRID", String, 5,   8,    13,   No, u"!!Lieferadresse", From(4.9)},
    {u"T_STAMP",     String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The user leads the key, so order numbers have to be unique per user only; two users may both
// have an order 1.
constexpr TDefaultIndex BEST_H_Indexes[] = {
    {Unique, u"B_USER, B_SATZID"},
};

// The positions of an order. Older databases keep free columns B_FELD1 to B_FELD20, newer ones
// named columns, and versions from 4.9 up to but not including 5.3 have both. That gives 27 fields
// at 4.8, 38 at 4.9, 40 at 5.2 and 21 at 5.3, where the twenty numbered ones end and B_PATH
// begins.
constexpr TDefaultField BESTELL_Fields[] = {
    // field                 type    size class flags ML  caption
    {u"B_SATZID",            String, 5,   8,    13,   No, u"!!Bestellungsnummer"},
    {u"B_USER",              String, 50,  5,    13,   No, u"!!Aktueller Username"},
    {u"B_LFDNR",             String, 5,   8,    13,   No, u"!!Laufende Nummer Warenkorbeintrag"},
    {u"B_KVARI",             String, 24,  1,    13,   No, u"!!Baugruppennummer"},
    {u"B_KVER",              String, 5,   6,    13,   No, u"!!Baugruppennummer-Version"},
    {u"B_KLFDNR",            String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"T_STAMP",             String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
    {u"B_FELD",              String, 50,  2,    13,   No, u"!!Bestellung Spalte", Below(5.3), Numbered},
    {u"B_SCHEMA",            String, 24,  1,    13,   No, u"!!Schaltplannummer", From(4.9)},
    {u"B_SCHEMAVER",         String, 5,   6,    13,   No, u"!!Schaltplannummerversion", From(4.9)},
    {u"B_ITEMTYPE",          String, 1,   9,    13,   No, u"!!Typ", From(4.9)},
    {u"B_ITEMID",            String, 24,  1,    13,   No, u"!!ID Element", From(4.9)},
    {u"B_PARTNO",            String, 24,  1,    13,   No, u"!!Artikelnummer", From(4.9)},
    {u"B_PARTVER",           String, 5,   6,    13,   No, u"!!Artikelnummerversion", From(4.9)},
    {u"B_QUANTITY",          String, 10,  4,    13,   No, u"!!Menge", From(4.9)},
    {u"B_PRICE",             Preis,  24,  1,    13,   No, u"!!Preis", From(4.9)},
    {u"B_WKZ",               String, 10,  3,    13,   No, u"!!Währungskürzel", From(4.9)},
    {u"B_ADDDATA",           Memo,   10,  0,    13,   No, u"!!Zusatzdaten", From(4.9)},
    {u"B_TYP",               String, 5,   6,    13,   No, u"!!Bestelltyp", From(4.9)},
    {u"B_MANPART",           String, 1,   9,    13,   No, u"!!Manueller Eintrag", From(5.2)},
    {u"B_UPDATEDFROMPLUGIN", String, 1,   9,    13,   No, u"!!Vom Plug-in geänderter Eintrag", From(5.2)},
    {u"B_PATH",              Memo,   10,  0,    13,   No, u"!!Pfad", From(5.3)},
};
// Extends the key of BEST_H by the position number, so all positions of one order are found
// through the first two fields.
constexpr TDefaultIndex BESTELL_Indexes[] = {
    {Unique, u"B_USER, B_SATZID, B_LFDNR"},
};

// Additional values of a basket position, kept as pairs of name and value, so a further property
// needs a row and not a new column.
constexpr TDefaultField SBDETAIL_Fields[] = {
    // field      type    size class flags ML  caption
    {u"B_SATZID", String, 5,   8,    13,   No, u"!!Bestellungsnummer"},
    {u"B_USER",   String, 50,  5,    13,   No, u"!!Aktueller Username"},
    {u"B_LFDNR",  String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"B_KEY",    String, 50,  0,    13,   No, u"!!Schlüssel"},
    {u"B_VALUE",  String, 50,  0,    13,   No, u"!!Wert"},
    {u"T_STAMP",  String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The first three fields are the key of BESTELL; B_KEY then allows one value per name and
// position.
constexpr TDefaultIndex SBDETAIL_Indexes[] = {
    {Unique, u"B_USER, B_SATZID, B_LFDNR, B_KEY"},
};

// Addresses with one named column per part, in contrast to the numbered columns of BEST_H. A_NAME
// to A_URL follow the order of the first eleven AddressCaptions; the twelfth, the customer number,
// comes first here as A_ID.
constexpr TDefaultField SBADR_Fields[] = {
    // field        type    size class flags ML  caption
    {u"A_ID",       String, 38,  10,   13,   No, u"!!Kundennummer"},
    {u"A_NAME",     String, 50,  2,    13,   No, u"!!Name"},
    {u"A_NAME2",    String, 50,  2,    13,   No, u"!!Name Zeile 2"},
    {u"A_CONTACT",  String, 50,  2,    13,   No, u"!!Kontakt"},
    {u"A_STREET",   String, 50,  2,    13,   No, u"!!Straße"},
    {u"A_ZIP",      String, 10,  0,    13,   No, u"!!Postleitzahl"},
    {u"A_CITY",     String, 50,  2,    13,   No, u"!!Ort"},
    {u"A_COUNTRY",  String, 50,  2,    13,   No, u"!!Land"},
    {u"A_PHONE",    String, 50,  2,    13,   No, u"!!Telefon"},
    {u"A_FAX",      String, 50,  2,    13,   No, u"!!Fax"},
    {u"A_EMAIL",    String, 50,  2,    13,   No, u"!!E-Mail"},
    {u"A_URL",      String, 50,  2,    13,   No, u"!!Homepage"},
    {u"A_ADRESSID", String, 50,  2,    13,   No, u"!!Adressen-ID"},
    {u"T_STAMP",    String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// A_ID alone is the key. A_ADRESSID has no index, so a search by it gets no help from these
// definitions.
constexpr TDefaultIndex SBADR_Indexes[] = {
    {Unique, u"A_ID"},
};

// Prices by material, currency and country. P_PREIS is of the type Preis, which
// TZubConfig::KeepPriceFieldType also writes into the project file when the entry there says
// otherwise; the two places must stay in step if the field is ever renamed or retyped.
constexpr TDefaultField PREISE_Fields[] = {
    // field        type    size class flags ML  caption
    {u"P_MATNR",    String, 24,  1,    13,   No, u"!!Materialnummer"},
    {u"P_MVER",     String, 5,   6,    13,   No, u"!!Materialversion"},
    {u"P_WKZ",      String, 10,  3,    13,   No, u"!!Währungskürzel"},
    {u"P_PREIS",    Preis,  24,  1,    13,   No, u"!!Preis"},
    {u"P_IDKEY",    String, 10,  0,    15,   No, u"!!Länderkürzel"},
    {u"P_EORDERNO", String, 50,  11,   13,   No, u"!!Bestellnummer Schaltplan", From(4.9)},
    {u"T_STAMP",    String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// Version 4.85 gets the key of four fields, 4.9 the one of five. The ranges meet at 4.9 and must
// go on doing so, and the longer key may not start before P_EORDERNO itself exists.
constexpr TDefaultIndex PREISE_Indexes[] = {
    {Unique, u"P_MATNR, P_MVER, P_WKZ, P_IDKEY", Below(4.9)},
    {Unique, u"P_MATNR, P_MVER, P_WKZ, P_IDKEY, P_EORDERNO", From(4.9)},
};

// Replacements of one material by another: the fields ending in A describe the old one, those
// ending in N the new one. H_MENGE is a text field although it holds a quantity.
constexpr TDefaultField HISTORY_Fields[] = {
    // field        type     size class flags ML  caption
    {u"H_MATNR_A",  String,  24,  1,    13,   No, u"!!Materialnummer alt"},
    {u"H_MVER_A",   String,  5,   6,    13,   No, u"!!Materialversion alt"},
    {u"H_MATNR_N",  String,  24,  1,    13,   No, u"!!Materialnummer neu"},
    {u"H_MVER_N",   String,  5,   6,    13,   No, u"!!Materialversion neu"},
    {u"H_BESTFLAG", Boolean, 1,   9,    15,   No, u"!!Bestellung möglich"},
    {u"H_MENGE",    String,  10,  4,    13,   No, u"!!Bestellmenge History"},
    {u"H_BACKFLAG", Boolean, 1,   9,    15,   No, u"!!Ältere Teile anzeigen"},
    {u"H_TYPE",     String,  1,   9,    13,   No, u"!!Typ"},
    {u"T_STAMP",    String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// Both ends are in the key, so an old part may have several successors and a new part several
// predecessors. The second index looks back from the new part.
constexpr TDefaultIndex HISTORY_Indexes[] = {
    {Unique, u"H_MATNR_A, H_MVER_A, H_MATNR_N, H_MVER_N"},
    {Index,  u"H_MATNR_N, H_MVER_N"},
};

// Drawings prepared for the web, named by the same four values as in POOL. WP_TYPE is a free text
// of size 30 and class 0, wider than P_IMGTYPE with 5 and 8, so a type from here need not fit
// there.
constexpr TDefaultField WEBPOOL_Fields[] = {
    // field        type    size class flags ML  caption
    {u"WP_IMAGES",  String, 24,  1,    13,   No, u"!!Zeichnungsnummer"},
    {u"WP_VER",     String, 5,   6,    13,   No, u"!!Zeichnungsversion"},
    {u"WP_SPRACH",  String, 3,   7,    13,   No, u"!!Sprache"},
    {u"WP_USAGE",   String, 5,   8,    13,   No, u"!!Verwendung"},
    {u"WP_TYPE",    String, 30,  0,    13,   No, u"!!Zeichnungstyp"},
    {u"WP_DATAWEB", Blob,   10,  0,    13,   No, u"!!Zeichnungsdaten"},
    {u"WP_WEBINFO", String, 50,  0,    13,   No, u"!!Bemerkung"},
    {u"T_STAMP",    String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// WP_TYPE is part of the key, so one drawing can be held in several types for the same language
// and use.
constexpr TDefaultIndex WEBPOOL_Indexes[] = {
    {Unique, u"WP_IMAGES, WP_VER, WP_SPRACH, WP_USAGE, WP_TYPE"},
};

// A user's settings are one Blob, so the database can neither search nor index a single setting.
// The table list admits this table from 5.9.
constexpr TDefaultField USERSETTINGS_Fields[] = {
    // field         type    size class flags ML  caption
    {u"US_USERID",   String, 38,  0,    13,   No, u"!!Userkennung"},
    {u"US_SETTINGS", Blob,   10,  0,    13,   No, u"!!Einstellungen"},
    {u"T_STAMP",     String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// One row per user; saving again has to replace the row, since a second insert would break the
// key.
constexpr TDefaultIndex USERSETTINGS_Indexes[] = {
    {Unique, u"US_USERID"},
};

// Gives an assembly version a whole number, so that TREEMOD can store links as pairs of integers.
// These two are the tables without T_STAMP; code that expects the stamp everywhere must except
// them.
constexpr TDefaultField TREEID_Fields[] = {
    // field    type     size class flags ML  caption
    {u"T_ID",   Integer, 4,   0,    13,   No, u"!!Interne ID"},
    {u"T_VARI", String,  24,  1,    13,   No, u"!!Baugruppe"},
    {u"T_VER",  String,  5,   6,    13,   No, u"!!Baugruppe Version"},
};
// T_ID turns into an assembly through the key and an assembly into its T_ID through the second
// index. That second one is not unique, so a writer must look for an existing number before adding
// another.
constexpr TDefaultIndex TREEID_Indexes[] = {
    {Unique, u"T_ID"},
    {Index,  u"T_VARI, T_VER"},
};

// Links between assemblies by their TREEID numbers: if assembly 7 contains assembly 12, the row is
// T_PARENT 7, T_CHILD 12.
constexpr TDefaultField TREEMOD_Fields[] = {
    // field      type     size class flags ML  caption
    {u"T_PARENT", Integer, 4,   0,    13,   No, u"!!Übergeordnete ID"},
    {u"T_CHILD",  Integer, 4,   0,    13,   No, u"!!Interne ID"},
};
// The key finds the children of a parent and stores a pair at most once; the second index finds
// the parents of a child.
constexpr TDefaultIndex TREEMOD_Indexes[] = {
    {Unique, u"T_PARENT, T_CHILD"},
    {Index,  u"T_CHILD"},
};

// Says which set of parts replaces which within an assembly; source and destination are named by
// set number and version, as in S_SET. SC_LFDNR, from 5.7, has the size and class of
// KATALOG.K_LFDNR and narrows the rule to one line of the parts list.
constexpr TDefaultField S_CHAIN_Fields[] = {
    // field              type     size class flags ML  caption
    {u"SC_VARI",          String,  24,  1,    13,   No, u"!!Baugruppe"},
    {u"SC_VER",           String,  5,   6,    13,   No, u"!!Baugruppe Version"},
    {u"SC_LFDNR",         String,  5,   8,    13,   No, u"!!Baugruppe Laufende Nummer", From(5.7)},
    {u"SC_MATNR",         String,  24,  1,    13,   No, u"!!Materialnummer"},
    {u"SC_MVER",          String,  5,   6,    13,   No, u"!!Materialversion"},
    {u"SC_ST_SOURCE",     String,  24,  1,    13,   No, u"!!Source Set"},
    {u"SC_ST_SOURCE_VER", String,  5,   6,    13,   No, u"!!Source Set Ver"},
    {u"SC_BACKFLAG",      Boolean, 1,   9,    15,   No, u"!!Ersetzungsrichtung"},
    {u"SC_ST_DEST",       String,  24,  1,    13,   No, u"!!Ziel Set"},
    {u"SC_ST_DEST_VER",   String,  5,   6,    13,   No, u"!!Ziel Set Ver"},
    {u"SC_ST_DEST_SORT",  String,  10,  4,    13,   No, u"!!Sortierung"},
    {u"T_STAMP",          String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// From 5.7 the line number joins the key in third place, so the same replacement can be given for
// two lines of one assembly. Version 5.6 has nine key fields, 5.7 has ten. SC_ST_DEST_SORT stays
// outside: rows that differ in the sort value alone count as duplicates.
constexpr TDefaultIndex S_CHAIN_Indexes[] = {
    {Unique, u"SC_VARI, SC_VER, SC_MATNR, SC_MVER, SC_ST_SOURCE, SC_ST_SOURCE_VER, SC_BACKFLAG, SC_ST_DEST, SC_ST_DEST_VER", Below(5.7)},
    {Unique, u"SC_VARI, SC_VER, SC_LFDNR, SC_MATNR, SC_MVER, SC_ST_SOURCE, SC_ST_SOURCE_VER, SC_BACKFLAG, SC_ST_DEST, SC_ST_DEST_VER", From(5.7)},
    {Index,  u"SC_ST_DEST, SC_ST_DEST_VER"},
};

// The head of a set; its parts are in S_ITEMS under the same number and version. ST_BESTFLAG
// applies to the set as a whole.
constexpr TDefaultField S_SET_Fields[] = {
    // field         type     size class flags ML  caption
    {u"ST_ST_NR",    String,  24,  1,    13,   No, u"!!Set Nummer"},
    {u"ST_VER",      String,  5,   6,    13,   No, u"!!Set Version"},
    {u"ST_BESTFLAG", Boolean, 1,   9,    15,   No, u"!!Bestellbar"},
    {u"T_STAMP",     String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// One head per set version. The pair also leads the key of S_ITEMS, which ties the two tables
// together.
constexpr TDefaultIndex S_SET_Indexes[] = {
    {Unique, u"ST_ST_NR, ST_VER"},
};

// The parts of a set. SI_LFDNR is text, while SI_SEQNR is an Integer and sorts by value; as it
// exists from 5.7 and the table from 5.1, versions between them have the text number alone.
constexpr TDefaultField S_ITEMS_Fields[] = {
    // field         type     size class flags ML  caption
    {u"SI_ST_NR",    String,  24,  1,    13,   No, u"!!Set Nummer"},
    {u"SI_ST_VER",   String,  5,   6,    13,   No, u"!!Set Version"},
    {u"SI_LFDNR",    String,  10,  4,    13,   No, u"!!Set Laufende Nummer"},
    {u"SI_MATNR",    String,  24,  1,    13,   No, u"!!Materialnummer"},
    {u"SI_MVER",     String,  5,   6,    13,   No, u"!!Materialversion"},
    {u"SI_MENGE",    String,  10,  4,    5,    No, u"!!Menge"},
    {u"SI_MENGEART", String,  10,  3,    5,    No, u"!!Mengeneinheit"},
    {u"SI_SEQNR",    Integer, 10,  4,    15,   No, u"!!Reihenfolgenummer", From(5.7)},
    {u"T_STAMP",     String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The running number completes the key, so a material may occur twice in one set. The second index
// finds the sets that contain a material.
constexpr TDefaultIndex S_ITEMS_Indexes[] = {
    {Unique, u"SI_ST_NR, SI_ST_VER, SI_LFDNR"},
    {Index,  u"SI_MATNR, SI_MVER"},
};

// The tree through which the catalogue is entered. A row leads from one node to another
// (S_VKNOTEN, S_VVER) or names an assembly (S_KVARI, S_KVER). S_TEXT holds a text number, so node
// names are translated through SPRACHE. There are 11 fields at 4.5, 12 at 4.6 and 13 from 4.8.
constexpr TDefaultField STRUKT_Fields[] = {
    // field       type          size class flags ML  caption
    {u"S_KNOTEN",  String,       24,  1,    13,   No, u"!!Strukturknoten"},
    {u"S_VER",     String,       5,   6,    13,   No, u"!!Strukturknoten Version"},
    {u"S_LFDNR",   String,       5,   8,    13,   No, u"!!Strukturknoten lfd. Nummer"},
    {u"S_VKNOTEN", String,       24,  1,    13,   No, u"!!Verweisknoten"},
    {u"S_VVER",    String,       5,   6,    13,   No, u"!!Verweisknoten Version"},
    {u"S_TEXT",    String,       24,  1,    21,   ML, u"!!Struktur Knotenname"},
    {u"S_TYP",     String,       1,   9,    13,   No, u"!!Struktur Knotentyp"},
    {u"S_ICON",    Zusatzgrafik, 24,  1,    13,   No, u"!!Stuktureinstieg Grafikname"},
    {u"S_KVARI",   String,       24,  1,    13,   No, u"!!Baugruppe"},
    {u"S_KVER",    String,       5,   6,    13,   No, u"!!Baugruppe Version"},
    {u"S_SEQNR",   Integer,      10,  4,    15,   No, u"!!Reihenfolgenummer", From(4.6)},
    {u"S_KLFDNR",  String,       5,   8,    13,   No, u"!!Laufende Nummer Kapitel", From(4.8)},
    {u"T_STAMP",   String,       8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// S_LFDNR allows several rows for one node. The other two indexes lead back from a referenced node
// or an assembly to the places that refer to it.
constexpr TDefaultIndex STRUKT_Indexes[] = {
    {Unique, u"S_KNOTEN, S_VER, S_LFDNR"},
    {Index,  u"S_VKNOTEN, S_VVER"},
    {Index,  u"S_KVARI, S_KVER"},
};

// Additional pictures with separate data for display, for the online use and for print. I_DATAPRT
// exists from 4.4, so at 4.3 code that prints has I_DATA to work with but no print picture.
// I_HINT, from 3.9, is a text number.
constexpr TDefaultField ICONS_Fields[] = {
    // field        type    size class flags ML  caption
    {u"I_ICON",     String, 50,  5,    13,   No, u"!!Zusatzgrafik Name"},
    {u"I_DATA",     Blob,   10,  0,    13,   No, u"!!Zusatzgrafik"},
    {u"I_INETDATA", Blob,   10,  0,    13,   No, u"!!Zusatzgrafik (IZQ)"},
    {u"I_HINT",     String, 24,  1,    21,   ML, u"!!Zusatzgrafik Hinweis", From(3.9)},
    {u"I_DATAPRT",  Blob,   10,  0,    13,   No, u"!!Zusatzgrafik für Druck", From(4.4)},
    {u"T_STAMP",    String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The name alone is the key and there is no version field, so storing another picture under a name
// changes it everywhere the name is used.
constexpr TDefaultIndex ICONS_Indexes[] = {
    {Unique, u"I_ICON"},
};

// The allowed values of an enumeration, one per row. Records store the short E_TOKEN, while E_TEXT
// is a text number, so the wording shown can differ by language without touching the stored data.
constexpr TDefaultField ENUM_Fields[] = {
    // field        type    size class flags ML  caption
    {u"E_NAME",     String, 24,  1,    13,   No, u"!!Aufzählung Name"},
    {u"E_TOKEN",    String, 10,  3,    13,   No, u"!!Aufzählung Wert"},
    {u"E_TEXT",     String, 24,  1,    21,   ML, u"!!Aufzählung Text"},
    {u"E_ICONDATA", Blob,   10,  0,    15,   No, u"!!Aufzählung Grafik"},
    {u"E_SHOWICON", String, 10,  3,    15,   No, u"!!Aufzählung Darstellung"},
    {u"T_STAMP",    String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// A token is unique within its enumeration, and two enumerations may use the same token with
// different texts.
constexpr TDefaultIndex ENUM_Indexes[] = {
    {Unique, u"E_NAME, E_TOKEN"},
};

// Assigns an enumeration to a database field. Despite its name, E_VALUE is captioned as the
// enumeration's name and has the size and class of ENUM.E_NAME. E_DEFAULT, from 4.1, has the shape
// of E_TOKEN.
constexpr TDefaultField ENUMLINK_Fields[] = {
    // field       type    size class flags ML  caption
    {u"E_FELD",    String, 24,  1,    15,   No, u"!!Aufzählung Verweis"},
    {u"E_VALUE",   String, 24,  1,    15,   No, u"!!Aufzählung Name"},
    {u"E_DEFAULT", String, 10,  3,    15,   No, u"!!Default", From(4.1)},
    {u"T_STAMP",   String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// A field has at most one enumeration, while one enumeration can serve many fields.
constexpr TDefaultIndex ENUMLINK_Indexes[] = {
    {Unique, u"E_FELD"},
};

// Users and groups share this table and are told apart by U_TYPE, so they also share one range of
// IDs. U_INACTIVE exists from 5.8; in older databases an entry cannot be marked as inactive.
constexpr TDefaultField USERGROUP_Fields[] = {
    // field        type     size class flags ML  caption
    {u"U_UGID",     String,  38,  10,   13,   No, u"!!Benutzer-/Gruppen-ID"},
    {u"U_TYPE",     String,  1,   9,    13,   No, u"!!Typ des Eintrags"},
    {u"U_NAME",     String,  50,  2,    13,   No, u"!!Name"},
    {u"T_STAMP",    String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
    {u"U_INACTIVE", Boolean, 1,   9,    15,   No, u"!!Inaktiv", From(5.8)},
};
// The shared key keeps a user and a group from having the same ID. The second index lists all
// entries of one kind.
constexpr TDefaultIndex USERGROUP_Indexes[] = {
    {Unique, u"U_UGID"},
    {Index,  u"U_TYPE"},
};

// Memberships as pairs of group and user. Both IDs have the size and class of USERGROUP.U_UGID,
// and the three must be changed together.
constexpr TDefaultField GROUPENTRY_Fields[] = {
    // field     type    size class flags ML  caption
    {u"G_GID",   String, 38,  10,   13,   No, u"!!Gruppen-ID"},
    {u"G_UID",   String, 38,  10,   13,   No, u"!!Benutzer-ID"},
    {u"T_STAMP", String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// A user is in a group at most once. The group leads, so its members are found through the key;
// the groups of a given user have no index of their own here.
constexpr TDefaultIndex GROUPENTRY_Indexes[] = {
    {Unique, u"G_GID, G_UID"},
};

// What a group may do. F_ALLOW is a String of size 1 and not a Boolean like the flags in other
// tables, so readers and writers must agree on its characters.
constexpr TDefaultField GROUPFUNC_Fields[] = {
    // field     type    size class flags ML  caption
    {u"F_UGID",  String, 38,  10,   13,   No, u"!!Gruppen-ID"},
    {u"F_FID",   String, 38,  10,   13,   No, u"!!Funktions-ID"},
    {u"F_ALLOW", String, 1,   9,    13,   No, u"!!Erlaubt"},
    {u"T_STAMP", String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// One entry per group and function, so a permission and a refusal for the same pair cannot both be
// stored.
constexpr TDefaultIndex GROUPFUNC_Indexes[] = {
    {Unique, u"F_UGID, F_FID"},
};

// General pairs of name and value that belong to no other record. Both fields have class 0, unlike
// C_KEY in CUSTPROP.
constexpr TDefaultField KEYVALUE_Fields[] = {
    // field      type    size class flags ML  caption
    {u"KV_KEY",   String, 50,  0,    13,   No, u"!!Schlüssel"},
    {u"KV_VALUE", String, 50,  0,    13,   No, u"!!Wert"},
    {u"T_STAMP",  String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// A name has one value; to change it the row is updated, not added again.
constexpr TDefaultIndex KEYVALUE_Indexes[] = {
    {Unique, u"KV_KEY"},
};

// Free properties of a parts list line or a material, as text in C_TEXT or as binary data in
// C_DATA, with C_DATATYPE for the kind. C_TEXT has the flags 45, so searches in it ignore case.
constexpr TDefaultField CUSTPROP_Fields[] = {
    // field        type    size class flags ML  caption
    {u"C_KVARI",    String, 24,  1,    13,   No, u"!!Baugruppe"},
    {u"C_KVER",     String, 5,   6,    13,   No, u"!!Baugruppe Version"},
    {u"C_KLFDNR",   String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"C_MATNR",    String, 24,  1,    13,   No, u"!!Materialnummer"},
    {u"C_MVER",     String, 5,   6,    13,   No, u"!!Materialversion"},
    {u"C_KEY",      String, 5,   6,    13,   No, u"!!Schlüssel"},
    {u"C_SPRACH",   String, 3,   7,    13,   No, u"!!Sprache"},
    {u"C_TEXT",     Memo,   10,  0,    45,   No, u"!!Text"},
    {u"C_DATATYPE", String, 5,   8,    13,   No, u"!!Datentyp"},
    {u"C_DATA",     Blob,   10,  0,    13,   No, u"!!(Binär-)Daten"},
    {u"T_STAMP",    String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The language comes last of the seven key fields, so a search by the first six finds a property
// in all its languages.
constexpr TDefaultIndex CUSTPROP_Indexes[] = {
    {Unique, u"C_KVARI, C_KVER, C_KLFDNR, C_MATNR, C_MVER, C_KEY, C_SPRACH"},
};

// The tree that leads to the circuit diagrams: a row goes to another node (ES_KEYDEST) or to a
// diagram entry (ES_DESTSCHEMAENTRY). ESHEET also uses the prefix ES_, so the prefix alone does
// not tell the table. ES_TITLE is a text number.
constexpr TDefaultField ESTRUCT_Fields[] = {
    // field                   type    size class flags ML  caption
    {u"ES_KEY",                String, 24,  1,    13,   No, u"!!Strukturknoten"},
    {u"ES_KEYVER",             String, 5,   6,    13,   No, u"!!Strukturknotenversion"},
    {u"ES_LFDNR",              String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"ES_KEYDEST",            String, 24,  1,    13,   No, u"!!Strukturknoten Verweis"},
    {u"ES_KEYDESTVER",         String, 5,   6,    13,   No, u"!!Strukturknotenversion Verweis"},
    {u"ES_DESTSCHEMAENTRY",    String, 50,  11,   13,   No, u"!!Verweis Schaltplan"},
    {u"ES_DESTSCHEMAENTRYVER", String, 5,   6,    13,   No, u"!!Verweis Schaltplanversion"},
    {u"ES_TITLE",              String, 24,  1,    21,   ML, u"!!Titel"},
    {u"T_STAMP",               String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// ES_LFDNR allows several rows below one node, and the first two fields find them together.
constexpr TDefaultIndex ESTRUCT_Indexes[] = {
    {Unique, u"ES_KEY, ES_KEYVER, ES_LFDNR"},
};

// Leads from a diagram entry and a language to the single plan to be shown. EH_SCHEMA and
// EH_SCHEMAVER also occur in ESCHEMAHEAD and EHOTSPOT, so a query that joins these tables has to
// qualify the names.
constexpr TDefaultField ESCHEMAENTRY_Fields[] = {
    // field               type    size class flags ML  caption
    {u"EH_SCHEMAENTRY",    String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"EH_SCHEMAENTRYVER", String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"EH_LANG",           String, 3,   7,    13,   No, u"!!Sprache"},
    {u"EH_SCHEMA",         String, 50,  11,   13,   No, u"!!Verweis einzelner Plan"},
    {u"EH_SCHEMAVER",      String, 5,   6,    13,   No, u"!!Verweis einzelner Planversion"},
    {u"T_STAMP",           String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The plan is not part of the key: an entry leads to one plan per language, and different
// languages may lead to different plans.
constexpr TDefaultIndex ESCHEMAENTRY_Indexes[] = {
    {Unique, u"EH_SCHEMAENTRY, EH_SCHEMAENTRYVER, EH_LANG"},
};

// The head of a single plan. The data version and the language list start at 5.6, the version that
// also brings ETRANS; before it the table has four fields.
constexpr TDefaultField ESCHEMAHEAD_Fields[] = {
    // field          type    size class flags ML  caption
    {u"EH_SCHEMA",    String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"EH_SCHEMAVER", String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"EH_TITLE",     String, 50,  2,    13,   No, u"!!Titel"},
    {u"EH_DATAVER",   String, 3,   0,    15,   No, u"!!Datenversion", From(5.6)},
    {u"EH_LANGS",     String, 50,  0,    15,   No, u"!!Sprachen", From(5.6)},
    {u"T_STAMP",      String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The same pair of plan and version leads the primary keys of the tables from ETREE to ETRANS, so
// all rows of one plan version can be found or deleted by key there.
constexpr TDefaultIndex ESCHEMAHEAD_Indexes[] = {
    {Unique, u"EH_SCHEMA, EH_SCHEMAVER"},
};

// The chapters inside a plan. A row leads from ET_KEY to another chapter in ET_DESTKEY or to a
// sheet in ET_DESTSHEET; the sheet has the size and class of ESHEET.ES_SHEET.
constexpr TDefaultField ETREE_Fields[] = {
    // field          type    size class flags ML  caption
    {u"ET_SCHEMA",    String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"ET_SCHEMAVER", String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"ET_KEY",       String, 50,  11,   13,   No, u"!!Kapitelnummer"},
    {u"ET_LFDNR",     String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"ET_DESTKEY",   String, 50,  11,   13,   No, u"!!Kapitelnummer Verweis"},
    {u"ET_DESTSHEET", String, 50,  11,   13,   No, u"!!Schaltplanblatt Verweis"},
    {u"ET_TITLE",     String, 50,  2,    13,   No, u"!!Titel"},
    {u"T_STAMP",      String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The running number keeps the entries of one chapter apart, and the chapter before it lets them
// be read as a group.
constexpr TDefaultIndex ETREE_Indexes[] = {
    {Unique, u"ET_SCHEMA, ET_SCHEMAVER, ET_KEY, ET_LFDNR"},
};

// The sheets of a plan with their graphics. ES_TITLE and ES_NAME are separate texts, both of size
// 50 and class 2, and ES_DATA holds the picture as a Blob.
constexpr TDefaultField ESHEET_Fields[] = {
    // field          type    size class flags ML  caption
    {u"ES_SCHEMA",    String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"ES_SCHEMAVER", String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"ES_SHEET",     String, 50,  11,   13,   No, u"!!Schaltplanblatt"},
    {u"ES_TITLE",     String, 50,  2,    13,   No, u"!!Titel"},
    {u"ES_TYPE",      String, 10,  3,    13,   No, u"!!Typ"},
    {u"ES_NAME",      String, 50,  2,    13,   No, u"!!Bezeichnung"},
    {u"ES_DATA",      Blob,   10,  0,    13,   No, u"!!Grafikdaten"},
    {u"T_STAMP",      String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// A sheet name has to be unique within its plan version only; other plans may use it again.
constexpr TDefaultIndex ESHEET_Indexes[] = {
    {Unique, u"ES_SCHEMA, ES_SCHEMAVER, ES_SHEET"},
};

// The active areas on a sheet, with text edges as in LINKS. EH_ITEMTYPE and EH_ITEMID name the
// element shown there. Version 5.5 adds six fields for jumps to another sheet, position and zoom
// and for a description, which takes the table from 12 fields to 18.
constexpr TDefaultField EHOTSPOT_Fields[] = {
    // field            type    size class flags ML  caption
    {u"EH_SCHEMA",      String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"EH_SCHEMAVER",   String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"EH_SHEET",       String, 50,  11,   13,   No, u"!!Schaltplanblatt"},
    {u"EH_LFDNR",       String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"EH_LEFT",        String, 10,  4,    13,   No, u"!!Position links"},
    {u"EH_TOP",         String, 10,  4,    13,   No, u"!!Position oben"},
    {u"EH_RIGHT",       String, 10,  4,    13,   No, u"!!Position rechts"},
    {u"EH_BOTTOM",      String, 10,  4,    13,   No, u"!!Position unten"},
    {u"EH_ID",          String, 50,  11,   13,   No, u"!!ID Hotspot"},
    {u"EH_ITEMTYPE",    String, 1,   9,    13,   No, u"!!Typ"},
    {u"EH_ITEMID",      String, 50,  11,   13,   No, u"!!ID Element"},
    {u"EH_LINKTYPE",    String, 1,   9,    13,   No, u"!!Linktyp", From(5.5)},
    {u"EH_DESTSHEET",   String, 50,  11,   13,   No, u"!!Ziel: Blatt", From(5.5)},
    {u"EH_DESTZOOM",    String, 10,  4,    13,   No, u"!!Ziel: Zoomfaktor", From(5.5)},
    {u"EH_DESTTOP",     String, 10,  4,    13,   No, u"!!Ziel: Oben", From(5.5)},
    {u"EH_DESTLEFT",    String, 10,  4,    13,   No, u"!!Ziel: Links", From(5.5)},
    {u"EH_DESCRIPTION", String, 10,  3,    5,    No, u"!!Hotspotbeschreibung", From(5.5)},
    {u"T_STAMP",        String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The running number is the key and EH_ID is not, so several rectangles on a sheet may carry the
// same hotspot ID.
constexpr TDefaultIndex EHOTSPOT_Indexes[] = {
    {Unique, u"EH_SCHEMA, EH_SCHEMAVER, EH_SHEET, EH_LFDNR"},
};

// The elements of a plan. They form a tree within this table: EI_PARENTTYPE and EI_PARENTID have
// the shape of EI_ITEMTYPE and EI_ITEMID and name the row above. EI_MAINSHEET and EI_MAINID give
// the hotspot at the main place of installation.
constexpr TDefaultField EITEMS_Fields[] = {
    // field            type     size class flags ML  caption
    {u"EI_SCHEMA",      String,  50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"EI_SCHEMAVER",   String,  5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"EI_ITEMTYPE",    String,  1,   9,    13,   No, u"!!Typ"},
    {u"EI_ITEMID",      String,  50,  11,   13,   No, u"!!ID Element"},
    {u"EI_SORT",        String,  50,  11,   13,   No, u"!!Sortierfeld"},
    {u"EI_PARENTTYPE",  String,  1,   9,    13,   No, u"!!Typ Elternelement"},
    {u"EI_PARENTID",    String,  50,  11,   13,   No, u"!!ID Elternelement"},
    {u"EI_MAINSHEET",   String,  50,  11,   13,   No, u"!!Blatt des Haupteinbauortes"},
    {u"EI_MAINID",      String,  50,  11,   13,   No, u"!!Hotspot-ID des Haupteinbauortes"},
    {u"EI_NAME",        String,  10,  3,    5,    No, u"!!Name"},
    {u"EI_NODECAPTION", String,  10,  3,    13,   No, u"!!Name im Baum"},
    {u"EI_DESCRIPTION", String,  50,  2,    5,    No, u"!!Beschreibung"},
    {u"EI_ISSUBITEM",   Boolean, 1,   9,    15,   No, u"!!Kennzeichen Unterelement"},
    {u"T_STAMP",        String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// Type and ID together identify an element, so an ID may recur under another type. The second
// index finds the children of an element. The third, from 6.1, starts with the name and so
// searches across all plans.
constexpr TDefaultIndex EITEMS_Indexes[] = {
    {Unique, u"EI_SCHEMA, EI_SCHEMAVER, EI_ITEMTYPE, EI_ITEMID"},
    {Index,  u"EI_SCHEMA, EI_SCHEMAVER, EI_PARENTTYPE, EI_PARENTID"},
    {Index,  u"EI_NAME, EI_SCHEMA, EI_SCHEMAVER", From(6.1)},
};

// Properties of an element as pairs of name and value. ED_SORT holds the order for display and is
// text, so numbers in it sort by value only when they have equal length.
constexpr TDefaultField EITEMDATA_Fields[] = {
    // field          type    size class flags ML  caption
    {u"ED_SCHEMA",    String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"ED_SCHEMAVER", String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"ED_ITEMTYPE",  String, 1,   9,    13,   No, u"!!Typ"},
    {u"ED_ITEMID",    String, 50,  11,   13,   No, u"!!ID Element"},
    {u"ED_KEY",       String, 10,  3,    13,   No, u"!!Schlüssel"},
    {u"ED_VALUE",     String, 50,  2,    13,   No, u"!!Wert"},
    {u"ED_SORT",      String, 5,   8,    13,   No, u"!!Sortierfeld"},
    {u"T_STAMP",      String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The first four fields are the key of EITEMS; ED_KEY then allows one value per property name.
constexpr TDefaultIndex EITEMDATA_Indexes[] = {
    {Unique, u"ED_SCHEMA, ED_SCHEMAVER, ED_ITEMTYPE, ED_ITEMID, ED_KEY"},
};

// Links an element to hotspots, given by sheet and hotspot ID. The hotspot ID has the size and
// class of EHOTSPOT.EH_ID.
constexpr TDefaultField ELINKS_Fields[] = {
    // field          type    size class flags ML  caption
    {u"EL_SCHEMA",    String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"EL_SCHEMAVER", String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"EL_ITEMTYPE",  String, 1,   9,    13,   No, u"!!Typ"},
    {u"EL_ITEMID",    String, 50,  11,   13,   No, u"!!ID Element"},
    {u"EL_LFDNR",     String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"EL_DESTSHEET", String, 50,  11,   13,   No, u"!!Blatt Ziel"},
    {u"EL_DESTID",    String, 50,  11,   13,   No, u"!!Hotspot Ziel"},
    {u"T_STAMP",      String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The key runs from the element to its targets, with a running number because an element can have
// several. No index starts from the target.
constexpr TDefaultIndex ELINKS_Indexes[] = {
    {Unique, u"EL_SCHEMA, EL_SCHEMAVER, EL_ITEMTYPE, EL_ITEMID, EL_LFDNR"},
};

// Connections from one element to another within a plan; both ends share the row's single plan
// number and version, so a connection cannot name an element of a different plan.
constexpr TDefaultField ECONNECTIONS_Fields[] = {
    // field          type    size class flags ML  caption
    {u"EC_SCHEMA",    String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"EC_SCHEMAVER", String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"EC_ITEMTYPE",  String, 1,   9,    13,   No, u"!!Typ Quelle"},
    {u"EC_ITEMID",    String, 50,  11,   13,   No, u"!!ID Element Quelle"},
    {u"EC_LFDNR",     String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"EC_DESTTYPE",  String, 50,  11,   13,   No, u"!!Typ Ziel"},
    {u"EC_DESTITEM",  String, 50,  11,   13,   No, u"!!ID Element Ziel"},
    {u"T_STAMP",      String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// Rows are found from the source element. The target is not indexed, so following a connection
// backwards means reading through the plan's rows.
constexpr TDefaultIndex ECONNECTIONS_Indexes[] = {
    {Unique, u"EC_SCHEMA, EC_SCHEMAVER, EC_ITEMTYPE, EC_ITEMID, EC_LFDNR"},
};

// Assigns parts with a quantity to an element. EP_QUANT has the flags 5 and so is not a system
// field, unlike the fields with 13. The prefix EP_ is shared with EPARTS.
constexpr TDefaultField EPARTLINK_Fields[] = {
    // field          type    size class flags ML  caption
    {u"EP_SCHEMA",    String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"EP_SCHEMAVER", String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"EP_ITEMTYPE",  String, 1,   9,    13,   No, u"!!Typ"},
    {u"EP_ITEMID",    String, 50,  11,   13,   No, u"!!ID Element"},
    {u"EP_LFDNR",     String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"EP_PARTNO",    String, 50,  11,   13,   No, u"!!Artikelnummer"},
    {u"EP_PARTVER",   String, 5,   6,    13,   No, u"!!Artikelnummerversion"},
    {u"EP_QUANT",     String, 10,  4,    5,    No, u"!!Menge"},
    {u"T_STAMP",      String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The running number allows an element several parts, even the same one twice. The second index
// answers where in a plan a part is used.
constexpr TDefaultIndex EPARTLINK_Indexes[] = {
    {Unique, u"EP_SCHEMA, EP_SCHEMAVER, EP_ITEMTYPE, EP_ITEMID, EP_LFDNR"},
    {Index,  u"EP_SCHEMA, EP_SCHEMAVER, EP_PARTNO, EP_PARTVER"},
};

// The parts of a plan. EP_PARTNO identifies a part, while EP_VISIBLEPARTNO is what is shown and,
// with the flags 37 (32 + 4 + 1), ignores case. EP_LINKPARTNO has the shape of M_MATNR, size 24
// and class 1, and refers to the part in the mechanical catalogue.
constexpr TDefaultField EPARTS_Fields[] = {
    // field              type    size class flags ML  caption
    {u"EP_SCHEMA",        String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"EP_SCHEMAVER",     String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"EP_PARTNO",        String, 50,  11,   13,   No, u"!!Artikelnummer"},
    {u"EP_PARTVER",       String, 5,   6,    13,   No, u"!!Artikelnummerversion"},
    {u"EP_VISIBLEPARTNO", String, 50,  11,   37,   No, u"!!Angezeigte Artikelnummer"},
    {u"EP_DESCRIPTION",   String, 50,  2,    5,    No, u"!!Bezeichnung"},
    {u"EP_LINKPARTNO",    String, 24,  1,    13,   No, u"!!Verweis mechanische Teilenummer"},
    {u"EP_LINKPARTNOVER", String, 5,   6,    13,   No, u"!!Verweis mechanische Teilenummerversion"},
    {u"EP_ORDERNO",       String, 24,  1,    5,    No, u"!!Bestellnummer"},
    {u"T_STAMP",          String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The second and third index hold the same link to the mechanical part, once within a plan and
// once across all plans; the second cannot serve the wider search because the plan leads it.
constexpr TDefaultIndex EPARTS_Indexes[] = {
    {Unique, u"EP_SCHEMA, EP_SCHEMAVER, EP_PARTNO, EP_PARTVER"},
    {Index,  u"EP_SCHEMA, EP_SCHEMAVER, EP_LINKPARTNO, EP_LINKPARTNOVER"},
    {Index,  u"EP_LINKPARTNO, EP_LINKPARTNOVER"},
};

// Properties of a part, built like EITEMDATA with part number and version in place of the element.
// Both tables use the prefix ED_, so ED_KEY and ED_VALUE need the table name beside them.
constexpr TDefaultField EPARTDATA_Fields[] = {
    // field          type    size class flags ML  caption
    {u"ED_SCHEMA",    String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"ED_SCHEMAVER", String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"ED_PARTNO",    String, 50,  11,   13,   No, u"!!Artikelnummer"},
    {u"ED_PARTVER",   String, 5,   6,    13,   No, u"!!Artikelnummerversion"},
    {u"ED_KEY",       String, 10,  3,    13,   No, u"!!Schlüssel"},
    {u"ED_VALUE",     String, 50,  2,    13,   No, u"!!Wert"},
    {u"ED_SORT",      String, 5,   8,    13,   No, u"!!Sortierfeld"},
    {u"T_STAMP",      String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The first four fields are the key of EPARTS; a property name occurs once per part version.
constexpr TDefaultIndex EPARTDATA_Indexes[] = {
    {Unique, u"ED_SCHEMA, ED_SCHEMAVER, ED_PARTNO, ED_PARTVER, ED_KEY"},
};

// Names the mechanical assemblies that belong to a plan; EM_KVARI and EM_KVER have the size and
// class of K_VARI and K_VER in KATALOG.
constexpr TDefaultField EMECHLINK_Fields[] = {
    // field          type    size class flags ML  caption
    {u"EM_SCHEMA",    String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"EM_SCHEMAVER", String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"EM_LFDNR",     String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"EM_KVARI",     String, 24,  1,    13,   No, u"!!Baugruppe"},
    {u"EM_KVER",      String, 5,   6,    13,   No, u"!!Baugruppe Version"},
    {u"T_STAMP",      String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The assembly is not in the key, so a writer has to avoid repeating one under a new running
// number. There is no index that starts from the assembly.
constexpr TDefaultIndex EMECHLINK_Indexes[] = {
    {Unique, u"EM_SCHEMA, EM_SCHEMAVER, EM_LFDNR"},
};

// Translations that belong to one plan version, apart from the catalogue's own texts in SPRACHE.
// ET_TEXTID has the same size, class and flags as SPRACHE.S_TEXTID. The prefix ET_ is also used by
// ETREE.
constexpr TDefaultField ETRANS_Fields[] = {
    // field          type    size class flags ML  caption
    {u"ET_SCHEMA",    String, 50,  11,   13,   No, u"!!Schaltplannummer"},
    {u"ET_SCHEMAVER", String, 5,   6,    13,   No, u"!!Schaltplannummerversion"},
    {u"ET_TEXTID",    String, 50,  0,    15,   No, u"!!Text-ID"},
    {u"ET_LANG",      String, 3,   7,    13,   No, u"!!Sprachkürzel"},
    {u"ET_TEXT",      String, 50,  2,    13,   No, u"!!Text"},
    {u"T_STAMP",      String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// One text per ID and language within a plan version. The index by wording starts at 6.1, like the
// one by name in EITEMS, so a text search on older databases runs without it.
constexpr TDefaultIndex ETRANS_Indexes[] = {
    {Unique, u"ET_SCHEMA, ET_SCHEMAVER, ET_TEXTID, ET_LANG"},
    {Index,  u"ET_TEXT, ET_LANG", From(6.1)},
};

// The elements of array fields, one row each. An array of three values takes three rows with the
// same QKA_FELD and QKA_ARRAYID and different QKA_LFDNR. QKA_FELD has the size 40 that S_FELD has
// from 6.0.
constexpr TDefaultField QKARRAY_Fields[] = {
    // field         type    size class flags ML  caption
    {u"QKA_FELD",    String, 40,  0,    15,   No, u"!!Datenbankfeld"},
    {u"QKA_ARRAYID", String, 24,  1,    13,   No, u"!!Arrayid"},
    {u"QKA_LFDNR",   String, 5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"QKA_TOKEN",   String, 10,  3,    13,   No, u"!!Array Wert"},
    {u"T_STAMP",     String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The first two key fields collect a whole array, and the running number keeps equal tokens in one
// array apart. The second index finds arrays by a value they contain.
constexpr TDefaultIndex QKARRAY_Indexes[] = {
    {Unique, u"QKA_FELD, QKA_ARRAYID, QKA_LFDNR"},
    {Index,  u"QKA_TOKEN"},
};

// A field needs its table's range as well as its own: S_ITEMS starts at 5.1, so an unmarked field
// of it does not exist at 4.9. Version 4.85 gets the tables marked From(4.8) but not those marked
// From(4.9). The flags are sums: 31 is 16 + 8 + 4 + 2 + 1, 15 lacks the 16, and 5 is 4 + 1,
// without the display filter. A new table needs its row here, as nothing else adds it to the
// built-in ones.
constexpr TDefaultTable Tables[] = {
    // table          caption                                       flags versions   fields               indexes
    {u"MAT",          u"!!Materialstamm",                           31,   Always,    MAT_Fields,          MAT_Indexes},
    {u"KATALOG",      u"!!Stücklistendaten",                        31,   Always,    KATALOG_Fields,      KATALOG_Indexes},
    {u"SPRACHE",      u"!!Fremdsprachentexte",                      5,    Always,    SPRACHE_Fields,      SPRACHE_Indexes},
    {u"IMAGES",       u"!!Zeichnungsreferenz",                      15,   Always,    IMAGES_Fields,       IMAGES_Indexes},
    {u"POOLENTRY",    u"!!Zeichnungsnummer",                        5,    Always,    POOLENTRY_Fields,    POOLENTRY_Indexes},
    {u"POOL",         u"!!Zeichnungspool",                          7,    Always,    POOL_Fields,         POOL_Indexes},
    {u"LINKS",        u"!!Hotspotdaten",                            5,    Always,    LINKS_Fields,        LINKS_Indexes},
    {u"DOKU",         u"!!Dokumentenpool",                          15,   Always,    DOKU_Fields,         DOKU_Indexes},
    {u"KAPITEL",      u"!!Kapitelhierarchie",                       15,   Always,    KAPITEL_Fields,      KAPITEL_Indexes},
    {u"DOKULINK",     u"!!Dokumentenverlinkung",                    15,   Always,    DOKULINK_Fields,     DOKULINK_Indexes},
    {u"NOTIZ",        u"!!Notizen",                                 5,    Always,    NOTIZ_Fields,        NOTIZ_Indexes},
    {u"BEST_H",       u"!!Bestellangaben",                          7,    Always,    BEST_H_Fields,       BEST_H_Indexes},
    {u"BESTELL",      u"!!Bestellpositionen",                       7,    Always,    BESTELL_Fields,      BESTELL_Indexes},
    {u"SBDETAIL",     u"!!Warenkorb Detaildaten",                   5,    From(4.9), SBDETAIL_Fields,     SBDETAIL_Indexes},
    {u"SBADR",        u"!!Warenkorb Adressen",                      1,    From(4.9), SBADR_Fields,        SBADR_Indexes},
    {u"PREISE",       u"!!Preisdaten",                              15,   Always,    PREISE_Fields,       PREISE_Indexes},
    {u"HISTORY",      u"!!Bauteilhistorie",                         7,    Always,    HISTORY_Fields,      HISTORY_Indexes},
    {u"WEBPOOL",      u"!!interne IZQ-Tabelle WEBPOOL",             5,    Always,    WEBPOOL_Fields,      WEBPOOL_Indexes},
    {u"USERSETTINGS", u"!!Katalog Online Usersettings",             5,    From(5.9), USERSETTINGS_Fields, USERSETTINGS_Indexes},
    {u"TREEID",       u"!!Baugruppen-ID",                           5,    From(4.3), TREEID_Fields,       TREEID_Indexes},
    {u"TREEMOD",      u"!!Baugruppen-Suchindex",                    5,    From(4.3), TREEMOD_Fields,      TREEMOD_Indexes},
    {u"S_CHAIN",      u"!!Substitution",                            7,    From(5.1), S_CHAIN_Fields,      S_CHAIN_Indexes},
    {u"S_SET",        u"!!Substitutions Set",                       7,    From(5.1), S_SET_Fields,        S_SET_Indexes},
    {u"S_ITEMS",      u"!!Substitutions Items",                     7,    From(5.1), S_ITEMS_Fields,      S_ITEMS_Indexes},
    {u"STRUKT",       u"!!Katalogstruktur",                         15,   Always,    STRUKT_Fields,       STRUKT_Indexes},
    {u"ICONS",        u"!!Zusatzgrafiken",                          5,    Always,    ICONS_Fields,        ICONS_Indexes},
    {u"ENUM",         u"!!Aufzählung",                              5,    From(4.0), ENUM_Fields,         ENUM_Indexes},
    {u"ENUMLINK",     u"!!Aufzählungslinks",                        5,    From(4.0), ENUMLINK_Fields,     ENUMLINK_Indexes},
    {u"USERGROUP",    u"!!Benutzer/Gruppen",                        1,    Always,    USERGROUP_Fields,    USERGROUP_Indexes},
    {u"GROUPENTRY",   u"!!Gruppeneinträge",                         1,    Always,    GROUPENTRY_Fields,   GROUPENTRY_Indexes},
    {u"GROUPFUNC",    u"!!Funktionsfreigaben",                      1,    Always,    GROUPFUNC_Fields,    GROUPFUNC_Indexes},
    {u"KEYVALUE",     u"!!Key-Value",                               1,    Always,    KEYVALUE_Fields,     KEYVALUE_Indexes},
    {u"CUSTPROP",     u"!!Eigenschaften",                           5,    Always,    CUSTPROP_Fields,     CUSTPROP_Indexes},
    {u"ESTRUCT",      u"!!Schaltpläne Struktur",                    15,   From(4.8), ESTRUCT_Fields,      ESTRUCT_Indexes},
    {u"ESCHEMAENTRY", u"!!Schaltpläne Pläne",                       5,    From(4.8), ESCHEMAENTRY_Fields, ESCHEMAENTRY_Indexes},
    {u"ESCHEMAHEAD",  u"!!Schaltpläne einzelner Plan",              5,    From(4.8), ESCHEMAHEAD_Fields,  ESCHEMAHEAD_Indexes},
    {u"ETREE",        u"!!Schaltpläne Planstruktur",                5,    From(4.8), ETREE_Fields,        ETREE_Indexes},
    {u"ESHEET",       u"!!Schaltpläne Seite",                       5,    From(4.8), ESHEET_Fields,       ESHEET_Indexes},
    {u"EHOTSPOT",     u"!!Schaltpläne Hotspots",                    5,    From(4.8), EHOTSPOT_Fields,     EHOTSPOT_Indexes},
    {u"EITEMS",       u"!!Schaltpläne Elemente",                    5,    From(4.8), EITEMS_Fields,       EITEMS_Indexes},
    {u"EITEMDATA",    u"!!Schaltpläne Elementeeigenschaften",       5,    From(4.8), EITEMDATA_Fields,    EITEMDATA_Indexes},
    {u"ELINKS",       u"!!Schaltpläne Verlinkung",                  5,    From(4.8), ELINKS_Fields,       ELINKS_Indexes},
    {u"ECONNECTIONS", u"!!Schaltpläne Verbindungen",                5,    From(4.8), ECONNECTIONS_Fields, ECONNECTIONS_Indexes},
    {u"EPARTLINK",    u"!!Schaltpläne Artikel Verweis",             5,    From(4.8), EPARTLINK_Fields,    EPARTLINK_Indexes},
    {u"EPARTS",       u"!!Schaltpläne Artikel",                     5,    From(4.8), EPARTS_Fields,       EPARTS_Indexes},
    {u"EPARTDATA",    u"!!Schaltpläne Artikeleigenschaften",        5,    From(4.8), EPARTDATA_Fields,    EPARTDATA_Indexes},
    {u"EMECHLINK",    u"!!Schaltpläne Verlinkung zum Teilekatalog", 5,    From(4.8), EMECHLINK_Fields,    EMECHLINK_Indexes},
    {u"ETRANS",       u"!!Schaltpläne Übersetzungen",               5,    From(5.6), ETRANS_Fields,       ETRANS_Indexes},
    {u"QKARRAY",      u"!!Arraywerte",                              5,    From(6.1), QKARRAY_Fields,      QKARRAY_Indexes},
};

// clang-format on

} // namespace

// The position gives the field number: index 3, "!!Straße", captions B_EMPF4, so reordering would
// mislabel the stored columns. The extern declaration in the header is needed, because a const at
// namespace scope would otherwise be visible in this source file alone.
const std::array<const char16_t *, 12> AddressCaptions = {
    u"!!Name",
    u"!!Name Zeile 2",
    u"!!Kontakt",
    u"!!Straße",
    u"!!Postleitzahl",
    u"!!Ort",
    u"!!Land",
    u"!!Telefon",
    u"!!Fax",
    u"!!E-Mail",
    u"!!Homepage",
    u"!!Kundennummer",
};

// The span points into constant data with static lifetime, as do the spans inside the rows, so
// callers may keep it and have nothing to free.
std::span<const TDefaultTable> DefaultCatalogueTables()
{
    return Tables;
}
