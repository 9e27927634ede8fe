// The search index wizard on the demo catalogue in a real H2 database
// (offscreen widgets): the MAT field list and its settings, the parts index
// refusing to start without fields, a run that builds only the assembly index
// and writes its log, a cancel during the parts index, asking before taking
// over another instance's build, and the automatic start. Every run ends with
// the database closed and opened again.

#include "search/widgets/zub_create_search_index.h"
#include "search/zub_search_index_build.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/zub_interaction.h"

#include "answering_sink.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_demo_h2.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using searchtest::TAnsweringSink;

namespace
{

// The tests write these keys before NewWizard, because the form takes its check marks and log
// settings from the config when it is set up.
const QString KeyMatActive = u"DATABASE\\Creator\\SearchIndexMatIndexActive"_s;
const QString KeyMatFields = u"DATABASE\\Creator\\SearchIndexMatIndexFields"_s;
const QString KeyWriteLog = u"DATABASE\\Creator\\SearchIndex\\WriteLog"_s;
// Also serves as a marker for saving: a test checks the box in the form and then reads this key to
// see whether the start got as far as storing the settings.
const QString KeyDeleteOld = u"DATABASE\\Creator\\SearchIndex\\DeleteOld"_s;

// The user presses Ende at the first progress report of the build.
class TCancellingWizard : public TFormCreateSearchIndex
{
public:
    using TFormCreateSearchIndex::TFormCreateSearchIndex;
    int Reports = 0;

protected:
    void ProcessMessages() override
    {
        // The counter is raised before the click. If the click leads back into ProcessMessages
        // through the question it opens, the nested call finds 1 and does not click again.
        if (Reports++ == 0)
            ButtonPanel->GetButton(btEnde)->click();
        TFormCreateSearchIndex::ProcessMessages();
    }
};

QStringList Lines(const QListWidget &list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines.append(list.item(i)->text());
    return lines;
}

bool HasLine(const QStringList &lines, const QString &text)
{
    // Looks for a part of a line and minds upper and lower case. "Suchindex wurde erzeugt" is
    // therefore not found in a line that begins with "Teilesuchindex".
    return std::any_of(lines.cbegin(), lines.cend(),
        [&text](const QString &line) { return line.contains(text); });
}

class CreateSearchIndexWizard : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());
        // The log's last line whenever the database is closed: the wizard's
        // own close comes after the run's last line.
        dbs.OnBeforeDisconnect = [this](bool, bool &) {
            // Each close adds one entry, an empty one when there is no list or no line yet. An
            // empty closedAfter therefore means that the database was not closed at all.
            closedAfter.append(watched && watched->count() > 0
                    ? watched->item(watched->count() - 1)->text()
                    : QString());
        };
    }

    void TearDown() override
    {
        // The sinks are locals of the test bodies and are gone by now, so the global pointer must
        // not keep pointing at one. The disconnect hook goes before the base class takes the
        // database down, so that closing it there adds nothing to closedAfter.
        SetMessageSink(nullptr);
        dbs.OnBeforeDisconnect = {};
        TDemoH2Test::TearDown();
    }

    template <typename TForm = TFormCreateSearchIndex> std::unique_ptr<TForm> NewWizard()
    {
        auto form = std::make_unique<TForm>();
        // Config and database have to be set before Init, which fills the form from them. The log
        // list is watched after that, and a later wizard replaces the earlier one as the watched
        // list.
        form->SetConfig(&config);
        form->SetDbs(&dbs);
        form->Init();
        watched = form->ListBoxLog;
        return form;
    }

    QString KeyValue(const QString &key)
    {
        QString value;
        dbs.ReadKeyValue(key, value);
        return value;
    }

    static void Start(TFormCreateSearchIndex &form)
    {
        // The click runs the whole build before it returns, so the tests can look at the log, the
        // keys and the buttons right after Start.
        form.ButtonPanel->GetButton(btStarten)->click();
    }

    QString ProjectFolder() const { return QFileInfo(project).absolutePath(); }

    // Becomes null by itself when the form is destroyed, so the disconnect hook does not touch a
    // deleted list.
    QPointer<QListWidget> watched;
    QStringList closedAfter;
};

