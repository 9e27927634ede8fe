/*
 * Finds the files a document refers to and copies them along with it. Parse resets the lists,
 * settles which folders may be read and calls the DoParse of the format; the general parser picks
 * a format by extension and passes its reader and folders on. The HTML and XML parsers work
 * through a queue of pages, with a set of names already met so that circular references end, and
 * read local pages through ReadFile, which applies the folder and size limits. CopyReferencedFiles
 * uses the finished reference list, so it has to come after Parse.
 */
#include "documents/zub_doku_parsers.h"

#include "documents/documents_logging.h"
#include "documents/zub_doku_copy.h"
#include "documents/zub_download_url.h"
#include "foundation/io/zub_paths.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <mutex>

using namespace Qt::StringLiterals;

namespace
{

QString XmlText(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

QString Attribute(xmlNodePtr node, const char *name)
{
    // xmlGetProp returns a new string that the caller must release with xmlFree; a missing
    // attribute gives null, which ends up as an empty string just like an attribute without a
    // value.
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    const QString text = XmlText(value);
    xmlFree(value);
    return text.trimmed();
}

QString NodeName(xmlNodePtr node)
{
    return XmlText(node->name).toLower();
}

// A reference written in a page, as a local path below folder; empty for
// addresses of other schemes, fragments and empty values. Catalogues are
// authored on Windows, so "\" separates folders as well.
QString ResolveLocal(const QString &folder, QString value)
{
    value = value.trimmed();
    if (value.isEmpty() || value.startsWith(u'#'))
        return QString();
    value.replace(u'\\', u'/');
    if (value.startsWith(u"file:"_s, Qt::CaseInsensitive))
        return QDir::cleanPath(QUrl(value).toLocalFile());
    // The pattern wants at least two characters before the colon, so "mailto:" matches, while the
    // drive letter of "C:/img/a.gif" does not.
    static const QRegularExpression scheme(u"^[A-Za-z][A-Za-z0-9+.-]+:"_s);
    if (scheme.match(value).hasMatch())
        return QString();
    // Cut before decoding: "a%23b.gif?x=1" becomes "a%23b.gif" and then "a#b.gif". Decoding first
    // would turn the encoded "#" into a fragment mark and lose "b.gif".
    const auto cut = std::find_if(
        value.cbegin(), value.cend(), [](QChar c) { return c == u'?' || c == u'#'; });
    value.truncate(cut - value.cbegin());
    if (value.isEmpty())
        return QString();
    value = QUrl::fromPercentEncoding(value.toUtf8());
    // Pages are written on a system that ignores letter case.
    if (QDir::isAbsolutePath(value))
        return FindPathNoCase(QDir::cleanPath(value));
    return FindPathNoCase(QDir::cleanPath(folder + u'/' + value));
}

// A reference relative to an XML file that is a local path or an address.
QString ResolveXml(const QString &file, bool isUrl, QString value)
{
    value = value.trimmed();
    if (value.isEmpty())
        return QString();
    if (isUrl) {
        value.replace(u'\\', u'/');
        return QUrl(file).resolved(QUrl(value)).toString();
    }
    // A local XML file drops web addresses here, so parsing it never leads ReadXmlFile to a
    // download.
    if (IsHttpAddress(value))
        return QString();
    return ResolveLocal(QFileInfo(file).path(), value);
}

using TXmlDocPtr = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// Calls visit for each node from first on and its following siblings, and
// for everything below them, in document order; below the elements only.
// A loop, not a recursion: a deeply nested page cannot exhaust the stack.
template <class TVisit>
void ForEachNode(xmlNodePtr first, TVisit visit)
{
    if (!first)
        return;
    const xmlNodePtr top = first->parent;
    xmlNodePtr node = first;
    while (node) {
        visit(node);
        // An entity reference also has children, but they belong to the entity's declaration, from
        // where the parent links would not lead back to this place.
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        // For a with the children b and c, followed by d, the order is a, b, c, d: c has no next
        // node, so the loop climbs to a and goes on to its sibling.
        while (node && !node->next) {
            node = node->parent;
            if (node == top)
                node = nullptr;
        }
        if (node)
            node = node->next;
    }
}

// Whether the file lies inside one of the folders (canonical paths, so that
// neither ".." nor a symbolic link leads out).
bool IsInsideFolders(const QString &fileName, const QStringList &folders)
{
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    for (const QString &folder : folders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // A folder that cannot be resolved must be skipped: its empty path plus "/" would be the
        // root and admit each absolute path.
        if (root.isEmpty())
            continue;
        // The closing "/" keeps "/docs2/a.htm" out of "/docs"; a root folder already ends with
        // one.
        if (canonical.startsWith(root.endsWith(u'/') ? root : root + u'/'))
            return true;
    }
    return false;
}

// libxml2 sets up its tables once, before any thread parses.
void InitXmlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

} // namespace

// Null means the file could not be read or is too large; an empty file gives an empty array, which
// the XML parser reports separately.
std::optional<QByteArray> ReadPlainDokuFile(const QString &fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read at its length, which also bounds a file that grows meanwhile;
    // asking for the limit would reserve that much memory each time.
    const qint64 size = file.size();
    if (size > MaxDokuFileBytes)
        return std::nullopt;
    return file.read(size);
}

// --- TQKFileParserImpl -----------------------------------------------------

TQKFileParserImpl::TQKFileParserImpl()
    : m_reader(&ReadPlainDokuFile)
{
}

TQKFileParserImpl::~TQKFileParserImpl() = default;

void TQKFileParserImpl::Parse(const QString &fileName)
{
    m_file = fileName;
    m_references.clear();
    m_messages.clear();
    // Without root folders a local file may read from its own folder downwards; a web address gets
    // no folder at all, so ReadFile then refuses each local file.
    m_readFolders = m_rootFolders;
    if (m_readFolders.isEmpty() && !IsHttpAddress(fileName))
        m_readFolders.append(QFileInfo(QDir::cleanPath(fileName)).path());
    DoParse();
}

QStringList TQKFileParserImpl::References() const
{
    QStringList list(m_references.cbegin(), m_references.cend());
    list.sort();
    return list;
}

void TQKFileParserImpl::AddReference(const QString &fileName)
{
    if (!fileName.isEmpty())
        m_references.insert(fileName);
}

void TQKFileParserImpl::AddReferences(const QStringList &fileNames)
{
    for (const QString &name : fileNames)
        AddReference(name);
}

// A missing file gives null without a message, whereas one outside the folders or above the limit
// leaves a message. The tests come before m_reader, since a reader set by the caller need not make
// them.
std::optional<QByteArray> TQKFileParserImpl::ReadFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        return std::nullopt;
    if (!IsInsideFolders(fileName, m_readFolders)) {
        qCDebug(lcDocuments) << "referenced file outside the document folders not read:"
                             << fileName;
        AddMessage(
            TranslateW(u"!!Datei außerhalb der Dokumentordner wird nicht gelesen:"_s) + u' '
            + fileName);
        return std::nullopt;
    }
    if (info.size() > MaxDokuFileBytes) {
        AddMessage(TranslateW(u"!!Datei ist zu groß zum Lesen:"_s) + u' ' + fileName);
        return std::nullopt;
    }
    return m_reader(fileName);
}

