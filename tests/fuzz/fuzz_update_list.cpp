// Fuzz target: an update source's list update.txt with its signed list
// update.manifest, as the update code reads and checks them before any row is
// shown. The input is the list, the line "=== update.manifest ===", then the
// manifest. Its last byte even, the manifest's lines up to its signature are
// signed afresh with the target's key, so that every input reaches the rows;
// odd, the signature stays as given. A list that verifies names nothing but
// plain names inside its folder, and every row carries its signed hash.

#include "zub_fuzz_seeds.h"
#include "zub_fuzz_support.h"

#include "foundation/archive/zub_signature.h"
#include "foundation/core/zub_exception.h"
#include "update/zub_update_list.h"
#include "update/zub_update_signing.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace
{

const QByteArray Separator = "\n=== update.manifest ===\n";

const QByteArray &FuzzKey()
{
    static const QByteArray key(32, '\x5a');
    return key;
}

void WriteFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        zubfuzz::Fault("the scratch file cannot be written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zubfuzz::StartApplication();
    static QTemporaryDir folder;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf(Separator);
    const QByteArray list = split < 0 ? input : input.left(split);
    QByteArray manifest = split < 0 ? QByteArray() : input.mid(split + Separator.size());
    if (!input.isEmpty() && (uchar(input.back()) & 1) == 0) {
        const qsizetype signature = manifest.lastIndexOf("\nsig\t");
        if (signature >= 0)
            manifest.truncate(signature + 1);
        else if (!manifest.isEmpty() && !manifest.endsWith('\n'))
            manifest += '\n';
        manifest += "sig\t" + SignDetached(manifest, FuzzKey()).toHex() + '\n';
    }
    WriteFile(folder.filePath(u"update.txt"_s), list);
    WriteFile(folder.filePath(u"update.manifest"_s), manifest);

    TZubUpdates updates;
    updates.Folder = folder.path();
    try {
        updates.Load();
    } catch (const QKException &) {
        return 0; // a date that is no calendar date
    }
    QString error;
    if (!VerifyUpdateList(updates, { Ed25519PublicKeyOf(FuzzKey()) }, &error)) {
        if (error.isEmpty())
            zubfuzz::Fault("a refused list without a reason");
        return 0;
    }
    for (int i = 0; i < updates.Count(); ++i) {
        TZubUpdateItem &item = updates.Items(i);
        if (!IsPlainUpdateName(item.Number))
            zubfuzz::Fault("a verified list with a number that is not plain");
        const QString package = item.GetZipFileName();
        if (package.isEmpty())
            continue;
        const QString path = TryResolveUpdateName(package, updates.Folder, &error);
        if (path.isEmpty() || !path.startsWith(folder.path() + u'/'))
            zubfuzz::Fault("a verified list with a package outside its folder");
    }
    return 0;
}
