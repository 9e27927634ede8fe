/*
 * Brings price rows from table files into the price table. CheckSettings tests the log file and
 * the column mapping before a run; Run then hands over to the base class, which calls DoImport
 * between its transaction steps. For a row, BuildRecords spreads the cells over a material record
 * and a schematic record, ResolveMaterial may look up the material, ProcessRecords checks the
 * values, CheckKeys looks for the keys and WriteRecord stores the result. Both records and their
 * actions are members refilled for the next row, so these steps depend on their order. Currencies
 * and countries met on the way are written to the configuration at the end.
 */
#include "exchange/widgets/zub_import_prices.h"

#include "exchange/zub_import_checks.h"
#include "exchange/zub_table_file.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/text/zub_format.h"
#include "model/zub_catalogue_schema.h"
#include "plugins/zub_plugin_global_params.h"
#include "plugins/zub_plugin_manager.h"
#include "catalogue/zub_edocu_version.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

const QString MatNr = u"P_MATNR"_s;
const QString MVer = u"P_MVER"_s;
const QString Wkz = u"P_WKZ"_s;
const QString Preis = u"P_PREIS"_s;
// Holds the country code of the price: BuildRecords stores the column ImportField::PreisLkz here.
const QString IdKey = u"P_IDKEY"_s;
const QString EOrderNo = u"P_EORDERNO"_s;
const QString LandCodesKey = u"USER\\Preis\\LandCodes"_s;

// P_PREIS is not among the keys, so a row with a new price still addresses the record of the same
// material, version, currency and country.
const QStringList &PriceKeys()
{
    static const QStringList keys = { MatNr, MVer, Wkz, IdKey };
    return keys;
}

// The order number has to be part of the key here, because BuildRecords blanks material number and
// version in the schematic record when those columns are mapped; without it such prices would
// differ by currency and country alone.
const QStringList &SchematicPriceKeys()
{
    static const QStringList keys = { MatNr, MVer, Wkz, IdKey, EOrderNo };
    return keys;
}

QString Name(QStringView name)
{
    return name.toString();
}

} // namespace

TFormImportPreise::TFormImportPreise(QWidget *owner)
    : TZubImporterForm(owner)
    , m_excel(std::make_unique<TQKExcel>())
{
    setObjectName(u"FormImportPreise"_s);
    setWindowTitle(u"FormImportPreise"_s);
    PanelMain = new QWidget(this);
    auto *layout = new QVBoxLayout(PanelMain);
    LabelMeldungen = Translated(new QLabel(PanelMain), u"!!Meldungen"_s);
    layout->addWidget(LabelMeldungen);
    MemoFehler = new QPlainTextEdit(PanelMain);
    MemoFehler->setObjectName(u"MemoFehler"_s);
    MemoFehler->setReadOnly(true);
    layout->addWidget(MemoFehler, 1);
    EmbedPanel(PanelMain, this);
}

TFormImportPreise::~TFormImportPreise() = default;

void TFormImportPreise::EmbedInto(QWidget *parent)
{
    // A null parent brings the panel back into this form.
    EmbedPanel(PanelMain, parent ? parent : this);
}

void TFormImportPreise::AddMessage(const QString &text)
{
    MemoFehler->appendPlainText(text);
}

