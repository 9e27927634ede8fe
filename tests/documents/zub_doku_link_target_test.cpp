// Links clicked inside documents and opening files with their program.

#include "documents/zub_doku_link_target.h"

#include "foundation/gui/zub_wide_gui.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Checks how a clicked link is resolved to a catalogue document and when a file is handed to the
// desktop. The fixture swaps the link sender and the desktop opener for lambdas that log their
// input, and Open adds a small catalogue lookup that logs too. A test sets what can be shown,
// makes its call and compares the logs. Token is the path segment that the resolver drops from
// local server addresses.
const QString Token = u"0123abcd"_s;

// Records what reaches the main window and the desktop.
class DokuLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With check set, the call only asks whether a page can show the document, and showable
        // decides; a real send is accepted every time. The two go to separate logs.
        SetDokuLinkSender([this](bool check, const QStringList &fields) {
            (check ? checked : sent).append(fields.join(u'|'));
            // Field 1 is the document number, D3 in "D2|D3|||DE". value() gives an empty string
            // for a shorter list instead of asserting.
            return !check || showable.contains(fields.value(1));
        });
        // Reports success without starting anything, so the tests see the URL but no viewer or
        // browser opens.
        SetDokuShellOpener([this](const QUrl &url) {
            opened.append(url.toString());
            return true;
        });
    }
    void TearDown() override
    {
        // The lambdas capture this, so they have to go before the fixture is destroyed.
        SetDokuLinkSender({});
        SetDokuShellOpener({});
        // Only one test sets this handler, but clearing it here also covers an early return by a
        // failed ASSERT.
        SetWideMessageBoxHandler(nullptr);
    }

    // The catalogue: "docs\a.pdf" in DE (D1) and EN (D9), "manual.pdf" in DE
    // (D2, D3), "en.pdf" only in EN.
    bool Open(const QString &target)
    {
        return OpenLinkedDokuTarget(
            target, u"DE"_s, u"/cat/pool"_s, Token, [this](const QString &file) {
                // Logs the name as the resolver passed it, before the upper-casing used for the
                // comparison.
                looked.append(file);
                QList<TDokuFileRow> rows;
                const QString upper = file.toUpper();
                // The EN row comes first, so taking simply the first row would give D9 instead of
                // D1.
                if (upper == u"DOCS\\A.PDF"_s)
                    rows = { { u"EN"_s, u"D9"_s, u""_s }, { u"DE"_s, u"D1"_s, u"1"_s } };
                else if (upper == u"MANUAL.PDF"_s)
                    rows = { { u"DE"_s, u"D2"_s, u""_s }, { u"DE"_s, u"D3"_s, u""_s } };
                else if (upper == u"EN.PDF"_s)
                    rows = { { u"EN"_s, u"D7"_s, u""_s } };
                return rows;
            });
    }

    // Empty unless a test fills it, so by default each check is refused.
    QStringList showable;
    QStringList checked;
    QStringList sent;
    QStringList opened;
    QStringList looked;
};

} // namespace

