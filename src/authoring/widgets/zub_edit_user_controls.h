#pragma once

// TEditUserControls: a column of labelled inputs made from an editable field
// list. Each visible field gets a generated field editor chosen by its type
// in the data dictionary (multilingual fields a multilingual editor) and a
// label registered with the form under TABLE.FIELD; values move between the
// editors and a record object. Editor i belongs to visible field i and to the
// form's label i.

#include "authoring/zub_edit_felder.h"

#include <QList>
#include <QRgb>
#include <QString>

class QLabel;
class QObject;
class QWidget;
class TZubDatenSatz;
class TZubDbsBase;
class TZubForm;

class TEditUserControls
{
public:
    TEditUserControls();
    ~TEditUserControls();
    TEditUserControls(const TEditUserControls &) = delete;
    TEditUserControls &operator=(const TEditUserControls &) = delete;

    // Frees the editors, clears the form's labels, the fields and widths.
    void Clear();
    // Builds one label and editor per visible field in the container.
    // Raises "TEditUserControls.Init: Invalid Form: nil" without a form.
    void Init(TZubForm *form, const TEditFelder &fields, QWidget *container);
    void SetLabelPosition(int left, int top, int height);
    // Each label gets its field's caption in the language; then a forced layout.
    void SetCaptions(const QString &language);
    void Layout(bool force);

    void RecordToControls(TZubDbsBase *database, const TZubDatenSatz &record);
    // With all every field is written, else only those that differ.
    void ControlsToRecord(TZubDbsBase *database, TZubDatenSatz &record, bool all);

    int Count() const { return int(Editors.size()); }
    // The value of editor i fits its database field.
    bool FitsLength(int index) const;
    bool IsReadOnly(int index) const;
    void SetReadOnly(int index, bool flag);
    void SetColor(int index, QRgb colour);
    void SetEnabledAll(bool flag);
    // Editor 0 for an index outside the editors.
    void FocusEditor(int index);
    void FocusFirstEditable();
    int IndexOfField(const QString &fieldName) const;
    QString LabelCaption(int index) const;
    int TotalHeight() const;
    int TotalWidth() const;
    // The visible field of editor i.
    TEditFeld *FieldOfEditor(int index) const;
    // Every other editor of the same table and field takes the changed
    // editor's multilingual value.
    void SyncSameField(QObject *changed);

    TZubForm *Form = nullptr;
    TEditFelder Fields;
    int LabelLeft = 0;
    int LabelTop = 0;
    int LabelHeight = 0;
    int LabelColumnWidth = 0;
    bool LabelWidthKnown = false;
    QList<int> Widths;
    QList<QObject *> Editors;

private:
    QLabel *LabelOf(int index) const;
    bool m_syncing = false;
};
