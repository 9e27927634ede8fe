#include "documents/zub_pdf_komm.h"

#include "documents/documents_logging.h"
#include "foundation/core/zub_codepage.h"
#include "platform/zub_local_channel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QtEndian>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kWordOffset = 8;
constexpr int kCommandOffset = 264;
constexpr int kParamOffset = 520;
constexpr int kFieldSize = 256;

QString ReadField(const QByteArray &record, int offset)
{
    if (record.size() < offset + kFieldSize)
        return QString();
    const QByteArrayView field(record.constData() + offset, kFieldSize);
    const qsizetype end = field.indexOf('\0');
    return AnsiToWide(end < 0 ? field : field.first(end));
}

// The text and its terminating zero; longer texts are cut to fit.
void WriteField(QByteArray &record, int offset, const QString &value)
{
    if (record.size() < offset + kFieldSize)
        return;
    QByteArray bytes = WideToAnsi(value).left(kFieldSize - 1);
    char *field = record.data() + offset;
    std::fill(field, field + kFieldSize, '\0');
    std::copy(bytes.cbegin(), bytes.cend(), field);
}

quint32 ReadLe32(const QByteArray &record, int offset)
{
    if (record.size() < offset + 4)
        return 0;
    return qFromLittleEndian<quint32>(record.constData() + offset);
}

void WriteLe32(QByteArray &record, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, record.data() + offset);
}

} // namespace

QString PdfKommChannelName()
{
    return u"VANDREL Kommunikationsfenster für Zub #1234567Tamo VelkristNEW"_s;
}

QString PdfKommSocketPath()
{
    return InstanceObjectPath(PdfKommChannelName(), u".sock"_s);
}

void ClearPdfRecord(QByteArray &record)
{
    record.fill('\0', kPdfRecordSize);
    WriteLe32(record, 0, kPdfRecordSize);
}

QString GetPdfRecordParam(const QByteArray &record, int index)
{
    if (index < 0 || index >= kPdfRecordParamCount)
        return QString();
    return ReadField(record, kParamOffset + kFieldSize * index);
}

void SetPdfRecordParam(QByteArray &record, int index, const QString &value)
{
    if (index >= 0 && index < kPdfRecordParamCount)
        WriteField(record, kParamOffset + kFieldSize * index, value);
}

QString GetPdfRecordWord(const QByteArray &record)
{
    return ReadField(record, kWordOffset);
}

void SetPdfRecordWord(QByteArray &record, const QString &word)
{
    WriteField(record, kWordOffset, word);
}

QString GetPdfRecordCommand(const QByteArray &record)
{
    return ReadField(record, kCommandOffset);
}

void SetPdfRecordCommand(QByteArray &record, const QString &command)
{
    WriteField(record, kCommandOffset, command);
}

quint32 GetPdfRecordSizeField(const QByteArray &record)
{
    return ReadLe32(record, 0);
}

quint32 GetPdfRecordSender(const QByteArray &record)
{
    return ReadLe32(record, 4);
}

// --- TQKPdfKommHelperWindow --------------------------------------------------

TQKPdfKommHelperWindow::TQKPdfKommHelperWindow(TQKAcrobatApp *owner)
    : QObject(owner)
    , m_owner(owner)
    , m_server(new TLocalChannelServer(this))
{
    m_server->SetFrameHandler(
        [this](const TLocalFrame &frame, const TLocalPeer &peer) { return OnFrame(frame, peer); });
}

TQKPdfKommHelperWindow::~TQKPdfKommHelperWindow() = default;

bool TQKPdfKommHelperWindow::Listen(const QString &socketPath)
{
    return m_server->Listen(socketPath);
}

QString TQKPdfKommHelperWindow::ErrorString() const
{
    return m_server->ErrorString();
}

QString TQKPdfKommHelperWindow::Caption() const
{
    return PdfKommChannelName();
}

std::optional<TLocalFrame> TQKPdfKommHelperWindow::OnFrame(
    const TLocalFrame &frame, const TLocalPeer & /*peer*/)
{
    if (frame.kind != kPdfCopyDataId || frame.payload.size() != kPdfRecordSize)
        return std::nullopt;
    const std::optional<QByteArray> answer = m_owner->ReceiveRecord(frame.payload);
    if (!answer)
        return std::nullopt;
    TLocalFrame reply;
    reply.kind = kPdfCopyDataId;
    reply.word = m_owner->Handle();
    reply.payload = *answer;
    return reply;
}

