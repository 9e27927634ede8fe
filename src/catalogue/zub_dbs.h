#pragma once

// The catalogue reads: the fixed combinations of keys and database operations
// that the catalogue windows need again and again (assemblies and their rows,
// materials, prices, drawings and hotspot links, documents and chapters,
// notes, orders), the texts of one parts-list row for a field layout, and the
// chapter tree.
//
// TZubDbs is abstract: the program creates TZubDbsExe (zub_dbs_exe.h), which
// plugs in the database front. Missing rows are no failure: readers answer
// false or empty values; the failures of the database operations pass to the
// caller. Key values are given in the order of the key names each operation
// lists.

#include "catalogue/zub_dbs_base.h"

#include <QHash>
#include <QHashFunctions>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

class IZubColumnPlugins;
class QIODevice;
class TKapitelHierarchie;
class TStuecklistenFelder;

// The key of a note (NOTIZ), in the order of its key fields.
struct TZubNoteKey {
    QString Sprach; // N_SPRACH
    QString Typ; // N_TYP
    QString KVari; // N_KVARI
    QString KVer; // N_KVER
    QString DVer; // N_DVER
    QString KLfdnr; // N_KLFDNR
    QString Lfdnr; // N_LFDNR

    static QStringList Names();
    QStringList Values() const;
};

// The four order addresses of an order header (BEST_H), by address kind: 0
// receiver, 1 sender, 2 billing, 3 delivery. Each kind has its group of
// numbered columns (the prefix followed by 1, 2, ...) and its default values
// for new orders in the user file, numbered the same way below
// OrderDefaultsKey followed by the kind's key suffix.
struct TOrderHeaderAddress {
    QStringView ColumnPrefix;
    QStringView KeySuffix;
};
inline constexpr TOrderHeaderAddress OrderHeaderAddresses[] = {
    { u"B_EMPF", u"\\EMPFAENGER" },
    { u"B_ABS", u"\\ABSENDER" },
    { u"B_RECH", u"\\RECHNUNG" },
    { u"B_LIEF", u"\\LIEFER" },
};
inline constexpr QStringView OrderDefaultsKey = u"USER\\Bestellung";
// The columns of a kind's group in BEST_H, extra fields included.
inline constexpr int OrderHeaderAddressColumns = 20;
// The string values prefix + "1" to prefix + count, empty when missing.
QStringList ReadNumberedValues(TZubConfig &config, const QString &prefix, int count);

class TZubDbs : public TZubDbsBase
{
    Q_OBJECT

public:
    ~TZubDbs() override;

    // The price country (USER\Preis\aktlkz, default "DE") and currency of
    // the price reads.
    QString PriceCountry();
    QString PriceCurrency();

