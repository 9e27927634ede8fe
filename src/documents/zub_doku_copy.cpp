#include "documents/zub_doku_copy.h"

#include "authoring/zub_authoring_services.h"
#include "documents/documents_logging.h"
#include "documents/zub_download_url.h"
#include "documents/zub_pdf_security.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

QString Extension(const QString &file)
{
    return QFileInfo(file).suffix().toUpper();
}

bool IsProgramDoku(const QString &file)
{
    const QString ext = Extension(file);
    return ext == u"BAT"_s || ext == u"EXE"_s || ext == u"COM"_s;
}

QString FolderOf(const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).absolutePath());
}

[[noreturn]] void RaiseCannotCopy(const QString &file, const QString &reason = QString())
{
    QString text = TranslateW(u"!!Datei %s kann nicht kopiert werden"_s).replace(u"%s"_s, file);
    if (!reason.isEmpty())
        text += u": "_s + reason;
    throw QKException(text);
}

void MakeFolderOf(const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        RaiseCannotCopy(target);
}

bool SameContent(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size())
        return false;
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd()) {
        if (first.read(65536) != second.read(65536))
            return false;
    }
    return true;
}

void PlainCopy(const QString &source, const QString &target)
{
    if (QFileInfo(target).isFile() && SameContent(source, target))
        return;
    MakeFolderOf(target);
    if (QFileInfo::exists(target)) {
        QFile existing(target);
        existing.setPermissions(existing.permissions() | QFileDevice::WriteOwner);
        if (!existing.remove())
            RaiseCannotCopy(target, existing.errorString());
    }
    QFile file(source);
    if (!file.copy(target))
        RaiseCannotCopy(source, file.errorString());
    // The copy keeps the source's date, as the enciphered copy does.
    QFile copy(target);
    if (copy.open(QIODevice::ReadWrite)) {
        copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
        copy.close();
    }
}

// Every file of the source's folder tree to the same place below the
// target's folder (a program document needs its whole folder).
void CopyProgramFolder(const QString &sourceFolder, const QString &targetFolder, const QString &key,
    TDokuCipher cipher, QString &current)
{
    QDirIterator it(sourceFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        current = file;
        const QString relative = QDir(sourceFolder).relativeFilePath(file);
        CopyOrEncipherFile(file, targetFolder + u'/' + relative, key, cipher);
    }
}

// The reader of the parsers that deciphers with the document key; a file
// that does not decipher (a plain file among enciphered ones) is read as it
// is.
TDokuFileReader DecipheringReader(const QString &key)
{
    return [key](const QString &fileName) -> std::optional<QByteArray> {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        try {
            if (!DecryptFileToStream(fileName, &buffer, key))
                return std::nullopt;
            return buffer.data();
        } catch (const std::exception &) {
            return ReadPlainDokuFile(fileName);
        }
    };
}

void AddMessages(QStringList *messages, const QStringList &lines)
{
    if (messages)
        messages->append(lines);
}

void AddMessage(QStringList *messages, const QString &line)
{
    if (messages)
        messages->append(line);
}

bool CheckSource(const QString &source, QStringList *messages)
{
    if (IsHttpAddress(source))
        return false;
    if (source.contains(u'*') || source.contains(u'?') || !QFileInfo(source).isFile()) {
        AddMessage(
            messages, TranslateW(u"!!Kann Datei %s nicht finden"_s).replace(u"%s"_s, source));
        return false;
    }
    return true;
}

// A PDF that must not be printed or that leaves for an enciphered export gets
// PDF security before it is copied; without PDFBox, or when that fails, it
// is copied as it is, with a message.
void CopyPdf(const QString &source, const QString &target, bool allowPrint, const QString &key,
    QStringList *messages)
{
    if (!IsPdfSecurityAvailable()) {
        CopyOrEncipherFile(source, target, key);
        AddMessage(messages, TranslateW(u"!!PDF-Verschlüsselung nicht verfügbar"_s));
        return;
    }
    QTemporaryDir folder;
    const QString secured = folder.filePath(u"secured.pdf"_s);
    if (folder.isValid() && SetPdfSecurity(source, secured, QString(), allowPrint)) {
        QFile file(secured);
        if (file.open(QIODevice::ReadWrite)) {
            file.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
            file.close();
        }
        if (QFileInfo::exists(target) && !QFile::remove(target))
            RaiseCannotCopy(target);
        CopyOrEncipherFile(secured, target, key);
        return;
    }
    CopyOrEncipherFile(source, target, key);
    AddMessage(messages,
        TranslateW(u"!!PDF-Sicherheit konnte nicht gesetzt werden (%s)"_s)
            .replace(u"%s"_s, source));
    const QString error = GetLastPdfSecurityError();
    if (!error.isEmpty())
        AddMessage(messages, error);
}

