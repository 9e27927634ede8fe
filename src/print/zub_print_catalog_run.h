#pragma once

// A catalogue print run: the catalogue below a root assembly printed with a
// catalogue layout into the page engine's document, from which the caller
// shows, prints or saves it (PDF with its bookmark outline).

#include <QString>
#include <QStringList>

class TAPIPluginManager;
class TPrintConfig;
class TPrintDataObjectCatalog;
class TQKVPEngine;
class TVisObject;
class TZubDbs;
class TQKErrorCascade;

class TCatalogPrintRequest
{
public:
    // The root assembly: K_VARI "0" with an empty K_VER is the whole catalogue.
    QString RootModule = QStringLiteral("0");
    QString RootVersion;
    // The print languages (codes); empty takes the catalogue's data language.
    QStringList Languages;
    // The language of the drawings taken from the pool; empty takes the first print language.
    QString DrawingLanguage;
    bool UseDisplayFilter = true;
    // Shows the run in the print progress dialog (its Cancel stops the run)
    // under this caption; none when empty.
    QString ProgressCaption;
};

// Starts the engine's document when it has none, runs the layout with the
// catalogue provider and leaves the pages and the bookmark tree in the
// engine. The pages' drawings are among the provider's temporary files:
// the caller keeps the provider until the pages are shown, printed or
// saved. The run's messages are appended to errors when given. True when
// something was printed.
bool RunCatalogPrint(TPrintConfig &layout, TPrintDataObjectCatalog &provider, TZubDbs &database,
    TVisObject &vis, TAPIPluginManager *plugins, TQKVPEngine &engine,
    const TCatalogPrintRequest &request, TQKErrorCascade *errors = nullptr);
