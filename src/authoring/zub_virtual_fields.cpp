/*
 * Builds and copies virtual tables with their fields, each owned by the list that holds it.
 * CopyTables makes a new table for each source table and fills it through Assign, which rebuilds
 * the fields with AddField, so source and copy share no objects.
 */
#include "authoring/zub_virtual_fields.h"

TVirtualUserField *TVirtualUserTable::AddField(const QString &name, const QString &caption)
{
    auto field = std::make_unique<TVirtualUserField>();
    field->Name = name;
    field->Caption = caption;
    return Fields.Add(std::move(field));
}

void TVirtualUserTable::Assign(const TVirtualUserTable &other)
{
    // Assigning a table to itself would otherwise clear Fields before the loop could read them.
    if (&other == this)
        return;
    Name = other.Name;
    Caption = other.Caption;
    Fields.Clear();
    for (int i = 0; i < other.Fields.Count(); ++i) {
        const TVirtualUserField *field = other.Fields.GetItem(i);
        AddField(field->Name, field->Caption);
    }
}

TVirtualUserTable *TVirtualUserTables::GetOrAddTable(const QString &name, const QString &caption)
{
    return FindOrAddTable(*this, name, caption);
}

TVirtualUserTable *FindOrAddTable(
    TVirtualUserTables &tables, const QString &name, const QString &caption)
{
    // A table that is found keeps its own caption; the one passed in serves a new table only.
    for (int i = tables.Count() - 1; i >= 0; --i) {
        if (tables.GetItem(i)->Name == name)
            return tables.GetItem(i);
    }
    return tables.Add(std::make_unique<TVirtualUserTable>(name, caption));
}

void CopyTables(TVirtualUserTables &target, const TVirtualUserTables *source)
{
    if (source == &target)
        return;
    // Destroys the old tables, so pointers taken from the target earlier dangle from here on.
    target.Clear();
    if (!source)
        return;
    for (int i = 0; i < source->Count(); ++i) {
        auto copy = std::make_unique<TVirtualUserTable>();
        copy->Assign(*source->GetItem(i));
        target.Add(std::move(copy));
    }
}
