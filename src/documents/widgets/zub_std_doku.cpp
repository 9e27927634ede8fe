/*
 * Runs the documentation page, with the chapter tree on the left and the chosen entry's document
 * on the right. A selection in the tree is resolved to a file, which opens in an embedded view or
 * in an outside program; if its document is already on show, the view only moves to the entry's
 * page. The language, number and version of the current document decide which of these happens,
 * and they are cleared whenever the document is dropped. In the other direction, idle time moves
 * the tree's selection to the entry nearest the place selected in the document, with a flag that
 * keeps this move from opening anything.
 */
#include "documents/widgets/zub_std_doku.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "database/zub_dbs_table_tools.h"
#include "documents/widgets/zub_doku_form.h"
#include "documents/widgets/zub_kapitel_tree.h"
#include "documents/widgets/zub_doku_view_modules.h"
#include "documents/zub_doku_copy.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_form_utils.h"
#include "documents/documents_logging.h"
#include "foundation/core/zub_registry_fault.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

TFormStdDoku::TStdViewFactory &StdViewFactory()
{
    static TFormStdDoku::TStdViewFactory factory;
    return factory;
}

// Web addresses need this test because ResolveFile would otherwise reject them as files that do
// not exist.
bool IsHttp(const QString &file)
{
    return file.startsWith(u"http:"_s, Qt::CaseInsensitive)
        || file.startsWith(u"https:"_s, Qt::CaseInsensitive);
}

} // namespace

void TFormStdDoku::SetStdViewFactory(TStdViewFactory factory)
{
    StdViewFactory() = std::move(factory);
}

