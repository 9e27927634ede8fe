/*
 * Shows the print layouts as a tree beside a page view and a property panel and edits them in
 * memory until they are saved. The tree is fed from two places: layouts stored under a key of
 * their own, held in m_fixed, and those owned by the list m_layouts. A change of the current item
 * rebuilds the panel and, unless it came from the page view, the page. Edits name the layout they
 * touched to LayoutChanged, which decides what SaveLayouts writes. Tree, page view and panel work
 * on nodes they do not own, so they must let go before a node is destroyed.
 */
#include "print/editor/widgets/zub_print_layouts_form.h"

#include "print/editor/widgets/zub_print_object_properties.h"
#include "print/editor/widgets/zub_print_page_view.h"
#include "print/editor/widgets/zub_print_property_form.h"

#include "print/runs/zub_print_stk_liste.h"
#include "print/zub_print_layout_kinds.h"
#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_page_objects.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_structure.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUndoStack>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Item data under this role holds the address of the item's node as a void pointer. It does not
// own the node, and it must go in as a TPrintConfigBaseObject pointer, because NodeOf() casts it
// back to exactly that type.
constexpr int NodeRole = Qt::UserRole + 1;

// The kind of a layout root; none for a kind nobody registered.
const TPrintLayoutKind *KindOf(TPrintConfigBaseObject &layout)
{
    return FindPrintLayoutKind(layout.GetLayoutKind());
}

} // namespace

// --- the name dialog ----------------------------------------------------------------

