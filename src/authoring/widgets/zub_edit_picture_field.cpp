/*
 * Turns the text of an additional-pictures field into an ordered list of names, lets the user
 * change it and writes it back as text. EditPictureFieldValue drives one pass: split the value,
 * build the dialog, SetField, run it modally, GetNames, join. The rows of ListNames are the only
 * store of the names, so an edit changes the widget and then calls Changed, which refreshes the
 * buttons and, through the handler set by the dialog, the preview. The list knows nothing of the
 * icon table; the dialog links the two with callbacks, which its destructor clears before it
 * deletes either form.
 */
#include "authoring/widgets/zub_edit_picture_field.h"

#include "authoring/widgets/zub_edit_icons.h"
#include "model/zub_field_types.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "catalogue/zub_dbs_base.h"
#include "foundation/text/zub_comma_separated_info.h"
#include "controls/zub_edit_control.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Every row gets this same height, which the list's uniform item sizes rely on.
constexpr int NameItemHeight = 17;

// The QVBoxLayout constructor installs itself on the widget, so the widget must not have a layout
// yet.
QVBoxLayout *LayoutWithoutMargins(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QToolButton *ToolButton(QToolBar *bar, const QString &name, const QString &hint,
    const QString &picture)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(GetNamedIcon(picture));
    // Without a picture the button would be blank, so the hint doubles as its text.
    if (button->icon().isNull())
        button->setText(hint);
    bar->addWidget(button);
    return button;
}

// Rows come out in ascending order because the list is scanned from the top. Callers depend on
// that: first() and last() are the outer ends of the selection, and RemoveSelected deletes from
// the back.
QList<int> SelectedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            rows.append(row);
    }
    return rows;
}

} // namespace

// ---------------------------------------------------------------------------
// Field values

