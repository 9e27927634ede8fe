#pragma once

// The base of the schematic detail panels (content tree, items, parts,
// properties): a program form that finds the schematic's access object
// through its owners, so that every panel of a schematics page reads the
// same loaded schematic.

#include "schematics/zub_edocu_schematic.h"
#include "ui/widgets/zub_form.h"

class TEDocuDetailForm : public TZubForm, public IEDocuSchematicProvider
{
    Q_OBJECT

public:
    explicit TEDocuDetailForm(QWidget *owner = nullptr, Qt::WindowFlags flags = {});

    // The access object of the first owner that provides one; raises "Cannot
    // find TEDocuSchematic in Owner" when none does.
    TEDocuSchematic &GetSchematic() override;
};
