// The error list's logic: entries as text, counting, copying, and Show
// through a recording display.

#include "foundation/core/zub_exception.h"
#include "ui/zub_app_events.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include "support/zub_test_clock.h"
#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// Month, day, hour, minute and second all have one digit, so the expected "2024-03-01 08:05:09"
// holds only if AsText pads each of them with a zero.
const QDateTime kStamp(QDate(2024, 3, 1), QTime(8, 5, 9));

// Marks every translated text with the language it was translated into.
class MarkingTranslation : public testing::Test
{
protected:
    void SetUp() override
    {
        SetLanguage(u"DE"_s);
        // Only a source that starts with "!!" counts as translated: "!!Hinweis" becomes
        // "FR:Hinweis" while FR is in force, and "Datei fehlt" comes back as it is. GetLanguage is
        // read at the moment of translation, so the mark shows the language in force then and not
        // the one set in SetUp.
        SetTextHook([](const QString &source, quint8) {
            if (!source.startsWith(u"!!"_s))
                return source;
            return GetLanguage() + u':' + source.mid(2);
        });
    }
    void TearDown() override
    {
        // The hook and the language are global and would otherwise carry over into the tests that
        // run after this one.
        SetTextHook({});
        SetLanguage(u"DE"_s);
    }

    // SetWithLines stamps an entry with the current time, which this object holds at kStamp for
    // the whole life of the fixture.
    zubtest::TManualNow clock { kStamp };
};

TEST_F(MarkingTranslation, AsText_KindTimeMessageAndDetails)
{
    struct Case {
        quint8 kind;
        QString message;
        QStringList details;
        QString language;
        QString expected;
    };
    // The message and each detail are followed by one space, so a text ends in a space even
    // without details, and "w" with "a" and "b" gives "w a b ". A kind without a name, be it
    // ekNone or the unknown 7, drops the whole bracket and not just the name in it.
    const Case cases[] = {
        { ekError, u"Datei fehlt"_s, {}, u"DE"_s,
            u"[DE:Fehler] 2024-03-01 08:05:09 | Datei fehlt "_s },
        { ekNone, u"Datei fehlt"_s, {}, u"DE"_s, u"2024-03-01 08:05:09 | Datei fehlt "_s },
        { 7, u"Datei fehlt"_s, {}, u"DE"_s, u"2024-03-01 08:05:09 | Datei fehlt "_s },
        { ekWarning, u"w"_s, { u"a"_s, u"b"_s }, u"FR"_s,
            u"[FR:Warnung] 2024-03-01 08:05:09 | w a b "_s },
        { ekInfo, u"!!Hinweis"_s, {}, u"FR"_s, u"[FR:Info] 2024-03-01 08:05:09 | FR:Hinweis "_s },
        // Without a language the message is English, the kind name in the
        // interface language.
        { ekError, u"!!Datei fehlt"_s, {}, QString(),
            u"[DE:Fehler] 2024-03-01 08:05:09 | EN:Datei fehlt "_s },
    };
    for (const Case &c : cases) {
        TQKError entry;
        entry.SetWithLines(c.message, &c.details, c.kind);
        EXPECT_EQ(entry.AsText(c.language), c.expected) << c.message.toStdString();
    }
}

TEST(ErrorCascade, AddPairs_OneLinePerPairOfTheShorterList)
{
    TQKErrorCascade list;
    const QStringList names { u"A"_s, u"B"_s, u"C"_s };
    const QStringList values { u"1"_s, u"2"_s };
    // The return value is the index of the new entry, 0 in an empty list. Three names meet two
    // values, so "C" finds no partner and gets no line.
    EXPECT_EQ(list.AddPairs(u"m"_s, &names, ekError, &values), 0);
    EXPECT_EQ(list.Items(0).Details, (QStringList { u" A : 1"_s, u" B : 2"_s }));
    // Each detail already starts with a space and DetailsText adds one after each, which gives the
    // two spaces between "1" and "B".
    EXPECT_EQ(list.Items(0).DetailsText(), u" A : 1  B : 2 "_s);

    // Without one of the lists, no details.
    list.AddPairs(u"m"_s, &names, ekError, nullptr);
    EXPECT_TRUE(list.Items(1).Details.isEmpty());
    // Here the names are the shorter list: "8" is dropped. The caller passes no kind, and the
    // entry becomes an ekError.
    list.AddErrorArrays(u"m"_s, { u"X"_s }, { u"9"_s, u"8"_s });
    EXPECT_EQ(list.Items(2).Details, QStringList { u" X : 9"_s });
    EXPECT_EQ(list.Items(2).Kind, ekError);
}

