// The catalogue window base with real widgets offscreen: the owner chain of
// the service objects, status text, busy indicator and progress going up,
// notifications going down, the data forms' saving, the option pages, the
// languages and the display-filter operations.

#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_data_forms.h"
#include "ui/widgets/zub_form.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/widgets/zub_status_bar.h"
#include "ui/widgets/zub_tree_grid_view.h"
#include "ui/zub_form_config.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include "support/zub_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The configuration as the window base sees it.
class FakeConfig : public IZubFormConfig
{
public:
    TZubConfig *AsZubConfig() override { return nullptr; }
    // The batch calls go into the list in which SavingForm also notes its save, so one comparison
    // shows the order of all three.
    void BeginUpdate() override { calls.append(u"begin"_s); }
    void EndUpdate() override { calls.append(u"end"_s); }
    bool HasConfigFile() override { return hasFile; }
    bool ReadBool(const QString &key, bool defaultValue) override
    {
        // Only this key has an answer of its own; any other gets back the default of the caller.
        return key == u"Global\\RootNodeLanguage"_s ? rootNodeLanguage : defaultValue;
    }
    QString GetViewerLanguage() override { return viewer; }
    void SetViewerLanguage(const QString &code) override { viewer = code; }
    QString GetDataBaseSprache() override { return database; }
    QString GetDokuSprache() override { return doku; }
    bool IsUnicodeLogFile() override { return false; }

    QStringList calls;
    bool hasFile = true;
    bool rootNodeLanguage = false;
    // The three languages differ, so a text or an answer shows which of the settings it came from.
    QString viewer = u"DE"_s;
    QString database = u"EN"_s;
    QString doku = u"FR"_s;
};

// Stand-ins for objects of the libraries above: only their addresses matter.
template <typename T> T *Dummy(int slot)
{
    // The template has one storage for each type, and slot must lie between 0 and 7. Nothing of
    // type T lives there, so the pointer may be passed on and compared but not dereferenced or
    // deleted.
    static char storage[8];
    return reinterpret_cast<T *>(&storage[slot]);
}

// The main window's part: the objects it created, and what reaches it.
class MainForm : public TZubForm
{
public:
    using TZubForm::TZubForm;

    TAPIPluginManager *GetApiPluginManagerOrNil() override { return plugins; }
    bool HasOrderDatabase() override { return true; }
    void ShowProgress(int position, int max) override
    {
        progress.append(QString::number(position) + u'/' + QString::number(max));
    }
    void DatabaseStateChanged() override { Notified().append(objectName()); }
    void FilterChanged(QObject *sender) override
    {
        Notified().append(objectName() + u'<' + sender->objectName());
    }

    // All forms of a test write into this one list, so it shows the order across forms. It lives
    // as long as the program and must be cleared before a test counts on its contents.
    static QStringList &Notified()
    {
        static QStringList list;
        return list;
    }

    // Null until a test sets it; the forms below then have no plug-in manager to find.
    TAPIPluginManager *plugins = nullptr;
    QStringList progress;
};

// Notes its notifications in the list of MainForm, in the same form "receiver<sender", so that
// pages, dialogs and main window can be compared together.
class RecordingForm : public TZubMainSnapForm
{
public:
    using TZubMainSnapForm::TZubMainSnapForm;
    void DatabaseStateChanged() override { MainForm::Notified().append(objectName()); }
    void FilterChanged(QObject *sender) override
    {
        MainForm::Notified().append(objectName() + u'<' + sender->objectName());
    }
};

// The main window with a page embedded in a container, and a dialog owned
// by the page.
struct Tree {
    Tree()
    {
        main.setObjectName(u"main"_s);
        // A plain widget lies between the page and the main window, as with a page on a tab.
        // Looking only at the direct parent of the page would not find the main form.
        container = new QWidget(&main);
        page = new RecordingForm(container, Qt::Widget);
        page->setObjectName(u"page"_s);
        dialog = new RecordingForm(page);
        dialog->setObjectName(u"dialog"_s);
        // Only the main window gets a configuration; page and dialog have to find it through their
        // owners.
        main.SetConfig(&config);
    }
    // Declared before the main form and therefore destroyed after it, so the forms never outlive
    // the configuration they point to.
    FakeConfig config;
    MainForm main;
    QWidget *container = nullptr;
    RecordingForm *page = nullptr;
    RecordingForm *dialog = nullptr;
};

