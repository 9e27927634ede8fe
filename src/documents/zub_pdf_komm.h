#pragma once

// The program's end of the conversation with a PDF reader plug-in: the
// plug-in finds the running viewer by a fixed name and sends request
// records; each is answered with a record of the same layout.
//
// A record has 8,200 bytes; all texts are 8-bit (Windows-1252) and
// zero-terminated:
//   0    4    size of the record, always 8200 (little-endian)
//   4    4    the sender's handle (here: its process id)
//   8    256  word: "ANFRAGE"/"ANFRAGEW" (request), "ANTWORT"/"ANTWORTW" (answer)
//   264  256  command: "TESTZUB" or "STLINKCALLBACK"
//   520  256  parameter i (i = 0 ... 29) at 520 + 256 * i
//
// Between processes the records travel on a local socket with a fixed name
// in the user's private runtime folder (only this user may connect), one
// record per frame of the program's local channel: the frame's kind is the
// data identifier 0x1B177, its word the sender's handle.
//
// No PDF reader on Linux has a plug-in that speaks this protocol: the channel
// is there for one, and for tools that test the viewer's presence.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class TLocalChannelServer;
struct TLocalFrame;
struct TLocalPeer;

inline constexpr int kPdfRecordSize = 8200;
inline constexpr quint32 kPdfCopyDataId = 0x1B177;
inline constexpr int kPdfRecordParamCount = 30;

// The rendezvous name the plug-in looks for.
QString PdfKommChannelName();
// The socket path for that name.
QString PdfKommSocketPath();

// 8,200 zero bytes with the size field set.
void ClearPdfRecord(QByteArray &record);
// Parameter index (0 ... 29): at most 256 characters up to the first zero;
// empty for an index out of range.
QString GetPdfRecordParam(const QByteArray &record, int index);
void SetPdfRecordParam(QByteArray &record, int index, const QString &value);
QString GetPdfRecordWord(const QByteArray &record);
void SetPdfRecordWord(QByteArray &record, const QString &word);
QString GetPdfRecordCommand(const QByteArray &record);
void SetPdfRecordCommand(QByteArray &record, const QString &command);
quint32 GetPdfRecordSizeField(const QByteArray &record);
quint32 GetPdfRecordSender(const QByteArray &record);

class TQKAcrobatApp;

// The listening end: hands every well-formed record to the object.
class TQKPdfKommHelperWindow : public QObject
{
    Q_OBJECT
public:
    explicit TQKPdfKommHelperWindow(TQKAcrobatApp *owner);
    ~TQKPdfKommHelperWindow() override;

    // Listens on the fixed name; false (with the reason in ErrorString)
    // when that is not possible.
    bool Listen(const QString &socketPath);
    QString ErrorString() const;
    QString Caption() const;

private:
    std::optional<TLocalFrame> OnFrame(const TLocalFrame &frame, const TLocalPeer &peer);

    TQKAcrobatApp *m_owner;
    TLocalChannelServer *m_server;
};

class TQKAcrobatApp : public QObject
{
    Q_OBJECT
public:
    // Arguments: handled (false at first), first number, second number, 0.
    using TLinkCallback = std::function<void(bool &handled, int first, int second, int third)>;

    explicit TQKAcrobatApp(QObject *parent = nullptr);
    ~TQKAcrobatApp() override;

    void SetLinkCallback(TLinkCallback callback) { m_linkCallback = std::move(callback); }
    TQKPdfKommHelperWindow *HelperWindow() const { return m_window; }
    // This process's handle in the records.
    quint32 Handle() const;

    // A record that arrived (already checked for its identifier and size):
    // a request is answered (the answer returned), an answer is kept.
    std::optional<QByteArray> ReceiveRecord(const QByteArray &record);
    // The answer record to a request, or nullopt when the command gets none.
    std::optional<QByteArray> HandleRequest(const QByteArray &request, bool wide);

    // Sends a request to the plug-in listening on socketPath and waits for
    // its answer (timeoutMs); true when an answer came, which then replaces
    // the record.
    bool SendRecord(const QString &socketPath, QByteArray &record, bool wide, int timeoutMs = 5000);
    // Turns the record into an answer (word, size, our handle).
    void MakeAnswer(QByteArray &record, bool wide) const;

    const QByteArray &AnswerBuffer() const { return m_answer; }

Q_SIGNALS:
    // A link command for the main window's queue; the request handling does
    // not raise it.
    void OnZubLinkCommando(const QString &commando);

private:
    QByteArray m_answer;
    TLinkCallback m_linkCallback;
    TQKPdfKommHelperWindow *m_window;
};

// The object of the process, created (and listening) on first use. The main
// window calls it during start-up and connects OnZubLinkCommando.
TQKAcrobatApp *GetAcrobatApp();
