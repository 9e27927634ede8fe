#pragma once

// TFormImportPreise: the importer of the price table. It reads the price
// files of source 0 through the column mapping of the price wizard and
// writes PREISE: one row per material, currency and country, or, with
// schematic data, per schematic order number. Each row may ask for INSERT,
// UPDATE or DELETE (DELETE_H does nothing here). The run keeps the user's
// lists of countries and currencies that the price display offers, and ends
// with the price table's stamp row dated the day of the import.

#include "exchange/widgets/zub_import_run_form.h"

#include "catalogue/zub_prices.h"
#include "model/zub_record.h"

#include <memory>

class QLabel;
class QPlainTextEdit;
class TQKExcel;

class TFormImportPreise : public TZubImporterForm
{
    Q_OBJECT

public:
    explicit TFormImportPreise(QWidget *owner = nullptr);
    ~TFormImportPreise() override;

    bool DoImport() override;
    void AddMessage(const QString &text) override;
    void Run() override;
    bool CheckSettings() override;
    void EmbedInto(QWidget *parent) override;

    void SetFillZeroPrices(bool fill) { FillZeroPrices = fill; }
    // Schematic data, the user's country list and the length limits read
    // afresh; the codes met emptied.
    void Reset();

    // The lines of the message memo.
    QStringList Messages() const;

    bool EDocuAvailable = false;
    QStringList Currencies;
    QStringList Countries;
    TLandCodeRecs CountryList;
    int MaxCurrencyLength = 4;
    int MaxCountryLength = 2;
    bool FillZeroPrices = false;
    // Prices without country (VIEWER\Preis\AltePreisDatei).
    bool OldFormat = false;
    // Prices are assigned through the materials' order numbers.
    bool UseOrderNumber = false;

    QWidget *PanelMain = nullptr;
    QLabel *LabelMeldungen = nullptr;
    QPlainTextEdit *MemoFehler = nullptr;

private:
    bool ImportFiles();
    void BuildRecords(const QStringList &cells, const TExcelUmsetzListe &mapping);
    bool ResolveMaterial();
    void ProcessRecords();
    void UpdateCountryList(QString country, const QString &currency);
    bool CheckKeys(const TExcelUmsetzListe &mapping, int row);
    void WriteRecord(TZubRecord &record, int action, const QStringList &keys);
    void ReportReaderMessages(const QStringList &messages);

    std::unique_ptr<TQKExcel> m_excel;
    TZubRecord m_material;
    TZubRecord m_schematic;
    QString m_orderNumber;
    int m_materialAction = 0;
    int m_schematicAction = 0;
    bool m_oldPriceFile = false;
};
