/*
 * Draws the substitution chain of a parts-list entry or material as a clickable graph, and passes
 * parts picked there on to the basket. The page supplies the keys and display options; the form
 * loads the chain that fits them, lets the graph object lay it out, and paints it into an
 * off-screen bitmap that the paint box copies to the screen. Mouse events travel the other way,
 * from the paint box through the form to the graph, which calls back for basket and anchor clicks.
 * Layout, bitmap size and painting depend on each other, so ShowSubstitution has to run them in
 * that order.
 */
#include "relatedinfo/widgets/zub_related_info_subst_form.h"

#include "relatedinfo/widgets/zub_subst_anz.h"
#include "relatedinfo/zub_related_info_registry.h"

#include "authoring/zub_substitution_records.h"
#include "authoring/zub_substitution_sets.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_records.h"
#include "search/zub_subst_search.h"
#include "ui/widgets/zub_flyer.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

constexpr int SubstPageHelpContext = 8203;
constexpr int SubstOrderHelpContext = 5030;
// Each mouse move restarts the wait, so the pointer has to rest this long over a spot before its
// hint appears.
constexpr int HintDelayMs = 200;

// The small tolerance absorbs floating-point rounding: 5.0999999995 still counts as 5.1, while
// 5.09 does not.
bool FromVersion51(TZubConfig &config)
{
    return config.GetDatabaseVersion() >= 5.1 - 1e-9;
}

} // namespace

// --- the page ------------------------------------------------------------------------------

TRelatedInfoSubst::TRelatedInfoSubst(TZubForm *owner)
    : TRelatedInfoBaseExe(owner)
{
    DetailFormClass = [](TRelatedInfoBase *page) { return new TRelatedInfoSubstForm(page); };
    HelpContext = SubstPageHelpContext;
}

TRelatedInfoSubst::~TRelatedInfoSubst() = default;

// Takes over the display options alone, not the keys. A null source or a page of another class
// fails the cast and changes nothing.
void TRelatedInfoSubst::Assign(TRelatedInfoBase *source)
{
    if (auto *other = qobject_cast<TRelatedInfoSubst *>(source))
        Options.Assign(&other->Options);
}

void TRelatedInfoSubst::LoadSettings(const QString &pageKey)
{
    TRelatedInfoBaseExe::LoadSettings(pageKey);
    Options.Load(*GetConfig(), pageKey);
}

void TRelatedInfoSubst::SaveSettings(const QString &pageKey)
{
    TRelatedInfoBaseExe::SaveSettings(pageKey);
    Options.Save(*GetConfig(), pageKey);
}

bool TRelatedInfoSubst::IsAvailable()
{
    return FromVersion51(*GetConfig());
}

// The version is tested before the database is touched, so an older catalogue is never asked for
// chains. A missing, failing or unconnected database counts as having no data, not as an error.
bool TRelatedInfoSubst::HasData()
{
    if (!FromVersion51(*GetConfig()))
        return false;
    TZubDbsBase *database = nullptr;
    try {
        database = GetDbs();
    } catch (const QKException &) {
        return false; // no catalogue open: no chain
    }
    if (database == nullptr || !database->IsConnected())
        return false;
    return HasSubstitution(*database, PartsListKey.KVari(), PartsListKey.KVer(),
        PartsListKey.KLfdnr(), PartsListKey.KMatnr(), PartsListKey.KMver());
}

// Reports the size of the graph as last laid out, which is 0 by 0 after Clear or for a page
// without data. Without a substitution form the base class decides.
void TRelatedInfoSubst::GetMinimumSize(QRect &rect)
{
    auto *form = qobject_cast<TRelatedInfoSubstForm *>(DetailForm());
    if (form == nullptr) {
        TRelatedInfoBaseExe::GetMinimumSize(rect);
        return;
    }
    rect = QRect(0, 0, form->GraphWidth(), form->GraphHeight());
}

// --- the paint box -------------------------------------------------------------------------

TSubstPaintBox::TSubstPaintBox(QWidget *parent)
    : QWidget(parent)
{
    // Qt no longer clears the background before a paint event, so OnPaint has to cover the whole
    // box; the form's bitmap has the size of the panel the box fills.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is held, and hovering would bring
    // up no hint.
    setMouseTracking(true);
}

void TSubstPaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (OnPaint)
        OnPaint(painter);
}

void TSubstPaintBox::mousePressEvent(QMouseEvent *event)
{
    if (OnMouseDown)
        OnMouseDown(event);
}

void TSubstPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove)
        OnMouseMove(event);
}

void TSubstPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Nothing may follow this call: the handler can end in the form being freed, and this box with
    // it.
    if (OnMouseUp)
        OnMouseUp(event);
}

// --- the form ------------------------------------------------------------------------------

TRelatedInfoSubstForm::TRelatedInfoSubstForm(TRelatedInfoBase *page)
    : TRelatedInfoBaseFormExe(page)
{
    FormCreate();
}

// The flags are passed along because setParent with the parent alone resets the window type and
// would make the form a plain child widget.
TRelatedInfoSubstForm::TRelatedInfoSubstForm(QWidget *owner)
    : TRelatedInfoBaseFormExe(nullptr)
{
    // a window of its own below the owner, whose services it uses
    setParent(owner, windowFlags());
    FormCreate();
}

TRelatedInfoSubstForm::~TRelatedInfoSubstForm() = default;

// Shared by both constructors. The widgets come first, since the graph callbacks set up further
// down reach for the flyer and the paint box.
void TRelatedInfoSubstForm::FormCreate()
{
    setObjectName(u"TRelatedInfosubstForm"_s);
    SetCaption(TranslateW(u"!!Substitution"_s));
    PanelMain = MainPanel();
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *layout = new QVBoxLayout(PanelMain);
    layout->setContentsMargins(0, 0, 0, 0);
    ElScrollBox1 = new QScrollArea(PanelMain);
    ElScrollBox1->setObjectName(u"ElScrollBox1"_s);
    ElScrollBox1->setFrameShape(QFrame::NoFrame);
    // The panel keeps the size ShowSubstitution gives it, so a graph larger than the view gets
    // scroll bars instead of being squeezed.
    ElScrollBox1->setWidgetResizable(false);
    layout->addWidget(ElScrollBox1);
    PanelPBSubst = new QWidget;
    PanelPBSubst->setObjectName(u"PanelPBSubst"_s);
    PanelPBSubst->resize(0, 0);
    auto *boxLayout = new QVBoxLayout(PanelPBSubst);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    PBSubst = new TSubstPaintBox(PanelPBSubst);
    PBSubst->setObjectName(u"PBSubst"_s);
    boxLayout->addWidget(PBSubst);
    // The panel was created without a parent; the scroll area takes ownership of it here.
    ElScrollBox1->setWidget(PanelPBSubst);
    PBSubst->OnMouseDown = [this](QMouseEvent *event) { PBSubstMouseDown(event); };
    PBSubst->OnMouseMove = [this](QMouseEvent *event) { PBSubstMouseMove(event); };
    PBSubst->OnMouseUp = [this](QMouseEvent *event) { PBSubstMouseUp(event); };

    Flyer = new TFlyer(PanelMain);
    Flyer->setObjectName(u"Flyer"_s);
    Flyer->hide();
    Flyer->SetHtmlMode(true);
    // The timer is not single-shot. Once started it fires every 200 ms until the next mouse move
    // stops it, which lets HintTimerTimer also take the hint away after the pointer has left the
    // box.
    HintTimer = new QTimer(this);
    HintTimer->setObjectName(u"HintTimer"_s);
    HintTimer->setInterval(HintDelayMs);
    connect(HintTimer, &QTimer::timeout, this, &TRelatedInfoSubstForm::HintTimerTimer);

    m_graph = std::make_unique<TSubstAnz>();
    // A change in the graph can leave an open hint pointing at the wrong spot, so it is hidden.
    m_graph->OnChange = [this](TSubstAnz *) { FlyerReset(); };
    m_graph->HoverTracking = true;
    m_graph->PressToggle = false;
    m_graph->OnBasketClick = [this](TSubstAnz *, TSubstBlock *block) { OrderHit(block); };
    m_graph->OnAnchorClick = [this](TSubstAnz *, TSubstBlock *block) { AnkerHit(block); };
    m_graph->OnAnchorBlockClick = [this](TSubstAnz *, TSubstBlock *block) { AnkerRectHit(block); };

    m_iconCalculator = std::make_unique<TIconCalculatorSubstitution>();
    // The plugin manager is looked up through the function when it is needed, so none has to exist
    // yet when the form is built.
    m_iconCalculator->Init([this] { return GetApiPluginManagerOrNil(); });

    resize(400, 300);
    InitForm();
    SetHelpContext(OrderingAllowed() ? SubstOrderHelpContext : 0);
}

