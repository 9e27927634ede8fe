/*
 * Holds each page's controls on one panel that can move between the page's own form and a host,
 * and supplies neutral behaviour for whatever a page does not override. The defaults keep none of
 * their arguments, so a query answers the same whatever was set before; operations that belong
 * together therefore need overriding together. Apart from the pages, MovePaneFocus walks a list of
 * panes as a ring and relies on two local helpers to find a control that accepts the keyboard.
 */
#include "ui/widgets/zub_page_forms.h"

#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TZubViewerForm::TZubViewerForm(QWidget *owner)
    : TZubMainSnapForm(owner)
    , m_mainPanel(new QFrame(this))
{
    m_mainPanel->setObjectName(u"pnlMain"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only this panel is moved by EmbedInto. A control parented to the form itself stays behind
    // when the page is embedded.
    layout->addWidget(m_mainPanel);
}

void TZubViewerForm::EmbedInto(QWidget *parent)
{
    EmbedPanel(m_mainPanel, parent != nullptr ? parent : this);
}

void TZubViewerForm::ReportStatusText(const QString &text)
{
    // The callback is optional, and calling an empty std::function would throw
    // std::bad_function_call.
    if (OnStatusText)
        OnStatusText(this, text);
}

void TZubViewerForm::GetHistoryState(THistoryObject &entry)
{
    Q_UNUSED(entry);
}

void TZubViewerForm::RestoreHistoryState(const THistoryObject &entry)
{
    Q_UNUSED(entry);
}

// True fits a page that records no place: two of its entries cannot differ in one. A page that
// overrides GetHistoryState must override this too, or its different places compare as equal.
bool TZubViewerForm::IsSameHistoryState(const THistoryObject &first, const THistoryObject &second)
{
    Q_UNUSED(first);
    Q_UNUSED(second);
    return true;
}

bool TZubViewerForm::ContainsModule(const QString &assembly, const QString &version)
{
    Q_UNUSED(assembly);
    Q_UNUSED(version);
    return false;
}

QString TZubViewerForm::SearchKind() const
{
    return QString();
}

QList<QWidget *> TZubViewerForm::FocusPanes()
{
    // Given this empty list, MovePaneFocus returns false at once.
    return {};
}

namespace
{

bool TakesKeyboard(const QWidget *w)
{
    // The bit test accepts StrongFocus and WheelFocus, which include TabFocus, and rejects
    // ClickFocus and NoFocus. A widget also counts as invisible when one of its parents is hidden.
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0;
}

// The control of the pane the focus goes to: the pane itself, or the first
// of its controls in the tab chain that takes the focus.
QWidget *FocusTargetOf(QWidget *pane)
{
    if (pane == nullptr || !pane->isVisible() || !pane->isEnabled())
        return nullptr;
    if (TakesKeyboard(pane))
        return pane;
    // The focus chain is a ring through the whole window, so widgets outside the pane turn up and
    // are skipped; coming back to the pane ends the search. The order is the tab order, not the
    // order of creation.
    for (QWidget *w = pane->nextInFocusChain(); w != nullptr && w != pane;
         w = w->nextInFocusChain()) {
        if (!pane->isAncestorOf(w))
            continue;
        if (TakesKeyboard(w))
            return w;
    }
    return nullptr;
}

} // namespace

// Finds the pane holding the focus, then tries each pane once in the wanted direction until one
// accepts it. Null, hidden and disabled panes are passed over.
bool MovePaneFocus(const QList<QWidget *> &panes, bool forward)
{
    const int count = int(panes.size());
    if (count == 0)
        return false;
    QWidget *focus = QApplication::focusWidget();
    int current = -1;
    for (int i = 0; i < count && focus != nullptr; ++i) {
        // There is no early exit, so when panes are nested the one later in the list counts as
        // current.
        if (panes[i] != nullptr && (panes[i] == focus || panes[i]->isAncestorOf(focus)))
            current = i;
    }
    for (int step = 1; step <= count; ++step) {
        // With three panes and the focus in pane 2, forward tries 0, 1, 2; backward from pane 0
        // tries 2, 1, 0. The current pane thus comes last. Adding count - step instead of
        // subtracting step keeps the left side of % from going negative. With no current pane, the
        // walk starts at the first or last pane.
        const int index = current < 0 ? (forward ? step - 1 : count - step)
                                      : (current + (forward ? step : count - step)) % count;
        if (QWidget *target = FocusTargetOf(panes[index])) {
            // The reason tells the control that it was reached by keyboard; a QLineEdit, for
            // instance, then selects its text.
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

// --- order page -------------------------------------------------------------------------------

TFormBestell::TFormBestell(QWidget *owner)
    : TZubViewerForm(owner)
{
}

QString TFormBestell::GetPageCaption()
{
    return TranslateW(u"!!Beste&llung"_s);
}

void TFormBestell::GetPageIcon(QImage &png)
{
    GetNamedPng(u"ImgShopBasket_32"_s, png);
}

void TFormBestell::AddMenuEntries(QMenuBar *menu)
{
    Q_UNUSED(menu);
}

bool TFormBestell::ShowOnAdd(const QString &text1, const QString &text2, const QString &text3)
{
    Q_UNUSED(text1);
    Q_UNUSED(text2);
    Q_UNUSED(text3);
    return false;
}

bool TFormBestell::AddEntry(const QString &assembly, int value1, int value2, const QString &entry,
    const QString &assemblyVersion)
{
    Q_UNUSED(assembly);
    Q_UNUSED(value1);
    Q_UNUSED(value2);
    Q_UNUSED(entry);
    Q_UNUSED(assemblyVersion);
    return false;
}

bool TFormBestell::AddRecords(TZubRecords *records, bool withHistory, bool showQuantityDialog,
    const TNavigationPath *path, int origin)
{
    // Neither pointer is read here. An override has to allow for a null path.
    Q_UNUSED(records);
    Q_UNUSED(withHistory);
    Q_UNUSED(showQuantityDialog);
    Q_UNUSED(path);
    Q_UNUSED(origin);
    return false;
}

bool TFormBestell::AddSchematicPart(const QString &schematic, const QString &schematicVersion,
    const QString &itemType, const QString &itemId, const QString &partNumber,
    const QString &partVersion, const QString &quantity)
{
    Q_UNUSED(schematic);
    Q_UNUSED(schematicVersion);
    Q_UNUSED(itemType);
    Q_UNUSED(itemId);
    Q_UNUSED(partNumber);
    Q_UNUSED(partVersion);
    Q_UNUSED(quantity);
    return false;
}

bool TFormBestell::AddArticle(const QStringList &texts, bool flag)
{
    Q_UNUSED(texts);
    Q_UNUSED(flag);
    return false;
}

bool TFormBestell::HasOrders()
{
    // Agrees with the add operations above, which keep nothing; a page that accepts entries needs
    // its own answer here.
    return false;
}

void TFormBestell::PrintOrderList() { }

void TFormBestell::PageLeft() { }

// --- search page ------------------------------------------------------------------------------

TZubSearchPageBase::TZubSearchPageBase(QWidget *owner)
    : TZubViewerForm(owner)
{
}

void TZubSearchPageBase::SetOrderingEnabled(bool enabled)
{
    Q_UNUSED(enabled);
}

void TZubSearchPageBase::SetSearchHistory(bool on)
{
    Q_UNUSED(on);
}

void TZubSearchPageBase::SetAvailableSearches(
    const QString &listKey, const QStringList &withoutPageIds, const QStringList &pageKinds)
{
    Q_UNUSED(listKey);
    Q_UNUSED(withoutPageIds);
    Q_UNUSED(pageKinds);
}

bool TZubSearchPageBase::OffersSearch(const QString &pageId) const
{
    Q_UNUSED(pageId);
    // False even for a search just passed to SetAvailableSearches, because no list is kept;
    // override the two as a pair.
    return false;
}

void TZubSearchPageBase::SetQuickSearchScope(const QString &scope)
{
    Q_UNUSED(scope);
}

void TZubSearchPageBase::SetCatalogRoot(const QString &number, const QString &version, bool enabled)
{
    Q_UNUSED(number);
    Q_UNUSED(version);
    Q_UNUSED(enabled);
}

void TZubSearchPageBase::SetDocuRoot(
    const QString &node, const QString &version, const QString &entry, bool enabled)
{
    Q_UNUSED(node);
    Q_UNUSED(version);
    Q_UNUSED(entry);
    Q_UNUSED(enabled);
}

void TZubSearchPageBase::SetEDocuRoot(
    const QString &node, const QString &version, const QString &entry, bool enabled)
{
    Q_UNUSED(node);
    Q_UNUSED(version);
    Q_UNUSED(entry);
    Q_UNUSED(enabled);
}

void TZubSearchPageBase::SetEDocuScope(
    const QString &node, const QString &version, const QString &entry)
{
    Q_UNUSED(node);
    Q_UNUSED(version);
    Q_UNUSED(entry);
}

int TZubSearchPageBase::HostQuickSearchBar(QWidget *panel)
{
    Q_UNUSED(panel);
    // The panel is left untouched, and 0 tells the caller that no height is needed.
    return 0;
}

void TZubSearchPageBase::StopAllSearches() { }

bool TZubSearchPageBase::IsSearching() const
{
    // Matches the empty StopAllSearches: this base starts no search. A page that runs searches
    // needs both.
    return false;
}

#include "moc_zub_page_forms.cpp"
