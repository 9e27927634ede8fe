// The journeys run on the demo catalogue as its generator writes it. A
// journey may switch a feature off or pick a variant of it, never switch on
// or configure what the demo lacks: that belongs into the generator. This
// test reads the journeys' sources, finds every write into a configuration
// object (its key as written there: the text of a literal, or the expression
// that makes it) and fails for every key that is not listed below as an
// off-switch or a variant, with the reason.

#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>

using namespace Qt::StringLiterals;

namespace
{

struct TConfigWrite {
    QString File;
    int Line = 0;
    QString Key;
    QString Value; // the value a boolean write gives; empty for other writes
};

enum class TKind { OffSwitch, Variant, Pending };

struct TListedKey {
    QString Key;
    TKind Kind;
    QString Reason;
};

// The keys journeys may write. A pending key is still written by a journey
// whose developer moves it into the generator; its entry goes with it.
const TListedKey ListedKeys[] = {
    { u"DATABASE\\Bestellung\\OrderActiv"_s, TKind::OffSwitch,
        u"ordering switched off: no order entry anywhere"_s },
    { u"DATABASE\\Bestellung\\AbsMultiAdress"_s, TKind::Variant,
        u"senders kept in an address book instead of the typed-in sender of the demo"_s },
    { u"BROVAN\\DefaultIcons\\Bauteil"_s, TKind::Variant,
        u"a catalogue's own part picture, which must come back when the pictures reload"_s },
    { u"VIEWER\\CD-Start"_s, TKind::Variant, u"the catalogue on a CD that is taken out"_s },
    { u"DATABASE\\RelatedInfo\\Stueckliste\\EDocu"_s, TKind::OffSwitch,
        u"the flyer of schematic items off: it covers the rows a journey points at"_s },
    { u"VIEWER\\Kennung"_s, TKind::Variant,
        u"a catalogue name of the test's own, so that its personal folder is its own"_s },
    { u"VIEWER\\UserDBAllwaysInLocaleProfile"_s, TKind::Variant,
        u"the user's local database in the personal folder"_s },
    { u"USER\\DeleteLocal"_s, TKind::Variant,
        u"the local database kept between two starts"_s },
    { u"VIEWER\\InstallationTest"_s, TKind::Variant,
        u"a value enciphered with the installation's key material, read back"_s },
    { u"[WriteStuecklistenDescription]"_s, TKind::Variant,
        u"the column of the journey's own plug-in (the demo ships no plug-in)"_s },
};

// The text of a literal (u"..."_s, QStringLiteral("...")) with its escapes
// undone; empty when the expression is no single literal.
QString LiteralText(const QString &expression)
{
    static const QRegularExpression literal(
        uR"re(^(?:u"((?:[^"\\]|\\.)*)"_s|QStringLiteral\("((?:[^"\\]|\\.)*)"\))$)re"_s);
    const QRegularExpressionMatch match = literal.match(expression);
    if (!match.hasMatch())
        return QString();
    QString text = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
    return text.replace(u"\\\\"_s, u"\\"_s).replace(u"\\\""_s, u"\""_s);
}

// The arguments of the call whose opening bracket is at the position, split
// at the commas outside brackets and literals; whitespace collapsed.
QStringList Arguments(const QString &source, qsizetype open)
{
    QStringList arguments;
    QString current;
    int depth = 0;
    bool inLiteral = false;
    for (qsizetype i = open + 1; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (inLiteral) {
            current += c;
            if (c == u'\\' && i + 1 < source.size())
                current += source.at(++i);
            else if (c == u'"')
                inLiteral = false;
            continue;
        }
        if (c == u'"') {
            inLiteral = true;
        } else if (c == u'(' || c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u'}' || c == u']') {
            if (depth == 0) {
                arguments += current.simplified();
                return arguments;
            }
            --depth;
        } else if (c == u',' && depth == 0) {
            arguments += current.simplified();
            current.clear();
            continue;
        }
        current += c;
    }
    return arguments;
}

// The writes into configuration objects in one source: the write operations
// of the configuration classes, and the saves of objects that store
// themselves into a configuration given as the first argument. Operations
// without a key (the parts-list levels) are named by the operation in
// brackets.
std::vector<TConfigWrite> FindConfigWrites(const QString &source, const QString &file)
{
    static const QRegularExpression call(
        uR"((?:\.|->)(Write(?:Bool|String|Strings|Integer|Float|FileName|FileNames|MultiSprache|)"
        uR"(Attribute|AttributeBool|AttributeDate|AttributeFloat|AttributeInteger|Encrypted|Font|)"
        uR"(InfoHeader|Raw|RawData|Rect|Rects|SubKeys|StuecklistenFelder|StuecklistenDescription|)"
        uR"(DataBaseDescription|TableDescription|TypeConfiguration)|Save|SaveToConfig|WriteToConfig|)"
        uR"(SaveNumbered)\s*\()"_s);
    std::vector<TConfigWrite> writes;
    for (QRegularExpressionMatchIterator it = call.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString operation = match.captured(1);
        const QStringList arguments = Arguments(source, match.capturedEnd() - 1);
        QString keyExpression;
        if (operation.startsWith(u"Write"_s) && operation != u"WriteToConfig"_s) {
            if (operation == u"WriteStuecklistenDescription"_s
                || operation == u"WriteDataBaseDescription"_s
                || operation == u"WriteTypeConfiguration"_s) {
                keyExpression = u'[' + operation + u']';
            } else {
                keyExpression = arguments.value(0);
            }
        } else {
            // an object's save: only into a configuration, the key second
            static const QRegularExpression configuration(uR"(^&?\w*[cC]onfig\w*$)"_s);
            if (arguments.size() < 2 || !configuration.match(arguments.at(0)).hasMatch())
                continue;
            keyExpression = arguments.at(1);
        }
        const QString literal = LiteralText(keyExpression);
        TConfigWrite write;
        write.File = file;
        write.Line = int(source.left(match.capturedStart()).count(u'\n')) + 1;
        write.Key = literal.isEmpty() ? keyExpression : literal;
        if (operation == u"WriteBool"_s)
            write.Value = arguments.value(1);
        else if (operation == u"WriteAttributeBool"_s)
            write.Value = arguments.value(2);
        writes.push_back(write);
    }
    return writes;
}

// Every journey source's writes.
std::vector<TConfigWrite> JourneyConfigWrites()
{
    const QDir sources(QString::fromUtf8(ZUB_JOURNEY_SOURCES));
    std::vector<TConfigWrite> writes;
    const QStringList files = sources.entryList({ u"*.cpp"_s, u"*.h"_s }, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        if (name == u"zub_journey_config_writes_test.cpp"_s)
            continue;
        QFile file(sources.absoluteFilePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const std::vector<TConfigWrite> found
            = FindConfigWrites(QString::fromUtf8(file.readAll()), name);
        writes.insert(writes.end(), found.begin(), found.end());
    }
    return writes;
}

// The writes whose key is not listed with one of the kinds.
std::vector<TConfigWrite> Unlisted(
    const std::vector<TConfigWrite> &writes, std::initializer_list<TKind> kinds)
{
    std::vector<TConfigWrite> unlisted;
    for (const TConfigWrite &write : writes) {
        bool listed = false;
        for (const TListedKey &entry : ListedKeys) {
            // an off-switch switched on is no off-switch
            if (entry.Kind == TKind::OffSwitch && write.Value == u"true"_s)
                continue;
            if (entry.Key == write.Key && std::find(kinds.begin(), kinds.end(), entry.Kind) != kinds.end())
                listed = true;
        }
        if (!listed)
            unlisted.push_back(write);
    }
    return unlisted;
}

std::string Describe(const std::vector<TConfigWrite> &writes)
{
    QString text;
    for (const TConfigWrite &write : writes)
        text += u"\n  %1:%2 writes %3"_s.arg(write.File).arg(write.Line).arg(write.Key);
    return text.toStdString();
}

} // namespace

TEST(JourneyConfigWrites, EveryKeyAJourneyWritesIsAnOffSwitchOrAVariant)
{
    const std::vector<TConfigWrite> writes = JourneyConfigWrites();
    ASSERT_FALSE(writes.empty()) << "the journeys' sources were not read";
    const std::vector<TConfigWrite> unlisted
        = Unlisted(writes, { TKind::OffSwitch, TKind::Variant, TKind::Pending });
    EXPECT_TRUE(unlisted.empty())
        << "configured in a journey instead of the demo generator (scripts/demo/), or an "
           "off-switch or variant missing from the list with its reason:"
        << Describe(unlisted);
    const std::vector<TConfigWrite> pending = Unlisted(writes, { TKind::OffSwitch, TKind::Variant });
    if (!pending.empty())
        std::cout << "still written by journeys, to move into the generator:" << Describe(pending)
                  << '\n';
}

TEST(JourneyConfigWrites, EveryListedKeyIsStillWritten)
{
    std::set<QString> written;
    for (const TConfigWrite &write : JourneyConfigWrites())
        written.insert(write.Key);
    for (const TListedKey &entry : ListedKeys)
        EXPECT_TRUE(written.count(entry.Key) > 0)
            << "no journey writes " << entry.Key.toStdString() << " any more: take it off the list";
}

// How writes are found in a source, and which are refused.
struct TScanCase {
    const char *Name;
    QString Source;
    QStringList Keys; // the keys found
    bool Refused; // some key is no off-switch or variant
};

class JourneyConfigScan : public testing::TestWithParam<TScanCase>
{
};

TEST_P(JourneyConfigScan, FindsTheKeys)
{
    const std::vector<TConfigWrite> writes = FindConfigWrites(GetParam().Source, u"case.cpp"_s);
    QStringList keys;
    for (const TConfigWrite &write : writes)
        keys += write.Key;
    EXPECT_EQ(keys, GetParam().Keys);
    EXPECT_EQ(!Unlisted(writes, { TKind::OffSwitch, TKind::Variant }).empty(), GetParam().Refused);
}

// The rows are journey source texts handed to the scanner, not writes of this
// test: each shows whether the scanner finds the key and refuses it.
INSTANTIATE_TEST_SUITE_P(Sources, JourneyConfigScan,
    testing::Values(
        TScanCase { "QuotationSwitchedOn",
            uR"(config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, true);)"_s,
            { u"DATABASE\\Bestellung\\QuotationSystem"_s }, true },
        // the order page is an edition's choice: a journey of the standard
        // order window opens the customer edition instead
        TScanCase { "QuotationSwitchedOff",
            uR"(config.WriteBool(QStringLiteral("DATABASE\\Bestellung\\QuotationSystem"), false);)"_s,
            { u"DATABASE\\Bestellung\\QuotationSystem"_s }, true },
        TScanCase { "OffSwitchThroughAPointer",
            uR"(config->WriteBool(QStringLiteral("DATABASE\\Bestellung\\OrderActiv"), false);)"_s,
            { u"DATABASE\\Bestellung\\OrderActiv"_s }, false },
        TScanCase { "KeyMadeOfParts",
            uR"(file.WriteInteger(kinds + u"Eil\\Nr"_s, f(1, 2));)"_s,
            { uR"(kinds + u"Eil\\Nr"_s)"_s }, true },
        TScanCase { "ObjectSavedIntoTheConfiguration",
            uR"(mapping.Save(config, Key + u"\\Felder"_s); pages.Save(&config, key);)"_s,
            { uR"(Key + u"\\Felder"_s)"_s, u"key"_s }, true },
        TScanCase { "OtherWritesAndSaves",
            uR"(WriteBytes(path, "a,b"); dbs->WriteDrawingData(x, y); image.save(file, "PNG");)"_s,
            {}, false },
        TScanCase { "LevelsWithoutKey",
            uR"(config.WriteStuecklistenDescription(levels);)"_s,
            { u"[WriteStuecklistenDescription]"_s }, false }),
    [](const testing::TestParamInfo<TScanCase> &info) { return std::string(info.param.Name); });