QString RaisedText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const QKException &e) {
        return e.WideMessage();
    }
    // Equals none of the expected messages, so a getter that raises nothing fails the comparison.
    // Exceptions of other types pass through.
    return u"(nothing raised)"_s;
}

TEST(ZubFormOwnerChain, DialogOfAPage_ReachesTheMainWindowsObjects)
{
    Tree tree;
    EXPECT_EQ(tree.dialog->GetConfigObject(), &tree.config);
    // The owner form is the nearest program form above: the container is skipped, and the dialog
    // gets the page and not the main window.
    EXPECT_EQ(tree.page->OwnerForm(), &tree.main);
    EXPECT_EQ(tree.dialog->OwnerForm(), tree.page);

    auto *database = Dummy<TZubDbsBase>(0);
    tree.main.SetDbs(database);
    EXPECT_EQ(tree.dialog->GetDbs(), database);
    // The main window is asked here too, but its manager is still null, and that counts as having
    // none.
    EXPECT_FALSE(tree.dialog->HasApiPluginManager());
    tree.main.plugins = Dummy<TAPIPluginManager>(1);
    EXPECT_EQ(GetApiPluginManager(tree.dialog), tree.main.plugins);
    EXPECT_TRUE(tree.dialog->HasOrderDatabase());
    EXPECT_FALSE(tree.dialog->HasSecondDbs());
    // The second database is set on the page, halfway up: the dialog must find it there although
    // the main window has none.
    tree.page->SetSecondDbs(database);
    EXPECT_TRUE(tree.dialog->HasSecondDbs());
    EXPECT_EQ(tree.dialog->GetSecondDbs(), database);
}

TEST(ZubFormOwnerChain, OwnObjectWins_InsideTheTree)
{
    Tree tree;
    FakeConfig own;
    tree.dialog->SetConfig(&own);
    // The search starts at the form itself and ends at the first object found. It goes upwards
    // only, so the page does not see what its dialog owns.
    EXPECT_EQ(tree.dialog->GetConfigObject(), &own);
    EXPECT_EQ(tree.page->GetConfigObject(), &tree.config);
}

TEST(ZubFormOwnerChain, NothingFound_RaisesTheGettersText)
{
    TZubForm alone;
    // The messages are compared character by character, with their spacing and with "gültiges" in
    // some and "gueltiges" in others. The getters for the order and second configuration share the
    // text of the first, and the database getters share theirs.
    const std::pair<std::function<void()>, QString> cases[] = {
        { [&] { alone.GetConfigObject(); }, u"Kann kein gültiges ZubConfig-Object ermitteln"_s },
        { [&] { alone.GetOrderConfigObject(); },
            u"Kann kein gültiges ZubConfig-Object ermitteln"_s },
        { [&] { alone.GetSecondConfigObject(); },
            u"Kann kein gültiges ZubConfig-Object ermitteln"_s },
        { [&] { alone.GetDbs(); }, u"Kann kein gültiges ZubDbs-Object ermitteln"_s },
        { [&] { alone.GetOrderDbs(); }, u"Kann kein gültiges ZubDbs-Object ermitteln"_s },
        { [&] { alone.GetThirdDbs(); }, u"Kann kein gültiges ZubDbs-Object ermitteln"_s },
        { [&] { alone.GetVisObject(); }, u"Kein gueltiges Vis-Objekt"_s },
        { [&] { alone.GetUserSettings(); }, u"Kein gueltiges ZubUserSettings-Objekt"_s },
        { [&] { alone.GetLanguagePluginManager(); },
            u"Kann kein gültiges ZubQKL -Object ermitteln"_s },
        { [&] { GetApiPluginManager(&alone); }, u"Kann kein gültiges ZubAPI - Object ermitteln"_s },
    };
    for (const auto &[call, message] : cases)
        EXPECT_EQ(RaisedText(call), message);
    // This getter answers null where GetApiPluginManager raises, so a caller can ask without
    // having to catch.
    EXPECT_EQ(alone.GetApiPluginManagerOrNil(), nullptr);
    EXPECT_FALSE(alone.HasOrderDatabase());

    // The chain passes owners that are no program forms.
    Tree tree;
    QDialog plain(&tree.main);
    // Forms on the stack are declared after their owner and so destroyed before it. The other way
    // round the owner would delete a child that is not on the heap.
    TZubForm dialog(&plain);
    EXPECT_EQ(dialog.GetConfigObject(), &tree.config);
    TZubForm orphan(nullptr);
    EXPECT_EQ(RaisedText([&] { orphan.GetConfig(); }),
        u"Kann kein gültiges ZubConfig-Object ermitteln"_s);
}

