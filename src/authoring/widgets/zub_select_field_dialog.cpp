/*
 * Builds a modal picker that shows tables as top-level tree items and their fields as children,
 * and returns the chosen field as text. ShowSelectFieldDialog copies the caller's limits into the
 * form, then FillTree turns the database description, the plug-ins' fields and the virtual tables
 * into items through AddItem. Each item carries its own value in its data roles, so finding,
 * selecting and returning a field work on the tree alone. The limits must therefore be set before
 * FillTree, and an initial field can be selected only after it. The label and the OK button follow
 * the current item, and a table item has an empty value that cannot be accepted.
 */
#include "authoring/widgets/zub_select_field_dialog.h"

#include "model/zub_catalogue_schema.h"

#include "config/zub_config.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Dictionary flag of system fields.
constexpr quint8 SystemFieldFlag = 0x08;

} // namespace

int TableVirtualFieldCount(TAPIPluginManager &manager, const QString &table)
{
    int count = 0;
    for (int index = 0; index < manager.PluginCount(); ++index) {
        const int fields = manager.VirtualFieldCount(index);
        for (int fieldNo = 0; fieldNo < fields; ++fieldNo) {
            TPluginVirtualField info;
            // The language is left empty because only the table name is compared here.
            manager.GetVirtualFieldInfo(index, fieldNo, QString(), info);
            if (info.Table == table)
                ++count;
        }
    }
    return count;
}

// The index counts matching fields across plug-ins, not within one. If the first plug-in has two
// fields for the table and the second has three, index 3 skips the first two, then one more, and
// lands on the second plug-in's second field. The numbering matches TableVirtualFieldCount only
// because both walk the plug-ins and fields in the same order.
void GetTableVirtualField(TAPIPluginManager &manager, const QString &table, int index,
    const QString &language, QString &caption, QString &name)
{
    caption.clear();
    name.clear();
    int seen = 0;
    for (int plugin = 0; plugin < manager.PluginCount(); ++plugin) {
        const int fields = manager.VirtualFieldCount(plugin);
        for (int fieldNo = 0; fieldNo < fields; ++fieldNo) {
            TPluginVirtualField info;
            manager.GetVirtualFieldInfo(plugin, fieldNo, language, info);
            if (info.Table != table)
                continue;
            if (seen++ == index) {
                caption = info.FieldCaption;
                name = info.Field;
                return;
            }
        }
    }
}

void GetPluginFields(TAPIPluginManager *manager, const QString &table, const QString &language,
    TPluginFields &fields)
{
    fields.Clear();
    if (!manager)
        return;
    const int count = TableVirtualFieldCount(*manager, table);
    for (int i = 0; i < count; ++i) {
        QString caption;
        QString name;
        GetTableVirtualField(*manager, table, i, language, caption, name);
        auto field = std::make_unique<TPluginField>();
        // The brackets become part of the stored value: a field X of table T ends up in the tree
        // as T.[X], so an initial value must be written the same way to be found.
        field->Name = u'[' + name + u']';
        field->Caption = caption;
        fields.Add(std::move(field));
    }
}

TFormDlgSelectFeld::TFormDlgSelectFeld(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormDlgSelectFeld"_s);
    setWindowTitle(u"!!Wählen Sie das gewünschte Feld aus"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QVBoxLayout(PanelMain);
    const int border = ScaleValue(8);
    mainLayout->setContentsMargins(border, border, border, border);
    Label1 = new QLabel(PanelMain);
    Label1->setObjectName(u"Label1"_s);
    mainLayout->addWidget(Label1);
    CheckBoxSystem = new QCheckBox(u"!!Systemfelder anzeigen"_s, PanelMain);
    CheckBoxSystem->setObjectName(u"CheckBoxSystem"_s);
    mainLayout->addWidget(CheckBoxSystem);
    TreeView = new QTreeWidget(PanelMain);
    TreeView->setObjectName(u"TreeView"_s);
    TreeView->setHeaderHidden(true);
    TreeView->setMinimumSize(ScaleValue(280), ScaleValue(320));
    mainLayout->addWidget(TreeView, 1);
    layout->addWidget(PanelMain, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    // The value is checked again on the click, so a table item cannot close the dialog with OK.
    ButtonPanel->SetOnClickOk([this](QObject *) {
        if (!SelectedField().isEmpty())
            done(mrOk);
    });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);

    FillImageListFromStrip(ilsMain, u"ImgTableFieldIcon"_s);

    connect(TreeView, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *current, QTreeWidgetItem *) { CurrentItemChanged(current); });
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *item, int) { ItemDoubleClicked(item); });
    connect(CheckBoxSystem, &QCheckBox::toggled, this, &TFormDlgSelectFeld::SystemToggled);
    connect(TreeView->verticalScrollBar(), &QScrollBar::sliderMoved, this,
        &TFormDlgSelectFeld::ScrollBarMoved);

    // FormCreate: nothing allowed yet, OK disabled until a field is chosen.
    AllowedTypes = 0;
    // CurrentItemChanged enables the button once an item with a value becomes current.
    if (auto *ok = ButtonPanel->GetButton(btOK))
        ok->setEnabled(false);
    InitForm();
}

