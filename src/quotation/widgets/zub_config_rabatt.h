#pragma once

// The option page of the discount table: one row per material category,
// per discount group a percentage column and, with limits, a limit column
// under a second header that carries the group names. Dealers edit the
// values (and the groups where the catalogue lets them); the authoring
// edition also edits the categories, the material-category field and the
// switches. The table is loaded and saved as a TAB file or an XML file.

#include "quotation/zub_discounts.h"

#include "ui/widgets/zub_data_forms.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QHeaderView;
class QLineEdit;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTableWidget;
class QToolButton;

class TFormConfigRabatt : public TBrovanOptForm
{
    Q_OBJECT

public:
    static constexpr int ModeQuote = 0;
    static constexpr int ModeOrder = 1;
    static constexpr int ColCategory = 0;
    static constexpr int ColDescription = 1;
    static constexpr int FirstValueColumn = 2;

    explicit TFormConfigRabatt(QWidget *owner = nullptr);
    ~TFormConfigRabatt() override;

    QWidget *PanelMain = nullptr;
    QHeaderView *headerDiscountGroups = nullptr;
    QTableWidget *GridRabatt = nullptr;
    QWidget *PanelButtons = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnRename = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnLoad = nullptr;
    QWidget *PanelSettings = nullptr;
    QLineEdit *edtMatCategory = nullptr;
    QToolButton *btnChooseField = nullptr;
    QToolButton *btnClearField = nullptr;
    QGroupBox *gbxViewerEdit = nullptr;
    QCheckBox *cbxDealerEditDiscountGroups = nullptr;
    QCheckBox *cbxUseDiscountLimits = nullptr;
    QMenu *menuNew = nullptr;
    QMenu *menuDelete = nullptr;
    QMenu *menuRename = nullptr;
    // The grid's menu of categories (authoring edition) and the group
    // header's menu of the group under the mouse: Neu, Umbenennen, Löschen.
    QMenu *menuMatCategory = nullptr;
    QMenu *menuDiscountGroup = nullptr;

    // Asks for a name (caption, prompt, value in and out); true on OK. The
    // program's input box unless a test sets another.
    std::function<bool(const QString &caption, const QString &prompt, QString &value)> AskName;

    void SetMode(int mode);
    int Mode() const { return m_mode; }
    // "QUOTATION\Quote" or "QUOTATION\Order".
    QString Section() const;
    void EmbedInto(QWidget *parent) override;
    void LoadData() override;
    void SaveData() override;

    TRabattsatzRecs &Table() { return m_table; }
    QStringList GroupNames() const;
    // The columns and rows from the table.
    void RebuildColumns();
    // The group of a value column; -1 for the first two columns.
    int GroupOfColumn(int column) const;
    bool IsLimitColumn(int column) const;
    QString CellText(int row, int column) const;
    // The group the buttons mean (the current column's); -1 for none.
    int CurrentGroup() const;

    // New (index -1) or a new name for a category or a group, through
    // AskName; a name that another entry has is refused and asked again.
    // False when cancelled or impossible.
    bool EditName(bool category, int index);
    void DeleteCategory(int row);
    void DeleteGroup(int group);
    // An edited value into the row's cell of the column's group; a row
    // without that group ignores it.
    void AcceptValue(int row, int column, double value);
    void AcceptDescription(int row, const TZubMultiSprache &texts);
    // The file in place of or into the table: the question whether to clear
    // first, then ".xml" replaces, ".csv" imports.
    void LoadFromFile(const QString &fileName);
    // ".xml" or ".csv" by the name's extension; nothing for another one.
    void SaveToFile(const QString &fileName);
    void UpdateButtons();
    bool IsAuthoring();
    // The group-header section at x (widths summed from the left, the
    // header's scrolling included); -1 beyond the last. Section 0 is the
    // material section, section g + 1 group g.
    int GroupSectionAt(int x) const;
    // The menus as they open at a point of the grid or of the group header:
    // the grid's row there becomes the current one; the header's section
    // there is remembered for the menu's entries.
    void PrepareCategoryMenu(const QPoint &at);
    void PrepareGroupMenu(const QPoint &at);
    int MenuGroupSection() const { return m_menuSection; }

private:
    class TValueDelegate;
    QStringList &GroupHeaderTexts() { return m_groupHeader; }

    TRabattsatzRecs m_table;
    // The page as a save stores it, as loaded (or last saved).
    QByteArray StoredState();
    QByteArray m_shownState;
    QStandardItemModel *m_headerModel = nullptr;
    QStringList m_groupHeader;
    int m_mode = ModeQuote;
    int m_menuSection = -1;
};
