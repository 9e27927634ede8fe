#pragma once

// The heading of a module (an assembly, K_VARI and K_VER) wherever it is
// named: tree nodes, the caption of the parts-list page, printed parts lists.
// Each parts-list level configures two headings: a multilingual text with
// the placeholders "%1", "%2", ... and a list of entries "TABLE.FIELD".
// Entry n fills "%n". An entry whose table the data dictionary describes is a
// field of the module's head row or of the rows that belong to it; any other
// entry is a function: "FUNCTION.PageNr" and "FUNCTION.PageCount" give the
// page values passed in, everything else is asked of the plug-ins. The first
// heading serves trees, captions and prints ("%1 (%2)" with material number
// and text when it has no text); the second the parts-list page with its
// drawing sheets (no default).

#include "catalogue/zub_column_plugins.h"

#include <QString>

class TNavigationPath;
class TVisObject;
class TZubDbs;

// What the headings ask of the plug-ins: the value of a heading function.
class IZubHeaderPlugins : public IZubColumnPlugins
{
public:
    // The first non-empty answer of a plug-in; empty when none answers.
    virtual QString GetHeaderFunctionValue(const QString &table, const QString &field,
        const TNavigationPath &path, const QString &headingLanguage,
        const QString &valuesLanguage, const QString &sheet, const QString &version,
        const QString &module)
        = 0;
};

// The first heading.
QString GetModuleHeader(TZubDbs &database, TVisObject &vis, IZubHeaderPlugins *plugins,
    const TNavigationPath &path, const QString &module, const QString &version,
    const QString &valuesLanguage, const QString &headingLanguage, bool fallback);
// The second heading, with the sheet and the page values.
QString GetModuleHeaderWithPages(TZubDbs &database, TVisObject &vis, IZubHeaderPlugins *plugins,
    const TNavigationPath &path, const QString &module, const QString &version,
    const QString &sheet, const QString &pageNumber, const QString &pageCount,
    const QString &valuesLanguage, const QString &headingLanguage, bool fallback);
// The first heading on one line: every CR LF, then CR, then LF becomes one
// blank.
QString GetModuleHeaderOneLine(TZubDbs &database, TVisObject &vis, IZubHeaderPlugins *plugins,
    const TNavigationPath &path, const QString &module, const QString &version,
    const QString &valuesLanguage, const QString &headingLanguage, bool fallback);
// The common core. Empty when the module has no head row.
QString BuildModuleHeader(TZubDbs &database, TVisObject &vis, IZubHeaderPlugins *plugins,
    const TNavigationPath &path, const QString &module, const QString &version,
    const QString &sheet, const QString &pageNumber, const QString &pageCount,
    const QString &valuesLanguage, const QString &headingLanguage, bool secondHeading,
    bool fallback);
// The heading on one line when the module's head row exists; else the
// default text.
QString GetModuleHeaderIfPresent(TZubDbs &database, TVisObject &vis, IZubHeaderPlugins *plugins,
    const TNavigationPath &path, const QString &valuesLanguage, const QString &headingLanguage,
    bool fallback, const QString &defaultText, const QString &version, const QString &module);
