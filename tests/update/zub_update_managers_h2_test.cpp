// The update managers of both update modes offscreen on a copy of the demo
// catalogue in H2, their update source a folder (the file protocol) holding
// update.txt and signed packages: checked, downloaded, unpacked and imported
// as the user starts them in the window.

#include "update/widgets/zub_update_manager.h"
#include "update/widgets/zub_update_manager_new.h"
#include "update/zub_installed_updates.h"
#include "update/zub_update_importer.h"
#include "update/zub_update_signing.h"

#include "app/widgets/zub_program_entry.h"
#include "config/zub_config.h"
#include "exchange/widgets/zub_price_import_wizard.h"
#include "exchange/zub_import_mapping.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/zub_interaction.h"
#include "foundation/io/zub_paths.h"

#include "database/java/zub_java_bridge.h"
#include "search/zub_lucene.h"
#include "support/zub_test_files.h"
#include "zub_fulltext_test_util.h"
#include "update_http_server.h"
#include "update_packages.h"
#include "dialog_driver.h"
#include "zub_demo_h2.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace
{

// A full-text index of our Lucene wrapper with the documents (key, text).
void WriteIndex(const QString &folder, const QList<std::pair<QString, QString>> &documents)
{
    // An ASSERT in a helper leaves just the helper, not the test that called it. The tests
    // therefore call this one inside ASSERT_NO_FATAL_FAILURE, so that a half-written index ends
    // them too.
    TQKLucene engine;
    engine.SetIndexPath(folder);
    ASSERT_EQ(engine.OpenForWrite(true), kLuceneOk);
    for (const auto &[key, text] : documents)
        ASSERT_TRUE(engine.AddText(key, text, QDateTime::currentDateTime()));
    ASSERT_EQ(engine.CloseWrite(), kLuceneOk);
}

// "key=content" of every document, sorted.
QStringList IndexContents(const QString &folder)
{
    TQKLucene engine;
    engine.SetIndexPath(folder);
    // An index that does not open yields one marker entry. The test's comparison then fails with a
    // readable text instead of looking like an index without documents.
    if (engine.OpenForRead() != kLuceneOk)
        return { u"<cannot open>"_s };
    QStringList keys;
    engine.ListKeys(keys);
    QStringList result;
    for (const QString &key : std::as_const(keys))
        result << key + u'=' + engine.GetContent(key);
    engine.CloseRead();
    // Sorted so that the expected lists need not know the order in which ListKeys returns the
    // keys.
    result.sort();
    return result;
}

// Fixture for both windows. Each test gets its own source folder and signs packages and manifests
// with the test key, whose public half SetUp installs as the signer's key. Results are read back
// through dbs (HasMaterial, StoredPrice, matCount) and through the list of installed updates in
// config.
class UpdateManagers : public zubtest::TDemoH2Test
{
protected:
    // the full-text wrapper of this tree in the Java VM the demo catalogue starts
    static void SetUpTestSuite()
    {
        // The jar is registered before the base class sets up the suite, because that step starts
        // the Java VM.
        fulltexttest::UseBuiltJar();
        RegisterJavaJar(fulltexttest::BuiltJar());
        TDemoH2Test::SetUpTestSuite();
    }

    void SetUp() override
    {
        // The base comes first: config and dbs, which the lines below fill and query, belong to
        // it.
        TDemoH2Test::SetUp();
        // The signer's key is state of the whole process, not of the fixture. It is remembered
        // here so that TearDown can put it back for tests that run later.
        m_savedKey = UpdateSignerPublicKey();
        SetUpdateSignerPublicKey(Ed25519PublicKeyOf(updatetest::PackageSigningKey));
        source = m_source.Folder;
        // Protocol 2 makes the folder named in the next line the update source. The test with the
        // HTTP server overrides it with 0 and a URL.
        config.WriteInteger(u"USER\\Update\\Download\\Protocol"_s, 2);
        config.WriteString(u"USER\\Update\\Download\\File\\Folder"_s, source);
        // Counted before anything is imported. Tests of refused or aborted runs compare against it
        // to show that no material came in.
        matCount = dbs.GetRecordCount(u"MAT"_s);
        // off: the runs here end without the report window the demo shows
        config.WriteBool(u"BROVAN\\Update\\UpdateReport\\Enabled"_s, false);
        // the program's services: the price import of price updates
        static const bool registered = [] {
            // The static initialiser runs once per process, while SetUp runs before each test, so
            // the services are registered a single time.
            RegisterProgramServices();
            return true;
        }();
        (void)registered;
    }
    void TearDown() override
    {
        // The windows are locals of the test bodies and already destroyed here, so a pointer
        // registered by RunMode0 must not stay behind for the next test.
        SetMainForm(nullptr);
        SetUpdateSignerPublicKey(m_savedKey);
        TDemoH2Test::TearDown();
    }

    // A program update 8 whose extra column says "NeedAdmin=1", its signed
    // row with the flags.
    void WriteAdminList(const QString &flags)
    {
        // The extra column says NeedAdmin=1 whatever the flags are. What differs between the
        // callers is the signed row of the manifest: "admin" in one test, empty in the other. No
        // progupd_8.zip is written; the hash in the row is that of the word "program".
        const QByteArray list = "UpdNr\tKatalogkennung\tDatum\tBeschreibung\tZipdatei\tverfuegbar"
                                "\tTyp\tGroesse\tExtra\r\n"
                                "8\tXLV\t20260101\tProgramm\tprogupd_8.zip\tJ\tA\t1 kB\tNeedAdmin=1\r\n";
        zubtest::WriteBytes(source + u"/update.txt"_s, list);
        // The manifest is built from the same bytes that were written as update.txt. A list
        // changed afterwards would no longer match its signature.
        zubtest::WriteBytes(source + u"/update.manifest"_s,
            updatetest::ListManifest(list,
                { { u"8"_s, u"A"_s, u"progupd_8.zip"_s, Sha256Hex("program"), flags } },
                updatetest::PackageSigningKey));
    }

    void WriteList(const std::vector<updatetest::TListEntry> &entries)
    {
        m_source.WriteList(entries);
    }
    void DataPackage(const QString &number) { m_source.DataPackage(number); }

    // A price package: the price of a material in DE and EUR.
    void PricePackage(const QString &number, const QByteArray &material, const QByteArray &price)
    {
        const QString folder = zubtest::NewFolder();
        // One heading row and one price row, separated by TAB. The price is text with a decimal
        // comma: "12,50" is expected to be read back as 12.5.
        zubtest::WriteBytes(folder + u"/preise.txt"_s,
            "Material\tPreis\tWaehrung\tLand\r\n" + material + "\t" + price + "\tEUR\tDE\r\n");
        m_source.SignedZip(folder, { u"preise.txt"_s }, number);
        // prices are shown, and the catalogue says how price files are laid out
        config.WriteBool(u"VIEWER\\Preis\\aktiv"_s, true);
        // The mapping goes by position and must follow the column order of preise.txt. For the row
        // UPD-3, 12,50, EUR, DE item 0 takes the material number, item 1 the price, item 2 the
        // currency and item 3 the country.
        TExcelUmsetzListe mapping;
        mapping.SetCount(4);
        mapping.Items(0)->SystemFelder = { u"MaterialNr"_s };
        mapping.Items(1)->SystemFelder = { u"Preis Preis"_s };
        mapping.Items(2)->SystemFelder = { u"Preis WKZ"_s };
        mapping.Items(3)->SystemFelder = { u"Preis LKZ"_s };
        mapping.Save(config, TFormPreisExcelImport::MappingKey + u"\\Felder"_s);
        // True because the first row of the file holds headings and no price.
        config.WriteBool(TFormPreisExcelImport::MappingKey + u"\\Ueberschrift"_s, true);
    }

    bool HasMaterial(const QString &number)
    {
        // Values and key columns are paired by position: the number belongs to M_MATNR, the empty
        // text to M_VER. The version is empty because the test packages write their materials with
        // M_VER="".
        TZubRecord record;
        return dbs.ReadRecord(
            record, u"MAT"_s, { number, QString() }, { u"M_MATNR"_s, u"M_VER"_s });
    }

    QString StoredPrice(const QString &material)
    {
        TZubRecord record;
        if (!dbs.ReadRecord(record, u"PREISE"_s, { material, QString(), u"EUR"_s, u"DE"_s },
                { u"P_MATNR"_s, u"P_MVER"_s, u"P_WKZ"_s, u"P_IDKEY"_s }))
            return QString();
        return record.ValueOrEmpty(u"P_PREIS"_s);
    }

    // The mode-0 window checked at once; the user ticks every row and starts
    // (prepared: what the test does with the window's engine before).
    void RunMode0(TFormupdateManager &form, const std::function<void()> &prepared = {})
    {
        form.SetConfig(&config);
        form.SetDbs(&dbs);
        SetMainForm(&form);
        // the import folder of the catalogue's user folder, empty
        form.PrepareEngine();
        // The hook runs after PrepareEngine, so the engine and its callbacks exist and can be
        // wrapped, and before show, so that nothing of the check is missed.
        if (prepared)
            prepared();
        // Files of an earlier run would blur what the tests check afterwards, such as which
        // folders are created and which files are left. The folder is removed with its content and
        // made again, empty.
        QDir(form.ImportFolder()).removeRecursively();
        QDir().mkpath(form.ImportFolder());
        form.Mode = ManagerModeCheck;
        form.show();
        // The check goes on in the event loop after show, so the helper waits for both the start
        // flag and the first row. If neither comes in time, ASSERT leaves this helper, which is
        // why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.Started && form.RowCount() > 0; }));
        // The row is made current first because the space key acts on the current cell. This way
        // the rows are ticked through the keyboard handling of the grid, not through a shortcut
        // into the window.
        for (int row = 0; row < form.RowCount(); ++row) {
            form.GridUpdate->setCurrentCell(row, 1);
            QTest::keyClick(form.GridUpdate, Qt::Key_Space);
        }
        TQKControlButton *start = form.ButtonPanel->GetButton(btStarten);
        // Checked before the click: a disabled button would ignore it, and the test would fail
        // much later with a misleading message.
        ASSERT_TRUE(start->isEnabled());
        // The callers look at the database and the messages right after this helper, without
        // waiting again, so they count on the whole run being finished when the click returns.
        QTest::mouseClick(start, Qt::LeftButton);
    }

    QString ImportFile(TFormupdateManager &form, const QString &name) const
    {
        return QDir(form.ImportFolder()).filePath(name);
    }

    QString source;
    // Number of MAT rows before the test does anything.
    qint64 matCount = 0;

    updatetest::TUpdateSource m_source;

private:
    // The signer's key found in SetUp, put back in TearDown.
    QByteArray m_savedKey;
};

// The list offers updates 4 and 5 and both packages exist, but just 5 is preselected. Material
// UPD-4 must therefore be missing at the end, although nothing would have prevented its import. No
// key or mouse input is sent: in automatic mode showing the window is enough to start the run.
TEST_F(UpdateManagers, Mode1Automatic_RunsThePreselectedUpdate_AndKeepsTheTreeAsXml)
{
    WriteList({ { u"4"_s, u"D"_s }, { u"5"_s, u"D"_s } });
    DataPackage(u"4"_s);
    DataPackage(u"5"_s);
    TFormUpdateManagerNew form;
    form.SetConfig(&config);
    form.SetDbs(&dbs);
    form.Mode = ManagerModeAuto;
    form.Preselected = { u"5"_s };
    form.show();
    // The name of the log file is the sign that the run is over. The limit is 120000 ms, two
    // minutes, since the wait covers checking, unpacking and importing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.LastLogFile().isEmpty(); }, 120000));

    EXPECT_TRUE(HasMaterial(u"UPD-5"_s));
    EXPECT_FALSE(HasMaterial(u"UPD-4"_s)) << "only the preselected update runs";
    EXPECT_EQ(config.ReadStrings(InstalledUpdatesKey.toString()), QStringList({ u"5"_s }));
    QTreeWidgetItem *node = nullptr;
    // The update's node is searched by its caption, so its place among the other top-level nodes
    // does not matter. If it is missing, node stays null and the ASSERT below stops the test
    // before the pointer is used.
    for (int i = 0; i < form.tree->topLevelItemCount(); ++i) {
        if (form.tree->topLevelItem(i)->text(0) == u"5"_s)
            node = form.tree->topLevelItem(i);
    }
    ASSERT_NE(node, nullptr) << "the tree shows the update";
    EXPECT_EQ(node->text(1), u"0"_s) << "no errors";
    EXPECT_GT(node->childCount(), 0) << "its log lines";
    EXPECT_TRUE(form.CatalogReload);

    const QFileInfo log(form.LastLogFile());
    EXPECT_EQ(log.absolutePath(), QDir(form.Engine()->ImportFolder).filePath(u"updateLog"_s));
    // Eight digits, a T and six digits, as in 20240201T130509update.xml. The moment itself is
    // unknown to the test, so it checks the form of the name.
    EXPECT_TRUE(
        QRegularExpression(u"^\\d{8}T\\d{6}update\\.xml$"_s).match(log.fileName()).hasMatch())
        << log.fileName().toStdString();
    QDomDocument document;
    // Parsing shows that the log is well-formed XML; the next line then looks in the raw bytes for
    // the node of update 5.
    ASSERT_TRUE(document.setContent(zubtest::ReadBytes(log.filePath())));
    EXPECT_TRUE(zubtest::ReadBytes(log.filePath()).contains("Caption=\"5\""));
    // the installed row lost its check box
    for (int row = 0; row < form.RowCount(); ++row) {
        if (form.RowNumber(row) == u"5"_s) {
            EXPECT_TRUE(form.RowInstalled(row));
        }
    }
}

// The user's answer to the question of a restart with administrator rights.
class TYes : public IQKMessageSink
{
public:
    // Registers itself for as long as it lives. The tests declare it before the window, so it is
    // destroyed after the window and still answers whatever the window asks while closing.
    TYes() { SetMessageSink(this); }
    ~TYes() override { SetMessageSink(nullptr); }
    // Answers yes whatever buttons are offered, and keeps the questions so that a failing test can
    // print them.
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        questions += text;
        return mrYes;
    }
    QStringList questions;
};

