#pragma once

// The option page of one list of countries and currencies (country code,
// multilingual name, currency code, conversion rate, text, interface
// language, tax rate) with its default record: the base currencies or the
// dealer currencies of the quotation system, stored in the quotation
// configuration (the page's second configuration), or in authoring mode the
// catalogue's list. The list can be saved to and loaded from a TAB file.

#include "catalogue/zub_prices.h"

#include "ui/widgets/zub_data_forms.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormPreiseConfig : public TBrovanOptForm
{
    Q_OBJECT

public:
    static constexpr quint8 KindBase = 1;
    static constexpr quint8 KindDealer = 2;
    enum TColumn {
        ColNumber,
        ColLand,
        ColCountry,
        ColWkz,
        ColRate,
        ColText,
        ColLanguage,
        ColTax,
        ColumnCount
    };

    explicit TFormPreiseConfig(QWidget *owner = nullptr);
    ~TFormPreiseConfig() override;

    QWidget *PanelMain = nullptr;
    QTableWidget *Grid = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnLoad = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnStandard = nullptr;
    QWidget *PanelDefault = nullptr;
    QLineEdit *ed_lkz = nullptr;
    QLineEdit *ed_Wkz = nullptr;

    // Set by the owner before LoadData.
    quint8 PageKind = KindBase;
    int MaxLandLength = 2;
    int MaxWkzLength = 4;
    bool WideLayout = false;
    bool MarkDefault = false;
    std::function<void(TFormPreiseConfig *page)> OnDefaultChanged;
    void SetRateDecimals(int decimals);
    int RateDecimals() const { return m_rateDecimals; }
    bool SaveAsUnicode() const { return m_saveAsUnicode; }

    void EmbedInto(QWidget *parent) override;
    void LoadData() override;
    // Reads the list and default again; what differs from the first load
    // counts as changed (a default the other page changed).
    void LoadAgain();
    void SaveData() override;
    void CheckData(bool &ok, QStringList &messages) override;

    TLandCodeRecs &List() { return m_list; }
    int DefaultIndex() const { return m_defaultIndex; }
    QString DefaultLand() const;
    QString DefaultWkz() const;
    // The grid from the list.
    void Refresh();
    int SelectedRow() const;
    void SelectRow(int row);

    // The buttons.
    void NewClick();
    void DeleteClick();
    void StandardClick();
    // The file's records in place of the list; the Unicode flag follows the
    // file.
    void LoadFromFile(const QString &fileName);
    // The list into the file; unicode is remembered for the next dialog.
    void SaveToFile(const QString &fileName, bool unicode);
    // An edited cell's value; false (and a message) when refused.
    bool AcceptCell(int row, int column, const QVariant &value);
    // Whether the cell opens an editor.
    bool IsCellEditable(int row, int column);
    QStringList Languages() const { return m_languages; }
    QString CurrentLanguage();

private:
    class TCellDelegate;
    void FindDefault();
    void UpdateButtons();
    void FillRow(int row);
    QString AllText() const;
    // The list and default as a save would store them, and what the page
    // showed when it loaded (or last saved): SaveData writes only a change.
    QByteArray ShownState() const;
    void RememberShown();

    TLandCodeRecs m_list;
    QStringList m_languages;
    int m_rateDecimals = 2;
    int m_defaultIndex = -1;
    bool m_saveAsUnicode = false;
    bool m_filling = false;
    bool m_keepShown = false;
    QByteArray m_shownState;
    QString m_shownWkz;
    QString m_shownLand;
};