// The bar sits in an inner widget and is not a direct child, so the form has to search deeper than
// one level. It has two panels, 0 and 1.
class StatusForm : public TZubForm
{
public:
    explicit StatusForm(QWidget *owner = nullptr)
        : TZubForm(owner)
    {
        auto *layout = new QVBoxLayout(this);
        auto *inner = new QWidget(this);
        layout->addWidget(inner);
        bar = new TQKStatusBar(inner);
        bar->AddPanel(100);
        bar->AddPanel();
    }
    TQKStatusBar *bar;
};

TEST(ZubFormStatusText, PanelChoice)
{
    StatusForm form;
    // -1: the first panel without a control.
    form.bar->SetPanelControl(0, new QLabel(u"busy"_s));
    // Panel 0 holds the label and is passed over, so the text lands in panel 1.
    form.SetStatusText(u"frei"_s);
    EXPECT_EQ(form.bar->PanelText(1), u"frei"_s);
    EXPECT_TRUE(form.bar->PanelText(0).isEmpty());

    // An explicit panel within range.
    form.SetStatusText(u"<b>null</b>"_s, true, 0);
    // A panel named by the caller gets the text although it holds a control; only the automatic
    // choice avoids such panels.
    EXPECT_EQ(form.bar->PanelText(0), u"<b>null</b>"_s);
    EXPECT_TRUE(form.bar->PanelIsHtml(0));

    // A panel index equal to the count is ignored: the default panel serves.
    form.SetDefaultStatusPanel(1);
    form.SetStatusText(u"default"_s, false, 2);
    EXPECT_EQ(form.bar->PanelText(1), u"default"_s);

    // A default beyond the panels shows nothing.
    form.SetDefaultStatusPanel(5);
    form.SetStatusText(u"weg"_s);
    // The text is dropped and not moved to another panel: both keep what they showed before.
    EXPECT_EQ(form.bar->PanelText(1), u"default"_s);
    EXPECT_EQ(form.bar->PanelText(0), u"<b>null</b>"_s);

    // Every panel holds a control: nothing shown, nothing raised.
    form.SetDefaultStatusPanel(-1);
    form.bar->SetPanelControl(1, new QLabel(u"progress"_s));
    EXPECT_NO_THROW(form.SetStatusText(u"nirgends"_s));
    EXPECT_EQ(form.bar->PanelText(1), u"default"_s);
}

// The form remembers the bar it found; a bar that went away or now sits in
// another program form is not written to: the owned one is.
TEST(ZubFormStatusText, TheBarFoundBeforeServesOnlyWhileTheFormOwnsIt)
{
    StatusForm form;
    form.SetStatusText(u"eins"_s);
    EXPECT_EQ(form.bar->PanelText(0), u"eins"_s);

    TQKStatusBar *first = form.bar;
    TZubForm other(&form);
    // The bar is still below the form in the widget tree, but its nearest program form is now the
    // other one, and that is what counts.
    first->setParent(&other);
    auto *second = new TQKStatusBar(&form);
    second->AddPanel();
    form.SetStatusText(u"zwei"_s);
    // The bar remembered from the first call is given up, and the search finds the new one.
    EXPECT_EQ(second->PanelText(0), u"zwei"_s);
    EXPECT_EQ(first->PanelText(0), u"eins"_s) << "it belongs to the other form now";

    // The remembered bar is destroyed here, so the next call must notice that instead of writing
    // through the old pointer.
    delete second;
    auto *third = new TQKStatusBar(&form);
    third->AddPanel();
    form.SetStatusText(u"drei"_s);
    EXPECT_EQ(third->PanelText(0), u"drei"_s);
}

TEST(ZubFormStatusText, WithoutBar_GoesToTheOwningProgramFormOnly)
{
    StatusForm main;
    TZubForm dialog(&main);
    // The dialog has no bar of its own and hands the text to its owner form.
    dialog.SetStatusText(u"vom Dialog"_s);
    EXPECT_EQ(main.bar->PanelText(0), u"vom Dialog"_s);

    QDialog plain(&main);
    TZubForm beyond(&plain);
    // The way up ends at an owner that is no program form. The text is lost without an error,
    // while the search for a configuration passes such an owner.
    EXPECT_NO_THROW(beyond.SetStatusText(u"verloren"_s));
    EXPECT_EQ(main.bar->PanelText(0), u"vom Dialog"_s);

    // The main window does not write into the status bar of a page.
    TZubForm top;
    StatusForm page(&top);
    // Status text goes up and not down: a form without a bar does not borrow that of a page it
    // contains.
    top.SetStatusText(u"oben"_s);
    EXPECT_TRUE(page.bar->PanelText(0).isEmpty());
}