TFormStdDoku::TFormStdDoku(QWidget *owner)
    : TZubViewerForm(owner)
{
    QWidget *main = MainPanel();
    auto *mainLayout = new QHBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, main);
    m_splitter->setObjectName(u"Splitter1"_s);
    mainLayout->addWidget(m_splitter);

    m_panelLinks = new QWidget(m_splitter);
    m_panelLinks->setObjectName(u"PanelLinks"_s);
    auto *linksLayout = new QVBoxLayout(m_panelLinks);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = new QToolBar(m_panelLinks);
    m_toolbar->setObjectName(u"ToolbarFilter"_s);
    m_btnRelatedInfo = m_toolbar->addAction(GetNamedIcon(u"ImgRelatedInfo"_s), QString());
    m_btnRelatedInfo->setObjectName(u"btnRelatedInfo"_s);
    SetPropertiesTranslated(m_btnRelatedInfo, { u"toolTip"_s }, { u"!!Zusatzinformationen"_s });
    m_btnRelatedInfo->setVisible(false);
    m_btnSeparator = m_toolbar->addSeparator();
    m_btnSeparator->setObjectName(u"btnSeparator"_s);
    m_btnSeparator->setVisible(false);
    linksLayout->addWidget(m_toolbar);
    auto *treeHost = new QWidget(m_panelLinks);
    linksLayout->addWidget(treeHost, 1);
    m_tree = new TZubKapitelTreeView(this);
    m_tree->SetShowRootItem(true);
    m_tree->EmbedInto(treeHost);
    m_tree->hide();
    m_tree->OnSelectionChanged = [this] { OnChapterSelected(); };
    m_tree->OnShowRelatedInfo = [this](QObject *, TRelInfoData *request) {
        ShowRelatedInfo(request);
    };

    auto *rechts = new QWidget(m_splitter);
    rechts->setObjectName(u"PanelRechts"_s);
    auto *rechtsLayout = new QVBoxLayout(rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    m_panelFundstellen = new QWidget(rechts);
    m_panelFundstellen->setObjectName(u"PanelFundstellen"_s);
    auto *hitLayout = new QHBoxLayout(m_panelFundstellen);
    hitLayout->setContentsMargins(0, 0, 0, 0);
    hitLayout->setSpacing(m_splitter->handleWidth());
    m_buttonPrevious = new QPushButton(GetNamedIcon(u"ImgBack"_s), QString(), m_panelFundstellen);
    m_buttonPrevious->setObjectName(u"ButtonFundstellePrevious"_s);
    m_buttonNext = new QPushButton(GetNamedIcon(u"ImgForward"_s), QString(), m_panelFundstellen);
    m_buttonNext->setObjectName(u"ButtonFundstelleNext"_s);
    hitLayout->addWidget(m_buttonPrevious);
    hitLayout->addWidget(m_buttonNext);
    hitLayout->addStretch(1);
    rechtsLayout->addWidget(m_panelFundstellen);
    m_panelPdf = new QWidget(rechts);
    m_panelPdf->setObjectName(u"PanelPdf"_s);
    auto *pdfLayout = new QVBoxLayout(m_panelPdf);
    pdfLayout->setContentsMargins(0, 0, 0, 0);
    rechtsLayout->addWidget(m_panelPdf, 1);
    m_panelExtView = new QWidget(rechts);
    m_panelExtView->setObjectName(u"PanelExtView"_s);
    auto *extLayout = new QHBoxLayout(m_panelExtView);
    auto *reload = Translated(new QPushButton(m_panelExtView), u"!!Dokument nochmals extern öffnen"_s);
    reload->setObjectName(u"btnReload"_s);
    extLayout->addWidget(reload);
    extLayout->addStretch(1);
    rechtsLayout->addWidget(m_panelExtView);
    m_panelExtView->hide();
    m_panelFundstellen->hide();
    m_splitter->setStretchFactor(1, 3);

    connect(m_buttonPrevious, &QPushButton::clicked, this, &TFormStdDoku::FindPrevious);
    connect(m_buttonNext, &QPushButton::clicked, this, &TFormStdDoku::FindNext);
    // The file is looked up at the click, so the button reopens whatever was last handed to an
    // outside program.
    connect(reload, &QPushButton::clicked, this, [this] {
        if (!m_externalFile.isEmpty())
            OpenExternal(m_externalFile);
    });
    // The button triggers the tree's own action, found by its object name. If that name changes,
    // the click finds nothing and does nothing.
    connect(m_btnRelatedInfo, &QAction::triggered, this, [this] {
        if (QAction *action = m_tree->findChild<QAction *>(u"menuRelInfo"_s))
            action->trigger();
    });

    // the page's own routines behind the seams
    ViewFactory = [this](QWidget *owner, const QString &fileName, bool enciphered) -> TZubDokuForm * {
        if (!IsRegistered(StdViewFactory(), lcDocuments, "the documentation page's views"))
            return nullptr;
        bool useBrowser = false;
        if (TZubDbs *database = Database())
            useBrowser = database->GetConfig().ReadBool(u"DATABASE\\Doku\\UseIE"_s, false);
        // DocumentKey is assigned further down, which is fine because this function runs only when
        // a document is opened. The view is told "enciphered" only if the caller says so and a
        // database key exists too.
        const bool keyed = !DocumentKey().isEmpty();
        return StdViewFactory()(owner, fileName, useBrowser, enciphered && keyed);
    };
    AskSaveName = [this](const QString &suggested, const QString &filter, const QString &title) {
        return QFileDialog::getSaveFileName(this, title, suggested, filter);
    };
    OpenExternal = [](const QString &fileName) { return OpenDokuExternal(fileName); };
    PrintConsent = [this](const QString &language, const QString &number, const QString &version) {
        TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
        // The global manager is asked only when there is no other one. With neither, nobody can
        // object and printing is allowed.
        if (plugins == nullptr)
            plugins = GetGlobalApiPluginManager();
        return plugins == nullptr || plugins->AllowChapterPrint(language, number, version, true);
    };
    DocumentKey = [this]() -> QString {
        TZubDbs *database = Database();
        if (database == nullptr)
            return QString();
        // A password that cannot be fetched counts as no key, and an empty key makes the callers
        // treat the document as not enciphered.
        try {
            return GetH2DatabasePassword(*database);
        } catch (const QKException &) {
            return QString();
        }
    };
}

