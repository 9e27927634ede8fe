#pragma once

// The option page of the lookup lists (delivery terms, transport types): a
// chooser of the lists, a grid of the chosen list's values with a key column
// (lists with keys only) and a text column in the interface language, and
// commands to add and delete values. Keys are edited in place; texts in a
// multilingual edit. The lists are read from and written to the quotation
// configuration (the page's second configuration).

#include "quotation/zub_lookup_fields.h"

#include "ui/widgets/zub_data_forms.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TfrmListEditConfig : public TBrovanOptForm
{
    Q_OBJECT

public:
    static constexpr int ColumnKey = 0;
    static constexpr int ColumnText = 1;

    explicit TfrmListEditConfig(QWidget *owner = nullptr);
    ~TfrmListEditConfig() override;

    // The stored lists, else the built-in ones translated into the
    // interface languages; the first list is chosen.
    void LoadData() override;
    // The lists into QUOTATION\LookupFields of the quotation configuration.
    void SaveData() override;

    // The chosen list, or none.
    TLookupField *CurrentList() const;
    void ChooseList(int index);
    // A new value with an empty key and empty texts, its key (lists with
    // keys) or text cell opened; nothing without a chosen list, and in a list
    // with keys nothing while a value with an empty key exists.
    void NewValue();
    void DeleteValue();
    // The key of the row's value unless another value holds it already
    // ("!!Schlüssel ist bereits vorhanden"); true when it was set.
    bool AcceptKey(int row, const QString &key);
    void AcceptTexts(int row, const TZubMultiSprache &texts);

    const TLookupFields &Lists() const { return m_lists; }
    const QStringList &Languages() const { return m_languages; }
    // The interface language the text column shows.
    QString Language() const;

    QLabel *lblListTypes = nullptr;
    QComboBox *cbxListTypes = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnDelete = nullptr;
    QTableWidget *gridValues = nullptr;

private:
    class TValueDelegate;

    void FillGrid();
    void FillRow(int row);
    void UpdateButtons();

    TLookupFields m_lists;
    // The lists as a save stores them, as loaded (or last saved).
    QByteArray StoredState() const;
    QByteArray m_shownState;
    QStringList m_languages;
    bool m_filling = false;
};
