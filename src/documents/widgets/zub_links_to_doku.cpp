/*
 * Lists the document links of a parts-list entry as a tree and hands the chosen document to a
 * viewer. FillLinks reads the link rows through the recursive AddLinks, which hangs a
 * heap-allocated data object on each tree item. Captions and pictures come later, when PrepareItem
 * runs for an item. ChooseSelected and JumpToSingleLink both end in Choose, which picks between
 * the external opener, the application's own document view and the single document window.
 * SetFilter and SetSyncVersion have to be called before FillLinks, because it uses their values
 * while filling.
 */
#include "documents/widgets/zub_links_to_doku.h"

#include "catalogue/zub_dbs.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "documents/widgets/zub_doku_form.h"
#include "documents/zub_doku_queries.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "controls/zub_qk_tree_view.h"
#include "ui/zub_app_events.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_form_utils.h"
#include "documents/documents_logging.h"
#include "foundation/core/zub_registry_fault.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Holds the item's TDokuKnotenObjectEx as a void pointer. The role after it, Qt::UserRole + 2,
// takes the picture index in PrepareItem.
constexpr int NodeObjectRole = Qt::UserRole + 1;

// Keeps the opener in a function-local static, so it is constructed on first use and can be set
// even while other static objects are still being initialised. It stays empty until
// SetSingleDocumentOpener is called.
TFormStdLinksToDoku::TSingleOpener &SingleOpener()
{
    static TFormStdLinksToDoku::TSingleOpener opener;
    return opener;
}

TFormStdLinksToDoku::TExternalOpener &ExternalOpener()
{
    static TFormStdLinksToDoku::TExternalOpener opener;
    return opener;
}

// The colon is part of the test, so a relative path such as "httpdocs/a.pdf" still counts as a
// file.
bool IsHttp(const QString &file)
{
    return file.startsWith(u"http:"_s, Qt::CaseInsensitive)
        || file.startsWith(u"https:"_s, Qt::CaseInsensitive);
}

} // namespace

// --- pictures ----------------------------------------------------------------------------------

TDokuIcons::TDokuIcons()
{
    // The order must match the enum in the header, since the enum values are used as indexes:
    // ImgFolderClose is 0 (IconFolder) and ImgError is 5 (IconError). Pictures for file extensions
    // are added behind these six.
    AddIcons({ u"ImgFolderClose"_s, u"ImgBookLeaf"_s, u"ImgLeer"_s, u"ImgLink"_s, u"ImgRTF"_s,
        u"ImgError"_s });
}

// Lower-casing the extension makes "PDF" and "pdf" share one picture. A failed attempt returns -1
// without adding anything, so the next call for that extension tries again.
int TDokuIcons::ExtensionIcon(const QString &extension)
{
    const QString name = extension.toLower();
    const int known = IndexOfName(name);
    if (known >= 0)
        return known;
    // the icon the desktop gives files of that kind
    QFileIconProvider provider;
    QIcon icon;
    {
        // The provider is asked about a real, empty file with the wanted extension. The directory
        // and the probe file vanish at the end of this block, so the icon has to be fetched inside
        // it.
        QTemporaryDir dir;
        const QString probe = dir.path() + u"/probe."_s + name;
        QFile file(probe);
        if (file.open(QIODevice::WriteOnly))
            file.close();
        icon = provider.icon(QFileInfo(probe));
    }
    if (icon.isNull())
        return -1;
    auto png = std::make_unique<QImage>(icon.pixmap(16, 16).toImage());
    if (png->isNull())
        return -1;
    return AddPng(name, std::move(png));
}

