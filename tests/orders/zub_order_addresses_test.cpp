// Order kinds and order addresses: the kinds read from a real project file,
// the address books and default addresses through a real user file, and the
// addresses in the order header BEST_H of the demo catalogue in real H2.

#include "orders/zub_order_address.h"
#include "orders/zub_order_kinds.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "model/zub_record.h"

#include "support/zub_h2_project.h"
#include "support/zub_test_support.h"
#include "zub_demo_h2.h"
#include "zub_order_address_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace
{

using ordertest::SampleAddress;

// Each order kind a project configures is a key below this one, holding Nr, an optional Checked
// and its captions under Texte, which is the layout WriteKind writes.
const QString KindsKey = u"DATABASE\\Bestellung\\BestellTypen"_s;
// Preselects one of the built-in kinds by number. Once a project configures kinds of its own the
// value has no effect, as the ConfiguredIgnoreBestellArt case shows.
const QString PreselectedKey = u"DATABASE\\Bestellung\\BestellArt"_s;

// A project file of the test's own with its user file; nothing opens the
// database.
class OrderSettingsTest : public testing::Test
{
protected:
    // Opens a project without extra settings. A test that needs some calls Open again with an
    // edit, and config then stands for the newly written project.
    void SetUp() override { Open(); }

    // Writes the project and leaves config open on it. The edit runs after the common settings and
    // before EndCache, so what it writes belongs to the same cached write and is in the file when
    // config opens it.
    void Open(const std::function<void(TZubConfigXMLFast &)> &edit = {})
    {
        ASSERT_TRUE(m_tmp.isValid());
        {
            // The writer lives in a scope of its own, so it is gone before Reopened opens the same
            // path.
            TZubConfigXMLFast project;
            m_path = zubtest::BeginH2Project(project, m_tmp.path());
            project.WriteString(u"VIEWER\\LANGUAGES"_s, u"DE,EN"_s);
            // An empty std::function tests false, which covers both the default argument and the
            // {} of the BuiltIn case.
            if (edit)
                edit(project);
            project.EndCache();
        }
        config = Reopened();
    }
    // Gives a second configuration over the same two files. What a test reads through it has come
    // by way of the disk and not from the memory of config. The checks are EXPECT because gtest's
    // ASSERT can only stand in a function returning void.
    std::unique_ptr<TZubConfigExe> Reopened()
    {
        auto opened = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(opened->OpenConfigFile(m_path, true));
        EXPECT_TRUE(opened->OpenUserFile());
        return opened;
    }
    // Reads the bytes of the project file past the configuration object, which tells whether a
    // write or a removal has reached the disk.
    QString ProjectText() const
    {
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    // The order of the members matters. m_personal takes its path from m_tmp and so comes after
    // it, and on destruction config goes first, while the personal folder and the temporary
    // directory still exist.
    QTemporaryDir m_tmp;
    ordertest::TPersonalFolder m_personal { m_tmp.path() + u"/personal"_s };
    QString m_path;
    std::unique_ptr<TZubConfigExe> config;
};

// --- order kinds ------------------------------------------------------------------------

// The numbers, preselections and German captions of the loaded kinds.
QStringList Kinds(TZubConfig &config)
{
    // Turns a load into lines that compare at once, order included: a kind with number 7, not
    // preselected and captioned Eilauftrag becomes "7 - Eilauftrag".
    TBestellTypen kinds;
    kinds.Load(config);
    QStringList lines;
    for (int i = 0; i < kinds.Count(); ++i) {
        const TBestellTyp &kind = *kinds.GetItem(i);
        lines += u"%1 %2 %3"_s.arg(kind.Nr).arg(
            kind.Checked ? u"x"_s : u"-"_s, kind.Texte.GetText(u"DE"_s));
    }
    // The default is a position in the list and not a kind's number. In ConfiguredPreselected
    // "default 1" means the second kind, whose number is 3.
    lines += u"default %1"_s.arg(kinds.DefaultIndex());
    return lines;
}

// Writes one kind below KindsKey. An empty English caption leaves the EN key out altogether
// instead of storing an empty text.
void WriteKind(TZubConfigXMLFast &project, const QString &name, int nr, const QString &german,
    const QString &english, int checked = -1)
{
    const QString key = KindsKey + u'\\' + name;
    project.WriteInteger(key + u"\\Nr"_s, nr);
    // Three states: -1 writes no Checked key, 0 writes false and 1 writes true, so the cases can
    // tell a missing key from one that says no.
    if (checked >= 0)
        project.WriteBool(key + u"\\Checked"_s, checked == 1);
    project.WriteString(key + u"\\Texte\\DE"_s, german);
    if (!english.isEmpty())
        project.WriteString(key + u"\\Texte\\EN"_s, english);
}

// Name ends up in the name of the generated test, so it must be unique and made of letters, digits
// or underscores. Expected holds one line per kind plus the closing default line.
struct TKindsCase {
    const char *Name;
    std::function<void(TZubConfigXMLFast &)> Project;
    QStringList Expected;
};

// Replaces the plain SetUp, so the project is written once, already with the settings of the case.
class OrderKindsTable : public OrderSettingsTest, public testing::WithParamInterface<TKindsCase>
{
protected:
    void SetUp() override { Open(GetParam().Project); }
};

TEST_P(OrderKindsTable, Load_ReadsTheConfiguredOrBuiltInKinds)
{
    EXPECT_EQ(Kinds(*config), GetParam().Expected);
}

// With BestellArt 2 the third kind is marked as well, yet kind 0 keeps its mark and the default
// index stays 0. The value adds a preselection and does not move it.
INSTANTIATE_TEST_SUITE_P(OrderKinds, OrderKindsTable,
    testing::Values(
        TKindsCase { "BuiltIn", {},
            { u"0 x Bestellung"_s, u"1 - Anfrage"_s, u"2 - Angebot"_s, u"default 0"_s } },
        TKindsCase { "BuiltInWithSecondPreselected",
            [](TZubConfigXMLFast &p) { p.WriteInteger(PreselectedKey, 2); },
            { u"0 x Bestellung"_s, u"1 - Anfrage"_s, u"2 x Angebot"_s, u"default 0"_s } },
        TKindsCase { "ConfiguredIgnoreBestellArt",
            [](TZubConfigXMLFast &p) {
                // The kinds come back as 7, then 3, in the order of the keys A and B. They are not
                // sorted by number.
                WriteKind(p, u"A"_s, 7, u"Eilauftrag"_s, u"Rush"_s);
                WriteKind(p, u"B"_s, 3, u"Muster"_s, QString(), 0);
                // Were this value used, the second kind would carry the mark. The expected
                // "default -1" says that no kind is preselected.
                p.WriteInteger(PreselectedKey, 1);
            },
            { u"7 - Eilauftrag"_s, u"3 - Muster"_s, u"default -1"_s } },
        TKindsCase { "ConfiguredPreselected",
            [](TZubConfigXMLFast &p) {
                WriteKind(p, u"A"_s, 7, u"Eilauftrag"_s, u"Rush"_s);
                WriteKind(p, u"B"_s, 3, u"Muster"_s, QString(), 1);
            },
            { u"7 - Eilauftrag"_s, u"3 x Muster"_s, u"default 1"_s } }),
    [](const testing::TestParamInfo<TKindsCase> &info) { return info.param.Name; });

TEST_F(OrderSettingsTest, OrderKinds_NegativeBestellArtIsRemovedFromTheProjectFile)
{
    config->WriteInteger(PreselectedKey, -5);
    // Makes sure the value was on the disk to begin with; without this the last check would hold
    // even if Load removed nothing.
    ASSERT_TRUE(ProjectText().contains(u"BestellArt"_s));
    // Kinds runs Load, and it is Load that drops the negative value. Loading can therefore change
    // the project file.
    EXPECT_EQ(Kinds(*config).constLast(), u"default 0"_s);
    EXPECT_FALSE(config->KeyExists(PreselectedKey));
    EXPECT_FALSE(ProjectText().contains(u"BestellArt"_s));
}

TEST_F(OrderSettingsTest, OrderKinds_BestellArtBeyondTheBuiltInKindsRaisesOutOfLoad)
{
    // The built-in kinds are numbered 0 to 2, so 3 is the first number without a kind. Unlike a
    // negative one it is not dropped quietly but ends in an exception.
    config->WriteInteger(PreselectedKey, 3);
    TBestellTypen kinds;
    EXPECT_ANY_THROW(kinds.Load(*config));
}

TEST_F(OrderSettingsTest, OrderKinds_CaptionsAndFindByCaptionInAnyLanguage)
{
    // Number 7 stands twice and the caption Sample twice, so both lookups have to choose between
    // two kinds. The -2 shows that a configured kind may have a negative number.
    Open([](TZubConfigXMLFast &p) {
        WriteKind(p, u"A"_s, 7, u"Eilauftrag"_s, u"Rush"_s);
        WriteKind(p, u"B"_s, -2, u"Muster"_s, u"Sample"_s);
        WriteKind(p, u"C"_s, 7, u"Eilig"_s, u"Sample"_s);
    });
    QString caption = u"stale"_s;
    GetOrderKindCaption(*config, u"7"_s, u"DE"_s, caption);
    EXPECT_EQ(caption, u"Eilig"_s); // the last kind of the number wins
    GetOrderKindCaption(*config, u"-2"_s, u"EN"_s, caption);
    EXPECT_EQ(caption, u"Sample"_s);
    // The caption still holds Sample when the loop starts, so the first text also proves that a
    // failed lookup clears it. The four are no number, nothing, a number without a kind, and a
    // number behind a blank.
    for (const QString &text : { u"abc"_s, QString(), u"5"_s, u" 7"_s }) {
        GetOrderKindCaption(*config, text, u"DE"_s, caption);
        EXPECT_TRUE(caption.isEmpty()) << text.toStdString();
    }
    // The kind exists but has no French text. The result stays empty, and neither the German nor
    // the English caption takes its place.
    GetOrderKindCaption(*config, u"7"_s, u"FR"_s, caption);
    EXPECT_TRUE(caption.isEmpty());

    // The result is the position in the list. Sample belongs to positions 1 and 2 and gives 2; -1
    // means that no caption matched.
    EXPECT_EQ(FindOrderKindByCaption(*config, u"Rush"_s), 0);
    EXPECT_EQ(FindOrderKindByCaption(*config, u"Sample"_s), 2); // the later kind
    EXPECT_EQ(FindOrderKindByCaption(*config, u"muster"_s), -1); // case counts
}

// --- addresses --------------------------------------------------------------------------

TEST(OrderAddress, EqualsAssignAndEmpty_FollowTheComparableFields)
{
    TZubBestAdress a = SampleAddress(AddressKindReceiver, u"Vandrel"_s, u"Köln"_s);
    TZubBestAdress b = a;
    b.Kind = AddressKindSender;
    b.SetField(AdrAdressId, u"X1"_s);
    EXPECT_TRUE(a.Equals(b)); // kind and AdressId do not count
    b.SetField(AdrCity, u"köln"_s);
    EXPECT_FALSE(a.Equals(b)); // letter case does

    TZubBestAdress onlyId;
    onlyId.SetField(AdrAdressId, u"X1"_s);
    // An address is empty when only its AdressId is filled, in line with Equals, which leaves that
    // field out too.
    EXPECT_TRUE(onlyId.IsEmpty());
    TBestAdressRecords list;
    // Add takes the pointer by reference and moves from it only when it accepts the address, so
    // after a refusal the caller still owns it.
    auto owned = std::make_unique<TZubBestAdress>(onlyId);
    EXPECT_FALSE(list.Add(owned));
    EXPECT_TRUE(owned); // not taken

    // a billing address that keeps its own customer number
    TZubBestAdress billing = SampleAddress(AddressKindBilling, u"Alt"_s, u"Bonn"_s);
    billing.SetField(AdrKndID, u"K-77"_s);
    // Assign passes over the fields excluded in its target: the number K-77 stays while the name
    // and the kind come from the sender.
    billing.ExcludedFields.set(AdrKndID);
    TZubBestAdress sender = SampleAddress(AddressKindSender, u"Neu"_s, u"Köln"_s);
    sender.SetField(AdrKndID, u"K-1"_s);
    billing.Assign(sender);
    EXPECT_EQ(billing.GetField(AdrKndID), u"K-77"_s);
    EXPECT_EQ(billing.GetField(AdrName), u"Neu"_s);
    EXPECT_EQ(billing.Kind, AddressKindSender);
    // The exclusions of the object that is asked decide. Billing leaves the customer number out
    // and finds no difference; sender excludes nothing and sees K-1 against K-77.
    EXPECT_TRUE(billing.Equals(sender));
    EXPECT_FALSE(sender.Equals(billing));

    EXPECT_EQ(a.GetField(13), QString());
    EXPECT_EQ(AddressFieldOfColumn(12), AdrKndID);
    EXPECT_EQ(AddressFieldOfColumn(13), AdrAdressId);
    EXPECT_EQ(AddressFieldIndexByName(u"City"_s), AdrCity);
    // Field names match with letter case, and a name that does not match gives 0, not -1.
    EXPECT_EQ(AddressFieldIndexByName(u"city"_s), 0);
    EXPECT_EQ(AddressKindColumnPrefix(4), QString());
}

// Field is -1 when nothing is emptied, and Expected is -1 when nothing is missing. For Email
// nullptr and "" differ: the first leaves the e-mail address optional, the second makes it
// mandatory and leaves it empty.
struct TMandatoryCase {
    const char *Name;
    int Kind;
    int Field; // emptied
    const char16_t *Email; // a mandatory e-mail address; nullptr for none
    int Expected;
};

class MandatoryFields : public OrderSettingsTest, public testing::WithParamInterface<TMandatoryCase>
{
};

TEST_P(MandatoryFields, FindMissingMandatoryField_WithTheBuiltInDefaults)
{
    const TMandatoryCase &c = GetParam();
    TBestAdressRecords list;
    list.LoadMandatory(*config, AddressKindName(c.Kind)); // no mandatory keys anywhere
    TZubBestAdress address = SampleAddress(c.Kind, u"Vandrel"_s, u"Köln"_s);
    // The field gets two blanks instead of an empty text, so the cases also show that blanks do
    // not count as filled.
    if (c.Field >= 0)
        address.SetField(c.Field, u"  "_s);
    if (c.Email != nullptr) {
        // Comes after LoadMandatory, which sets the list anew and would undo it.
        list.SetMandatory(AdrEmail, true);
        address.SetField(AdrEmail, QString::fromUtf16(c.Email));
    }
    EXPECT_EQ(address.FindMissingMandatoryField(list), c.Expected);
}

// The rules depend on the kind: a missing company is accepted for the sender, a missing city for
// the billing address. A malformed e-mail address is reported like a missing one.
INSTANTIATE_TEST_SUITE_P(OrderAddress, MandatoryFields,
    testing::Values(TMandatoryCase { "ReceiverComplete", 0, -1, nullptr, -1 },
        TMandatoryCase { "ReceiverWithoutCity", 0, AdrCity, nullptr, AdrCity },
        TMandatoryCase { "ReceiverWithoutStreet", 0, AdrStreet, nullptr, AdrStreet },
        TMandatoryCase { "SenderWithoutCompany", 1, AdrName, nullptr, -1 },
        TMandatoryCase { "SenderWithoutName", 1, AdrName2, nullptr, AdrName2 },
        TMandatoryCase { "BillingWithoutAnything", 2, AdrCity, nullptr, -1 },
        TMandatoryCase { "EmailTwoAtSigns", 0, -1, u"a@b@c.de", AdrEmail },
        TMandatoryCase { "EmailGood", 0, -1, u"first.last-1_x@mail.example.de", -1 },
        TMandatoryCase { "EmailEmpty", 0, -1, u"", AdrEmail },
        TMandatoryCase { "EmailBlank", 0, -1, u"a b@c.de", AdrEmail }),
    [](const testing::TestParamInfo<TMandatoryCase> &info) { return info.param.Name; });

TEST_F(OrderSettingsTest, MandatoryFields_ProjectFileBeforeUserFileBeforeDefaults)
{
    TBestAdressRecords list;
    // A single key for the kind in the user file replaces the built-in set and is not added to it:
    // Fax becomes mandatory and City, mandatory by default, no longer is.
    config->WriteBool(u"USER\\BestellAdressen\\Empfänger\\Pflichtfelder\\Fax"_s, true);
    list.LoadMandatory(*config, AddressKindName(AddressKindReceiver));
    EXPECT_TRUE(list.IsMandatory(AdrFax));
    EXPECT_FALSE(list.IsMandatory(AdrCity));

    // Now the project file has keys too and the user file is passed over, though its Fax key is
    // still there. AdressId stays optional even when a file asks for it.
    config->WriteBool(u"DATABASE\\Bestellung\\Pflichtfelder\\Empfänger\\Phone"_s, true);
    config->WriteBool(u"DATABASE\\Bestellung\\Pflichtfelder\\Empfänger\\AdressId"_s, true);
    list.LoadMandatory(*config, AddressKindName(AddressKindReceiver));
    EXPECT_TRUE(list.IsMandatory(AdrPhone));
    EXPECT_FALSE(list.IsMandatory(AdrFax));
    EXPECT_FALSE(list.IsMandatory(AdrAdressId));
}

TEST_F(OrderSettingsTest, AddressBook_SaveAndLoadThroughTheUserFile)
{
    const QString key = AddressBookKey(AddressKindSender);
    TBestAdressRecords book;
    EXPECT_TRUE(book.AddCopy(SampleAddress(AddressKindSender, u"Vandrel"_s, u"Köln"_s)));
    // Differs from the first entry only in its kind, which Equals ignores, so the book refuses it
    // as a duplicate.
    EXPECT_FALSE(book.AddCopy(SampleAddress(AddressKindReceiver, u"Vandrel"_s, u"Köln"_s)));
    EXPECT_FALSE(book.AddCopy(TZubBestAdress()));
    TZubBestAdress second = SampleAddress(AddressKindSender, u"Brovan"_s, u"Bonn"_s);
    second.SetField(AdrAdressId, u"ID-2"_s);
    second.SetField(AdrEmail, u"info@brovan.de"_s);
    EXPECT_TRUE(book.AddCopy(second));
    EXPECT_TRUE(book.Modified());
    book.Save(*config, key);
    EXPECT_FALSE(book.Modified());
    ASSERT_FALSE(config->GetUserFileName().isEmpty());

    // Loads through a fresh configuration, so the two entries can only come from the saved user
    // file.
    auto reopened = Reopened();
    TBestAdressRecords loaded;
    loaded.Load(*reopened, key);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_FALSE(loaded.Modified());
    EXPECT_TRUE(loaded.Items(0)->Equals(*book.Items(0)));
    EXPECT_EQ(loaded.Items(1)->GetField(AdrAdressId), u"ID-2"_s);
    EXPECT_EQ(loaded.Items(1)->GetField(AdrEmail), u"info@brovan.de"_s);
    EXPECT_EQ(loaded.Items(1)->Kind, AddressKindSender);
    EXPECT_EQ(loaded.Items(-1), nullptr);
    // Entries are numbered from 0, which makes ADRESS1 the second address. Its kind is stored by
    // name in the type attribute.
    EXPECT_EQ(reopened->ReadAttribute(key + u"\\ADRESS1"_s, u"type"_s), u"Absender"_s);
}

TEST_F(OrderSettingsTest, AddressBook_CountAttributeDecidesTheEntries)
{
    const QString key = AddressBookKey(AddressKindReceiver);
    TBestAdressRecords book;
    // The names must differ, as AddCopy would refuse equal addresses and fewer than four would be
    // saved.
    for (int i = 0; i < 4; ++i)
        book.AddCopy(SampleAddress(AddressKindReceiver, u"Firma %1"_s.arg(i), u"Köln"_s));
    book.Save(*config, key);

    config->WriteAttribute(key, u"Count"_s, u"3"_s); // ADRESS3 stays in the file
    TBestAdressRecords loaded;
    loaded.Load(*config, key);
    EXPECT_EQ(loaded.Count(), 3);

    // an entry equal to an earlier one is dropped
    config->WriteString(key + u"\\ADRESS2\\NAME"_s, u"Firma 0"_s);
    // The changed name makes ADRESS2 equal to ADRESS0, so of three entries two remain. Load starts
    // from an emptied list; otherwise the three from before would still be there.
    loaded.Load(*config, key);
    EXPECT_EQ(loaded.Count(), 2);

    // A Count that is not a number, or an empty one, means no entries, although the addresses
    // themselves are still in the file.
    for (const QString &count : { u"drei"_s, QString() }) {
        config->WriteAttribute(key, u"Count"_s, count);
        loaded.Load(*config, key);
        EXPECT_EQ(loaded.Count(), 0) << count.toStdString();
    }
    config->DeleteKey(key);
    loaded.Load(*config, key);
    EXPECT_EQ(loaded.Count(), 0);
}

TEST_F(OrderSettingsTest, DefaultAddress_NumberedValuesRoundTrip)
{
    TZubBestAdress address = SampleAddress(AddressKindDelivery, u"Lager"_s, u"Hürth"_s);
    address.SetField(AdrKndID, u"K-9"_s);
    address.SetField(AdrAdressId, u"not stored"_s);
    address.SaveNumbered(*config, DefaultAddressPrefix(AddressKindDelivery));
    // The number after the prefix is the column number the order header uses as well: 12 for the
    // customer number, 6 for the city.
    EXPECT_EQ(config->ReadString(u"USER\\Bestellung\\LIEFER12"_s, QString()), u"K-9"_s);
    EXPECT_EQ(config->ReadString(u"USER\\Bestellung\\LIEFER6"_s, QString()), u"Hürth"_s);

    TZubBestAdress loaded;
    loaded.LoadNumbered(
        *Reopened(), AddressKindDelivery, DefaultAddressPrefix(AddressKindDelivery));
    EXPECT_EQ(loaded.Kind, AddressKindDelivery);
    // Holds although the AdressId was lost on the way, because Equals does not look at it.
    EXPECT_TRUE(loaded.Equals(address));
    EXPECT_TRUE(loaded.GetField(AdrAdressId).isEmpty());
}

// --- the order header on the demo catalogue -------------------------------------------

class OrderHeaderAddresses : public zubtest::TDemoH2Test
{
};

TEST_F(OrderHeaderAddresses, SaveToOrderHeader_CutsToTheColumnLength)
{
    TZubRecord header;
    // The column takes at least 50 characters; that the saved values end there shows it takes no
    // more.
    ASSERT_TRUE(dbs.FitsFieldLength(QString(50, u'x'), u"BEST_H"_s, u"B_EMPF4"_s));
    // The city has 70 characters and the street 13 + 60 = 73, so both are too long. Of the street
    // the 13 letters and blanks and 37 of the nines remain.
    TZubBestAdress address = SampleAddress(AddressKindReceiver, u"Vandrel"_s, QString(70, u'o'),
        u"Lange Straße "_s + QString(60, u'9'));
    address.SetField(AdrKndID, u"K-1"_s);
    address.SaveToOrderHeader(&dbs, &header);
    EXPECT_EQ(header.Value(u"B_EMPF4"_s), (u"Lange Straße "_s + QString(60, u'9')).left(50));
    EXPECT_EQ(header.Value(u"B_EMPF6"_s), QString(50, u'o'));
    EXPECT_EQ(header.Value(u"B_EMPF12"_s), u"K-1"_s);
    EXPECT_EQ(header.Value(u"B_EMPF1"_s), u"Vandrel"_s);
    // The header gets no thirteenth column, so the AdressId is not saved with an order.
    EXPECT_FALSE(header.HasField(u"B_EMPF13"_s));

    address.SaveToOrderHeader(nullptr, &header); // nothing happens
    address.SaveToOrderHeader(&dbs, nullptr);

    TZubBestAdress back;
    back.LoadFromOrderHeader(AddressKindReceiver, header);
    EXPECT_EQ(back.GetField(AdrCity), QString(50, u'o'));
    EXPECT_EQ(back.GetField(AdrKndID), u"K-1"_s);
    TZubBestAdress sender;
    // The header was filled with the receiver's columns only. Reading a kind whose columns are
    // missing raises instead of giving an empty address.
    EXPECT_ANY_THROW(sender.LoadFromOrderHeader(AddressKindSender, header));
}

TEST_F(OrderHeaderAddresses, NewOrderHeader_CarriesTheDefaultAddresses)
{
    for (int kind = 0; kind < AddressKindCount; ++kind) {
        TZubBestAdress address
            = SampleAddress(kind, u"Firma %1"_s.arg(kind), u"Ort %1"_s.arg(kind));
        address.SetField(AdrKndID, u"K%1"_s.arg(kind));
        address.SaveNumbered(config, DefaultAddressPrefix(kind));
    }
    // Number 15 lies beyond the address fields. It still reaches the header as B_ABS15, so the
    // header takes over numbered values that TZubBestAdress knows nothing of.
    config.WriteString(u"USER\\Bestellung\\ABSENDER15"_s, u"extra"_s);
    std::unique_ptr<TZubRecord> header = dbs.NewOrderHeaderRecord(u"user"_s, u"1"_s);
    for (int kind = 0; kind < AddressKindCount; ++kind) {
        TZubBestAdress expected;
        // The expected address is read from the same stored defaults, so this compares two ways of
        // reading them; the city is then checked against the literal text as well.
        expected.LoadNumbered(config, kind, DefaultAddressPrefix(kind));
        TZubBestAdress fromHeader;
        fromHeader.LoadFromOrderHeader(kind, *header);
        EXPECT_EQ(fromHeader.Kind, kind);
        EXPECT_TRUE(fromHeader.Equals(expected)) << kind;
        EXPECT_EQ(fromHeader.GetField(AdrCity), u"Ort %1"_s.arg(kind));
    }
    EXPECT_EQ(header->Value(u"B_ABS15"_s), u"extra"_s);
    EXPECT_EQ(header->Value(u"B_RECH20"_s), QString());
}

} // namespace