TFormStdDoku::~TFormStdDoku()
{
    // The tree is a child widget and outlives this destructor. Without this line a late change of
    // selection could call OnChapterSelected on a form that is already half destroyed.
    m_tree->OnSelectionChanged = nullptr;
    ReleaseView();
}

TZubDbs *TFormStdDoku::Database()
{
    // An exception from GetDbs is turned into null, so callers need just one test for "no
    // database".
    try {
        return qobject_cast<TZubDbs *>(GetDbs());
    } catch (const QKException &) {
        return nullptr;
    }
}

bool TFormStdDoku::Connected()
{
    TZubDbs *database = Database();
    return database != nullptr && database->IsConnected();
}

// --- called by the main window ---------------------------------------------------------------

void TFormStdDoku::ShowPosition(const TDokuKapitelPosition &position)
{
    // The old document goes first, since it may not belong under the new root. The position is
    // kept in m_start because FilterChanged has to apply it again.
    DropDocument(true);
    m_start = position;
    m_tree->SetPosition(position);
}

void TFormStdDoku::ResetPosition()
{
    m_start.Reset();
    m_tree->ResetTree();
}

QStringList TFormStdDoku::GetDocumentLanguages(
    const QString &language, const QString &number, const QString &version)
{
    QStringList candidates;
    // A given language is the only candidate. Without one, the configured documentation languages
    // are tried in their order.
    if (!language.isEmpty())
        candidates.append(language);
    else if (TZubDbs *database = Database())
        candidates = database->GetConfig().GetDokuLanguages();
    QStringList result;
    for (const QString &candidate : candidates)
        if (m_tree->IsDocumentInTree(candidate, number, nullptr, nullptr, version))
            result.append(candidate);
    return result;
}

QStringList TFormStdDoku::GetDocumentLanguages(
    const QString &number, const QString &version, const QStringList &languages)
{
    QStringList result;
    // An empty list does not mean "no languages": the other overload then tries all the configured
    // ones.
    if (languages.isEmpty())
        return GetDocumentLanguages(QString(), number, version);
    for (const QString &language : languages)
        if (m_tree->IsDocumentInTree(language, number, nullptr, nullptr, version))
            result.append(language);
    return result;
}

bool TFormStdDoku::IsDocumentInTree(const QString &language, const QString &number,
    const TDokuKapitelPosition *position, const TKapitelVerwendung *usage, const QString &version)
{
    return m_tree->IsDocumentInTree(language, number, position, usage, version);
}

bool TFormStdDoku::IsEntryInTree(
    const QString &language, const QString &node, const QString &version, const QString &lfdNr)
{
    return m_tree->IsEntryInTree(language, node, version, lfdNr);
}

bool TFormStdDoku::IsChapterInTree(
    const QString &language, const QString &node, const QString &version)
{
    return m_tree->IsChapterInTree(language, node, version);
}

bool TFormStdDoku::ShowDocumentOf(const QString &language, const QString &number,
    const QString &versionFilter, const QString &documentVersion)
{
    m_tree->SelectDocument(language, number, versionFilter, documentVersion);
    // OnChapterSelected fills m_externalFile when the entry goes to an outside program. True
    // therefore says only that no external file is held, not that a document was found.
    return m_externalFile.isEmpty();
}

bool TFormStdDoku::OpenDocument(const QString &language, const QString &number,
    const QString &version, const QString &furtherKey)
{
    // Mind the changed order: the further key becomes the version filter, and the version becomes
    // the document's version.
    return ShowDocumentOf(language, number, furtherKey, version);
}

void TFormStdDoku::SelectEntry(
    const QString &language, const QString &node, const QString &lfdNr, const QString &version)
{
    m_tree->SelectEntry(language, node, lfdNr, version);
}

void TFormStdDoku::SelectChapter(const QString &language, const QString &node, const QString &version)
{
    m_tree->SelectChapter(language, node, version);
}

