#pragma once

// The repair of the configured field lists after table structures changed:
// every list of TABLE.FIELD names of a project configuration (parts-list
// columns, search and result fields, order fields, edit fields, export
// fields, display-filter fields), in the base configuration and in every
// variant, renames fields by a rename list and drops the fields whose table
// or field is gone. Bracketed virtual fields stay.

#include <QList>
#include <QString>

#include <utility>

class TStuecklistenFelder;
class TZubConfig;
class TZubDataBaseDescription;
class TZubDataBaseTable;

// Old TABLE.FIELD, new TABLE.FIELD.
using TFieldRenameList = QList<std::pair<QString, QString>>;

// One list in place; true when it changed.
bool RepairFieldList(const TZubDataBaseDescription &dictionary, const TFieldRenameList &renames,
    TStuecklistenFelder &fields);
// One field name of a filter item of the table (nullptr: the table is
// gone): renamed by the list, emptied when the field is gone.
QString RepairFieldName(const TZubDataBaseTable *table, const TFieldRenameList &renames,
    const QString &field, bool &changed);
// The whole repair; the configuration's variant settings are cleared at the
// end, also after a failure.
void RepairConfiguredFieldLists(TZubConfig &config, const TFieldRenameList &renames);

// The keys of the fixed field lists of a configuration.
extern const char16_t *const FixedFieldListKeys[27];
