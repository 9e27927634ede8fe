#pragma once

// TConfigItemEdit: the base of the dialogs that edit one item of a list kept
// in the configuration (TConfigList::EditItem shows one). The base has no
// controls; a subclass builds its own and fills them from the item in SetItem.

#include "ui/widgets/zub_form.h"

class TConfigItem;

class TConfigItemEdit : public TZubForm
{
    Q_OBJECT

public:
    explicit TConfigItemEdit(QWidget *owner = nullptr);

    // Stores the item to edit (not owned).
    virtual void SetItem(TConfigItem *item);
    TConfigItem *Item() const { return m_item; }

private:
    TConfigItem *m_item = nullptr;
};