TFormDlgSelectFeld::~TFormDlgSelectFeld() = default;

TAPIPluginManager *TFormDlgSelectFeld::PluginManager()
{
    if (m_plugins)
        return m_plugins;
    if (TAPIPluginManager *manager = GetApiPluginManagerOrNil())
        return manager;
    return GetGlobalApiPluginManager();
}

QTreeWidgetItem *TFormDlgSelectFeld::AddItem(
    QTreeWidgetItem *parent, const QString &caption, const QString &value, int picture, bool system)
{
    // Constructing the item with its parent puts it into the tree at once, which setHidden below
    // depends on: Qt ignores the hidden state of an item that belongs to no tree.
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView);
    item->setText(0, caption);
    item->setData(0, ValueRole, value);
    item->setData(0, PictureRole, picture);
    item->setData(0, SystemRole, system);
    // A picture number beyond the loaded strip leaves the item without an icon, while PictureRole
    // still holds the number.
    if (picture < ilsMain.Count())
        item->setIcon(0, ilsMain.Icon(picture));
    // New system items follow the check box as it stands now; later changes go through
    // SystemToggled.
    if (system)
        item->setHidden(!CheckBoxSystem->isChecked());
    return item;
}

void TFormDlgSelectFeld::FillTree()
{
    TreeView->clear();
    Label1->clear();
    const TFieldTypeSet types = AllowedTypes;
    int tableItems = 0;

    for (int t = 0; t < Description.TableCount(); ++t) {
        const TZubDataBaseTable *table = Description.GetTable(t);
        // Tables appear in the order of the description, not of AllowedTables. An empty list
        // admits no database table, and a listed table gets its item even if all its fields are
        // filtered out below.
        if (!AllowedTables.contains(table->Name))
            continue;
        QTreeWidgetItem *tableItem = AddItem(nullptr, table->GetCaption(), QString(),
            table->IsUserTable() ? SelectFieldPicture::UserTable
                                 : SelectFieldPicture::InternalTable);
        ++tableItems;
        for (int f = 0; f < table->FieldCount(); ++f) {
            const TZubDataBaseField *field = table->GetField(f);
            const QString value = table->Name + u'.' + field->Name();
            // The type test is a bit mask: with types 0x0A (bits 1 and 3), a field of type 3 gives
            // 8 and passes, while type 5 gives 32 and is skipped. Types of 16 and up give 0 and
            // never pass, and with AllowedTypes 0 no database field does.
            if ((types & FieldTypeBit(field->Type())) == 0 || field->Name() == TimeStampField
                || ExcludedFields.contains(value) || (field->MultiLanguage && !MultiLangAllowed))
                continue;
            const bool system = (field->Flags & SystemFieldFlag) != 0;
            int picture = field->IsUserField() ? SelectFieldPicture::UserField
                                               : SelectFieldPicture::InternalField;
            // The system picture wins over the user or internal one.
            if (system)
                picture = SelectFieldPicture::SystemField;
            AddItem(tableItem, field->GetCaption(GetLanguage()), value, picture, system);
        }
        // Plug-in fields are filtered by table only; the type mask and ExcludedFields do not apply
        // to them.
        if (PluginFieldsAllowed) {
            TPluginFields plugins;
            GetPluginFields(PluginManager(), table->Name, GetLanguage(), plugins);
            for (int i = 0; i < plugins.Count(); ++i) {
                const TPluginField *field = plugins.GetItem(i);
                AddItem(tableItem, field->Caption.isEmpty() ? field->Name : field->Caption,
                    table->Name + u'.' + field->Name, SelectFieldPicture::PluginField);
            }
        }
    }

    // Virtual tables come after the database tables and bypass AllowedTables and the type mask, as
    // the caller has already chosen them.
    for (int t = 0; t < VirtualTables.Count(); ++t) {
        const TVirtualUserTable *table = VirtualTables.GetItem(t);
        QTreeWidgetItem *tableItem
            = AddItem(nullptr, table->Caption, QString(), SelectFieldPicture::UserTable);
        ++tableItems;
        for (int f = 0; f < table->Fields.Count(); ++f) {
            const TVirtualUserField *field = table->Fields.GetItem(f);
            AddItem(tableItem, field->Caption.isEmpty() ? field->Name : field->Caption,
                table->Name + u'.' + field->Name, SelectFieldPicture::UserField);
        }
    }

    // A lone table is opened so that its fields show without an extra click.
    if (tableItems == 1 && TreeView->topLevelItemCount() > 0)
        TreeView->topLevelItem(0)->setExpanded(true);
    CurrentItemChanged(TreeView->currentItem());
}