TFormPrintLayoutName::TFormPrintLayoutName(
    QWidget *parent, const QString &title, const QString &name, bool withKind)
    : QDialog(parent)
{
    setObjectName(u"FormPrintLayoutName"_s);
    setWindowTitle(title);
    auto *layout = new QFormLayout(this);
    // The kind box and the default check box exist only for a new layout. Copying and renaming
    // pass false, and Kind() and FromDefault() then answer -1 and false.
    if (withKind) {
        ComboKind = new QComboBox(this);
        ComboKind->setObjectName(u"ComboKind"_s);
        // The kind's number goes in as item data, so Kind() does not depend on the order of the
        // entries or on the translated caption.
        for (const TPrintLayoutKind &kind : PrintLayoutKinds())
            ComboKind->addItem(TranslateW(kind.Caption), kind.Kind);
        layout->addRow(TranslateW(u"!!Art"_s), ComboKind);
    }
    EditName = new QLineEdit(name, this);
    EditName->setObjectName(u"EditName"_s);
    layout->addRow(TranslateW(u"!!Name"_s), EditName);
    if (withKind) {
        CheckDefault = new QCheckBox(TranslateW(u"!!Mit dem Standardlayout beginnen"_s), this);
        CheckDefault->setObjectName(u"CheckDefault"_s);
        CheckDefault->setChecked(true);
        layout->addRow(CheckDefault);
    }
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(TranslateW(u"!!OK"_s));
    Buttons->button(QDialogButtonBox::Cancel)->setText(TranslateW(u"!!Abbrechen"_s));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(Buttons);
    // UpdateOk() reaches into Buttons, so the signal is connected after the button box exists. The
    // initial text was set before this connection, hence the direct call below: an empty name
    // starts with OK disabled.
    connect(EditName, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    EditName->selectAll();
    UpdateOk();
}

QString TFormPrintLayoutName::Name() const
{
    // Blanks at the ends never count: "  Angebot " gives "Angebot", and a name of blanks alone
    // gives an empty string, which keeps OK disabled.
    return EditName->text().trimmed();
}

int TFormPrintLayoutName::Kind() const
{
    return ComboKind ? ComboKind->currentData().toInt() : -1;
}

bool TFormPrintLayoutName::FromDefault() const
{
    return CheckDefault && CheckDefault->isChecked();
}

void TFormPrintLayoutName::UpdateOk()
{
    // a layout is chosen by its name: it needs one
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(!Name().isEmpty());
}

// --- the window -----------------------------------------------------------------------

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
    // the page view above the properties
    auto *right = new QSplitter(Qt::Vertical, splitter);
    right->setObjectName(u"SplitterPage"_s);
    auto *pagePanel = new QWidget(right);
    auto *pageLayout = new QVBoxLayout(pagePanel);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *tools = new QHBoxLayout;
    // Builds one button of the tool row. The lambda refers to locals of this constructor and so
    // must not be kept beyond it.
    const auto toolButton = [&](const QString &name, const QString &text) {
        auto *button = new QToolButton(pagePanel);
        button->setObjectName(name);
        button->setText(TranslateW(text));
        tools->addWidget(button);
        return button;
    };
    QToolButton *undo = toolButton(u"btnUndo"_s, u"!!Rückgängig"_s);
    QToolButton *redo = toolButton(u"btnRedo"_s, u"!!Wiederholen"_s);
    QToolButton *zoomIn = toolButton(u"btnZoomIn"_s, u"+"_s);
    QToolButton *zoomOut = toolButton(u"btnZoomOut"_s, u"-"_s);
    CheckSnap = new QCheckBox(TranslateW(u"!!Am 1-mm-Raster ausrichten"_s), pagePanel);
    CheckSnap->setObjectName(u"CheckSnap"_s);
    CheckSnap->setChecked(true);
    tools->addWidget(CheckSnap);
    tools->addStretch(1);
    pageLayout->addLayout(tools);
    auto *scroll = new QScrollArea(pagePanel);
    scroll->setObjectName(u"ScrollPage"_s);
    PageView = new TPrintPageView(scroll);
    scroll->setWidget(PageView);
    scroll->setAlignment(Qt::AlignCenter);
    pageLayout->addWidget(scroll, 1);
    PanelProperties = new QWidget(right);
    PanelProperties->setObjectName(u"PanelProperties"_s);
    auto *propertiesLayout = new QVBoxLayout(PanelProperties);
    propertiesLayout->setContentsMargins(0, 0, 0, 0);
    right->addWidget(pagePanel);
    right->addWidget(PanelProperties);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    splitter->addWidget(TreeNodes);
    splitter->addWidget(right);
    // The undo stack signals changes only. It starts empty and sends nothing about that, so both
    // buttons are switched off by hand.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(undo, &QToolButton::clicked, PageView->UndoStack(), &QUndoStack::undo);
    connect(redo, &QToolButton::clicked, PageView->UndoStack(), &QUndoStack::redo);
    connect(PageView->UndoStack(), &QUndoStack::canUndoChanged, undo, &QToolButton::setEnabled);
    connect(PageView->UndoStack(), &QUndoStack::canRedoChanged, redo, &QToolButton::setEnabled);
    connect(zoomIn, &QToolButton::clicked, PageView, &TPrintPageView::ZoomIn);
    connect(zoomOut, &QToolButton::clicked, PageView, &TPrintPageView::ZoomOut);
    connect(CheckSnap, &QCheckBox::toggled, PageView, &TPrintPageView::SetSnap);
    // Selection runs both ways between page and tree. This direction goes through
    // PageSelectionChanged(), which keeps the tree from sending the selection back.
    PageView->OnSelectionChanged
        = [this](const QList<TPrintPageObject *> &objects) { PageSelectionChanged(objects); };
    // A change made on the page can alter names in the tree and values in the panel, so both are
    // refreshed in place. The panel can be missing, as not every node has a form.
    PageView->OnChanged = [this] {
        LayoutChanged(SelectedLayout());
        RefreshNodeTexts();
        if (m_form)
            m_form->RefreshView();
    };
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetDialogStyle(dsCustom);
    ButtonPanel->SetButtonsVisible({ btSchliessen, btCustom });
    if (TQKControlButton *add
        = ButtonPanel->AddCustomButton(u"btnNewLayout"_s, u"!!Neues Layout..."_s, 110))
        add->OnClick = [this](QObject *) { AskNewLayout(); };
    if (TQKControlButton *copy
        = ButtonPanel->AddCustomButton(u"btnCopyLayout"_s, u"!!Layout kopieren..."_s, 110))
        copy->OnClick = [this](QObject *) { AskCopyLayout(); };
    if (TQKControlButton *rename
        = ButtonPanel->AddCustomButton(u"btnRenameLayout"_s, u"!!Umbenennen..."_s, 100))
        rename->OnClick = [this](QObject *) { AskRenameLayout(); };
    if (TQKControlButton *insert
        = ButtonPanel->AddCustomButton(u"btnInsert"_s, u"!!Einfügen..."_s, 90))
        insert->OnClick = [this](QObject *) { ShowInsertMenu(); };
    if (TQKControlButton *remove = ButtonPanel->AddCustomButton(u"btnDelete"_s, u"!!Löschen"_s, 90))
        remove->OnClick = [this](QObject *) { DeleteSelectedNode(); };
    ButtonPanel->AddCustomButton(u"btnSave"_s, u"!!Speichern"_s, 90);
    // The button is fetched by its name, as SetModified() does later to switch it on and off; the
    // two names must stay the same.
    if (TQKControlButton *save = ButtonPanel->GetButtonByName(u"btnSave"_s))
        save->OnClick = [this](QObject *) { SaveLayouts(); };
    ButtonPanel->SetOnClickSchliessen([this](QObject *) { close(); });
    layout->addWidget(ButtonPanel);

    // Connected before FillTree() below, so that its choice of a current item already builds the
    // first page and panel.
    connect(TreeNodes, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    resize(ScaleValue(1000), ScaleValue(720));
    InitForm();

    LoadLayouts();
    FillTree();
    // Starts with nothing to save and with the save button disabled.
    SetModified(false);
}

TFormPrintLayouts::~TFormPrintLayouts()
{
    // The nodes are members and die after this body, but before the child widgets, which Qt
    // deletes in the base class. Without this call the page view would for a while point to
    // destroyed nodes.
    PageView->ShowNode(nullptr);
    // the panel goes before the nodes it shows
    delete m_form;
    m_form = nullptr;
}

// Null for no item, so callers can pass currentItem() unchecked and test the node alone.
TPrintConfigBaseObject *TFormPrintLayouts::NodeOf(const QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    return static_cast<TPrintConfigBaseObject *>(item->data(0, NodeRole).value<void *>());
}

void TFormPrintLayouts::LoadLayouts()
{
    // The list must exist before the loop, since each LoadFixed is given a pointer to it.
    m_layouts = std::make_unique<TPrintConfigList>(nullptr, &m_config);
    m_layouts->LoadLayouts(m_config);
    // the layouts a print reads from its own key live outside the list of
    // layouts but ask it for the configuration
    m_fixed.clear();
    for (const TPrintLayoutKind &kind : PrintLayoutKinds()) {
        // A kind without a key of its own, or without a function to load it, has no fixed layout;
        // its layouts are found in the list.
        if (kind.FixedKey.isEmpty() || !kind.LoadFixed)
            continue;
        // The entry keeps the address of the kind, so the registered kinds must stay where they
        // are while the window exists.
        m_fixed.push_back({ &kind, kind.LoadFixed(m_config, m_layouts.get()) });
    }
}

TPrintConfigBaseObject *TFormPrintLayouts::FixedLayout(int kind) const
{
    for (const TFixedLayout &fixed : m_fixed) {
        if (fixed.Kind->Kind == kind)
            return fixed.Root.get();
    }
    return nullptr;
}

TPrintConfigStkListe *TFormPrintLayouts::PartsListLayout() const
{
    // Null if kind 1 has no fixed layout or its root is of another class.
    return dynamic_cast<TPrintConfigStkListe *>(FixedLayout(1));
}

// Compares with the roots alone. A page or a text inside a fixed layout gives false, so callers
// who mean the whole layout must first climb to its root with SelectedLayout() or LayoutOf().
bool TFormPrintLayouts::IsFixedLayout(const TPrintConfigBaseObject *node) const
{
    return std::any_of(m_fixed.begin(), m_fixed.end(),
        [node](const TFixedLayout &fixed) { return fixed.Root.get() == node; });
}

QString TFormPrintLayouts::LayoutTitle(TPrintConfigBaseObject &layout)
{
    const TPrintLayoutKind *kind = KindOf(layout);
    const QString name = TPrintConfigList::LayoutName(layout);
    // Three cases: an unregistered kind shows the node's own display name, an unnamed layout its
    // kind's caption, and a layout "Angebot" of a kind captioned "Katalog" becomes "Angebot
    // (Katalog)".
    if (!kind)
        return layout.DisplayName();
    if (name.isEmpty())
        return TranslateW(kind->Caption);
    // Both values go into a single arg() call, which replaces them in one pass. A name that itself
    // contains "%2" therefore stays as typed.
    return u"%1 (%2)"_s.arg(name, TranslateW(kind->Caption));
}

// Builds every item anew, so item pointers taken earlier are invalid afterwards and the selection
// goes to the first entry. Callers that want another node current call SelectNode() after it.
void TFormPrintLayouts::FillTree()
{
    TreeNodes->clear();
    QTreeWidgetItem *first = nullptr;
    for (const TFixedLayout &fixed : m_fixed) {
        auto *item = new QTreeWidgetItem(TreeNodes);
        // A fixed layout is shown by its kind's caption and not by LayoutTitle();
        // RefreshNodeTexts() skips these roots to keep it that way.
        item->setText(0, TranslateW(fixed.Kind->Caption));
        item->setData(0, NodeRole, QVariant::fromValue<void *>(fixed.Root.get()));
        for (int i = 0; i < fixed.Root->GetChildCount(); ++i)
            AddNode(item, *fixed.Root->GetChild(i));
        if (!first) {
            first = item;
            item->setExpanded(true);
        }
    }
    for (int i = 0; i < m_layouts->GetChildCount(); ++i)
        AddNode(TreeNodes->invisibleRootItem(), *m_layouts->GetChild(i));
    // Falls back to the first layout of the list when there is no fixed one. With an empty tree
    // this passes null, which leaves no current item.
    TreeNodes->setCurrentItem(first ? first : TreeNodes->topLevelItem(0));
}

// Adds the node and then, by recursion, its whole branch, so the tree has the depth and child
// order of the layout.
void TFormPrintLayouts::AddNode(QTreeWidgetItem *parent, TPrintConfigBaseObject &node)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, node.IsLayoutRoot() ? LayoutTitle(node) : node.DisplayName());
    item->setData(0, NodeRole, QVariant::fromValue<void *>(&node));
    for (int i = 0; i < node.GetChildCount(); ++i)
        AddNode(item, *node.GetChild(i));
}