QStringList TFormImportPreise::Messages() const
{
    const QString text = MemoFehler->toPlainText();
    // Splitting an empty text would give a list with one empty line, so an empty memo is answered
    // separately.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TFormImportPreise::Reset()
{
    // Runs in CheckSettings and again at the start of DoImport, so settings changed between the
    // two are taken up and the run starts with no codes collected.
    TZubConfig &config = *GetConfig();
    EDocuAvailable = ::EDocuAvailable(config);
    CountryList.Clear();
    CountryList.LoadFromConfig(config, LandCodesKey);
    MaxCurrencyLength = config.ReadInteger(u"VIEWER\\Preis\\DefLenWkz"_s, 4);
    MaxCountryLength = config.ReadInteger(u"VIEWER\\Preis\\DefLenLand"_s, 2);
    m_oldPriceFile = config.ReadBool(u"VIEWER\\Preis\\AltePreisDatei"_s, false);
    Currencies.clear();
    Countries.clear();
}

// --- checks before a run --------------------------------------------------------------------

bool TFormImportPreise::CheckSettings()
{
    MemoFehler->clear();
    Cancelled = false;
    // Append creates a file that does not exist and keeps the content of one that does, so this
    // tests writing without losing an old log. The folder has to exist first, as opening a file
    // does not create it.
    if (!LogFileName.isEmpty()) {
        QDir().mkpath(QFileInfo(LogFileName).absolutePath());
        QFile file(LogFileName);
        if (!file.open(QIODevice::Append)) {
            AddMessage(TranslateW(u"!!Logdatei kann nicht erstellt werden"_s));
            return false;
        }
    }
    Reset();
    // Without a mapping every field counts as not assigned.
    TExcelUmsetzListe noMapping;
    TExcelUmsetzListe *mapping = GetMapping(0) ? GetMapping(0) : &noMapping;
    QStringList required;
    if (!OldFormat)
        required.append(Name(ImportField::PreisLkz));
    // A number column is demanded here only without schematic data: the order number when
    // materials are found through it, otherwise the material number.
    if (!EDocuAvailable)
        required.append(Name(UseOrderNumber ? ImportField::PreisBestNr : ImportField::MaterialNr));
    required.append(Name(ImportField::PreisWkz));
    required.append(Name(ImportField::PreisPreis));
    // Plug-ins exchange field names as CP1252 bytes. When the call reports true, the list it
    // leaves replaces the whole set of required fields, so names missing from that list are no
    // longer demanded.
    if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil()) {
        QByteArrayList fields;
        for (const QString &name : required)
            fields.append(WideToCp1252(name));
        if (ApiParamAddMustFieldsForPriceImport(plugins, &fields)) {
            required.clear();
            for (const QByteArray &name : fields)
                required.append(Cp1252ToWide(name));
        }
    }
    QStringList memo;
    bool ok = CheckMapping(*GetConfig(), *mapping, memo, required, u"!!Preise"_s);
    if (!mapping->IsUsed(Name(ImportField::MaterialNr))
        && !mapping->IsUsed(Name(ImportField::PreisEBestNr))) {
        ReportMissingFieldPair(memo, u"!!Preise"_s, Name(ImportField::MaterialNr), *mapping,
            Name(ImportField::PreisEBestNr));
        ok = false;
    }
    for (const QString &line : memo)
        AddMessage(line);
    if (ok)
        AddMessage(TranslateW(u"!!Prüfung erfolgreich"_s));
    return ok;
}

// --- the run ------------------------------------------------------------------------------

void TFormImportPreise::Run()
{
    TZubDbsBase &database = *GetDbs();
    const bool authoring = GetConfig()->IsAuthoringMode();
    // The earlier value is kept and put back, rather than plain true, so a caller that had
    // switched the event off finds it still off. In authoring mode the flag is not touched.
    const bool connectEvents = database.GetConnectEventEnabled();
    // The prices need no reconnect: the base run then keeps the database open.
    if (!authoring)
        database.SetConnectEventEnabled(false);
    // The flag is restored on both ways out; after an exception that happens before the error
    // travels on to the caller.
    try {
        TZubImporterForm::Run();
    } catch (...) {
        if (!authoring)
            database.SetConnectEventEnabled(connectEvents);
        throw;
    }
    if (!authoring)
        database.SetConnectEventEnabled(connectEvents);
}

bool TFormImportPreise::DoImport()
{
    Reset();
    bool ok = true;
    // Old prices go before the first file is read. If clearing fails, no file is read and the run
    // counts as failed.
    if (DeleteOld && !Cancelled)
        ok = ClearTables({ ZubTable::PREISE.toString() });
    if (ok && !Cancelled)
        ok = ImportFiles();
    // When ImportFiles returns false, the stored lists stay as they were. Otherwise the two code
    // lists hold what this run met, since Reset emptied them, while CountryList is the stored list
    // with this run's changes.
    if (ok) {
        TZubConfig &config = *GetConfig();
        CountryList.SaveToConfig(config, LandCodesKey);
        config.WriteStrings(u"USER\\Preis\\allwkz"_s, Currencies);
        config.WriteStrings(u"USER\\Preis\\allLand"_s, Countries);
    }
    return ok;
}