void TFormStdDoku::GoToPage(const QString &page)
{
    // Without a loaded file there is nothing to move in, so the request is dropped and not
    // remembered for later.
    if (m_view && !m_view->GetFileName().isEmpty())
        m_view->GoToAnchor(page);
}

bool TFormStdDoku::CanPrint()
{
    return m_view && m_view->CanPrint();
}

void TFormStdDoku::Print()
{
    if (CanPrint())
        m_view->PrintDocument(true, 0);
}

TDokuKnotenObject *TFormStdDoku::GetSelectedEntryData()
{
    return m_tree->GetSelectedData();
}

bool TFormStdDoku::GetCurrentChapter(QString &language, QString &node, QString &version,
    QString &sequenceNo, QString &title)
{
    const TDokuKnotenObject *data = m_tree->GetSelectedData();
    // With nothing selected the caller's strings stay untouched.
    if (data == nullptr)
        return false;
    language = data->Sprache;
    node = data->Knoten;
    version = data->KnVer;
    sequenceNo = data->LfdNr;
    title = m_tree->GetSelectedText();
    return true;
}

void TFormStdDoku::RefreshPage()
{
    m_tree->Refresh();
}

void TFormStdDoku::ResetNoteMarks()
{
    m_tree->ResetNoteMarks();
}

void TFormStdDoku::SetNotesEnabled(bool value)
{
    m_notesEnabled = value;
    m_tree->SetNotesEnabled(value);
}

void TFormStdDoku::SetShowUpdateMarks(bool value)
{
    m_showUpdateMarks = value;
    m_tree->SetShowUpdateMarks(value);
}

void TFormStdDoku::SetUseFilter(bool value)
{
    m_useFilter = value;
    m_tree->SetUseFilter(value);
}

void TFormStdDoku::SetHideEmptyChapters(bool value)
{
    m_hideEmptyChapters = value;
    m_tree->SetHideEmptyChapters(value);
}

// --- form bases --------------------------------------------------------------------------------

void TFormStdDoku::SettingsChanged()
{
    TZubDbs *database = Database();
    if (database == nullptr)
        return;
    QString language;
    GetDokuLanguage(language);
    TZubConfig &config = database->GetConfig();
    // In authoring mode or with configured roots the start keeps its place and changes only its
    // language. Otherwise it is worked out anew from the configuration.
    if (config.IsAuthoringMode() || HasConfiguredStructRoots(config))
        m_start.SetSprache(language);
    else
        GetDokuRootPosition(config, language, m_start);
    // The new start is kept even without a connection, but the tree is asked to load it only with
    // one.
    if (database->IsConnected())
        m_tree->SetPosition(m_start);
}

void TFormStdDoku::SetActive(bool active)
{
    TZubViewerForm::SetActive(active);
    // Must be set before SetAuthoringStatus runs, which does nothing while the page is inactive.
    m_active = active;
    m_tree->SetActive(active);
    if (active) {
        if (m_view) {
            // A document loaded while the page was inactive has not been displayed yet.
            // ShowDocumentFile leaves that step, and the notice to the plugins, to this place.
            m_view->ShowDocument();
            NotifyShown();
        }
        SetAuthoringStatus();
    } else {
        if (m_view)
            m_view->SetDetailWindowShown(false);
        // Only authoring mode writes to the status bar, so only then is there something to clear.
        if (TZubDbs *database = Database(); database != nullptr && database->GetConfig().IsAuthoringMode())
            SetStatusText(QString());
    }
}

void TFormStdDoku::DatabaseStateChanged()
{
    const bool open = Connected();
    m_toolbar->setEnabled(open);
    if (!open) {
        DropDocument(true);
        UpdateHitPanel();
    }
    UpdateToolbar();
}

void TFormStdDoku::FilterChanged(QObject *sender)
{
    TZubViewerForm::FilterChanged(sender);
    m_tree->SetPosition(m_start);
}

void TFormStdDoku::DoIdle(bool &done)
{
    TZubViewerForm::DoIdle(done);
    UpdateToolbar();
    // The tree follows the document only while the page is active, so a hidden page does not move
    // its selection.
    if (m_active && m_view) {
        UpdateHitPanel();
        FollowDocument();
    }
}

