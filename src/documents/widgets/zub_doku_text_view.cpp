/*
 * Frames a text browser with a tool bar and a panel that can be moved into a host window. The
 * constructor builds the frame only; AttachTextView then adds the browser and connects links,
 * buttons and keys. Later calls act on the panel or the bar, not on the form.
 */
#include "documents/widgets/zub_doku_text_view.h"

#include "ui/widgets/zub_embed_panel.h"

#include <QAction>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TZubTextDokuForm::TZubTextDokuForm(QWidget *owner)
    : TZubDokuForm(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = CreateDokuToolBar(this, false);
    layout->addWidget(m_bar.bar);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *panelLayout = new QVBoxLayout(PanelMain);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelMain, 1);
}

TZubTextDokuForm::~TZubTextDokuForm() = default;

void TZubTextDokuForm::AttachTextView(QTextBrowser *view, std::function<bool()> copyAllowed)
{
    // With both switched off the browser does not follow a link itself; the click arrives only as
    // anchorClicked and goes to LinkClicked.
    view->setOpenLinks(false);
    view->setOpenExternalLinks(false);
    PanelMain->layout()->addWidget(view);
    TakeOwnToolBar();

    connect(
        view, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) { LinkClicked(url); });
    connect(m_bar.btnCopy, &QAction::triggered, this, [this] { CopyClick(); });
    connect(m_bar.btnPrint, &QAction::triggered, this, [this] { PrintClick(); });
    // The keys trigger the actions instead of calling the handlers, so a disabled print button
    // blocks its key as well.
    new TDokuKeyGuard(
        view, std::move(copyAllowed), [this] { m_bar.btnCopy->trigger(); },
        [this] { m_bar.btnPrint->trigger(); });

    m_bar.btnPrint->setEnabled(IsPrinterInstalled());
    if (!IsPrintAllowed()) {
        m_bar.bar->hide();
        view->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

void TZubTextDokuForm::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent ? parent : this);
}

void TZubTextDokuForm::HideView()
{
    // Hides the panel, since after EmbedInto it may sit in a host where hiding the form would not
    // reach it.
    PanelMain->hide();
}

void TZubTextDokuForm::ShowView()
{
    PanelMain->show();
}

void TZubTextDokuForm::SetToolBarVisible(bool visible)
{
    m_bar.bar->setVisible(visible);
}

bool TZubTextDokuForm::SetPrintEnabled(bool enabled)
{
    const bool result = TZubDokuForm::SetPrintEnabled(enabled);
    if (!IsPrintAllowed())
        m_bar.bar->hide();
    // The button also needs a printer, so it can stay disabled although the result is true.
    m_bar.btnPrint->setEnabled(enabled && IsPrinterInstalled());
    return result;
}

#include "moc_zub_doku_text_view.cpp"