void TFormImportPreise::ReportReaderMessages(const QStringList &messages)
{
    for (const QString &message : messages) {
        // A message of the form "number: rest" names a cell: "3: 17" becomes column 3, row 17.
        // Text whose part before the colon is no number, or that starts with the colon, is logged
        // unchanged. Either way it counts as an error but does not stop the file.
        const qsizetype colon = message.indexOf(u':');
        bool numbered = false;
        if (colon > 0)
            message.left(colon).trimmed().toInt(&numbered);
        if (numbered)
            LogTyped(WideFormat(TranslateW(u"!!Fehler in Importdatei bei Spalte %s, Zeile %s"_s),
                         { message.left(colon).trimmed(), message.mid(colon + 1).trimmed() }),
                LogErrorLine, false);
        else
            LogTyped(message, LogErrorLine, false);
    }
}

bool TFormImportPreise::ImportFiles()
{
    TExcelUmsetzListe noMapping;
    TExcelUmsetzListe &mapping = GetMapping(0) ? *GetMapping(0) : noMapping;
    TZubDbsBase &database = *GetDbs();
    repaint();
    StartCounting();
    for (const QString &fileName : GetSourceFiles(0)) {
        m_excel->SetAsciiImportOptions(GetAsciiOptions(0));
        m_excel->TrimLeft = GetTrimLeadingSpaces(0);
        m_excel->TrimRight = true;
        Log(TranslateW(u"!!Laden"_s) + u" \""_s + fileName + u'"', true);
        m_excel->Open(fileName);
        ReportReaderMessages(m_excel->Messages());
        // a file in another layout than the mapping's is not read: the
        // assigned columns it lacks are named
        const QStringList missing = MissingMappedColumns(mapping, m_excel->ColCount());
        // One unsuitable file ends the whole import, not just its own reading: the false result
        // makes the base class roll back when a transaction is used.
        if (!missing.isEmpty()) {
            LogTyped(MissingColumnsText(missing), LogErrorLine, false);
            m_excel->Close();
            return false;
        }
        // Rows count from 0 here, so a header row is passed over by starting at 1. CheckKeys gets
        // row + 1, which makes the first line of the file number 1 in error messages.
        int row = GetHasHeaderRow(0) ? 1 : 0;
        if (OnStatus)
            OnStatus(QString());
        QStringList cells;
        for (;; ++row) {
            // ShowProgress handles pending events, so Cancelled can change in the middle of a
            // pass. The row in hand is then still finished, and the loop stops here before the
            // next one.
            if (Cancelled) {
                m_excel->Close();
                return false;
            }
            // Without an action column BuildRecords leaves both actions alone, so they must be set
            // back to insert here or a value from the previous row would carry over.
            m_materialAction = iaInsert;
            m_schematicAction = iaInsert;
            CountRow();
            ShowProgress();
            if (!m_excel->ReadRow(row, mapping.Count(), cells))
                break;
            BuildRecords(cells, mapping);
            // Has to come after BuildRecords, which fills m_orderNumber, and before
            // ProcessRecords, so that plug-ins and checks see the material number found. A failed
            // lookup skips only the material record; the schematic one can still be written.
            if (UseOrderNumber && !ResolveMaterial())
                m_materialAction = iaSkip;
            ProcessRecords();
            // Rows to be skipped are not tested for keys. For the others a missing key ends the
            // reading of this file, and the next file is still read.
            if (m_materialAction != iaSkip && m_schematicAction != iaSkip
                && !CheckKeys(mapping, row + 1))
                break;
            // One source row can write two records, one under its material number and one under
            // its schematic order number. Each is written only when its own number is filled.
            if (!m_material.Value(MatNr).isEmpty())
                WriteRecord(m_material, m_materialAction, PriceKeys());
            if (EDocuAvailable && !m_schematic.ValueOrEmpty(EOrderNo).isEmpty())
                WriteRecord(m_schematic, m_schematicAction, SchematicPriceKeys());
        }
        if (OnStatus)
            OnStatus(QString());
        repaint();
        m_excel->Close();
    }
    // Reached only after the loop over the files has ended; a cancel or a missing column returns
    // earlier and leaves the stamp alone.
    WritePriceStamp(database);
    return true;
}

void TFormImportPreise::WriteRecord(TZubRecord &record, int action, const QStringList &keys)
{
    TZubDbsBase &database = *GetDbs();
    const QString table = ZubTable::PREISE.toString();
    QStringList values;
    // The values are collected in the order of the keys, since both lists are passed on side by
    // side and matched by position.
    record.GetValues(keys, values);
    QStringList errors;
    switch (action) {
    case iaInsert:
        database.InsertOrUpdateRecord(table, keys, &errors, record, values);
        break;
    case iaUpdate:
        database.UpdateRecordIfExists(table, keys, &errors, record, values);
        break;
    case iaDelete:
        // A row to be deleted that does not exist is passed over without a message.
        if (database.RecordExistsByLists(table, keys, values))
            database.DeleteWhereByLists(table, keys, values);
        break;
    default:
        break; // DELETE_H and skipped rows write nothing
    }
    // Database errors of a single row are counted as warnings, and the import goes on with the
    // next row.
    if (!errors.isEmpty())
        AddWarnings(errors);
}

