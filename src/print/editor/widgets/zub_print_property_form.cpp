#include "print/editor/widgets/zub_print_property_form.h"

#include "print/editor/widgets/zub_print_object_properties.h"

#include "print/zub_print_layout_property.h"
#include "print/zub_print_layout_structure.h"

#include "ui/widgets/zub_embed_panel.h"

#include <QVBoxLayout>

#include <vector>

TPrintPropertyForm::TPrintPropertyForm(QWidget *owner)
    : TZubForm(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    auto *mainLayout = new QVBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelMain);
}

TPrintPropertyForm::~TPrintPropertyForm()
{
    if (PanelMain && PanelMain->parent() != this)
        delete PanelMain.data();
}

void TPrintPropertyForm::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent ? parent : this);
}

QVBoxLayout *TPrintPropertyForm::MainLayout() const
{
    return static_cast<QVBoxLayout *>(PanelMain->layout());
}

void TPrintPropertyForm::DoPropertyChanged()
{
    if (OnPropertyChanged)
        OnPropertyChanged(this);
}

namespace
{

std::vector<TPrintPropertyFormFactory> &Factories()
{
    static std::vector<TPrintPropertyFormFactory> factories;
    return factories;
}

} // namespace

void RegisterPropertyFormFactory(TPrintPropertyFormFactory factory)
{
    if (factory)
        Factories().push_back(std::move(factory));
}

TPrintPropertyForm *CreatePropertyForm(TPrintConfigBaseObject &node, QWidget *owner)
{
    const auto &factories = Factories();
    for (auto it = factories.rbegin(); it != factories.rend(); ++it) {
        if (TPrintPropertyForm *form = (*it)(node, owner))
            return form;
    }
    if (node.GetPropertyCount() == 0)
        return nullptr;
    auto *inspector = new TFormPrintObjectProperties(owner);
    inspector->SetNode(&node);
    return inspector;
}

bool EditLayoutProperty(TPrintProperty &property, const std::function<bool()> &change,
    const std::function<void()> &afterChange)
{
    const std::unique_ptr<TPrintProperty> old = property.Clone();
    if (!change())
        return false;
    property.PropagateToChildren(*old);
    if (afterChange)
        afterChange();
    return true;
}