TEST_F(CreateSearchIndexWizard, MatFieldsAreListedInDictionaryOrderAndSavedInListOrder)
{
    // Written in lower case on purpose: the entry is still found as M_MATNR, and saving writes it
    // back in the dictionary's spelling.
    config.WriteStrings(KeyMatFields, { u"m_matnr"_s });
    auto form = NewWizard();
    QListWidget &list = *form->ListBoxMatFields;
    // The test uses item 2 further down, and item() returns null beyond the end of the list.
    ASSERT_GT(list.count(), 2);
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toString(), u"M_MATNR"_s);
    for (int i = 0; i < list.count(); ++i) {
        // The bare field name is kept in the user role. The visible text is either a description
        // followed by the name in brackets or the name alone.
        const QString name = list.item(i)->data(Qt::UserRole).toString();
        EXPECT_TRUE(list.item(i)->text().endsWith(u" ("_s + name + u')')
            || list.item(i)->text() == name)
            << list.item(i)->text().toStdString();
        EXPECT_EQ(list.item(i)->checkState() == Qt::Checked, name == u"M_MATNR"_s) << name.toStdString();
    }

    // Checked later in the list, saved after the first.
    list.item(2)->setCheckState(Qt::Checked);
    form->gbxMatIndex->setChecked(true);
    // Saves without starting a build. The fields are collected from top to bottom of the list, so
    // M_MATNR in row 0 comes before the field from row 2.
    form->SaveMatIndexSettings();
    EXPECT_TRUE(config.ReadBool(KeyMatActive, false));
    EXPECT_EQ(config.ReadStrings(KeyMatFields),
        (QStringList { u"M_MATNR"_s, list.item(2)->data(Qt::UserRole).toString() }));
}

TEST_F(CreateSearchIndexWizard, PartsIndexWithoutFieldsRefusesToStart)
{
    config.WriteBool(KeyMatActive, true);
    config.WriteStrings(KeyMatFields, {});
    auto form = NewWizard();
    ASSERT_TRUE(form->gbxMatIndex->isChecked());
    // Changed in the form but not in the config, so the last check can tell whether the refused
    // start had already saved something.
    form->cb_Delete->setChecked(true);

    TAnsweringSink sink(mrOk);
    SetMessageSink(&sink);
    Start(*form);
    EXPECT_EQ(sink.Texts,
        QStringList { u"Für den Index muss mindestens ein Feld markiert werden"_s });
    // The refusal comes before any work: the first page stays, the log is empty and the database
    // was not closed.
    EXPECT_EQ(form->Notebook->currentWidget(), form->Sheet1);
    EXPECT_EQ(form->ListBoxLog->count(), 0);
    EXPECT_TRUE(closedAfter.isEmpty());
    // Nothing was saved either.
    EXPECT_FALSE(config.ReadBool(KeyDeleteOld, false));
}

TEST_F(CreateSearchIndexWizard, UncheckedPartsIndexBuildsOnlyTheAssemblyIndexAndWritesTheLog)
{
    config.WriteBool(KeyMatActive, false);
    // A field is chosen although the index is switched off, so the run shows that the switch
    // decides and not the field list.
    config.WriteStrings(KeyMatFields, { u"M_MATNR"_s });
    config.WriteBool(KeyWriteLog, true);
    auto form = NewWizard();
    const QString logFile = ProjectFolder() + u"/Log/SearchIndex.log"_s;
    EXPECT_EQ(QDir::cleanPath(form->FilenameEditLogdatei->Text()), logFile);
    form->cb_Delete->setChecked(true);
    // A log of an earlier run is replaced.
    zubtest::WriteBytes(logFile, "earlier run\r\n");

    Start(*form);

    const QStringList shown = Lines(*form->ListBoxLog);
    EXPECT_EQ(shown.first(), u"Suchindex erzeugen..."_s);
    EXPECT_EQ(shown.last(), u"Suchindex wurde erzeugt"_s) << shown.join(u'\n').toStdString();
    EXPECT_EQ(form->ErrorCount, 0) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(form->Result);
    EXPECT_EQ(KeyValue(SearchIndexKeys::IndexKey), SearchIndexKeys::Valid);
    EXPECT_EQ(KeyValue(SearchIndexKeys::MatKey), QString());
    EXPECT_FALSE(QFileInfo::exists(ProjectFolder() + u"/MatIndex"_s));

    // The log is Latin-1 with CR LF line ends. SkipEmptyParts drops the empty piece after the
    // final line end: "a\r\nb\r\n" gives two lines. As the result must equal the list on screen, a
    // line left from the earlier run would fail the comparison.
    const QStringList written = QString::fromLatin1(zubtest::ReadBytes(logFile))
                                    .split(u"\r\n"_s, Qt::SkipEmptyParts);
    EXPECT_EQ(written, shown);

    ASSERT_FALSE(closedAfter.isEmpty());
    EXPECT_EQ(closedAfter.last(), u"Suchindex wurde erzeugt"_s);
    EXPECT_TRUE(dbs.IsConnected());
    EXPECT_TRUE(config.ReadBool(KeyDeleteOld, false));
    // The form is not shown in this test, so isVisible() would be false for every button.
    // isVisibleTo asks whether the button would appear if the form did.
    EXPECT_FALSE(form->ButtonPanel->GetButton(btEnde)->isVisibleTo(form.get()));
    EXPECT_TRUE(form->ButtonPanel->GetButton(btSchliessen)->isVisibleTo(form.get()));
    EXPECT_FALSE(form->ButtonPanel->GetButton(btStarten)->isVisibleTo(form.get()));
}

