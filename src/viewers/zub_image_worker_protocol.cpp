/*
 * Packs image worker requests into fixed-size records, unpacks them again, and builds and reads
 * the frames that carry them. The encoder starts from an all-zero record and writes each field at
 * its offset, so terminators and unused fields need no writing. The decoder reads the same
 * offsets, checking size and kind first. From the field after the kind on, the two kinds of
 * request use the same bytes for different fields, so both directions branch on the kind before
 * touching them.
 */
#include "viewers/zub_image_worker_protocol.h"

#include "foundation/containers/zub_null_based_string.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QLocalSocket>
#include <QtEndian>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// Offsets of the hotspot request.
constexpr int OffReply = 0;
// Each offset is the one before plus that field's size: 4 + 2002 = 2006, 2006 + 2002 = 4008, 4008
// + 4 = 4012, up to 32030 + 4 = 32034, the record size. Resizing one field moves all the later
// ones.
constexpr int OffVersions = 4;
constexpr int OffDrawing = 2006;
constexpr int OffKind = 4008;
constexpr int OffSection = 4012;
constexpr int OffKey = 6014;
constexpr int OffRegEx = 8016;
constexpr int OffRegExGroup = 10018;
constexpr int OffImportLevel = 10022;
constexpr int OffTarget = 10026;
constexpr int OffParams = 12028;
constexpr int OffTopLevel = 32030;
// Offsets of the picture request.
constexpr int OffPictureTarget = 4012;
constexpr int OffWidth = 6014;
constexpr int OffHeight = 6018;
constexpr int OffOption = 6022;

void PutInt(QByteArray &record, int offset, qint32 value)
{
    // Offsets such as 6014 are not multiples of four; the Qt endian functions take unaligned
    // addresses, a plain qint32 pointer would not do.
    qToLittleEndian<qint32>(value, record.data() + offset);
}

qint32 GetInt(const QByteArray &record, int offset)
{
    return qFromLittleEndian<qint32>(record.constData() + offset);
}

void PutText(QByteArray &record, int offset, const QString &text)
{
    // No terminator is written here: a text of at most 1000 characters leaves the last of the
    // field's 1001 units at the zero the record was filled with.
    if (text.size() > ImageWorker::MaxTextLength)
        throw QKException(TranslateW(u"!!Text zu lang für den Bildauftrag: "_s) + text.left(80));
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), record.data() + offset + 2 * i);
}

