#pragma once

// TFormDlgSelectFeld: lets the user pick one field, as a TABLE.FIELD name,
// from a tree of tables and their fields. The caller names the tables to
// offer (physical names), the data types that may be picked, whether
// multilingual fields and the plug-ins' virtual fields are offered, and may
// add virtual tables of its own. System fields are hidden until "Systemfelder
// anzeigen" is checked; T_STAMP is never offered.

#include "authoring/zub_virtual_fields.h"

#include "model/zub_data_dictionary.h"
#include "ui/widgets/zub_form.h"
#include "ui/zub_pictures_image_list.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TAPIPluginManager;
class TQKButtonPanel;
class TZubConfig;

// The pictures of the tree's items.
namespace SelectFieldPicture
{
inline constexpr int InternalTable = 0;
inline constexpr int UserTable = 1; // also virtual tables
inline constexpr int SystemField = 2;
inline constexpr int InternalField = 3;
inline constexpr int UserField = 4; // also virtual fields
inline constexpr int PluginField = 6;
} // namespace SelectFieldPicture

// A set of data types 0 to 15, one bit each.
using TFieldTypeSet = quint16;
inline constexpr TFieldTypeSet FieldTypeBit(TZubFeldTyp type)
{
    return type < 16 ? TFieldTypeSet(1u << type) : TFieldTypeSet(0);
}
// String, Memo and Boolean.
inline constexpr TFieldTypeSet BasicFieldTypes
    = FieldTypeBit(FeldTyp::String) | FieldTypeBit(FeldTyp::Memo) | FieldTypeBit(FeldTyp::Boolean);

// The virtual fields all plug-ins together offer for a table, counted in
// plug-in order; the field number index of them: its caption in the language
// and its name (both empty for an index out of range).
int TableVirtualFieldCount(TAPIPluginManager &manager, const QString &table);
void GetTableVirtualField(TAPIPluginManager &manager, const QString &table, int index,
    const QString &language, QString &caption, QString &name);

// The virtual fields the plug-ins offer for the table, captions in the
// language; the names in square brackets. The list is cleared first; nothing
// without a manager.
void GetPluginFields(TAPIPluginManager *manager, const QString &table, const QString &language,
    TPluginFields &fields);

class TFormDlgSelectFeld : public TZubForm
{
    Q_OBJECT

public:
    // The item data: the TABLE.FIELD value (empty for table items), the
    // picture number, whether the item is a system field.
    static constexpr int ValueRole = Qt::UserRole;
    static constexpr int PictureRole = Qt::UserRole + 1;
    static constexpr int SystemRole = Qt::UserRole + 2;

    explicit TFormDlgSelectFeld(QWidget *owner = nullptr);
    ~TFormDlgSelectFeld() override;

    // State the tree is filled from.
    TZubDataBaseDescription Description;
    QStringList AllowedTables;
    TFieldTypeSet AllowedTypes = 0;
    bool MultiLangAllowed = false;
    bool PluginFieldsAllowed = false;
    QStringList ExcludedFields;
    TVirtualUserTables VirtualTables;

    // The plug-in manager asked for virtual fields: the owner chain's, else
    // the program's; SetPluginManager overrides both.
    void SetPluginManager(TAPIPluginManager *manager) { m_plugins = manager; }

    // Fills the tree anew from the state.
    void FillTree();
    // Selects the first item carrying exactly the value, checking "Systemfelder
    // anzeigen" when it is a hidden system field; false when none carries it.
    bool SelectField(const QString &value);
    // The value of the current item; empty for a table item or none.
    QString SelectedField() const;
    // The first item carrying exactly the value, or null.
    QTreeWidgetItem *FindItem(const QString &value) const;
    // "parent caption.caption" of the item (the scroll bar's hint).
    static QString ScrollHintText(const QTreeWidgetItem *item);

    TQKButtonPanel *ButtonPanel = nullptr;
    QWidget *PanelMain = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *CheckBoxSystem = nullptr;
    QTreeWidget *TreeView = nullptr;
    TPngImageList ilsMain;

private:
    TAPIPluginManager *PluginManager();
    QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, const QString &caption, const QString &value,
        int picture, bool system = false);
    void CurrentItemChanged(QTreeWidgetItem *item);
    void ItemDoubleClicked(QTreeWidgetItem *item);
    void SystemToggled(bool checked);
    void ScrollBarMoved(int value);

    TAPIPluginManager *m_plugins = nullptr;
};

// Lets the user pick a field: result starts as the initial value and, on OK,
// receives the chosen TABLE.FIELD; true on OK. The allowed types get String,
// Memo and Boolean added with addBasicTypes; types above 15 are never
// allowed. In a run without interaction the dialog is not shown (false).
bool ShowSelectFieldDialog(TZubConfig &config, const QStringList &allowedTables,
    const QString &initial, TFieldTypeSet allowedTypes, bool addBasicTypes,
    const TVirtualUserTables *virtualTables, bool multiLangAllowed, bool pluginFieldsAllowed,
    QString &result);
