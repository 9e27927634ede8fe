#pragma once

// The data-entry dialogs on TZubMainSnapForm: TBrovanDataForm (dialogs that
// save into the configuration), TBrovanOptForm (option pages, also shown as
// tabs inside an option dialog) with TBrovanWizardOptForm, and
// TBrovanDataRecordForm (record edit forms).

#include "ui/widgets/zub_form.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TBrovanDataForm : public TZubMainSnapForm
{
    Q_OBJECT

public:
    using TZubMainSnapForm::TZubMainSnapForm;

    virtual bool CanSave() { return true; }
    // CanSave's answer; when true, SaveData runs inside one batch of the
    // configuration (GetConfig), which is ended also when SaveData raises.
    virtual bool Save();
    virtual void SaveData() { }
    virtual void PrepareData() { }
    virtual void AfterSave() { }
};

class TBrovanOptForm : public TBrovanDataForm
{
    Q_OBJECT

public:
    using TBrovanDataForm::TBrovanDataForm;

    // Stores the flag and passes it to the enclosing option page, if any.
    virtual void SetModified(bool modified);
    bool IsModified() const { return m_modified; }
    virtual void SetTitle(const QString &title) { m_title = title; }
    const QString &Title() const { return m_title; }
    // The page is shown inside a tab of an option dialog.
    virtual void SetEmbedded(bool embedded) { m_embedded = embedded; }
    bool IsEmbedded() const { return m_embedded; }
    virtual bool IsAvailable() { return true; }
    // Reads the page's values from the configuration.
    virtual void LoadData() { }
    // Passes the call to the enclosing option page, if any.
    virtual void Changed();
    // The answer of the source page's own query (QueryPageData); empty for
    // no source.
    virtual QVariant GetPageData(TBrovanOptForm *source);
    virtual QVariant QueryPageData() { return QVariant(); }
    // Validation before saving: an override sets ok false and adds a message.
    virtual void CheckData(bool &ok, QStringList &messages);
    // An override sets ok false when the page may not be left.
    virtual void CheckLeave(bool &ok);
    // Remembers the state CheckLeave compares.
    virtual void RememberState() { }

    // The nearest enclosing option page (up the parent chain), or null.
    TBrovanOptForm *EnclosingOptForm() const;

private:
    QString m_title;
    bool m_modified = false;
    bool m_embedded = false;
};

class TBrovanWizardOptForm : public TBrovanOptForm
{
    Q_OBJECT

public:
    using TBrovanOptForm::TBrovanOptForm;
    virtual void WizardStep() { }
};

class TBrovanDataRecordForm : public TBrovanDataForm
{
    Q_OBJECT

public:
    using TBrovanDataForm::TBrovanDataForm;
    // Record edit forms pass it to every field editor.
    virtual void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }

private:
    bool m_readOnly = false;
};