TEST(ZubFormRequests, BusyIndicator_OwnOrOwners)
{
    TZubForm main;
    auto *busy = new TQKBiAutoProgress(&main);
    // Hidden explicitly, so that the visible state below can come only from ShowBusy.
    busy->hide();
    TZubForm dialog(&main);
    dialog.ShowBusy(true);
    // isVisibleTo answers as if the main form were shown, so the test needs no window on the
    // screen. Showing and animation go together, both here and when the indicator is switched off.
    EXPECT_TRUE(busy->isVisibleTo(&main));
    EXPECT_TRUE(busy->EnableAnimation());
    main.ShowBusy(false);
    EXPECT_FALSE(busy->isVisibleTo(&main));
    EXPECT_FALSE(busy->EnableAnimation());
}

TEST(ZubFormRequests, Progress_ToTheOwnerOrTheOwnersOwner)
{
    Tree tree;
    tree.page->ShowProgress(3, 10);
    QDialog plain(&tree.main);
    TZubForm dialog(&plain);
    dialog.ShowProgress(0, 0);
    // Both senders have something between themselves and the main form, the page its container and
    // the dialog a plain QDialog. The two requests arrive all the same, also the one with 0 of 0.
    EXPECT_EQ(tree.main.progress, (QStringList { u"3/10"_s, u"0/0"_s }));
}

TEST(ZubFormNotifications, DownTheTree_DepthFirstInOrder)
{
    Tree tree;
    // Added to the container after the page, so it comes last: the dialog below the page is
    // reached before the next page.
    auto *second = new RecordingForm(tree.container, Qt::Widget);
    second->setObjectName(u"second"_s);
    MainForm::Notified().clear();
    TZubForm::NotifyDatabaseStateChanged(&tree.main);
    EXPECT_EQ(
        MainForm::Notified(), (QStringList { u"main"_s, u"page"_s, u"dialog"_s, u"second"_s }));

    MainForm::Notified().clear();
    TZubForm::NotifyFilterChanged(tree.page);
    // The walk starts at the given form, so neither the main window nor the second page is told.
    // Each receiver is handed itself as the sender, not the form where the walk began.
    EXPECT_EQ(MainForm::Notified(), (QStringList { u"page<page"_s, u"dialog<dialog"_s }));
}

class SavingForm : public TBrovanDataForm
{
public:
    using TBrovanDataForm::TBrovanDataForm;
    bool CanSave() override { return canSave; }
    // The note is written before the failure, so the list shows that saving was begun even when it
    // raises.
    void SaveData() override
    {
        config->calls.append(u"save"_s);
        if (fail)
            throw QKException(u"kaputt"_s);
    }
    // Used only to note the calls; the batch runs on the configuration given to SetConfig, so a
    // test has to set both to the same object.
    FakeConfig *config = nullptr;
    bool canSave = true;
    bool fail = false;
};

TEST(BrovanDataForm, Save_InOneBatch_EndedAlsoOnFailure)
{
    FakeConfig config;
    SavingForm form;
    form.SetConfig(&config);
    form.config = &config;

    EXPECT_TRUE(form.Save());
    EXPECT_EQ(config.calls, (QStringList { u"begin"_s, u"save"_s, u"end"_s }));

    config.calls.clear();
    form.fail = true;
    // The exception reaches the caller, but the batch is ended first. Otherwise the configuration
    // would stay in its update state.
    EXPECT_THROW(form.Save(), QKException);
    EXPECT_EQ(config.calls, (QStringList { u"begin"_s, u"save"_s, u"end"_s }));

    config.calls.clear();
    form.canSave = false;
    // CanSave is asked before the batch begins, so a refusal leaves the configuration untouched.
    EXPECT_FALSE(form.Save());
    EXPECT_TRUE(config.calls.isEmpty());
}

class OptPage : public TBrovanOptForm
{
public:
    using TBrovanOptForm::TBrovanOptForm;
    void Changed() override
    {
        ++changes;
        // The base method passes the change on to the enclosing page. Without this call the chain
        // would end here, and the pages further out would count nothing.
        TBrovanOptForm::Changed();
    }
    QVariant QueryPageData() override { return objectName(); }
    int changes = 0;
};

