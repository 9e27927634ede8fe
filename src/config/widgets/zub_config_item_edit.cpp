/*
 * Forms the dialog base; it keeps the pointer given to SetItem and neither copies nor frees the
 * item.
 */
#include "config/widgets/zub_config_item_edit.h"

#include "config/zub_config_list.h"

using namespace Qt::StringLiterals;

TConfigItemEdit::TConfigItemEdit(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"ConfigItemEdit"_s);
}

void TConfigItemEdit::SetItem(TConfigItem *item)
{
    m_item = item;
}

#include "moc_zub_config_item_edit.cpp"
