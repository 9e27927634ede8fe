/*
 * Drives the load of a 3D model and keeps the drawing's links tied to its nodes. LoadFromFile puts
 * the gear into the queue of its class and StartLoad opens the model; then either the poll timer
 * or a blocking wait calls PollLoad until the model reports that it has loaded or failed.
 * AfterLoad and LoadFailed end the load and take the gear out of the queue. Picks, marking and
 * visibility all work through m_binder, m_currentObject and m_currentLink, which refer to nodes
 * and link indices and so have to be cleared together with the model or the links.
 */
#include "viewers/3d/widgets/zub_xvl_gear.h"

#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/zub_hotspot_files.h"

#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <map>

using namespace Qt::StringLiterals;

namespace
{

// Every capability but the animations, the pan window, the extended
// properties and 0x2000 (hexadecimal 5F9F).
constexpr quint16 kXvlCapabilities = 0x5F9F;

} // namespace

TQKXvlGearBase::TQKXvlGearBase(QWidget *parent, TGearClass gearClass)
    : TQKImageView(parent)
    , m_gearClass(gearClass)
    , m_pollTimer(new QTimer(this))
{
    m_capabilities = kXvlCapabilities;
    SetOverlayTop(30);
    PrepareBinder();
    m_pollTimer->setInterval(20);
    // The timer runs for asynchronous loads only; a blocking load has its time limit in WaitUntil.
    // m_loading is tested after PollLoad, so a model that finishes in the very last tick counts as
    // loaded, not as timed out.
    connect(m_pollTimer, &QTimer::timeout, this, [this] {
        PollLoad();
        if (m_loading && m_loadDeadline.hasExpired())
            LoadFailed(-1, TranslateW(u"!!Zeitüberschreitung beim Laden des Modells"_s));
    });
}

// During destruction a virtual call reaches this class's own ModelReleased, so a derived gear has
// to drop what it holds on the model in its own destructor.
TQKXvlGearBase::~TQKXvlGearBase()
{
    UnloadPlayer();
}

T3DLoadQueue &TQKXvlGearBase::LoadQueue(TGearClass gearClass)
{
    // A queue comes into being at the first use of its class. Adding entries to a std::map does
    // not move the others, so callers may keep the reference while events run.
    static std::map<TGearClass, T3DLoadQueue> queues;
    return queues[gearClass];
}

int TQKXvlGearBase::ViewerKindOf(TGearClass gearClass)
{
    switch (gearClass) {
    case TGearClass::NewJT:
    case TGearClass::JT:
        return vkJt;
    case TGearClass::IsoView:
    case TGearClass::Cgm:
        return vkCgm;
    case TGearClass::Via3D:
        return vk3DVia;
    default:
        return vkXvl;
    }
}

// The rules follow from the gear class alone, but the link source is asked for at each call, which
// is why StartLoad calls this again before it resets the binder.
void TQKXvlGearBase::PrepareBinder()
{
    m_binder.SetLinkSource(LinkSource());
    switch (m_gearClass) {
    case TGearClass::XvlIE:
        m_binder.SetRules(TGroupListRule::SingleOnlyWithTopLevel, TLinkBindRule::KeyAndPath);
        break;
    case TGearClass::NewJT:
    case TGearClass::JT:
        m_binder.SetRules(TGroupListRule::JtPartTree, TLinkBindRule::KeyAndPath);
        break;
    case TGearClass::IsoView:
    case TGearClass::Cgm:
        m_binder.SetRules(TGroupListRule::EveryGroup, TLinkBindRule::ValueName);
        break;
    default:
        m_binder.SetRules(TGroupListRule::EveryGroup, TLinkBindRule::LastPathName);
        break;
    }
}

// --- loading ----------------------------------------------------------------------

void TQKXvlGearBase::LoadFromFile(const QString &fileName)
{
    m_capabilities &= ~(capAnimations | capProcessAnimations);
    m_animationAtStart = true;
    // An empty name unloads even in the middle of a load, because it is tested first; any other
    // name is ignored while a load runs, and m_fileName keeps the file being loaded.
    if (fileName.isEmpty()) {
        UnloadPlayer();
        return;
    }
    if (m_loading)
        return;
    m_fileName = fileName;
    // When Add returns false the start is left to the queue, which reaches StartLoad through
    // I3DQueuedLoad. Until then m_loading stays false.
    if (LoadQueue(m_gearClass).Add(this))
        StartLoad();
}

