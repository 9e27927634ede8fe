/*
 * Lets the user pick between the built-in layout and the stored layouts of one kind, and remembers
 * the pick in the configuration. Position 0 of the offered names is the built-in layout and
 * position n is stored layout n - 1; both the preselection and the result rely on this shift.
 */
#include "print/zub_print_layout_choice.h"

#include "print/zub_engine_routing.h"
#include "print/zub_print_layout_node.h"

#include "config/zub_config.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

std::vector<TPrintConfigBaseObject *> StoredLayoutsOfKind(const TPrintConfigList &list, int kind)
{
    std::vector<TPrintConfigBaseObject *> found;
    for (int i = 0; i < list.GetLayoutCount(); ++i) {
        TPrintConfigBaseObject *layout = list.GetLayout(i);
        if (layout && layout->GetLayoutKind() == kind)
            found.push_back(layout);
    }
    return found;
}

QString PrintLayoutChoiceKey(int kind)
{
    return u"USER\\Print\\Layout%1"_s.arg(kind);
}

TPrintLayoutChoice ChoosePrintLayout(
    TPrintConfigList &list, TZubConfig &config, int kind, QWidget *owner)
{
    TPrintLayoutChoice choice;
    list.LoadLayouts(config);
    const std::vector<TPrintConfigBaseObject *> stored = StoredLayoutsOfKind(list, kind);
    // With nothing stored the user is not asked: the choice stays accepted with no layout, meaning
    // the built-in one.
    if (stored.empty())
        return choice;
    const QString key = PrintLayoutChoiceKey(kind);
    const QString last = config.ReadString(key, QString());
    QStringList names{ TranslateW(u"!!Standardlayout"_s) };
    int current = 0;
    for (size_t i = 0; i < stored.size(); ++i) {
        const QString name = TPrintConfigList::LayoutName(*stored[i]);
        names.append(name);
        // A current of 0 also means not found yet, so the first of several layouts with the same
        // name wins.
        if (current == 0 && !last.isEmpty() && name.compare(last, Qt::CaseInsensitive) == 0)
            current = int(i) + 1;
    }
    const int picked = EngineOutputUi().ChooseLayout(owner, names, current);
    if (picked < 0 || picked >= names.size()) {
        choice.Accepted = false;
        return choice;
    }
    if (picked != current)
        config.WriteString(key, picked == 0 ? QString() : names[picked]);
    choice.Layout = picked == 0 ? nullptr : stored[size_t(picked - 1)];
    return choice;
}