// Every line of the status tree.
QStringList TreeTexts(const QTreeWidget &tree)
{
    QStringList texts;
    // The iterator visits nested nodes as well as the top level. It takes a non-const tree, hence
    // the cast; the tree is only read here.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it)
        texts.append((*it)->text(0));
    return texts;
}

// While it lives the boxes are shown, and the user answers each one with its
// button of the caption (the first button where it has none); their texts are kept.
class TShownBoxes
{
public:
    // A modal box blocks the code that opened it but runs an event loop of its own, in which this
    // timer still fires. Every 5 ms the timer looks for the active modal box, notes its text and
    // clicks a button, so the blocked call returns as if a user had answered.
    explicit TShownBoxes(const QString &caption)
    {
        SetNonInteractive(false);
        m_look.setInterval(5);
        QObject::connect(&m_look, &QTimer::timeout, [this, caption] {
            QWidget *box = QApplication::activeModalWidget();
            // A box may stay active for some ticks after its click; without the comparison it
            // would be noted and clicked twice.
            if (box == nullptr || !box->isVisible() || box == m_answered)
                return;
            m_answered = box;
            QStringList labels;
            // Labels may hold HTML and non-breaking blanks. Both are turned into plain text with
            // ordinary blanks, so that Shown can search for a sentence as it is read on the
            // screen.
            for (const QLabel *label : box->findChildren<QLabel *>())
                labels.append(QTextDocumentFragment::fromHtml(label->text())
                                  .toPlainText()
                                  .replace(QChar(0xa0), u' '));
            texts.append(labels.join(u' '));
            const QList<QPushButton *> buttons = zubtest::PushButtons(box);
            if (buttons.isEmpty())
                return;
            QPushButton *chosen = buttons.first();
            for (QPushButton *button : buttons) {
                // The mnemonic sign is dropped before comparing: a button "&Ja" matches the
                // caption "Ja".
                if (button->text().remove(u'&') == caption)
                    chosen = button;
            }
            chosen->click();
        });
        m_look.start();
    }
    // Returns to the interaction mode that holds without this object, so that boxes of later tests
    // do not wait for a user.
    ~TShownBoxes() { ResetInteractionMode(); }