void TQKXvlGearBase::StartLoad()
{
    T3DLoadQueue &queue = LoadQueue(m_gearClass);
    // ModelReleased needs the old model still alive. The members cleared below point into that
    // model and must not outlive this function's reset.
    if (m_model)
        ModelReleased();
    m_model.reset();
    PrepareBinder();
    m_binder.Reset();
    m_currentObject = nullptr;
    m_currentLink = -1;
    m_markedBindings.clear();
    m_loadError = 0;
    const int kind = ViewerKindOf(m_gearClass);
    if (!Has3DModelProvider(kind)) {
        queue.Remove(this, true);
        ShowMissingViewerInfo(MissingViewerName(m_gearClass), QString(), false, QString());
        return;
    }
    m_model = OpenModel(kind, m_fileName);
    if (!m_model) {
        // Set just for LoadFailed, which emits Loaded only if a load was running; without it an
        // asynchronous caller would never hear about a file that cannot be opened.
        m_loading = true;
        LoadFailed(-1, TranslateW(u"!!Die Datei kann nicht geöffnet werden."_s));
        return;
    }
    m_loading = true;
    // The time limit starts here, so time spent waiting in the queue does not count.
    m_loadDeadline = QDeadlineTimer(queue.Timeout());
    if (AsyncLoading()) {
        m_pollTimer->start();
        return;
    }
    // The wait handles pending events, and one of them may delete this gear. The guarded pointer
    // ends the wait in that case and keeps the code after it from touching members.
    QPointer<TQKXvlGearBase> self(this);
    const bool finished = queue.WaitUntil(
        [self] { return !self || !self->m_loading; }, [self] { self->WaitStep(); });
    if (self && !finished)
        LoadFailed(-1, TranslateW(u"!!Zeitüberschreitung beim Laden des Modells"_s));
}

std::unique_ptr<I3DModel> TQKXvlGearBase::OpenModel(int viewerKind, const QString &fileName)
{
    return Open3DModel(viewerKind, fileName);
}

void TQKXvlGearBase::WaitStep()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    PollLoad();
    // No pause once the load has ended, so the waiting caller goes on at once.
    if (m_loading)
        QThread::msleep(2);
}

void TQKXvlGearBase::PollLoad()
{
    // Handling events can end the load or drop the model before this is reached; the call then
    // does nothing.
    if (!m_loading || !m_model)
        return;
    switch (m_model->LoadState()) {
    case T3DLoadState::Loading:
        return;
    case T3DLoadState::Loaded:
        AfterLoad();
        return;
    case T3DLoadState::Failed:
        // The empty reason makes LoadFailed build its message from the error number.
        LoadFailed(m_model->LoadError(), QString());
        return;
    }
}

// The derived gear sets itself up in ModelLoaded before the queue is told that this load is over.
// Loaded comes last, so its receivers find a finished state; a blocking load emits nothing, since
// its caller simply gets control back.
void TQKXvlGearBase::AfterLoad()
{
    m_pollTimer->stop();
    m_loading = false;
    ModelLoaded();
    LoadQueue(m_gearClass).Remove(this, true);
    if (AsyncLoading())
        Q_EMIT Loaded();
}

void TQKXvlGearBase::LoadFailed(int error, const QString &reason)
{
    m_pollTimer->stop();
    LoadQueue(m_gearClass).Remove(this, true);
    // A failure reported with number 0 is stored as -1, because HasDocument and AddLink read 0 as
    // no error.
    m_loadError = error == 0 ? -1 : error;
    const QString detail
        = reason.isEmpty() ? WideFormat(TranslateW(u"!!Fehlercode %d"_s), { error }) : reason;
    ShowInfoText(TranslateW(u"!!Fehler beim Laden:"_s) + u' ' + detail.toHtmlEscaped());
    m_capabilities = capOwnToolbar;
    const bool wasLoading = m_loading;
    m_loading = false;
    if (wasLoading && AsyncLoading())
        Q_EMIT Loaded();
}

bool TQKXvlGearBase::WaitAllLoaded()
{
    T3DLoadQueue &queue = LoadQueue(m_gearClass);
    if (queue.IsEmpty())
        return true;
    // Both functions use the static queue and not the gear. Handling events here lets the poll
    // timers of other loading gears run, and they are what empties the queue.
    return queue.WaitUntil([&queue] { return queue.IsEmpty(); },
        [] {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(2);
        });
}

// The node pointers go before the model that owns the nodes. ModelReleased still finds the model
// here, but the current object and the bindings are already cleared, unlike in StartLoad.
void TQKXvlGearBase::UnloadPlayer()
{
    m_pollTimer->stop();
    LoadQueue(m_gearClass).Remove(this, false);
    m_loading = false;
    m_currentObject = nullptr;
    m_currentLink = -1;
    m_markedBindings.clear();
    m_binder.Reset();
    if (m_model)
        ModelReleased();
    m_model.reset();
}