TEST(BrovanOptForm, ModifiedAndChanged_ReachEveryEnclosingPage)
{
    OptPage outer;
    auto *tabs = new QTabWidget(&outer);
    // Created without a parent: addTab puts it below the tab widget, which places widgets of Qt
    // between it and the outer page. The enclosing page therefore has to be found by going up the
    // parents.
    auto *middle = new OptPage(nullptr, Qt::Widget);
    tabs->addTab(middle, u"mitte"_s);
    auto *inner = new OptPage(middle, Qt::Widget);
    inner->setObjectName(u"inner"_s);
    inner->SetEmbedded(true);

    inner->SetModified(true);
    EXPECT_TRUE(inner->IsModified());
    EXPECT_TRUE(middle->IsModified());
    EXPECT_TRUE(outer.IsModified());
    inner->Changed();
    // Each enclosing page hears of the change once, not once for every level below it.
    EXPECT_EQ(middle->changes, 1);
    EXPECT_EQ(outer.changes, 1);
    // The outer page can ask a page two levels further in, and the answer is that page's own data,
    // here its name.
    EXPECT_EQ(outer.GetPageData(inner), QVariant(u"inner"_s));
    // A null page gives an invalid QVariant, which differs from a page with empty data.
    EXPECT_FALSE(outer.GetPageData(nullptr).isValid());
}

class TranslationMarks : public testing::Test
{
protected:
    void SetUp() override
    {
        SetLanguage(u"DE"_s);
        SetTextHook([](const QString &source, quint8) {
            // The mark shows the language in which a text was translated: "!!Aktiv" gives
            // "DE:Aktiv" under DE. Texts without "!!" pass unchanged.
            return source.startsWith(u"!!"_s) ? GetLanguage() + u':' + source.mid(2) : source;
        });
    }
    void TearDown() override
    {
        SetTextHook({});
        SetLanguage(u"DE"_s);
    }
};

TEST_F(TranslationMarks, Languages_FromTheOwnerFirst)
{
    Tree tree;
    FakeConfig own;
    own.database = u"IT"_s;
    tree.dialog->SetConfig(&own);
    QString language;
    tree.dialog->GetDataBaseLanguage(language);
    // This turns round the rule for the configuration object, where the form's own one wins: for
    // the language the owner is asked first, and EN beats the dialog's IT.
    EXPECT_EQ(language, u"EN"_s) << "the owner's answer comes first";
    tree.config.database.clear();
    tree.dialog->GetDataBaseLanguage(language);
    EXPECT_EQ(language, u"IT"_s) << "an empty answer falls back to the own configuration";
    tree.dialog->GetDokuLanguage(language);
    // Both configurations say FR, so this holds from whichever of them the answer comes.
    EXPECT_EQ(language, u"FR"_s);

    tree.dialog->SetViewerLanguage(u"ES"_s);
    // Setting does not follow the order of reading: the new language goes into the configuration
    // of the dialog itself.
    EXPECT_EQ(own.viewer, u"ES"_s);
}

TEST_F(TranslationMarks, RootNodeText_DatabaseLanguageOnlyWhenConfigured)
{
    Tree tree;
    EXPECT_EQ(tree.page->GetRootNodeText(u"FR"_s), u"FR:Gesamter Katalog"_s);
    // Without a requested language the current one of the translation is used.
    EXPECT_EQ(tree.page->GetRootNodeText(), u"DE:Gesamter Katalog"_s);
    tree.config.rootNodeLanguage = true;
    // The switch in the configuration overrules the caller: FR is asked for and the EN of the
    // database is used.
    EXPECT_EQ(tree.page->GetRootNodeText(u"FR"_s), u"EN:Gesamter Katalog"_s);
    // Without a configuration file the switch does not count, although ReadBool would still answer
    // true, and the requested FR is back.
    tree.config.hasFile = false;
    EXPECT_EQ(tree.page->GetRootNodeText(u"FR"_s), u"FR:Gesamter Katalog"_s);
    TZubForm alone;
    // A form that finds no configuration gets its text all the same, where GetConfigObject would
    // raise.
    EXPECT_EQ(alone.GetRootNodeText(), u"DE:Gesamter Katalog"_s);
}

