/*
 * Chooses the key material at start-up: the built-in set, or that set overlaid with the values of
 * an installation file. LoadConfigKeyMaterial takes the first candidate that exists, has its owner
 * and permissions checked, parses it into a copy and installs the result. Each stage reports
 * failure as a text, which ends up in the log while the built-in set stays in force.
 */
#include "config/zub_config_key_file.h"

#include "config/config_logging.h"

#include "foundation/archive/zub_signature.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "platform/zub_registry_store.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// Who may change the entry at path: an empty text when only the
// administrator or this user can.
QString WritableByOthers(const QString &path, const char *what)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return u"%1 %2 cannot be examined"_s.arg(QString::fromLatin1(what), path);
    if (info.st_uid != 0 && info.st_uid != ::geteuid())
        return u"%1 %2 belongs to another user"_s.arg(QString::fromLatin1(what), path);
    // Either write bit is enough to refuse: mode 0664 fails because of the group bit, 0644 passes.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return u"%1 %2 may be changed by other users"_s.arg(QString::fromLatin1(what), path);
    return QString();
}

// Finds the field for a name, ignoring letter case. The pointer leads into the caller's material,
// so it is valid only as long as that object; an unknown name gives nullptr.
QByteArray *PieceNamed(TZubConfigKeyMaterial &material, const QString &name)
{
    const struct {
        const char16_t *name;
        QByteArray TZubConfigKeyMaterial::*piece;
    } pieces[] = {
        { u"KeyText", &TZubConfigKeyMaterial::KeyText },
        { u"SignaturePrefix", &TZubConfigKeyMaterial::SignaturePrefix },
        { u"BlowfishKey", &TZubConfigKeyMaterial::BlowfishKey },
        { u"BlowfishVector", &TZubConfigKeyMaterial::BlowfishVector },
        { u"SignatureKey", &TZubConfigKeyMaterial::SignatureKey },
        { u"UpdateKey", &TZubConfigKeyMaterial::UpdateKey },
    };
    for (const auto &piece : pieces) {
        if (name.compare(QStringView(piece.name), Qt::CaseInsensitive) == 0)
            return &(material.*piece.piece);
    }
    return nullptr;
}

// Needed before QByteArray::fromHex, which skips characters it does not know and would turn a
// mistyped value into shorter bytes. An empty text or an odd number of digits is refused, so a
// name with nothing after "=" is an error and does not clear the piece.
bool IsHexText(QStringView text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return false;
    }
    return true;
}

} // namespace

QStringList ConfigKeyFileCandidates()
{
    const QString name = QString::fromUtf16(ConfigKeyFileName);
    return { GetProgramDir() + u'/' + name,
        TRegistryStore::Folder(TRegistryStore::Scope::System) + u'/' + name };
}

QString UntrustedFileReason(const QString &path)
{
    const QString reason = WritableByOthers(path, "the file");
    if (!reason.isEmpty())
        return reason;
    // Whoever may write the folder may put another file in its place.
    return WritableByOthers(QFileInfo(path).absolutePath(), "the folder of");
}

bool ReadConfigKeyFile(const QString &path, TZubConfigKeyMaterial &material, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    // Lines are written into a copy, so an error halfway through the file leaves the caller's
    // material as it was. Names that do not occur keep the value they came with.
    TZubConfigKeyMaterial read = material;
    int lineNumber = 0;
    while (!file.atEnd()) {
        // Blank and comment lines are counted too, so the number in an error message matches the
        // line in a text editor.
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.compare(u"[ConfigKeys]"_s, Qt::CaseInsensitive) == 0)
            continue;
        // The first "=" splits the line. It must not stand at position 0, since a line without a
        // name has no piece to fill. "BlowfishKey = 00FF" passes this stage as two bytes; their
        // number is judged only after the last line.
        const qsizetype equals = line.indexOf(u'=');
        QByteArray *piece = equals > 0 ? PieceNamed(read, line.left(equals).trimmed()) : nullptr;
        const QString value = equals > 0 ? line.mid(equals + 1).trimmed() : QString();
        if (piece == nullptr || !IsHexText(value)) {
            *error = u"line %1 is not understood (a name of the key material, \"=\" and "
                     u"hexadecimal digits expected)"_s.arg(lineNumber);
            return false;
        }
        *piece = QByteArray::fromHex(value.toLatin1());
    }
    // The check covers the merged set, built-in pieces included, and reports by exception; a
    // QKException is turned into the error text here.
    try {
        CheckConfigKeyMaterial(read);
    } catch (const QKException &e) {
        *error = e.WideMessage();
        return false;
    }
    material = read;
    return true;
}

QString LoadConfigKeyMaterial(const QStringList &candidates)
{
    // The built-in set goes in first, so every early return below leaves it in force, even if
    // other material was installed before.
    SetConfigKeyMaterial(BuiltInConfigKeyMaterial());
    for (const QString &path : candidates) {
        // Only a missing file leads on to the next candidate. A file that exists but is refused or
        // cannot be read ends the search, so a later candidate never stands in for it unnoticed.
        if (!QFileInfo::exists(path))
            continue;
        const QString untrusted = UntrustedFileReason(path);
        if (!untrusted.isEmpty()) {
            qCWarning(lcConfig).noquote() << "the configuration key file is refused:" << untrusted
                                          << "- the built-in key material stays in force";
            return QString();
        }
        // Starts from the built-in set again, because the file may give just some of the pieces.
        TZubConfigKeyMaterial material = BuiltInConfigKeyMaterial();
        QString error;
        if (!ReadConfigKeyFile(path, material, &error)) {
            qCWarning(lcConfig).noquote()
                << "the configuration key file" << path << "is not used:" << error
                << "- the built-in key material stays in force";
            return QString();
        }
        SetConfigKeyMaterial(material);
        // The installation's vendor key replaces the program's own.
        if (!material.UpdateKey.isEmpty())
            SetUpdateSignerPublicKey(material.UpdateKey);
        qCInfo(lcConfig).noquote() << "configuration key material from" << path;
        return path;
    }
    return QString();
}
