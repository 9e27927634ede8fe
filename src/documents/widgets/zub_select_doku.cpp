/*
 * Shows the chapter tree in a modal dialog and answers the position the user picked. The tree is
 * given its filter, root and preselection before the dialog runs, and it is read back only after
 * OK. While the dialog is open, each change of the tree's selection decides anew whether OK can be
 * pressed.
 */
#include "documents/widgets/zub_select_doku.h"

#include "documents/widgets/zub_kapitel_tree.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The hook is created at first use, so it can be set at any time, even during static
// initialisation.
std::function<void(TFormDlgSelectDoku &)> &DialogHook()
{
    static std::function<void(TFormDlgSelectDoku &)> hook;
    return hook;
}

} // namespace

void SetSelectDokuDialogHook(std::function<void(TFormDlgSelectDoku &dialog)> hook)
{
    DialogHook() = std::move(hook);
}

TFormDlgSelectDoku::TFormDlgSelectDoku(QWidget *owner)
    : TZubForm(owner)
{
    SetCaptionTranslated(this, u"!!Wählen Sie das gewünschte Kapitel"_s);
    auto *layout = new QVBoxLayout(this);
    auto *panelTree = new QWidget(this);
    panelTree->setObjectName(u"PanelTree"_s);
    layout->addWidget(panelTree, 1);
    m_tree = new TZubKapitelTreeView(this);
    m_tree->EmbedInto(panelTree);
    m_tree->hide();
    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(TranslateW(u"!!OK"_s), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(TranslateW(u"!!Abbrechen"_s), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    resize(400, 480);
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    // a double click in the tree does not end the dialog
    m_tree->OnSelectionChanged = [this] { UpdateOk(); };
}

void TFormDlgSelectDoku::SetChapterNeeded(bool needed)
{
    m_chapterNeeded = needed;
    UpdateOk();
}

void TFormDlgSelectDoku::UpdateOk()
{
    if (!m_chapterNeeded) {
        m_ok->setEnabled(true);
        return;
    }
    QString language;
    QString node;
    QString version;
    m_tree->GetSelectedChapter(language, node, version);
    // OK is blocked only when both parts are empty; a node or a version alone is enough.
    m_ok->setEnabled(!(node.isEmpty() && version.isEmpty()));
}

bool SelectDokuPosition(TDokuKapitelPosition &position, bool applyFilter, QWidget *owner,
    const QString &language, bool chapterNeeded, const TDokuKapitelPosition &root)
{
    TFormDlgSelectDoku dialog(owner);
    TZubKapitelTreeView *tree = dialog.Tree();
    tree->SetUseFilter(applyFilter);
    TDokuKapitelPosition start = root;
    // A given language overrides the one in the root, on a copy, so the caller's root stays as it
    // was.
    if (!language.isEmpty())
        start.SetSprache(language);
    tree->SetPosition(start);
    tree->SetActive(true);
    if (!position.IsEmpty())
        tree->SelectPosition(position);
    // Comes after the preselection, so that OK starts in the state that fits the selected item.
    dialog.SetChapterNeeded(chapterNeeded);
    // Runs last, so the hook meets the dialog exactly as the user would.
    if (DialogHook())
        DialogHook()(dialog);
    if (dialog.ShowModal() != QDialog::Accepted)
        return false;
    tree->GetPosition(position);
    return true;
}

#include "moc_zub_select_doku.cpp"
