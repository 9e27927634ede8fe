#include "print/editor/widgets/zub_dlg_select_picture.h"

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_layout_text_data.h"

#include "config/zub_config.h"
#include "controls/zub_sprach_edit.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

constexpr int IdRole = Qt::UserRole;

QTreeWidgetItem *LastChildWithId(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &id)
{
    QTreeWidgetItem *found = nullptr;
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = parent ? parent->child(i) : tree->topLevelItem(i);
        if (item->data(0, IdRole).toString() == id)
            found = item;
    }
    return found;
}

} // namespace

QList<TPluginVirtualField> PluginGraphicFields(
    TAPIPluginManager *plugins, int layoutKind, int dataContext, const QString &language)
{
    QList<TPluginVirtualField> fields;
    if (plugins == nullptr)
        return fields;
    for (int p = 0; p < plugins->PluginCount(); ++p) {
        const int count = plugins->VirtualFieldCount(p);
        for (int f = 0; f < count; ++f) {
            // usage 1: as a graphic
            if (!plugins->IsVirtualFieldAvailable(p, f, layoutKind, 1, dataContext))
                continue;
            TPluginVirtualField info;
            plugins->GetVirtualFieldInfo(p, f, language, info);
            fields.append(info);
        }
    }
    return fields;
}

TFormDlgSelectPicture::TFormDlgSelectPicture(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormDlgSelectPicture"_s);
    SetCaptionTranslated(this, u"!!Grafik auswählen"_s);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout();
    ComboArt = new QComboBox(this);
    ComboArt->setObjectName(u"ComboArt"_s);
    top->addRow(TranslateW(u"!!Typ:"_s), ComboArt);
    layout->addLayout(top);

    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(u"Notebook"_s);
    layout->addWidget(Notebook, 1);
    const auto page = [this](const QString &name) {
        auto *widget = new QWidget(Notebook);
        widget->setObjectName(name);
        Notebook->addWidget(widget);
        return widget;
    };
    tshVorgabe = page(u"tshVorgabe"_s);
    tshSteuerdatei = page(u"tshSteuerdatei"_s);
    tshRootImage = page(u"tshRootImage"_s);
    tshApiSelection = page(u"tshApiSelection"_s);

    // graphic file
    auto *fileLayout = new QVBoxLayout(tshVorgabe);
    PanelSprache = new QWidget(tshVorgabe);
    PanelSprache->setObjectName(u"PanelSprache"_s);
    auto *languageLayout = new QVBoxLayout(PanelSprache);
    languageLayout->setContentsMargins(0, 0, 0, 0);
    ComboUserLanguage1 = new QWidget(PanelSprache);
    ComboUserLanguage1->setObjectName(u"ComboUserLanguage1"_s);
    auto *radioLayout = new QGridLayout(ComboUserLanguage1);
    m_languages = new QButtonGroup(this);
    const QString language = TranslateW(u"!!Sprache"_s);
    const QString captions[] = { TranslateW(u"!!sprachneutral"_s), language + u" 1"_s,
        language + u" 2"_s, language + u" 3"_s };
    for (int i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(captions[i], ComboUserLanguage1);
        radio->setObjectName(u"ComboUserLanguage1_"_s + QString::number(i));
        m_languages->addButton(radio, i);
        radioLayout->addWidget(radio, i / 2, i % 2);
    }
    m_languages->button(0)->setChecked(true);
    languageLayout->addWidget(ComboUserLanguage1);
    fileLayout->addWidget(PanelSprache);
    PanelFile = new QWidget(tshVorgabe);
    PanelFile->setObjectName(u"PanelFile"_s);
    auto *panelFileLayout = new QVBoxLayout(PanelFile);
    panelFileLayout->setContentsMargins(0, 0, 0, 0);
    panelFileLayout->addWidget(Translated(new QLabel(PanelFile), u"!!Datei:"_s));
    MultiFileName = new TQKSprachEdit(PanelFile);
    MultiFileName->setObjectName(u"MultiFileName"_s);
    MultiFileName->SetEditorType(FileEditCtrl);
    panelFileLayout->addWidget(MultiFileName);
    Fne1 = new TQKFileNameEdit(PanelFile);
    Fne1->setObjectName(u"Fne1"_s);
    panelFileLayout->addWidget(Fne1);
    fileLayout->addWidget(PanelFile);
    fileLayout->addStretch(1);

    // control file
    auto *controlLayout = new QFormLayout(tshSteuerdatei);
    EditSteuerFeld = new QLineEdit(tshSteuerdatei);
    EditSteuerFeld->setObjectName(u"EditSteuerFeld"_s);
    controlLayout->addRow(TranslateW(u"!!Feld:"_s), EditSteuerFeld);

    // plug-in graphic
    auto *apiLayout = new QVBoxLayout(tshApiSelection);
    LabelApiFieldName = new QLabel(tshApiSelection);
    LabelApiFieldName->setObjectName(u"LabelApiFieldName"_s);
    apiLayout->addWidget(LabelApiFieldName);
    TreeApiSelection = new QTreeWidget(tshApiSelection);
    TreeApiSelection->setObjectName(u"TreeApiSelection"_s);
    TreeApiSelection->setHeaderHidden(true);
    apiLayout->addWidget(TreeApiSelection, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) { accept(); });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);

    connect(ComboArt, &QComboBox::currentIndexChanged, this, [this] { ComboArtChange(); });
    connect(m_languages, &QButtonGroup::idClicked, this, [this] { ComboUserLanguage1Click(); });
    connect(
        TreeApiSelection, &QTreeWidget::currentItemChanged, this, [this] { ShowFocusedPath(); });
    resize(460, 380);
    InitForm();
}

