// Link commands without a window: the interpreter with recording handlers,
// the bounded queue, the senders and the decoder of hyperlink parameters.

#include "app/zub_link_commands.h"

#include "model/zub_navigation_path.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

// Handlers that write down each call: "code check|arguments...".
class TRecordingHandlers : public IZubLinkHandlers
{
public:
    // A language that no case passes itself, so "K|FR|N|3" proves that K2 took its language from
    // here.
    QString DocumentationLanguage() override { return u"FR"_s; }
    // The handler takes the language first, while the command carries it fourth: D2, DOC, 1, p5,
    // DE, x is recorded as "D2|DE|DOC|1|p5|x".
    bool ShowDocument(bool check, const QString &l, const QString &n, const QString &v,
        const QString &p, const QString &f) override
    {
        return Note(u"D2"_s, check, { l, n, v, p, f });
    }
    // The fallback for a document that ShowDocument did not show. It has no check argument,
    // because the interpreter calls it only when acting, and it answers true whatever the answer
    // field says; so the fallback case expects true although its handler answers false.
    bool OpenSingleDocument(
        const QString &l, const QString &n, const QString &v, const QString &p) override
    {
        calls += u"single|"_s + QStringList { l, n, v, p }.join(u'|');
        return true;
    }
    // K2 and K4 both end here and are both recorded as "K". K2 fills in the documentation
    // language, K4 brings its own as the first field.
    bool ShowChapter(bool check, const QString &l, const QString &n, const QString &v) override
    {
        return Note(u"K"_s, check, { l, n, v });
    }
    bool ShowChapterEntry(
        bool check, const QString &l, const QString &n, const QString &v, const QString &s) override
    {
        return Note(u"K3"_s, check, { l, n, v, s });
    }
    bool ShowPartsListEntry(bool check, const QString &a, const QString &v, const QString &m,
        const QString &mv, const QString &s) override
    {
        return Note(u"E"_s, check, { a, v, m, mv, s });
    }
    bool ShowMaterial(bool check, const QString &m, const QString &v) override
    {
        return Note(u"M"_s, check, { m, v });
    }
    bool ShowDrawing(bool check, const QString &d, const QString &v) override
    {
        return Note(u"I"_s, check, { d, v });
    }
    bool ShowAssemblyAtDrawing(bool check, const QString &a, const QString &v, const QString &d,
        const QString &dv) override
    {
        return Note(u"MI"_s, check, { a, v, d, dv });
    }
    bool ShowEntryAtDrawing(bool check, const QString &a, const QString &v, const QString &r,
        const QString &d, const QString &dv) override
    {
        return Note(u"EL"_s, check, { a, v, r, d, dv });
    }
    bool ShowSchematic(bool check, const QString &n, const QString &v) override
    {
        return Note(u"ES"_s, check, { n, v });
    }
    bool ShowSchematicItem(bool check, const QString &n, const QString &v, const QString &i,
        const QString &iv) override
    {
        return Note(u"ED"_s, check, { n, v, i, iv });
    }
    bool ShowStructureNode(bool check, const QString &n, const QString &v) override
    {
        return Note(u"S"_s, check, { n, v });
    }
    // The fields of BP are read as pairs of module and version up to the first empty pair. A, 1,
    // B, 2, two empty fields, C, 3 therefore gives "A/1,B/2", and C is dropped.
    bool ShowNavigationPath(bool check, const TNavigationPath &path) override
    {
        return Note(u"BP"_s, check, { PathText(path) });
    }
    // BPP uses its first three fields for assembly, version and row, and only the rest as path
    // pairs: X, 1, 7, A, 1, X, 1 gives "X|1|7|A/1,X/1".
    bool ShowPathAndRow(bool check, const QString &a, const QString &v, const QString &r,
        const TNavigationPath &path) override
    {
        return Note(u"BPP"_s, check, { a, v, r, PathText(path) });
    }
    bool ShowOrder(bool check, const QString &o) override { return Note(u"O"_s, check, { o }); }
    bool RefreshPartsLists(bool check) override { return Note(u"UPLI"_s, check, {}); }

