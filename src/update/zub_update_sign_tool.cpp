/*
 * Carries out the commands of a signing tool: it makes key pairs, signs packages, update lists and
 * single files, and sets a catalogue's public keys. RunUpdateSignTool takes switches and their
 * values out of the arguments, then checks the number of operands left for the command. The
 * routines below it report failure by throwing, which it turns into a message on err and exit code
 * 1. Keys are written as hexadecimal text in the form that ReadUpdateKeyFile accepts.
 */
#include "update/zub_update_sign_tool.h"

#include "update/zub_update_list.h"
#include "update/zub_update_signing.h"

#include "config/zub_config.h"
#include "foundation/archive/zub_signature.h"
#include "foundation/archive/zub_zip.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_folders.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

QString ToolFmt(const QString &marked, const QString &value)
{
    return WideFormat(TranslateW(marked), { value });
}

void WriteText(const QString &fileName, const QByteArray &text, bool ownerOnly)
{
    // QSaveFile puts the new content in place at commit, so a failed write leaves an existing file
    // as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw QKException(ToolFmt(u"!!Datei %s kann nicht erstellt werden"_s, fileName));
    if (ownerOnly)
        QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
}

const char HelpText[] = R"(zub-update-sign: signs a catalogue's updates.

Usage:
  zub-update-sign keygen PRIVATE.key PUBLIC.key
      Makes a new key pair. Keep PRIVATE.key secret (it is written readable by
      its owner only); PUBLIC.key holds the 64 hexadecimal digits that the
      installation's zub-config-keys.ini ("UpdateKey = ...") or the catalogue's
      signed section BROVAN\Update\Signer ("PublicKeys") gives the program.
  zub-update-sign package --key PRIVATE.key FOLDER PACKAGE.zip
      Signs every file below FOLDER (zub_manifest.txt and zub_manifest.sig are
      written into FOLDER) and packs them into PACKAGE.zip.
  zub-update-sign list --key PRIVATE.key [--reinstall NUMBER]... [--admin NUMBER]... FOLDER
      Signs FOLDER/update.txt and the packages beside it: writes
      FOLDER/update.manifest with every row's number, kind, package and the
      package's SHA-256. --reinstall lets a row be installed again at or below
      a number already installed; --admin marks a program update that needs
      administrator rights. Sign the list again after any change to it or to a
      package.
  zub-update-sign catalogue --public PUBLIC.key [--public PUBLIC.key]... PROJECT.qkk
      Makes the public keys the ones the catalogue's signed section
      BROVAN\Update\Signer lists ("PublicKeys"), replacing every key it
      listed (the demo's too), and signs the section again.
  zub-update-sign file --key PRIVATE.key FILE
      Writes FILE.sig, the detached signature of FILE (the program updater).
  zub-update-sign --help
      Shows this text.
)";

// The value after a switch, removed from the arguments with the switch.
QStringList TakeValues(QStringList &arguments, const QString &name)
{
    QStringList values;
    // The index stands still after a removal, because the next argument has moved to its place.
    // From "--key a F --key b" the values are a and b, in that order, and F is left. A switch that
    // ends the arguments has no value and stays among them.
    for (qsizetype i = 0; i < arguments.size();) {
        if (arguments.at(i) == name && i + 1 < arguments.size()) {
            values += arguments.at(i + 1);
            arguments.remove(i, 2);
        } else {
            ++i;
        }
    }
    return values;
}

} // namespace

QByteArray ReadUpdateKeyFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QKException(ToolFmt(u"!!Datei %s kann nicht geöffnet werden"_s, fileName));
    const QByteArray hex = file.readAll().trimmed();
    const QByteArray key = QByteArray::fromHex(hex);
    // fromHex skips characters that are not hexadecimal digits, so the size of the result is not
    // proof enough. One "x" among 64 characters leaves 63 digits, which still decode to 32 bytes;
    // the comparison with the re-encoded key refuses that. Upper-case digits are accepted.
    if (hex.size() != 2 * kEd25519PrivateKeyLength || key.size() != kEd25519PrivateKeyLength
        || key.toHex() != hex.toLower())
        throw QKException(ToolFmt(u"!!Die Datei %s enthält keinen Schlüssel"_s, fileName));
    return key;
}

void WriteUpdateKeyPair(
    const QByteArray &privateKey, const QString &privateKeyFile, const QString &publicKeyFile)
{
    // The public key is computed from the private one before either file is written, so the two
    // files form a pair.
    const QByteArray publicKey = Ed25519PublicKeyOf(privateKey);
    WriteText(privateKeyFile, privateKey.toHex() + '\n', true);
    WriteText(publicKeyFile, publicKey.toHex() + '\n', false);
}

void MakeUpdateKeyPair(const QString &privateKeyFile, const QString &publicKeyFile)
{
    QByteArray seed(kEd25519PrivateKeyLength, '\0');
    // fillRange counts in 32-bit words: 32 bytes make 8 words, which fill the seed to its end.
    // system() draws from the operating system's random source.
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(seed.data()), seed.size() / int(sizeof(quint32)));
    WriteUpdateKeyPair(seed, privateKeyFile, publicKeyFile);
}

