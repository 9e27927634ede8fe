// The main window's pages: one per entry of the chosen structure node (or
// per root page), each with its tool button and its entry in the view
// menu; the main selection that chooses the node; the related-information
// requests the pages raise.

#include "app/widgets/zub_main_window.h"

#include "app/app_logging.h"
#include "app/widgets/zub_background_form.h"
#include "app/widgets/zub_link_pages.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/widgets/zub_plugin_forms.h"
#include "app/zub_after_open_rules.h"
#include "app/zub_catalog_structure.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_multi_sprache.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "controls/zub_tool_bar.h"
#include "ui/widgets/zub_page_forms.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "foundation/core/zub_registry_fault.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace
{

// Every carriage return not followed by a line feed gets one.
QString ButtonCaption(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result += text.at(i);
        if (text.at(i) == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n'))
            result += u'\n';
    }
    return result;
}

TMainPageKind PageKindOf(const QString &kind)
{
    if (kind == u"D"_s)
        return TMainPageKind::Documentation;
    if (kind == u"E"_s)
        return TMainPageKind::Schematics;
    return TMainPageKind::PartsList;
}

} // namespace

bool TMainWindow::HasStructureRoots()
{
    return Config() != nullptr && ::HasStructureRoots(*Config());
}

int TMainWindow::PageCount(const QString &kind) const
{
    int count = 0;
    for (const auto &page : m_pages)
        count += page->Kind == kind ? 1 : 0;
    return count;
}