void TFormStdDoku::SetToolbarParent(QWidget *control)
{
    QWidget *target = control != nullptr ? control : m_panelLinks;
    m_toolbar->setParent(target);
    // Back in its own panel the toolbar returns to the top, above the tree. In a foreign control
    // it goes to the end of the layout, or is merely parented if there is none.
    if (control == nullptr)
        static_cast<QVBoxLayout *>(m_panelLinks->layout())->insertWidget(0, m_toolbar);
    else if (control->layout() != nullptr)
        control->layout()->addWidget(m_toolbar);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    m_toolbar->show();
    UpdateToolbar();
}

void TFormStdDoku::UpdateToolbar()
{
    if (m_toolbar->parentWidget() == m_panelLinks) {
        // The related-information button and the separator are always among the actions. More than
        // two therefore means that the view has docked buttons of its own.
        m_toolbar->setVisible(m_notesEnabled || m_btnRelatedInfo->isVisible() || m_useFilter
            || m_toolbar->actions().size() > 2);
    } else {
        m_toolbar->adjustSize();
    }
}

QString TFormStdDoku::SearchKind() const
{
    return u"Documentation"_s;
}

// --- following the tree ------------------------------------------------------------------------

QString TFormStdDoku::ResolveFile(
    const QString &language, const QString &number, const QString &version)
{
    TZubDbs *database = Database();
    if (database == nullptr)
        return QString();
    QString path;
    QString file;
    database->GetDokuFile(language, number, path, file, version);
    if (IsHttp(path))
        return path;
    // A path that names no existing file is answered like no path at all, so callers have to test
    // only for empty.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    return path;
}

void TFormStdDoku::OnChapterSelected()
{
    m_panelExtView->hide();
    // Cleared before anything else, so that an earlier external file can neither bring the panel
    // back below nor mislead ShowDocumentOf.
    m_externalFile.clear();
    QTreeWidgetItem *item = m_tree->SelectedItem();
    if (item != nullptr) {
        m_tree->Tree()->scrollToItem(item);
        m_tree->LoadSelectedPending();
        // While FollowDocument moves the selection, the document is already in the right place.
        // Acting on the entry here would make it jump away from what the user has selected.
        if (!m_syncing) {
            const TDokuKnotenObject *data = TZubKapitelTreeView::ItemData(item);
            // An entry with neither document number nor version is a mere heading, and the page is
            // emptied for it.
            if (data == nullptr || (data->DokuNr.isEmpty() && data->DokuVer.isEmpty())) {
                DropDocument(true);
            } else if (data->DokuSprache == m_docLanguage && data->DokuNr == m_docNumber
                && data->DokuVer == m_docVersion && m_view) {
                // Two entries on pages 3 and 8 of one document share the view: it is not loaded
                // again, and its hits stay valid.
                GoToPage(data->Seite);
            } else {
                // Noted before the opening, because the print consent and the notice to the
                // plugins read these fields.
                m_docLanguage = data->DokuSprache;
                m_docNumber = data->DokuNr;
                m_docVersion = data->DokuVer;
                const QString fileName = ResolveFile(m_docLanguage, m_docNumber, m_docVersion);
                QString key = DocumentKey();
                TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
                // A plugin may supply another key for this document. It replaces the database's
                // key only when the call answers true.
                if (plugins != nullptr) {
                    QString replaced;
                    if (plugins->GetDocumentPassword(m_docLanguage, m_docNumber, replaced, key,
                            fileName, m_docVersion))
                        key = replaced;
                }
                // An entry without a file comes here even if it is meant for an outside program,
                // so OpenExternal is never given an empty name.
                if (fileName.isEmpty() || !data->ExtView) {
                    OpenDocumentFile(fileName, m_view ? m_view->GetFileName() : QString(),
                        data->Seite, !key.isEmpty());
                } else if (!key.isEmpty()) {
                    // An outside program cannot read the enciphered file, so the user picks a
                    // place for a deciphered copy, and that copy is opened.
                    const QFileInfo info(fileName);
                    const QString extension = info.suffix().isEmpty()
                        ? QString()
                        : u"."_s + info.suffix();
                    const QString filter = u"*%1|*%2"_s.arg(extension, extension);
                    const QString target
                        = AskSaveName(info.fileName(), filter, TranslateW(u"!!Speichern unter"_s));
                    // Saving onto the source itself is refused, as the deciphered copy would
                    // overwrite the enciphered document.
                    if (!target.isEmpty()
                        && QFileInfo(target).absoluteFilePath() != info.absoluteFilePath()) {
                        QStringList messages;
                        if (CopyDokuDeciphered(fileName, target, key, &messages))
                            OpenExternal(target);
                    }
                } else {
                    // Also forgets the document's identity, so selecting the entry again opens the
                    // file again. The search hits are kept.
                    DropDocument(false);
                    m_externalFile = fileName;
                    m_panelExtView->show();
                    OpenExternal(fileName);
                }
            }
        }
    } else {
        DropDocument(true);
    }
    m_panelExtView->setVisible(!m_externalFile.isEmpty());
    SetAuthoringStatus();
}

