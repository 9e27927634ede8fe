#pragma once

// The dialog that edits one page of the search window's page list: the page
// type (fixed once chosen) and its multilingual title.

#include "config/widgets/zub_config_item_edit.h"

#include "model/zub_multi_sprache.h"

class QComboBox;
class QPushButton;
class TQKSprachEdit;
class TZubConfig;

class TPageConfigurationEdit : public TConfigItemEdit
{
    Q_OBJECT

public:
    TPageConfigurationEdit(TZubConfig &config, QWidget *owner = nullptr);

    void SetItem(TConfigItem *item) override;
    // OK: false (and the message "!!Das Feld darf nicht leer sein") while no
    // type is chosen, else the item takes the type and title and the dialog
    // ends with OK.
    bool Confirm();

    QComboBox *cbxPageId = nullptr;
    TQKSprachEdit *EditTitle = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void TypeChanged(int index);

    TZubConfig &m_config;
    bool m_loading = false;
};

// Lets the page list edit its elements with this dialog.
void RegisterSearchPageWidgets();