    bool Shown(const QString &part) const
    {
        return std::any_of(texts.begin(), texts.end(),
            [&](const QString &text) { return text.contains(part); });
    }
    QStringList texts;

private:
    // A member, so the timer and its connection end together with the object that the lambda
    // refers to.
    QTimer m_look;
    // A QPointer becomes null when the box is deleted. A later box that happens to get the same
    // address is then still seen as a new one.
    QPointer<QWidget> m_answered;
};

// The cancel comes in the middle of a run. The update itself is through when the engine announces
// SEARCHINDEX; the wrapped callback then presses cancel, and TShownBoxes answers the two questions
// that follow.
TEST_F(UpdateManagers, Mode1_CancelConfirmedWhileTheSearchIndexIsBuilt_StopsTheIndex)
{
    // the prebuilt search index is in use: it is rebuilt after the data update
    config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 3);
    WriteList({ { u"5"_s, u"D"_s } });
    DataPackage(u"5"_s);
    TFormUpdateManagerNew form;
    form.SetConfig(&config);
    form.SetDbs(&dbs);
    form.Mode = ManagerModeAuto;
    form.Preselected = { u"5"_s };
    // Called by hand before show, because the engine must exist for its callback to be wrapped.
    form.PrepareEngine();
    // the user presses cancel as the index starts and confirms both questions
    const auto started = form.Engine()->OnUpdateStart;
    // The window's own handler is kept and called first, so the tree gets its node for the index
    // before the cancel arrives. Numbers of ordinary updates, here "5", just pass through.
    form.Engine()->OnUpdateStart = [&](TZubStandardUpdateImporter *engine, const QString &number) {
        started(engine, number);
        if (number == u"SEARCHINDEX"_s)
            form.BtnBreakClick();
    };
    TShownBoxes user(u"Ja"_s);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.LastLogFile().isEmpty(); }, 120000));

    EXPECT_TRUE(user.Shown(u"Katalogaktualisierung wirklich abbrechen"_s))
        << user.texts.join(u'\n').toStdString();
    EXPECT_TRUE(user.Shown(u"Erstellung des Suchindexes wirklich abbrechen"_s))
        << user.texts.join(u'\n').toStdString();
    // The tree must report that the index was not created, and the line for success must be
    // missing, so a run that finished the index in spite of the cancel fails the test.
    const QStringList lines = TreeTexts(*form.tree);
    EXPECT_TRUE(lines.contains(u"Suchindex wurde nicht erzeugt"_s)) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.contains(u"Suchindex wurde erzeugt"_s));
}

// What the search index's build reports while it runs is a line of the tree.
TEST_F(UpdateManagers, Mode1_SearchIndexProgress_IsALineOfTheTree)
{
    TFormUpdateManagerNew form;
    form.SetConfig(&config);
    form.SetDbs(&dbs);
    form.Mode = ManagerModeCheck;
    form.PrepareEngine();
    bool abort = false;
    // The callback is called directly, without a run behind it. The abort flag is passed by
    // reference, and the handler must leave it false, since nobody cancelled.
    form.Engine()->OnIndexProgress(abort, 3, u"120 Datensätze wurden verarbeitet"_s, 10);
    EXPECT_FALSE(abort);
    EXPECT_TRUE(TreeTexts(*form.tree).contains(u"120 Datensätze wurden verarbeitet"_s))
        << TreeTexts(*form.tree).join(u'\n').toStdString();
}

TEST_F(UpdateManagers, Mode1_AProgramUpdateNeedingAdministratorRights_RestartsElevated)
{
    // the user's own settings file beside the catalogue
    ASSERT_TRUE(config.OpenUserFile());
    // SetUp wrote these two settings before the user's file was open. They are written again so
    // that the source folder also holds with that file in use.
    config.WriteInteger(u"USER\\Update\\Download\\Protocol"_s, 2);
    config.WriteString(u"USER\\Update\\Download\\File\\Folder"_s, source);
    // the catalogue fixes the order: the program update is checked at once
    config.WriteBool(u"BROVAN\\Update\\Fixed"_s, true);
    // the vendor's signed row asks for administrator rights
    WriteAdminList(u"admin"_s);
    // The answer is set to false so that the result does not depend on the rights with which the
    // tests themselves run.
    SetProcessElevatedQuery([] { return false; });
    QList<std::pair<bool, QStringList>> restarts;
    // Replaces the real restart: the call is recorded and reported as successful, and no second
    // program is started.
    SetProgramRestart([&](bool elevated, const QStringList &arguments) {
        restarts.append({ elevated, arguments });
        return true;
    });
    TYes user;
    TFormUpdateManagerNew form;
    form.SetConfig(&config);
    form.SetDbs(&dbs);
    form.Mode = ManagerModeCheck;
    form.show();
    // The result is kept instead of asserted at once. Both hooks must be taken out first, because
    // a failing ASSERT leaves the test, and the restart hook refers to its local list.
    const bool asked = QTest::qWaitFor([&] { return !restarts.isEmpty(); });
    SetProgramRestart(nullptr);
    SetProcessElevatedQuery(nullptr);
    ASSERT_TRUE(asked) << user.questions.join(u'\n').toStdString();
    EXPECT_TRUE(restarts.first().first) << "with administrator rights";
    const QStringList arguments = restarts.first().second;
    // The test fixes this argument as the last one, while the others may stand anywhere before it.
    EXPECT_EQ(arguments.constLast(), u"-RESTARTAFTERUPDATE"_s);
    EXPECT_TRUE(arguments.contains(u"-UPDATE:MAN"_s));
    // the user's own settings file is named, not copied anywhere
    const QString userFile = config.GetUserFileName();
    // With an empty name the expected argument would shrink to the bare "-USERCFG:" and the check
    // below would say nothing.
    ASSERT_FALSE(userFile.isEmpty());
    EXPECT_TRUE(arguments.contains(u"-USERCFG:"_s + userFile))
        << arguments.join(u' ').toStdString();
    // Besides the right argument there must be no second -USERCFG that names another file, such as
    // a copy.
    for (const QString &argument : arguments)
        EXPECT_FALSE(argument.startsWith(u"-USERCFG:"_s) && argument != u"-USERCFG:"_s + userFile);
    EXPECT_FALSE(form.GridUpdate->isEnabled()) << "nothing can be installed here";
    EXPECT_FALSE(form.CatalogReload);
    EXPECT_FALSE(form.isVisible()) << "the window closes for the restart";
}