// Ordering needs a readable configuration, viewing mode and the order setting, all three. OrderHit
// asks again at each click, so a change of mode takes effect without rebuilding the form.
bool TRelatedInfoSubstForm::OrderingAllowed()
{
    TZubConfig *config = nullptr;
    try {
        config = GetConfig();
    } catch (const QKException &) {
        return false; // no configuration yet: no ordering
    }
    return config != nullptr && !config->IsAuthoringMode() && IsSubstOrderActive(*config);
}

void TRelatedInfoSubstForm::EmbedInto(QWidget *parent)
{
    TRelatedInfoBaseFormExe::EmbedInto(parent);
}

void TRelatedInfoSubstForm::LoadFromPage(TRelatedInfoBase *page)
{
    if (auto *substitution = qobject_cast<TRelatedInfoSubst *>(page))
        ShowSubstitution(*substitution, nullptr);
}

// The graph is still given the old bitmap to clear its objects with, so m_bitmap is dropped only
// afterwards. With a null bitmap both Redraw and the paint callback do nothing.
void TRelatedInfoSubstForm::Clear()
{
    K_VARI.clear();
    K_VER.clear();
    K_LFDNR.clear();
    FlyerReset();
    m_graph->ClearObjects(&m_bitmap);
    m_graphWidth = 0;
    m_graphHeight = 0;
    PanelPBSubst->resize(0, 0);
    m_bitmap = QImage();
    PBSubst->update();
}

// Loads and shows the chain for the page's keys; the highlight may be null. A page without data
// ends with a panel of size 0 and a null bitmap, so the previous graph does not linger.
void TRelatedInfoSubstForm::ShowSubstitution(
    TRelatedInfoSubst &page, const TSubstHighLight *highlight)
{
    const TRelInfoPartsListKey &key = page.PartsListKey;
    K_VARI = key.KVari();
    K_VER = key.KVer();
    K_LFDNR = key.KLfdnr();
    FlyerReset();
    if (page.HasData()) {
        TZubDbsBase &database = *GetDbs();
        TSubstAnker anchor;
        TEditSubstitution substitution;
        // The most specific chain wins: one kept for this very entry, then one for the material
        // within its assembly, then the one for the material in general. An entry with a chain of
        // its own therefore shows that one even if its material has another.
        if (HasPositionChain(database, K_VARI, K_VER, K_LFDNR))
            substitution.LoadForPosition(database, K_VARI, K_VER, K_LFDNR);
        else if (HasAssemblyMaterialChain(database, K_VARI, K_VER, key.KMatnr(), key.KMver()))
            substitution.LoadForAssemblyMaterial(
                database, K_VARI, K_VER, key.KMatnr(), key.KMver());
        else
            substitution.LoadForMaterial(database, key.KMatnr(), key.KMver());

        // The context only borrows its pointers: the highlight belongs to the caller and the
        // options to the page, so both must live until the chain has been built.
        TSubstLoadContext context;
        context.Database = &database;
        context.HighLight = highlight;
        context.ClickHandler = [this](int index, const QPoint &at, const QString &setNr,
                                   const QString &setVer, const QString &row) {
            return PluginIconClicked(index, at, setNr, setVer, row);
        };
        context.IconCalculator = m_iconCalculator.get();
        context.Options = &page.Options;
        GetDataBaseLanguage(context.Language);
        try {
            context.Vis = GetVisObject();
        } catch (const QKException &) {
            context.Vis = nullptr; // no formatting object: the values as they are
        }
        BuildSubstAnchor(substitution, anchor, context);

        m_graph->ClearObjects(&m_bitmap);
        const bool orderEnabled = IsSubstOrderActive(database.GetConfig());
        // Build runs before the new bitmap exists, because the bitmap's size comes from the extent
        // that is known only after the layout. At this point m_bitmap is still the one of the
        // previous graph.
        m_graph->Build(anchor, &m_bitmap, orderEnabled, PBSubst->font());
        PBSubst->OnPaint = [this](QPainter &painter) {
            if (!m_bitmap.isNull())
                painter.drawImage(QPoint(0, 0), m_bitmap);
        };
        const QRect extent = m_graph->GetExtent();
        m_graphWidth = extent.right() - extent.left();
        m_graphHeight = extent.bottom() - extent.top();
        PanelPBSubst->resize(m_graphWidth, m_graphHeight);
    } else {
        PanelPBSubst->resize(0, 0);
        m_graph->ClearObjects(&m_bitmap);
        m_graphWidth = 0;
        m_graphHeight = 0;
    }
    // A fresh QImage has undefined contents, so Redraw must follow before anything is shown. If
    // either side is 0 the image stays null, and Redraw returns at once.
    m_bitmap = PanelPBSubst->width() > 0 && PanelPBSubst->height() > 0
        ? QImage(PanelPBSubst->size(), QImage::Format_RGB32)
        : QImage();
    Redraw();
    PBSubst->update();
}

