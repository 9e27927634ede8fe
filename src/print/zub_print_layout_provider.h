#pragma once

// The print data provider as the layout nodes see it: the object that
// supplies catalogue data, page numbers and function values to a print run.
// The providers derive from it and add what their runs need.

#include <QString>
#include <QStringView>

#include <span>

class TVisObject;

// A function a data-bound field can name, with the layout kinds (bit 0
// catalogue, bit 1 parts list, bit 2 order list) that offer it and the
// group of the field chooser that lists it.
struct TPrintFieldFunction {
    QStringView Name;
    QStringView DisplayName; // a "!!" text
    quint8 LayoutKinds;
    quint8 Group;
};

class TPrintDataObjectBase
{
public:
    virtual ~TPrintDataObjectBase() = default;

    // Whether the user cancelled the run; printing stops at the next node.
    virtual bool IsCancelled() { return false; }
    // The value formatter of the run. Raises "Kann kein gültiges
    // VisObject-Object ermitteln" when there is none.
    virtual TVisObject &GetVisObject();
    // The language code for a field's stored language choice (a language
    // code, a print-language number as decimal text, or empty for the print
    // language).
    virtual QString GetLanguageCode(const QString &spec) = 0;

    // The functions of data-bound fields, in the chooser's order.
    static std::span<const TPrintFieldFunction> FieldFunctions();
    // The translated display name of a function; empty for an unknown name.
    static QString GetPlaceholderCaption(const QString &name);
};
