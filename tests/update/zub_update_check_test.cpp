// The update engine's check for updates from an offline folder (the file
// protocol): missing and malformed lists, the plug-in synchronisation of a
// list that offers nothing else; and the question about a server certificate.

#include "update/zub_update_importer.h"

#include "config/zub_config.h"
#include "ui/zub_interaction.h"

#include "support/zub_test_files.h"
#include "update_packages.h"
#include "update_test_util.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Runs the update engine against offline folders built for the test and checks what it returns,
// logs and asks. A recording sink stands in for the message boxes, and the engine's OnLog callback
// collects the log. The first test goes through a table of lists, signing them with a test key
// that is trusted for that time; the others check the silent mode and the certificate question.
// The head line is in Latin-1 bytes, and its literal is split before the last e because that
// letter would otherwise be read as part of the hex escape \xdf.
const QByteArray ListHead
    = "UpdNr\tKatalogkennung\tDatum\tBeschreibung\tZipdatei\tverf\xfcgbar\tTyp"
      "\tGr\xf6\xdf"
      "e\r\n";

// Answers every box with the answer and keeps the texts.
class TRecordingSink : public IQKMessageSink
{
public:
    int Answer = mrYes;
    QStringList Texts;
    // The kind of box, its buttons and the default button are ignored; a test sets Answer before
    // the call that asks.
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        Texts.append(text);
        return Answer;
    }
};

// Has to be declared after the sink it installs: locals are destroyed in reverse order, so the
// sink is taken out before it dies. The destructor sets no sink at all rather than the previous
// one, so guards do not nest.
struct TSinkGuard {
    explicit TSinkGuard(IQKMessageSink *sink) { SetMessageSink(sink); }
    ~TSinkGuard() { SetMessageSink(nullptr); }
};

} // namespace

TEST(UpdateCheck, OfflineListsAndThePluginSynchronisation)
{
    struct TCase {
        const char *name;
        QByteArray list; // empty: no update.txt
        // The expected return value of CheckForUpdates. It is true for the malformed and the
        // unsigned list as well, because both could be read.
        bool fetched;
        // The expected out parameter: whether the list that was read is also accepted.
        bool valid;
        // True only for the list whose single row has type K; one more row of type D and the check
        // leaves the plug-ins alone.
        bool synchronised;
        const char16_t *message; // a part of the one box shown, or empty
        bool signedList = true;
    };
    const QList<TCase> cases = {
        { "missing", QByteArray(), false, false, false, u"Keine Aktualisierung" },
        { "malformed", "just one line\r\n", true, false, false, u"falsches Format" },
        { "sync only", ListHead + "5\tXLV\t20260101\tSync\tsync_5.zip\tJ\tK\t1 kB\r\n", true, true,
            true, u"" },
        { "data and sync",
            ListHead + "5\tXLV\t20260101\tSync\tsync_5.zip\tJ\tK\t1 kB\r\n"
                + "6\tXLV\t20260101\tDaten\t\tJ\tD\t1 kB\r\n",
            true, true, false, u"" },
        { "not signed", ListHead + "6\tXLV\t20260101\tDaten\t\tJ\tD\t1 kB\r\n", true, false,
            false, u"Die Updateliste ist nicht signiert", false },
    };
    // the vendor's key the installation trusts
    const QByteArray savedKey = UpdateSignerPublicKey();
    // The lists are signed with the test key, so its public half has to be the trusted one. The
    // scope guard puts the old key back even when an ASSERT leaves the test early.
    SetUpdateSignerPublicKey(Ed25519PublicKeyOf(updatetest::PackageSigningKey));
    const auto restoreKey = qScopeGuard([&] { SetUpdateSignerPublicKey(savedKey); });
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        updatetest::TProjectFiles project;
        auto config = project.Open();
        const QString source = zubtest::NewFolder();
        if (!c.list.isEmpty())
            zubtest::WriteBytes(source + u"/update.txt"_s, c.list);
        // Signed after the list is written. The missing case has nothing to sign, and the unsigned
        // case leaves this step out on purpose.
        if (!c.list.isEmpty() && c.signedList)
            updatetest::SignListInFolder(source, updatetest::PackageSigningKey);
        TRecordingSink sink;
        TSinkGuard guard(&sink);
        TZubStandardUpdateImporter engine;
        engine.Config = config.get();
        engine.OfflineFolder = source;
        QStringList lines;
        engine.OnLog = [&](const QString &text, int, bool) { lines.append(text); };
        engine.PrepareFolders();
        // Starts as the opposite of the expected value, so the comparison passes only if the
        // engine really sets it.
        bool valid = !c.valid;
        EXPECT_EQ(engine.CheckForUpdates(valid), c.fetched);
        EXPECT_EQ(valid, c.valid);
        // The log line is accepted in German or English, so the result does not hang on the
        // language in use.
        const bool synchronised = lines.contains(u"Die Plug-ins werden synchronisiert"_s)
            || lines.contains(u"The plug-ins are being synchronised"_s);
        EXPECT_EQ(synchronised, c.synchronised) << lines.join(u'\n').toStdString();
        if (c.synchronised) {
            // Two lines at least: the start of the synchronisation and the closing line, which has
            // to come last.
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines.last(), u"Aktualisierung abgeschlossen"_s);
        }
        const QString message = QString::fromUtf16(c.message);
        if (message.isEmpty()) {
            // An empty message means that no box may appear at all, not that its text is left
            // unchecked.
            EXPECT_TRUE(sink.Texts.isEmpty()) << sink.Texts.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(sink.Texts.size(), 1);
            EXPECT_TRUE(sink.Texts.first().contains(message)) << sink.Texts.first().toStdString();
        }
    }
}