class FakeFilterServices : public IZubFormFilterServices
{
public:
    // The services are registered globally by address, so the object must outlast each call made
    // by a form and withdraw itself at the end.
    FakeFilterServices() { SetZubFormFilterServices(this); }
    ~FakeFilterServices() override { SetZubFormFilterServices(nullptr); }

    bool IsConfigured(TZubFilter *) override { return configured; }
    bool HasSetFilterItems(TZubFilter *) override { return values; }
    bool IsInForce(TZubFilter *) override { return inForce; }
    void Reload(TZubFilter *, TZubConfig *, TAPIPluginManager *plugins) override
    {
        // Noted before a possible failure, and with a mark when a plug-in manager was found. The
        // list therefore shows both the order of the calls and what was handed over.
        calls.append(plugins != nullptr ? u"reload+plugins"_s : u"reload"_s);
        if (fail)
            throw QKException(u"kaputt"_s);
    }
    void ShowFilterDialog(TZubForm *owner, TZubConfig *, const QString &caption) override
    {
        calls.append(u"dialog:"_s + owner->objectName() + u':' + caption);
        // Acts like a user who enters something: from here on HasSetFilterItems answers true.
        values = true;
    }

    bool configured = true;
    bool values = false;
    bool inForce = true;
    bool fail = false;
    QStringList calls;
};

TEST_F(TranslationMarks, ShowFilterState_LabelAndAnswer)
{
    FakeFilterServices services;
    TZubForm form;
    QLabel label(&form);
    auto *filter = Dummy<TZubFilter>(2);
    // Without a filter the answer is false, whatever the services would say.
    EXPECT_FALSE(form.ShowFilterState(nullptr, &label));

    services.values = true;
    EXPECT_TRUE(form.ShowFilterState(filter, &label));
    EXPECT_EQ(label.text(), u"DE:Aktiv"_s);
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::red));

    // The label was changed by the call before, so the inactive state has to take back text, bold
    // type and colour, not just leave them alone.
    services.values = false;
    services.inForce = false;
    EXPECT_FALSE(form.ShowFilterState(filter, &label));
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_FALSE(label.font().bold());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::black));
    // The label is optional; a caller that wants only the answer passes null.
    EXPECT_TRUE(form.ShowFilterState(filter, nullptr) == false);
}

TEST_F(TranslationMarks, EditDisplayFilter_ReloadDialogReload)
{
    FakeFilterServices services;
    Tree tree;
    // Set on the main window although the page does the editing, so the manager has to come
    // through the owners.
    tree.main.plugins = Dummy<TAPIPluginManager>(3);
    auto *filter = Dummy<TZubFilter>(4);
    auto *config = Dummy<TZubConfig>(5);

    EXPECT_TRUE(tree.page->EditDisplayFilter(filter, config, u"Filter"_s));
    // The filter is loaded before the dialog, so that it opens with the current state, and again
    // afterwards to take in what was entered. The dialog gets the page as its owner.
    EXPECT_EQ(services.calls,
        (QStringList { u"reload+plugins"_s, u"dialog:page:Filter"_s, u"reload+plugins"_s }));

    // Not configured: the information box (answered by itself here), false.
    services.calls.clear();
    services.configured = false;
    EXPECT_FALSE(tree.page->EditDisplayFilter(filter, config));
    // The check comes before any work: an unconfigured filter is neither loaded nor shown.
    EXPECT_TRUE(services.calls.isEmpty());

    // A failure inside gives false.
    services.configured = true;
    services.fail = true;
    // Reload raises a QKException, and it is caught inside: callers see false and no exception.
    EXPECT_FALSE(tree.page->EditDisplayFilter(filter, config));
}

// Counts the accelerator events that reach it.
class ShortcutProbe : public QWidget
{
public:
    using QWidget::QWidget;
    int received = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut) {
            ++received;
            // The event counts as handled and is not passed on to QWidget.
            return true;
        }
        return QWidget::event(event);
    }
};

TEST(ZubFormKeys, SuppressedDialogChars_NeverReachTheControls)
{
    TZubForm form;
    auto *probe = new ShortcutProbe(&form);
    QShortcutEvent accelerator(QKeySequence(Qt::Key_S), 1);

    // sendEvent delivers before it returns, so the counter can be read at once. The event goes
    // straight to the control, without a key press or a registered shortcut.
    QCoreApplication::sendEvent(probe, &accelerator);
    EXPECT_EQ(probe->received, 1);

    form.SetSuppressDialogChars(true);
    EXPECT_TRUE(form.IsSuppressingDialogChars());
    QCoreApplication::sendEvent(probe, &accelerator);
    // The count stays at 1 because the form stops the event on its way, before the control sees
    // it.
    EXPECT_EQ(probe->received, 1) << "the focus control does not hold the focus";

    form.SetSuppressDialogChars(false);
    QCoreApplication::sendEvent(probe, &accelerator);
    // The suppression can be lifted again: 1 becomes 2, and the event held back in between is not
    // delivered later.
    EXPECT_EQ(probe->received, 2);
}