// Shows a search result without a related-information window, by way of a temporary page that is
// freed on return. The registry entry of the substitution page supplies the settings key, so the
// graph follows the same display options as the regular page.
void TRelatedInfoSubstForm::ShowForSearchResult(const TSubstSearch &result)
{
    auto page = std::make_unique<TRelatedInfoSubst>(this);
    for (int i = 0; i < RelatedInfoEntryCount(); ++i) {
        const TRelatedInfoEntry *entry = GetRelatedInfoEntry(i);
        if (entry != nullptr && entry->PageClass == RelatedInfoPageClass::Subst)
            page->LoadSettings(entry->BaseKey);
    }
    // The chain's anchor link stands in for the selected parts-list entry. Texts 3 and 4 stay as
    // constructed, and without an anchor link the whole key does.
    if (const TSubstSearchChain *anchor = result.Chain.FindAnchorLink()) {
        TRelInfoPartsListKey key;
        key.Texts[0] = anchor->SC_VARI;
        key.Texts[1] = anchor->SC_VER;
        key.Texts[2] = anchor->SC_LFDNR;
        key.Texts[5] = anchor->SC_MATNR;
        key.Texts[6] = anchor->SC_MVER;
        page->PartsListKey = key;
    }
    // Marks the part that was found, which need not be the anchor.
    const TSubstHighLight highlight { result.Item.SI_MATNR, result.Item.SI_MVER };
    ShowSubstitution(*page, &highlight);
}

// Repaints everything from the background up, so traces of an earlier hover or press state do not
// remain.
void TRelatedInfoSubstForm::Redraw()
{
    if (m_bitmap.isNull())
        return;
    m_bitmap.fill(m_graph->BlockColor());
    m_graph->PaintAll(&m_bitmap);
}

// The horizontal scroll bar is counted whether or not it shows, so that it does not cover the
// lowest blocks of a wide graph. A graph 120 pixels high with a 17 pixel bar and no frame gives
// 137.
int TRelatedInfoSubstForm::PreferredHeight() const
{
    return m_graphHeight + 2 * ElScrollBox1->frameWidth()
        + ElScrollBox1->horizontalScrollBar()->sizeHint().height();
}

int TRelatedInfoSubstForm::PluginIconClicked(int pluginIndex, const QPoint &at,
    const QString &setNr, const QString &setVer, const QString &row)
{
    TAPIPluginManager *plugins = GetApiPluginManager(this);
    // The graph reports positions within the paint box, while the plugin is given screen
    // coordinates.
    const QPoint screen = PBSubst->mapToGlobal(at);
    return plugins->SubstIconClicked(pluginIndex, screen.x(), screen.y(), setNr, setVer, row);
}

// --- mouse, hints, clicks ------------------------------------------------------------------

void TRelatedInfoSubstForm::PBSubstMouseDown(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    m_graph->MouseDown(&m_bitmap, at.x(), at.y(), event->button());
    PBSubst->update();
}

// Every move cancels the pending hint and starts the wait anew if the new spot has one. Away from
// such spots the flyer is hidden and emptied at once.
void TRelatedInfoSubstForm::PBSubstMouseMove(QMouseEvent *event)
{
    HintTimer->stop();
    const QPoint at = event->position().toPoint();
    m_graph->MouseMove(&m_bitmap, at.x(), at.y());
    PBSubst->update();
    if (m_graph->HasHint(at.x(), at.y())) {
        HintTimer->start();
    } else {
        Flyer->hide();
        Flyer->Clear();
    }
    // update() has merely queued the paint event, so this fresh bitmap is what it will draw.
    Redraw();
}

void TRelatedInfoSubstForm::PBSubstMouseUp(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // an order may close the window and free this form with it
    const QPointer<TRelatedInfoSubstForm> alive(this);
    m_graph->MouseUp(&m_bitmap, event->button(), at.x(), at.y());
    if (alive.isNull())
        return;
    Redraw();
    PBSubst->update();
}