// Counterpart of the test above: the unsigned column still says NeedAdmin=1, but the signed row
// carries no flag. Rights are reported as missing again, so the absent signed flag is what must
// keep the restart from being offered.
TEST_F(UpdateManagers, Mode1_NeedAdminOnlyInTheUnsignedColumns_OffersNoRestart)
{
    config.WriteBool(u"BROVAN\\Update\\Fixed"_s, true);
    WriteAdminList(QString());
    SetProcessElevatedQuery([] { return false; });
    bool restarted = false;
    // The assignment is also the return value: the hook notes the call and reports success in one
    // step.
    SetProgramRestart([&](bool, const QStringList &) { return restarted = true; });
    TYes user;
    TFormUpdateManagerNew form;
    form.SetConfig(&config);
    form.SetDbs(&dbs);
    form.Mode = ManagerModeCheck;
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Started && form.RowCount() > 0; }));
    // what the start queued (the offer of a restart would come from there)
    QCoreApplication::sendPostedEvents();
    // An offer that is still queued would make the check below pass too early, so the waiting
    // events are worked off before the hooks are removed.
    QCoreApplication::processEvents();
    SetProgramRestart(nullptr);
    SetProcessElevatedQuery(nullptr);
    EXPECT_FALSE(restarted) << user.questions.join(u'\n').toStdString();
    EXPECT_TRUE(form.GridUpdate->isEnabled());
    form.reject();
}

TEST_F(UpdateManagers, Mode1_LogFileNameOfTheRunsEnd)
{
    TFormUpdateManagerNew form;
    form.SetConfig(&config);
    form.SetDbs(&dbs);
    form.PrepareEngine();
    // One-digit parts are padded: 1 February 2024, 13:05:09 becomes 20240201T130509. The name has
    // no colons, which Windows does not allow in file names. Only the end is compared, since the
    // folder before it depends on the catalogue.
    EXPECT_TRUE(form.LogFileName(QDateTime(QDate(2024, 2, 1), QTime(13, 5, 9)))
                    .endsWith(u"/updateLog/20240201T130509update.xml"_s));
}

TEST_F(UpdateManagers, Mode0_ImportsADataAndAPricePackage_AndWritesTheLog)
{
    WriteList({ { u"3"_s, u"D"_s }, { u"4"_s, u"P"_s } });
    DataPackage(u"3"_s);
    // The price belongs to UPD-3, the material that update 3 brings in the same run.
    PricePackage(u"4"_s, "UPD-3", "12,50");
    TFormupdateManager form;
    ASSERT_NO_FATAL_FAILURE(RunMode0(form));

    EXPECT_TRUE(HasMaterial(u"UPD-3"_s));
    // If no price was stored, StoredPrice is empty and converts to 0, so this also fails when the
    // row is missing.
    EXPECT_EQ(StoredPrice(u"UPD-3"_s).toDouble(), 12.5)
        << form.Messages().join(u'\n').toStdString();
    EXPECT_EQ(config.ReadStrings(InstalledUpdatesKey.toString()), QStringList({ u"3"_s, u"4"_s }));
    EXPECT_TRUE(form.CatalogChanged);
    const QByteArray log = zubtest::ReadBytes(ImportFile(form, u"update.log"_s));
    EXPECT_TRUE(log.contains("Import beendet!")) << log.toStdString();
    EXPECT_FALSE(log.contains("Abbruch!"));
    // each update's folder below the empty import folder is made, and said so
    const QStringList lines = form.Messages();
    // The full path is not known to the test, so the line is matched by its two ends:
    // "Verzeichnis", then a path ending in /3, then "angelegt".
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith(u"Verzeichnis "_s) && line.endsWith(u"/3 angelegt"_s);
    })) << lines.join(u'\n').toStdString();
}

// Update 5 is in the list without a package, while update 6 has one. The gap must stop the whole
// run, so the good package 6 is neither unpacked nor imported, and the list of installed updates
// stays empty.
TEST_F(UpdateManagers, Mode0_AMissingPackage_UnpacksAndImportsNothing_AndStillWritesTheLog)
{
    WriteList({ { u"5"_s, u"D"_s }, { u"6"_s, u"D"_s } });
    DataPackage(u"6"_s);
    TFormupdateManager form;
    ASSERT_NO_FATAL_FAILURE(RunMode0(form));

    EXPECT_FALSE(HasMaterial(u"UPD-6"_s));
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), matCount);
    EXPECT_TRUE(config.ReadStrings(InstalledUpdatesKey.toString()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ImportFile(form, u"6/MAT.xml"_s))) << "nothing unpacked";
    const QStringList lines = form.Messages();
    const auto at = lines.indexOf(u"Abbruch!"_s);
    // indexOf gives -1 for a missing line, and 0 would leave no line before it. Both must stop the
    // test, because the next line reads the entry at - 1.
    ASSERT_GT(at, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.at(at - 1), QString(54, u'*'));
    // value() returns an empty text when the log ends here, so the comparison fails instead of
    // reading past the end.
    EXPECT_EQ(lines.value(at + 1), QString(54, u'*'));
    EXPECT_TRUE(lines.contains(u"Datei update_5.zip nicht auf dem Server gefunden"_s));
    EXPECT_TRUE(zubtest::ReadBytes(ImportFile(form, u"update.log"_s)).contains("Abbruch!"));

    // Start again in the same window: the run tries afresh, not aborted at once
    TQKControlButton *start = form.ButtonPanel->GetButton(btStarten);
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(form.Messages().contains(u"Datei update_5.zip nicht auf dem Server gefunden"_s))
        << form.Messages().join(u'\n').toStdString();
}

