#pragma once

// The document views that bring large libraries of their own (the browser
// engine, the PDF reader) sit in modules of their own beside the program's
// other libraries. The program loads one when it first shows such a document,
// so that a start does not map and bind them.

#include <QString>

class QWidget;
class TZubDokuForm;

enum class TDokuViewModule { Browser, Pdf };

// What the modules need set before the application object exists: the
// browser engine shares its OpenGL contexts, which the application must be
// asked for when it is made.
void PrepareDokuViewModules();

// A new view of the module's kind, owned by the owner, from the module beside
// the program's libraries. Raises when the module cannot be loaded (a broken
// installation), with the loader's reason.
TZubDokuForm *CreateModuleDokuView(TDokuViewModule module, QWidget *owner);

// Each module's one export: a new view under the owner.
using TCreateDokuView = TZubDokuForm *(*)(QWidget *owner);

// The factory of the module's file in the folder; raises, naming the file,
// when it cannot be loaded or exports no factory.
TCreateDokuView LoadDokuViewModule(TDokuViewModule module, const QString &folder);
