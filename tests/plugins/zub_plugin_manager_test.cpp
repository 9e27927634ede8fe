/*
 * Takes the plug-in manager through its life: construction under an owner form, the folder search
 * with its events, loading single files, starting again and unloading. The tests load real test
 * libraries from a folder built for each case and look inside them through exported Test
 * functions. Start builds form and manager in one step; tests that need event handlers build them
 * by hand, because folder and handlers must be in place before Init begins the search. Only one
 * manager may exist at a time, and the global accessors follow it. Message boxes go to a recording
 * handler, whose texts are static and are cleared before use.
 */
#include "plugins/zub_plugin_manager.h"

#include "plugin_test_support.h"

#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_wide_gui.h"

#include <QSet>

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

// A set, so that a test does not depend on the order in which the folder search finds the files.
// The file name is kept in the platform's 8-bit encoding and is decoded for the comparison.
QSet<QString> LoadedNames(TAPIPluginManager &manager)
{
    QSet<QString> names;
    for (int i = 0; i < manager.PluginCount(); ++i)
        names.insert(QFile::decodeName(manager.GetPlugin(i)->FileName()));
    return names;
}

// Gives the message of a QKException, or a null string if the action ran through. Other exception
// types are not caught and fail the test that called it.
QString ExceptionText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const QKException &e) {
        return e.WideMessage();
    }
    return QString();
}

// A static list, because the message box handler is a plain function pointer and cannot capture
// anything from the test.
QStringList &MessageBoxTexts()
{
    static QStringList texts;
    return texts;
}

int RecordingMessageBox(QObject *, const QString &text, const QString &, int)
{
    MessageBoxTexts().append(text);
    // Answers as if the user had pressed OK, so the manager goes on without a dialog.
    return IDOK;
}

} // namespace

using PluginManager = ManagerFixture;

TEST_F(PluginManager, Create_OwnerMustBeAZubFormAndTheManagerOne)
{
    EXPECT_EQ(ExceptionText([] { TAPIPluginManager manager(nullptr); }),
        u"Der Owner des Pluginmanagers muß ein ZUBForm sein"_s);
    // An owner that exists but is no form is refused with the same text as a null owner.
    QObject plain;
    EXPECT_EQ(ExceptionText([&] { TAPIPluginManager manager(&plain); }),
        u"Der Owner des Pluginmanagers muß ein ZUBForm sein"_s);
    EXPECT_EQ(GetGlobalApiPluginManager(), nullptr);

    TTestMainForm mainForm;
    {
        // The inner block ends the first manager's life; the checks after it show that its
        // destructor clears both global pointers.
        TAPIPluginManager first(&mainForm);
        EXPECT_EQ(GetGlobalApiPluginManager(), &first);
        EXPECT_EQ(GetGlobalApiOwnerForm(), &mainForm);
        EXPECT_EQ(first.parent(), &mainForm);
        // The constructor throws before it has taken over the global pointer, so the manager
        // already registered stays in charge.
        EXPECT_EQ(ExceptionText([&] { TAPIPluginManager second(&mainForm); }),
            u"Es darf nur einen Pluginmanager geben"_s);
        EXPECT_EQ(GetGlobalApiPluginManager(), &first) << "the refused one changed nothing";
    }
    EXPECT_EQ(GetGlobalApiPluginManager(), nullptr);
    EXPECT_EQ(GetGlobalApiOwnerForm(), nullptr);
    TZubForm plainForm;
    // With the first manager gone a new one is accepted, and a plain TZubForm is enough as its
    // owner.
    TAPIPluginManager again(&plainForm);
    EXPECT_EQ(GetGlobalApiOwnerForm(), &plainForm);
}

TEST_F(PluginManager, GlobalDatabase_ComesFromTheProviderForTheOwner)
{
    EXPECT_EQ(GetGlobalApiDatabase(), nullptr);
    // A made-up address that is only compared and never dereferenced.
    auto *marker = reinterpret_cast<TZubDbsBase *>(0x10);
    QObject *askedFor = nullptr;
    SetApiDatabaseProvider([&](QObject *owner) {
        askedFor = owner;
        return marker;
    });
    EXPECT_EQ(GetGlobalApiDatabase(), nullptr) << "no owner form without a manager";
    Start(MakePluginFolder(QStringList {}));
    EXPECT_EQ(GetGlobalApiDatabase(), marker);
    EXPECT_EQ(askedFor, form.get());
    // The provider holds references to locals of this test, so it has to be removed before they go
    // out of scope.
    SetApiDatabaseProvider({});
}

