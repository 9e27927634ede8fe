#pragma once

// The layout a print of one kind prints with: the program's built-in layout
// or one of the stored layouts of that kind, which the user picks when there
// are any. The choice is kept per user and kind; the built-in layout stays
// the one offered first until the user picks another.

#include <QString>

#include <vector>

class QWidget;
class TPrintConfigBaseObject;
class TPrintConfigList;
class TZubConfig;

// The layouts of the kind among the list's, in the list's order.
std::vector<TPrintConfigBaseObject *> StoredLayoutsOfKind(const TPrintConfigList &list, int kind);

// The user key that keeps the name of the layout picked last for the kind.
QString PrintLayoutChoiceKey(int kind);

struct TPrintLayoutChoice {
    // False when the user cancelled the print.
    bool Accepted = true;
    // The stored layout picked; none for the built-in one.
    TPrintConfigBaseObject *Layout = nullptr;
};

// Loads the stored layouts into the list and asks the user for the one to
// print with when there are stored layouts of the kind (the layout picked
// last offered first); a new pick is kept for the next print.
TPrintLayoutChoice ChoosePrintLayout(
    TPrintConfigList &list, TZubConfig &config, int kind, QWidget *owner);
