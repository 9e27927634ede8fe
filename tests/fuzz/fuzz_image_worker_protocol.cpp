// Fuzz target: what reaches the image worker: the frames of the local
// channel, read in pieces as they arrive, and the request record they carry.

#include "zub_fuzz_support.h"

#include "platform/zub_local_channel.h"
#include "viewers/zub_image_worker_protocol.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // the bytes as frames, in two pieces
    TLocalFrameReader reader;
    reader.Append(bytes.left(bytes.size() / 2));
    while (const auto frame = reader.Next())
        DecodeImageWorkerRequest(frame->payload);
    reader.Append(bytes.mid(bytes.size() / 2));
    while (const auto frame = reader.Next())
        DecodeImageWorkerRequest(frame->payload);
    // and as a request record of its own
    DecodeImageWorkerRequest(bytes);
    return 0;
}