TEST_F(PluginManager, LoadAll_NamesVersionsAndExports)
{
    // The second name of a pair is the one the copy gets in the folder. That way one good library
    // also appears as two language pack candidates, without the expected prefix and with a foreign
    // extension.
    const QString folder = MakePluginFolder({
        { u"ZubPlugGood.so"_s, QString() },
        { u"ZubPlugTen.so"_s, QString() },
        { u"ZUBPLUGUPPER.SO"_s, QString() },
        { u"ZubPlugOld.so"_s, QString() },
        { u"ZubPlugUnversioned.so"_s, QString() },
        { u"ZubPlugNoInit.so"_s, QString() },
        { u"ZubPlugGood.so"_s, u"ZubPlug_lang_x.so"_s },
        { u"ZubPlugGood.so"_s, u"ZubPlugLang_x.so"_s },
        { u"ZubPlugGood.so"_s, u"OtherGood.so"_s },
        { u"ZubPlugGood.so"_s, u"ZubPlugGood.so.bak"_s },
    });
    form = std::make_unique<TTestMainForm>();
    manager = std::make_unique<TAPIPluginManager>(form.get());
    manager->SetPluginFolder(folder);
    QStringList events;
    manager->OnBeforeLoading = [&](TAPIPluginManager *) { events << u"before all"_s; };
    // Fired for a candidate before it is loaded; allow arrives as true, and a handler can set it
    // to false to leave the file out.
    manager->OnBeforeLoad = [&](TAPIPluginManager *, const QString &name, bool &allow) {
        EXPECT_TRUE(allow);
        events << u"before "_s + name;
    };
    manager->OnAfterLoad
        = [&](TAPIPluginManager *, const QString &name) { events << u"after "_s + name; };
    manager->OnAfterLoading = [&](TAPIPluginManager *) { events << u"after all"_s; };
    EXPECT_EQ(manager->Version(), QString());
    // The second handle, 0x5678, is the one the plug-in reports as its application window below.
    ASSERT_TRUE(manager->Init(0x1234, 0x5678, 1));
    EXPECT_EQ(manager->Version(), u"1.0"_s);

    // lang_ (case-sensitive) is a language pack; below 6.0 or without a
    // version a file is skipped; without InitW it is refused
    EXPECT_EQ(LoadedNames(*manager),
        (QSet<QString> { u"ZubPlugGood.so"_s, u"ZubPlugTen.so"_s, u"ZUBPLUGUPPER.SO"_s,
            u"ZubPlugLang_x.so"_s }));
    EXPECT_EQ(events.first(), u"before all"_s);
    EXPECT_EQ(events.last(), u"after all"_s);
    EXPECT_TRUE(events.contains(u"after ZubPlugNoInit.so"_s)) << "fired for a refused file too";
    for (const QString &skipped :
        { u"ZubPlugOld.so"_s, u"ZubPlugUnversioned.so"_s, u"ZubPlug_lang_x.so"_s })
        EXPECT_FALSE(events.contains(u"before "_s + skipped)) << skipped.toStdString();
    // Two events frame the search and five files fire two each, 12 in all: Good, Ten, UPPER,
    // Lang_x and the refused NoInit.
    EXPECT_EQ(events.size(), 2 + 2 * 5);

    // InitW got the application window and the plug-in's own table, in which
    // the host's callbacks stand and nothing else
    const int good = IndexOf(u"ZubPlugGood.so"_s);
    ASSERT_GE(good, 0);
    TPlugin *plugin = manager->GetPlugin(good);
    EXPECT_EQ(Export<int32_t (*)()>(*manager, good, "TestInitCount")(), 1);
    EXPECT_EQ(Export<ZubWindowHandle (*)()>(*manager, good, "TestAppHandle")(), 0x5678u);
    // The pointer itself is compared: the plug-in works on the manager's table and not on a copy,
    // so entries it writes there are visible to the host.
    EXPECT_EQ(Export<TPluginEntryTable *(*)()>(*manager, good, "TestEntryTable")(),
        plugin->GetEntryTable());
    const QSet<int> callbacks = { 10, 34, 57, 62, 63, 74, 89, 91, 92, 120, 137, 197 };
    // Checks the slots in both directions, so a callback that is missing fails just like an entry
    // nobody expected. Slot 0 is left out.
    for (int slot = 1; slot < ZUB_ENTRY_TABLE_SLOTS; ++slot)
        EXPECT_EQ(plugin->HasEntry(slot), callbacks.contains(slot)) << slot;
    EXPECT_EQ(plugin->Unloadable(), 1);
    EXPECT_EQ(manager->GetPluginProc(plugin->Module(), "NoSuchExport"), nullptr);
}