TEST_F(UpdateManagers, Mode0_NineAndTen_UnpackIntoTheirOwnFolders_KeepFilesKeepsListAndZips)
{
    config.WriteBool(u"USER\\Update\\KeepFiles"_s, true);
    // Listed as 10 before 9 on purpose. The installed updates must still come out as 9, 10, which
    // neither the order of the list nor a plain text sort would give, since "10" sorts before "9"
    // as text.
    WriteList({ { u"10"_s, u"D"_s }, { u"9"_s, u"D"_s } });
    DataPackage(u"9"_s);
    DataPackage(u"10"_s);
    TFormupdateManager form;
    ASSERT_NO_FATAL_FAILURE(RunMode0(form));

    EXPECT_TRUE(HasMaterial(u"UPD-9"_s));
    EXPECT_TRUE(HasMaterial(u"UPD-10"_s));
    EXPECT_EQ(form.UpdateFolders().value(u"9"_s), ImportFile(form, u"9"_s));
    EXPECT_EQ(form.UpdateFolders().value(u"10"_s), ImportFile(form, u"10"_s));
    EXPECT_EQ(config.ReadStrings(InstalledUpdatesKey.toString()), QStringList({ u"9"_s, u"10"_s }))
        << "stored in natural order";
    // what stays in the import folder after the run
    QStringList left;
    // Subfolders are searched too, so a file left from unpacking would show up as a path such as
    // 9/MAT.xml and break the comparison below.
    QDirIterator it(form.ImportFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        left += QDir(form.ImportFolder()).relativeFilePath(it.next());
    left.sort();
    // Here the order is that of a plain text sort, so update_10.zip stands before update_9.zip.
    // The list, the packages and the log remain; the unpacked files are gone.
    EXPECT_EQ(left,
        QStringList({ u"update.log"_s, u"update.txt"_s, u"update_10.zip"_s, u"update_9.zip"_s }));
}

TEST_F(UpdateManagers, Mode0_TheProgressOfAnUpdateIsGoneWhenTheNextUnpacks)
{
    WriteList({ { u"9"_s, u"D"_s }, { u"10"_s, u"D"_s } });
    DataPackage(u"9"_s);
    DataPackage(u"10"_s);
    TFormupdateManager form;
    // whether the bar shows as each package's unpacking begins
    QList<bool> barAtUnpack;
    ASSERT_NO_FATAL_FAILURE(RunMode0(form, [&] {
        const auto log = form.Engine()->OnLog;
        // The window's handler is captured by value, because the variable holding it ends with the
        // surrounding lambda while the engine goes on calling this one. The bar's state is noted
        // before passing the text on, so the handler cannot change it first.
        form.Engine()->OnLog = [&, log](const QString &text, int kind, bool flag) {
            if (text == u"Dateien werden entpackt"_s)
                barAtUnpack.append(form.Progress->isVisible());
            log(text, kind, flag);
        };
    }));
    EXPECT_TRUE(HasMaterial(u"UPD-10"_s)) << form.Messages().join(u'\n').toStdString();
    // The size is asserted first because at(1) needs two entries. Only the second is checked: it
    // is taken when update 10 begins to unpack, after the import of update 9 has used the bar.
    ASSERT_EQ(barAtUnpack.size(), 2);
    EXPECT_FALSE(barAtUnpack.at(1)) << "the import of update 9 left its progress shown";
    EXPECT_FALSE(form.Progress->isVisible());
}

TEST_F(UpdateManagers, Mode0_MergesThePackageFullTextIndexIntoTheCatalogues)
{
    config.WriteBool(u"USER\\Update\\KeepFiles"_s, true);
    const QString index = zubtest::NewFolder() + u"/Volltext"_s;
    // The catalogue starts with A and B. The package brings a new A and adds C, so after the merge
    // A is replaced, B is untouched and C is new.
    ASSERT_NO_FATAL_FAILURE(WriteIndex(index, { { u"A"_s, u"alt a"_s }, { u"B"_s, u"alt b"_s } }));
    config.WriteFileName(u"DATABASE\\Doku\\Volltext\\IndexPath"_s, index);
    // a data package with its documents' index: A changed, C new
    const QString package = zubtest::NewFolder();
    zubtest::WriteBytes(package + u"/MAT.xml"_s,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MAT><File Name=\"mat1.xml\"/></MAT>");
    zubtest::WriteBytes(package + u"/mat1.xml"_s,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATA><Record M_MATNR=\"UPD-7\" M_VER=\"\" "
        "M_BESTNR=\"B\" T_STAMP=\"00000001\"/></DATA>");
    ASSERT_NO_FATAL_FAILURE(
        WriteIndex(package + u"/Lucene"_s, { { u"A"_s, u"neu a"_s }, { u"C"_s, u"neu c"_s } }));
    QStringList files { u"MAT.xml"_s, u"mat1.xml"_s };
    // Lucene chooses the names of its index files itself, so they are read from the folder. This
    // needs the finished index: WriteIndex has closed it before the files are listed and signed.
    for (const QString &file : QDir(package + u"/Lucene"_s).entryList(QDir::Files))
        files += u"Lucene/"_s + file;
    m_source.SignedZip(package, files, u"7"_s);
    WriteList({ { u"7"_s, u"D"_s } });
    TFormupdateManager form;
    ASSERT_NO_FATAL_FAILURE(RunMode0(form));

    EXPECT_TRUE(HasMaterial(u"UPD-7"_s));
    EXPECT_EQ(IndexContents(index), QStringList({ u"A=neu a"_s, u"B=alt b"_s, u"C=neu c"_s }))
        << form.Messages().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(ImportFile(form, u"update.txt"_s)));
    EXPECT_TRUE(QFileInfo::exists(ImportFile(form, u"update_7.zip"_s)));
    // KeepFiles keeps the list and the package, as the two lines above show, but not what was
    // unpacked from the package.
    EXPECT_FALSE(QFileInfo::exists(ImportFile(form, u"7/mat1.xml"_s)));
}

TEST_F(UpdateManagers, Mode0_CleanImportFolder_WithoutKeepFilesLeavesTheFolderEmpty)
{
    // CleanImportFolder is called directly on a folder of the test, in three steps that build on
    // each other: unpacked data in a subfolder, a log on the top level, and a file that does not
    // belong to an update.
    TFormupdateManager form;
    form.SetConfig(&config);
    form.SetDbs(&dbs);
    form.PrepareEngine();
    const QString folder = zubtest::NewFolder();
    zubtest::WriteBytes(folder + u"/update.txt"_s, "x");
    zubtest::WriteBytes(folder + u"/update_1.zip"_s, "x");
    zubtest::WriteBytes(folder + u"/1/MAT.XML"_s, "x");
    // A log inside an update's subfolder goes with that folder; the second step shows that
    // update.log on the top level stays.
    zubtest::WriteBytes(folder + u"/1/update.log"_s, "x");
    form.CleanImportFolder(folder);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));

    // the log of the last run stays for the user to read
    zubtest::WriteBytes(folder + u"/update.txt"_s, "x");
    zubtest::WriteBytes(folder + u"/update.log"_s, "log");
    form.CleanImportFolder(folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({ u"update.log"_s }));

    // a folder without update data stays as it is
    zubtest::WriteBytes(folder + u"/bild.png"_s, "x");
    // At this point the folder holds update.log and bild.png but no update.txt and no package, so
    // nothing in it may be deleted.
    form.CleanImportFolder(folder);
    EXPECT_TRUE(QFileInfo::exists(folder + u"/bild.png"_s));
}

// --- hostile update sources --------------------------------------------------------------

// Answers every box with its default button and keeps the texts.
class TBoxTexts : public IQKMessageSink
{
public:
    TBoxTexts() { SetMessageSink(this); }
    ~TBoxTexts() override { SetMessageSink(nullptr); }
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn button) override
    {
        texts += text;
        // The fourth parameter is the default button of the box. Yes and No are answered as such,
        // and any other default counts as OK.
        return button == mbYes ? mrYes : button == mbNo ? mrNo : mrOk;
    }
    QStringList texts;
};

