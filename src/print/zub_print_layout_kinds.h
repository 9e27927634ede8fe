#pragma once

// The kinds of print layouts the program prints with (catalogue, parts list,
// order list), as the folders that own their runs register them at
// start-up: the layouts window creates, copies and lists layouts by kind
// without knowing the classes of folders above it.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TPrintConfigBaseObject;
class TZubConfig;

struct TPrintLayoutKind {
    // The layout kind the roots answer (0 catalogue, 1 parts list, 2 order list).
    int Kind = -1;
    // The registered class of the kind's layout roots.
    QString ClassName;
    // The kind's name in the layouts window ("!!" text).
    QString Caption;
    // The key of the layout the kind's run reads first; empty when every
    // layout of the kind lives in the list of layouts.
    QString FixedKey;
    // The layout stored at the fixed key (the default one while none is
    // stored), asking the parent node for what roots ask above them.
    std::function<std::unique_ptr<TPrintConfigBaseObject>(
        TZubConfig &config, TPrintConfigBaseObject *parent)>
        LoadFixed;
    // Replaces the root's children and settings by the kind's default layout.
    std::function<void(TPrintConfigBaseObject &root)> BuildDefault;
};

// Registers the kind (replacing a kind of the same number).
void RegisterPrintLayoutKind(TPrintLayoutKind kind);
// The registered kinds in order of their numbers.
const std::vector<TPrintLayoutKind> &PrintLayoutKinds();
// The kind of that number; none when it is not registered.
const TPrintLayoutKind *FindPrintLayoutKind(int kind);