TEST(ErrorCascade, Counts_AddLines_CopiesAndIndexErrors)
{
    TQKErrorCascade list;
    list.AddError(u"e1"_s);
    list.AddWarning(u"w"_s);
    list.Add(u"n"_s, nullptr, ekNone);
    list.AddError(u"e2"_s);
    // The ekNone entry counts as neither error nor warning: of the four entries two are errors and
    // one is a warning.
    EXPECT_EQ(list.ErrorCount(), 2);
    EXPECT_EQ(list.WarningCount(), 1);
    EXPECT_TRUE(list.HasErrors());
    EXPECT_FALSE(list.HasKind(ekInfo));

    // Each line becomes an entry of its own, so the count goes from 4 to 6 and "i2" is at index 5.
    list.AddLines({ u"i1"_s, u"i2"_s }, ekInfo);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Items(5).Message, u"i2"_s);
    EXPECT_EQ(list.CountKind(ekInfo), 2);

    // Appending a list to itself doubles it once.
    list.AddCascade(&list);
    // Only the six entries present at the start are appended, 6 + 6 = 12. A loop that compared
    // with the growing count would never end.
    EXPECT_EQ(list.Count(), 12);
    // A null list is ignored and raises nothing.
    list.AddCascade(nullptr);
    EXPECT_EQ(list.Count(), 12);

    TQKErrorCascade copy;
    copy.AddError(u"old"_s);
    // Assign replaces the contents: "old" is gone and "e1" stands at index 0.
    copy.Assign(list);
    EXPECT_EQ(copy.Count(), 12);
    EXPECT_EQ(copy.Items(0).Message, u"e1"_s);
    // Assigning a list to itself must keep its entries; clearing the target before copying would
    // lose all twelve.
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 12);

    // The valid indexes are 0 to 11, so the count itself is already out of range.
    EXPECT_THROW(list.Items(12), QKException);
    EXPECT_THROW(list.Items(-1), QKException);
}

TEST(ErrorCascade, EntryClear_AndTime)
{
    zubtest::TManualNow clock(kStamp);
    TQKError entry;
    // A new entry has no time. It gets one when it is filled, and Clear takes it away again
    // instead of setting the current one.
    EXPECT_FALSE(entry.Time.isValid());
    const QStringList lines { u"d"_s };
    entry.SetWithLines(u"m"_s, &lines, ekWarning);
    EXPECT_EQ(entry.Time, kStamp);
    TQKError other;
    // The details are copied along with the entry, and the Clear of the source below comes only
    // after they have been compared.
    other.Assign(entry);
    EXPECT_EQ(other.Details, lines);
    entry.Clear();
    EXPECT_TRUE(entry.Message.isEmpty());
    EXPECT_EQ(entry.Kind, ekNone);
    EXPECT_TRUE(entry.Details.isEmpty());
    EXPECT_FALSE(entry.Time.isValid());
}

// A display that answers with a chosen button and records what it showed.
class RecordingDisplay : public IErrorCascadeDisplay
{
public:
    // The display is registered globally by address, so it must be withdrawn before the object
    // goes. A second display created meanwhile would take the place of the first.
    RecordingDisplay() { SetErrorCascadeDisplay(this); }
    ~RecordingDisplay() override { SetErrorCascadeDisplay(nullptr); }

    // The returned value decides what Show does next: after mrNo it calls ShowDetails, after mrOk
    // it does not.
    int MessageWithDetails(const QString &message, int messageKind) override
    {
        messages.append(message);
        kinds.append(messageKind);
        return answer;
    }
    void ShowDetails(const TQKErrorCascade &list, const QString &folder, const QString &fileName,
        const QString &caption) override
    {
        // The list is turned into text during the call, so the checks afterwards do not depend on
        // the list itself.
        detailLines = list.AsLines(u"DE"_s);
        details.append(folder + u'|' + fileName + u'|' + caption);
    }