void TFormImportPreise::BuildRecords(const QStringList &cells, const TExcelUmsetzListe &mapping)
{
    // The fields are set to empty text first, so a column that is not mapped leaves an empty field
    // rather than a missing one or the value of the row before.
    m_material.Clear();
    for (const QString &field : { MatNr, MVer, Wkz, Preis, IdKey })
        m_material.SetValue(field, QString());
    if (EDocuAvailable)
        m_material.SetValue(EOrderNo, QString());
    m_orderNumber.clear();
    // Copied only after the blanks are in place, so both records start alike. The schematic record
    // has an order number field even without schematic data, the material record only with it.
    m_schematic = m_material;
    m_schematic.SetValue(EOrderNo, QString());
    const QString pricePrefix = ZubTable::PREISE.toString() + u'.';
    for (int i = 0; i < mapping.Count(); ++i) {
        // value() gives an empty text when the row has fewer cells than the mapping has columns.
        const QString v = cells.value(i);
        const TExcelUmsetzFeld &column = *mapping.Items(i);
        for (const QString &dotted : column.DatenbankFelder) {
            const QString field = dotted.trimmed();
            // Only fields of the price table are taken, whatever the case of the prefix; the rest
            // of the name is the field. For "PREISE.P_PREIS" that leaves P_PREIS, set in both
            // records.
            if (!field.startsWith(pricePrefix, Qt::CaseInsensitive))
                continue;
            const QString name = field.mid(pricePrefix.size());
            m_material.SetValue(name, v);
            m_schematic.SetValue(name, v);
        }
        // Handled after the database fields of the same column, so on a conflict the value set
        // here stands.
        for (const QString &name : column.SystemFelder) {
            if (name == ImportField::Aktion) {
                m_materialAction = m_schematicAction = ParseImportAction(v);
            } else if (name == ImportField::PreisBestNr) {
                // Not a field of the price record; it is kept aside for ResolveMaterial.
                m_orderNumber = v;
            } else if (name == ImportField::PreisEBestNr) {
                if (EDocuAvailable) {
                    m_schematic.SetValue(EOrderNo, v);
                    m_material.SetValue(EOrderNo, QString());
                }
            } else if (name == ImportField::MaterialNr) {
                // Material number and version go to the material record only, the schematic order
                // number to the schematic record only. This keeps the two rows apart in the table.
                m_material.SetValue(MatNr, v);
                m_schematic.SetValue(MatNr, QString());
            } else if (name == ImportField::MaterialVer) {
                m_material.SetValue(MVer, v);
                m_schematic.SetValue(MVer, QString());
            } else if (name == ImportField::PreisWkz) {
                m_material.SetValue(Wkz, v);
                m_schematic.SetValue(Wkz, v);
            } else if (name == ImportField::PreisPreis) {
                m_material.SetValue(Preis, v);
                m_schematic.SetValue(Preis, v);
            } else if (name == ImportField::PreisLkz) {
                // In the old layout the country is dropped, so prices are stored with an empty
                // P_IDKEY even if the file names one.
                const QString country = m_oldPriceFile ? QString() : v;
                m_material.SetValue(IdKey, country);
                m_schematic.SetValue(IdKey, country);
            }
        }
    }
}

bool TFormImportPreise::ResolveMaterial()
{
    const QString note = TranslateW(u"!!Hinweis zu"_s) + u' ' + TranslateW(u"!!Preise"_s) + u": "_s;
    // Both failures are logged as plain notes and raise neither the error nor the warning count.
    if (m_orderNumber.isEmpty()) {
        Log(note + TranslateW(u"!!Das Feld"_s) + u' '
            + WideFormat(
                TranslateW(u"!!%s darf nicht leer sein"_s), { TranslateW(u"!!Bestellnummer"_s) }));
        return false;
    }
    TZubRecord found;
    if (!GetDbs()->ReadRecord(
            found, ZubTable::MAT.toString(), { m_orderNumber }, { u"M_BESTNR"_s })) {
        Log(note
            + WideFormat(
                TranslateW(
                    u"!!Für Materialnummer/Bestellnummer %s wurde kein Material gefunden."_s),
                { m_orderNumber }));
        return false;
    }
    // Number and version come from the same material found, so they replace whatever the file gave
    // for either.
    m_material.SetValue(MatNr, found.ValueOrEmpty(u"M_MATNR"_s));
    m_material.SetValue(MVer, found.ValueOrEmpty(u"M_VER"_s));
    return true;
}

