#pragma once

// The search forms' view of a generated field editor, for CollectSearchValue.

#include "search/zub_base_search.h"

class QObject;

// Reads and writes the editor through the edit-control functions; the editor
// must outlive the returned object.
TSearchValueEditor EditControlSearchValueEditor(QObject *editor);