TEST(ZubFormLabels, LabeledControls_AddGetClear)
{
    TZubForm form;
    auto *label = new QLabel(u"Name"_s, &form);
    auto *edit = new QLineEdit(&form);
    form.AddLabeledControl(u"K_NAME"_s, label, edit);
    // Set by AddLabeledControl, so a control that is added after the form was prepared gets the
    // property too.
    EXPECT_TRUE(edit->property("UseSystemMenu").toBool());
    EXPECT_EQ(form.GetLabel(0), label);
    EXPECT_EQ(form.GetLabeledControl(0), edit);
    EXPECT_EQ(form.GetLabelName(0), u"K_NAME"_s);
    // An index beyond the last pair gives null and raises nothing.
    EXPECT_EQ(form.GetLabel(1), nullptr);

    QPointer<QLabel> labelGuard(label);
    QPointer<QLineEdit> editGuard(edit);
    form.ClearLabeledControls();
    // The form owns the pairs it was given: clearing deletes label and control at once, without
    // waiting for the event loop. Pointers kept elsewhere must not be used afterwards.
    EXPECT_TRUE(labelGuard.isNull());
    EXPECT_TRUE(editGuard.isNull());
    EXPECT_EQ(form.LabeledControlCount(), 0);
}

TEST(ZubFormState, InfoTextAndRelatedInfo_CallTheirEvents)
{
    TZubForm form;
    QObject *infoSender = nullptr;
    // The event passes on only the form; a handler that wants the new text has to ask InfoText.
    form.OnInfoTextChanged = [&infoSender](QObject *sender) { infoSender = sender; };
    form.SetInfoText(u"Blatt 2"_s);
    EXPECT_EQ(form.InfoText(), u"Blatt 2"_s);
    EXPECT_EQ(infoSender, &form);

    // No handler is assigned yet, so the request is dropped without an error.
    EXPECT_NO_THROW(form.ShowRelatedInfo(nullptr));
    // A mere address will do, because the form hands the request to the handler without looking
    // into it.
    auto *request = Dummy<TRelInfoData>(6);
    TRelInfoData *received = nullptr;
    form.OnShowRelatedInfo = [&received](QObject *, TRelInfoData *r) { received = r; };
    form.ShowRelatedInfo(request);
    EXPECT_EQ(received, request);
}

TEST(ZubFormMinimize, PriorityClass_RememberedAndGivenBack)
{
    int current = NORMAL_PRIORITY_CLASS;
    // The hooks put a local variable in place of the real priority, so the test process itself is
    // not slowed down.
    SetProcessPriorityHooks([&current] { return current; },
        [&current](int priorityClass) {
            current = priorityClass;
            return true;
        });
    TZubForm form;
    // -1000 means that nothing is remembered. Restoring sets it again, so a remembered class
    // serves for one restore only.
    EXPECT_EQ(form.SavedPriorityClass(), -1000);
    form.MinimizeWithPriority(IDLE_PRIORITY_CLASS);
    EXPECT_EQ(current, IDLE_PRIORITY_CLASS);
    // The class in force is remembered before the new one is set; in the other order IDLE would be
    // saved and given back.
    EXPECT_EQ(form.SavedPriorityClass(), NORMAL_PRIORITY_CLASS);
    form.RestoreFromMinimize();
    EXPECT_EQ(current, NORMAL_PRIORITY_CLASS);
    EXPECT_EQ(form.SavedPriorityClass(), -1000);
    // Both hooks refer to a local variable and have to go before the test returns.
    SetProcessPriorityHooks({}, {});
}

// Without hooks the system's priority is set: a class it does not know is
// refused, and the process keeps its priority.
TEST(ZubFormMinimize, SystemPriority_UnknownClassRefused)
{
    SetProcessPriorityHooks({}, {});
    // The priority depends on how the tests were started, so it is compared with this value and
    // not with a fixed class.
    const int before = GetProcessPriorityClass();
    EXPECT_FALSE(SetProcessPriorityClass(0x7654));
    EXPECT_EQ(GetProcessPriorityClass(), before);
}