// A source an attacker made: the list's number and package name ("%S"
// stands for the folder that holds the sentinel, outside the import folder)
// and what else is wrong with it.
struct THostileCase {
    const char *name;
    // Raw bytes as they go into the list, including quotes and line breaks. A QByteArray can also
    // carry a zero byte, which one of the cases needs.
    QByteArray number;
    QByteArray package;
    // Names: number or package name is not allowed. Replayed: update 8 is served with the bytes of
    // update 7. Older: a higher number is already installed. ForeignKey: the manifest is signed
    // with another key. AlteredPackage: the package no longer has the bytes its row was signed
    // for.
    enum { Names, Replayed, Older, ForeignKey, AlteredPackage } kind;
    // Part of the message the run must show. Where the name contains the folder of the test
    // machine, the part starts after it.
    const char16_t *refusal;
};

// GoogleTest finds this by its name and prints the case by it; otherwise it would print the bytes
// of the structure.
void PrintTo(const THostileCase &c, std::ostream *os)
{
    *os << c.name;
}

// The order matters: HostileCaseName uses the values as indexes into its table of names.
enum class TUpdatePath { Engine, Mode0, Mode1 };

class HostileSources
    : public UpdateManagers
    , public ::testing::WithParamInterface<std::tuple<THostileCase, TUpdatePath>>
{
protected:
    // Writes the source of the case; the sentinel lies in <user folder>/x.
    void WriteSource(const THostileCase &c)
    {
        // The folder lies beside the import folder's place in the user folder, where a name such
        // as ../x would lead if it were used as a path.
        sentinelFolder = NormalizePath(config.GetUserPath()) + u"/x"_s;
        sentinel = sentinelFolder + u"/sentinel.xml"_s;
        zubtest::WriteBytes(sentinel, "<keep/>");
        const QByteArray folder = sentinelFolder.toUtf8();
        const QByteArray number = QByteArray(c.number).replace("%S", folder);
        const QByteArray package = QByteArray(c.package).replace("%S", folder);
        DataPackage(u"7"_s);
        // Taken while the package still has its original bytes. The change for AlteredPackage
        // comes after the manifest is signed, so signature and row stay valid and only the package
        // disagrees.
        QByteArray hash = Sha256Hex(zubtest::ReadBytes(source + u"/update_7.zip"_s));
        if (c.kind == THostileCase::Replayed) {
            // update 8 of the vendor, served with the bytes of update 7
            DataPackage(u"8"_s);
            // The row gets the hash of the real package 8, then that file is overwritten with
            // package 7. The bytes served are a properly signed package, just not the one this row
            // stands for.
            hash = Sha256Hex(zubtest::ReadBytes(source + u"/update_8.zip"_s));
            zubtest::WriteBytes(
                source + u"/update_8.zip"_s, zubtest::ReadBytes(source + u"/update_7.zip"_s));
        }
        // The highest installed number of kind D is set to 9, so the 7 offered by the list lies
        // below it.
        if (c.kind == THostileCase::Older)
            config.WriteString(HighestInstalledKey.toString() + u"\\D"_s, u"9"_s);
        // Number and package go in as they are, without quoting, so a case that needs a line break
        // inside a cell brings its own quotes.
        const QByteArray list
            = "UpdNr\tKatalogkennung\tDatum\tBeschreibung\tZipdatei\tverfuegbar\tTyp\r\n" + number
            + "\tXLV\t20260101\tUpdate\t" + package + "\tJ\tD\r\n";
        zubtest::WriteBytes(source + u"/update.txt"_s, list);
        // the names as the list's reader sees them
        TZubUpdates read;
        // The signed rows must hold the names after parsing, not the raw cells: quotes are removed
        // and line breaks in a cell become CR LF. Taking them from the same reader keeps the
        // manifest in agreement with the list, so that a Names case is refused for its name and
        // not for a mismatch.
        read.Folder = source;
        read.Load();
        std::vector<updatetest::TSignedRow> rows;
        for (int i = 0; i < read.Count(); ++i)
            rows.push_back({ read.Items(i).Number, u"D"_s, read.Items(i).GetZipFileName(), hash,
                QString() });
        const QByteArray key = c.kind == THostileCase::ForeignKey ? QByteArray(32, '\x11')
                                                                   : updatetest::PackageSigningKey;
        zubtest::WriteBytes(source + u"/update.manifest"_s,
            updatetest::ListManifest(list, rows, key));
        if (c.kind == THostileCase::AlteredPackage) {
            QByteArray bytes = zubtest::ReadBytes(source + u"/update_7.zip"_s);
            // One bit of the middle byte is flipped. The size of the file stays the same, so the
            // difference shows only in the content.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
            zubtest::WriteBytes(source + u"/update_7.zip"_s, bytes);
        }
    }

    // Every text the run showed or logged.
    QStringList Run(TUpdatePath path)
    {
        // Declared before the windows, so it still collects their boxes while they are destroyed
        // at the end of each branch.
        TBoxTexts boxes;
        QStringList texts;
        // The engine without a window, in the order its steps need: folders, check of the list,
        // choice of the updates, run. A list that is refused may leave no number to run; the
        // reason is then already among the logged texts.
        if (path == TUpdatePath::Engine) {
            TZubStandardUpdateImporter engine;
            engine.Config = &config;
            engine.Database = &dbs;
            engine.Silent = true;
            engine.OnLog = [&](const QString &text, int, bool) { texts += text; };
            engine.PrepareFolders();
            bool valid = false;
            engine.CheckForUpdates(valid);
            QStringList numbers;
            engine.CollectApplicableUpdates(numbers);
            if (!numbers.isEmpty())
                engine.Run(numbers);
        } else if (path == TUpdatePath::Mode0) {
            TFormupdateManager form;
            form.SetConfig(&config);
            form.SetDbs(&dbs);
            SetMainForm(&form);
            form.Mode = ManagerModeCheck;
            form.show();
            // Waits for the start alone, not for rows as RunMode0 does: a refused list may leave
            // the grid empty.
            EXPECT_TRUE(QTest::qWaitFor([&] { return form.Started; }));
            for (int row = 0; row < form.RowCount(); ++row) {
                form.GridUpdate->setCurrentCell(row, 1);
                QTest::keyClick(form.GridUpdate, Qt::Key_Space);
            }
            TQKControlButton *start = form.ButtonPanel->GetButton(btStarten);
            // No assertion here. With a refused list the button may be disabled, and the refusal
            // must then already be among the messages.
            if (start->isEnabled())
                QTest::mouseClick(start, Qt::LeftButton);
            texts += form.Messages();
            form.reject();
        } else {
            TFormUpdateManagerNew form;
            form.SetConfig(&config);
            form.SetDbs(&dbs);
            SetMainForm(&form);
            form.Mode = ManagerModeCheck;
            form.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return form.Started; }));
            for (int row = 0; row < form.RowCount(); ++row) {
                form.GridUpdate->setCurrentCell(row, 1);
                QTest::keyClick(form.GridUpdate, Qt::Key_Space);
            }
            TQKControlButton *start = form.ButtonPanel->GetButton(btStarten);
            if (start->isEnabled())
                QTest::mouseClick(start, Qt::LeftButton);
            texts += form.Messages();
            // This window also reports in its tree, so the captions of the nodes are added to the
            // messages.
            for (QTreeWidgetItemIterator it(form.tree); *it; ++it)
                texts += (*it)->text(0);
            form.reject();
        }
        // The window of the branch is destroyed by now; the pointer to it is dropped before the
        // next run.
        SetMainForm(nullptr);
        return texts + boxes.texts;
    }

    QString sentinelFolder;
    QString sentinel;
};