TFormDlgSelectPicture::~TFormDlgSelectPicture() = default;

int TFormDlgSelectPicture::Execute(const QPoint &, TPrintPropertyGraphic &property)
{
    TFormDlgSelectPicture dialog(GetMainForm());
    dialog.LoadProperty(property);
    const int result = dialog.ShowModal();
    if (result == QDialog::Accepted)
        dialog.StoreProperty(property);
    return result;
}

QWidget *TFormDlgSelectPicture::PageOfKind(int kind) const
{
    switch (kind) {
    case gsFile:
        return tshVorgabe;
    case gsControlFile:
        return tshSteuerdatei;
    case gsMainDrawing:
        return tshRootImage;
    case gsPlugin:
        return tshApiSelection;
    default:
        return nullptr;
    }
}

void TFormDlgSelectPicture::FillSources(
    int layoutKind, const QList<TPluginVirtualField> &pluginFields)
{
    const QSignalBlocker quiet(ComboArt);
    ComboArt->clear();
    FillPluginTree(pluginFields);
    ComboArt->addItem(TranslateW(u"!!Grafikdatei"_s), int(gsFile));
    if (layoutKind == 0) {
        ComboArt->addItem(TranslateW(u"!!Wert aus Steuerdatei"_s), int(gsControlFile));
        ComboArt->addItem(TranslateW(u"!!Zeichnung der Hauptbaugruppe"_s), int(gsMainDrawing));
    }
    if (TreeApiSelection->topLevelItemCount() > 0)
        ComboArt->addItem(TranslateW(u"!!Grafik aus Plug-in"_s), int(gsPlugin));
}

void TFormDlgSelectPicture::FillPluginTree(const QList<TPluginVirtualField> &fields)
{
    TreeApiSelection->clear();
    for (const TPluginVirtualField &info : fields) {
        QTreeWidgetItem *table = LastChildWithId(TreeApiSelection, nullptr, info.Table);
        if (table == nullptr) {
            table = new QTreeWidgetItem(TreeApiSelection, { info.TableCaption });
            table->setData(0, IdRole, info.Table);
        }
        table->setExpanded(true);
        QTreeWidgetItem *field = LastChildWithId(TreeApiSelection, table, info.Field);
        if (field == nullptr) {
            field = new QTreeWidgetItem(table, { info.FieldCaption });
            field->setData(0, IdRole, info.Field);
        }
        field->setExpanded(true);
    }
    ShowFocusedPath();
}

QString TFormDlgSelectPicture::NodePath(const QTreeWidgetItem *node)
{
    if (node == nullptr || node->parent() == nullptr)
        return QString();
    return node->parent()->data(0, IdRole).toString() + u'.' + node->data(0, IdRole).toString();
}

void TFormDlgSelectPicture::ShowFocusedPath()
{
    LabelApiFieldName->setText(NodePath(TreeApiSelection->currentItem()));
}