void TFormStdDoku::OpenDocumentFile(
    const QString &fileName, const QString &currentFile, const QString &page, bool enciphered)
{
    // The view is reused when the file is the one it already shows. An empty name always goes
    // through, so that the old document disappears.
    if (fileName != currentFile || fileName.isEmpty() || !m_view) {
        bool print = true;
        if (TZubDbs *database = Database())
            print = database->GetConfig().ReadBool(u"DATABASE\\Doku\\EnableDokuPrint"_s, true);
        // Both the configuration and the consent must agree. The consent is not asked for when the
        // configuration already forbids printing.
        if (print && PrintConsent)
            print = PrintConsent(m_docLanguage, m_docNumber, m_docVersion);
        ShowDocumentFile(fileName, print, enciphered);
    }
    GoToPage(page);
}

void TFormStdDoku::ReleaseView()
{
    if (!m_view)
        return;
    TZubDokuForm *view = m_view;
    // Cleared first, so that anything called back during the steps below finds no view instead of
    // one being taken apart.
    m_view = nullptr;
    view->DockToolButtons(nullptr, nullptr);
    // its panel back into the form, out of the page, so that it goes with it
    view->EmbedInto(nullptr);
    view->hide();
    view->setParent(nullptr);
    // Deleted later from the event loop, since a handler of the view may still be running further
    // up the call stack.
    view->deleteLater();
    m_btnSeparator->setVisible(false);
}

void TFormStdDoku::ShowDocumentFile(const QString &fileName, bool printEnabled, bool enciphered)
{
    auto wait = CreateWaitCursor();
    // The hits are places in the old document and mean nothing in the next one.
    m_hits.clear();
    m_hitIndex = -1;
    UpdateHitPanel();
    // The old view has to take its buttons out of the toolbar before the new one docks its own and
    // the actions are counted.
    ReleaseView();
    TZubDokuForm *view = ViewFactory ? ViewFactory(this, fileName, enciphered) : nullptr;
    // If the factory gives no view, a PDF still gets the one from the PDF module; the suffix is
    // compared without regard to case.
    if (view == nullptr && QFileInfo(fileName).suffix().compare(u"pdf"_s, Qt::CaseInsensitive) == 0)
        view = CreateModuleDokuView(TDokuViewModule::Pdf, this);
    if (view == nullptr)
        return;
    m_view = view;
    // Kept hidden until the load has succeeded, so that no empty view flashes up in the page.
    view->HideView();
    view->EmbedInto(m_panelPdf);
    view->SetPrintEnabled(printEnabled);
    view->DockToolButtons(m_toolbar, m_btnRelatedInfo);
    if (m_toolbar->actions().size() > 2) {
        // the separator goes to the far right
        m_toolbar->removeAction(m_btnSeparator);
        m_toolbar->addAction(m_btnSeparator);
        m_btnSeparator->setVisible(true);
    }
    view->LoadFile(fileName);
    // An empty file name after loading tells that the view holds no document.
    if (!view->GetFileName().isEmpty())
        view->ShowView();
    else
        view->HideView();
    // On an inactive page the display waits until SetActive.
    if (m_active) {
        view->ShowDocument();
        NotifyShown();
    }
    UpdateToolbar();
}

