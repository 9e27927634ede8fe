/*
 * Shows the window of a database conversion and runs the conversion inside it, on the interface
 * thread. The constructor starts a zero-delay timer, so Run begins once an event loop is turning.
 * Run connects the database, lets the user choose tables if asked to, and passes
 * ConvertSeparateDatabase callbacks that feed Progress and Log. m_cancel carries a cancel from a
 * click to the converter, while m_warnings decides whether the window closes by itself or waits
 * for OK.
 */
#include "quotation/widgets/zub_konvert_database.h"

#include "quotation/widgets/zub_select_tables.h"
#include "quotation/zub_separate_db_convert.h"

#include "catalogue/zub_dbs_base.h"
#include "foundation/core/zub_abort.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TKonvertDataBase::TKonvertDataBase(TZubDbsBase *database, double targetVersion, QWidget *owner,
    bool chooseTables, TTableRecordHook onRecord)
    : TZubForm(owner)
    , m_database(database)
    , m_targetVersion(targetVersion)
    , m_chooseTables(chooseTables)
    , m_onRecord(std::move(onRecord))
{
    // A replaceable step: Run calls it through the member, so whatever is assigned before the
    // timer fires answers instead of the choice window.
    ChooseTablesStep = [this](QStringList &tables) {
        return ChooseTables(this, *m_database, tables, true,
            TranslateW(u"!!Tabellen konvertieren"_s), false, m_targetVersion);
    };
    setObjectName(u"KonvertDataBase"_s);
    SetCaptionTranslated(this, u"!!Datenbank wird erstellt"_s);
    auto *layout = new QVBoxLayout(this);
    ListMessages = new QListWidget(this);
    ListMessages->setObjectName(u"ListMessages"_s);
    layout->addWidget(ListMessages, 1);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(u"lblMessage"_s);
    layout->addWidget(lblMessage);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    layout->addWidget(ProgressBar);
    Buttons = new TQKButtonPanel(this);
    Buttons->setObjectName(u"ButtonPanel"_s);
    Buttons->SetButtonsVisible({ btOK, btAbbrechen });
    Buttons->SetButtonVisible(btOK, false);
    Buttons->SetOnClickOk([this](QObject *) { accept(); });
    Buttons->SetOnClickAbbrechen([this](QObject *) { CancelClick(); });
    layout->addWidget(Buttons);
    StartTimer = new QTimer(this);
    // One shot with no delay: the timeout is delivered only by an event loop, so the constructor
    // has returned before Run starts.
    StartTimer->setSingleShot(true);
    StartTimer->setInterval(0);
    connect(StartTimer, &QTimer::timeout, this, &TKonvertDataBase::Run);
    resize(480, 320);
    InitForm();
    StartTimer->start();
}

TKonvertDataBase::~TKonvertDataBase() = default;

void TKonvertDataBase::Log(const QString &text, int kind, bool display)
{
    ListMessages->addItem(text);
    ListMessages->setCurrentRow(ListMessages->count() - 1);
    // Kinds 1 and 2 are collected, and a single collected entry is enough to keep the window open
    // after the run. Kind 0 is plain progress text.
    if (kind == 1 || kind == 2)
        m_warnings.append(text);
    if (display) {
        lblMessage->setText(text);
        QApplication::processEvents();
    }
}

bool TKonvertDataBase::Progress(int position, const QString &text, int maximum)
{
    // Repainting for each record would slow the run. With updates at 0 ms, calls at 40 and 120 ms
    // change nothing and one at 160 ms draws again. The position equal to maximum is drawn
    // regardless, so the bar ends full.
    if (position == maximum || !m_lastProgress.isValid() || m_lastProgress.elapsed() >= 150) {
        m_lastProgress.start();
        lblMessage->setText(text);
        ProgressBar->setMaximum(maximum);
        ProgressBar->setValue(position);
        // The conversion occupies the interface thread, so a click on Abbrechen reaches
        // CancelClick only while events are processed here.
        QApplication::processEvents();
    }
    // Returned on skipped updates too, so a cancel is reported at the next call whether or not
    // anything was drawn.
    return m_cancel;
}

void TKonvertDataBase::CancelClick()
{
    // Outside a run there is nothing to stop, so the window closes at once. During a run only the
    // flag is set, and Run closes the window after the converter has returned.
    if (!m_running) {
        reject();
        return;
    }
    if (AskUserYesNo(TranslateW(u"!!Wollen Sie wirklich abbrechen?"_s)))
        m_cancel = true;
}

void TKonvertDataBase::Run()
{
    StartTimer->stop();
    m_running = true;
    m_warnings.clear();
    lblMessage->clear();
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    const bool wasConnected = m_database->IsConnected();
    try {
        if (!wasConnected)
            m_database->SetConnected(true);
    } catch (const std::exception &error) {
        Log(GetExceptionMessage(error), 2);
    }
    // Asks the database itself, so a connect that returned without opening the connection is
    // logged as well as one that threw.
    if (!m_database->IsConnected()) {
        Log(TranslateW(u"!!Fehler oder Abbruch durch Benutzer"_s), 2);
    } else {
        m_chosenTables.clear();
        if (m_chooseTables && !ChooseTablesStep(m_chosenTables))
            m_cancel = true;
    }
    if (m_database->IsConnected() && !m_cancel) {
        Log(TranslateW(u"!!Datenbank wird erzeugt"_s), 0, true);
        try {
            // Without a table choice a null pointer is passed, which keeps "no choice made"
            // distinct from a chosen list that is empty.
            const TConversionResult result = ConvertSeparateDatabase(
                *m_database, m_targetVersion,
                [this](const QString &text, int position, int maximum) {
                    return Progress(position, text, maximum);
                },
                [this](const QString &text, int kind) { Log(text, kind, kind == 0); }, m_onRecord,
                m_chooseTables ? &m_chosenTables : nullptr);
            m_converted = result == TConversionResult::Converted;
        } catch (const EAbort &) {
            m_cancel = true;
        } catch (const std::exception &error) {
            Log(GetExceptionMessage(error), 2);
            TQKErrorCascade errors;
            errors.Show(TranslateW(u"!!Datenbank wird erstellt"_s), &error, QString(), QString(),
                QString(), 1);
            errors.Clear();
        }
    }
    m_running = false;
    if (!m_warnings.isEmpty()) {
        ProgressBar->hide();
        lblMessage->hide();
        Buttons->SetButtonVisible(btAbbrechen, false);
        Buttons->SetButtonVisible(btOK, true);
        NotifyUser(TranslateW(u"!!Bei der Datenbankerstellung sind Warnungen/Fehler aufgetreten"_s),
            mtWarning);
        // the user closes the window; without one it closes now
        if (IsNonInteractive())
            QMetaObject::invokeMethod(
                this, [this] { accept(); }, Qt::QueuedConnection);
        return;
    }
    // Queued, so that Run has returned before the dialog closes. A run that was cancelled or did
    // not convert everything ends as Rejected.
    QMetaObject::invokeMethod(
        this, [this] { done(m_cancel || !m_converted ? Rejected : Accepted); },
        Qt::QueuedConnection);
}

bool RunDatabaseConversion(QWidget *owner, TZubDbsBase *database, double targetVersion,
    bool chooseTables, const TTableRecordHook &onRecord)
{
    TKonvertDataBase window(database, targetVersion, owner, chooseTables, onRecord);
    const bool ok = window.ShowModal() == QDialog::Accepted;
    // Both conditions are needed: after warnings the OK button accepts the window even if the
    // conversion failed and m_converted is still false.
    return ok && window.Converted();
}
