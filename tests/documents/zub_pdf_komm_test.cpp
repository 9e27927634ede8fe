// The PDF reader plug-in's conversation over the local socket: records
// sent by a client in another thread, as the plug-in would send them.

#include "documents/zub_pdf_komm.h"

#include "platform/zub_local_channel.h"

#include "support/zub_test_support.h"

#include <QEventLoop>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace
{

QByteArray KommRequest(const QString &word, const QString &command)
{
    QByteArray record;
    ClearPdfRecord(record);
    SetPdfRecordWord(record, word);
    SetPdfRecordCommand(record, command);
    qToLittleEndian<quint32>(4711, record.data() + 4);
    return record;
}

TLocalFrame Frame(const QByteArray &record)
{
    TLocalFrame frame;
    frame.kind = kPdfCopyDataId;
    frame.word = 4711;
    frame.payload = record;
    return frame;
}

// Sends the frames on one connection from a client thread while this thread
// serves the channel, and returns the first answer (nullopt when none came).
std::optional<TLocalFrame> Exchange(const QString &socketPath, const QList<TLocalFrame> &frames)
{
    std::optional<TLocalFrame> answer;
    QEventLoop loop;
    std::thread client([&] {
        TLocalChannelClient channel;
        bool sent = channel.Connect(socketPath, 30000);
        for (const TLocalFrame &frame : frames)
            sent = sent && channel.Send(frame, 30000);
        if (sent)
            answer = channel.Receive(30000);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    client.join();
    return answer;
}

std::optional<QByteArray> Send(const QString &socketPath, const QByteArray &record)
{
    const std::optional<TLocalFrame> reply = Exchange(socketPath, { Frame(record) });
    if (!reply)
        return std::nullopt;
    return reply->payload;
}

// Whether the record is answered: a presence test sent right behind it on
// the same connection must bring the first answer otherwise.
bool IsAnswered(const QString &socketPath, const QByteArray &record)
{
    QByteArray probe = KommRequest(u"ANFRAGE"_s, u"TESTZUB"_s);
    SetPdfRecordParam(probe, 0, u"probe"_s);
    const std::optional<TLocalFrame> reply = Exchange(socketPath, { Frame(record), Frame(probe) });
    EXPECT_TRUE(reply);
    return reply && GetPdfRecordParam(reply->payload, 0) != u"probe"_s;
}

class PdfKomm : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_NE(GetAcrobatApp(), nullptr); }
    QString Socket() const { return PdfKommSocketPath(); }
};

} // namespace

TEST(PdfRecord, ParametersAreZeroTerminatedAndCutAt256)
{
    QByteArray record;
    ClearPdfRecord(record);
    ASSERT_EQ(record.size(), kPdfRecordSize);
    EXPECT_EQ(GetPdfRecordSizeField(record), 8200u);
    SetPdfRecordParam(record, 0, u"Größe"_s);
    SetPdfRecordParam(record, 29, QString(300, u'x'));
    EXPECT_EQ(GetPdfRecordParam(record, 0), u"Größe"_s);
    EXPECT_EQ(GetPdfRecordParam(record, 29), QString(255, u'x'));
    EXPECT_EQ(quint8(record.at(520 + 2)), 0xF6); // 8-bit Windows-1252 text
    EXPECT_EQ(GetPdfRecordParam(record, 30), QString());
    // A parameter filling its field without a zero is read to its end.
    std::fill(record.data() + 520 + 256, record.data() + 520 + 512, 'y');
    EXPECT_EQ(GetPdfRecordParam(record, 1), QString(256, u'y'));
}

TEST_F(PdfKomm, TestZub_IsAnsweredInTheRequestsForm_OtherwiseUnchanged)
{
    for (const QString &word : { u"ANFRAGEW"_s, u"ANFRAGE"_s }) {
        QByteArray request = KommRequest(word, u"TESTZUB"_s);
        SetPdfRecordParam(request, 3, u"keep"_s);
        const std::optional<QByteArray> answer = Send(Socket(), request);
        ASSERT_TRUE(answer) << word.toStdString();
        EXPECT_EQ(GetPdfRecordWord(*answer), word == u"ANFRAGEW"_s ? u"ANTWORTW"_s : u"ANTWORT"_s);
        // Only the word and the sender's handle change.
        QByteArray expected = request;
        SetPdfRecordWord(expected, GetPdfRecordWord(*answer));
        qToLittleEndian<quint32>(GetAcrobatApp()->Handle(), expected.data() + 4);
        EXPECT_EQ(*answer, expected);
    }
}

TEST_F(PdfKomm, LinkCallback_WithoutHandlerParametersStay_WithHandlerParameterTwoIsSet)
{
    QByteArray request = KommRequest(u"ANFRAGE"_s, u"STLINKCALLBACK"_s);
    SetPdfRecordParam(request, 0, u"12"_s);
    SetPdfRecordParam(request, 1, u"34"_s);
    std::optional<QByteArray> answer = Send(Socket(), request);
    ASSERT_TRUE(answer);
    EXPECT_EQ(GetPdfRecordParam(*answer, 2), QString());

    int seen[3] = { 0, 0, -1 };
    GetAcrobatApp()->SetLinkCallback([&](bool &handled, int a, int b, int c) {
        seen[0] = a;
        seen[1] = b;
        seen[2] = c;
        handled = true;
    });
    answer = Send(Socket(), request);
    GetAcrobatApp()->SetLinkCallback({});
    ASSERT_TRUE(answer);
    EXPECT_EQ(GetPdfRecordParam(*answer, 2), u"1"_s);
    EXPECT_EQ(seen[0], 12);
    EXPECT_EQ(seen[1], 34);
    EXPECT_EQ(seen[2], 0);
}

TEST_F(PdfKomm, BadSizeField_UnknownCommandAndAnswers_GetNoAnswer)
{
    QByteArray badSize = KommRequest(u"ANFRAGE"_s, u"TESTZUB"_s);
    qToLittleEndian<quint32>(8199, badSize.data());
    EXPECT_FALSE(IsAnswered(Socket(), badSize));
    EXPECT_FALSE(IsAnswered(Socket(), KommRequest(u"ANFRAGE"_s, u"DELETEALL"_s)));
    EXPECT_FALSE(IsAnswered(Socket(), KommRequest(u"ANFRAGE"_s, u"TESTZUB"_s).left(8000)));

    // An answer record is kept, not answered.
    QByteArray answer = KommRequest(u"ANTWORT"_s, u"TESTZUB"_s);
    SetPdfRecordParam(answer, 0, u"stored"_s);
    EXPECT_FALSE(IsAnswered(Socket(), answer));
    EXPECT_EQ(GetPdfRecordParam(GetAcrobatApp()->AnswerBuffer(), 0), u"stored"_s);

    // The channel still answers afterwards.
    EXPECT_TRUE(Send(Socket(), KommRequest(u"ANFRAGE"_s, u"TESTZUB"_s)));
}