void TQKXvlGearBase::GetFileName(QString &fileName)
{
    fileName = m_fileName;
}

int TQKXvlGearBase::GetZoom()
{
    return 100;
}

// Detail windows need the viewer's own window: none here.
bool TQKXvlGearBase::GetDetailWindowVisible()
{
    return false;
}

void TQKXvlGearBase::SetDetailWindowVisible(bool) { }

void TQKXvlGearBase::SetAsyncLoading(bool value)
{
    m_asyncLoading = value;
}

bool TQKXvlGearBase::HasDocument()
{
    // The error test matters after a time-out: the model is still held then and could report
    // Loaded later.
    return m_model && m_loadError == 0 && m_model->LoadState() == T3DLoadState::Loaded;
}

// --- links ------------------------------------------------------------------------

TGearLink *TQKXvlGearBase::LinkOfBinding(const T3DLinkBinding *binding) const
{
    return binding ? GetLink(binding->Link) : nullptr;
}

TGearLink *TQKXvlGearBase::SetCurrentLinkOf(I3DNode *node)
{
    // Only a binding of exactly this node counts; callers look for the bound ancestor first.
    const T3DLinkBinding *binding = m_binder.FindBinding(node);
    m_currentLink = binding ? binding->Link : -1;
    return LinkOfBinding(binding);
}

void TQKXvlGearBase::ClearLinks()
{
    // Bindings store link indices, so they have to go together with the links they count.
    m_binder.ClearBindings();
    m_markedBindings.clear();
    m_currentLink = -1;
    TQKImageView::ClearLinks();
}

int TQKXvlGearBase::AddLink(int left, int top, int right, int bottom, const QString &key,
    const QString &textVer, const QString &hintText, bool hintIsHtml, const QString &kind,
    const QString &extInfo, const QColor &linkColor, TLinkStyle linkStyle,
    const QColor &markedColor, TLinkStyle markedStyle)
{
    if (!m_model || m_loadError != 0)
        return 0;
    // The base class stores the link first, as its index is what the binding refers to.
    const int index = TQKImageView::AddLink(left, top, right, bottom, key, textVer, hintText,
        hintIsHtml, kind, extInfo, linkColor, linkStyle, markedColor, markedStyle);
    QString path;
    QString value;
    SelectionPath(extInfo, path);
    SelectionValue(extInfo, value);
    m_binder.AddLink(*m_model, index, key, extInfo, path, value);
    return index;
}

void TQKXvlGearBase::MarkLinks(const QString &key)
{
    MarkLinksInList({ key }, Qt::CaseSensitive);
}

void TQKXvlGearBase::MarkLinksInList(const QStringList &keys, Qt::CaseSensitivity cs)
{
    // ShellPicked sets the flag while it emits LinkClick, so a receiver that marks the clicked
    // link's key does not replace the picked selection.
    if (m_markingInProgress || MarkingMatches(keys, cs))
        return;
    TQKImageView::MarkLinksInList(keys, cs);
    if (!m_model)
        return;
    m_currentLink = -1;
    m_markedBindings = m_binder.BindingsOfKeys(keys, cs);
    WaitAllLoaded();
    m_currentObject = nullptr;
    m_currentPath.clear();
    m_model->ClearSelection();
    // Each bound object gets selected; the last one stays the current object, on which hiding and
    // unhiding work.
    for (const T3DLinkBinding &binding : m_markedBindings) {
        m_currentObject = binding.Object;
        m_model->Select(binding.Object, QString());
    }
}

TGearLink *TQKXvlGearBase::LinkAtCursor()
{
    return m_currentLink >= 0 ? GetLink(m_currentLink) : nullptr;
}

void TQKXvlGearBase::ReadHotspotSources(THotSpotLinksArray &table)
{
    table.Clear();
    if (!m_model)
        return;
    const QList<T3DHotspotSource> rows = m_binder.HotspotSources(*m_model);
    for (const T3DHotspotSource &row : rows) {
        // A group has no rectangle, so its position fills all four coordinates: position 7 gives
        // 7, 7, 7, 7.
        const QString position = QString::number(row.Position);
        table.AddXmlRow(
            row.Key, QString(), row.ExtInfo, u"N"_s, position, position, position, position);
    }
}

// --- picking ----------------------------------------------------------------------

void TQKXvlGearBase::ShellOver(I3DNode *node)
{
    // The mouse is usually over a shell while links are bound to groups, hence the climb to the
    // bound ancestor. The selection stays as it is.
    SetCurrentLinkOf(m_binder.BoundAncestor(node));
}

void TQKXvlGearBase::ShellOut()
{
    m_currentLink = -1;
}

