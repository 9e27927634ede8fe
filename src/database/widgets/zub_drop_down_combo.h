#pragma once

// A combo box that tells before it drops its list down, so that a settings
// dialog can fill the list at that moment (servers, databases).

#include <QComboBox>

#include <functional>

class TZubDropDownComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override;
};