class TQKDocumentCopy : public IZubDocumentCopy
{
public:
    bool CopyDocument(const QString &source, const QString &target, QStringList &messages) override
    {
        return CopyDokuWithReferences(source, target, true, QString(), &messages);
    }
};

} // namespace

void CopyOrEncipherFile(
    const QString &source, const QString &target, const QString &key, TDokuCipher cipher)
{
    if (key.isEmpty()) {
        PlainCopy(source, target);
        return;
    }
    MakeFolderOf(target);
    if (cipher == TDokuCipher::Encipher) {
        EncryptFile(source, target, key);
        if (!QFileInfo::exists(target))
            RaiseCannotCopy(source);
    } else if (!DecryptFile(source, target, key)) {
        RaiseCannotCopy(source);
    }
}

bool CopyDokuWithReferences(const QString &source, const QString &target, bool allowPrint,
    const QString &key, QStringList *messages)
{
    return CopyDokuWithReferencesEx(source, target, allowPrint, key, messages, QString());
}

bool CopyDokuWithReferencesEx(const QString &source, const QString &target, bool allowPrint,
    const QString &key, QStringList *messages, const QString & /*sourceUrl*/)
{
    if (!CheckSource(source, messages))
        return false;
    QString current = source;
    try {
        MakeFolderOf(target);
        const QString sourceFolder = FolderOf(source);
        const QString targetFolder = FolderOf(target);
        if (IsProgramDoku(source)) {
            CopyProgramFolder(sourceFolder, targetFolder, key, TDokuCipher::Encipher, current);
            return true;
        }
        const bool pdf = Extension(source) == u"PDF"_s;
        if (!pdf || (key.isEmpty() && allowPrint))
            CopyOrEncipherFile(source, target, key);
        else
            CopyPdf(source, target, allowPrint, key, messages);
        if (IsParsableDoku(Extension(source))) {
            TQKFileParser parser;
            parser.Parse(source);
            parser.CopyReferencedFiles(sourceFolder, targetFolder, TDokuCipher::Encipher, key);
            AddMessages(messages, parser.Messages());
        }
        return true;
    } catch (const std::exception &e) {
        qCDebug(lcDocuments) << "document copy failed:" << GetExceptionMessage(e);
        AddMessage(messages,
            TranslateW(u"!!Datei %s kann nicht kopiert werden"_s).replace(u"%s"_s, current));
        return false;
    }
}

bool CopyDokuThroughServer(const QString &source, const QString &target, const QString &key,
    QStringList *messages, const QString & /*sourceUrl*/)
{
    MakeFolderOf(target);
    const QString sourceFolder = FolderOf(source);
    const QString targetFolder = FolderOf(target);
    if (IsProgramDoku(source)) {
        QString current;
        CopyProgramFolder(sourceFolder, targetFolder, key, TDokuCipher::Encipher, current);
        return true;
    }
    PlainCopy(source, target);
    if (IsParsableDoku(Extension(source))) {
        // Enciphered pages are read deciphered, in memory only.
        TQKFileParser parser;
        if (!key.isEmpty())
            parser.SetReader(DecipheringReader(key));
        parser.Parse(source);
        parser.CopyReferencedFiles(sourceFolder, targetFolder, TDokuCipher::Encipher, QString());
        AddMessages(messages, parser.Messages());
    }
    return true;
}

bool CopyDokuDeciphered(
    const QString &source, const QString &target, const QString &key, QStringList *messages)
{
    if (!CheckSource(source, messages))
        return false;
    QString current = source;
    try {
        MakeFolderOf(target);
        const QString sourceFolder = FolderOf(source);
        const QString targetFolder = FolderOf(target);
        if (IsProgramDoku(source)) {
            CopyProgramFolder(sourceFolder, targetFolder, key, TDokuCipher::Decipher, current);
            return true;
        }
        CopyOrEncipherFile(source, target, key, TDokuCipher::Decipher);
        if (IsParsableDoku(Extension(source))) {
            TQKFileParser parser;
            if (!key.isEmpty())
                parser.SetReader(DecipheringReader(key));
            parser.Parse(source);
            parser.CopyReferencedFiles(sourceFolder, targetFolder, TDokuCipher::Decipher, key);
            AddMessages(messages, parser.Messages());
        }
        return true;
    } catch (const std::exception &e) {
        qCDebug(lcDocuments) << "deciphered copy failed:" << GetExceptionMessage(e);
        AddMessage(messages,
            TranslateW(u"!!Datei %s kann nicht kopiert werden"_s).replace(u"%s"_s, current));
        return false;
    }
}

void RegisterDocumentCopy()
{
    static TQKDocumentCopy copy;
    SetDocumentCopy(&copy);
}