TEST(ZubFormLook, PreparedBeforeFirstShown)
{
    TZubForm form;
    auto *layout = new QVBoxLayout(&form);
    auto *edit = new QLineEdit(&form);
    layout->addWidget(edit);
    auto *grid = new TQKTreeGridView(&form);
    grid->SetDefaultRowHeight(40);
    layout->addWidget(grid);
    auto *tabs = new QTabWidget(&form);
    tabs->addTab(new QWidget, u"eins"_s);
    tabs->addTab(new QWidget, u"zwei"_s);
    layout->addWidget(tabs);

    // Triggers the preparation without showing the window. All controls have to be in place by
    // now, as this is where they get their look.
    form.ensurePolished();

    EXPECT_TRUE(edit->property("UseSystemMenu").toBool());
    // The 40 set above is replaced by a smaller height. Its exact value is left open here.
    EXPECT_LT(grid->DefaultRowHeight(), 40);
    const QColor hot = tabs->tabBar()->palette().color(QPalette::Link);
    // The current tab carries the link colour of the palette.
    EXPECT_EQ(tabs->tabBar()->tabTextColor(0), hot);
    // The colour follows the current tab after the preparation as well: tab 1 takes it over and
    // tab 0 loses it.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->tabBar()->tabTextColor(1), hot);
    EXPECT_NE(tabs->tabBar()->tabTextColor(0), hot);
}

// The form's menu bar and its pop-up menus take the font the application
// gives menus, not the form's own.
TEST(ZubFormLook, MenusTakeTheMenuFont)
{
    // Fonts set for a widget class hold for the whole application, so the old one is kept and put
    // back at the end.
    const QFont before = QApplication::font("QMenu");
    QFont menuFont = QApplication::font();
    // Larger and italic, so the menu font can't be mistaken for the one the form uses.
    menuFont.setPointSize(menuFont.pointSize() + 7);
    menuFont.setItalic(true);
    QApplication::setFont(menuFont, "QMenu");
    {
        // The form lives in a block of its own and is gone before the font is put back.
        TZubForm form;
        auto *layout = new QVBoxLayout(&form);
        auto *bar = new QMenuBar(&form);
        layout->setMenuBar(bar);
        auto *popup = new QMenu(&form);
        form.ensurePolished();
        // The bar is a QMenuBar, which a font set for "QMenu" does not cover by itself; the form
        // has to hand it on.
        EXPECT_EQ(bar->font(), menuFont);
        EXPECT_EQ(popup->font(), menuFont);
    }
    QApplication::setFont(before, "QMenu");
}

TEST(ZubFormMisc, CursorsAndBaseAnswers)
{
    EXPECT_EQ(GetScreenCursor(crOpenHand).shape(), Qt::OpenHandCursor);
    EXPECT_EQ(GetScreenCursor(crClosedHand).shape(), Qt::ClosedHandCursor);
    // A number without a cursor of its own gives the arrow.
    EXPECT_EQ(GetScreenCursor(99).shape(), Qt::ArrowCursor);

    TZubForm form;
    EXPECT_EQ(form.GetEmptyExtent(), QSize(0, 0));
    // The base form knows no orders: -1 and false tell the caller that nothing was done.
    EXPECT_EQ(form.NewOrder(), -1);
    QString a;
    QString b;
    EXPECT_FALSE(form.TransferOrder(a, b));
    EXPECT_FALSE(form.OpenOrder(u"1"_s));
    // A form counts as active from the start and need not be shown for it.
    EXPECT_TRUE(form.IsActive());
    form.SetActive(false);
    EXPECT_FALSE(form.IsActive());

    // Qt gives out a number that no other event uses, so the counter below can't catch a foreign
    // one.
    const int type = QEvent::registerEventType();
    QCoreApplication::postEvent(&form, new QEvent(QEvent::Type(type)));
    // A posted event waits in the queue until the event loop runs, so it can still be taken out
    // here.
    form.RemovePendingMessages(type);
    class Counter : public QObject
    {
    public:
        int seen = 0;
        int type = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == type)
                ++seen;
            // False lets the event go on to the form: the counter watches without changing what
            // happens.
            return false;
        }
    } counter;
    counter.type = type;
    form.installEventFilter(&counter);
    // Delivers what is still in the queue. Only after this does a count of zero show that the
    // event was removed and not just late.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.seen, 0);
}

} // namespace