bool CommonPathTail(const QString &sourceFolder, const QString &targetFolder, QString &sourceHead,
    QString &targetHead)
{
    sourceHead.clear();
    targetHead.clear();
    qsizetype s = sourceFolder.size();
    qsizetype t = targetFolder.size();
    qsizetype tailStart = -1; // length of the tail from the last "/" met
    // Walks both paths from the end and notes the tail only at a "/", so that whole folder names
    // match: "/a/cat/html" and "/b/cat/html" share "/cat/html", leaving "/a" and "/b", while
    // "/a/old1" and "/b/new1" share just "1" and fail.
    while (s > 0 && t > 0 && sourceFolder.at(s - 1) == targetFolder.at(t - 1)) {
        --s;
        --t;
        if (sourceFolder.at(s) == u'/')
            tailStart = sourceFolder.size() - s;
    }
    if (tailStart < 0)
        return false;
    const QString source = sourceFolder.left(sourceFolder.size() - tailStart);
    const QString target = targetFolder.left(targetFolder.size() - tailStart);
    // A head of nothing would take in every file of the machine.
    if (source.isEmpty() || target.isEmpty())
        return false;
    sourceHead = source;
    targetHead = target;
    return true;
}

void TQKFileParserImpl::CopyReferencedFiles(const QString &sourceFolder,
    const QString &targetFolder, TDokuCipher cipher, const QString &key)
{
    const QString source = QDir::cleanPath(sourceFolder);
    const QString target = QDir::cleanPath(targetFolder);
    QString sourceHead;
    QString targetHead;
    const bool heads = CommonPathTail(source, target, sourceHead, targetHead);
    for (const QString &reference : References()) {
        if (IsHttpAddress(reference))
            continue;
        const QString file = QDir::cleanPath(reference);
        if (!QFileInfo(file).isFile()) {
            AddMessage(TranslateW(u"!!Datei: %s wurde nicht gefunden"_s).replace(u"%s"_s, file));
            continue;
        }
        QString copy;
        // With "/a/cat/html" copied to "/b/cat/html", a picture "/a/cat/img/x.gif" lies beside the
        // source folder and goes to "/b/cat/img/x.gif" through the heads. The source folder is
        // tried first; a file below neither is passed over without a message.
        if (file.startsWith(source + u'/'))
            copy = target + file.mid(source.size());
        else if (heads && file.startsWith(sourceHead + u'/'))
            copy = targetHead + file.mid(sourceHead.size());
        else
            continue;
        // Source and target can be the same place; a file must not be copied onto itself.
        if (copy == file)
            continue;
        qCDebug(lcDocuments) << "copying referenced file" << file << "to" << copy;
        CopyOrEncipherFile(file, copy, key, cipher);
    }
}