void TFormStdDoku::DropDocument(bool clearHits)
{
    if (clearHits) {
        m_hits.clear();
        m_hitIndex = -1;
        UpdateHitPanel();
    }
    // The identity goes together with the view. If it stayed, it would name a document that is no
    // longer on show.
    m_docLanguage.clear();
    m_docNumber.clear();
    m_docVersion.clear();
    ReleaseView();
}

void TFormStdDoku::NotifyShown()
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins != nullptr)
        plugins->NotifyDocumentShown(m_docLanguage, m_docNumber, m_docVersion);
}

void TFormStdDoku::SetAuthoringStatus()
{
    TZubDbs *database = Database();
    if (database == nullptr || !database->GetConfig().IsAuthoringMode() || !m_active)
        return;
    const TDokuKnotenObject *data = m_tree->GetSelectedData();
    if (data == nullptr)
        return;
    // Reads like "(10/1), (2/1) manual.rtf". The values are put in with a single call, so a
    // percent sign in a file name is not taken for a placeholder.
    SetStatusText(u"(%1/%2), (%3/%4) %5"_s.arg(data->Knoten, data->KnVer, data->VKnoten,
        data->VKnVer, m_view ? m_view->GetFileName() : m_externalFile));
}

// --- hits ------------------------------------------------------------------------------------

void TFormStdDoku::SearchInDocument(const QString &word)
{
    if (word.isEmpty())
        return;
    // let a just loaded document get ready
    for (int i = 0; i < 1001; ++i)
        QApplication::processEvents();
    // Tested only now, because the events just handled may have replaced or released the view.
    if (m_view) {
        m_panelPdf->repaint();
        m_hits.clear();
        m_view->CollectHitPositions(word, m_hits);
        m_word = word;
        // -1 stands for "no current hit" and disables both buttons; 0 is the first one, which is
        // visited at once.
        m_hitIndex = -1;
        if (!m_hits.isEmpty()) {
            m_hitIndex = 0;
            m_view->GoToHitPosition(m_hits.first());
        }
    }
    UpdateHitPanel();
}

void TFormStdDoku::FindPrevious()
{
    // Stops at the first hit without wrapping round, and -1 is caught by the same test.
    if (!m_view || m_hitIndex <= 0)
        return;
    --m_hitIndex;
    m_view->GoToHitPosition(m_hits.at(m_hitIndex));
    UpdateHitPanel();
}

void TFormStdDoku::FindNext()
{
    // With three hits and index 2, 2 + 1 reaches the size and nothing happens. An empty list with
    // index -1 ends here as well.
    if (!m_view || m_hitIndex + 1 >= m_hits.size())
        return;
    ++m_hitIndex;
    m_view->GoToHitPosition(m_hits.at(m_hitIndex));
    UpdateHitPanel();
}

void TFormStdDoku::UpdateHitPanel()
{
    // A single hit has already been visited by the search, so the buttons appear only from two
    // hits on.
    m_panelFundstellen->setVisible(m_hits.size() > 1);
    m_buttonPrevious->setEnabled(m_hitIndex > 0);
    m_buttonNext->setEnabled(m_hitIndex >= 0 && m_hitIndex < m_hits.size() - 1);
    const QString quoted = u" \""_s + m_word + u'"';
    m_buttonPrevious->setText(TranslateW(u"!!Vorheriges Vorkommen von"_s) + quoted);
    m_buttonNext->setText(TranslateW(u"!!Nächstes Vorkommen von"_s) + quoted);
    for (QPushButton *button : { m_buttonPrevious, m_buttonNext }) {
        const int picture = button->iconSize().width();
        // Room for the text, two icon widths and 8 pixels: a text of 120 with an icon of 16 gives
        // 160. Worked out each time, since the word is part of the text.
        button->setFixedWidth(QFontMetrics(button->font()).horizontalAdvance(button->text())
            + 2 * picture + 8);
    }
}

