#pragma once

// TFormDatensatzRecordEdit: the modal dialog in which one record of a
// catalogue table is created (mode 3), changed (2), copied (5) or shown
// before deleting (4). The inputs are generated from an editable field list
// and work on a private copy of the record object; OK is refused while a
// field is too long (unless the user accepts the cut), the key is empty or a
// mandatory field is empty. In mode 3 "save and add more" saves the record
// and starts the next one from the values the dialog was opened with.

#include "authoring/widgets/zub_edit_user_controls.h"
#include "authoring/zub_edit_felder.h"

#include "ui/widgets/zub_form.h"

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class TFormDatensatzRecordEdit;
class TQKButtonPanel;
class TQKControlButton;
class TQKTitle;
class TZubDatenSatz;

// Makes a record object of the table's class.
using TDatenSatzClass = std::function<std::unique_ptr<TZubDatenSatz>()>;
using TRecordDialogCheck
    = std::function<void(TFormDatensatzRecordEdit *dialog, TZubDatenSatz &record, bool &ok)>;
using TPrepareNewRecord = std::function<void(TZubDatenSatz &record)>;

namespace RecordEditMode
{
inline constexpr quint8 Change = 2;
inline constexpr quint8 New = 3;
inline constexpr quint8 Delete = 4;
inline constexpr quint8 Copy = 5;
} // namespace RecordEditMode

class TFormDatensatzRecordEdit : public TZubForm
{
    Q_OBJECT

public:
    using TNotify = std::function<void(QObject *sender)>;

    explicit TFormDatensatzRecordEdit(QWidget *owner = nullptr);
    ~TFormDatensatzRecordEdit() override;

    // --- components ------------------------------------------------------------------
    QWidget *PanelMain = nullptr;
    QWidget *PanelGrid = nullptr;
    QScrollArea *ElScrollBox1 = nullptr;
    QWidget *PanelContainer = nullptr;
    QLabel *LabelPosHelper = nullptr;
    QWidget *EditPosHelper = nullptr;
    TQKButtonPanel *PanelButtons = nullptr;
    TQKControlButton *ButtonSaveAndMore = nullptr;
    TQKTitle *QKTitle = nullptr;

    // --- state -----------------------------------------------------------------------
    TDatenSatzClass RecordClass;
    std::unique_ptr<TZubDatenSatz> Template;
    std::unique_ptr<TZubDatenSatz> Record;
    TEditFelder EditFields;
    TEditUserControls Controls;
    bool ControlsBuilt = false;
    quint8 Mode = 0;
    bool Editable = true;
    bool AllowEmptyKey = false;
    int FocusIndex = -1;
    TRecordDialogCheck OnValidate;
    TRecordDialogCheck OnSaveAndMore;
    TPrepareNewRecord OnPrepareNew;
    TNotify OnAccept;
    TNotify OnCancel;

    // --- operations ------------------------------------------------------------------
    // Template and Record become copies of the record; the inputs are built
    // with the first record (from the edit fields, or the table's list).
    void SetRecord(const TZubDatenSatz &record, const TEditFelder *editFields);
    void BuildInputs(const QString &table, const TEditFelder *editFields);
    void SetMode(quint8 mode);
    void SetEditable(bool flag) { Editable = flag; }
    void SetReadOnly(bool flag);
    // All inputs into Record, then the target takes Record.
    void TakeResult(TZubDatenSatz &target);
    // The checks before saving; messages go to the user.
    bool CanSave();
    void EmbedInto(QWidget *parent) override;
    // What happens each time the dialog appears: default button, read-only
    // inputs and colours by mode, caption and title, focus.
    void PrepareShow();
    QString TitleText() const { return m_title; }

    void OkClick();
    void CancelClick();
    void SaveAndMoreClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TZubDbsBase *Database();
    void SetTexts();
    void SetHelpContextByMode();
    QString m_title;
};

// Opens the dialog modally on a copy of the record; on OK the target (the
// record itself without one) takes the result. True on OK.
struct TRecordDialogRequest {
    TZubForm *Caller = nullptr;
    TDatenSatzClass RecordClass;
    quint8 Mode = RecordEditMode::Change;
    bool OfferSaveAndMore = false;
    TPrepareNewRecord OnPrepareNew;
    TRecordDialogCheck OnValidate;
    TRecordDialogCheck OnSaveAndMore;
    const TEditFelder *EditFields = nullptr;
    bool AllowEmptyKey = false;
    int FocusIndex = -1;
    QWidget *Owner = nullptr;
};
bool ShowRecordDialog(const TRecordDialogRequest &request, TZubDatenSatz &record,
    TZubDatenSatz *target, bool &cancelled);
// Mode 2 without save-and-more.
bool ShowChangeDialog(TZubForm *caller, const TDatenSatzClass &recordClass, TZubDatenSatz &record,
    bool &cancelled, const TRecordDialogCheck &onValidate, const TEditFelder *editFields,
    int focusIndex = -1);
// Mode 3 with save-and-more offered.
bool ShowNewDialog(TZubForm *caller, const TDatenSatzClass &recordClass, TZubDatenSatz &record,
    bool &cancelled, const TPrepareNewRecord &onPrepareNew, const TRecordDialogCheck &onValidate,
    const TRecordDialogCheck &onSaveAndMore, const TEditFelder *editFields);
