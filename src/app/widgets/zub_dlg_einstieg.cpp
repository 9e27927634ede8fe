/*
 * A dialog in which a node of the structure tree is chosen together with its version. Init gives
 * the tree its source, loads it and sets the OK button, logo and texts; ShowModal then shows the
 * dialog or answers it by itself, and the caller reads the choice through the getters. Changes of
 * filter, settings or database can run Init again with the node and version last given, kept in
 * m_node and m_version. A configuration, database or filter that cannot be had through an
 * exception is treated as null.
 */
#include "app/widgets/zub_dlg_einstieg.h"

#include "app/app_logging.h"
#include "app/widgets/zub_struct_tree_view.h"
#include "app/zub_catalog_structure.h"

#include "catalogue/zub_dbs_base.h"
#include "foundation/core/zub_exception.h"
#include "catalogue/zub_filter.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "viewers/zub_picture_loading.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

const QString kShowAlways = u"VIEWER\\StartAuswahl\\ShowAlways"_s;

} // namespace

TFormDlgEinstieg::TFormDlgEinstieg(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormDlgEinstieg"_s);
    setWindowTitle(u"!!Auswahl des Gerätes..."_s);
    auto *layout = new QVBoxLayout(this);

    auto *panelTop = new QWidget(this);
    panelTop->setObjectName(u"PanelTop"_s);
    auto *top = new QHBoxLayout(panelTop);
    m_imageLogo = new QLabel(panelTop);
    m_imageLogo->setObjectName(u"ImageLogo"_s);
    m_imageLogo->hide();
    m_labelText = new QLabel(u"!!Wählen Sie das gewünschte Gerät:"_s, panelTop);
    m_labelText->setObjectName(u"LabelText"_s);
    top->addWidget(m_imageLogo);
    top->addWidget(m_labelText, 1);
    layout->addWidget(panelTop);

    m_panelTree = new QWidget(this);
    m_panelTree->setObjectName(u"PanelTree"_s);
    auto *treeLayout = new QVBoxLayout(m_panelTree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new TZubStructTreeView(m_panelTree);
    treeLayout->addWidget(m_tree);
    layout->addWidget(m_panelTree, 1);

    m_panelFilter = new QWidget(this);
    m_panelFilter->setObjectName(u"PanelFilter"_s);
    auto *filterLayout = new QHBoxLayout(m_panelFilter);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    m_gbxFilter = new QGroupBox(u"!!Filter"_s, m_panelFilter);
    m_gbxFilter->setObjectName(u"GroupBoxFilter"_s);
    auto *box = new QHBoxLayout(m_gbxFilter);
    m_lbFilter = new QLabel(m_gbxFilter);
    m_lbFilter->setObjectName(u"Lb_Filter"_s);
    m_sbFilter = new QToolButton(m_gbxFilter);
    m_sbFilter->setObjectName(u"sb_filter"_s);
    m_sbFilter->setCheckable(true);
    QImage filterPicture;
    GetNamedPng(u"ImgFilter"_s, filterPicture);
    // Without the picture the button stays usable, only without an icon.
    if (!filterPicture.isNull())
        m_sbFilter->setIcon(QIcon(QPixmap::fromImage(filterPicture)));
    box->addWidget(m_lbFilter, 1);
    box->addWidget(m_sbFilter);
    filterLayout->addWidget(m_gbxFilter);
    layout->addWidget(m_panelFilter);
    // Stays hidden until UpdateFilterPanel finds a filter that concerns the tree.
    m_panelFilter->hide();

    m_buttons = new TQKButtonPanel(this);
    m_buttons->SetButtonsVisible({ btOK, btAbbrechen });
    m_buttons->SetOnClickOk([this](QObject *) { OkClick(); });
    m_buttons->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(m_buttons);

    // Each change of focus in the tree decides anew whether OK is offered; choosing a node there
    // acts like a click on OK.
    m_tree->OnFocusChanged = [this](QObject *) { UpdateOkButton(); };
    m_tree->OnChoose = [this](QObject *) { OkClick(); };
    connect(m_sbFilter, &QToolButton::clicked, this, [this] { FilterClick(); });
    // Nothing is loaded yet, so there is nothing to confirm before Init.
    if (TQKControlButton *ok = m_buttons->GetButton(btOK))
        ok->setEnabled(false);
    InitForm();
    resize(420, 480);
}

TFormDlgEinstieg::~TFormDlgEinstieg() = default;

// Turns the exception of an unavailable configuration into null, so the callers get by with one
// test and their defaults.
TZubConfig *TFormDlgEinstieg::Configuration()
{
    try {
        return GetConfig();
    } catch (const std::exception &) {
        return nullptr;
    }
}

// Can be called again at any time to reload the tree. A source factory, if set, takes the place of
// the database; otherwise the tree reads from the connected database, and without one it gets no
// source. The source has to be set before Load, and the OK button is judged after it, from the
// node then selected. A missing display object does not prevent loading.
void TFormDlgEinstieg::Init(const QString &node, const QString &version)
{
    m_node = node;
    m_version = version;
    m_initialised = true;
    if (m_sourceFactory) {
        m_tree->SetSource(m_sourceFactory(*this));
    } else {
        TZubDbsBase *dbs = nullptr;
        try {
            dbs = GetDbs();
        } catch (const std::exception &) {
            dbs = nullptr;
        }
        TVisObject *vis = nullptr;
        try {
            vis = GetVisObject();
        } catch (const std::exception &) {
            vis = nullptr;
        }
        if (dbs != nullptr && dbs->IsConnected())
            m_tree->SetSource(DatabaseStructSource(*dbs, GetApiPluginManagerOrNil(), vis));
        else
            m_tree->SetSource(nullptr);
    }
    m_tree->Load(node, version, false, false);
    UpdateOkButton();
    LoadLogo();
    SetTexts();
}

void TFormDlgEinstieg::LoadLogo()
{
    TZubConfig *config = Configuration();
    const QString file = config != nullptr
        ? config->ReadFileName(u"VIEWER\\Logos\\StartAuswahl"_s, QString())
        : QString();
    QImage picture;
    // The tests run from cheap to costly: a name is configured, it is a file, it loads, and the
    // picture is not empty.
    if (!file.isEmpty() && QFileInfo(file).isFile() && LoadPictureFileAsPng(file, picture)
        && !picture.isNull()) {
        m_imageLogo->setPixmap(QPixmap::fromImage(picture));
        // The label takes the picture's exact size, so the layout neither stretches nor cuts it.
        m_imageLogo->setFixedSize(picture.size());
        m_imageLogo->show();
    } else {
        // a missing logo is no error: the dialog goes without
        m_imageLogo->hide();
    }
}

void TFormDlgEinstieg::SetTexts()
{
    TZubConfig *config = Configuration();
    // Looks for the configured text in the current language first. If there is no configuration,
    // or its text is empty, the translation of the built-in text is used, so neither label nor
    // title ends up blank for lack of an entry.
    const auto text = [&](const QString &key, const QString &source) {
        QString value;
        if (config != nullptr) {
            TZubMultiSprache multi;
            config->ReadMultiSprache(key, multi, source);
            value = multi.GetText(GetLanguage());
        }
        return value.isEmpty() ? TranslateW(source) : value;
    };
    UntranslateComponent(m_labelText);
    m_labelText->setText(
        text(u"VIEWER\\StartAuswahl\\Text"_s, u"!!Wählen Sie das gewünschte Gerät:"_s));
    setWindowTitle(text(u"VIEWER\\StartAuswahl\\Titel"_s, u"!!Auswahl des Gerätes..."_s));
}

QString TFormDlgEinstieg::GetSelectedNode() const
{
    return m_tree->GetSelectedNode();
}

QString TFormDlgEinstieg::GetSelectedVersion() const
{
    return m_tree->GetSelectedVersion();
}

// A node can be confirmed when its kind is B and at least one of its entries can be shown: kind K
// or D, or kind E if the source offers schematics. A node with two E entries thus stays off
// without schematics, while a single K entry is enough to switch OK on.
void TFormDlgEinstieg::UpdateOkButton()
{
    TQKControlButton *ok = m_buttons->GetButton(btOK);
    if (ok == nullptr)
        return;
    // Switched off first, so each early return and a failed read of the entries leave it off.
    ok->setEnabled(false);
    IZubStructSource *source = m_tree->Source();
    if (source == nullptr || m_tree->GetSelectedKind() != u"B"_s)
        return;
    try {
        TZubRecords rows;
        source->Entries({ m_tree->GetSelectedNode(), m_tree->GetSelectedVersion() }, rows);
        const bool schematics = source->SchematicsOffered();
        for (int i = 0; i < rows.Count(); ++i) {
            const QString kind = rows.GetRecord(i)->ValueOrEmpty(u"S_TYP"_s);
            if (kind == u"K"_s || kind == u"D"_s || (kind == u"E"_s && schematics)) {
                ok->setEnabled(true);
                return;
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcApp).noquote() << "the chosen node's entries:" << GetExceptionMessage(e);
    }
}

void TFormDlgEinstieg::OkClick()
{
    // A choice made in the tree gets here without the OK button, so the kind is tested again.
    if (m_tree->GetSelectedKind() == u"B"_s)
        accept();
}

bool TFormDlgEinstieg::CanSkip()
{
    TZubConfig *config = Configuration();
    // Without a configuration the setting counts as off, and a single choice is taken without
    // asking.
    const bool showAlways = config != nullptr && config->ReadBool(kShowAlways, false);
    return !showAlways && m_tree->HasSingleChoice();
}

// Expects Init to have loaded the tree. A single choice is accepted without showing the window,
// unless the configuration wants it shown. In non-interactive use the first choice is confirmed or
// the dialog cancelled, by the same test that enables OK. Otherwise the user decides. In each case
// the getters then read the choice from the tree.
int TFormDlgEinstieg::ShowModal()
{
    if (CanSkip()) {
        m_tree->SelectFirstChoice();
        UpdateFilterPanel();
        return Accepted;
    }
    UpdateFilterPanel();
    if (IsNonInteractive()) {
        // the default button: OK on the first choice when it can be confirmed
        m_tree->SelectFirstChoice();
        // Called here directly, so the answer does not depend on the tree having reported the new
        // selection.
        UpdateOkButton();
        TQKControlButton *ok = m_buttons->GetButton(btOK);
        const bool confirmed
            = ok != nullptr && ok->isEnabled() && m_tree->GetSelectedKind() == u"B"_s;
        qCInfo(lcApp) << "start dialog answered without asking:" << (confirmed ? "OK" : "cancel");
        return confirmed ? Accepted : Rejected;
    }
    return TZubForm::ShowModal();
}

void TFormDlgEinstieg::UpdateFilterPanel()
{
    TZubFilter *filter = nullptr;
    try {
        filter = GetDbs()->GetFilter();
    } catch (const std::exception &) {
        filter = nullptr;
    }
    // The order matters: ShowFilterState and UsesTable are reached only with a filter. The panel
    // shows only for a filter that uses the table STRUKT.
    const bool usable = filter != nullptr && ShowFilterState(filter, m_lbFilter)
        && filter->UsesTable(u"STRUKT"_s);
    m_panelFilter->setVisible(usable);
}

void TFormDlgEinstieg::FilterClick()
{
    TZubFilter *filter = nullptr;
    try {
        filter = GetDbs()->GetFilter();
    } catch (const std::exception &) {
        filter = nullptr;
    }
    // The click has already toggled the button; this sets it to what the filter dialog returned.
    m_sbFilter->setChecked(EditDisplayFilter(filter));
    // The filter may change which nodes are offered, so the tree is loaded again, from the node
    // last given to Init and not from the one the user had selected.
    Init(m_node, m_version);
    UpdateFilterPanel();
}

void TFormDlgEinstieg::SettingsChanged()
{
    TZubForm::SettingsChanged();
    // Done apart from Init, so the texts follow a new language even when no database is connected
    // and the tree is not reloaded.
    SetTexts();
    TZubDbsBase *dbs = nullptr;
    try {
        dbs = GetDbs();
    } catch (const std::exception &) {
        dbs = nullptr;
    }
    if (m_initialised && dbs != nullptr && dbs->IsConnected())
        Init(m_node, m_version);
}

void TFormDlgEinstieg::DatabaseChanged(TZubDbsBase *database, bool flag)
{
    TZubForm::DatabaseChanged(database, flag);
    // Runs without a test for a connection: Init makes that test itself and, if no source factory
    // is set, takes the source from the tree when the database is closed. Before the first Init
    // there is no node to load.
    if (m_initialised)
        Init(m_node, m_version);
    UpdateFilterPanel();
}

#include "moc_zub_dlg_einstieg.cpp"