// --- TQKFileParser ---------------------------------------------------------

std::unique_ptr<TQKFileParserImpl> CreateDokuFileParser(const QString &extension)
{
    QString ext = extension.toUpper();
    if (ext.startsWith(u'.'))
        ext.remove(0, 1);
    if (ext == u"HTML"_s || ext == u"HTM"_s)
        return std::make_unique<TQKHTMLFileParser>();
    if (ext == u"RTF"_s)
        return std::make_unique<TQKRTFFileParser>();
    if (ext == u"DOC"_s || ext == u"DOCX"_s || ext == u"DOCM"_s)
        return std::make_unique<TQKWordFileParser>();
    if (ext == u"XML"_s)
        return std::make_unique<TQKXMLFileParser>();
    return nullptr;
}

bool IsParsableDoku(const QString &extension)
{
    return CreateDokuFileParser(extension) != nullptr;
}

void TQKFileParser::DoParse()
{
    // The path alone carries the extension; in a web address the query would otherwise be taken
    // for part of it.
    QString path = File();
    if (IsHttpAddress(path))
        path = QUrl(path).path();
    std::unique_ptr<TQKFileParserImpl> parser = CreateDokuFileParser(QFileInfo(path).suffix());
    if (!parser)
        return;
    // Set before Parse, which works out the folders to read and starts reading at once. File() is
    // handed on in full, address included, as the inner parser has to tell web from local again.
    parser->SetReader(Reader());
    parser->SetRootFolders(ReadFolders());
    parser->Parse(File());
    AddReferences(parser->References());
    AddMessages(parser->Messages());
}

// --- TQKHTMLFileParser -----------------------------------------------------

namespace
{

struct THtmlWalk {
    QString folder;
    QStringList files;
    QStringList frames;
};

void AddObjectValue(THtmlWalk &walk, const QString &value)
{
    // A player's movie value may carry further files as parameters:
    // "player.swf?movie=part.xvl".
    // A part with "=" is a parameter: only its value names a file.
    for (const QString &part : value.split(u'?')) {
        // The example gives "player.swf" and "part.xvl". The split has to come before
        // ResolveLocal, which cuts its value at the first "?".
        const qsizetype eq = part.indexOf(u'=');
        walk.files.append(ResolveLocal(walk.folder, eq >= 0 ? part.mid(eq + 1) : part));
    }
}

void WalkHtml(xmlNodePtr first, THtmlWalk &walk)
{
    ForEachNode(first, [&walk](xmlNodePtr node) {
        if (node->type != XML_ELEMENT_NODE)
            return;
        const QString name = NodeName(node);
        auto add = [&](const char *attribute) {
            walk.files.append(ResolveLocal(walk.folder, Attribute(node, attribute)));
        };
        if (name == u"img"_s) {
            add("src");
            add("lowsrc");
        } else if (name == u"input"_s) {
            if (Attribute(node, "type").compare(u"image"_s, Qt::CaseInsensitive) == 0)
                add("src");
        } else if (name == u"script"_s || name == u"embed"_s || name == u"bgsound"_s
            || name == u"audio"_s || name == u"source"_s || name == u"track"_s) {
            add("src");
        } else if (name == u"video"_s) {
            add("src");
            add("poster");
        } else if (name == u"link"_s) {
            const QString rel = Attribute(node, "rel").toLower();
            if (rel.contains(u"stylesheet"_s) || rel.contains(u"icon"_s))
                add("href");
        } else if (name == u"frame"_s || name == u"iframe"_s) {
            const QString frame = ResolveLocal(walk.folder, Attribute(node, "src"));
            if (!frame.isEmpty())
                walk.frames.append(frame);
        } else if (name == u"object"_s) {
            const QString data = Attribute(node, "data");
            if (!data.isEmpty())
                AddObjectValue(walk, data);
        } else if (name == u"param"_s) {
            const QString param = Attribute(node, "name").toLower();
            if (param == u"movie"_s || param == u"src"_s)
                AddObjectValue(walk, Attribute(node, "value"));
        }
        // Backgrounds of the page, tables and cells.
        add("background");
    });
}

} // namespace