    // --- assemblies and their rows (KATALOG) -----------------------------------------
    bool KatalogRowExists(
        const QString &kVari, const QString &kVer, const QString &kSach, const QString &kSver);
    // False for two empty values; true for the root assembly (K_VARI "0",
    // empty K_VER); otherwise whether the head row exists.
    bool ModuleExists(const QString &kVari, const QString &kVer);
    // The row that describes the assembly itself: K_VARI = K_SACH and
    // K_VER = K_SVER.
    static bool IsModuleHeadRecord(const TZubRecord &record);
    bool ReadModuleHeadRecord(TZubRecord &record, const QString &kVari, const QString &kVer);
    // The rows of an assembly, without its head row unless keepHead; with
    // filter, rows the active display filter hides (also through their
    // material) are left out. level receives K_EBENE of the head row, else
    // of the first remaining row, else empty. Returns the number of rows; 0
    // without a list.
    int ReadModuleRows(QString &level, TZubRecords *records, bool filter, bool keepHead,
        const QString &kVari, const QString &kVer);
    // K_EBENE of the head row; else of the first row of the assembly; else
    // empty. With head given, the head row as ReadModuleHeadRecord read it
    // before (a record without fields when there is none) is not read again.
    void GetModuleEbene(const QString &kVari, const QString &kVer, QString &level,
        const TZubRecord *head = nullptr);
    // True while the display filter is inactive; else whether the row's MAT
    // row passes it.
    bool MaterialPassesFilter(const TZubRecord &row);
    // The where-used rows of a material (head rows left out).
    void ReadUsageRows(const QString &matNr, const QString &mVer, TZubRecords &records);
    void ReadModuleMaterialRows(const QString &kVari, const QString &kVer, TZubRecords &records,
        const QString &kMatNr, const QString &kMVer);
    // The display texts of one parts-list row, one per layout field. The row
    // and material records may be given (else they are read by the row
    // keys); plug-in columns are asked of the plug-ins (empty without); a
    // field the record lacks gives the fill text; multilingual fields are
    // looked up in the layout field's language, else the given one. The
    // sheet addresses the IMAGES row of the assembly.
    void GetPartsListRowTexts(QStringList &texts, const QString &language, const QString &fillText,
        const TZubRecord *row, const TZubRecord *material, IZubColumnPlugins *plugins,
        bool fallback, const QString *sheet, const QString &kVari, const QString &kVer,
        const QString &kLfdnr, const TStuecklistenFelder &layout);
    void GetPartsListRowTexts(QStringList &texts, const QString &language, const QString &fillText,
        const TZubRecord *row, const TZubRecord *material, IZubColumnPlugins *plugins,
        bool fallback, const QString &kVari, const QString &kVer, const QString &kLfdnr,
        const TStuecklistenFelder &layout)
    {
        GetPartsListRowTexts(texts, language, fillText, row, material, plugins, fallback, nullptr,
            kVari, kVer, kLfdnr, layout);
    }
    // One row of GetPartsListRowsTexts: its record and its material record
    // (null: read by the row's keys).
    struct TPartsListTextRow {
        const TZubRecord *Row = nullptr;
        const TZubRecord *Material = nullptr;
    };
    // The records of the assemblies' head rows (by K_VARI, K_VER and table)
    // that GetPartsListRowsTexts read.
    using TPartsListHeads
        = std::map<std::pair<QString, QString>, std::map<QString, std::unique_ptr<TZubRecord>>>;
    // The head rows of the assemblies (K_VARI, K_VER) into heads, by table
    // KATALOG (a record without fields where an assembly has none), each as
    // ReadModuleHeadRecord reads it, in few statements; an assembly whose
    // head row heads holds already is not read again.
    void ReadModuleHeadRecords(
        TPartsListHeads &heads, const std::vector<std::pair<QString, QString>> &assemblies);
    // Assemblies whose head rows a caller is about to ask for: those of a
    // search's next hits and those the hits name. The next
    // GetPartsListRowsTexts that keeps heads reads them together with its
    // own (and with the hits' assemblies their head rows' materials, where
    // its head fields take them). Only a hint; a long list no call took is
    // forgotten.
    void ExpectModuleHeads(const std::vector<std::pair<QString, QString>> &assemblies,
        const std::vector<std::pair<QString, QString>> &named);
    // (field, language, text number) and its text
    using TTextKey = std::tuple<QString, QString, QString>;
    struct TTextKeyHash {
        size_t operator()(const TTextKey &key) const noexcept
        {
            return qHashMulti(0, std::get<0>(key), std::get<1>(key), std::get<2>(key));
        }
    };
    // a search keeps hundreds of them: looked up by hash, not by three
    // string comparisons per step of a tree
    using TKnownTexts = std::unordered_map<TTextKey, QString, TTextKeyHash>;
    // GetPartsListRowTexts without sheet for many rows of one layout, the row
    // keys taken from each row's record: one list of texts per row, as that
    // gives them. The head row's records are read once per assembly (and
    // kept in heads, when given, for the next calls) and the multilingual
    // texts of all rows in few statements; with heads given, the head rows
    // of the assemblies the rows name (K_SACH, K_SVER) go there too, read
    // with the others, for the caller's levels; texts the caller read already
    // (S_BENENN as stored, by its exact key) are not read again. With read
    // given, the texts this call read go there too (an empty text where the
    // key has none), and those it holds count as stored (after stored's
    // own), so that a caller keeps it for its next calls.
    void GetPartsListRowsTexts(QList<QStringList> &texts, const QString &language,
        const QString &fillText, const QList<TPartsListTextRow> &rows, IZubColumnPlugins *plugins,
        bool fallback, const TStuecklistenFelder &layout, TPartsListHeads *heads = nullptr,
        const TKnownTexts *stored = nullptr, TKnownTexts *read = nullptr);
    // P_PREIS of the row's material in the price country and currency;
    // empty without row or price.
    void GetPriceOfRow(
        const QString &kVari, const QString &kVer, QString &price, const QString &kLfdnr);

