#include "print/editor/widgets/zub_print_layouts_form.h"

#include "print/editor/widgets/zub_print_property_form.h"

#include "print/runs/zub_print_stk_liste.h"
#include "print/zub_print_layout_node.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_translate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

constexpr int NodeRole = Qt::UserRole + 1;

} // namespace

TFormPrintLayouts::TFormPrintLayouts(QWidget *owner, TZubConfig &config)
    : TZubForm(owner, Qt::Window)
    , m_config(config)
{
    setObjectName(u"FormPrintLayouts"_s);
    setWindowTitle(u"!!Drucklayouts bearbeiten"_s);
    setModal(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(u"SplitterMain"_s);
    TreeNodes = new QTreeWidget(splitter);
    TreeNodes->setObjectName(u"TreeNodes"_s);
    TreeNodes->setHeaderHidden(true);
    TreeNodes->setSelectionMode(QAbstractItemView::SingleSelection);
    PanelProperties = new QWidget(splitter);
    PanelProperties->setObjectName(u"PanelProperties"_s);
    auto *propertiesLayout = new QVBoxLayout(PanelProperties);
    propertiesLayout->setContentsMargins(0, 0, 0, 0);
    splitter->addWidget(TreeNodes);
    splitter->addWidget(PanelProperties);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetDialogStyle(dsCustom);
    ButtonPanel->SetButtonsVisible({ btSchliessen, btCustom });
    ButtonPanel->AddCustomButton(u"btnSave"_s, u"!!Speichern"_s, 90);
    if (TQKControlButton *save = ButtonPanel->GetButtonByName(u"btnSave"_s))
        save->OnClick = [this](QObject *) { SaveLayouts(); };
    ButtonPanel->SetOnClickSchliessen([this](QObject *) { close(); });
    layout->addWidget(ButtonPanel);

    connect(TreeNodes, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    resize(ScaleValue(760), ScaleValue(520));
    InitForm();

    LoadLayouts();
    FillTree();
    SetModified(false);
}

TFormPrintLayouts::~TFormPrintLayouts()
{
    // the panel goes before the nodes it shows
    delete m_form;
    m_form = nullptr;
}

TPrintConfigBaseObject *TFormPrintLayouts::NodeOf(const QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    return static_cast<TPrintConfigBaseObject *>(item->data(0, NodeRole).value<void *>());
}

void TFormPrintLayouts::LoadLayouts()
{
    m_layouts = std::make_unique<TPrintConfigList>(nullptr, &m_config);
    m_layouts->LoadLayouts(m_config);
    // the parts-list print's layout lives outside the list of layouts but
    // asks it for the configuration
    m_partsList = std::make_unique<TPrintConfigStkListe>(nullptr);
    m_partsList->SetParent(m_layouts.get());
    m_partsList->LoadLayout(m_config);
    if (m_partsList->IsEmpty())
        m_partsList->BuildDefaultLayout();
}

void TFormPrintLayouts::FillTree()
{
    TreeNodes->clear();
    auto *partsList = new QTreeWidgetItem(TreeNodes);
    partsList->setText(0, TranslateW(u"!!Stückliste drucken"_s));
    partsList->setData(0, NodeRole, QVariant::fromValue<void *>(m_partsList.get()));
    for (int i = 0; i < m_partsList->GetChildCount(); ++i)
        AddNode(partsList, *m_partsList->GetChild(i));
    for (int i = 0; i < m_layouts->GetChildCount(); ++i)
        AddNode(TreeNodes->invisibleRootItem(), *m_layouts->GetChild(i));
    partsList->setExpanded(true);
    TreeNodes->setCurrentItem(partsList);
}

void TFormPrintLayouts::AddNode(QTreeWidgetItem *parent, TPrintConfigBaseObject &node)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, node.DisplayName());
    item->setData(0, NodeRole, QVariant::fromValue<void *>(&node));
    for (int i = 0; i < node.GetChildCount(); ++i)
        AddNode(item, *node.GetChild(i));
}

void TFormPrintLayouts::RefreshNodeTexts()
{
    for (QTreeWidgetItemIterator it(TreeNodes); *it; ++it) {
        if ((*it)->parent() == nullptr && NodeOf(*it) == m_partsList.get())
            continue;
        if (TPrintConfigBaseObject *node = NodeOf(*it))
            (*it)->setText(0, node->DisplayName());
    }
}

void TFormPrintLayouts::SelectionChanged()
{
    delete m_form;
    m_form = nullptr;
    TPrintConfigBaseObject *node = NodeOf(TreeNodes->currentItem());
    if (!node)
        return;
    m_form = CreatePropertyForm(*node, this);
    if (!m_form)
        return;
    m_form->hide();
    m_form->EmbedInto(PanelProperties);
    m_form->OnPropertyChanged = [this](TPrintPropertyForm *) {
        SetModified(true);
        RefreshNodeTexts();
    };
}

void TFormPrintLayouts::SetModified(bool modified)
{
    m_modified = modified;
    if (TQKControlButton *save = ButtonPanel->GetButtonByName(u"btnSave"_s))
        save->setEnabled(modified);
}

bool TFormPrintLayouts::SaveLayouts()
{
    try {
        SaveLayoutBranch(*m_partsList, m_config, TPrintConfigStkListe::LayoutKey.toString());
        m_layouts->SaveLayouts(m_config);
    } catch (const QKException &e) {
        ShowError(e.WideMessage());
        return false;
    }
    SetModified(false);
    return true;
}

TFormPrintLayouts *TFormPrintLayouts::ShowPrintLayouts(QWidget *owner, TZubConfig &config)
{
    TFormPrintLayouts *form = owner
        ? owner->findChild<TFormPrintLayouts *>(QString(), Qt::FindDirectChildrenOnly)
        : nullptr;
    if (!form) {
        form = new TFormPrintLayouts(owner, config);
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}