// Changes texts without touching the items, so selection, open branches and the panel survive;
// after nodes are added or removed FillTree() is needed instead.
void TFormPrintLayouts::RefreshNodeTexts()
{
    for (QTreeWidgetItemIterator it(TreeNodes); *it; ++it) {
        TPrintConfigBaseObject *node = NodeOf(*it);
        if (!node || IsFixedLayout(node))
            continue;
        (*it)->setText(0, node->IsLayoutRoot() ? LayoutTitle(*node) : node->DisplayName());
    }
}

void TFormPrintLayouts::SelectionChanged()
{
    UpdateButtons();
    // The old panel goes first, even if the new node has none, so the window never shows
    // properties of a node that is no longer current.
    delete m_form;
    m_form = nullptr;
    TPrintConfigBaseObject *node = NodeOf(TreeNodes->currentItem());
    // While the page view itself reports a selection, it is not told to show the node again.
    if (!m_followingView)
        PageView->ShowNode(node);
    if (!node)
        return;
    // Null for a node without a form; the panel area then stays empty.
    m_form = CreatePropertyForm(*node, this);
    if (!m_form)
        return;
    m_form->hide();
    m_form->EmbedInto(PanelProperties);
    // The panel made this change itself, so unlike the page view's OnChanged this does not refresh
    // it.
    m_form->OnPropertyChanged = [this](TPrintPropertyForm *) {
        LayoutChanged(SelectedLayout());
        RefreshNodeTexts();
    };
}

