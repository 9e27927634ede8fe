#pragma once

// What the program and its image worker say to each other. The worker is a
// program of its own (ZQ_ExtImageWorker in the program folder) that opens a
// drawing in its own process and writes the drawing's hotspots or a picture
// of it into a file the program names.
//
// The program starts the worker with one argument, an identifier of 32
// hexadecimal characters. The worker listens on a local socket named from
// the identifier in the program's private runtime folder (user-only access);
// the program connects to it, and each side checks that the other runs under
// the same user (the program also that it is the process it started). The
// messages are frames of the local channel (kind, word, payload):
//
// Program to worker:
//   request  kind 0x4A, word 0x11111111, payload the request record of 32034
//            bytes (layout below);
//   close    kind 0x10: the worker ends (it also ends when the program goes).
// Worker to program:
//   reply    kind 0, word the first state: 2 accepted and working, any other
//            value final;
//   0x470    word the final state (1 done, anything else failed);
//   0x471    word the final state, payload the answer value as 64-bit
//            little-endian (the size of the picture written).
//
// Request record, little-endian and packed; every text is UTF-16,
// zero-terminated, in a field of 2002 bytes (at most 1000 characters).
// Hotspot request: 0 reply word, 4 viewer versions, 2006 drawing file,
// 4008 kind 0, 4012 section, 6014 key, 8016 regular expression, 10018 its
// group, 10022 import level, 10026 target file, 12028 parameters (20002
// bytes: key, value, key, value as a NullBasedString, zero-filled), 32030
// link top level (1 or 0). Picture request: 0, 4, 2006 as above, 4008 kind 1,
// 4012 target file, 6014 width, 6018 height, 6022 option (16-bit, -1 or 0).

#include "foundation/containers/zub_maps.h"
#include "platform/zub_local_channel.h"
#include "viewers/zub_link_source.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QLocalSocket;

namespace ImageWorker
{
inline constexpr int RecordSize = 32034;
inline constexpr int TextFieldSize = 2002;
inline constexpr int ParamsFieldSize = 20002;
inline constexpr int MaxTextLength = TextFieldSize / 2 - 1;
inline constexpr quint32 DataWord = 0x11111111;

inline constexpr quint32 MsgReply = 0;
inline constexpr quint32 MsgClose = 0x10;
inline constexpr quint32 MsgRequest = 0x4A;
inline constexpr quint32 MsgHotspotAnswer = 0x470;
inline constexpr quint32 MsgPictureAnswer = 0x471;

// Answer states.
inline constexpr int StateFailed = 0;
inline constexpr int StateDone = 1;
inline constexpr int StateAccepted = 2;

// The program file name of the worker.
QString WorkerFileName();
// An identifier is 32 hexadecimal characters (a worker refuses any other).
bool IsValidWorkerId(const QString &id);
// The socket path of the worker with the identifier, in the user's runtime
// folder; empty when there is no usable runtime folder.
QString WorkerSocketName(const QString &id);
} // namespace ImageWorker

enum class TImageWorkerRequestKind { Hotspots = 0, Picture = 1 };

struct TImageWorkerRequest {
    TImageWorkerRequestKind Kind = TImageWorkerRequestKind::Hotspots;
    quint32 ReplyWord = 0;
    QString ViewerVersions;
    QString DrawingFile;
    TLinkSource LinkSource;
    QString TargetFile;
    TMapStrToStr Params { false };
    qint32 Width = 0;
    qint32 Height = 0;
    bool Option = false;
};

// The record of the request. Raises QKException when a text is longer than
// 1000 characters or the parameters do not fit their field: a cut file name
// or parameter list would name something else.
QByteArray EncodeImageWorkerRequest(const TImageWorkerRequest &request);
// The request of a record; nothing for a record of the wrong size or kind.
std::optional<TImageWorkerRequest> DecodeImageWorkerRequest(const QByteArray &record);

// The frame of a request message around the record.
TLocalFrame RequestFrame(const TImageWorkerRequest &request);
// A frame of a reply or an answer; the value travels only with 0x471.
TLocalFrame AnswerFrame(quint32 message, int state, qint64 value = 0);
// The value of a 0x471 frame (0 when it carries none).
qint64 AnswerValueOf(const TLocalFrame &frame);

// The peer runs under this process's user; processId receives its process id.
bool CheckWorkerPeer(const QLocalSocket &socket, qint64 *processId = nullptr);