TEST(DokuLinkTarget, NamesTheStoredFile)
{
    // Where a prefix is dropped, slashes become backslashes and escapes are decoded.
    // "dir#1/readme" stays whole although "manual.pdf#page=3" loses its end, and "/cat/poolx" is
    // not taken for the pool though it starts with the same text.
    const struct {
        QString target;
        QString file;
    } cases[] = {
        { u"http://localhost:3001/0123abcd/docs/a.pdf"_s, u"docs\\a.pdf"_s },
        { u"http://localhost:3001/0123abcd/cat/pool/docs/%C3%96l%201.pdf"_s, u"docs\\Öl 1.pdf"_s },
        { u"http://LOCALHOST:3000/other/x.htm"_s, u"other\\x.htm"_s },
        { u"file:///cat/pool/sub/b.htm"_s, u"sub\\b.htm"_s },
        { u"file:///CAT/POOL/sub/b.htm#top"_s, u"sub\\b.htm"_s },
        { u"manual.pdf#page=3"_s, u"manual.pdf"_s },
        { u"dir#1/readme"_s, u"dir#1/readme"_s },
        { u"/cat/poolx/a.pdf"_s, u"/cat/poolx/a.pdf"_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LinkTargetToDokuFile(c.target, u"/cat/pool/"_s, Token), c.file)
            << c.target.toStdString();
}

TEST_F(DokuLinkTest, OpensTheDocumentAPageCanShow)
{
    showable = { u"D3"_s };
    EXPECT_TRUE(Open(u"manual.pdf#page=3"_s));
    EXPECT_EQ(looked, QStringList { u"manual.pdf"_s });
    // Rows are tried in order until one is accepted: D2 is refused, D3 is taken and then sent
    // once.
    EXPECT_EQ(checked, (QStringList { u"D2|D2|||DE"_s, u"D2|D3|||DE"_s }));
    EXPECT_EQ(sent, QStringList { u"D2|D3|||DE"_s });
}

TEST_F(DokuLinkTest, FallsBackToTheFirstRowOfTheLanguage)
{
    // showable is empty, so the check on D1 fails and D1 is sent all the same.
    EXPECT_TRUE(Open(u"http://localhost:3001/0123abcd/docs/a.pdf"_s));
    EXPECT_EQ(looked, QStringList { u"docs\\a.pdf"_s });
    EXPECT_EQ(checked, QStringList { u"D2|D1|1||DE"_s }); // the EN row is skipped
    EXPECT_EQ(sent, QStringList { u"D2|D1|1||DE"_s });
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DokuLinkTest, LeavesOtherLanguagesAndUnsafeTargetsToTheView)
{
    // Two targets carry "HTTP:" in the middle, so the scheme has to be matched at the start. The
    // last one begins with http but is a local address without a row, and must not reach the
    // desktop either.
    const QString notHandled[] = {
        u"en.pdf"_s, // only in another language
        u"https://example.com/x"_s,
        u"file:///x/HTTP:y"_s,
        u"javascript:alert('HTTP:')"_s,
        u"http://localhost:3001/0123abcd/unknown.pdf"_s,
    };
    for (const QString &target : notHandled)
        EXPECT_FALSE(Open(target)) << target.toStdString();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    EXPECT_TRUE(Open(u"http://example.com/x"_s));
    // The scheme is recognised without regard to case.
    EXPECT_TRUE(Open(u"MAILTO:service@example.com"_s));
    EXPECT_EQ(opened.size(), 2);
}

namespace
{

// RecordingBox is a free function without access to the fixture, so its log and answer live here.
// The fixture does not reset them; the test does.
QStringList g_questions;
int g_answer = IDNO;

int RecordingBox(QObject *, const QString &text, const QString &, int flags)
{
    g_questions.append(text);
    // The low four bits of the flags hold the button set, the higher ones icons and the like: 0x34
    // & 0xF is 4, MB_YESNO. Boxes with other buttons get IDOK.
    return (flags & 0xF) == MB_YESNO ? g_answer : IDOK;
}

} // namespace

TEST_F(DokuLinkTest, AsksBeforeStartingProgramsAndReportsEmptyNames)
{
    SetWideMessageBoxHandler(&RecordingBox);
    const QString folder = zubtest::NewFolder();
    const QString tool = folder + u"/tool.exe"_s;
    const QString script = folder + u"/run"_s;
    const QString manual = folder + u"/manual.pdf"_s;
    zubtest::WriteBytes(tool, "MZ");
    zubtest::WriteBytes(script, "#!/bin/sh\n");
    // "run" has no suffix, so it is given the execute permission; tool.exe gets none here and is
    // asked about as well.
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    zubtest::WriteBytes(manual, "%PDF");

    g_questions.clear();
    g_answer = IDNO;
    EXPECT_FALSE(OpenDokuFileExternal(nullptr, tool));
    EXPECT_FALSE(OpenDokuFileExternal(nullptr, script));
    ASSERT_EQ(g_questions.size(), 2);
    EXPECT_EQ(g_questions.at(0), u"Potentiell gefährliche Anwendung starten?\r\n("_s + tool + u')');
    EXPECT_TRUE(opened.isEmpty());

    g_answer = IDYES;
    EXPECT_TRUE(OpenDokuFileExternal(nullptr, tool));
    EXPECT_TRUE(OpenDokuFileExternal(nullptr, manual));
    // Two questions were there before; the tool adds the third.
    EXPECT_EQ(g_questions.size(), 3); // the PDF is not asked about
    EXPECT_EQ(opened,
        (QStringList {
            QUrl::fromLocalFile(tool).toString(), QUrl::fromLocalFile(manual).toString() }));

    g_questions.clear();
    // A blank name has its own message, and both failures return false even though g_answer is
    // still IDYES.
    EXPECT_FALSE(OpenDokuFileExternal(nullptr, u"  "_s));
    EXPECT_FALSE(OpenDokuFileExternal(nullptr, folder + u"/missing.pdf"_s));
    ASSERT_EQ(g_questions.size(), 2);
    EXPECT_EQ(g_questions.at(0), u"Es wurde kein Dateibetrachter angegeben"_s);
    EXPECT_TRUE(g_questions.at(1).startsWith(u"Dateibetrachter konnte nicht gestartet werden"_s));
}