void TFormPrintLayouts::SetModified(bool modified)
{
    m_modified = modified;
    // A false also forgets which layouts were touched, so it belongs after a load or a complete
    // save. A true leaves these records alone.
    if (!modified) {
        m_changedFixed.clear();
        m_listChanged = false;
    }
    if (TQKControlButton *save = ButtonPanel->GetButtonByName(u"btnSave"_s))
        save->setEnabled(modified);
}

// Climbs the owners until the next one up would be the list. For a text on a page of a listed
// layout this gives the layout, and null stays null.
TPrintConfigBaseObject *TFormPrintLayouts::LayoutOf(TPrintConfigBaseObject *node) const
{
    // (a print's own layout has no owner: the walk ends at it)
    while (node && node->Owner() && node->Owner() != m_layouts.get())
        node = node->Owner();
    return node;
}

// Expects the root of a layout: a nested node would not be recognised as part of a fixed layout
// and would count for the list. Null also counts for the list, which is how a deleted layout is
// reported.
void TFormPrintLayouts::LayoutChanged(TPrintConfigBaseObject *layout)
{
    if (layout && IsFixedLayout(layout))
        m_changedFixed.insert(layout);
    else
        m_listChanged = true;
    SetModified(true);
}

bool TFormPrintLayouts::SaveLayouts()
{
    try {
        // a print's own layout that nobody changed stays unstored: the print
        // keeps following the program's default
        for (const TFixedLayout &fixed : m_fixed) {
            if (m_changedFixed.count(fixed.Root.get()))
                SaveLayoutBranch(*fixed.Root, m_config, fixed.Kind->FixedKey);
        }
        // The list is written as a whole once any of its layouts has changed, was added or was
        // deleted.
        if (m_listChanged)
            m_layouts->SaveLayouts(m_config);
    } catch (const QKException &e) {
        // What was written before the failure stays written, but the records of changes are kept,
        // so the next attempt writes those layouts again. The false makes closeEvent() keep the
        // window open.
        ShowException(e);
        return false;
    }
    SetModified(false);
    return true;
}