    // Writes a path as module/version steps separated by commas, so that a whole path fits into
    // one argument of a recorded call.
    static QString PathText(const TNavigationPath &path)
    {
        QStringList steps;
        for (int i = 0; i < path.Count(); ++i)
            steps += path.GetModuleId(i).Module + u'/' + path.GetModuleId(i).Version;
        return steps.join(u',');
    }

    // One line for each handler call, in call order. An empty list shows that the interpreter
    // rejected the text before asking a handler.
    QStringList calls;
    // What the handlers that go through Note return; a test sets it before running the command.
    bool answer = true;

private:
    // The check flag is written next to the code, so a command that acts during a check shows up
    // as a wrong line. Empty arguments keep their separators: E with two of its five fields filled
    // reads "E|A-1|2|||".
    bool Note(const QString &code, bool check, const QStringList &arguments)
    {
        calls += (QStringList { code + (check ? u" check"_s : QString()) } + arguments).join(u'|');
        return answer;
    }
};

// A row of the interpreter table. The inner braces at the start of each row fill the NamedRow base
// with the row's name.
struct InterpreterCase : NamedRow {
    QString text;
    bool check;
    bool answer; // what the handler answers
    QStringList calls;
    bool result;
};

class LinkInterpreterTest : public testing::TestWithParam<InterpreterCase>
{
};