TEST_F(PluginManager, BeforeLoad_CanSkipAFile)
{
    const QString folder
        = MakePluginFolder(QStringList { u"ZubPlugGood.so"_s, u"ZubPlugTen.so"_s });
    form = std::make_unique<TTestMainForm>();
    manager = std::make_unique<TAPIPluginManager>(form.get());
    manager->SetPluginFolder(folder);
    QStringList after;
    // The handler decides anew for each name, so only the one file is kept out.
    manager->OnBeforeLoad = [](TAPIPluginManager *, const QString &name, bool &allow) {
        allow = name != u"ZubPlugTen.so"_s;
    };
    manager->OnAfterLoad = [&](TAPIPluginManager *, const QString &name) { after << name; };
    manager->Init(0, 0, 1);
    EXPECT_EQ(LoadedNames(*manager), QSet<QString> { u"ZubPlugGood.so"_s });
    // A file vetoed beforehand gets no after-load event, unlike one that was tried and then
    // refused for its missing InitW.
    EXPECT_EQ(after, QStringList { u"ZubPlugGood.so"_s });
}

TEST_F(PluginManager, LoadPlugin_SecondLoadGivesTheSameHandle)
{
    Start(MakePluginFolder(QStringList { u"ZubPlugGood.so"_s, u"ZubPlugNoInit.so"_s }));
    // Only one of the two files counts, as the one without InitW was refused during the search.
    ASSERT_EQ(manager->PluginCount(), 1);
    const TZubModule first = manager->GetPlugin(0)->Module();
    EXPECT_EQ(manager->LoadPlugin(u"ZubPlugGood.so"_s, 1), first);
    EXPECT_EQ(manager->LoadPlugin(u"zubplugGOOD.so"_s, 1), first) << "names compare without case";
    EXPECT_EQ(manager->PluginCount(), 1);
    EXPECT_EQ(Export<int32_t (*)()>(*manager, 0, "TestInitCount")(), 1) << "not started twice";

    TZubModule module = nullptr;
    // The result has three steps: 2 for a file already loaded, with its handle; 1 for a file that
    // is there but not loaded, with a null handle; 0 for a name that cannot be used.
    EXPECT_EQ(manager->CheckPluginFile(u"ZubPlugGood.so"_s, module), 2);
    EXPECT_EQ(module, first);
    EXPECT_EQ(manager->CheckPluginFile(u"ZubPlugNoInit.so"_s, module), 1);
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(manager->CheckPluginFile(u"ZubPlugMissing.so"_s, module), 0);
    EXPECT_EQ(manager->CheckPluginFile(u"ZubPlugGood"_s, module), 0) << "no extension";
    EXPECT_EQ(manager->CheckPluginFile(QString(), module), 0);
    EXPECT_EQ(manager->CheckPluginFile(u"../plugins1/ZubPlugGood.so"_s, module), 0)
        << "never a file outside the plug-in folder";

    // A refused library and a missing file look alike to the caller: a null handle and an
    // unchanged count.
    EXPECT_EQ(manager->LoadPlugin(u"ZubPlugNoInit.so"_s, 1), nullptr);
    EXPECT_EQ(manager->LoadPlugin(u"ZubPlugMissing.so"_s, 1), nullptr);
    EXPECT_EQ(manager->PluginCount(), 1);
}

