#pragma once

// The window that edits one order address: a modal dialog with title and
// OK/Cancel (mode 6), or a page embedded into another window without them
// (mode 3). The labels mark the mandatory fields of the address list in bold;
// OK closes only when no mandatory field is missing.

#include "orders/zub_order_address.h"

#include "ui/widgets/zub_form.h"

#include <array>

class QLabel;
class QLineEdit;
class TQKButtonPanel;
class TQKTitle;

class TFormBestAdress : public TZubForm
{
    Q_OBJECT

public:
    static constexpr int ModeDialog = 6;
    static constexpr int ModeEmbedded = 3;

    explicit TFormBestAdress(QWidget *owner = nullptr, int mode = ModeDialog);
    ~TFormBestAdress() override;

    int Mode() const { return m_mode; }
    int Kind() const { return m_kind; }
    // Shows the customer number for the sender only; sets the help context.
    void SetKind(int kind);
    // The list whose mandatory flags apply (not owned; null: none); rebuilds
    // the labels.
    void SetAddressList(const TBestAdressRecords *list);
    // Fills the twelve edits.
    void SetAddress(const TZubBestAdress &address);
    // The window's kind and the twelve edit texts; AdressId stays.
    void GetAddress(TZubBestAdress &address) const;
    void ClearEdits();
    void SetEditable(bool editable);
    // True when a mandatory field is missing: its edit takes the focus with
    // its text selected and, with message, the user is told which field.
    bool Validate(bool message);

    // The edit of an address field (nullptr for AdressId).
    QLineEdit *FieldEdit(int field) const;
    void EmbedInto(QWidget *parent) override;

    QWidget *PanelMain = nullptr;
    QWidget *pan_kundenid = nullptr;
    QLineEdit *Edit_E_KndID = nullptr;
    QLineEdit *Edit_E_Firma1 = nullptr;
    QLineEdit *Edit_E_Firma2 = nullptr;
    QLineEdit *Edit_E_Abteil = nullptr;
    QLineEdit *Edit_E_Strasse = nullptr;
    QLineEdit *Edit_E_PLZ = nullptr;
    QLineEdit *Edit_E_Ort = nullptr;
    QLineEdit *Edit_E_Land = nullptr;
    QLineEdit *Edit_E_Tel = nullptr;
    QLineEdit *Edit_E_Fax = nullptr;
    QLineEdit *Edit_E_EMAIL = nullptr;
    QLineEdit *Edit_E_URL = nullptr;
    QLabel *Label_E_KndId = nullptr;
    QLabel *Label_E_Firma1 = nullptr;
    QLabel *Label_E_Firma2 = nullptr;
    QLabel *Label_E_Abteil = nullptr;
    QLabel *Label_E_Postfach = nullptr;
    QLabel *Label_E_Plz = nullptr;
    QLabel *Label_E_TelFax = nullptr;
    QLabel *Label_E_Email = nullptr;
    QLabel *Label_E_URL = nullptr;
    TQKTitle *Title = nullptr;
    TQKButtonPanel *Buttons = nullptr;

private:
    void UpdateLabels();
    QString Caption(int field) const;
    void OkClick();

    int m_mode;
    int m_kind = AddressKindReceiver;
    const TBestAdressRecords *m_list = nullptr;
    std::array<QLineEdit *, AddressColumnCount> m_edits {};
};
