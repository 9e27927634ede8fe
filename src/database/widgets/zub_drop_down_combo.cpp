/*
 * Runs the optional handler before the list opens, so its entries show.
 */
#include "database/widgets/zub_drop_down_combo.h"

void TZubDropDownComboBox::showPopup()
{
    if (OnDropDown)
        OnDropDown();
    QComboBox::showPopup();
}

#include "moc_zub_drop_down_combo.cpp"