void TQKXvlGearBase::ShellPicked(I3DNode *node)
{
    if (!m_model || !node)
        return;
    m_markedBindings.clear();
    UnmarkAllLinks();
    m_currentObject = node;
    // Has to be read before ClearSelection below.
    m_currentPath = m_model->SelectionPath();

    // the path ends at the picked object
    QStringList names = SplitObjectPath(m_currentPath);
    // With the path A, B, C and a picked node named B, C is dropped and A, B remains. If the name
    // is nowhere in the path, the path stays unchanged.
    if (!node->Name().isEmpty()) {
        while (!names.isEmpty() && names.last() != node->Name())
            names.removeLast();
        if (!names.isEmpty())
            m_currentPath = names.join(u'\n');
    }
    // an unnamed object stands for the first named one above it
    names = SplitObjectPath(m_currentPath);
    const QString last = names.isEmpty() ? QString() : names.last();
    while (m_currentObject && m_currentObject->Name().isEmpty()) {
        const QList<I3DNode *> parents = m_currentObject->Parents();
        if (parents.isEmpty()) {
            break;
        }
        if (!m_currentObject->IsGroup()) {
            m_currentObject = parents.first();
            if (m_currentObject->Name() == last)
                break;
            continue;
        }
        // A group can have several parents; the one named like the end of the path is taken,
        // otherwise the last.
        I3DNode *next = parents.last();
        for (I3DNode *parent : parents) {
            if (parent->Name() == last) {
                next = parent;
                break;
            }
        }
        m_currentObject = next;
    }

    m_model->ClearSelection();
    if (GetViewOptions() & voSelectAssemblies) {
        QString path = m_currentPath;
        if (I3DNode *found = m_binder.FindBoundObject(m_currentObject, path)) {
            // The found object's name completes the path: A, B and a found C give A, B, C, and an
            // empty path becomes just C, without a leading separator.
            if (!path.endsWith(found->Name()))
                path += (path.isEmpty() ? QString() : u"\n"_s) + found->Name();
            m_currentPath = path;
            m_currentObject = found;
            m_model->Select(found, path);
        } else {
            m_model->Select(m_currentObject, QString());
        }
    } else {
        m_model->Select(m_currentObject, m_currentPath);
    }

    // LinkClick is emitted even when no bound object is found, then with a null link.
    m_markingInProgress = true;
    QString path = m_currentPath;
    TGearLink *link = nullptr;
    if (I3DNode *found = m_binder.FindBoundObject(m_currentObject, path))
        link = SetCurrentLinkOf(found);
    Q_EMIT LinkClick(link);
    m_markingInProgress = false;
}

// --- visibility -------------------------------------------------------------------

bool TQKXvlGearBase::GetPartVisible(const QString &key)
{
    TGearLink *link = FindLink(key);
    if (!link)
        return true;
    // Bindings know a link only by its index, so the pointer is turned back into one. An unknown
    // key or a link without a binding counts as visible.
    const int index = [&] {
        for (int i = 0; i < GetLinkCount(); ++i) {
            if (GetLink(i) == link)
                return i;
        }
        return -1;
    }();
    for (const T3DLinkBinding &binding : m_binder.Bindings()) {
        if (binding.Link == index)
            return binding.Object->Visible();
    }
    return true;
}

void TQKXvlGearBase::SetPartVisible(const QString &key, bool visible)
{
    if (!m_model)
        return;
    // The binder resolves the key itself, and every group it returns is switched, whereas
    // GetPartVisible reads the first binding only.
    const QList<I3DNode *> groups = m_binder.GroupsOfKey(*m_model, key);
    for (I3DNode *group : groups)
        group->SetVisible(visible);
}

bool TQKXvlGearBase::HideSelectedParts()
{
    // m_currentObject is kept, so UnhideSelectedParts can bring the same object back. The result
    // is true even if there was nothing to hide.
    if (m_model && m_currentObject)
        m_currentObject->SetVisible(false);
    return true;
}

void TQKXvlGearBase::UnhideSelectedParts()
{
    if (!m_model || !m_currentObject)
        return;
    m_currentObject->SetVisible(true);
    m_model->Select(m_currentObject, QString());
}

void TQKXvlGearBase::ShowAllParts()
{
    if (m_model)
        m_model->SetAllVisible(true);
}

// --- no pictures: the model is not drawn on this platform ---------------------------

void TQKXvlGearBase::ShowPanWindow(QWidget *) { }

void TQKXvlGearBase::HidePanWindow() { }

void TQKXvlGearBase::ExportImage(const QString &, int) { }

void TQKXvlGearBase::CopyToClipboard() { }

#include "moc_zub_xvl_gear.cpp"
