/*
 * Gives the detail panels their schematic by searching the chain of owners on each call.
 */
#include "schematics/widgets/zub_edocu_detail_form.h"

TEDocuDetailForm::TEDocuDetailForm(QWidget *owner, Qt::WindowFlags flags)
    : TZubForm(owner, flags)
{
}

TEDocuSchematic &TEDocuDetailForm::GetSchematic()
{
    return FindOwnerSchematic(this);
}

#include "moc_zub_edocu_detail_form.cpp"
