#pragma once

// The parts tab of the equipment item panel: what can be ordered for the
// shown item (its schematic parts, from database version 6.1 the catalogue
// rows that carry its equipment identifier, and rows plug-ins add), each row
// with picture links for details, ordering, documents and the catalogue. The
// details link opens a dialog with the part's head data, properties and the
// catalogue positions of its material.

#include "model/zub_record.h"
#include "schematics/widgets/zub_edocu_detail_form.h"
#include "schematics/zub_edocu_mechanik_links.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class TZubHtmlDelegate;

// What a grid row of the parts panel stands for: a copy of its source row and
// the quantity shown.
struct TItemData {
    TZubRecord Record;
    QString Quantity;
};

class TFormEDocuDetailPartsPanel : public TEDocuDetailForm
{
    Q_OBJECT

public:
    explicit TFormEDocuDetailPartsPanel(QWidget *owner = nullptr);

    void ShowItem(const QString &itemType, const QString &itemId);
    void EmbedInto(QWidget *parent) override;

    // A click on a picture link: its letter and the row index.
    void LinkClicked(const QString &reference);
    // The data of a grid row (null for a row without it).
    const TItemData *RowData(int row) const;

    // The catalogue rows of an item by its equipment identifier (database
    // version 6.1 or higher), appended to the list.
    void AddCatalogueRows(const QString &itemType, const QString &itemId, TZubRecords &rows);

    QWidget *PanelMain = nullptr;
    QWidget *PanelNotFound = nullptr;
    QLabel *LabelNotFound = nullptr;
    QTableWidget *Grid = nullptr;

private:
    QString m_itemType;
    QString m_itemId;
    std::vector<std::unique_ptr<TItemData>> m_rowData;
    TZubHtmlDelegate *m_delegate = nullptr;
};

class TFormEDocuDetailPartsDataDlg : public TEDocuDetailForm
{
    Q_OBJECT

public:
    explicit TFormEDocuDetailPartsDataDlg(QWidget *owner = nullptr);

    void ShowPart(const QString &partNo, const QString &partVer);
    void EmbedInto(QWidget *parent) override;
    // A click on a link of the catalogue positions ("Index" and the number).
    void LinkClicked(const QString &reference);
    const TEDocuInMechanikLinks &Links() const { return m_links; }

    QWidget *PanelMain = nullptr;
    QLabel *LabelPartNo = nullptr;
    QLabel *LabelDescription = nullptr;
    QLabel *LabelOrderNo = nullptr;
    QTableWidget *Grid = nullptr;
    QWidget *PanelNotFound = nullptr;
    QTableWidget *GridLinks = nullptr;
    QWidget *PanelNotFoundLinks = nullptr;
    QPushButton *ButtonOK = nullptr;

private:
    void GoToLink(int index);

    QString m_partNo;
    QString m_partVer;
    TEDocuInMechanikLinks m_links;
    TZubHtmlDelegate *m_delegate = nullptr;
};

// Creates the details dialog owned by the panel, fills it, shows it modally
// and frees it.
void ShowPartDetails(
    const QString &partNo, const QString &partVer, TFormEDocuDetailPartsPanel *owner);

// How the document links of a material are listed: the documentation side
// registers its list window (owner, screen point of its top left corner,
// document language, material, material version). Without one nothing opens.
using TEDocuMaterialDokuLinksShower = std::function<void(QWidget *owner, const QPoint &at,
    const QString &language, const QString &material, const QString &materialVer)>;
void SetEDocuMaterialDokuLinksShower(TEDocuMaterialDokuLinksShower shower);
