#pragma once

// The program's catalogue database object, created by the start-up once a
// project is open. By default it is the database object over the database
// front (which picks the configured driver); the database layer may register
// a richer one. With the factory removed the program runs without one (every
// window that needs it reports that no database object exists).

#include <functional>

class QObject;
class TZubDbsBase;

using TZubDatabaseObjectFactory = std::function<TZubDbsBase *(QObject *owner)>;

// Replaces the factory; an empty function removes it.
void SetDatabaseObjectFactory(TZubDatabaseObjectFactory factory);
bool HasDatabaseObjectFactory();
// A new database object owned by the owner; null without a factory.
TZubDbsBase *CreateProgramDatabaseObject(QObject *owner);
