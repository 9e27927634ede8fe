#include "print/editor/print_editor_logging.h"

Q_LOGGING_CATEGORY(lcPrintEditor, "zub.print.editor")