TEST_F(CreateSearchIndexWizard, CancelDuringThePartsIndexEndsWithItsErrorAndReopens)
{
    config.WriteBool(KeyMatActive, true);
    config.WriteStrings(KeyMatFields, { u"M_MATNR"_s });
    auto form = NewWizard<TCancellingWizard>();
    // Shown so that the later check for an invisible form proves that the wizard closed itself
    // after the cancel.
    form->show();

    TAnsweringSink yes(mrYes);
    SetMessageSink(&yes);
    Start(*form);

    EXPECT_EQ(yes.Texts, QStringList { u"Wollen Sie wirklich abbrechen?"_s });
    EXPECT_GE(form->Reports, 1);
    const QStringList shown = Lines(*form->ListBoxLog);
    EXPECT_TRUE(HasLine(shown, u"Erstellung wurde vom Benutzer abgebrochen"_s))
        << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown.last(), u"Teilesuchindex wurde nicht erzeugt"_s) << shown.join(u'\n').toStdString();
    // The cancelled parts index ends the run, so the assembly index is not reported as built and
    // neither key is valid afterwards.
    EXPECT_FALSE(HasLine(shown, u"Suchindex wurde erzeugt"_s));
    EXPECT_FALSE(form->Result);
    EXPECT_TRUE(form->Stopped);
    EXPECT_GE(form->ErrorCount, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_NE(KeyValue(SearchIndexKeys::MatKey), SearchIndexKeys::Valid);
    EXPECT_NE(KeyValue(SearchIndexKeys::IndexKey), SearchIndexKeys::Valid);
    // The whole list is compared, not just its last entry: the database is closed exactly once,
    // after the last line of the run.
    EXPECT_EQ(closedAfter, QStringList { u"Teilesuchindex wurde nicht erzeugt"_s });
    EXPECT_TRUE(dbs.IsConnected());
}

TEST_F(CreateSearchIndexWizard, AsksBeforeTakingOverAnotherInstancesBuild)
{
    config.WriteBool(KeyMatActive, false);
    const QString question
        = u"Eine andere Programminstanz erzeugt gerade den Suchindex, soll die Erstellung trotzdem gestartet werden?"_s;
    for (const int answer : { mrNo, mrYes }) {
        SCOPED_TRACE(answer);
        // Both keys are written anew in each pass, so each answer meets the same state: a build in
        // progress under an identifier that is not this wizard's.
        dbs.WriteKeyValue(SearchIndexKeys::IndexKey, SearchIndexKeys::InCreation);
        dbs.WriteKeyValue(SearchIndexKeys::IndexIdentifier, u"OTHER"_s);
        auto form = NewWizard();
        TAnsweringSink sink(answer);
        SetMessageSink(&sink);
        Start(*form);
        // The sink ends with this pass of the loop, so it is taken out before it goes out of
        // scope.
        SetMessageSink(nullptr);
        EXPECT_EQ(sink.Texts, QStringList { question });
        const QStringList shown = Lines(*form->ListBoxLog);
        if (answer == mrNo) {
            EXPECT_EQ(shown.last(), u"Suchindex wurde nicht erzeugt"_s) << shown.join(u'\n').toStdString();
            // After a no the other instance's identifier is still in place, so the refused start
            // has not claimed the build.
            EXPECT_EQ(KeyValue(SearchIndexKeys::IndexIdentifier), u"OTHER"_s);
        } else {
            EXPECT_EQ(shown.last(), u"Suchindex wurde erzeugt"_s) << shown.join(u'\n').toStdString();
            EXPECT_EQ(KeyValue(SearchIndexKeys::IndexKey), SearchIndexKeys::Valid);
        }
        ASSERT_FALSE(closedAfter.isEmpty());
        // closedAfter collects entries over both passes, so its last entry is the one for this
        // run. With either answer the close follows the final line, and the database is open again
        // afterwards.
        EXPECT_EQ(closedAfter.last(), shown.last());
        EXPECT_TRUE(dbs.IsConnected());
    }
}

TEST_F(CreateSearchIndexWizard, AutoStartRunsOnceTheDialogIsShown)
{
    config.WriteBool(KeyMatActive, false);
    auto form = NewWizard();
    form->SetAutoStart(true);
    form->show();
    // Showing the form already switches to the log page, but the log is still empty: the build
    // waits as a posted event and does not run inside show().
    EXPECT_EQ(form->Notebook->currentWidget(), form->Sheet2);
    EXPECT_EQ(form->ListBoxLog->count(), 0);
    // Delivers the events posted to the form, and with them the build, which has finished when
    // this call returns. The single close checked below shows that it ran once.
    QCoreApplication::sendPostedEvents(form.get(), 0);
    EXPECT_EQ(Lines(*form->ListBoxLog).last(), u"Suchindex wurde erzeugt"_s);
    EXPECT_EQ(KeyValue(SearchIndexKeys::IndexKey), SearchIndexKeys::Valid);
    EXPECT_EQ(closedAfter, QStringList { u"Suchindex wurde erzeugt"_s });
}

} // namespace