// Falls back to the book leaf when there is no document key, no record or no picture for the
// extension. IconLeer is kept for a record whose file name has no extension.
int TDokuIcons::GetDokuIcon(
    TZubDbs &database, const QString &language, const QString &number, const QString &version)
{
    if (number.isEmpty() && version.isEmpty())
        return IconBookLeaf;
    TZubRecord row;
    if (!database.ReadDokuRecord(row, language, number, version))
        return IconBookLeaf;
    const QString file = row.ValueOrEmpty(u"D_FILE"_s);
    if (IsHttp(file))
        return IconLink;
    // Backslashes are turned into slashes because QFileInfo does not treat them as separators on
    // every platform. Without this, "v1.2\readme" could yield the suffix "2\readme" instead of
    // none.
    const QString suffix = QFileInfo(QString(file).replace(u'\\', u'/')).suffix();
    if (suffix.isEmpty())
        return IconLeer;
    const int index = ExtensionIcon(suffix);
    return index >= 0 ? index : IconBookLeaf;
}

// --- item data ---------------------------------------------------------------------------------

void TDokuKnotenObjectEx::SetFromLinkRow(const TZubRecord &row)
{
    DokuSprache = row.ValueOrEmpty(u"D_DSPRACH"_s);
    DokuNr = row.ValueOrEmpty(u"D_NR"_s);
    DokuVer = row.ValueOrEmpty(u"D_VER"_s);
    Seite = row.ValueOrEmpty(u"D_SEITE"_s);
    Sprache = row.ValueOrEmpty(u"D_SPRACH"_s);
    Knoten = row.ValueOrEmpty(u"D_KNOTEN"_s);
    KnVer = row.ValueOrEmpty(u"D_KNVER"_s);
    LfdNr = row.ValueOrEmpty(u"D_LFDNR"_s);
    VSprache = row.ValueOrEmpty(u"D_VSPRACH"_s);
    VKnoten = row.ValueOrEmpty(u"D_VKNOTEN"_s);
    VKnVer = row.ValueOrEmpty(u"D_VKNVER"_s);
    const QString ext = row.ValueOrEmpty(u"D_EXTVIEW"_s);
    // Empty, "0" and "false" in any case mean no; any other text, such as "1", means yes.
    ExtView = !ext.isEmpty() && ext != u"0"_s && ext.compare(u"false"_s, Qt::CaseInsensitive) != 0;
    // The whole row is kept because PrepareItem needs it later to build the caption; it is
    // released there.
    Row = std::make_unique<TZubRecord>(row);
}

// --- the dialog --------------------------------------------------------------------------------

void TFormStdLinksToDoku::SetSingleDocumentOpener(TSingleOpener opener)
{
    SingleOpener() = std::move(opener);
}

void TFormStdLinksToDoku::SetExternalOpener(TExternalOpener opener)
{
    ExternalOpener() = std::move(opener);
}