TEST_P(HostileSources, AreRefused_AndNothingOutsideTheImportFolderIsTouched)
{
    const auto &[c, path] = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteSource(c));
    const QStringList texts = Run(path);
    const QString refusal = QString::fromUtf16(c.refusal);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
        [&](const QString &text) { return text.contains(refusal); }))
        << "expected \"" << refusal.toStdString() << "\" in:\n"
        << texts.join(u'\n').toStdString();
    EXPECT_EQ(zubtest::ReadBytes(sentinel), QByteArray("<keep/>"));
    // The content check above notices an overwritten file; this one notices a file that was added
    // beside it or a sentinel that was removed.
    EXPECT_EQ(QDir(sentinelFolder).entryList(QDir::Files), QStringList({ u"sentinel.xml"_s }));
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), matCount) << "nothing imported";
    EXPECT_TRUE(config.ReadStrings(InstalledUpdatesKey.toString()).isEmpty());
}

// The names are tried as relative climbs, as absolute paths and as climbs through a folder, where
// a/../../x ends at the same place as ../x. Control characters appear escaped in the message: the
// number of 7, a zero byte and x is shown as 7\x00x. That number is given with its length 3,
// because a plain C string would end at the zero byte.
const THostileCase HostileCases[] = {
    { "number_climbs", "../x", "update_7.zip", THostileCase::Names,
        u"Der Name \"../x\" der Updateliste ist unzulässig" },
    { "number_absolute", "%S", "update_7.zip", THostileCase::Names,
        u"der Updateliste ist unzulässig" },
    { "number_climbs_through_a_folder", "a/../../x", "update_7.zip", THostileCase::Names,
        u"Der Name \"a/../../x\" der Updateliste ist unzulässig" },
    { "number_empty", "", "update_7.zip", THostileCase::Names,
        u"Der Name \"\" der Updateliste ist unzulässig" },
    { "number_with_nul", QByteArray("7\0x", 3), "update_7.zip", THostileCase::Names,
        u"Der Name \"7\\x00x\" der Updateliste ist unzulässig" },
    { "number_with_line_break", "\"7\nx\"", "update_7.zip", THostileCase::Names,
        u"\\x0ax\" der Updateliste ist unzulässig" },
    { "package_climbs", "7", "../x/sentinel.xml", THostileCase::Names,
        u"Der Name \"../x/sentinel.xml\" der Updateliste ist unzulässig" },
    { "package_absolute", "7", "%S/sentinel.xml", THostileCase::Names,
        u"/sentinel.xml\" der Updateliste ist unzulässig" },
    { "package_through_a_folder", "7", "a/../../x/sentinel.xml", THostileCase::Names,
        u"Der Name \"a/../../x/sentinel.xml\" der Updateliste ist unzulässig" },
    { "package_with_a_line_break", "7", "\"update\n_7.zip\"", THostileCase::Names,
        u"\\x0a_7.zip\" der Updateliste ist unzulässig" },
    { "replayed_under_another_number", "8", "update_8.zip", THostileCase::Replayed,
        u"Das Updatepaket update_8.zip gehört nicht zum Update 8" },
    { "older_than_installed", "7", "update_7.zip", THostileCase::Older,
        u"Das Update 7 ist nicht neuer als das installierte Update 9" },
    { "list_signed_with_another_key", "7", "update_7.zip", THostileCase::ForeignKey,
        u"Die Signatur der Updateliste ist ungültig" },
    { "package_differs_from_its_row", "7", "update_7.zip", THostileCase::AlteredPackage,
        u"Das Updatepaket update_7.zip gehört nicht zum Update 7" },
};

std::string HostileCaseName(
    const ::testing::TestParamInfo<std::tuple<THostileCase, TUpdatePath>> &info)
{
    static const char *const paths[] = { "engine", "mode0", "mode1" };
    // Joins case and path, for example number_climbs_mode0. GoogleTest requires the names to be
    // unique and accepts letters, digits and underscores, so the case names must keep to these.
    return std::string(std::get<0>(info.param).name) + "_" + paths[int(std::get<1>(info.param))];
}

// Each case runs on each path: 14 cases times 3 paths give 42 tests.
INSTANTIATE_TEST_SUITE_P(Lists, HostileSources,
    ::testing::Combine(::testing::ValuesIn(HostileCases),
        ::testing::Values(TUpdatePath::Engine, TUpdatePath::Mode0, TUpdatePath::Mode1)),
    HostileCaseName);

} // namespace

