#pragma once

// The properties tab of the equipment item panel: the key/value properties
// (EITEMDATA) of one item of the loaded schematic.

#include "schematics/widgets/zub_edocu_detail_form.h"

class QLabel;
class QTableWidget;

class TFormEDocuDetailInfoPanel : public TEDocuDetailForm
{
    Q_OBJECT

public:
    explicit TFormEDocuDetailInfoPanel(QWidget *owner = nullptr);

    // Fills the grid with the item's properties in natural ED_SORT order;
    // empty keys leave it empty.
    void ShowItem(const QString &itemType, const QString &itemId);
    void EmbedInto(QWidget *parent) override;

    QWidget *PanelMain = nullptr;
    QWidget *PanelNotFound = nullptr;
    QLabel *LabelNotFound = nullptr;
    QTableWidget *Grid = nullptr;
};
