#pragma once

// The customers, dealers and suppliers of the quotation database and their
// addresses: the user grid of one type (with the export and import of
// customer addresses as a TAB file), the address grid of one user, and the
// address manager that couples them.

#include "quotation/widgets/zub_quotation_grids.h"

#include "ui/widgets/zub_data_forms.h"

class QAction;
class QMenu;
class QSplitter;

class TFormUserGrid : public TOrderZubGridForm
{
    Q_OBJECT

public:
    explicit TFormUserGrid(QWidget *owner = nullptr);
    ~TFormUserGrid() override;

    QMenu *menuImExport = nullptr;
    QAction *miImport = nullptr;
    QAction *miExport = nullptr;

    int UserType() const { return m_userType; }
    // Import and export are offered for customers only.
    void SetUserType(int type);
    QString UserTypeText() const;
    // Empty without a selected row.
    QString GetSelectedUserId();

    void LoadFieldList() override;
    void OpenQuery(quint8 mode, int limit) override;
    void PrepareNewRecord(TZubDatenSatz &record) override;
    void DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
        const QStringList &keyValues, const TZubRecord *record) override;
    // A customer, dealer or supplier is chosen by its company and name: one
    // without either is refused with a message that names the name field.
    void CheckDuplicate(TFormDatensatzRecordEdit *dialog, TZubDatenSatz &record, bool &ok) override;
    void CheckChangedKey(
        TFormDatensatzRecordEdit *dialog, TZubDatenSatz &record, bool &ok) override;

    // The file dialogs, then the exchange.
    void ExportClick();
    void ImportClick();

private:
    int m_userType = 0;
};

class TFormAddressGrid : public TOrderZubGridForm
{
    Q_OBJECT

public:
    explicit TFormAddressGrid(QWidget *owner = nullptr);
    ~TFormAddressGrid() override;

    QString UserId() const { return m_userId; }
    // Stores the id and, when the grid has columns, reloads it.
    void SetUserId(const QString &userId);

    void LoadFieldList() override;
    void OpenQuery(quint8 mode, int limit) override;
    void PrepareNewRecord(TZubDatenSatz &record) override;

private:
    QString m_userId;
};

class TFormAddresses : public TBrovanOptForm
{
    Q_OBJECT

public:
    // The id the address grid gets without a selected user; no address has it.
    static inline const QString NoUserId = QStringLiteral("xxx");

    explicit TFormAddresses(QWidget *owner = nullptr);
    ~TFormAddresses() override;

    QWidget *pnlContacts = nullptr;
    QSplitter *Splitter = nullptr;
    QWidget *pnlAddresses = nullptr;
    TQKButtonPanel *Buttons = nullptr;
    TFormUserGrid *UserGrid = nullptr;
    TFormAddressGrid *AddressGrid = nullptr;

    int UserType() const { return m_userType; }
    void SetUserType(int type);

    // Inside the settings window the window's own close button is gone.
    void SetEmbedded(bool embedded) override;
    // Both grids refreshed, the selected user's addresses shown.
    void LoadData() override;
    // The base's step, then both grids close their queries.
    bool Save() override;
    void UserSelectionChanged();

private:
    int m_userType = 0;
};

// The address manager of the user type, modal, over the owner's quotation
// database.
void ShowAddressManager(TZubForm *owner, int userType);