TEST(UpdateCheck, SilentMessagesGoToTheLog)
{
    updatetest::TProjectFiles project;
    auto config = project.Open();
    TRecordingSink sink;
    TSinkGuard guard(&sink);
    TZubStandardUpdateImporter engine;
    engine.Config = config.get();
    // The new folder holds no update.txt, the same situation as the missing case above, where a
    // box was shown.
    engine.OfflineFolder = zubtest::NewFolder();
    engine.Silent = true;
    QList<int> kinds;
    engine.OnLog = [&](const QString &, int kind, bool) { kinds.append(kind); };
    engine.PrepareFolders();
    bool valid = true;
    EXPECT_FALSE(engine.CheckForUpdates(valid));
    EXPECT_TRUE(sink.Texts.isEmpty());
    // The transfer's error and the message "no update".
    EXPECT_EQ(kinds, QList<int>({ 2, 2 }));
    // Both log entries of kind 2 are counted as errors, although no box was shown.
    EXPECT_EQ(engine.ErrorCount, 2);
}

TEST(UpdateCheck, AServerCertificateWithProblemsIsAskedAbout)
{
    TRecordingSink sink;
    TSinkGuard guard(&sink);
    // Neither Config nor OfflineFolder is set; the certificate handler is called directly, without
    // a transfer.
    TZubStandardUpdateImporter engine;
    const QStringList issuer = { u"CN=Test CA"_s, u"O=Vandrel Test"_s };
    const auto check = [&](const QString &status, bool before) {
        // The handler takes the flag as input and output: before is the decision so far, and the
        // value after the call is the result.
        bool accept = before;
        engine.WebClient().OnSSLAuth({}, issuer, status, accept);
        return accept;
    };
    // "ok" in any case is accepted without a question; an accepted one stays.
    EXPECT_TRUE(check(u"ok"_s, false));
    EXPECT_TRUE(check(u"expired"_s, true));
    EXPECT_TRUE(sink.Texts.isEmpty());

    sink.Answer = mrYes;
    EXPECT_TRUE(check(u"certificate has expired"_s, false));
    ASSERT_EQ(sink.Texts.size(), 1);
    EXPECT_TRUE(sink.Texts.first().contains(u"Vandrel Test"_s));
    EXPECT_TRUE(sink.Texts.first().contains(u"certificate has expired"_s));
    sink.Answer = mrNo;
    EXPECT_FALSE(check(u"certificate has expired"_s, false));
    // The second question has the same issuer and status as the first, so the earlier yes is not
    // remembered.
    EXPECT_EQ(sink.Texts.size(), 2);
}