int TMainWindow::AddPageEntry(TZubViewerForm *form, const TZubMultiSprache &caption,
    bool fromStructure, const QImage &icon, const QString &kind, const QStringList &keys)
{
    const int index = int(m_pages.size());
    auto entry = std::make_unique<TUserWindowListType>();
    auto *host = new QWidget(m_tshUserDefined);
    host->setObjectName(u"PageHost%1"_s.arg(index));
    m_tshUserDefined->layout()->addWidget(host);
    host->hide();
    form->setParent(this, form->windowFlags() & ~Qt::Window);
    form->hide();
    form->EmbedInto(host);
    form->SetActive(false);
    entry->Host = host;
    entry->Form = form;
    entry->Caption = std::make_unique<TZubMultiSprache>(caption);
    entry->CaptionInDatabaseLanguage = fromStructure;
    entry->FromStructure = fromStructure;
    entry->Kind = kind;
    entry->Key1 = keys.value(0);
    entry->Key2 = keys.value(1);
    entry->Key3 = keys.value(2);

    // the caption in the catalogue language for a structure page, else in
    // the interface language; with the fallback languages when there are
    QString language = GetLanguage();
    if (fromStructure)
        GetDataBaseLanguage(language);
    const QStringList fallback
        = Config() != nullptr ? Config()->GetFallbackLanguages() : QStringList();
    const QString text = fallback.isEmpty() ? caption.GetText(language)
                                            : caption.GetTextWithFallback(language, &fallback);

    // the menu entry, after the pages before it
    QMenu *view = m_menuMain->findChild<QMenu *>(u"MenueAnsicht"_s);
    auto *item = new QAction(text, view);
    item->setObjectName(u"PageMenuItem%1"_s.arg(index));
    item->setCheckable(true);
    const QList<QAction *> before = view->actions();
    view->insertAction(index < before.size() ? before.at(index) : nullptr, item);
    connect(item, &QAction::triggered, this, [this, index] {
        if (index < int(m_pages.size()) && m_pages[size_t(index)]->MenuItem
            && m_pages[size_t(index)]->MenuItem->isEnabled())
            ShowPage(TabUserDefined, index);
    });
    entry->MenuItem = item;

    // the tool button
    TQKToolButton *button = m_speedBar->AddButton(ebtButton);
    button->setObjectName(u"PageButton%1"_s.arg(index));
    button->setCheckable(true);
    button->setText(ButtonCaption(text));
    button->setProperty("tag", index);
    button->setToolTip(QString());
    QImage glyph = icon;
    const QImage &reference = m_btnHauptauswahl->Glyph();
    if (!glyph.isNull() && !reference.isNull() && glyph.height() > reference.height()) {
        // stretched to the standard glyph's size, keeping its transparency
        glyph = glyph.convertToFormat(QImage::Format_ARGB32)
                    .scaled(reference.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    button->SetGlyph(glyph);
    connect(
        button, &QToolButton::clicked, this, [this, index] { ShowPage(TabUserDefined, index); });
    entry->ToolButton = button;

    form->OnShowRelatedInfo
        = [this](QObject *, TRelInfoData *request) { ShowRelatedInfo(request); };
    m_pages.push_back(std::move(entry));
    ArrangeToolButtons();
    return index;
}

int TMainWindow::AddPage(const QString &kind, const TZubMultiSprache &caption, bool fromStructure,
    const QImage &icon, const QString &key1, const QString &key2, const QString &sequenceNo,
    const QString &language)
{
    TZubViewerForm *form = nullptr;
    QImage glyph = icon;
    if (kind == u"K"_s || kind == u"D"_s || kind == u"E"_s) {
        TCatalogPageRequest request;
        request.Kind = PageKindOf(kind);
        request.Key1 = key1;
        request.Key2 = key2;
        request.Key3 = sequenceNo;
        request.Language = language;
        request.FromStructure = fromStructure;
        if (Config() != nullptr) {
            const bool schematics = SchematicsAvailable(Config()->GetDatabaseVersion());
            request.PartsList
                = ReadPartsListPageSettings(*Config(), IsOrderingEnabled(), schematics);
            request.UpdateMarks = UpdateMarksShown(*Config());
            request.HideEmptyDocuNodes
                = Config()->ReadBool(u"DATABASE\\Doku\\HideEmptyDocuNodes"_s, false);
            if (kind == u"D"_s && request.Language.isEmpty())
                request.Language = Config()->GetDokuSprache();
            if (kind == u"K"_s) {
                if (QAction *preview = MenuItem(u"menuAutoPreview"_s)) {
                    preview->setVisible(request.PartsList.SheetPreview);
                    preview->setChecked(request.PartsList.AutoPreview);
                }
            }
        }
        form = CreateStructurePage(request, this);
    } else if (kind == u"P"_s) {
        auto *pluginPage = new TFormViewerFormFromDLL(Plugins(), this);
        pluginPage->Bind(key1.toInt(), key2.toInt(), false);
        form = pluginPage;
    } else {
        return -1;
    }
    if (form == nullptr)
        return -1;
    TranslateComponent(form);
    if (!m_imageSmallLogo->pixmap().isNull())
        form->SetLogo(m_imageSmallLogo->pixmap().toImage());
    HookPageEvents(form);
    const int index
        = AddPageEntry(form, caption, fromStructure, glyph, kind, { key1, key2, sequenceNo });
    if (kind == u"P"_s) {
        // the plug-in's page picture is the button's
        QImage picture;
        form->GetPageIcon(picture);
        if (!picture.isNull())
            m_pages[size_t(index)]->ToolButton->SetGlyph(picture);
    }
    return index;
}

void TMainWindow::HookPageEvents(TZubViewerForm *form)
{
    // a parts list marks the entry of the search hit shown last
    if (auto *catalog = dynamic_cast<IZubCatalogLinkPage *>(form)) {
        catalog->SetRowMarker([this](const QString &assembly, const QString &version,
                                  const QString &row) {
            return !m_markedHit.isEmpty() && m_markedHit == QStringList { assembly, version, row };
        });
    }
    // the schematic search searches below the schematic shown last
    if (auto *schematics = dynamic_cast<IZubSchematicLinkPage *>(form)) {
        schematics->SetPositionHandler(
            [this](const QString &node, const QString &version, const QString &entry) {
                if (m_searchPage != nullptr)
                    m_searchPage->SetEDocuScope(node, version, entry);
            });
    }
}

void TMainWindow::MarkSearchHit(const QString &assembly, const QString &version, const QString &row)
{
    m_markedHit = QStringList { assembly, version, row };
    for (const auto &entry : m_pages) {
        if (auto *page
            = entry->Form ? dynamic_cast<IZubCatalogLinkPage *>(entry->Form.data()) : nullptr)
            page->RefreshRowMarks();
    }
}

void TMainWindow::ClearPages()
{
    for (const auto &page : m_pages) {
        try {
            if (page->Form) {
                page->Form->EmbedInto(nullptr);
                delete page->Form.data();
            }
            delete page->MenuItem.data();
            delete page->Host.data();
        } catch (const std::exception &e) {
            qCWarning(lcApp).noquote() << "a page did not close cleanly:" << GetExceptionMessage(e);
        }
    }
    m_pages.clear();
    if (m_currentPage >= 0)
        m_currentPage = -1;
}

void TMainWindow::ShowStructureLevel(const QString &node, const QString &version)
{
    ClearPages();
    if (Dbs() == nullptr)
        return;
    const std::vector<TStructurePageEntry> entries
        = ReadStructureLevel(*Dbs(), Plugins(), { node, version });
    for (const TStructurePageEntry &entry : entries) {
        const QImage icon = LoadStructureIcon(VisObject(), Dbs(), entry.Icon);
        AddPage(entry.Kind, entry.Caption, true, icon, entry.KVari, entry.KVer, entry.KLfdnr,
            QString());
    }
    ArrangeToolButtons();
    TellSearchPageScopes();
}

void TMainWindow::TellSearchPageScopes()
{
    TSearchScopes scopes;
    const auto only = [this](const QString &kind) -> const TUserWindowListType * {
        const TUserWindowListType *found = nullptr;
        for (const auto &page : m_pages) {
            if (page->Kind != kind)
                continue;
            if (found != nullptr)
                return nullptr;
            found = page.get();
        }
        return found;
    };
    if (const TUserWindowListType *catalog = only(u"K"_s)) {
        scopes.CatalogRoot = catalog->Key1;
        scopes.CatalogRootVersion = catalog->Key2;
    } else {
        scopes.CatalogRoot = u"0"_s;
    }
    scopes.WholeCatalog = PageCount(u"K"_s) < 2;
    if (const TUserWindowListType *docu = only(u"D"_s)) {
        scopes.DocuNode = docu->Key1;
        scopes.DocuVersion = docu->Key2;
        scopes.DocuEntry = docu->Key3;
    }
    scopes.SingleDocu = PageCount(u"D"_s) < 2;
    if (const TUserWindowListType *schematic = only(u"E"_s)) {
        scopes.SchematicNode = schematic->Key1;
        scopes.SchematicVersion = schematic->Key2;
        scopes.SchematicEntry = schematic->Key3;
    }
    scopes.SingleSchematic = PageCount(u"E"_s) < 2;
    m_searchScopes = scopes;
    if (m_searchPage != nullptr) {
        m_searchPage->SetCatalogRoot(
            scopes.CatalogRoot, scopes.CatalogRootVersion, scopes.WholeCatalog);
        m_searchPage->SetDocuRoot(
            scopes.DocuNode, scopes.DocuVersion, scopes.DocuEntry, scopes.SingleDocu);
        m_searchPage->SetEDocuRoot(scopes.SchematicNode, scopes.SchematicVersion,
            scopes.SchematicEntry, scopes.SingleSchematic);
    }
}

bool TMainWindow::ShowMainSelection()
{
    const int tab = CurrentTab();
    m_ready = false;
    ShowBackground(true);
    bool chosen = false;
    try {
        TStructureNode root { u"0"_s, QString() };
        if (Dbs() != nullptr && Dbs()->IsConnected())
            root = GetCommonStructureRoot(*Dbs());
        QString node;
        QString version;
        TAPIPluginManager *plugins = Plugins();
        if (plugins != nullptr && plugins->HasMainSelectionStart()) {
            bool choice = m_mainSelectionActive;
            chosen = plugins->GetMainSelectionStart(root.Node, root.Version, choice, node, version);
            m_mainSelectionActive = choice;
        } else if (const auto &dialog = MainWindowFactories().mainSelection;
                   IsRegistered(dialog, lcApp, "the main selection dialogue")) {
            bool skippable = false;
            chosen = dialog(this, root.Node, root.Version, node, version, skippable);
            m_mainSelectionActive = !skippable;
        } else if (Dbs() != nullptr && Dbs()->IsConnected()) {
            // nobody to ask: the first node there is to choose
            const std::vector<TStructureNode> nodes = ChoosableStructureNodes(
                root,
                [this](const TStructureNode &at, TZubRecords &rows) {
                    ReadStructureEntries(*Dbs(), at, rows);
                },
                2);
            chosen = !nodes.empty();
            if (chosen) {
                node = nodes.front().Node;
                version = nodes.front().Version;
            }
            m_mainSelectionActive = nodes.size() > 1;
        }
        if (chosen) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                ShowStructureLevel(node, version);
            } catch (...) {
                QGuiApplication::restoreOverrideCursor();
                throw;
            }
            QGuiApplication::restoreOverrideCursor();
            ForgetSearchesConfigured();
            update();
            ClearHistory();
        }
    } catch (const std::exception &e) {
        ShowErrorOrTrace(GetExceptionMessage(e));
        chosen = false;
    }
    if (!UsesMainSelection()) {
        m_btnHauptauswahl->setVisible(false);
        if (QAction *item = MenuItem(u"menuHauptauswahl"_s))
            item->setVisible(false);
        m_sep1->setVisible(false);
    }
    ShowBackground(false);
    m_ready = true;
    ShowPage(tab, 0);
    return chosen;
}

void TMainWindow::ShowRelatedInfo(TRelInfoData *request)
{
    if (request == nullptr)
        return;
    if (request->Key(RelInfoRootKey).isEmpty() && Config() != nullptr) {
        QString assembly;
        QString version;
        if (HasStructureRoots()) {
            if (PageCount(u"K"_s) == 1) {
                for (const auto &page : m_pages) {
                    if (page->Kind == u"K"_s) {
                        assembly = page->Key1;
                        version = page->Key2;
                    }
                }
            }
        } else {
            ConfiguredRootAssembly(*Config(), assembly, version);
        }
        request->SetKey(RelInfoRootKey, assembly);
        request->SetKey(RelInfoRootVersionKey, version);
    }
    auto *window = dynamic_cast<IZubRelatedInfoWindow *>(m_relatedInfo.data());
    if (window == nullptr) {
        qCDebug(lcApp) << "no related-information window to show the request";
        return;
    }
    if (m_relatedInfo->isVisible())
        window->RefreshRelatedInfo(*request);
    else
        window->ShowRelatedInfoFor(*request);
}
