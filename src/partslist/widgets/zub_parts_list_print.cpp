/*
 * Holds four process-wide hooks for printing and exporting, and the rules that turn the window's
 * state into print choices and a choice into print flags. Setting a hook replaces the previous
 * one, and an empty function unregisters it. The hooks are plain function-local statics without a
 * lock around their replacement.
 */
#include "partslist/widgets/zub_parts_list_print.h"

#include "partslist/widgets/zub_parts_list_output.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace
{

TPartsListPrintService &PrintService()
{
    static TPartsListPrintService service;
    return service;
}

TPartsListExportService &ExportService()
{
    static TPartsListExportService service;
    return service;
}

TPluginPrintFunctionSource &FunctionSource()
{
    static TPluginPrintFunctionSource source;
    return source;
}

TPluginPrintRunner &Runner()
{
    static TPluginPrintRunner runner;
    return runner;
}

} // namespace

void SetPluginPrintRunner(TPluginPrintRunner runner)
{
    Runner() = std::move(runner);
}

const TPluginPrintRunner &PluginPrintRunner()
{
    return Runner();
}

void SetPartsListPrintService(TPartsListPrintService service)
{
    PrintService() = std::move(service);
}

// Refers to the live hook, so a later registration shows through it. It may be empty, and calling
// an empty std::function throws, so test it first.
const TPartsListPrintService &PartsListPrintService()
{
    return PrintService();
}

void SetPartsListExportService(TPartsListExportService service)
{
    ExportService() = std::move(service);
}

const TPartsListExportService &PartsListExportService()
{
    // Static because the method returns a reference, which must outlive the call.
    static const TPartsListExportService plain = ExportPartsListPlain;
    return ExportService() ? ExportService() : plain;
}

void SetPluginPrintFunctionSource(TPluginPrintFunctionSource source)
{
    FunctionSource() = std::move(source);
}

QList<TPluginPrintFunction> PluginPrintFunctions(const QString &module, const QString &version)
{
    return FunctionSource() ? FunctionSource()(module, version) : QList<TPluginPrintFunction>();
}

QList<TPrintChoice> BuildPrintChoices(
    const TPrintChoiceFacts &facts, const QList<TPluginPrintFunction> &plugins)
{
    const bool drawings = facts.SheetCount > 0;
    // Choices that don't apply stay listed but disabled. With three sheets and the overview shown,
    // choices 0 and 3 are disabled while 4 remains enabled.
    const bool drawingShown = drawings && !facts.OverviewShown;
    QList<TPrintChoice> choices {
        { u"!!Aktuelle &Zeichnung..."_s, drawingShown, 0, {} },
        { u"!!Aktuellen Zeichnungsausschnitt..."_s, facts.SectionVisible, 1, {} },
        { u"!!Aktuelle &Stückliste..."_s, true, 2, {} },
        { u"!!Aktuelle Zeichnung und Stückliste..."_s, drawingShown, 3, {} },
    };
    if (facts.SheetCount > 1)
        choices.append({ u"!!Alle Zeichnungen und Stückliste..."_s, drawings, 4, {} });
    for (const TPluginPrintFunction &function : plugins)
        choices.append({ function.Caption, function.Enabled, -1, function });
    return choices;
}

// Disabled plug-in functions don't count: no sheets and one disabled function still give true.
bool PrintListWithoutAsking(int sheetCount, const QList<TPluginPrintFunction> &plugins)
{
    if (sheetCount > 0)
        return false;
    for (const TPluginPrintFunction &function : plugins) {
        if (function.Enabled)
            return false;
    }
    return true;
}

// The cases must match the Builtin numbers set in BuildPrintChoices. Choice 3 gives Drawing and
// List; -1, a plug-in's number, leaves the four flags false.
TPrintKinds PrintKindsOfChoice(int builtin)
{
    switch (builtin) {
    case 0:
        return { false, true, false, false };
    case 1:
        return { false, true, true, false };
    case 2:
        return { false, false, false, true };
    case 3:
        return { false, true, false, true };
    case 4:
        return { true, false, false, true };
    default:
        return {};
    }
}