void TRelatedInfoSubstForm::HintTimerTimer()
{
    // The cursor is read anew, because the pointer may have left the box since the last move
    // event. Scrolling is covered too, as the position is mapped into the box at this moment.
    const QPoint at = PBSubst->mapFromGlobal(GetCursorPosSafe());
    if (!PBSubst->rect().contains(at) || !m_graph->HasHint(at.x(), at.y())) {
        FlyerReset();
        return;
    }
    // The timer keeps firing while the pointer rests, and the open hint must not be filled and
    // placed again each time.
    if (Flyer->isVisible())
        return;
    TVisObject *vis = nullptr;
    TZubConfig *config = nullptr;
    QString language;
    try {
        vis = GetVisObject();
        config = GetConfig();
        GetDataBaseLanguage(language);
    } catch (const QKException &) {
        // Configuration and language keep what was read before the failure: if GetVisObject
        // throws, both are still unset, while a failing language lookup leaves the configuration
        // in place.
        vis = nullptr; // the values as they are
    }
    m_graph->FillHint(*Flyer, at.x(), at.y(), vis, config, language);
    QWidget *parent = Flyer->parentWidget();
    // Keeps the hint clear of the mouse pointer. For a pointer at 100, 50 the area runs from 97,
    // 47 to 110, 73, which is 14 by 27 pixels, since QRect includes its bottom right point.
    const QRect cursor(QPoint(at.x() - 3, at.y() - 3), QPoint(at.x() + 10, at.y() + 23));
    // The flyer is a child of the main panel, not of the scrolled box, so the area is converted to
    // the panel's coordinates.
    const QRect anchor(PBSubst->mapTo(parent, cursor.topLeft()), cursor.size());
    Flyer->PlaceNear(anchor, parent->rect());
    Flyer->Popup(true);
}

void TRelatedInfoSubstForm::FlyerReset()
{
    if (Flyer == nullptr)
        return;
    Flyer->hide();
    Flyer->move(-1, -1);
}

// The records are gathered right at the click, while the block is valid, and kept in a member so
// that the pointer handed on later still has its target.
void TRelatedInfoSubstForm::OrderHit(TSubstBlock *block)
{
    if (!OrderingAllowed())
        return;
    CollectOrderRecords(block, m_orderRecords);
    // handed on once the click is over: the order closes a window of its own
    // and frees this form with it
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive = QPointer<TRelatedInfoSubstForm>(this)] {
            if (alive.isNull())
                return;
            // The third argument is true for a single record and false from two records on.
            alive->AddRecordsToBasket(&alive->m_orderRecords, false,
                alive->m_orderRecords.Count() < 2, nullptr, int(boSubst));
        },
        Qt::QueuedConnection);
}

// Refills the list from scratch; a null block leaves it empty. The anchor block stands for the
// entry itself and yields its KATALOG row, found by the keys ShowSubstitution stored. Any other
// block yields one record per part.
void TRelatedInfoSubstForm::CollectOrderRecords(TSubstBlock *block, TZubRecords &records)
{
    records.Clear();
    if (block == nullptr)
        return;
    if (block->IsAnchorBlock) {
        TZubRecord row;
        if (TZubDbsBase *database = GetDbs())
            database->ReadRecord(row, u"KATALOG"_s, { K_VARI, K_VER, K_LFDNR },
                { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
        records.Add(row);
        return;
    }
    // The first stripe is passed over, so a block with four stripes gives three records and one
    // with a single stripe gives none.
    for (size_t i = 1; i < block->Stripes.size(); ++i) {
        const TSubstBlockStripe &stripe = *block->Stripes[i];
        TZubRecord record;
        // These parts have no parts-list entry of their own, so the entry keys are present but
        // empty and the material fields identify the part.
        record.SetValue(u"K_VARI"_s, QString());
        record.SetValue(u"K_VER"_s, QString());
        record.SetValue(u"K_LFDNR"_s, QString());
        record.SetValue(u"K_MATNR"_s, stripe.MatNr);
        record.SetValue(u"K_MVER"_s, stripe.MatVer);
        record.SetValue(u"K_MENGE"_s, stripe.Menge);
        records.Add(record);
    }
}

// Anchor clicks are left to whoever set the handler; without one the click has no effect.
void TRelatedInfoSubstForm::AnkerHit(TSubstBlock *block)
{
    if (OnAnchorIconClick)
        OnAnchorIconClick(this, block);
}

void TRelatedInfoSubstForm::AnkerRectHit(TSubstBlock *block)
{
    if (OnAnchorBlockClick)
        OnAnchorBlockClick(this, block);
}

#include "moc_zub_related_info_subst_form.cpp"
