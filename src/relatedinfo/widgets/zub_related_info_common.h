#pragma once

// The common-information page of a parts-list entry: a list of captions and
// values in up to two sections, the entry's own fields that the parts-list
// layout marks for related information and the custom properties stored for
// the entry and its material. Cells, rows, a column or everything can be
// copied to the clipboard.

#include "relatedinfo/widgets/zub_related_info_base.h"
#include "relatedinfo/zub_common_info.h"
#include "relatedinfo/zub_note_categories.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "model/zub_parts_list_layout.h"

class QAction;
class QMenu;
class TQKStringGrid;

class TRelatedInfoCommonInfo : public TRelatedInfoBaseExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoCommonInfo(TZubForm *owner);

    TStuecklistenDescription Levels;
    TNoteCategoryList PropertyCategories;
    TCommonInfoSection FirstSection = cisPartsList;
    TCommonInfoSection SecondSection = cisNone;

    // The levels of the configuration, the order of the sections ("\Sort")
    // and the property categories ("\CustomProperties").
    void LoadSettings(const QString &pageKey) override;
    void SaveSettings(const QString &pageKey) override;
    // An entry of an assembly.
    bool HasData() override;
};

class TRelatedInfoCommonForm : public TRelatedInfoBaseFormExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoCommonForm(TRelatedInfoBase *page);
    ~TRelatedInfoCommonForm() override;

    QWidget *PanelMain = nullptr;
    TQKStringGrid *gridInfo = nullptr;
    QMenu *PopupGrid = nullptr;
    QAction *miCopy = nullptr;
    QAction *miCopyCell = nullptr;
    QAction *miCopyRow = nullptr;
    QAction *miCopyCol = nullptr;
    QAction *miCopyAll = nullptr;

    // The rows shown: caption, language (custom properties) or empty, value
    // as HTML, hint (parts-list rows).
    T2DStringArray Rows;
    int LabelWidth = 0;
    // The column of the last right click.
    int ClickedColumn = 0;

    void LoadFromPage(TRelatedInfoBase *page) override;

    void miCopyCellClick();
    void miCopyRowClick();
    void miCopyColClick();
    void miCopyAllClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddPartsListRows(TRelatedInfoCommonInfo &page);
    void AddPropertyRows(TRelatedInfoCommonInfo &page, T2DStringArray &rows);
    // The caption's width in bold (its widest line).
    int CaptionWidth(const QString &caption) const;
    int WidestWord(const QString &caption) const;
    // Line breaks between words, so that the lines fit the caption column
    // (the grid measures a row's height by its lines).
    QString WrappedCaption(const QString &caption) const;
    void ComputeLabelWidth();
    void SizeColumns();
    void ShowRows();
    QString DatabaseLanguage();
    TVisObject *VisObjectOrNull();

    QObject *m_viewport = nullptr; // compared only, never followed
    int m_widestCaption = 0;
    int m_widestWord = 0;
};