// --- TQKAcrobatApp -----------------------------------------------------------

TQKAcrobatApp::TQKAcrobatApp(QObject *parent)
    : QObject(parent)
    , m_window(new TQKPdfKommHelperWindow(this))
{
}

TQKAcrobatApp::~TQKAcrobatApp() = default;

quint32 TQKAcrobatApp::Handle() const
{
    return quint32(::getpid());
}

std::optional<QByteArray> TQKAcrobatApp::ReceiveRecord(const QByteArray &record)
{
    if (record.size() != kPdfRecordSize || GetPdfRecordSizeField(record) != quint32(kPdfRecordSize))
        return std::nullopt;
    const QString word = GetPdfRecordWord(record);
    if (word == u"ANFRAGE"_s || word == u"ANFRAGEW"_s)
        return HandleRequest(record, word == u"ANFRAGEW"_s);
    m_answer = record;
    return std::nullopt;
}

std::optional<QByteArray> TQKAcrobatApp::HandleRequest(const QByteArray &request, bool wide)
{
    const QString command = GetPdfRecordCommand(request);
    QByteArray answer = request;
    if (command == u"TESTZUB"_s) {
        MakeAnswer(answer, wide);
        return answer;
    }
    if (command != u"STLINKCALLBACK"_s)
        return std::nullopt;
    if (m_linkCallback) {
        bool firstOk = false;
        bool secondOk = false;
        const int first = GetPdfRecordParam(request, 0).trimmed().toInt(&firstOk);
        const int second = GetPdfRecordParam(request, 1).trimmed().toInt(&secondOk);
        if (firstOk && secondOk) {
            bool handled = false;
            try {
                m_linkCallback(handled, first, second, 0);
            } catch (const std::exception &e) {
                qCDebug(lcDocuments) << "link callback of the PDF reader failed:" << e.what();
                handled = false;
            }
            if (handled)
                SetPdfRecordParam(answer, 2, u"1"_s);
        }
    }
    MakeAnswer(answer, wide);
    return answer;
}

void TQKAcrobatApp::MakeAnswer(QByteArray &record, bool wide) const
{
    SetPdfRecordWord(record, wide ? u"ANTWORTW"_s : u"ANTWORT"_s);
    WriteLe32(record, 0, kPdfRecordSize);
    WriteLe32(record, 4, Handle());
}

bool TQKAcrobatApp::SendRecord(
    const QString &socketPath, QByteArray &record, bool wide, int timeoutMs)
{
    if (record.size() != kPdfRecordSize)
        return false;
    SetPdfRecordWord(record, wide ? u"ANFRAGEW"_s : u"ANFRAGE"_s);
    WriteLe32(record, 0, kPdfRecordSize);
    WriteLe32(record, 4, Handle());
    m_answer.clear();
    TLocalChannelClient client;
    if (!client.Connect(socketPath, timeoutMs))
        return false;
    TLocalFrame frame;
    frame.kind = kPdfCopyDataId;
    frame.word = Handle();
    frame.payload = record;
    if (!client.Send(frame, timeoutMs))
        return false;
    const std::optional<TLocalFrame> reply = client.Receive(timeoutMs);
    if (!reply || reply->kind != kPdfCopyDataId || reply->payload.size() != kPdfRecordSize)
        return false;
    m_answer = reply->payload;
    const QString word = GetPdfRecordWord(m_answer);
    if (word != u"ANTWORT"_s && word != u"ANTWORTW"_s)
        return false;
    record = m_answer;
    return true;
}

TQKAcrobatApp *GetAcrobatApp()
{
    // Owned by the application object; made again should a test end that.
    static QPointer<TQKAcrobatApp> app;
    if (!app) {
        app = new TQKAcrobatApp(QCoreApplication::instance());
        const QString path = PdfKommSocketPath();
        // Another running viewer of this user keeps the channel.
        TLocalChannelClient other;
        if (QFileInfo::exists(path) && other.Connect(path, 1000)) {
            qCDebug(lcDocuments) << "the PDF reader channel belongs to another viewer";
            return app;
        }
        if (!app->HelperWindow()->Listen(path))
            qCDebug(lcDocuments) << "PDF reader channel not available:"
                                 << app->HelperWindow()->ErrorString();
    }
    return app;
}

#include "moc_zub_pdf_komm.cpp"
