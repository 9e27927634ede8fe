#pragma once

// TFormEditIcons: the window that lists the additional graphics (table
// ICONS) with a picture column, and adds, changes and exports them; the
// dialog of additional-pictures fields embeds it to pick icons.
// TFormRecordEditIcons: the dialog of one icon, the generic record dialog
// above two picture panels (the picture and, from database version 4.4, the
// picture for printing).

#include "authoring/widgets/zub_grid_form.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TFormPicturePanel;
class TZubIcon;

class TFormEditIcons : public TZubGridForm
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 8073;

    explicit TFormEditIcons(QWidget *owner = nullptr);
    ~TFormEditIcons() override;

    QWidget *PanelMain = nullptr;
    QWidget *PanelGrid = nullptr;
    QWidget *PanelButtons = nullptr;
    QPushButton *ButtonClose = nullptr;
    QMenu *PopupGridAdditionalItems = nullptr;
    QAction *miExport = nullptr;

    void EmbedInto(QWidget *parent) override;
    void LoadFieldList() override;
    void OpenQuery(quint8 mode, int limit) override;
    void SetActive(bool active) override;
    void DatabaseStateChanged() override;
    void SelectionChanged(QObject *sender) override;
    void DoIdle(bool &done) override;
    void DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
        const QStringList &keyValues, const TZubRecord *record) override;

    void SelectedRecords(TZubRecords &list);
    // The I_ICON of every selected row, in row order.
    void SelectedIconNames(QStringList &list);
    void NewIcon();
    void EditIcon();
    void GetIconCellText(TZubDbsBase *database, const TZubRecord &record,
        const THeaderSectionInfo &column, QString &text, bool &handled);
    void AddExportCommand();
    void ExportClick();
    void ButtonCloseClick();
    // Replaces the extension of the dialog's file name by the chosen type's.
    static QString FileNameForType(const QString &fileName, int filterIndex);
    // The grid's start of a drag: a drag object filled from the selected rows.
    void StartDrag();

    bool ModalShown() const { return m_modalShown; }
    // The dialog of the last NewIcon or EditIcon while it is open.
    class TFormRecordEditIcons *OpenDialog() const { return m_openDialog; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void UpdateExportEnabled();

    std::unique_ptr<TZubRecord> m_lastSelected;
    QAction *m_headerSeparator = nullptr;
    bool m_modalShown = false;
    class TFormRecordEditIcons *m_openDialog = nullptr;
};

class TFormRecordEditIcons : public TZubForm
{
    Q_OBJECT

public:
    using TNotify = std::function<void(TFormRecordEditIcons *dialog)>;

    explicit TFormRecordEditIcons(TZubGridForm *gridForm, QWidget *owner = nullptr);
    ~TFormRecordEditIcons() override;

    QWidget *PanelMain = nullptr;
    QWidget *PanelOben = nullptr;
    QWidget *PanelEdit = nullptr;
    QWidget *PanelIcon = nullptr;
    QWidget *PanelGrafik = nullptr;
    QWidget *PanelPrintIcon = nullptr;
    QWidget *PanelPrintGrafik = nullptr;
    QWidget *PanelTop = nullptr;
    QWidget *PanelUnten = nullptr;
    TFormDatensatzRecordEdit *RecordDialog = nullptr;
    TFormPicturePanel *PicturePanel = nullptr;
    TFormPicturePanel *PrintPicturePanel = nullptr;

    // Each true unless cancelled.
    static bool EditIconDialog(TZubGridForm *gridForm, TZubIcon &icon, bool &cancelled,
        const TRecordDialogCheck &onValidate, const TNotify &onShown = {});
    static bool NewIconDialog(TZubGridForm *gridForm, TZubIcon &icon, bool &cancelled,
        const TRecordDialogCheck &onSaveAndMore, const TRecordDialogCheck &onValidate,
        const TPrepareNewRecord &onPrepare, const TNotify &onShown = {});

    void LoadIcon(TZubIcon &icon, const TEditFelder *editFields);
    // The dialog's result and the modified pictures into the icon.
    void TakeOver(TZubIcon &icon);
    // The modified pictures alone into the icon.
    void TakePictures(TZubIcon &icon);
    bool HasPrintPicture() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void LayoutPanels();

    TZubGridForm *m_gridForm = nullptr;
};