    int answer = mrOk;
    QStringList messages;
    QList<int> kinds;
    QStringList details;
    QStringList detailLines;
};

TEST(ErrorCascadeShow, ExceptionText_AndDetailsOnlyOnTheDetailsAnswer)
{
    RecordingDisplay display;
    TQKErrorCascade list;
    list.AddError(u"Datei fehlt"_s);
    const QKException error(u"SQL kaputt"_s);

    // The text of the exception goes below the message after a CR LF, and the last argument
    // reaches the display unchanged as the message kind.
    list.Show(u"Import fehlgeschlagen"_s, &error, u"Titel"_s, u"import.log"_s, u"/tmp"_s, 1);
    EXPECT_EQ(display.messages, QStringList { u"Import fehlgeschlagen\r\nSQL kaputt"_s });
    EXPECT_EQ(display.kinds, QList<int> { 1 });
    EXPECT_TRUE(display.details.isEmpty()) << "OK opens nothing";

    display.answer = mrNo;
    list.Show(u"Import fehlgeschlagen"_s, nullptr, u"Titel"_s, u"import.log"_s, u"/tmp"_s, 0);
    EXPECT_EQ(display.messages.last(), u"Import fehlgeschlagen"_s);
    // Show takes caption, file name and folder in this order, while the display gets folder, file
    // name and caption.
    EXPECT_EQ(display.details, QStringList { u"/tmp|import.log|Titel"_s });
    ASSERT_EQ(display.detailLines.size(), 1);
    // No clock is set in this test, so the time in the line is the real one and only the end of
    // the text can be compared.
    EXPECT_TRUE(display.detailLines.first().endsWith(u"| Datei fehlt "_s));
}

TEST(ErrorCascadeShow, ShowErrorLines_EntriesOfTheKindAsErrorBox)
{
    RecordingDisplay display;
    display.answer = mrNo;
    ShowErrorLines(u"Fehler beim Laden"_s, { u"a"_s, u"b"_s }, ekWarning);
    // The kind passed in does not become the kind of the box: ekWarning goes in and the box still
    // gets 1.
    EXPECT_EQ(display.kinds, QList<int> { 1 });
    ASSERT_EQ(display.detailLines.size(), 2);
    EXPECT_TRUE(display.detailLines.at(1).endsWith(u"| b "_s));
}

TEST(GlobalErrorCascade, OneListForTheProgram)
{
    // The list is shared by the whole program and may hold entries of earlier tests; without this
    // Clear the count of 1 would not be certain.
    GlobalErrorCascade().Clear();
    GlobalErrorCascade().Add(u"SELECT 1"_s, nullptr, ekNone);
    EXPECT_EQ(GlobalErrorCascade().Count(), 1);
    GlobalErrorCascade().Clear();
}

TEST(AppEvents, UnassignedEventsAreNotCalled_QueriesKeepTheirAnswer)
{
    TZubAppEvents &events = ZubAppEvents();
    events.Clear();
    bool found = true;
    // Fire tells by its return value whether a handler was there. The answer itself travels
    // through the reference, so without a handler it keeps what the firing code put in.
    EXPECT_FALSE(
        TZubAppEvents::Fire(events.OnCanShowAssembly, nullptr, found, u"001"_s, u"ASSY"_s));
    EXPECT_TRUE(found) << "the firing code's own answer stays";

    QStringList calls;
    events.OnCanShowAssembly
        = [&calls](QObject *, bool &answer, const QString &version, const QString &assembly) {
              answer = false;
              calls.append(assembly + u'/' + version);
              answer = assembly == u"ASSY"_s;
          };
    // The answer is set to true again so that the false below can come only from the handler.
    found = true;
    EXPECT_TRUE(
        TZubAppEvents::Fire(events.OnCanShowAssembly, nullptr, found, u"001"_s, u"OTHER"_s));
    EXPECT_FALSE(found);
    // The version is passed before the assembly, and the handler writes them the other way round.
    EXPECT_EQ(calls, QStringList { u"OTHER/001"_s });

    // The handler holds a reference to the local list of calls, so it must be removed before the
    // test returns.
    events.Clear();
    EXPECT_FALSE(events.OnCanShowAssembly);
}

} // namespace