TEST_P(LinkInterpreterTest, HandsTheFieldsToTheHandler)
{
    TRecordingHandlers handlers;
    handlers.answer = GetParam().answer;
    // The result alone cannot tell a rejected command from one whose handler found nothing, since
    // both give false; the recorded calls tell them apart.
    EXPECT_EQ(RunLinkCommand(handlers, GetParam().text, GetParam().check), GetParam().result);
    EXPECT_EQ(handlers.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Table, LinkInterpreterTest,
    testing::Values(InterpreterCase { { "entry_missing_arguments_read_empty" }, u"E\tA-1\t2"_s,
                        false, true, { u"E|A-1|2|||"_s }, true },
        InterpreterCase { { "trailing_tab_adds_no_field" }, u"E\tA-1\t2\t"_s, true, true,
            { u"E check|A-1|2|||"_s }, true },
        InterpreterCase { { "lower_case_code_rejected" }, u"e\tA-1\t2"_s, false, true, {}, false },
        InterpreterCase { { "empty_text" }, QString(), false, true, {}, false },
        InterpreterCase { { "unknown_code" }, u"X\t1"_s, false, true, {}, false },
        InterpreterCase { { "handler_finds_nothing" }, u"M\tMAT\t1"_s, true, false,
            { u"M check|MAT|1"_s }, false },
        InterpreterCase { { "path_stops_at_first_empty_pair" }, u"BP\tA\t1\tB\t2\t\t\tC\t3"_s,
            false, true, { u"BP|A/1,B/2"_s }, true },
        InterpreterCase { { "path_with_row" }, u"BPP\tX\t1\t7\tA\t1\tX\t1"_s, false, true,
            { u"BPP|X|1|7|A/1,X/1"_s }, true },
        InterpreterCase { { "chapter_in_documentation_language" }, u"K2\tN\t3"_s, false, true,
            { u"K|FR|N|3"_s }, true },
        InterpreterCase { { "chapter_in_given_language" }, u"K4\tEN\tN\t3"_s, false, true,
            { u"K|EN|N|3"_s }, true },
        InterpreterCase { { "document_fields" }, u"D2\tDOC\t1\tp5\tDE\tx"_s, false, true,
            { u"D2|DE|DOC|1|p5|x"_s }, true },
        InterpreterCase { { "document_nowhere_opens_on_its_own" }, u"D2\tDOC\t1\tp5"_s, false,
            false, { u"D2||DOC|1|p5|"_s, u"single||DOC|1|p5"_s }, true },
        InterpreterCase { { "document_check_has_no_fallback" }, u"D2\tDOC\t1"_s, true, false,
            { u"D2 check||DOC|1||"_s }, false },
        // the commands that used to act in the check get it like all others
        InterpreterCase { { "schematic_checks_without_acting" }, u"ES\tN\t1"_s, true, true,
            { u"ES check|N|1"_s }, true },
        InterpreterCase { { "order_checks" }, u"O\t12"_s, true, false, { u"O check|12"_s }, false },
        InterpreterCase { { "refresh" }, u"UPLI"_s, false, true, { u"UPLI"_s }, true },
        InterpreterCase { { "entry_at_drawing" }, u"EL\tA\t1\t30\tIMG\t2"_s, false, true,
            { u"EL|A|1|30|IMG|2"_s }, true },
        InterpreterCase { { "chapter_entry" }, u"K3\tEN\tN\t3\t0004"_s, false, true,
            { u"K3|EN|N|3|0004"_s }, true },
        InterpreterCase { { "drawing" }, u"I\tIMG\t2"_s, true, true, { u"I check|IMG|2"_s }, true },
        InterpreterCase { { "assembly_at_drawing" }, u"MI\tA\t1\tIMG\t2"_s, false, false,
            { u"MI|A|1|IMG|2"_s }, false },
        InterpreterCase { { "schematic_item" }, u"ED\tN\t1\tK7\t3"_s, false, true,
            { u"ED|N|1|K7|3"_s }, true },
        InterpreterCase { { "structure_node" }, u"S\tNODE\t4"_s, true, true,
            { u"S check|NODE|4"_s }, true }),
    RowName);

TEST(LinkCommandText, SplitsAndJoinsAtTabs)
{
    // One trailing tab adds no field, but an empty field in the middle is kept, or the later ones
    // would shift. Empty text gives no fields at all, not one empty field.
    EXPECT_EQ(SplitLinkCommand(u"E\t\tB\t"_s), (QStringList { u"E"_s, QString(), u"B"_s }));
    EXPECT_TRUE(SplitLinkCommand(QString()).isEmpty());
    // Joining keeps a trailing empty field as a tab that splitting drops again. That does no harm,
    // because missing arguments read as empty.
    EXPECT_EQ(JoinLinkCommand({ u"E"_s, u"A"_s, QString() }), u"E\tA\t"_s);
}

TEST(LinkQueue, KeepsTheOrderAndRefusesBeyondItsBound)
{
    TLinkQueue queue;
    // Filling with the numbers from 0 makes the position of each command visible in its text.
    for (int i = 0; i < TLinkQueue::MaxCommands; ++i)
        ASSERT_TRUE(queue.Append(QString::number(i)));
    // A full queue refuses the new command and keeps the old ones; nothing is pushed out at the
    // front.
    EXPECT_FALSE(queue.Append(u"one too many"_s));
    EXPECT_EQ(queue.Count(), TLinkQueue::MaxCommands);
    QString first;
    ASSERT_TRUE(queue.TakeFirst(first));
    EXPECT_EQ(first, u"0"_s);
    // Taking one command frees one place, and the new command goes to the back.
    EXPECT_TRUE(queue.Append(u"again"_s));
    EXPECT_EQ(queue.Commands().back(), u"again"_s);
}

// --- senders ---------------------------------------------------------------------------------

class LinkSenderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The receiver answers true to everything, so a false from a sender in these tests comes
        // from the sender itself.
        SetLinkCommandReceiver([this](const QString &text, bool check) {
            sent += (check ? u"check:"_s : u"queue:"_s) + text;
            return true;
        });
    }
    // The receiver is set for the whole process and captures this fixture; left in place, it would
    // be called after the fixture is gone.
    void TearDown() override { SetLinkCommandReceiver({}); }
    QStringList sent;
};