void TQKHTMLFileParser::DoParse()
{
    // Every page of the frame set is read once, however the pages frame
    // each other.
    const QString file = QDir::cleanPath(File());
    QSet<QString> seen { file };
    QStringList pages { file };
    while (!pages.isEmpty()) {
        const QString page = pages.takeFirst();
        for (const QString &frame : ParsePage(page)) {
            if (frame == page)
                continue;
            // A frame is a reference even if it is not read: a picture or a page already seen is
            // still listed, only its content is not searched.
            AddReference(frame);
            const QString ext = QFileInfo(frame).suffix().toUpper();
            if (seen.contains(frame) || (ext != u"HTM"_s && ext != u"HTML"_s))
                continue;
            // Marked when the page is queued, not when it is read, so two pages framing the same
            // third one queue it once.
            seen.insert(frame);
            pages.append(frame);
        }
    }
}

QStringList TQKHTMLFileParser::ParsePage(const QString &file)
{
    const std::optional<QByteArray> content = ReadFile(file);
    if (!content)
        return {};
    InitXmlOnce();
    // Scripts are never run: the page is only read.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING
        | HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED;
    const QByteArray url = QFile::encodeName(file);
    TXmlDocPtr doc(htmlReadMemory(content->constData(), int(content->size()), url.constData(),
                       nullptr, options),
        &xmlFreeDoc);
    if (!doc) {
        AddMessage(TranslateW(u"!!Dokument konnte nicht gelesen werden:"_s) + u' ' + file);
        return {};
    }
    THtmlWalk walk;
    walk.folder = QFileInfo(file).path();
    // The root's siblings are walked too, which matters because no html or body element is added
    // around a bare fragment; a page without elements gives null, which ForEachNode accepts.
    WalkHtml(xmlDocGetRootElement(doc.get()), walk);
    for (const QString &name : std::as_const(walk.files))
        AddReference(name);
    return walk.frames;
}

// --- TQKXMLFileParser ------------------------------------------------------

