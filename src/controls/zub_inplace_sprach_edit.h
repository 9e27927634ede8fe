#pragma once

// The in-place editor of a multilingual grid cell: a multilingual text edit
// (language selector and text editor) laid over the cell. The cell keeps its
// multilingual value as a pointer in InplaceMultiSpracheRole (the model's
// owner owns the value); a cell without one is edited in the editor's own
// value, or, while that is empty, in what OnBeforeOperation loaded into the
// panel. After the edit the cell shows the text of the language selected at
// that moment.
//
// Moving between the selector, the text editor and the panel's dialogs does
// not end the editing; leaving the panel does (accepted in explorer edit
// mode after validation, discarded otherwise).

#include "model/zub_multi_sprache.h"
#include "controls/zub_inplace_edits.h"

#include <QMetaType>

class TQKSprachEdit;
class QComboBox;
class QLineEdit;

Q_DECLARE_METATYPE(TZubMultiSprache *)

inline constexpr int InplaceMultiSpracheRole = Qt::UserRole + 0x517;

class TQKInplaceSprachEdit : public TQKInplaceEditorBase
{
    Q_OBJECT

public:
    explicit TQKInplaceSprachEdit(QObject *owner = nullptr);

    TQKSprachEdit *SprachEdit();
    // Shown first whenever editing starts; empty: the panel's selection.
    QString StartLanguage;
    // The value of cells that keep none.
    TZubMultiSprache &OwnValue() { return m_ownValue; }

    QLineEdit *GetEdit();
    QComboBox *GetCombo();
    void GetDisplayText(QString &text) override;

protected:
    QWidget *CreateControl() override;
    void TriggerBeforeOperation(bool &defaultConversion) override;
    void StartOperation() override;
    void TriggerAfterOperation(bool &accepted, bool &defaultConversion) override;
    bool ControlEvent(QObject *watched, QEvent *event) override;

private:
    // The cell's own multilingual value; null when it keeps none.
    TZubMultiSprache *CellValue() const;
    bool HandleKey(QObject *watched, QKeyEvent *event);

    TZubMultiSprache m_ownValue;
};
