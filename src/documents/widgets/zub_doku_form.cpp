/*
 * Shares among the document views how a file and its key are taken, how printing is permitted, how
 * server addresses are obtained and how tool buttons are lent to a host window. LoadFile stores
 * the key that GetServerUrl and ClearServedFromBrowserCache use later, so for enciphered documents
 * it has to run first. DockToolButtons does nothing until the subclass has called TakeOwnToolBar.
 */
#include "documents/widgets/zub_doku_form.h"

#include "documents/zub_doku_http_server.h"
#include "documents/zub_doku_link_target.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "database/zub_dbs_table_tools.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "plugins/zub_plugin_manager.h"

#include <QAction>
#include <QFileInfo>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace
{

TZubDokuForm::TKeySource &KeySource()
{
    // One source for all forms, created on first use; while it is empty, LoadFile falls back to
    // the database password.
    static TZubDokuForm::TKeySource source;
    return source;
}

} // namespace

TZubDokuForm::TZubDokuForm(QWidget *owner)
    : TZubForm(owner)
{
}

TZubDokuForm::~TZubDokuForm() = default;

void TZubDokuForm::SetDocumentKeySource(TKeySource source)
{
    KeySource() = std::move(source);
}

bool TZubDokuForm::SetPrintEnabled(bool enabled)
{
    m_printEnabled = enabled;
    return m_printEnabled;
}

void TZubDokuForm::SetToolBarVisible(bool visible)
{
    if (m_ownToolBar)
        m_ownToolBar->setVisible(visible);
}

bool TZubDokuForm::GetCurrentPosition(QString &position)
{
    position.clear();
    return false;
}

bool TZubDokuForm::IsNearerPosition(const QString &a, const QString &c, const QString &d)
{
    // With the current position 12, an entry at 10 beats a candidate at 5 (distance 2 against 7)
    // and one at 20, which lies behind the position. An entry at 13 loses, and equal distances
    // give false.
    const qint64 entry = a.trimmed().toLongLong();
    const qint64 candidate = c.trimmed().toLongLong();
    const qint64 current = d.trimmed().toLongLong();
    return current >= entry && (current < candidate || current - entry < current - candidate);
}

bool TZubDokuForm::LoadFile(const QString &fileName)
{
    // Cleared first so that no key of an earlier file survives. SetEncrypted has to come before
    // this call, as the key is fetched only here.
    m_documentKey.clear();
    if (m_encrypted) {
        if (KeySource()) {
            m_documentKey = KeySource()(*this);
        } else {
            try {
                if (TZubDbsBase *database = GetDbs())
                    m_documentKey = GetH2DatabasePassword(*database);
            } catch (const QKException &) {
                m_documentKey.clear(); // no database: documents stay as stored
            }
        }
    }
    const bool exists = !fileName.isEmpty() && QFileInfo(fileName).isFile();
    m_fileName = exists ? fileName : QString();
    return exists;
}

QString TZubDokuForm::DocumentFolder()
{
    try {
        if (TZubConfig *config = GetConfig())
            return NormalizePath(StoredPathToNative(config->GetPdfPath()));
    } catch (const QKException &) {
        // no configuration: no document folder
    }
    return {};
}

QString TZubDokuForm::GetServerUrl(const QString &fileName)
{
    const QString key = GetDocumentKey();
    const QString url = GetDokuServerUrl(fileName, key, IsPrintAllowed() ? 1 : 0);
    // Looked up after the address was requested, so that a server started by that request is found
    // too.
    if (TFormZubDokuHttpServer *server = RunningDokuServer())
        server->AddDocumentFolder(DocumentFolder());
    return url;
}

bool TZubDokuForm::IsPrintAllowed()
{
    TZubConfig *config = nullptr;
    try {
        config = GetConfig();
    } catch (const QKException &) {
        config = nullptr;
    }
    // The order decides: authoring mode overrides a plug-in's refusal, and the refusal overrides
    // the setting. Without a configuration and without a refusal, printing is allowed.
    if (config && config->IsAuthoringMode())
        return true;
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (!plugins)
        plugins = GetGlobalApiPluginManager();
    if (plugins && !plugins->AllowDocumentPrint())
        return false;
    return !config || config->ReadBool(u"DATABASE\\Doku\\EnableDokuPrint"_s, true);
}

void TZubDokuForm::ClearServedFromBrowserCache()
{
    const QString key = GetDocumentKey();
    if (key.isEmpty())
        return;
    GetDokuServer(key, 1).ClearBrowserCache();
}

void TZubDokuForm::TakeOwnToolBar()
{
    const QList<QToolBar *> bars = findChildren<QToolBar *>();
    m_ownToolBar = bars.isEmpty() ? nullptr : bars.constLast();
    m_toolActions = m_ownToolBar ? m_ownToolBar->actions() : QList<QAction *>();
    m_buttonsAtHome = true;
}

void TZubDokuForm::DockToolButtons(QToolBar *host, QAction *after)
{
    if (!m_ownToolBar || host == m_hostToolBar)
        return;
    // A hidden bar that still holds its buttons keeps them out of the host. Docking hides the bar
    // as well, so m_buttonsAtHome is tested too; otherwise a move from one host to another would
    // stop here.
    if (m_buttonsAtHome && m_ownToolBar->isHidden() && host)
        return;
    if (m_hostToolBar) {
        for (QAction *action : std::as_const(m_toolActions))
            m_hostToolBar->removeAction(action);
    }
    if (host) {
        const QList<QAction *> hostActions = host->actions();
        const qsizetype at = after ? hostActions.indexOf(after) : -1;
        // Inserting each action before the same neighbour keeps their order: host A, B with after
        // = A and own X, Y gives A, X, Y, B. If after is null or not in the host, before is null
        // and the actions go to the end.
        QAction *before = at >= 0 ? hostActions.value(at + 1) : nullptr;
        for (QAction *action : std::as_const(m_toolActions)) {
            m_ownToolBar->removeAction(action);
            host->insertAction(before, action);
        }
        m_ownToolBar->hide();
        m_buttonsAtHome = false;
    } else {
        m_ownToolBar->addActions(m_toolActions);
        m_ownToolBar->show();
        m_buttonsAtHome = true;
    }
    m_hostToolBar = host;
}

bool TZubDokuForm::OpenLinkedDocument(const QString &target)
{
    QString language;
    try {
        GetDokuLanguage(language);
    } catch (const QKException &) {
        language.clear();
    }
    TZubDbsBase *database = nullptr;
    try {
        database = GetDbs();
    } catch (const QKException &) {
        database = nullptr;
    }
    const TFormZubDokuHttpServer *server = RunningDokuServer();
    // A missing server gives an empty token and a missing database an empty row list; the target
    // is tried all the same.
    return OpenLinkedDokuTarget(target, language, DocumentFolder(),
        server ? server->Token() : QString(), [database](const QString &file) {
            return database ? ReadDokuRowsByFile(*database, file) : QList<TDokuFileRow>();
        });
}

bool OpenDokuExternal(const QString &fileName)
{
    return OpenDokuFileExternal(nullptr, fileName);
}

#include "moc_zub_doku_form.cpp"
