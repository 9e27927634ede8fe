// Additional data of parts-list entries: the program registers no class, so
// entries carry none; a class registered by a test shows how the list binds,
// copies, merges and routes its objects.

#include "authoring/zub_stueckliste.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Provides a counter as additional data and follows it through registration, binding to an entry,
// copying, merging and routing. The registry is a single shared instance that knows a factory and
// two filters for each identifier. An entry built after the registration owns one object for each
// registered identifier, in that order. Menu items add to the counter and dispatches overwrite it,
// so its value tells which route reached an object. Clearing the registry after each test keeps
// the tests independent.
class TCounterData : public TPartListEntryAdditionalDataAbstract
{
public:
    std::unique_ptr<TPartListEntryAdditionalDataAbstract> CreateNew() const override
    {
        return std::make_unique<TCounterData>();
    }
    void AssignFrom(const TPartListEntryAdditionalDataAbstract &other) override
    {
        // The cast needs other to be a TCounterData too. Both registered identifiers create this
        // class, so that holds here.
        Value = static_cast<const TCounterData &>(other).Value;
    }
    std::unique_ptr<TPartListEntryAdditionalDataAbstract> Clone() const override
    {
        // Only identifier and value are carried over. The owning entry is left out, since a copy
        // belongs to whichever entry takes it in.
        auto copy = std::make_unique<TCounterData>();
        copy->SetIdentifier(Identifier());
        copy->Value = Value;
        return copy;
    }
    bool AcceptsMergeOf(const TPartListEntryAdditionalDataAbstract &other) const override
    {
        // Both identifiers share one C++ class, so the identifier and not the type decides whether
        // two objects belong together.
        return other.Identifier() == Identifier();
    }
    void HandleMenuItem(const QString &, const QVariant &argument) override
    {
        Value += argument.toInt();
    }
    void Dispatch(const QVariant &, const QVariant &second, const QVariant &) override
    {
        Value = second.toInt();
    }
    bool IsEqual(const TPartListEntryAdditionalDataAbstract &other) const override
    {
        return Value == static_cast<const TCounterData &>(other).Value;
    }
    int Value = 0;
};

TCounterData &Data(const TStueckListenEntry &entry, int index)
{
    // The index follows the order of registration: 0 is identifier 7 and 1 is identifier 8.
    return static_cast<TCounterData &>(*entry.AdditionalData().GetItem(index));
}

class AdditionalData : public testing::Test
{
protected:
    // Without this the two classes would still be registered when a later test expects entries
    // without additional data.
    void TearDown() override { TPartListEntryAdditionalDataRegistry::Instance().Clear(); }

    static void RegisterTwo()
    {
        auto &registry = TPartListEntryAdditionalDataRegistry::Instance();
        for (int identifier : { 7, 8 }) {
            // The second function accepts Count for both identifiers and Only8 for 8 alone. The
            // third accepts a dispatch whose first argument is 1. The identifier is captured by
            // value because the loop variable is gone when the function is called.
            registry.Register(identifier,
                { [] { return std::make_unique<TCounterData>(); },
                    [identifier](const QString &name) {
                        return name == u"Count"_s || (identifier == 8 && name == u"Only8"_s);
                    },
                    [](const QVariant &argument) { return argument.toInt() == 1; } });
        }
    }
};

TEST_F(AdditionalData, NothingRegistered_EntriesCarryNone)
{
    TStueckListenEntry entry;
    EXPECT_EQ(entry.AdditionalData().Count(), 0);
    EXPECT_EQ(entry.AdditionalData().Entry(), &entry);
    EXPECT_EQ(TPartListEntryAdditionalDataRegistry::Instance().GetIdentifier(0), -1);
}

TEST_F(AdditionalData, RegisteredClasses_BoundCopiedMergedAndRouted)
{
    // Has to come before the entry is built, which then holds its objects without a further call.
    RegisterTwo();
    TStueckListenEntry entry;
    ASSERT_EQ(entry.AdditionalData().Count(), 2);
    EXPECT_EQ(Data(entry, 0).Identifier(), 7);
    EXPECT_EQ(Data(entry, 1).Identifier(), 8);
    EXPECT_EQ(Data(entry, 0).Entry(), &entry);

    // menu items go to every class that handles the name, dispatches to the
    // first one only
    entry.AdditionalData().RouteMenuItem(u"Count"_s, 2);
    entry.AdditionalData().RouteMenuItem(u"Only8"_s, 5);
    EXPECT_EQ(Data(entry, 0).Value, 2);
    EXPECT_EQ(Data(entry, 1).Value, 7);
    // Both classes accept the argument 1, so the unchanged 7 in the second object shows that
    // routing stopped after the first.
    entry.AdditionalData().RouteDispatch(1, 40, QVariant());
    EXPECT_EQ(Data(entry, 0).Value, 40);
    EXPECT_EQ(Data(entry, 1).Value, 7);

    TStueckListenEntry copy;
    copy.CopyFrom(nullptr, entry);
    ASSERT_EQ(copy.AdditionalData().Count(), 2);
    EXPECT_EQ(Data(copy, 1).Value, 7);
    EXPECT_EQ(Data(copy, 1).Entry(), &copy);
    EXPECT_TRUE(copy.AdditionalData().IsEqual(entry.AdditionalData()));

    // an object of a class already present is merged, not appended
    TCounterData incoming;
    // The match goes by identifier, so 8 makes this object meet the second one, whose 7 it
    // replaces with 99.
    incoming.SetIdentifier(8);
    incoming.Value = 99;
    copy.AdditionalData().Add(incoming);
    EXPECT_EQ(copy.AdditionalData().Count(), 2);
    EXPECT_EQ(Data(copy, 1).Value, 99);
    EXPECT_FALSE(copy.AdditionalData().IsEqual(entry.AdditionalData()));
}

} // namespace
