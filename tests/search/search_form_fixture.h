#pragma once

// A search page of the tests on the demo catalogue: given the catalogue's
// objects, sized and told that the database is open; and the fields its
// editors search in.

#include "search/widgets/zub_such_form.h"

#include "zub_demo_h2.h"

#include <QSize>
#include <QStringList>

#include <memory>

namespace searchtest
{

template <class TForm>
std::unique_ptr<TForm> NewSearchForm(zubtest::TDemoH2Catalogue &demo, QSize size = QSize(900, 700))
{
    auto form = std::make_unique<TForm>();
    demo.Attach(*form);
    form->resize(size);
    form->DatabaseStateChanged();
    return form;
}

template <class TForm> QStringList EditorFieldNames(const TForm &form)
{
    QStringList names;
    for (const TSearchEditor &entry : form.Editors())
        names.append(entry.FieldName);
    return names;
}

} // namespace searchtest