QTreeWidgetItem *TFormDlgSelectFeld::FindItem(const QString &value) const
{
    // Table items carry an empty value, so searching for one would otherwise return the first
    // table.
    if (value.isEmpty())
        return nullptr;
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        if ((*it)->data(0, ValueRole).toString() == value)
            return *it;
    }
    return nullptr;
}

bool TFormDlgSelectFeld::SelectField(const QString &value)
{
    QTreeWidgetItem *item = FindItem(value);
    if (!item)
        return false;
    // Checking the box emits toggled, which runs SystemToggled at once and unhides the item before
    // it is made current.
    if (item->isHidden() && !CheckBoxSystem->isChecked())
        CheckBoxSystem->setChecked(true);
    TreeView->setCurrentItem(item);
    TreeView->scrollToItem(item);
    TreeView->setFocus();
    // Needed when the item was already current, since Qt then sends no change signal to update the
    // label.
    Label1->setText(value);
    return true;
}

QString TFormDlgSelectFeld::SelectedField() const
{
    const QTreeWidgetItem *item = TreeView->currentItem();
    return item ? item->data(0, ValueRole).toString() : QString();
}

QString TFormDlgSelectFeld::ScrollHintText(const QTreeWidgetItem *item)
{
    if (!item)
        return QString();
    const QTreeWidgetItem *parent = item->parent();
    // Uses the displayed captions, not the physical names: a field "Name" under "Customers" gives
    // "Customers.Name", and a table gives its caption alone.
    return parent ? parent->text(0) + u'.' + item->text(0) : item->text(0);
}

void TFormDlgSelectFeld::CurrentItemChanged(QTreeWidgetItem *item)
{
    const QString value = item ? item->data(0, ValueRole).toString() : QString();
    Label1->setText(value);
    if (auto *ok = ButtonPanel->GetButton(btOK))
        ok->setEnabled(!value.isEmpty());
}

void TFormDlgSelectFeld::ItemDoubleClicked(QTreeWidgetItem *item)
{
    // Double-clicking a table item does not accept it, which leaves the tree's own expanding and
    // collapsing usable.
    if (item && !item->data(0, ValueRole).toString().isEmpty()) {
        // The caller reads the result from the current item after the dialog closes, so it must be
        // set before done.
        TreeView->setCurrentItem(item);
        done(mrOk);
    }
}

void TFormDlgSelectFeld::SystemToggled(bool checked)
{
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        if ((*it)->data(0, SystemRole).toBool())
            (*it)->setHidden(!checked);
    }
    if (QTreeWidgetItem *current = TreeView->currentItem(); current && !current->isHidden())
        TreeView->scrollToItem(current);
}

void TFormDlgSelectFeld::ScrollBarMoved(int)
{
    QScrollBar *bar = TreeView->verticalScrollBar();
    // The item at the viewport's top left is the first visible row. An empty tree gives no item
    // and thus an empty hint, which clears the tooltip and shows no popup.
    const QString hint = ScrollHintText(TreeView->itemAt(0, 0));
    bar->setToolTip(hint);
    if (!hint.isEmpty())
        QToolTip::showText(bar->mapToGlobal(QPoint(0, bar->height() / 2)), hint, bar);
}

bool ShowSelectFieldDialog(TZubConfig &config, const QStringList &allowedTables,
    const QString &initial, TFieldTypeSet allowedTypes, bool addBasicTypes,
    const TVirtualUserTables *virtualTables, bool multiLangAllowed, bool pluginFieldsAllowed,
    QString &result)
{
    // Set before any early return, so a cancelled or non-interactive call hands back the initial
    // value.
    result = initial;
    if (IsNonInteractive())
        return false;
    TFormDlgSelectFeld dialog(GetMainForm());
    config.GetDataBaseDescription(dialog.Description);
    dialog.AllowedTables = allowedTables;
    dialog.AllowedTypes = allowedTypes | (addBasicTypes ? BasicFieldTypes : TFieldTypeSet(0));
    CopyTables(dialog.VirtualTables, virtualTables);
    dialog.MultiLangAllowed = multiLangAllowed;
    dialog.PluginFieldsAllowed = pluginFieldsAllowed;
    dialog.FillTree();
    // The outcome is ignored on purpose of flow: an initial value that is not in the tree still
    // lets the dialog open.
    if (!initial.isEmpty())
        dialog.SelectField(initial);
    if (dialog.ShowModal() != mrOk)
        return false;
    result = dialog.SelectedField();
    return true;
}

#include "moc_zub_select_field_dialog.cpp"