    // --- materials, prices and parts data --------------------------------------------
    void GetMaterialText(const QString &language, const QString &matNr, QString &text,
        bool fallback, const QString &mVer);
    bool ReadPriceRecord(TZubRecord &record, const QString &matNr, const QString &idKey,
        const QString &wkz, const QString &mVer);
    void ReadPriceRecords(TZubRecords &records, const QString &matNr, const QString &idKey,
        const QString &wkz, const QString &mVer);
    // From database version 4.9; below it false without reading.
    bool ReadPriceByOrderNumber(
        TZubRecord &record, const QString &orderNumber, const QString &idKey, const QString &wkz);
    // The price of a schematics part through its order number.
    void GetEPartPrice(const QString &schema, const QString &schemaVer, QString &price,
        const QString &partNo, const QString &partVer);
    // The enumeration linked to "TABLE.FIELD"; empty when none.
    void GetFieldEnum(const QString &tableField, QString &name);
    void GetEnumText(
        const QString &enumName, const QString &token, QString &text, const QString &language);
    // The parts of a Zusatzgrafik field's value (split at ";" and ",").
    void GetZusatzgrafikList(
        const QString &table, const QString &field, QStringList &list, const QString &value);
    void GetRecordZusatzgrafiken(const QString &table, const TZubRecord &record, QStringList &list);
    // The icon's picture (or, with print, its print picture, from database
    // version 4.4) into the file, which is deleted first.
    bool ReadIconToFile(const QString &icon, const QString &fileName, bool print);

    // --- drawings and hotspot links (IMAGES, POOL, LINKS) ----------------------------
    bool ReadDrawingDataToFile(const QString &images, const QString &version,
        const QString &fileName, const QString &language, const QString &usage);
    // The stream is at its start afterwards.
    bool ReadDrawingData(const QString &images, const QString &version, QIODevice &stream,
        const QString &language, const QString &usage);
    // Stores the file as the drawing's data, with its time stamp and, for the
    // vector and 3D formats, its type; a missing POOL row is inserted first.
    // In one transaction.
    void WriteDrawingData(const QString &images, const QString &version, QStringList *errors,
        const QString &fileName, const QString &usage, const QString &language);
    // Writes the drawing's hotspots as the fixed-column link file: one line
    // per link, the left, top, right and bottom coordinates as five digits
    // each, the first character of L_ART and L_TEXT; Windows-1252, CR LF.
    void SaveLinksToFile(const QString &images, const QString &version, const QString &fileName,
        const QString &language, const QString &usage);

    // --- documents and chapters (DOKU, KAPITEL) --------------------------------------
    bool DokuExists(const QString &sprach, const QString &nr, const QString &ver);
    bool ReadDokuRecord(
        TZubRecord &record, const QString &sprach, const QString &nr, const QString &ver);
    // The document's D_FILE and its expanded path; both empty without row.
    void GetDokuFile(
        const QString &sprach, const QString &nr, QString &path, QString &file, const QString &ver);
    // An empty file, an http(s) address or an absolute path is taken as it
    // is, as is any file while no PDF folder is set; otherwise the file below
    // the PDF folder (DATABASE\Doku\PDFPath). A relative file that climbs out
    // of the PDF folder gives an empty path.
    void ExpandDokuPath(const QString &file, QString &path);
    bool ReadKapitelRecord(TZubRecord &record, const QString &sprach, const QString &knoten,
        const QString &knver, const QString &lfdnr);
    bool ReadKapitelNodeRecord(
        TZubRecord &record, const QString &sprach, const QString &knoten, const QString &knver);
    bool ReadKapitelParentRecord(
        TZubRecord &record, const QString &vSprach, const QString &vKnoten, const QString &vKnver);
    // The chapter rows that refer to a document.
    void ReadKapitelDocRows(
        TZubRecords &records, const QString &dSprach, const QString &nr, const QString &nrVer);
    void ReadKapitelChildren(TZubRecords &records, const QString &vSprach, const QString &vKnoten,
        const QString &vKnver);
    void GetKapitelText(const QString &sprach, const QString &knoten, QString &text,
        const QString &knver, const QString &lfdnr);
    void GetKapitelParentText(
        const QString &vSprach, const QString &vKnoten, QString &text, const QString &vKnver);
    // Builds the chapter tree below the root depth first. A chapter that
    // stands for one of its node's ancestors is left out, so cycles end.
    // With filter, nodes the display filter hides are marked Hidden.
    void ReadKapitelHierarchie(TKapitelHierarchie &root, const QString &language, bool filter,
        const QString &knoten, const QString &knver, const QString &lfdnr);
    // The display texts of one documentation row: each layout field from the
    // DOKU row (D_SPRACH, D_NR, D_VER) or the KAPITEL row (K_SPRACH, K_KNOTEN,
    // K_KNVER, K_LFDNR); multilingual fields with fallback.
    void GetDokuRowTexts(QStringList &texts, const QString &language, const QString &fillText,
        const QStringList &dokuKeys, const QStringList &kapitelKeys,
        const TStuecklistenFelder &layout);

