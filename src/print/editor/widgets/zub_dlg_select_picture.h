#pragma once

// Where a graphic object of a layout takes its picture from: a graphic file
// (one for all languages or one per print language), a value of the control
// file, the drawing of the main assembly, or a graphic a plug-in supplies as
// a virtual field. Only the sources the layout kind and the loaded plug-ins
// allow are offered; the property changes only after OK.

#include "plugins/zub_plugin_rows.h"

#include "ui/widgets/zub_form.h"

#include <QList>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TAPIPluginManager;
class TPrintConfigBase;
class TPrintPropertyGraphic;
class TQKButtonPanel;
class TQKFileNameEdit;
class TQKSprachEdit;

// The virtual fields the plug-ins offer as graphics (usage 1) in the layout
// kind and data context, in plug-in and field order, captions in the language.
QList<TPluginVirtualField> PluginGraphicFields(
    TAPIPluginManager *plugins, int layoutKind, int dataContext, const QString &language);

class TFormDlgSelectPicture : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormDlgSelectPicture(QWidget *owner = nullptr);
    ~TFormDlgSelectPicture() override;

    // Edits the property modally (the point is not used); the modal result.
    static int Execute(const QPoint &screenPoint, TPrintPropertyGraphic &property);

    // Offers the sources of the property's layout and shows its value.
    void LoadProperty(TPrintPropertyGraphic &property);
    // The sources for the layout kind and the plug-in fields.
    void FillSources(int layoutKind, const QList<TPluginVirtualField> &pluginFields);
    // The choice written into the property (after OK).
    void StoreProperty(TPrintPropertyGraphic &property) const;

    // The page of the selected source shown; the file editors switched.
    void ComboArtChange();
    void ComboUserLanguage1Click();
    // -1 while the language choice is hidden, else its selection (at least 0).
    int LanguageValue() const;
    int LanguageIndex() const;
    // A new selection switches the file editors, as a click does.
    void SetLanguageIndex(int index);
    // The source kind of the selected entry; 0 when none is selected.
    int SelectedKind() const;
    // table "." field of the node; empty for a table node or none.
    static QString NodePath(const QTreeWidgetItem *node);

    QComboBox *ComboArt = nullptr;
    QStackedWidget *Notebook = nullptr;
    QWidget *tshVorgabe = nullptr;
    QWidget *tshSteuerdatei = nullptr;
    QWidget *tshRootImage = nullptr;
    QWidget *tshApiSelection = nullptr;
    QWidget *PanelSprache = nullptr;
    QWidget *ComboUserLanguage1 = nullptr;
    QWidget *PanelFile = nullptr;
    TQKSprachEdit *MultiFileName = nullptr;
    TQKFileNameEdit *Fne1 = nullptr;
    QLineEdit *EditSteuerFeld = nullptr;
    QLabel *LabelApiFieldName = nullptr;
    QTreeWidget *TreeApiSelection = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

private:
    void FillPluginTree(const QList<TPluginVirtualField> &fields);
    void SwitchFileEditors();
    void ShowFocusedPath();
    QWidget *PageOfKind(int kind) const;

    QButtonGroup *m_languages = nullptr;
};