namespace
{

// A failed run leaves the window ready for the next: a check asks the source
// again, and the run's log outlives the window.
TEST_F(UpdateManagers, Mode0_AfterAFailedRun_ACheckAsksTheSourceAgain_AndTheLogStays)
{
    // an address on the web whose server lacks package 5
    WriteList({ { u"5"_s, u"D"_s }, { u"6"_s, u"D"_s } });
    DataPackage(u"6"_s);
    // The server offers the list and package 6. Package 5 is in the list but has no entry here, so
    // the run must fail when it asks for it.
    updatetest::THttpTestServer server(updatetest::WithSignedList(
        { { "/update.txt", zubtest::ReadBytes(source + u"/update.txt"_s) },
            { "/update_6.zip", zubtest::ReadBytes(source + u"/update_6.zip"_s) } },
        updatetest::PackageSigningKey));
    config.WriteInteger(u"USER\\Update\\Download\\Protocol"_s, 0);
    config.WriteString(u"USER\\Update\\Download\\Http\\URL"_s, server.Url(u""_s));
    // the user agreed once to the test server's plain-HTTP address
    config.WriteStrings(PlainSourceConsentKey.toString(), { server.Url(u""_s) });
    TBoxTexts boxes;
    TFormupdateManager form;
    ASSERT_NO_FATAL_FAILURE(RunMode0(form));
    ASSERT_TRUE(form.Messages().contains(u"Abbruch!"_s)) << form.Messages().join(u'\n').toStdString();

    // Counts the requests for the list alone; the blank after the path ends the name, so longer
    // paths are not counted.
    const auto listRequests = [&] {
        const QList<QByteArray> requests = server.Requests();
        return std::count_if(requests.begin(), requests.end(),
            [](const QByteArray &request) { return request.startsWith("GET /update.txt "); });
    };
    const auto before = listRequests();
    // Boxes of the failed run are dropped, so that the check for an empty list below speaks about
    // the second check alone.
    boxes.texts.clear();
    QTest::mouseClick(form.btn_Checkupdates, Qt::LeftButton);
    // Exactly one more request: the window neither reuses the list it has already loaded nor asks
    // twice.
    EXPECT_EQ(listRequests(), before + 1) << "the list is asked for again";
    EXPECT_EQ(form.RowCount(), 2) << boxes.texts.join(u'\n').toStdString();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();

    // it fails again; its log, with the list still in the import folder
    for (int row = 0; row < form.RowCount(); ++row) {
        form.GridUpdate->setCurrentCell(row, 1);
        QTest::keyClick(form.GridUpdate, Qt::Key_Space);
    }
    TQKControlButton *start = form.ButtonPanel->GetButton(btStarten);
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    // The path is worked out while the window is open, because it comes from the window's import
    // folder.
    const QString log = ImportFile(form, u"update.log"_s);
    ASSERT_TRUE(QFileInfo::exists(ImportFile(form, u"update.txt"_s)));
    form.btnCloseClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(zubtest::ReadBytes(log).contains("Abbruch!"))
        << "the log of the run stays when the window closes";
}

// A package that fails is reported as an abort, never as a finished import.
TEST_F(UpdateManagers, Mode0_APackageWhoseTableFails_EndsWithTheAbortBlock)
{
    TZubDataBaseDescription dictionary;
    config.GetDataBaseDescription(dictionary);
    QString second;
    // Finds the table that follows MAT in the dictionary, so that the package fails after a table
    // that is good in itself. The loop stops one early because it reads entry i + 1; if MAT were
    // missing or last, second stays empty and the ASSERT ends the test.
    for (int i = 0; i + 1 < dictionary.TableCount(); ++i) {
        if (dictionary.GetTable(i)->Name == u"MAT"_s)
            second = dictionary.GetTable(i + 1)->Name;
    }
    ASSERT_FALSE(second.isEmpty());
    const QString package = zubtest::NewFolder();
    zubtest::WriteBytes(package + u"/MAT.xml"_s,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MAT><File Name=\"mat1.xml\"/></MAT>");
    zubtest::WriteBytes(package + u"/mat1.xml"_s,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATA><Record M_MATNR=\"UPD-7\" M_VER=\"\" "
        "M_BESTNR=\"B\" T_STAMP=\"00000001\"/></DATA>");
    // Not well-formed XML. The file is part of the signed package, so the package passes the
    // signature and fails only when this table is read.
    zubtest::WriteBytes(package + u'/' + second + u".xml"_s, "<broken");
    m_source.SignedZip(package, { u"MAT.xml"_s, u"mat1.xml"_s, second + u".xml"_s }, u"7"_s);
    WriteList({ { u"7"_s, u"D"_s } });
    TFormupdateManager form;
    ASSERT_NO_FATAL_FAILURE(RunMode0(form));

    // The MAT table of the package is valid, yet its material must not be there after the failure
    // of the other table.
    EXPECT_FALSE(HasMaterial(u"UPD-7"_s));
    const QStringList lines = form.Messages();
    EXPECT_TRUE(lines.contains(u"Abbruch!"_s)) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.contains(u"Import beendet!"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(zubtest::ReadBytes(ImportFile(form, u"update.log"_s)).contains("Abbruch!"));
}

// A price update that cannot go in (prices are switched off) ends the run as
// aborted too.
TEST_F(UpdateManagers, Mode0_APriceUpdateThatFails_EndsWithTheAbortBlock)
{
    WriteList({ { u"4"_s, u"P"_s } });
    PricePackage(u"4"_s, "UPD-3", "12,50");
    // Must come after PricePackage, which switches the prices on itself.
    config.WriteBool(u"VIEWER\\Preis\\aktiv"_s, false);
    TFormupdateManager form;
    ASSERT_NO_FATAL_FAILURE(RunMode0(form));
    const QStringList lines = form.Messages();
    EXPECT_TRUE(lines.contains(u"Abbruch!"_s)) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.contains(u"Import beendet!"_s)) << lines.join(u'\n').toStdString();
}

// Update 5 is installed; the vendor signs its row again as a
// re-installation: the user ticks it in either window and it goes in again.
class ReinstallRows
    : public UpdateManagers
    , public ::testing::WithParamInterface<bool>
{
};

TEST_P(ReinstallRows, CanBeTickedAndInstalledAgain)
{
    const bool mode1 = GetParam();
    // the catalogue fixes the order: a re-installation stands outside it
    config.WriteBool(u"BROVAN\\Update\\Fixed"_s, true);
    // The settings say that update 5 is installed, but its material was never imported. The ASSERT
    // further down confirms this, so that finding UPD-5 at the end proves that the package really
    // went in again.
    config.WriteStrings(InstalledUpdatesKey.toString(), { u"5"_s });
    config.WriteString(HighestInstalledKey.toString() + u"\\D"_s, u"5"_s);
    DataPackage(u"5"_s);
    // Written by hand because the signed row needs the flag "reinstall", which sets this update
    // apart from one that is merely not newer than the installed one.
    const QByteArray list = "UpdNr\tKatalogkennung\tDatum\tBeschreibung\tZipdatei\tverfuegbar"
                            "\tTyp\r\n5\tXLV\t20260101\tUpdate 5\tupdate_5.zip\tJ\tD\r\n";
    zubtest::WriteBytes(source + u"/update.txt"_s, list);
    zubtest::WriteBytes(source + u"/update.manifest"_s,
        updatetest::ListManifest(list,
            { { u"5"_s, u"D"_s, u"update_5.zip"_s,
                Sha256Hex(zubtest::ReadBytes(source + u"/update_5.zip"_s)), u"reinstall"_s } },
            updatetest::PackageSigningKey));
    ASSERT_FALSE(HasMaterial(u"UPD-5"_s));
    TBoxTexts boxes;
    // Both windows share this base, so the steps below are the same for either mode; only the
    // status tree needs the concrete type.
    std::unique_ptr<TZubUpdateManagerBase> form;
    if (mode1)
        form = std::make_unique<TFormUpdateManagerNew>();
    else
        form = std::make_unique<TFormupdateManager>();
    form->SetConfig(&config);
    form->SetDbs(&dbs);
    SetMainForm(form.get());
    form->Mode = ManagerModeCheck;
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Started && form->RowCount() > 0; }));
    EXPECT_TRUE(form->RowInstalled(0));
    EXPECT_FALSE(form->RowChecked(0)) << "not checked for the user";
    ASSERT_TRUE(form->RowCheckEnabled(0)) << boxes.texts.join(u'\n').toStdString();
    form->GridUpdate->setCurrentCell(0, 1);
    QTest::keyClick(form->GridUpdate, Qt::Key_Space);
    TQKControlButton *start = form->ButtonPanel->GetButton(btStarten);
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    QStringList texts = form->Messages() + boxes.texts;
    // The cast holds because mode1 is the same condition that created a TFormUpdateManagerNew
    // above.
    if (mode1)
        texts += TreeTexts(*static_cast<TFormUpdateManagerNew &>(*form).tree);
    EXPECT_TRUE(HasMaterial(u"UPD-5"_s)) << texts.join(u'\n').toStdString();
    // The number must not be entered a second time: the list stays at one 5.
    EXPECT_EQ(config.ReadStrings(InstalledUpdatesKey.toString()), QStringList({ u"5"_s }));
    EXPECT_FALSE(form->RowChecked(0)) << "installed again, the row is unchecked";
    EXPECT_TRUE(form->RowCheckEnabled(0)) << "and can be ticked once more";
    form->reject();
    // Here the window still exists, as form is released at the end of the test, so the global
    // pointer is cleared before its target goes.
    SetMainForm(nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothModes, ReinstallRows, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool> &info) {
        return std::string(info.param ? "mode1" : "mode0");
    });

} // namespace