void TFormDlgSelectPicture::LoadProperty(TPrintPropertyGraphic &property)
{
    TPrintConfigBase *root = LayoutRootOf(property);
    TZubConfig *config = OwnerConfig(property);
    if (config != nullptr) {
        // the file names of the interface and database languages
        TZubMultiSprache languages;
        languages.SetLanguages(config->GetViewerAndDataBaseLanguages());
        MultiFileName->AssignValue(languages);
        MultiFileName->SelectLanguage(config->GetViewerLanguage());
    }
    const int layoutKind = root ? root->GetLayoutKind() : -1;
    const int dataContext = root ? root->GetDataContext() : 0;
    FillSources(layoutKind,
        PluginGraphicFields(root ? root->GetPluginManager() : nullptr, layoutKind, dataContext,
            config ? config->GetViewerLanguage() : QString()));

    int entry = ComboArt->findData(int(property.SourceTyp));
    if (entry < 0)
        entry = 0;
    {
        const QSignalBlocker quiet(ComboArt);
        ComboArt->setCurrentIndex(entry);
    }
    ComboArtChange();

    switch (property.SourceTyp) {
    case gsControlFile:
        EditSteuerFeld->setText(property.FileName);
        break;
    case gsFile:
        SetLanguageIndex(property.UserLanguage);
        if (property.UserLanguage == 0) {
            Fne1->SetText(property.FileName);
        } else {
            TZubMultiSprache value = MultiFileName->Value();
            value.UpdateExistingTexts(property.Files);
            MultiFileName->AssignValue(value);
        }
        break;
    case gsPlugin:
        if (!property.FileName.isEmpty()) {
            for (int t = 0; t < TreeApiSelection->topLevelItemCount(); ++t) {
                QTreeWidgetItem *table = TreeApiSelection->topLevelItem(t);
                for (int f = 0; f < table->childCount(); ++f) {
                    if (NodePath(table->child(f)) == property.FileName) {
                        TreeApiSelection->setCurrentItem(table->child(f));
                        TreeApiSelection->scrollToItem(table->child(f));
                    }
                }
            }
            ShowFocusedPath();
        }
        break;
    default:
        break;
    }

    const QString filter = TranslateW(property.FileFilter);
    Fne1->Filter = filter;
    MultiFileName->SetFilter(filter);
    if (root == nullptr || !root->IsMultiLanguage()) {
        PanelSprache->hide();
        SetLanguageIndex(0);
    }
    SwitchFileEditors();
}

void TFormDlgSelectPicture::StoreProperty(TPrintPropertyGraphic &property) const
{
    const int kind = SelectedKind();
    property.SourceTyp = quint8(kind);
    switch (kind) {
    case gsFile:
        property.UserLanguage = LanguageValue();
        if (property.UserLanguage == 0) {
            property.FileName = Fne1->Text();
        } else {
            property.Files.AddTexts(MultiFileName->Value());
        }
        break;
    case gsControlFile:
        property.FileName = EditSteuerFeld->text();
        break;
    case gsPlugin:
        property.FileName = NodePath(TreeApiSelection->currentItem());
        break;
    default:
        break;
    }
}

int TFormDlgSelectPicture::SelectedKind() const
{
    return ComboArt->currentIndex() < 0 ? 0 : ComboArt->currentData().toInt();
}

void TFormDlgSelectPicture::ComboArtChange()
{
    if (ComboArt->currentIndex() >= 0) {
        QWidget *page = PageOfKind(ComboArt->currentData().toInt());
        if (page == nullptr)
            throw QKException(u"TFormDlgSelectPicture.ComboArtChange: Object is not TElTabSheet"_s);
        Notebook->setCurrentWidget(page);
    }
    SwitchFileEditors();
}

void TFormDlgSelectPicture::ComboUserLanguage1Click()
{
    SwitchFileEditors();
}

int TFormDlgSelectPicture::LanguageIndex() const
{
    return m_languages->checkedId();
}

void TFormDlgSelectPicture::SetLanguageIndex(int index)
{
    // a new selection switches the file editors as a click does
    if (index == LanguageIndex())
        return;
    if (QAbstractButton *button = m_languages->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton *checked = m_languages->checkedButton()) {
        m_languages->setExclusive(false);
        checked->setChecked(false);
        m_languages->setExclusive(true);
    }
    ComboUserLanguage1Click();
}

int TFormDlgSelectPicture::LanguageValue() const
{
    if (ComboUserLanguage1->isHidden())
        return -1;
    return std::max(0, LanguageIndex());
}

void TFormDlgSelectPicture::SwitchFileEditors()
{
    const int value = LanguageValue();
    const QString language = MultiFileName->GetLanguage();
    const bool hasLanguage = MultiFileName->Value().HasLanguage(language);
    if (value == 0 && Fne1->isHidden() && hasLanguage)
        Fne1->SetText(MultiFileName->GetLanguageText(language));
    if (value != 0 && MultiFileName->isHidden() && hasLanguage)
        MultiFileName->SetLanguageText(language, Fne1->Text());
    Fne1->setVisible(value == 0);
    MultiFileName->setVisible(value != 0);
}
