#include "print/editor/widgets/zub_print_property_form.h"

#include "print/editor/widgets/zub_print_object_properties.h"

#include "print/zub_print_layout_property.h"
#include "print/zub_print_layout_structure.h"

#include <vector>

TPrintPropertyForm::TPrintPropertyForm(QWidget *owner)
    : TZubForm(owner)
{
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