QStringList SplitPictureFieldValue(const QString &value)
{
    QString text = value;
    // With one separator left, a single split is enough: "a, b;;c" becomes "a; b;;c" and yields a,
    // b and c, since the blanks are trimmed and the empty part is dropped.
    text.replace(u',', u';');
    QStringList names;
    for (const QString &part : text.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString JoinPictureFieldValue(const QStringList &names)
{
    // Each name is set at its own index, so the order of the list is the order in the text.
    // Duplicates stay.
    TCommaSeparatedInfo info;
    for (int i = 0; i < names.size(); ++i)
        info.SetText(i, names.at(i));
    return info.CommaText();
}

// ---------------------------------------------------------------------------
// The ordered name list

TFormEditPictureList::TFormEditPictureList(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormEditPictureList"_s);
    auto *layout = LayoutWithoutMargins(this);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QHBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(PanelMain);
    bar->setOrientation(Qt::Vertical);
    ButtonAdd = ToolButton(bar, u"ButtonAdd"_s, TranslateW(u"!!Übernehmen"_s), u"ImgForward"_s);
    ButtonRemove
        = ToolButton(bar, u"ButtonRemove"_s, TranslateW(u"!!Entfernen"_s), u"ImgBack"_s);
    ButtonDown = ToolButton(bar, u"ButtonDown"_s, TranslateW(u"!!Nach unten schieben"_s),
        u"ImgButtonDown"_s);
    ButtonUp = ToolButton(bar, u"ButtonUp"_s, TranslateW(u"!!Nach oben schieben"_s),
        u"ImgButtonUp"_s);
    ButtonDefaultOrder = ToolButton(bar, u"ButtonDefaultOrder"_s,
        TranslateW(u"!!Voreingestellte Reihenfolge"_s), u"ImgDefaultOrder"_s);
    mainLayout->addWidget(bar);
    ListNames = new QListWidget(PanelMain);
    ListNames->setObjectName(u"ListNames"_s);
    ListNames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListNames->setUniformItemSizes(true);
    mainLayout->addWidget(ListNames, 1);
    layout->addWidget(PanelMain);

    // The handler is looked up at the click, so the owner may set it after construction; until
    // then the button does nothing.
    connect(ButtonAdd, &QToolButton::clicked, this, [this] {
        if (OnAddRequested)
            OnAddRequested(this);
    });
    connect(ButtonRemove, &QToolButton::clicked, this, [this] { RemoveSelected(); });
    connect(ButtonDown, &QToolButton::clicked, this, [this] { MoveDown(); });
    connect(ButtonUp, &QToolButton::clicked, this, [this] { MoveUp(); });
    connect(ButtonDefaultOrder, &QToolButton::clicked, this, [this] { DefaultOrder(); });
    // A change of selection leaves the names as they are, so it refreshes the buttons only and
    // does not reach the change handler.
    connect(ListNames, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    InitForm();
    UpdateButtons();
}

TFormEditPictureList::~TFormEditPictureList() = default;

// Rebuilds all rows, so the selection is lost. It does not report a change; callers follow it with
// Changed.
void TFormEditPictureList::ShowNames(const QStringList &names)
{
    ListNames->clear();
    for (const QString &name : names) {
        // Constructing the item with the list as parent appends it and makes the list its owner.
        auto *item = new QListWidgetItem(name, ListNames);
        item->setSizeHint(QSize(item->sizeHint().width(), NameItemHeight));
    }
    UpdateButtons();
}

void TFormEditPictureList::Changed()
{
    UpdateButtons();
    if (m_onChanged)
        m_onChanged(this);
}

// The table and field are kept for DefaultOrder, which looks up the configuration by them. Changed
// also runs for this first fill, so the preview is drawn without any edit by the user.
void TFormEditPictureList::SetField(
    const QString &table, const QString &field, const QStringList &names)
{
    m_table = table;
    m_field = field;
    ShowNames(names);
    Changed();
}

void TFormEditPictureList::GetNames(QStringList &names) const
{
    names.clear();
    for (int row = 0; row < ListNames->count(); ++row)
        names.append(ListNames->item(row)->text());
}

// Names go to the end whatever is selected, and duplicates are kept: adding b to a, b gives a, b,
// b.
void TFormEditPictureList::AddNames(const QStringList &names)
{
    QStringList all;
    GetNames(all);
    all.append(names);
    ShowNames(all);
    Changed();
}

// A null parent puts the panel into this form itself.
void TFormEditPictureList::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

// Whether adding is allowed depends on OnMayAdd, that is on state outside this list, and no signal
// connected here reports a change of it. The idle pass polls it instead.
void TFormEditPictureList::DoIdle(bool &done)
{
    TZubForm::DoIdle(done);
    UpdateButtons();
}

// Moving needs exactly one selected row with a neighbour on that side: of three rows, row 0 can
// only go down, row 2 only up, and a single row neither way. Adding is allowed when no OnMayAdd is
// set.
void TFormEditPictureList::UpdateButtons()
{
    const QList<int> rows = SelectedRows(ListNames);
    const bool one = rows.size() == 1;
    ButtonRemove->setEnabled(!rows.isEmpty());
    ButtonUp->setEnabled(one && rows.first() > 0);
    ButtonDown->setEnabled(one && rows.first() < ListNames->count() - 1);
    bool allowed = true;
    if (OnMayAdd)
        OnMayAdd(this, allowed);
    ButtonAdd->setEnabled(allowed);
}

// Exchanges neighbours only, by taking one item out and inserting it at the other index as counted
// after the removal. Moving row 1 of a, b, c to 2 leaves a, c and then gives a, c, b; for rows
// further apart this would shift the names between them. The list gives up the item in takeItem
// and owns it again after insertItem.
void TFormEditPictureList::Swap(int row, int other)
{
    // the whole items move, with whatever state each carries
    QListWidgetItem *item = ListNames->takeItem(row);
    ListNames->insertItem(other, item);
    ListNames->clearSelection();
    item->setSelected(true);
    // The Current flag moves the keyboard position without touching the selection made just
    // before.
    ListNames->setCurrentItem(item, QItemSelectionModel::Current);
    Changed();
}

void TFormEditPictureList::MoveUp()
{
    const QList<int> rows = SelectedRows(ListNames);
    // The method is public, so it checks the limits itself and does not rely on the button being
    // disabled.
    if (rows.size() != 1 || rows.first() == 0)
        return;
    Swap(rows.first(), rows.first() - 1);
}

void TFormEditPictureList::MoveDown()
{
    const QList<int> rows = SelectedRows(ListNames);
    if (rows.size() != 1 || rows.first() >= ListNames->count() - 1)
        return;
    Swap(rows.first(), rows.first() + 1);
}

void TFormEditPictureList::RemoveSelected()
{
    const QList<int> rows = SelectedRows(ListNames);
    if (rows.isEmpty())
        return;
    const int count = ListNames->count();
    const int first = rows.first();
    const int last = rows.last();
    const int removed = int(rows.size());
    // Going from the last row up keeps the remaining row numbers valid. takeItem hands over
    // ownership, hence the delete.
    for (int i = removed - 1; i >= 0; --i)
        delete ListNames->takeItem(rows.at(i));
    ListNames->clearSelection();
    // Of five names with rows 1 and 3 removed, next is 3 - 2 + 1 = 2, which is the old row 4. With
    // rows 3 and 4 removed nothing follows, so next is 3 - 1 = 2, the old row 2.
    if (removed < count) {
        // the name after the last selected one, else the one before the first
        const int next = last < count - 1 ? last - removed + 1 : first - 1;
        // When the selection included both the first and the last row, next is -1; item() then
        // returns null and nothing gets selected.
        if (QListWidgetItem *item = ListNames->item(next)) {
            item->setSelected(true);
            ListNames->setCurrentItem(item, QItemSelectionModel::Current);
        }
    }
    Changed();
}

// Reorders without adding or losing a name: b, a, c, a with the configured order a, c gives a, a,
// c, b. Configured names that are not in the list are skipped, and names without a configured
// place keep their relative order at the end.
QStringList TFormEditPictureList::OrderedByConfig(
    const QStringList &names, const QStringList &configured)
{
    QStringList rest = names;
    QStringList ordered;
    for (const QString &name : configured) {
        // Takes out every copy of the name; rest shrinks with each one, which ends the loop.
        for (qsizetype at = rest.indexOf(name); at >= 0; at = rest.indexOf(name))
            ordered.append(rest.takeAt(at));
    }
    return ordered + rest;
}

void TFormEditPictureList::DefaultOrder()
{
    TVisObject *vis = nullptr;
    try {
        vis = GetVisObject();
    } catch (const std::exception &) {
        return;
    }
    // Only a field of type Zusatzgrafik is reordered. Each early return leaves the rows and the
    // selection alone and reports no change.
    if (!vis || vis->GetFieldType(m_table, m_field) != FeldTyp::Zusatzgrafik)
        return;
    QStringList configured;
    if (!vis->GetPictureNamesOfConfig(configured, m_table, m_field))
        return;
    QStringList names;
    GetNames(names);
    ShowNames(OrderedByConfig(names, configured));
    Changed();
}

// ---------------------------------------------------------------------------
// The field dialog

TFormEditPictureField::TFormEditPictureField(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormEditPictureField"_s);
    SetCaptionTranslated(this, u"!!Bearbeiten eines Feldes mit Zusatzgrafiken"_s);
    auto *layout = new QVBoxLayout(this);
    Title = new QLabel(this);
    Title->setObjectName(u"Title"_s);
    layout->addWidget(Title);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    auto *chosen = new QWidget(splitter);
    auto *chosenLayout = LayoutWithoutMargins(chosen);
    chosenLayout->addWidget(Translated(new QLabel(chosen), u"!!Ausgewählte Einträge:"_s));
    auto *listPanel = new QWidget(chosen);
    chosenLayout->addWidget(listPanel, 1);
    auto *available = new QWidget(splitter);
    auto *availableLayout = LayoutWithoutMargins(available);
    availableLayout->addWidget(Translated(new QLabel(available), u"!!Vorhandene Einträge:"_s));
    auto *iconPanel = new QWidget(available);
    availableLayout->addWidget(iconPanel, 1);
    layout->addWidget(splitter, 1);

    auto *previewPanel = new QWidget(this);
    auto *previewLayout = LayoutWithoutMargins(previewPanel);
    previewLayout->addWidget(Translated(new QLabel(previewPanel), u"!!Vorschau"_s));
    PreviewBox = new QScrollArea(previewPanel);
    PreviewBox->setObjectName(u"PreviewBox"_s);
    // The label is sized by PlacePreview, so the scroll area must not resize it.
    PreviewBox->setWidgetResizable(false);
    PreviewBox->setMinimumHeight(40);
    // Created without a parent because setWidget below makes the scroll area its owner.
    PreviewImage = new QLabel;
    PreviewImage->setObjectName(u"PreviewImage"_s);
    PreviewImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PreviewBox->setWidget(PreviewImage);
    previewLayout->addWidget(PreviewBox);
    layout->addWidget(previewPanel);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"ButtonOk"_s);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"ButtonCancel"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(TranslateW(u"!!Abbrechen"_s));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Both forms stay hidden as children of the dialog and supply the logic, while their panels
    // are shown inside the two empty host widgets.
    PictureList = new TFormEditPictureList(this);
    PictureList->hide();
    PictureList->EmbedInto(listPanel);
    IconEditor = new TFormEditIcons(this);
    IconEditor->hide();
    IconEditor->EmbedInto(iconPanel);
    IconEditor->SetMultiSelect(true);

    // The handlers are set once both forms exist, since they reach IconEditor; the button update
    // in the list's constructor ran without them.
    PictureList->SetOnChanged([this](TFormEditPictureList *) { UpdatePreview(); });
    PictureList->OnAddRequested = [this](TFormEditPictureList *list) {
        QStringList names;
        IconEditor->SelectedIconNames(names);
        list->AddNames(names);
    };
    PictureList->OnMayAdd = [this](TFormEditPictureList *, bool &allowed) {
        allowed = IconEditor->Grid->SelectedCount() > 0;
    };
    InitForm();
}

// Deleting the two forms here also removes them from the dialog's children, so QObject does not
// delete them again later.
TFormEditPictureField::~TFormEditPictureField()
{
    // the list's handlers reach the icon editor
    PictureList->SetOnChanged({});
    PictureList->OnAddRequested = nullptr;
    PictureList->OnMayAdd = nullptr;
    IconEditor->SetActive(false);
    // the embedded forms go while the panels that hold their controls exist
    delete IconEditor;
    IconEditor = nullptr;
    delete PictureList;
    PictureList = nullptr;
}

// Filling the list already draws the preview through the change handler, before the icon table is
// activated.
void TFormEditPictureField::SetField(
    const QString &table, const QString &field, const QStringList &names)
{
    PictureList->SetField(table, field, names);
    IconEditor->SetActive(true);
    // If the configuration cannot be read, the title shows the plain field name and the dialog
    // remains usable.
    QString caption = field;
    try {
        caption = GetDbs()->GetConfig().GetFieldCaption(table, field);
    } catch (const std::exception &) {
        caption = field;
    }
    Title->setText(TranslateW(u"!!Feld:"_s) + u' ' + caption);
}

void TFormEditPictureField::GetNames(QStringList &names) const
{
    PictureList->GetNames(names);
}

// Draws the same joined text that OK would return, so unsaved edits are visible at once. The old
// image is dropped first: without a TVisObject, or after an exception, the preview is empty and
// not outdated.
void TFormEditPictureField::UpdatePreview()
{
    QStringList names;
    PictureList->GetNames(names);
    m_preview = QImage();
    try {
        TVisObject *vis = GetVisObject();
        const int height = GetDbs()->GetConfig().GetPictureHeight(true);
        if (vis)
            m_preview = vis->GetCombinedPng(JoinPictureFieldValue(names),
                PreviewBox->palette().color(QPalette::Window), true, height, 2);
    } catch (const std::exception &) {
        m_preview = QImage();
    }
    PreviewImage->setPixmap(m_preview.isNull() ? QPixmap() : QPixmap::fromImage(m_preview));
    PlacePreview();
}

// The label is at least as large as the viewport and grows with the picture: a 500 x 17 picture in
// a 300 x 40 viewport gives 500 x 40, which scrolls sideways. An empty preview just fills the
// viewport.
void TFormEditPictureField::PlacePreview()
{
    const QSize box = PreviewBox->viewport()->size();
    const QSize picture = m_preview.isNull() ? QSize(0, 0) : m_preview.size();
    PreviewImage->move(0, 0);
    PreviewImage->resize(picture.expandedTo(box));
    PreviewImage->update();
}

void TFormEditPictureField::resizeEvent(QResizeEvent *event)
{
    TZubForm::resizeEvent(event);
    PlacePreview();
}

// newValue is overwritten after Cancel too, so the caller must check the result before storing it.
// If an exception passes through, newValue keeps its old content.
bool EditPictureFieldValue(QWidget *owner, const QString &table, const QString &field,
    const QString &value, QString &newValue)
{
    const QStringList names = SplitPictureFieldValue(value);
    // QPointer turns null if the dialog is destroyed while it is shown, for instance along with
    // its owner; GetNames is then skipped and the delete does nothing.
    QPointer<TFormEditPictureField> dialog = new TFormEditPictureField(owner);
    bool result = false;
    QStringList taken;
    try {
        dialog->SetField(table, field, names);
        result = dialog->ShowModal() == QDialog::Accepted;
        if (result && dialog)
            dialog->GetNames(taken);
    } catch (...) {
        // The dialog is a plain heap object that may have no owner, so it has to be deleted before
        // the exception goes on.
        delete dialog.data();
        throw;
    }
    delete dialog.data();
    newValue = JoinPictureFieldValue(taken);
    return result;
}

// Creates no dialog; each call through the hook builds its own and deletes it afterwards.
void RegisterPictureFieldEditor()
{
    SetPictureFieldEditHook(EditPictureFieldValue);
}

#include "moc_zub_edit_picture_field.cpp"
