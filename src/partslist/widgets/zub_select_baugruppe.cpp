/*
 * Builds a modal dialog around an embedded assembly tree and offers it through two blocking
 * functions. Both functions give the tree its root, try to select the caller's start value, fall
 * back to the first top node and then run exec(). They differ in how the assembly is identified:
 * by a whole navigation path as text, or by number and version. The root is set before any
 * selection is attempted.
 */
#include "partslist/widgets/zub_select_baugruppe.h"

#include "partslist/widgets/zub_tree_view.h"
#include "model/zub_navigation_path.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

TFormDlgSelectBaugruppe::TFormDlgSelectBaugruppe(QWidget *owner, bool useDisplayFilter)
    : TZubForm(owner)
{
    setObjectName(u"FormDlgSelectBaugruppe"_s);
    setWindowTitle(u"!!Wählen Sie die gewünschte Baugruppe"_s);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_panelTree = new QWidget(this);
    m_panelTree->setObjectName(u"PanelTree"_s);
    layout->addWidget(m_panelTree, 1);
    m_buttonPanel
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonPanel->setObjectName(u"ButtonPanel"_s);
    layout->addWidget(m_buttonPanel);
    connect(m_buttonPanel, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonPanel, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The tree form belongs to the dialog, but its contents appear inside m_panelTree. The display
    // filter is set here, before SetTreeRoot gives the tree its content.
    m_tree = new TFormZubTreeView(this);
    m_tree->SetUseDisplayFilter(useDisplayFilter);
    m_tree->EmbedInto(m_panelTree);
    resize(420, 520);
    InitForm();
    SetTabOrderByPosition(this);
}

TFormDlgSelectBaugruppe::~TFormDlgSelectBaugruppe() = default;

void TFormDlgSelectBaugruppe::SetTreeRoot(
    const QString &number, const QString &version, const QString &language, int depthLimit)
{
    m_tree->SetRoot(number, version, GetRootNodeText(language), depthLimit);
}

// Overwrites all three arguments whatever the tree answers, so SelectAssembly passes locals first.
void TFormDlgSelectBaugruppe::GetSelection(QString &number, QString &version, QString &caption)
{
    number = m_tree->SelectedModule();
    version = m_tree->SelectedVersion();
    caption = m_tree->SelectedCaption();
}

void TFormDlgSelectBaugruppe::GetSelectedPath(TNavigationPath &path)
{
    m_tree->GetNavigationPath(path);
}

// Entries ("A1", "02", no row) and ("B7", "01", row "15") become "A1<TAB>02", CR LF,
// "B7<TAB>01<TAB>15". No line end follows the last entry, and an empty path gives an empty string.
QString NavigationPathText(const TNavigationPath &path)
{
    QStringList lines;
    for (int i = 0; i < path.Count(); ++i) {
        const TModuleId &entry = path.GetModuleId(i);
        QString line = entry.Module + u'\t' + entry.Version;
        if (!entry.Row.isEmpty())
            line += u'\t' + entry.Row;
        lines.append(line);
    }
    return lines.join(u"\r\n"_s);
}

bool SelectAssemblyByPath(QString &path, QString &caption, bool useDisplayFilter, QWidget *owner,
    const QString &rootNumber, const QString &rootVersion, const QString &language,
    int depthLimit)
{
    // The unique_ptr deletes the dialog on each return path; its destructor also takes it out of
    // the owner's child list.
    auto dialog = std::make_unique<TFormDlgSelectBaugruppe>(owner, useDisplayFilter);
    dialog->SetTreeRoot(rootNumber, rootVersion, language, depthLimit);
    TNavigationPath given;
    TNavigationPath::ParseText(path, given);
    // The last entry names the assembly to select, and the whole path goes along with it. Text
    // that yields no entry skips this step.
    if (given.Count() > 0)
        dialog->Tree()->SelectPath(given.GetLastModule(), given.GetLastVersion(), given);
    // Nothing was selected above, so the first top node is taken. The ChildCount test protects
    // Child(0) when the tree is empty.
    if (dialog->Tree()->SelectedNode() == nullptr
        && dialog->Tree()->Model()->Top()->ChildCount() > 0)
        dialog->Tree()->SelectNode(dialog->Tree()->Model()->Top()->Child(0));
    if (dialog->exec() != QDialog::Accepted)
        return false;
    TNavigationPath chosen;
    dialog->GetSelectedPath(chosen);
    path = NavigationPathText(chosen);
    caption = dialog->Tree()->SelectedCaption();
    return true;
}

bool SelectAssembly(QString &number, QString &version, QString &caption, bool useDisplayFilter,
    QWidget *owner, const QString &rootNumber, const QString &rootVersion,
    const QString &language, int depthLimit)
{
    auto dialog = std::make_unique<TFormDlgSelectBaugruppe>(owner, useDisplayFilter);
    dialog->SetTreeRoot(rootNumber, rootVersion, language, depthLimit);
    dialog->Tree()->SelectModule(number, version, false, true);
    if (dialog->Tree()->SelectedNode() == nullptr
        && dialog->Tree()->Model()->Top()->ChildCount() > 0)
        dialog->Tree()->SelectNode(dialog->Tree()->Model()->Top()->Child(0));
    if (dialog->exec() != QDialog::Accepted)
        return false;
    QString newNumber;
    QString newVersion;
    QString newCaption;
    dialog->GetSelection(newNumber, newVersion, newCaption);
    // OK with neither number nor version counts as a cancel. One of the two is enough: an empty
    // number with version "01" is still returned.
    if (newNumber.isEmpty() && newVersion.isEmpty())
        return false;
    number = newNumber;
    version = newVersion;
    caption = newCaption;
    return true;
}

#include "moc_zub_select_baugruppe.cpp"