void TFormImportPreise::ProcessRecords()
{
    // Plug-ins come first because they may change the record; the currency and country collected
    // below are then the changed ones.
    if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
        plugins && plugins->PluginCount() > 0)
        ApiValidateRecForPriceImport(plugins, &m_material);
    const QString currency = m_material.ValueOrEmpty(Wkz);
    if (!currency.isEmpty() && !Currencies.contains(currency))
        Currencies.append(currency);
    QString country = m_material.ValueOrEmpty(IdKey);
    // Must run before CheckPriceFormat, which is given CountryList and should find a country that
    // first appears in this row.
    UpdateCountryList(country, currency);
    // "XX" stands for prices without a country in the lists and in the check. Only the local
    // variable changes; the record is not altered by this line.
    if (country.isEmpty())
        country = u"XX"_s;
    if (!Countries.contains(country))
        Countries.append(country);
    QStringList messages;
    CheckPriceFormat(country, &m_material, &CountryList, &messages, FillZeroPrices);
    // The schematic record is written only with schematic data and an order
    // number; checking it otherwise would report the same bad price twice.
    if (EDocuAvailable && !m_schematic.ValueOrEmpty(EOrderNo).isEmpty())
        CheckPriceFormat(country, &m_schematic, &CountryList, &messages, FillZeroPrices);
    if (!messages.isEmpty())
        AddWarnings(messages);
}

void TFormImportPreise::UpdateCountryList(QString country, const QString &currency)
{
    if (!country.isEmpty() && !currency.isEmpty()) {
        const TCurrencyRec *known = CountryList.FindLand(country);
        if (known && known->Wkz == currency)
            return;
    }
    if (country.isEmpty())
        country = u"XX"_s;
    // Codes beyond the configured lengths are not taken into the list: with a limit of 2, "DE"
    // passes and "DEU" does not. A row without a currency adds nothing either.
    if (currency.isEmpty() || country.size() > MaxCountryLength
        || currency.size() > MaxCurrencyLength)
        return;
    TCurrencyRec *record = CountryList.FindLand(country);
    if (record && record->Wkz == currency)
        return;
    // A country has one currency here, and the last row wins: after "DE" with "DEM", a row "DE"
    // with "EUR" changes the entry instead of adding a second one.
    if (record)
        record->Wkz = currency;
    else
        CountryList.AddSimple(country, currency, QString(), TranslateW(u"!!Alle"_s), true);
    Log(WideFormat(
        TranslateW(u"!!Liste der Länderkürzel/Währungskürzel um Eintrag %s/%s ergänzt"_s),
        { country, currency }));
}

bool TFormImportPreise::CheckKeys(const TExcelUmsetzListe &mapping, int row)
{
    const bool materialMapped = mapping.IsUsed(Name(ImportField::MaterialNr));
    const bool orderMapped = mapping.IsUsed(Name(ImportField::PreisEBestNr));
    // Without schematic data a price can hang on a material only, so its number is demanded
    // whether or not the column is mapped.
    if (!EDocuAvailable)
        return CheckRequired(m_material, MatNr, false, u"!!Materialnummer"_s, row);
    // With both columns mapped, a file may mix material and schematic prices, so one filled number
    // per row is enough. With a single mapped column, that one must be filled.
    if (materialMapped && orderMapped) {
        if (!m_material.ValueOrEmpty(MatNr).isEmpty()
            || !m_schematic.ValueOrEmpty(EOrderNo).isEmpty())
            return true;
        AddRequiredError(row,
            TranslateW(u"!!Materialnummer"_s) + u" / "_s
                + TranslateW(u"!!Bestellnummer Schaltpläne"_s));
        return false;
    }
    bool ok = true;
    if (materialMapped)
        ok = CheckRequired(m_material, MatNr, false, u"!!Materialnummer"_s, row);
    if (orderMapped)
        ok = CheckRequired(m_schematic, EOrderNo, false, u"!!Bestellnummer Schaltpläne"_s, row);
    return ok;
}