// --- following the document ------------------------------------------------------------------

void TFormStdDoku::FollowDocument()
{
    if (!m_view)
        return;
    QString current;
    // Without a position in the document the tree stays as it is, so clearing a selection does not
    // move it.
    if (!m_view->GetCurrentPosition(current))
        return;
    // The selected entry is the one to beat, and another wins only if the view calls it nearer. On
    // a tie the selection therefore need not move.
    QTreeWidgetItem *candidate = m_tree->SelectedItem();
    for (QTreeWidgetItemIterator it(m_tree->Tree()); *it != nullptr; ++it) {
        const TDokuKnotenObject *data = TZubKapitelTreeView::ItemData(*it);
        // Pages can be compared only within one document, so entries of others are passed over.
        if (data == nullptr || data->DokuSprache != m_docLanguage || data->DokuNr != m_docNumber
            || data->DokuVer != m_docVersion)
            continue;
        const TDokuKnotenObject *best = TZubKapitelTreeView::ItemData(candidate);
        const QString bestPage = best != nullptr ? best->Seite : QString();
        if (m_view->IsNearerPosition(data->Seite, bestPage, current))
            candidate = *it;
    }
    if (candidate != nullptr && candidate != m_tree->SelectedItem()) {
        // Setting the current item runs OnChapterSelected. With the flag on, it leaves the
        // document alone and only refreshes the surroundings.
        m_syncing = true;
        m_tree->Tree()->setCurrentItem(candidate);
        m_syncing = false;
    }
}

// --- history -----------------------------------------------------------------------------------

void TFormStdDoku::GetHistoryState(THistoryObject &entry)
{
    auto state = std::make_unique<TFormStdDokuHistory>();
    if (const TDokuKnotenObject *data = m_tree->GetSelectedData()) {
        state->Sprache = data->Sprache;
        state->Knoten = data->Knoten;
        state->KnVer = data->KnVer;
        state->LfdNr = data->LfdNr;
        state->Valid = true;
        // The place inside the document is added only if a file is loaded; otherwise it stays
        // empty and the entry alone is recorded.
        if (m_view && !m_view->GetFileName().isEmpty())
            m_view->GetCurrentPosition(state->Position);
    }
    // Has to be read before the next line, which moves the state away and leaves the pointer null.
    entry.Recorded = state->Valid;
    entry.SetPayload(std::move(state));
}

void TFormStdDoku::RestoreHistoryState(const THistoryObject &entry)
{
    // A payload of another kind of page gives null here and is ignored, like a state recorded
    // without a selection.
    const auto *state = dynamic_cast<const TFormStdDokuHistory *>(entry.Payload());
    if (state == nullptr || !state->Valid)
        return;
    m_tree->SelectEntry(state->Sprache, state->Knoten, state->LfdNr, state->KnVer);
    if (m_view)
        m_view->GoToAnchor(state->Position);
}

bool TFormStdDoku::IsSameHistoryState(const THistoryObject &first, const THistoryObject &second)
{
    const auto *a = dynamic_cast<const TFormStdDokuHistory *>(first.Payload());
    const auto *b = dynamic_cast<const TFormStdDokuHistory *>(second.Payload());
    // The position in the document is left out, so moving about within one entry does not count as
    // a new state. Two states recorded without a selection compare as equal.
    return a != nullptr && b != nullptr && a->Sprache == b->Sprache && a->Knoten == b->Knoten
        && a->KnVer == b->KnVer && a->LfdNr == b->LfdNr;
}

TFormStdDoku *CreateStdDokuPage(QWidget *owner)
{
    return new TFormStdDoku(owner);
}

#include "moc_zub_std_doku.cpp"