namespace
{

// "<?xml" and white space in 8-bit, UTF-16 little- or big-endian text.
bool HasXmlHeader(const QByteArray &content)
{
    // QByteArrayLiteral takes the length from the literal, so the zero bytes stay; a plain C
    // string would end at the first one. The UTF-8 byte order mark has no entry, as ReadXmlFile
    // strips it first.
    static const QByteArray patterns[] = {
        QByteArrayLiteral("<?xml "),
        QByteArrayLiteral("<\0?\0x\0m\0l\0 \0"),
        QByteArrayLiteral("\0<\0?\0x\0m\0l\0 "),
        QByteArrayLiteral("\xFF\xFE<\0?\0x\0m\0l\0"),
        QByteArrayLiteral("\xFE\xFF\0<\0?\0x\0m\0l"),
    };
    for (const QByteArray &pattern : patterns) {
        if (content.startsWith(pattern))
            return true;
    }
    static const QRegularExpression header(u"^<\\?xml\\s"_s);
    return header.match(QString::fromLatin1(content.left(8))).hasMatch();
}

// The value of the pseudo-attribute href of a processing instruction.
QString PseudoHref(const QString &content)
{
    // The parser leaves the content of an instruction as plain text. In type="text/xsl"
    // href='a.xsl' the second group yields a.xsl; the start or white space required before href
    // keeps out names that merely end in it.
    static const QRegularExpression href(uR"re((?:^|\s)href\s*=\s*(?:"([^"]*)"|'([^']*)'))re"_s);
    const QRegularExpressionMatch match = href.match(content);
    if (!match.hasMatch())
        return QString();
    return match.hasCaptured(1) ? match.captured(1) : match.captured(2);
}

bool IsXslInclude(xmlNodePtr node)
{
    // An element called include without a namespace is refused, since other vocabularies use the
    // word too; the prefix "xsl" alone is enough if the namespace address differs.
    const QString name = XmlText(node->name);
    if (name != u"include"_s && name != u"import"_s)
        return false;
    if (node->ns && XmlText(node->ns->href) == u"http://www.w3.org/1999/XSL/Transform"_s)
        return true;
    return node->ns && XmlText(node->ns->prefix) == u"xsl"_s;
}

} // namespace

void TQKXMLFileParser::DoParse()
{
    m_isUrl = IsHttpAddress(File());
    m_queue.clear();
    QSet<QString> read;
    // Evened out like the resolved references, so that a local file which refers back to the first
    // one is met again under the same name.
    const QString first = m_isUrl ? QString(File()).replace(u'\\', u'/') : QDir::cleanPath(File());
    read.insert(first);
    ReadXmlFile(first);
    while (!m_queue.isEmpty()) {
        const QString next = m_queue.takeFirst();
        if (read.contains(next))
            continue;
        read.insert(next);
        ReadXmlFile(next);
    }
}

bool TQKXMLFileParser::ReadXmlFile(const QString &name)
{
    std::optional<QByteArray> content;
    if (IsHttpAddress(name)) {
        QTemporaryDir folder;
        // The temporary folder goes at the end of this block, so the content must be in memory by
        // then. It is read by ReadPlainDokuFile because the folder usually lies outside those
        // ReadFile accepts.
        const QString local = folder.filePath(u"download.tmp"_s);
        TQKDownloadUrl download;
        const bool ok = folder.isValid() && download.Download(name, local);
        AddMessages(download.Messages());
        if (ok)
            content = ReadPlainDokuFile(local);
    } else if (QFileInfo::exists(name)) {
        content = ReadFile(name);
    }
    if (!content)
        return false;

    QByteArray bytes = *content;
    // Removed so that the header test sees the text itself; a file of nothing but this mark then
    // counts as empty below.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.isEmpty()) {
        AddMessage(TranslateW(u"!!Datei hat die Länge 0:"_s) + u' ' + name);
        return false;
    }
    if (!HasXmlHeader(bytes)) {
        AddMessage(
            TranslateW(u"!!Der XML-Header ist unvollständig oder fehlt in Datei:"_s) + u' ' + name);
        AddMessage(QString::fromUtf8(bytes.left(256)));
        return false;
    }

    // No network, no external entities and no document type is loaded.
    InitXmlOnce();
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        return false;
    const QByteArray url = m_isUrl ? name.toUtf8() : QFile::encodeName(name);
    TXmlDocPtr doc(
        xmlCtxtReadMemory(context, bytes.constData(), int(bytes.size()), url.constData(), nullptr,
            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_RECOVER),
        &xmlFreeDoc);
    // The error belongs to the context, so its text must be copied before the context is freed;
    // the document lives on independently.
    const xmlError *error = xmlCtxtGetLastError(context);
    // In recovery mode a document can come back along with an error: the message is kept and the
    // references are still collected.
    if (error && error->level >= XML_ERR_ERROR) {
        AddMessage(
            name + u": "_s + XmlText(reinterpret_cast<const xmlChar *>(error->message)).trimmed());
    }
    xmlFreeParserCtxt(context);
    if (!doc)
        return false;

    auto reference = [&](const QString &value, bool queue) {
        const QString file = ResolveXml(name, m_isUrl, value);
        if (file.isEmpty())
            return;
        AddReference(file);
        if (queue)
            m_queue.append(file);
    };

    // The DTD is listed so that it can be copied, but it is not queued for reading.
    if (doc->intSubset && doc->intSubset->SystemID) {
        const QString system = XmlText(doc->intSubset->SystemID);
        if (!IsHttpAddress(system))
            reference(system, false);
    }
    // Processing instructions before and after the root element, elements
    // below it.
    ForEachNode(doc->children, [&](xmlNodePtr node) {
        // A stylesheet instruction naming "a.xsl" lists and queues the file, while "a.css" is only
        // listed, as it is not XML and would fail the header test.
        if (node->type == XML_PI_NODE) {
            const QString href = PseudoHref(XmlText(node->content));
            if (!href.isEmpty())
                reference(href, !href.endsWith(u".css"_s, Qt::CaseInsensitive));
        } else if (node->type == XML_ELEMENT_NODE && IsXslInclude(node)) {
            reference(Attribute(node, "href"), true);
        }
    });
    return true;
}
