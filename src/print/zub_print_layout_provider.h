#pragma once

// The print data provider as the layout nodes see it: the object that
// supplies catalogue data, page numbers and function values to a print run.
// The providers derive from it and add what their runs need.

class TPrintDataObjectBase
{
public:
    virtual ~TPrintDataObjectBase() = default;

    // Whether the user cancelled the run; printing stops at the next node.
    virtual bool IsCancelled() { return false; }
};