TEST_F(LinkSenderTest, BuildersSendTheirCommands)
{
    // An entry and a module sheet share the code E. The entry ends after the material version,
    // while the sheet number follows as a fifth field behind two empty ones.
    EXPECT_TRUE(LinkToPartsListEntry(true, u"A"_s, u"1"_s, QString(), QString()));
    EXPECT_TRUE(LinkToModuleSheet(false, u"A"_s, u"1"_s, u"2"_s));
    // The sixth argument is accepted but left out of the command, which ends at the language.
    EXPECT_TRUE(LinkToDocument(false, u"D"_s, u"1"_s, u"p"_s, u"DE"_s, u"not sent"_s));
    EXPECT_TRUE(LinkToEntryAtDrawing(false, u"A"_s, u"1"_s, u"30"_s, u"I"_s, u"2"_s));
    EXPECT_EQ(sent,
        (QStringList { u"check:E\tA\t1\t\t"_s, u"queue:E\tA\t1\t\t\t2"_s,
            u"queue:D2\tD\t1\tp\tDE"_s, u"queue:EL\tA\t1\t30\tI\t2"_s }));
}

TEST_F(LinkSenderTest, AValueWithATabIsNotSent)
{
    // Tabs separate the fields, so "M\tX" with version 1 would arrive as material M in version X.
    // The sender refuses before the receiver is called.
    EXPECT_FALSE(LinkToMaterial(false, u"M\tX"_s, u"1"_s));
    EXPECT_FALSE(LinkToEntryAtDrawing(true, u"A"_s, u"1"_s, u"30"_s, u"I\t2"_s, u"2"_s));
    EXPECT_TRUE(sent.isEmpty()) << sent.join(u'|').toStdString();
}

TEST(LinkSender, WithoutAReceiverNothingIsShown)
{
    SetLinkCommandReceiver({});
    EXPECT_FALSE(LinkToMaterial(false, u"M"_s, u"1"_s));
}

struct ParameterCase : NamedRow {
    QString text;
    bool result;
    QStringList sent;
};

// The fixture already brings testing::Test, so only the parameter interface is added;
// TestWithParam would bring it in a second time.
class LinkParameterTest : public LinkSenderTest, public testing::WithParamInterface<ParameterCase>
{
};

TEST_P(LinkParameterTest, DecodesTheHyperlink)
{
    EXPECT_EQ(ParseLinkParameters(false, GetParam().text), GetParam().result);
    // For refused links the list must stay empty: a command sent and then reported as false would
    // pass the check of the result alone.
    EXPECT_EQ(sent, GetParam().sent);
}

// A usable id makes an entry command, otherwise dokunr makes a document command. Percent codes are
// decoded to bytes first and then read as UTF-8, so %C3%A4 becomes one letter. The lone %C3 makes
// the id empty, which is why that row falls through to dokunr.
INSTANTIATE_TEST_SUITE_P(Table, LinkParameterTest,
    testing::Values(ParameterCase { { "entry_with_encoded_blank" }, u"id=A%20B&version=1"_s, true,
                        { u"queue:E\tA B\t1\t\t"_s } },
        ParameterCase { { "utf8_letter" }, u"id=%C3%A4&mat=M&matversion=2"_s, true,
            { u"queue:E\tä\t\tM\t2"_s } },
        ParameterCase { { "document" }, u"dokunr=D1&pos=5"_s, true, { u"queue:D2\tD1\t\t5\t"_s } },
        ParameterCase { { "neither" }, u"name=x&pos=5"_s, false, {} },
        // refused quietly: nothing is sent, nothing is raised
        ParameterCase { { "malformed_percent" }, u"id=%ZZ&version=1"_s, false, {} },
        ParameterCase { { "malformed_in_later_value" }, u"id=A&version=%G1"_s, false, {} },
        ParameterCase { { "percent_at_the_end_ends_the_value" }, u"id=AB%4&version=1"_s, true,
            { u"queue:E\tAB\t1\t\t"_s } },
        // a decoded tab would split the value into further fields of the command
        ParameterCase { { "tab_in_entry_value" }, u"id=A%09B%09C%09D%09E&version=1"_s, false, {} },
        ParameterCase { { "tab_in_document_value" }, u"dokunr=D&pos=%095"_s, false, {} },
        ParameterCase {
            { "invalid_utf8_is_empty" }, u"id=%C3&dokunr=D"_s, true, { u"queue:D2\tD\t\t\t"_s } }),
    RowName);

} // namespace
