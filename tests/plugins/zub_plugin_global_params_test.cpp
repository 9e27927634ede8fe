// The API global parameters as plug-ins and the program see them, and the
// named hooks over the plug-in manager's data hooks.

#include "plugins/zub_plugin_global_params.h"

#include "plugins/zub_api_host.h"

#include "plugin_test_support.h"

#include "model/zub_record.h"
#include "config/zub_api_global_params.h"
#include "foundation/containers/zub_null_based_string.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

// The parameter store outlives a single test, so it is emptied on both sides of each one: names
// left by an earlier test would break the checks that "Never" is unknown, and names left here
// would reach later tests.
class GlobalParams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallApiGlobalParams();
        ApiGlobalParams().Clear();
    }
    void TearDown() override { ApiGlobalParams().Clear(); }

    // Stores the list as a plug-in does.
    static void Store(const QString &name, const QStringList &list)
    {
        // The named buffer owns the characters, so the pointer handed to the callback stays valid
        // for the whole call.
        const TNullBasedString buffer = ListToNullBasedString(list);
        SetApiGlobalParamCallback(WideArg(name), buffer.get());
    }
};

} // namespace

TEST_F(GlobalParams, StoredReplacedAndRead)
{
    Store(u"PriceEnabled"_s, { u"1"_s, u"x"_s });
    // A second store under the same name replaces the whole list. Appending would leave "1" as the
    // first entry and make the text below "1" instead of "0".
    Store(u"PriceEnabled"_s, { u"0"_s, u"Größe"_s });
    // The list starts with a foreign entry, so the comparison also shows that Get overwrites its
    // output and does not append to it.
    QStringList list { u"stale"_s };
    EXPECT_TRUE(ApiGlobalParams().Get(u"PriceEnabled"_s, list));
    EXPECT_EQ(list, (QStringList { u"0"_s, u"Größe"_s }));
    // As text a parameter is only its first entry, while the configuration layer gives all entries
    // joined with CR LF: "0" and "Größe" read as "0" here and as "0\r\nGröße" there.
    EXPECT_EQ(GetApiGlobalParamText(u"PriceEnabled"_s), u"0"_s);
    // the configuration layer reads the same store
    EXPECT_EQ(GetGlobalParam(u"PriceEnabled"_s), u"0\r\nGröße"_s);

    // an empty list reads like a missing name as text, but is there
    Store(u"Empty"_s, {});
    EXPECT_EQ(GetApiGlobalParamText(u"Empty"_s), QString());
    EXPECT_EQ(GetApiGlobalParamText(u"Never"_s), QString());
    EXPECT_TRUE(ApiGlobalParams().Get(u"Empty"_s, list));
    EXPECT_TRUE(list.isEmpty());
    // Filled again because the call before left it empty; otherwise the last check could not show
    // that a failed Get clears the list as well.
    list = QStringList { u"stale"_s };
    EXPECT_FALSE(ApiGlobalParams().Get(u"Never"_s, list));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(GlobalParams, MalformedList_StoresNothing)
{
    // Each entry needs a leading 's', as in "sab\0sÄ\0\0". This buffer is closed properly by two
    // zeros and only its lead character is wrong, so it is the marker that gets the list refused.
    const char16_t broken[] = { u'x', u'a', 0, 0 };
    SetApiGlobalParamCallback(u"Broken", broken);
    QStringList list;
    EXPECT_FALSE(ApiGlobalParams().Get(u"Broken"_s, list));
}

TEST_F(GlobalParams, ReadIntoABuffer_NeverCut)
{
    Store(u"LockedFilter"_s, { u"ab"_s, u"Ä"_s });
    // "sab\0sÄ\0\0": 8 characters, 16 bytes
    constexpr int32_t Bytes = 16;
    // Sixteen characters are 32 bytes, twice what the list takes, which leaves room behind it to
    // notice a write past its end.
    char16_t buffer[16];
    // Every byte becomes 0x55, so a character nobody wrote reads as 0x5555.
    std::memset(buffer, 0x55, sizeof buffer);
    int32_t needed = 0;

    // One byte short is refused as a whole, yet the needed size is still reported, so a caller can
    // allocate 16 bytes and ask again.
    EXPECT_EQ(GetApiGlobalParamCallback(u"LockedFilter", buffer, Bytes - 1, &needed), ZUB_FALSE);
    EXPECT_EQ(needed, Bytes);
    EXPECT_EQ(buffer[0], char16_t(0x5555)) << "the destination is left as it was";

    EXPECT_NE(GetApiGlobalParamCallback(u"LockedFilter", buffer, Bytes, &needed), ZUB_FALSE);
    QStringList list;
    // The limit here counts characters, the full length of the array, whereas the callback above
    // counts bytes.
    NullBasedStringToList(buffer, list, 16);
    EXPECT_EQ(list, (QStringList { u"ab"_s, u"Ä"_s }));
    EXPECT_EQ(buffer[8], char16_t(0x5555)) << "nothing written beyond the list";

    // an empty list is two zeros
    Store(u"Empty"_s, {});
    EXPECT_NE(GetApiGlobalParamCallback(u"Empty", buffer, Bytes, &needed), ZUB_FALSE);
    EXPECT_EQ(needed, 4);
    EXPECT_EQ(buffer[0], char16_t(0));
    EXPECT_EQ(buffer[1], char16_t(0));

    // For an unknown name the size is not touched at all. A caller that tells "too small" from
    // "not there" by this value has to preset it, here with -7.
    needed = -7;
    EXPECT_EQ(GetApiGlobalParamCallback(u"Never", buffer, Bytes, &needed), ZUB_FALSE);
    EXPECT_EQ(needed, -7);
    // The name exists, so this reaches the size check with no destination and no place for the
    // size; it has to answer false without writing through either pointer.
    EXPECT_EQ(GetApiGlobalParamCallback(u"LockedFilter", nullptr, 0, nullptr), ZUB_FALSE);
}

TEST_F(GlobalParams, PluginsStoreAndReadThroughTheHostFunctionRecord)
{
    // The host function record is fetched after the plug-in API has been started, and the API is
    // shut down again at the end of the test.
    StartPluginApi(QString(), 0, 0, 1);
    const TExportFunktionRecordW *record = ZubApiHostFunctions();
    ASSERT_NE(record, nullptr);
    // The record holds its entries untyped, so the cast alone decides how they are called; it must
    // match the real signature in parameters and result.
    auto set = reinterpret_cast<TZubSetApiGlobalParamProc>(record->Entry[ZUB_API_SET_GLOBAL_PARAM]);
    // The reading entry takes three parameters. Unlike the callback used directly above, it has no
    // way to report the size needed.
    auto get = reinterpret_cast<ZubBool (*)(const char16_t *, char16_t *, int32_t)>(
        record->Entry[ZUB_API_GET_GLOBAL_PARAM]);
    ASSERT_NE(set, nullptr);
    ASSERT_NE(get, nullptr);
    const TNullBasedString list = ListToNullBasedString(QStringList { u"1"_s });
    set(u"PriceEnabled", list.get());
    EXPECT_EQ(GetGlobalParam(u"PriceEnabled"_s), u"1"_s);
    char16_t buffer[8] = {};
    // The size is in bytes: 16 for the eight characters, of which "s1\0\0" uses 8.
    EXPECT_NE(get(u"PriceEnabled", buffer, int32_t(sizeof buffer)), ZUB_FALSE);
    QStringList read;
    NullBasedStringToList(buffer, read, 8);
    EXPECT_EQ(read, QStringList { u"1"_s });
    ShutdownPluginApi();
}

// ---------------------------------------------------------------------------
// Named hooks

namespace
{

// Takes the place of the plug-in manager behind the named hooks. Every call is logged in calls, in
// order; answer is the result of all hooks except LookupText, which goes by lookup alone.
class FakeHooks : public IZubPluginDataHooks
{
public:
    bool CallRecordHook(const QString &hookName, TZubRecord *record) override
    {
        calls.append(hookName);
        // Leaves the hook name in the record, so a test can see that the caller's own record
        // arrived and not a copy.
        record->SetValue(u"SEEN"_s, hookName);
        return answer;
    }
    bool CallListHook(const QString &hookName, QStringList &list) override
    {
        calls.append(hookName);
        list.append(u"PREIS_ÄNDERUNG"_s);
        return answer;
    }
    bool BeginSimpleBasketTransfer() override { return Note(u"begin"_s); }
    bool SimpleBasketRecordsTransferred() override { return Note(u"transferred"_s); }
    bool EndSimpleBasketTransfer() override { return Note(u"end"_s); }
    bool LookupText(
        const QString &key, const QString &key2, const QString &key3, QString &text) override
    {
        calls.append(u"lookup %1 %2 %3"_s.arg(key, key2, key3));
        // An empty lookup means that no plug-in knows the key, which sends the caller on to its
        // next source.
        if (lookup.isEmpty())
            return false;
        text = lookup;
        return true;
    }

    bool Note(const QString &what)
    {
        calls.append(what);
        return answer;
    }

    bool answer = true;
    QString lookup;
    QStringList calls;
};

class FakeDocuments : public IZubDocumentFiles
{
public:
    void GetDocumentFile(const QString &language, const QString &number, const QString &version,
        QString &fileName) override
    {
        // All three keys go into the path, so swapped arguments would show: "DE", "4711" and "01"
        // give "/docs/DE_4711_01.pdf".
        fileName = u"/docs/%1_%2_%3.pdf"_s.arg(language, number, version);
    }
};

} // namespace

TEST(NamedHooks, NullManagerOrRecord_AsksNobody)
{
    FakeHooks hooks;
    TZubRecord record;
    QByteArrayList fields { "MATNR" };
    EXPECT_FALSE(ApiValidateRecForPriceImport(nullptr, &record));
    EXPECT_FALSE(ApiTransferFixedRecForSimpleBasket(&hooks, nullptr));
    EXPECT_FALSE(ApiParamAddMustFieldsForPriceImport(nullptr, &fields));
    EXPECT_FALSE(ApiBeginSimpleBasketTransfer(nullptr));
    // Without a manager the field list keeps its single entry, and the hooks object passed with a
    // null record has logged no call.
    EXPECT_EQ(fields, QByteArrayList { "MATNR" });
    EXPECT_TRUE(hooks.calls.isEmpty());
    EXPECT_EQ(GetFirstPluginText(nullptr, u"KEY"_s), QString());
}

TEST(NamedHooks, HookNamesAndTheEightBitFieldList)
{
    FakeHooks hooks;
    TZubRecord record;
    EXPECT_TRUE(ApiValidateRecForPriceImport(&hooks, &record));
    EXPECT_EQ(record.Value(u"SEEN"_s), u"ApiValidateRecForPriceImport"_s);
    EXPECT_TRUE(ApiTransferFixedRecForSimpleBasket(&hooks, &record));
    EXPECT_TRUE(ApiTransferEntryRecForSimpleBasket(&hooks, &record));
    EXPECT_TRUE(ApiSimpleBasketRecordsTransferred(&hooks));
    EXPECT_TRUE(ApiEndSimpleBasketTransfer(&hooks));

    // The bytes are Latin-1, with \xd6 for Ö and \xdf for ß. The literal is split before the "E"
    // because a hex escape takes in every hex digit that follows, and E is one.
    QByteArrayList fields { "MATNR",
        "GR\xd6\xdf"
        "E" };
    EXPECT_TRUE(ApiParamAddMustFieldsForPriceImport(&hooks, &fields));
    // The hook added its field as Unicode text; it comes back as one more Latin-1 entry with Ä as
    // the single byte \xc4, and the fields already there keep their bytes and their order.
    EXPECT_EQ(fields,
        (QByteArrayList { "MATNR",
            "GR\xd6\xdf"
            "E",
            "PREIS_\xc4NDERUNG" }));
    EXPECT_EQ(hooks.calls,
        (QStringList { u"ApiValidateRecForPriceImport"_s, u"ApiTransferFixedRecForSimpleBasket"_s,
            u"ApiTransferEntryRecForSimpleBasket"_s, u"transferred"_s, u"end"_s,
            u"ApiParamAddMustFieldsForPriceImport"_s }));
}

TEST(NamedHooks, FindDocumentFile_PluginsFirstThenTheDatabase)
{
    FakeHooks hooks;
    FakeDocuments documents;
    QString fileName = u"stale"_s;
    FindDocumentFile(&documents, &hooks, u"DE"_s, u"4711"_s, u"01"_s, fileName);
    EXPECT_EQ(fileName, u"/docs/DE_4711_01.pdf"_s);
    EXPECT_EQ(hooks.calls, QStringList { u"lookup DE 4711 01"_s });

    // Once a plug-in knows the key, its path is used and the database's path does not replace it.
    hooks.lookup = u"/plugin/manual.pdf"_s;
    FindDocumentFile(&documents, &hooks, u"DE"_s, u"4711"_s, u"01"_s, fileName);
    EXPECT_EQ(fileName, u"/plugin/manual.pdf"_s);

    // With neither source the output is cleared, so the path from the call before does not linger.
    FindDocumentFile(nullptr, nullptr, u"DE"_s, u"4711"_s, u"01"_s, fileName);
    EXPECT_EQ(fileName, QString());
}
