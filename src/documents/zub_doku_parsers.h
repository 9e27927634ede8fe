#pragma once

// Finding the files a document refers to, so that a copy of the document can
// take them along: the pictures, scripts, style sheets, frames and embedded
// objects of an HTML page; the style sheets (and the style sheets they
// include) and the document type of an XML file.
//
// The parsers read the files statically (libxml2): no page is loaded into a
// browser, no script runs and no network address is fetched, except that an
// XML file named by an http(s) address is downloaded with its style sheets.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// How files are read: from the disk, or deciphered with a document key.
// nullopt for a file that cannot be read.
using TDokuFileReader = std::function<std::optional<QByteArray>(const QString &fileName)>;

// The most a parser reads of one file: a document, a frame page or a style
// sheet larger than this is not read.
inline constexpr qint64 MaxDokuFileBytes = qint64(64) << 20;

// The reader of plain files (nullopt when the file is missing, no regular
// file or larger than MaxDokuFileBytes).
std::optional<QByteArray> ReadPlainDokuFile(const QString &fileName);

// What the copy does to each file on its way.
enum class TDokuCipher { Encipher, Decipher };

class TQKFileParserImpl
{
public:
    TQKFileParserImpl();
    virtual ~TQKFileParserImpl();
    TQKFileParserImpl(const TQKFileParserImpl &) = delete;
    TQKFileParserImpl &operator=(const TQKFileParserImpl &) = delete;

    // Empties the references and messages and parses the file.
    void Parse(const QString &fileName);

    const QString &File() const { return m_file; }
    // Sorted, each once: native absolute paths (or http(s) addresses for a
    // downloaded XML file).
    QStringList References() const;
    const QStringList &Messages() const { return m_messages; }

    void SetReader(TDokuFileReader reader) { m_reader = std::move(reader); }
    // The folders whose files the parser may read (frame pages, style
    // sheets): by default the folder of the parsed document. Files named
    // outside them, and files larger than MaxDokuFileBytes, are still listed
    // as references but not read, with a message.
    void SetRootFolders(const QStringList &folders) { m_rootFolders = folders; }

    // Copies every referenced file that lies below the source folder, or,
    // when both folders end in the same folder names, below the rest of the
    // source folder (its head), to the same place below the target folder or
    // the target's head. Others are left alone. A missing file is reported
    // ("!!Datei: %s wurde nicht gefunden") and the others are still copied.
    // Without key the files are copied plainly; with a key they are
    // enciphered or deciphered. File errors raise QKException.
    void CopyReferencedFiles(const QString &sourceFolder, const QString &targetFolder,
        TDokuCipher cipher, const QString &key);

protected:
    virtual void DoParse() = 0;

    void AddReference(const QString &fileName);
    void AddReferences(const QStringList &fileNames);
    void AddMessage(const QString &message) { m_messages.append(message); }
    void AddMessages(const QStringList &messages) { m_messages.append(messages); }
    // A file the parser reads: inside the read folders and not too large;
    // nullopt (with a message for a file refused) otherwise.
    std::optional<QByteArray> ReadFile(const QString &fileName);
    const TDokuFileReader &Reader() const { return m_reader; }
    const QStringList &ReadFolders() const { return m_readFolders; }

private:
    QString m_file;
    QStringList m_rootFolders;
    QStringList m_readFolders;
    QSet<QString> m_references;
    QStringList m_messages;
    TDokuFileReader m_reader;
};

// The parser for a file's extension; takes over its references and
// messages. Files of other extensions have no references.
class TQKFileParser : public TQKFileParserImpl
{
protected:
    void DoParse() override;
};

// The pictures, scripts, style sheets and objects of a page and of every
// frame page it holds; each page is read once.
class TQKHTMLFileParser : public TQKFileParserImpl
{
protected:
    void DoParse() override;

private:
    // Adds the references of one page; gives the frame pages it names.
    QStringList ParsePage(const QString &file);
};

// Style sheets, the document type and included style sheets.
class TQKXMLFileParser : public TQKFileParserImpl
{
protected:
    void DoParse() override;

private:
    // Reads one XML or XSL file; false when it could not be read.
    bool ReadXmlFile(const QString &name);

    bool m_isUrl = false;
    QStringList m_queue;
};

// RTF and Word documents carry their pictures inside: no references.
class TQKRTFFileParser : public TQKFileParserImpl
{
protected:
    void DoParse() override { }
};

class TQKWordFileParser : public TQKFileParserImpl
{
protected:
    void DoParse() override { }
};

// The parser for an extension (with or without its dot, any letter case);
// null for one without references.
std::unique_ptr<TQKFileParserImpl> CreateDokuFileParser(const QString &extension);

// HTML, HTM, RTF, XML and the Word extensions (DOC, DOCX, DOCM).
bool IsParsableDoku(const QString &extension);

// The folder names two folder paths end in alike: the agreeing end of both,
// from the last "/" met while comparing backwards. The heads are the paths
// without it. False (heads empty) when the agreeing end holds no "/" or a
// head would be empty.
bool CommonPathTail(const QString &sourceFolder, const QString &targetFolder, QString &sourceHead,
    QString &targetHead);