TEST_F(PluginManager, Init_TwiceIsRefusedAndModeZeroLoadsNothing)
{
    const QString folder = MakePluginFolder(QStringList { u"ZubPlugGood.so"_s });
    // Mode 0 switches the manager off: the good plug-in in the folder is not loaded by the search,
    // nor by name afterwards.
    Start(folder, 0);
    EXPECT_EQ(manager->GetMode(), 0);
    EXPECT_EQ(manager->PluginCount(), 0);
    EXPECT_EQ(manager->LoadPlugin(u"ZubPlugGood.so"_s, 1), nullptr) << "inactive";
    EXPECT_EQ(manager->Version(), QString());

    EXPECT_TRUE(manager->Init(0, 0, 7)) << "mode 0 left the manager inactive";
    EXPECT_EQ(manager->GetMode(), 1) << "a mode outside 0 to 2 counts as 1";
    EXPECT_EQ(manager->PluginCount(), 1);
    // While the manager is active a further Init is refused; it neither changes the plug-ins nor
    // loads them a second time.
    EXPECT_FALSE(manager->Init(0, 0, 2));
    EXPECT_EQ(manager->PluginCount(), 1);

    // Sets the mode back to 0, and that is what makes the next Init possible again.
    manager->UnloadAll();
    EXPECT_EQ(manager->PluginCount(), 0);
    EXPECT_EQ(manager->GetMode(), 0);
    EXPECT_EQ(manager->GetPluginProc(nullptr, "InitW"), nullptr);
    EXPECT_TRUE(manager->Init(0, 0, 2)) << "initialised again after UnloadAll";
    EXPECT_EQ(manager->PluginCount(), 1);
}

TEST_F(PluginManager, Extension_OneToThreeCharacters)
{
    Start(MakePluginFolder(QStringList {}));
    EXPECT_EQ(manager->GetExtension(), u"so"_s);
    // Both sides of the limit are tried, no character and the four of "dlls". A refused value
    // leaves the old extension in place.
    EXPECT_EQ(ExceptionText([&] { manager->SetExtension(QString()); }),
        u"Extension must be between 1 and 3 characters"_s);
    EXPECT_EQ(ExceptionText([&] { manager->SetExtension(u"dlls"_s); }),
        u"Extension must be between 1 and 3 characters"_s);
    EXPECT_EQ(manager->GetExtension(), u"so"_s);
    manager->SetExtension(u"dll"_s);
    EXPECT_EQ(manager->GetExtension(), u"dll"_s);
}

TEST_F(PluginManager, MenuItems_EachInItsPluginsEncoding)
{
    const QString folder
        = MakePluginFolder(QStringList { u"ZubPlugGood.so"_s, u"ZubPlugTen.so"_s });
    form = std::make_unique<TTestMainForm>();
    manager = std::make_unique<TAPIPluginManager>(form.get());
    manager->SetPluginFolder(folder);
    struct Item {
        QString main;
        QString sub;
        QString hint;
        TZubMenuProc command;
        int index;
    };
    QList<Item> items;
    // Copies what each new item brings, together with the index of its plug-in, so both can be
    // compared once loading is over.
    manager->OnNewMenuItem = [&](TAPIPluginManager *, const QString &main, const QString &sub,
                                 const QString &hint, TZubMenuProc command, int index) {
        items.append({ main, sub, hint, command, index });
    };
    // load one after the other: the UTF-8 one first
    manager->OnBeforeLoad
        = [](TAPIPluginManager *, const QString &, bool &allow) { allow = false; };
    // The search is vetoed for every file but still activates the manager. LoadPlugin then works
    // with the same handler in place, so the veto applies to the search only, and the test fixes
    // the load order itself.
    manager->Init(0, 0, 1);
    ASSERT_TRUE(manager->LoadPlugin(u"ZubPlugGood.so"_s, 1));
    EXPECT_TRUE(manager->UTF8Mode());
    EXPECT_EQ(Export<int32_t (*)()>(*manager, 0, "TestUtf8Mode")(), 1);
    ASSERT_TRUE(manager->LoadPlugin(u"ZubPlugTen.so"_s, 1));
    EXPECT_FALSE(manager->UTF8Mode()) << "the flag follows the plug-in loaded last";
    EXPECT_EQ(Export<int32_t (*)()>(*manager, 1, "TestUtf8Mode")(), -1);

    ASSERT_EQ(items.size(), 2);
    // Both plug-ins must give the same umlauts although they use different encodings, so each text
    // has to be decoded by the mode of the plug-in it came from.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(items[i].main, u"Extras ü"_s) << i;
        EXPECT_EQ(items[i].sub, u"Würfel"_s) << i;
        EXPECT_EQ(items[i].hint, u"Hint"_s);
        EXPECT_EQ(items[i].index, i);
    }
    // The second item's command must run in the second plug-in, whose own counter is read.
    items[1].command();
    EXPECT_EQ(Export<int32_t (*)()>(*manager, 1, "TestMenuCommandRuns")(), 1);
}