void SignUpdatePackage(const QString &folder, const QString &archiveName,
    const QByteArray &privateKey, const QDateTime &fileTime)
{
    QStringList files;
    // relative paths with "/" between folders, as the manifest lists them
    CollectFiles(files, folder, QString(), false, true, false);
    // A manifest and signature left by an earlier run must not be listed in the manifest that
    // replaces them. A folder that holds nothing else therefore counts as empty below.
    files.removeAll(PackageManifestName.toString());
    files.removeAll(PackageManifestSignatureName.toString());
    // Sorting makes the order in manifest and archive independent of the order in which the folder
    // is walked.
    std::sort(files.begin(), files.end());
    if (files.isEmpty())
        throw QKException(ToolFmt(u"!!Das Verzeichnis %s enthält keine Dateien"_s, folder));
    // The manifest has to exist before the next steps, since it and its signature are stamped and
    // packed like the other files.
    WritePackageManifest(folder, files, privateKey);
    files += PackageManifestName.toString();
    files += PackageManifestSignatureName.toString();
    if (fileTime.isValid()) {
        for (const QString &file : std::as_const(files)) {
            // setFileTime needs an open file, and ReadWrite opens it without emptying it as
            // WriteOnly alone would.
            QFile stamped(folder + u'/' + file);
            if (stamped.open(QIODevice::ReadWrite))
                stamped.setFileTime(fileTime, QFileDevice::FileModificationTime);
        }
    }
    // The earlier archive goes first, so that packing does not start from its contents.
    QFile::remove(archiveName);
    if (!ZipFiles(files, folder, archiveName))
        throw QKException(ToolFmt(u"!!Datei %s kann nicht erstellt werden"_s, archiveName));
}

int RunUpdateSignTool(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Help is recognised at any position. A call without arguments gets the same text, but on err
    // and with code 2, because it counts as wrong use.
    if (arguments.isEmpty() || arguments.contains(u"--help"_s) || arguments.contains(u"-h"_s)) {
        (arguments.isEmpty() ? err : out) << QString::fromUtf8(HelpText);
        return arguments.isEmpty() ? 2 : 0;
    }
    QStringList rest = arguments.mid(1);
    const QString command = arguments.first();
    const QStringList keys = TakeValues(rest, u"--key"_s);
    const QStringList reinstall = TakeValues(rest, u"--reinstall"_s);
    const QStringList admin = TakeValues(rest, u"--admin"_s);
    auto wrongUse = [&] {
        err << "zub-update-sign: wrong use; see zub-update-sign --help\n";
        return 2;
    };
    try {
        if (command == u"keygen"_s) {
            if (rest.size() != 2)
                return wrongUse();
            MakeUpdateKeyPair(rest.at(0), rest.at(1));
            out << "key pair written: " << rest.at(0) << ", " << rest.at(1) << '\n';
            return 0;
        }
        if (command == u"catalogue"_s) {
            const QStringList publicFiles = TakeValues(rest, u"--public"_s);
            // A private key is refused here: SetCatalogueUpdateKeys takes public keys and has no
            // use for it.
            if (publicFiles.isEmpty() || rest.size() != 1 || !keys.isEmpty())
                return wrongUse();
            // The key files are read before the project is opened, so a bad key file ends the
            // command with the catalogue untouched.
            QList<QByteArray> publicKeys;
            for (const QString &file : publicFiles)
                publicKeys.append(ReadUpdateKeyFile(file));
            TZubConfigExe project;
            if (!project.OpenConfigFile(rest.at(0), false))
                throw QKException(ToolFmt(u"!!Datei %s kann nicht geöffnet werden"_s, rest.at(0)));
            if (!SetCatalogueUpdateKeys(project, publicKeys))
                throw QKException(ToolFmt(u"!!Datei %s kann nicht erstellt werden"_s, rest.at(0)));
            out << "catalogue update keys set: " << rest.at(0) << '\n';
            return 0;
        }
        // The commands from here on sign with exactly one private key. An unknown command passes
        // through here as well, so an unreadable key file is reported before the wrong command is.
        if (keys.size() != 1)
            return wrongUse();
        const QByteArray privateKey = ReadUpdateKeyFile(keys.first());
        if (command == u"package"_s && rest.size() == 2) {
            SignUpdatePackage(rest.at(0), rest.at(1), privateKey);
            out << "package signed: " << rest.at(1) << '\n';
            return 0;
        }
        if (command == u"list"_s && rest.size() == 1) {
            SignUpdateList(rest.at(0), privateKey, reinstall, admin);
            out << "update list signed: " << rest.at(0) << '/' << UpdateListManifestName << '\n';
            return 0;
        }
        if (command == u"file"_s && rest.size() == 1) {
            SignFile(rest.at(0), privateKey);
            out << "file signed: " << rest.at(0) << DetachedSignatureExt << '\n';
            return 0;
        }
        // Reached by an unknown command and by a known one with the wrong number of operands.
        return wrongUse();
    } catch (const std::exception &e) {
        err << "zub-update-sign: " << GetExceptionMessage(e) << '\n';
        return 1;
    }
}