TFormStdLinksToDoku::TFormStdLinksToDoku(QWidget *owner)
    : TZubForm(owner)
{
    SetCaptionTranslated(this, u"!!Gehe zu Dokumentation..."_s);
    m_panelMain = new QWidget(this);
    m_panelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QVBoxLayout(m_panelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto *haupt = new QWidget(m_panelMain);
    haupt->setObjectName(u"PanelHaupt"_s);
    auto *hauptLayout = new QVBoxLayout(haupt);
    hauptLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new TQKTreeView(haupt);
    m_tree->setObjectName(u"TreeView"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_model = new QStandardItemModel(this);
    m_tree->setModel(m_model);
    hauptLayout->addWidget(m_tree);
    mainLayout->addWidget(haupt);
    m_buttons = new QDialogButtonBox(m_panelMain);
    m_buttons->setObjectName(u"ButtonPanel"_s);
    m_ok = m_buttons->addButton(TranslateW(u"!!OK"_s), QDialogButtonBox::AcceptRole);
    m_cancel = m_buttons->addButton(TranslateW(u"!!Abbrechen"_s), QDialogButtonBox::RejectRole);
    mainLayout->addWidget(m_buttons);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(m_panelMain);
    resize(420, 300);

    connect(m_ok, &QPushButton::clicked, this, [this] { ChooseSelected(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(m_tree, &QAbstractItemView::doubleClicked, this, [this] { ChooseSelected(); });
    // Must come after setModel, which gives the view a new selection model. Preparing the item
    // here means caption and picture are worked out when an item becomes current, not for the
    // whole tree at once.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        PrepareItem(m_model->itemFromIndex(m_tree->currentIndex()));
        UpdateOk();
    });
    UpdateOk();
}

// A QStandardItem does not free what a void pointer in its data refers to, so the tree is walked
// and each object deleted by hand. This has to happen here, while the model, a child of the form,
// still exists.
TFormStdLinksToDoku::~TFormStdLinksToDoku()
{
    // the items' data objects belong to the form
    std::vector<QStandardItem *> stack;
    for (int i = 0; i < m_model->rowCount(); ++i)
        stack.push_back(m_model->item(i));
    while (!stack.empty()) {
        QStandardItem *item = stack.back();
        stack.pop_back();
        delete ItemData(item);
        for (int i = 0; i < item->rowCount(); ++i)
            stack.push_back(item->child(i));
    }
}

// Turns a QKException from GetDbs into a null pointer, so callers have one test for "no database",
// which also covers an object of another type.
TZubDbs *TFormStdLinksToDoku::Database()
{
    try {
        return qobject_cast<TZubDbs *>(GetDbs());
    } catch (const QKException &) {
        return nullptr;
    }
}

// The cast is only valid because AddLinks stores exactly a TDokuKnotenObjectEx pointer under this
// role. An item without the role gives a null variant value and so a null pointer.
TDokuKnotenObjectEx *TFormStdLinksToDoku::ItemData(QStandardItem *item)
{
    if (item == nullptr)
        return nullptr;
    return static_cast<TDokuKnotenObjectEx *>(item->data(NodeObjectRole).value<void *>());
}

// The column decides which version of the key FillLinks remembers as m_syncValue, so a change made
// after filling has no effect until the next fill. An empty column means K_VER.
void TFormStdLinksToDoku::SetSyncVersion(bool sync, const QString &column)
{
    m_syncVersion = sync;
    m_syncColumn = column.isEmpty() ? u"K_VER"_s : column;
}

// Moves only the main panel, not the form. Null or the form itself brings the panel back into the
// dialog. When embedded, Cancel is hidden and Choose leaves the form's visibility alone.
void TFormStdLinksToDoku::EmbedInto(QWidget *parent)
{
    QWidget *target = parent != nullptr ? parent : this;
    m_embedded = parent != nullptr && parent != this;
    m_panelMain->setParent(target);
    if (target->layout() == nullptr) {
        auto *layout = new QVBoxLayout(target);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    target->layout()->addWidget(m_panelMain);
    m_panelMain->show();
    m_ok->setText(TranslateW(m_embedded ? u"!!Gehe zu"_s : u"!!OK"_s));
    m_cancel->setVisible(!m_embedded);
    SetCaptionTranslated(m_cancel, u"!!Abbrechen"_s);
}

// Reads the links below one node, appends them under the parent (or at the top level when it is
// null) and calls itself for each row that points to a further node.
void TFormStdLinksToDoku::AddLinks(QStandardItem *parent, const QString &kVari,
    const QString &kVer, const QString &matNr, const QString &mVer, const QString &language,
    const QString &node, const QString &nodeVersion, int depth)
{
    if (kVari.isEmpty() && kVer.isEmpty() && matNr.isEmpty() && mVer.isEmpty())
        return;
    TZubDbs *database = Database();
    // Stops the recursion when nodes refer back to each other. Depths 0 to 32 are read, which
    // allows 33 levels.
    if (database == nullptr || depth > 32)
        return;
    TZubRecords rows;
    ReadDokuLinks(*database, rows, language, kVari, kVer, matNr, mVer, node, nodeVersion, m_filter);
    for (int i = 0; i < rows.Count(); ++i) {
        TZubRecord &row = *rows.GetRecord(i);
        // Gives every row both sort columns, with empty text where the query did not deliver them,
        // so the sort below can rely on them.
        for (const QString &name : { u"D_SEQNR"_s, u"D_LFDNR"_s })
            if (!row.HasField(name))
                row.SetValue(name, QString());
    }
    // Databases before 4.6 are ordered by D_LFDNR alone; later ones by D_SEQNR first, with D_LFDNR
    // deciding between equal values.
    if (database->GetConfig().GetDatabaseVersion() < 4.6)
        rows.SortTyped({ u"D_LFDNR"_s }, { SortTextCaseInsensitive });
    else
        rows.SortTyped({ u"D_SEQNR"_s, u"D_LFDNR"_s }, { SortNatural, SortNatural });
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        auto data = std::make_unique<TDokuKnotenObjectEx>();
        data->SetFromLinkRow(row);
        // The dots stand in until PrepareItem sets the real caption.
        auto *item = new QStandardItem(u"..."_s);
        item->setEditable(false);
        // From here the item's data role holds the only pointer to the object; FillLinks and the
        // destructor delete it.
        TDokuKnotenObjectEx *raw = data.release();
        item->setData(QVariant::fromValue(static_cast<void *>(raw)), NodeObjectRole);
        if (parent != nullptr)
            parent->appendRow(item);
        else
            m_model->appendRow(item);
        // The item is already in the model, so the deeper rows can be appended to it. The entry's
        // key stays the same; only the node changes.
        if (!raw->VKnoten.isEmpty())
            AddLinks(item, kVari, kVer, matNr, mVer, raw->VSprache, raw->VKnoten, raw->VKnVer,
                depth + 1);
    }
}

// Replaces the tree's content with the links of the given entry. Painting is off while the items
// are exchanged.
void TFormStdLinksToDoku::FillLinks(const TDokuLinkKey &key, const QString &language)
{
    auto wait = CreateWaitCursor();
    m_language = language;
    // Picks the version that goes along to the document view: K_SVER takes SVer, K_MVER takes MVer
    // and any other column takes KVer.
    if (m_syncColumn == u"K_SVER"_s)
        m_syncValue = key.SVer;
    else if (m_syncColumn == u"K_MVER"_s)
        m_syncValue = key.MVer;
    else
        m_syncValue = key.KVer;
    m_tree->setUpdatesEnabled(false);
    {
        // free the old items' data
        std::vector<QStandardItem *> stack;
        // The data objects must be deleted before the model is cleared, because the pointers to
        // them are stored only in the items.
        for (int i = 0; i < m_model->rowCount(); ++i)
            stack.push_back(m_model->item(i));
        while (!stack.empty()) {
            QStandardItem *item = stack.back();
            stack.pop_back();
            delete ItemData(item);
            for (int i = 0; i < item->rowCount(); ++i)
                stack.push_back(item->child(i));
        }
    }
    m_model->clear();
    m_opened = false;
    m_complete = false;
    const QString root = u"0"_s;
    // First the links for assembly and material together, starting at root node "0".
    AddLinks(nullptr, key.KVari, key.KVer, key.MatNr, key.MVer, language, root, QString(), 0);
    // Then the links for the material alone. When KVari and KVer are both empty, the call above
    // has already asked exactly this, and a second one would list the links twice.
    if (!key.KVari.isEmpty() || !key.KVer.isEmpty())
        AddLinks(nullptr, QString(), QString(), key.MatNr, key.MVer, language, root, QString(), 0);
    // The item number and its version travel in the assembly parameters. If both are empty,
    // AddLinks returns at once.
    AddLinks(nullptr, key.Sach, key.SVer, QString(), QString(), language, root, QString(), 0);
    m_tree->setUpdatesEnabled(true);
    m_tree->expandAll();
    // Making the first item current fires currentChanged, which prepares that item.
    if (m_model->rowCount() > 0)
        m_tree->setCurrentIndex(m_model->index(0, 0));
    m_complete = true;
    UpdateOk();
}

// Does its work once per item. CaptionKnown is set only after the database was available, so an
// item visited without one is tried again next time.
void TFormStdLinksToDoku::PrepareItem(QStandardItem *item)
{
    TDokuKnotenObjectEx *data = ItemData(item);
    if (data == nullptr || data->CaptionKnown)
        return;
    TZubDbs *database = Database();
    if (database == nullptr || !data->Row)
        return;
    data->Caption = GetDokuLinkText(*database, *data->Row);
    if (data->HasDocument()) {
        TZubRecord doku;
        if (database->ReadDokuRecord(doku, data->DokuSprache, data->DokuNr, data->DokuVer)) {
            const QString file = doku.ValueOrEmpty(u"D_FILE"_s);
            // The rtf test comes before the web test, so a web address ending in ".rtf" gets the
            // RTF picture, not the link picture.
            if (QFileInfo(QString(file).replace(u'\\', u'/'))
                    .suffix()
                    .compare(u"rtf"_s, Qt::CaseInsensitive)
                == 0)
                data->ImageIndex = TDokuIcons::IconRtf;
            else if (IsHttp(file))
                data->ImageIndex = TDokuIcons::IconLink;
            else
                data->ImageIndex
                    = m_icons.GetDokuIcon(*database, data->DokuSprache, data->DokuNr, data->DokuVer);
        } else {
            // A link to a record that cannot be read shows the error picture, whereas GetDokuIcon
            // would answer with the book leaf.
            data->ImageIndex = TDokuIcons::IconError;
        }
    } else {
        data->ImageIndex = TDokuIcons::IconFolder;
    }
    data->CaptionKnown = true;
    data->Row.reset();
    item->setText(data->Caption.isEmpty() ? u"..."_s : data->Caption);
    item->setData(data->ImageIndex, Qt::UserRole + 2);
    if (data->ImageIndex >= 0 && data->ImageIndex < int(m_icons.Names.size()))
        item->setIcon(GetNamedIcon(m_icons.Names.at(data->ImageIndex)));
}

bool TFormStdLinksToDoku::IsOkEnabled() const
{
    return m_ok->isEnabled();
}

// OK needs a current item that names a document which the database also confirms. Groups leave it
// off, and each selection change costs a query.
void TFormStdLinksToDoku::UpdateOk()
{
    bool enabled = false;
    QStandardItem *item = m_model->itemFromIndex(m_tree->currentIndex());
    const TDokuKnotenObjectEx *data = ItemData(item);
    if (data != nullptr && data->HasDocument()) {
        if (TZubDbs *database = Database())
            enabled = database->DokuExists(data->DokuSprache, data->DokuNr, data->DokuVer);
    }
    m_ok->setEnabled(enabled);
}

// Counts link items, not distinct documents: one document linked in two groups counts as 2. The
// walk's order does not matter here.
int TFormStdLinksToDoku::DocumentLinkCount() const
{
    int count = 0;
    std::vector<QStandardItem *> stack;
    for (int i = 0; i < m_model->rowCount(); ++i)
        stack.push_back(m_model->item(i));
    while (!stack.empty()) {
        QStandardItem *item = stack.back();
        stack.pop_back();
        if (const TDokuKnotenObjectEx *data = ItemData(item); data != nullptr && data->HasDocument())
            ++count;
        for (int i = 0; i < item->rowCount(); ++i)
            stack.push_back(item->child(i));
    }
    return count;
}

bool TFormStdLinksToDoku::ChooseSelected()
{
    // The state is worked out afresh because a double click can land on a group, and the document
    // may have changed in the database since the selection was made.
    UpdateOk();
    if (!m_ok->isEnabled())
        return false;
    QStandardItem *item = m_model->itemFromIndex(m_tree->currentIndex());
    if (ItemData(item) == nullptr || !ItemData(item)->HasDocument())
        return false;
    Choose(item);
    return true;
}

// Sends the item's document to one of the viewers. The item is prepared first because its text
// serves as the window caption further down.
void TFormStdLinksToDoku::Choose(QStandardItem *item)
{
    PrepareItem(item);
    const TDokuKnotenObjectEx *data = ItemData(item);
    TZubDbs *database = Database();
    if (data == nullptr || database == nullptr)
        return;
    if (!m_embedded)
        hide();
    const QString language = data->DokuSprache;
    const QString number = data->DokuNr;
    const QString version = data->DokuVer;
    const QString page = data->Seite;
    QString path;
    QString file;
    database->GetDokuFile(language, number, path, file, version);
    if (data->ExtView) {
        if (ExternalOpener())
            ExternalOpener()(path);
        else
            OpenDokuExternal(path);
    } else {
        bool shown = false;
        TZubAppEvents &events = ZubAppEvents();
        // The handler answers through shown, which starts as false; without a handler, or when it
        // leaves the value alone, the single document window is tried.
        if (events.OnCanShowDocument)
            events.OnCanShowDocument(this, shown, nullptr, nullptr, version, language, number);
        if (shown && events.OnShowDocument) {
            // The sync value goes along only when syncing is switched on; otherwise the view
            // receives an empty string.
            events.OnShowDocument(
                this, number, version, language, page, m_syncVersion ? m_syncValue : QString());
        } else if (IsRegistered(SingleOpener(), lcDocuments, "the single document window")) {
            SingleOpener()(path, page, item->text());
        }
    }
    m_opened = true;
}

bool TFormStdLinksToDoku::JumpToSingleLink()
{
    std::vector<QStandardItem *> stack;
    // Items are pushed last to first so that they are popped in display order. With roots A and B
    // and a child A1, the visits run A, A1, B, which makes the result the topmost document link.
    for (int i = m_model->rowCount() - 1; i >= 0; --i)
        stack.push_back(m_model->item(i));
    while (!stack.empty()) {
        QStandardItem *item = stack.back();
        stack.pop_back();
        if (const TDokuKnotenObjectEx *data = ItemData(item); data != nullptr && data->HasDocument()) {
            m_tree->setCurrentIndex(item->index());
            m_ok->setEnabled(true);
            Choose(item);
            return true;
        }
        for (int i = item->rowCount() - 1; i >= 0; --i)
            stack.push_back(item->child(i));
    }
    return false;
}

void TFormStdLinksToDoku::ShowLinksAt(
    const QPoint &point, const TDokuLinkKey &key, const QString &language)
{
    FillLinks(key, language);
    int items = 0;
    // Counts the top-level items and their direct children, so 1 means a single item with nothing
    // below it. A group holding one document counts as 2 and opens the dialog.
    for (int i = 0; i < m_model->rowCount(); ++i)
        items += 1 + m_model->item(i)->rowCount();
    if (items == 1) {
        JumpToSingleLink();
        return;
    }
    QRect screen = QApplication::primaryScreen() != nullptr
        ? QApplication::primaryScreen()->geometry()
        : QRect(0, 0, 1024, 768);
    // With a 1024 by 768 screen and a 420 by 300 dialog, the point (900, 700) becomes left 604 and
    // top 438. The outer max keeps a dialog larger than the screen at 0 rather than at a negative
    // position.
    const int top = std::max(0, std::min(point.y(), screen.height() - height() - 30));
    const int left = std::max(0, std::min(point.x(), screen.width() - width()));
    move(left, top);
    ShowModal();
}

// Uses a dialog that is filled but never shown, and that is destroyed on return. False also comes
// back without a database, and with no link or several.
bool ShowDokuLinks(TZubForm *partsListForm, const TDokuLinkKey &key, const QString &language)
{
    TFormStdLinksToDoku dialog(partsListForm);
    auto *database = qobject_cast<TZubDbs *>(dialog.GetDbs());
    if (database == nullptr)
        return false;
    // Filter and sync settings come first, since FillLinks reads both.
    dialog.SetFilter(database->IsFilterActive());
    TZubConfig &config = database->GetConfig();
    dialog.SetSyncVersion(
        config.ReadAttributeBool(u"VIEWER\\MitDokuLink"_s, u"SyncVersion"_s, false),
        config.ReadAttribute(u"VIEWER\\MitDokuLink"_s, u"SyncColumn"_s));
    dialog.FillLinks(key, language);
    if (dialog.DocumentLinkCount() != 1)
        return false;
    return dialog.JumpToSingleLink();
}

#include "moc_zub_links_to_doku.cpp"
