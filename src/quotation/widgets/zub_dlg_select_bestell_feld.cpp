#include "quotation/widgets/zub_dlg_select_bestell_feld.h"

#include "quotation/zub_bestell_liste.h"

#include "config/zub_config.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The value name a field node keeps; group nodes keep none.
constexpr int NameRole = Qt::UserRole + 1;

} // namespace

TFormDlgSelectBestellFeld::TFormDlgSelectBestellFeld(QWidget *owner)
    : TQKForm(owner)
{
    setObjectName(u"FormDlgSelectBestellFeld"_s);
    SetCaption(TranslateW(u"!!Wählen Sie das gewünschte Feld aus"_s));
    auto *layout = new QVBoxLayout(this);
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(u"TreeView"_s);
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    layout->addWidget(TreeView, 1);
    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    layout->addWidget(Label1);
    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) { accept(); });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *, QTreeWidgetItem *) { TreeViewChange(); });
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *item, int) { TreeViewDblClick(item); });
    resize(ScaleValue(420), ScaleValue(480));
}

void TFormDlgSelectBestellFeld::Fill(TZubBestellListeBase &source, TZubConfig *config, int mode)
{
    TreeView->clear();
    Label1->clear();
    const QString language = config ? config->GetViewerLanguage() : GetLanguage();
    QStringList groups;
    source.GetGroups(groups, mode);
    for (const QString &group : std::as_const(groups)) {
        auto *groupNode = new QTreeWidgetItem(TreeView, { source.GetGroupCaption(group) });
        QStringList fields;
        source.GetFields(group, fields, mode);
        for (const QString &field : std::as_const(fields)) {
            const QString caption
                = config ? source.GetFieldCaption(*config, group, language, field) : QString();
            auto *fieldNode
                = new QTreeWidgetItem(groupNode, { caption.isEmpty() ? field : caption });
            fieldNode->setData(0, NameRole, group + u'.' + field);
        }
    }
}

void TFormDlgSelectBestellFeld::Preselect(const QString &name)
{
    if (name.isEmpty())
        return;
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        if ((*it)->data(0, NameRole).toString() != name)
            continue;
        TreeView->setCurrentItem(*it);
        TreeView->scrollToItem(*it);
        TreeView->setFocus();
        Label1->setText(name);
        return;
    }
}

QString TFormDlgSelectBestellFeld::Result() const
{
    return Label1->text();
}

void TFormDlgSelectBestellFeld::TreeViewChange()
{
    QTreeWidgetItem *item = TreeView->currentItem();
    Label1->setText(item ? item->data(0, NameRole).toString() : QString());
}

void TFormDlgSelectBestellFeld::TreeViewDblClick(QTreeWidgetItem *item)
{
    if (item && !item->data(0, NameRole).toString().isEmpty())
        accept();
}

QString ChooseBestellFeld(TZubBestellListeBase &source, const QString &currentName, int mode)
{
    if (IsNonInteractive())
        return QString(); // nobody can choose: as cancelled
    auto *form = dynamic_cast<TZubForm *>(GetMainForm());
    TFormDlgSelectBestellFeld dialog(GetMainForm());
    dialog.Fill(source, form ? form->GetConfig() : nullptr, mode);
    dialog.Preselect(source.NormalizeFieldName(currentName));
    if (dialog.ShowModal() != QDialog::Accepted)
        return QString();
    return dialog.Result();
}
