#pragma once

// The base of a main-window page that works on a database of its own beside
// the catalogue's (the quotation page): it remembers the project file of
// that database in the catalogue configuration, opens and closes it together
// with the catalogue database, and after every connection checks its
// version and its field sizes against the catalogue's, offering to convert
// it. Without a project file it works on an empty temporary one.

#include "quotation/zub_quotation_database.h"

#include "ui/widgets/zub_page_forms.h"

class TZubDataBaseDescription;
class TZubRecord;

class TFormOtherDBMain : public TZubViewerForm
{
    Q_OBJECT

public:
    explicit TFormOtherDBMain(QWidget *owner = nullptr);
    ~TFormOtherDBMain() override;

    // Set by the subclass before OpenRemembered.
    QString ConfigKeyPath;
    TDBSyncEntries SyncEntries;
    double RequiredVersion = 0;

    bool IsConfigured() const { return m_configured; }
    // The temporary project file while unconfigured; empty otherwise.
    QString TemporaryProjectFile() const { return m_temporaryFile; }

    // The remembered project file when it exists, else the temporary one.
    void OpenRemembered();
    // The remembered project file: the stored name as the configuration
    // resolves it, or, when that file is missing and the name is relative,
    // the file of that name beside the catalogue's project file.
    QString RememberedFile();
    // The project file to open for the remembered one: on a catalogue the
    // user cannot write (a CD, a share, an installed package) the database
    // that came with it is the vendor's template, and the user's own copy in
    // their data folder is opened, made from it on first use. Otherwise the
    // file itself.
    QString UsersCopyOf(const QString &file);
    // True when configured; otherwise asks whether to create or connect a
    // database and runs Connect on yes.
    bool EnsureConfigured(TOtherDBHelperClass kind, const QString &message);
    // The creation wizard for the kind; once confirmed the project is
    // remembered, the database connected and its version checked. The
    // wizard's confirmation.
    bool Connect(TOtherDBHelperClass kind);
    // Remembers the separate configuration's project file and marks the
    // page configured (what a confirmed creation wizard leads to).
    void SetConfiguredProject(const QString &fileName);
    // Back to the temporary project file; the separate database closed.
    void StartUnconfigured();
    // After a connection: true when the database is closed or fits; a
    // database that needs a conversion is converted when the user agrees.
    // A refused, cancelled or failed conversion closes it and leaves the
    // page unconfigured (false).
    bool CheckVersion();
    // Whether the separate database needs converting (version or sizes).
    bool ConversionNeeded();

    // The catalogue database opened or closed: the separate one follows.
    void DatabaseChanged(TZubDbsBase *database, bool flag) override;

    IZubFormConfig *GetSecondConfigObject() override;
    TZubDbsBase *GetSecondDbs() override;
    bool HasSecondDbs() override { return true; }

    // --- what the subclass adds -----------------------------------------------------
    virtual bool NeedsConversion() { return false; }
    virtual void ConvertRecord(const QString &table, TZubRecord &record) = 0;
    virtual void AfterConnect(bool converted) { Q_UNUSED(converted); }
    virtual TZubConfig *GetOtherConfig() = 0;
    virtual TZubDbsBase *GetOtherDbs() = 0;
    virtual QString GetOlderVersionText() = 0;
    virtual void AfterFirstConnect() = 0;

    // Runs the conversion; the window of the program unless a test sets
    // another (database, target version → every table converted).
    std::function<bool(TZubDbsBase &database, double version)> RunConversion;
    // Runs the creation wizard; the program's unless a test sets another.
    std::function<bool(const TZubDataBaseDescription &catalogueDictionary, TOtherDBHelper &kind)>
        RunWizard;

private:
    QString m_temporaryFile;
    // the project file the page was last connected to in this session
    QString m_lastProject;
    bool m_configured = false;
};