TFormPrintLayouts *TFormPrintLayouts::ShowPrintLayouts(QWidget *owner, TZubConfig &config)
{
    // One window per owner: an open one is found among the direct children and brought to the
    // front. It keeps the configuration it was opened with; config counts for a new window only.
    // Without an owner each call opens another window.
    TFormPrintLayouts *form = owner
        ? owner->findChild<TFormPrintLayouts *>(QString(), Qt::FindDirectChildrenOnly)
        : nullptr;
    if (!form) {
        form = new TFormPrintLayouts(owner, config);
        // Closing deletes the window, so the returned pointer is good only until then.
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

// Pairs of class name and shown name. The node is not altered by asking: the samples have no owner
// and are destroyed at the end of each round.
QList<QPair<QString, QString>> TFormPrintLayouts::InsertableClasses(TPrintConfigBaseObject &node)
{
    QList<QPair<QString, QString>> classes;
    for (const QString &name : RegisteredPrintClassNames()) {
        const TPrintRegisteredClass *registered = FindPrintClass(name);
        // each class once, under its own name
        if (!registered || registered->Flag != 1 || registered->ClassName != name
            || !node.AcceptsChildClass(name))
            continue;
        // Some answers need an object and not just a class name, so a sample is made, but only for
        // classes that passed the cheaper tests above.
        const std::unique_ptr<TPrintConfigBaseObject> sample = CreateUnownedPrintObject(name);
        if (!sample || !sample->CanBeChildOf(&node))
            continue;
        classes.append({ name, sample->DisplayName().trimmed() });
    }
    // Sorted by the shown name, regardless of case, since that is what the menu displays.
    std::sort(classes.begin(), classes.end(), [](const auto &a, const auto &b) {
        return a.second.compare(b.second, Qt::CaseInsensitive) < 0;
    });
    return classes;
}

void TFormPrintLayouts::UpdateButtons()
{
    TPrintConfigBaseObject *node = NodeOf(TreeNodes->currentItem());
    if (TQKControlButton *insert = ButtonPanel->GetButtonByName(u"btnInsert"_s))
        insert->setEnabled(node && !InsertableClasses(*node).isEmpty());
    // Only the root of a fixed layout is protected; the nodes inside it can be deleted like
    // others.
    if (TQKControlButton *remove = ButtonPanel->GetButtonByName(u"btnDelete"_s))
        remove->setEnabled(node && !IsFixedLayout(node));
    TPrintConfigBaseObject *layout = SelectedLayout();
    // A fixed layout can be copied, as its copy goes into the list, but not renamed, because the
    // tree shows it by its kind.
    if (TQKControlButton *copy = ButtonPanel->GetButtonByName(u"btnCopyLayout"_s))
        copy->setEnabled(layout != nullptr);
    if (TQKControlButton *rename = ButtonPanel->GetButtonByName(u"btnRenameLayout"_s))
        rename->setEnabled(layout && !IsFixedLayout(layout));
}

void TFormPrintLayouts::ShowInsertMenu()
{
    TPrintConfigBaseObject *node = NodeOf(TreeNodes->currentItem());
    if (!node)
        return;
    // popup() returns at once, so the menu has to outlive this function and deletes itself on
    // closing.
    auto *menu = new QMenu(this);
    menu->setObjectName(u"MenuInsert"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto &[name, shown] : InsertableClasses(*node)) {
        QAction *action = menu->addAction(shown);
        action->setObjectName(name);
        // The name is copied into the handler: the list it comes from is gone by the time the user
        // picks an entry.
        connect(action, &QAction::triggered, this, [this, name = name] { InsertNode(name); });
    }
    QWidget *button = ButtonPanel->GetButtonByName(u"btnInsert"_s);
    menu->popup(button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

TPrintConfigBaseObject *TFormPrintLayouts::InsertNode(const QString &className)
{
    TPrintConfigBaseObject *node = NodeOf(TreeNodes->currentItem());
    // Checked again here, so that a caller other than the menu cannot insert a class the node
    // refuses.
    if (!node || !node->AcceptsChildClass(className))
        return nullptr;
    // asked before the child exists: a new child would count itself among
    // the node's children of its class
    const std::unique_ptr<TPrintConfigBaseObject> sample = CreateUnownedPrintObject(className);
    if (!sample || !sample->CanBeChildOf(node))
        return nullptr;
    TPrintConfigBaseObject *added = CreatePrintObject(className, node);
    if (!added)
        return nullptr;
    // The new node has no item until the tree is rebuilt, so the selection has to follow.
    FillTree();
    SelectNode(added);
    LayoutChanged(LayoutOf(added));
    return added;
}

bool TFormPrintLayouts::DeleteSelectedNode()
{
    QTreeWidgetItem *item = TreeNodes->currentItem();
    TPrintConfigBaseObject *node = NodeOf(item);
    // the layouts a print reads from their keys stay
    if (!node || IsFixedLayout(node) || !node->Owner())
        return false;
    TPrintConfigBaseObject *owner = node->Owner();
    // The node is a whole layout of the list, the one case in which the user is asked. Nodes
    // further down are deleted without a question.
    if (owner == m_layouts.get()) {
        // nothing is lost before the layouts are saved; asked before the page
        // view and its steps let go of the layout, so that "Nein" keeps both
        if (AskUser(TranslateW(u"!!Das Layout \"%1\" löschen?"_s).arg(LayoutTitle(*node)),
                mtConfirmation, mbYesNo, mbYes)
            != mrYes)
            return false;
        // the page view lets go of the nodes before they go
        PageView->ShowNode(nullptr);
        delete m_form;
        m_form = nullptr;
        // ReleaseChild() passes ownership to the local pointer, and reset() destroys the node
        // before the tree is rebuilt from what is left. Until then its items still hold the old
        // address and must not be read.
        std::unique_ptr<TPrintConfigBaseObject> removed = owner->ReleaseChild(node);
        removed.reset();
        FillTree();
        // The layout no longer exists, so null is passed, and the list is marked as changed.
        LayoutChanged(nullptr);
        return true;
    }
    // the page view lets go of the nodes before they go, the panel before
    // the node it shows
    PageView->ShowNode(nullptr);
    delete m_form;
    m_form = nullptr;
    TPrintConfigBaseObject *root = LayoutOf(owner);
    // The layout hears of the deletion while the node still exists and is still in its place.
    root->NotifyDeleted(node);
    std::unique_ptr<TPrintConfigBaseObject> removed = owner->ReleaseChild(node);
    removed.reset();
    FillTree();
    // The owner survives, so it becomes the current node instead of the first entry of the tree.
    SelectNode(owner);
    LayoutChanged(root);
    return true;
}

void TFormPrintLayouts::PageSelectionChanged(const QList<TPrintPageObject *> &objects)
{
    // SelectNode() triggers SelectionChanged() before it returns, so the flag needs to be set just
    // around these calls.
    m_followingView = true;
    // the tree and the inspector show the first object; the inspector edits all
    if (objects.isEmpty())
        SelectNode(PageView->Page());
    else
        SelectNode(objects.first());
    m_followingView = false;
    if (objects.size() > 1) {
        // Only the object inspector can take several nodes. Any other form goes on showing the
        // first object.
        if (auto *inspector = qobject_cast<TFormPrintObjectProperties *>(m_form)) {
            QList<TPrintConfigBaseObject *> nodes;
            for (TPrintPageObject *object : objects)
                nodes.append(object);
            inspector->SetNodes(nodes);
        }
    }
}

// Climbs the tree items, so a selected page or text gives the layout it belongs to.
TPrintConfigBaseObject *TFormPrintLayouts::SelectedLayout() const
{
    const QTreeWidgetItem *item = TreeNodes->currentItem();
    if (!item)
        return nullptr;
    while (item->parent())
        item = item->parent();
    return NodeOf(item);
}

// Looks through the list only, ignoring case and layouts of other kinds: "angebot" is taken if
// "Angebot" of the same kind exists. except leaves out the layout being renamed, which may thus
// change just the case of its name.
bool TFormPrintLayouts::NameIsFree(
    int kind, const QString &name, const TPrintConfigBaseObject *except) const
{
    for (int i = 0; i < m_layouts->GetLayoutCount(); ++i) {
        TPrintConfigBaseObject *layout = m_layouts->GetLayout(i);
        if (layout != except && layout->GetLayoutKind() == kind
            && TPrintConfigList::LayoutName(*layout).compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

namespace
{

// The name a layout is given, checked: not empty, not the name of another
// layout of its kind.
bool CheckLayoutName(const QString &name, bool free)
{
    // Tested first, so an empty name gets its own message whatever free says.
    if (name.trimmed().isEmpty()) {
        ShowError(TranslateW(u"!!Bitte geben Sie einen Namen für das Layout ein."_s));
        return false;
    }
    if (!free) {
        ShowError(TranslateW(u"!!Ein Layout dieser Art mit dem Namen \"%1\" gibt es schon."_s)
                .arg(name.trimmed()));
        return false;
    }
    return true;
}

void SetLayoutName(TPrintConfigBaseObject &layout, const QString &name)
{
    // A layout that is not a TPrintPropertyObject has no name to set and stays as it is. The name
    // is trimmed here too, to match what NameIsFree() was asked about.
    if (auto *named = dynamic_cast<TPrintPropertyObject *>(&layout))
        named->NameProperty()->Value = name.trimmed();
}

} // namespace

TPrintConfigBaseObject *TFormPrintLayouts::NewLayout(
    int kind, const QString &name, bool fromDefault)
{
    const TPrintLayoutKind *found = FindPrintLayoutKind(kind);
    if (!found || !CheckLayoutName(name, NameIsFree(kind, name.trimmed(), nullptr)))
        return nullptr;
    TPrintConfigBaseObject *layout = CreatePrintObject(found->ClassName, m_layouts.get());
    if (!layout)
        return nullptr;
    try {
        // A kind without a default builder starts empty, even if the default was asked for.
        if (fromDefault && found->BuildDefault)
            found->BuildDefault(*layout);
    } catch (const QKException &e) {
        delete layout;
        ShowException(e);
        return nullptr;
    }
    // Set after the default was built, so the name the user gave wins over one that came with it.
    SetLayoutName(*layout, name);
    FillTree();
    SelectNode(layout);
    LayoutChanged(layout);
    return layout;
}

TPrintConfigBaseObject *TFormPrintLayouts::CopySelectedLayout(const QString &name)
{
    TPrintConfigBaseObject *source = SelectedLayout();
    if (!source
        || !CheckLayoutName(name, NameIsFree(source->GetLayoutKind(), name.trimmed(), nullptr)))
        return nullptr;
    // The copy is owned by the list even when its source is a fixed layout, so it is saved with
    // the list and leaves the source unchanged.
    TPrintConfigBaseObject *copy = source->Clone(m_layouts.get());
    SetLayoutName(*copy, name);
    FillTree();
    SelectNode(copy);
    LayoutChanged(copy);
    return copy;
}

bool TFormPrintLayouts::RenameSelectedLayout(const QString &name)
{
    TPrintConfigBaseObject *layout = SelectedLayout();
    if (!layout || IsFixedLayout(layout)
        || !CheckLayoutName(name, NameIsFree(layout->GetLayoutKind(), name.trimmed(), layout)))
        return false;
    SetLayoutName(*layout, name);
    // the panel shows the name it had
    TPrintConfigBaseObject *selected = NodeOf(TreeNodes->currentItem());
    // Rebuilding makes the first entry current, so the node remembered above is selected again. It
    // need not be the layout itself: the user may have renamed it from one of its pages.
    FillTree();
    SelectNode(selected);
    LayoutChanged(layout);
    return true;
}

void TFormPrintLayouts::AskNewLayout()
{
    TFormPrintLayoutName dialog(this, TranslateW(u"!!Neues Layout"_s), QString(), true);
    // the kind of the layout at hand is offered first
    if (TPrintConfigBaseObject *layout = SelectedLayout()) {
        // An unknown kind gives -1 and leaves the box on its first entry.
        const int index = dialog.ComboKind->findData(layout->GetLayoutKind());
        if (index >= 0)
            dialog.ComboKind->setCurrentIndex(index);
    }
    // The dialog refuses just an empty name. A name already in use is reported by NewLayout()
    // after the dialog has closed, and no layout is made.
    if (dialog.exec() == QDialog::Accepted)
        NewLayout(dialog.Kind(), dialog.Name(), dialog.FromDefault());
}

void TFormPrintLayouts::AskCopyLayout()
{
    TPrintConfigBaseObject *layout = SelectedLayout();
    if (!layout)
        return;
    // An unnamed layout lends its kind's caption to the suggestion, or a plain "Layout" if the
    // kind is unknown. A layout "Angebot" is offered as "Kopie von Angebot".
    QString name = TPrintConfigList::LayoutName(*layout);
    if (name.isEmpty())
        name = TranslateW(KindOf(*layout) ? KindOf(*layout)->Caption : u"!!Layout"_s);
    TFormPrintLayoutName dialog(this, TranslateW(u"!!Layout kopieren"_s),
        TranslateW(u"!!Kopie von %1"_s).arg(name), false);
    if (dialog.exec() == QDialog::Accepted)
        CopySelectedLayout(dialog.Name());
}

void TFormPrintLayouts::AskRenameLayout()
{
    TPrintConfigBaseObject *layout = SelectedLayout();
    // A fixed layout is turned away before the dialog opens; RenameSelectedLayout() tests again
    // for other callers.
    if (!layout || IsFixedLayout(layout))
        return;
    TFormPrintLayoutName dialog(
        this, TranslateW(u"!!Layout umbenennen"_s), TPrintConfigList::LayoutName(*layout), false);
    if (dialog.exec() == QDialog::Accepted)
        RenameSelectedLayout(dialog.Name());
}

// Does nothing if the node has no item. Otherwise setting the current item brings page and panel
// along through SelectionChanged(), unless the item was current already.
void TFormPrintLayouts::SelectNode(const TPrintConfigBaseObject *node)
{
    for (QTreeWidgetItemIterator it(TreeNodes); *it; ++it) {
        if (NodeOf(*it) == node) {
            TreeNodes->setCurrentItem(*it);
            TreeNodes->scrollToItem(*it);
            return;
        }
    }
}

void TFormPrintLayouts::closeEvent(QCloseEvent *event)
{
    if (m_modified) {
        const int answer = AskUser(TranslateW(u"!!Die Änderungen an den Drucklayouts speichern?"_s),
            mtConfirmation, mbYesNoCancel, mbYes);
        // Cancelling, or a save that failed, keeps the window and its changes. "Nein" goes on to
        // close, and the unsaved changes are lost with the window.
        if (answer == mrCancel || (answer == mrYes && !SaveLayouts())) {
            event->ignore();
            return;
        }
    }
    TZubForm::closeEvent(event);
}