// The characters up to the first zero, at most the field's length.
QString GetText(const QByteArray &record, int offset, int fieldSize)
{
    QString text;
    // A field without any zero stops at its own end with 1001 characters instead of running into
    // the next field.
    for (int i = 0; i + 1 < fieldSize; i += 2) {
        const quint16 unit = qFromLittleEndian<quint16>(record.constData() + offset + i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace

namespace ImageWorker
{

QString WorkerFileName()
{
    return u"ZQ_ExtImageWorker"_s;
}

bool IsValidWorkerId(const QString &id)
{
    // WorkerSocketName puts the identifier into a path unchanged; the characters admitted here
    // include no separator and no dot.
    if (id.size() != 32)
        return false;
    for (const QChar c : id) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

QString WorkerSocketName(const QString &id)
{
    return InstanceObjectPath(u"imageworker-"_s + id, u".sock"_s);
}

} // namespace ImageWorker

QByteArray EncodeImageWorkerRequest(const TImageWorkerRequest &request)
{
    QByteArray record(ImageWorker::RecordSize, '\0');
    PutInt(record, OffReply, qint32(request.ReplyWord));
    PutText(record, OffVersions, request.ViewerVersions);
    PutText(record, OffDrawing, request.DrawingFile);
    PutInt(record, OffKind, qint32(request.Kind));
    // The picture target lies where a hotspot request has its section, and the width where the key
    // starts, so this branch must return before the hotspot fields are written.
    if (request.Kind == TImageWorkerRequestKind::Picture) {
        PutText(record, OffPictureTarget, request.TargetFile);
        PutInt(record, OffWidth, request.Width);
        PutInt(record, OffHeight, request.Height);
        qToLittleEndian<qint16>(request.Option ? -1 : 0, record.data() + OffOption);
        return record;
    }
    PutText(record, OffSection, request.LinkSource.Section);
    PutText(record, OffKey, request.LinkSource.Key);
    PutText(record, OffRegEx, request.LinkSource.RegExValue);
    PutInt(record, OffRegExGroup, request.LinkSource.RegExGroup);
    PutInt(record, OffImportLevel, request.LinkSource.ImportLevel);
    PutText(record, OffTarget, request.TargetFile);
    PutInt(record, OffTopLevel, request.LinkSource.LinkTopLevel ? 1 : 0);

    // Key, value, key, value as a NullBasedString: "s", the characters and a
    // zero per item, one more zero at the end.
    QString params;
    for (qsizetype i = 0; i < request.Params.Count(); ++i) {
        QString key;
        QString value;
        request.Params.GetPair(i, key, value);
        for (const QString &item : { key, value }) {
            // A zero inside an item would end it early when read back, and the rest would be taken
            // for further list content.
            if (item.contains(QChar(0)))
                throw QKException(TranslateW(u"!!Ungültiger Parameter für den Bildauftrag: "_s) + key);
            // The pair A, 1 becomes s A 0 s 1 0, and the closing zero makes seven units. The
            // leading "s" keeps an empty value (s 0) apart from the end of the list.
            params += u's' + item + QChar(0);
        }
    }
    params += QChar(0);
    if (params.size() * 2 > ImageWorker::ParamsFieldSize)
        throw QKException(TranslateW(u"!!Parameter zu lang für den Bildauftrag"_s));
    for (qsizetype i = 0; i < params.size(); ++i)
        qToLittleEndian<quint16>(params.at(i).unicode(), record.data() + OffParams + 2 * i);
    return record;
}

std::optional<TImageWorkerRequest> DecodeImageWorkerRequest(const QByteArray &record)
{
    // With the exact size established, the fixed offsets below all lie inside the record and need
    // no checks of their own.
    if (record.size() != ImageWorker::RecordSize)
        return std::nullopt;
    TImageWorkerRequest request;
    request.ReplyWord = quint32(GetInt(record, OffReply));
    request.ViewerVersions = GetText(record, OffVersions, ImageWorker::TextFieldSize);
    request.DrawingFile = GetText(record, OffDrawing, ImageWorker::TextFieldSize);
    const qint32 kind = GetInt(record, OffKind);
    if (kind == int(TImageWorkerRequestKind::Picture)) {
        request.Kind = TImageWorkerRequestKind::Picture;
        request.TargetFile = GetText(record, OffPictureTarget, ImageWorker::TextFieldSize);
        request.Width = GetInt(record, OffWidth);
        request.Height = GetInt(record, OffHeight);
        request.Option = qFromLittleEndian<qint16>(record.constData() + OffOption) != 0;
        return request;
    }
    if (kind != int(TImageWorkerRequestKind::Hotspots))
        return std::nullopt;
    request.LinkSource.Section = GetText(record, OffSection, ImageWorker::TextFieldSize);
    request.LinkSource.Key = GetText(record, OffKey, ImageWorker::TextFieldSize);
    request.LinkSource.RegExValue = GetText(record, OffRegEx, ImageWorker::TextFieldSize);
    request.LinkSource.RegExGroup = GetInt(record, OffRegExGroup);
    request.LinkSource.ImportLevel = GetInt(record, OffImportLevel);
    request.TargetFile = GetText(record, OffTarget, ImageWorker::TextFieldSize);
    request.LinkSource.LinkTopLevel = GetInt(record, OffTopLevel) != 0;

    // The parameter list: items until the empty one (or the field's end).
    QStringList items;
    const char16_t *params = reinterpret_cast<const char16_t *>(record.constData() + OffParams);
    // Two units more than the field holds: they stay zero, so the list has an end even when the
    // field is filled to its last unit. The copy also brings the units into the machine's byte
    // order.
    std::vector<char16_t> units(ImageWorker::ParamsFieldSize / 2 + 2, 0);
    for (int i = 0; i < ImageWorker::ParamsFieldSize / 2; ++i)
        units[size_t(i)] = qFromLittleEndian<quint16>(params + i);
    try {
        NullBasedStringToList(units.data(), items, qsizetype(units.size()));
    } catch (const QKException &) {
        // A malformed list gives the same empty result as a wrong size or kind, so callers have
        // one failure to handle.
        return std::nullopt;
    }
    // Items are taken in pairs; a last key without a value is dropped.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        request.Params.SetValue(items.at(i), items.at(i + 1));
    return request;
}

TLocalFrame RequestFrame(const TImageWorkerRequest &request)
{
    // The QKException of the encoder passes through, so no frame exists for a request that does
    // not fit.
    return TLocalFrame { ImageWorker::MsgRequest, ImageWorker::DataWord,
        EncodeImageWorkerRequest(request) };
}

TLocalFrame AnswerFrame(quint32 message, int state, qint64 value)
{
    TLocalFrame frame { message, quint32(state), QByteArray() };
    if (message == ImageWorker::MsgPictureAnswer) {
        frame.payload.resize(8);
        qToLittleEndian<qint64>(value, frame.payload.data());
    }
    return frame;
}

qint64 AnswerValueOf(const TLocalFrame &frame)
{
    // Frames without a value, such as a hotspot answer with its empty payload, end here.
    if (frame.payload.size() != 8)
        return 0;
    return qFromLittleEndian<qint64>(frame.payload.constData());
}

bool CheckWorkerPeer(const QLocalSocket &socket, qint64 *processId)
{
    const std::optional<TLocalPeer> peer = LocalPeerCredentials(socket.socketDescriptor());
    // Unknown credentials count as a foreign peer. The process id is written only after the user
    // matched, so on false the caller's variable keeps its old value.
    if (!peer || peer->uid != ::geteuid())
        return false;
    if (processId)
        *processId = peer->pid;
    return true;
}