TEST_F(PluginManager, FailingPlugins_AreReportedNowhereAndTheSearchGoesOn)
{
    Start(MakePluginFolder(
        QStringList { u"ZubPlugBroken.so"_s, u"ZubPlugFailing.so"_s, u"ZubPlugGood.so"_s }));
    // a library that cannot be bound is not listed; one whose InitW raised
    // stays with what it had written into its table
    EXPECT_EQ(
        LoadedNames(*manager), (QSet<QString> { u"ZubPlugFailing.so"_s, u"ZubPlugGood.so"_s }));
    // ZubPlugGood leaves nothing but the host's callbacks in its table, as the load test checks,
    // so the filter found here comes from ZubPlugFailing.
    EXPECT_TRUE(manager->HasPluginFilter());
}

TEST_F(PluginManager, ExceptionOfAnEvent_IsShownAndTheSearchGoesOn)
{
    MessageBoxTexts().clear();
    // Set before Init, because the exceptions are raised and reported while the search is running.
    SetWideMessageBoxHandler(&RecordingMessageBox);
    const QString folder
        = MakePluginFolder(QStringList { u"ZubPlugGood.so"_s, u"ZubPlugTen.so"_s });
    form = std::make_unique<TTestMainForm>();
    manager = std::make_unique<TAPIPluginManager>(form.get());
    manager->SetPluginFolder(folder);
    // Throws two kinds of exception: a QKException is shown with its own text, while one of a
    // foreign type, here an int, is shown as a general message with the file name.
    manager->OnAfterLoad = [](TAPIPluginManager *, const QString &name) {
        if (name == u"ZubPlugGood.so"_s)
            throw QKException(u"kaputt"_s);
        if (name == u"ZubPlugTen.so"_s)
            throw 42;
    };
    manager->Init(0, 0, 1);
    SetWideMessageBoxHandler(nullptr);
    // Both stay loaded: the event comes after the load, and an exception from it does not undo
    // that.
    EXPECT_EQ(manager->PluginCount(), 2);
    EXPECT_EQ(MessageBoxTexts(),
        (QStringList { u"kaputt"_s, u"Error loading Plug-in \"ZubPlugTen.so\""_s }));
}

TEST_F(PluginManager, UnloadPlugin_LeavesTheLibraryUntilUnloadAll)
{
    Start(MakePluginFolder(QStringList { u"ZubPlugGood.so"_s, u"ZubPlugTen.so"_s }));
    ASSERT_EQ(manager->PluginCount(), 2);
    // Unloading is stricter than loading, where "zubplugGOOD.so" was accepted for the same file.
    manager->UnloadPlugin(u"zubplugGood.so"_s);
    EXPECT_EQ(manager->PluginCount(), 2) << "the name compares with its case";
    manager->UnloadPlugin(u"ZubPlugGood"_s);
    EXPECT_EQ(manager->PluginCount(), 2);

    // Fetched while the plug-in is still listed, since its index is gone after the unload.
    auto runs
        = Export<int32_t (*)()>(*manager, IndexOf(u"ZubPlugGood.so"_s), "TestMenuCommandRuns");
    manager->UnloadPlugin(u"ZubPlugGood.so"_s);
    ASSERT_EQ(manager->PluginCount(), 1);
    EXPECT_EQ(QFile::decodeName(manager->GetPlugin(0)->FileName()), u"ZubPlugTen.so"_s)
        << "the plug-ins behind it moved down";
    // Calls into the library after its plug-in has left the list. This works only because the
    // library stays mapped; had it been closed, the pointer would lead nowhere.
    EXPECT_EQ(runs(), 0) << "the library is still there";

    // loaded with mode 0 it cannot be unloaded on its own
    ASSERT_TRUE(manager->LoadPlugin(u"ZubPlugGood.so"_s, 0));
    // Loading it again puts it at the end, behind ZubPlugTen, hence index 1.
    EXPECT_EQ(manager->GetPlugin(1)->Unloadable(), 0);
    // The request is dropped without an error, so a caller learns of it only from the unchanged
    // count.
    manager->UnloadPlugin(u"ZubPlugGood.so"_s);
    EXPECT_EQ(manager->PluginCount(), 2);
}

#include "moc_plugin_test_support.cpp"