    // --- notes and orders (NOTIZ, BESTELL, BEST_H, SBDETAIL) -------------------------
    void DeleteNote(const TZubNoteKey &key);
    bool ReadNoteAttachmentToFile(const TZubNoteKey &key, const QString &fileName);
    void WriteNoteAttachmentFromFile(
        const TZubNoteKey &key, QStringList *errors, const QString &fileName);
    // Without a running number all rows of the order.
    void DeleteOrderRows(
        const QString &user, const QString &satzId, const std::optional<QString> &lfdnr);
    bool ReadOrderRow(TZubRecord &record, const QString &user, const std::optional<QString> &lfdnr,
        const QString &satzId);
    // Headers (BEST_H) or rows (BESTELL) of the user; all of them with an
    // empty id.
    void ReadOrders(TZubRecords &records, bool headers, const QString &satzId, const QString &user);
    bool ReadOrderHeader(TZubRecord &record, const QString &user, const QString &satzId);
    void UpdateOrderHeader(TZubRecord &record, const QString &user, const QString &satzId);
    void DeleteOrderHeader(const QString &user, const QString &satzId);
    // From database version 4.9; below it nothing.
    void DeleteOrderDetails(const QString &user, const QString &satzId);
    // A new header with today's dates and the default addresses of the four
    // kinds (OrderHeaderAddresses) from the user file.
    std::unique_ptr<TZubRecord> NewOrderHeaderRecord(const QString &user, const QString &satzId);
    // Inserts a new header with the next free number of the user ("1" for
    // the first) and returns the number. When another program sharing the
    // database takes the same number first, the insert is tried again with
    // the next one.
    void CreateOrderHeader(const QString &user, const QString &versand, QString &satzId);
    // How often CreateOrderHeader tries before it gives up.
    static constexpr int OrderHeaderAttempts = 20;

protected:
    explicit TZubDbs(QObject *owner = nullptr);

private:
    struct TRowTextCache;
    const TZubRecord *CachedTableRecord(TRowTextCache &cache, const QString &table, bool headField,
        const TZubRecord *row, const TZubRecord *material, const QString *sheet,
        const QString &kVari, const QString &kVer, const QString &kLfdnr);
    // A layout field as the row texts read it, worked out once for all rows.
    struct TRowTextField;
    std::vector<TRowTextField> RowTextFields(
        const TStuecklistenFelder &layout, const QString &language);
    void ReadRowFieldValues(QStringList &texts, TRowTextCache &cache, const TZubRecord *row,
        const TZubRecord *material, IZubColumnPlugins *plugins, const QString *sheet,
        const QString &kVari, const QString &kVer, const QString &kLfdnr,
        const std::vector<TRowTextField> &fields);
    // The head rows (and their materials) the rows' head fields read, in few
    // statements, before the rows are read one by one; with named, the head
    // rows of the assemblies the rows name too. Gives the assemblies whose
    // head rows the rows' head fields read (with named, the expected ones
    // too), each once.
    std::vector<std::pair<QString, QString>> ReadRowsHeads(TPartsListHeads &heads,
        const QList<TPartsListTextRow> &rows, const std::vector<TRowTextField> &fields, bool named);
    // The field's value as a row's column shows it before its texts: an
    // array field's values joined by ", ".
    QString RowFieldValue(const TRowTextField &field, const TZubField &value);
    // known: per field the texts read beforehand by text number (null: none)
    void FinishRowTexts(QStringList &texts, const QString &fillText, bool fallback,
        const std::vector<TRowTextField> &fields,
        const std::vector<const QHash<QString, QString> *> *known);
    void ExpandKapitelNode(TKapitelHierarchie &node, bool filter);
    bool KapitelPasses(const TZubRecord &row);
    qint64 LargestOrderHeaderId(const QString &user);

    std::vector<std::pair<QString, QString>> m_expectedHeads;
    std::vector<std::pair<QString, QString>> m_expectedNamed;
};
