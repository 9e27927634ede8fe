/*
 * Builds HTML labels for search hits, takes apart addresses of the local document server, and
 * finds where a word or phrase stands in a document. For the last of these, ReadWordLocations
 * supplies the configured folder, ReadWordLocationsIn picks the plain or the compressed word file
 * and unpacks it, and ReadWordLocationsFrom parses the XML. A search text with a blank then goes
 * to FindPhraseLocations; one without is compared with the stored words directly. No state is kept
 * between calls. A word file that cannot be opened or unpacked leaves the list empty, so a caller
 * cannot tell it from a word without hits.
 */
#include "documents/zub_doku_words.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "documents/documents_logging.h"
#include "foundation/archive/zub_compression.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_html_snippets.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <exception>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

// --- search hits -----------------------------------------------------------------------

void FormatSearchHitText(
    const QString &plainText, const QString &markedText, bool bold, QString &html)
{
    html = u"<html>"_s + TextToHtml(plainText, true, true) + u"</html>"_s;
    // If either text is empty, the label built from the plain text stands, even where the plain
    // text is the empty one.
    if (plainText.isEmpty() || markedText.isEmpty())
        return;
    QString marked = TextToHtml(markedText, true, true);
    // The marks go through the same conversion as the text, so they are found in whatever form
    // TextToHtml leaves them.
    const QString open = TextToHtml(u"@SUCH@"_s, true, true);
    const QString close = TextToHtml(u"@/SUCH@"_s, true, true);
    marked.replace(open, bold ? u"<b>"_s : QString());
    marked.replace(close, bold ? u"</b>"_s : QString());
    html = u"<html>..."_s + marked + u"...</html>"_s;
}

// --- addresses of the local document server ---------------------------------------------

bool IsLocalDokuServerUrl(const QString &text)
{
    return text.startsWith(u"http://127.0.0.1"_s, Qt::CaseInsensitive);
}

void LocalDokuServerUrlToPath(const QString &url, QString &path)
{
    // Clearing first makes every early return give an empty path; url and path must therefore be
    // two different strings.
    path.clear();
    if (!IsLocalDokuServerUrl(url))
        return;
    const QString rest = url.mid(9);
    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0)
        return;
    path = rest.mid(slash + 1);
    path.replace(u'/', u'\\');
}

void RemoveUrlPort(const QString &text, QString &result)
{
    result = text;
    const qsizetype scheme = text.indexOf(u':');
    if (scheme < 0)
        return;
    const qsizetype port = text.indexOf(u':', scheme + 1);
    if (port < 0 || port + 1 >= text.size() || !text.at(port + 1).isDigit())
        return;
    qsizetype end = port + 1;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    result = text.left(port) + text.mid(end);
}

// --- word locations ---------------------------------------------------------------------

QString WordLocationFileName(const QString &documentFolder, const QString &documentFile)
{
    if (documentFile.isEmpty() || IsHttpUrl(documentFile))
        return QString();
    QString file = QDir::cleanPath(StoredPathToNative(documentFile));
    const QString folder = NormalizePath(StoredPathToNative(documentFolder));
    // Without a document folder there is no place for a mirror, so the word file lies beside the
    // document.
    if (folder.isEmpty())
        return file + u".xml"_s;
    // a document given relative to the document folder
    if (!IsAbsolutePath(file) && !file.contains(u':'))
        file = QDir::cleanPath(folder + u'/' + file);
    // The added slash keeps a sibling folder from matching: "/docs2/a.pdf" does not lie below
    // "/docs".
    if (file.startsWith(QDir::cleanPath(folder) + u'/'))
        return file + u".xml"_s;
    // a mirror of the document's path below the document folder
    QString mirror = file;
    // A drive colon cannot stay inside a path below the folder: with the folder "/docs",
    // "C:/x/a.pdf" gives "/docs/C/x/a.pdf.xml".
    mirror.remove(u':');
    while (mirror.contains(u"//"_s))
        mirror.replace(u"//"_s, u"/"_s);
    while (mirror.startsWith(u'/'))
        mirror.remove(0, 1);
    return folder + u'/' + mirror + u".xml"_s;
}

namespace
{

// Reads the whole file; false when it cannot be opened.
bool ReadAll(const QString &fileName, QByteArray &data)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return true;
}

// An exception from DecryptStream counts as a plain failure, because callers also try the key on
// data that may not be enciphered. The output is set on success only.
bool Decipher(const QByteArray &data, const QString &key, QByteArray &plain)
{
    QBuffer source;
    source.setData(data);
    source.open(QIODevice::ReadOnly);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    try {
        if (!DecryptStream(&source, &target, key))
            return false;
    } catch (const std::exception &e) {
        qCDebug(lcDocuments) << "word file does not decipher:" << e.what();
        return false;
    }
    plain = target.data();
    return true;
}

bool Decompress(const QByteArray &data, QByteArray &plain)
{
    QBuffer source;
    source.setData(data);
    source.open(QIODevice::ReadOnly);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    if (!DecompressStream(&source, &target, true))
        return false;
    plain = target.data();
    return true;
}

// The XML of the compressed copy: deciphered, then decompressed; copies
// written the other way round (compressed after enciphering) are read too.
bool UnpackCompressed(const QByteArray &data, const QString &key, QByteArray &xml)
{
    if (key.isEmpty())
        return Decompress(data, xml);
    QByteArray step;
    // Both steps must succeed for this order to count; if either fails, the other order starts
    // again from the original data and overwrites step.
    if (Decipher(data, key, step) && Decompress(step, xml))
        return true;
    return Decompress(data, step) && Decipher(step, key, xml);
}

// Empty pieces are dropped, so "1,2,0;;3,4,0;" adds two places. The places themselves are passed
// on unchecked.
void AddPlaces(const QString &locations, QStringList &result)
{
    const QStringList places = locations.split(u';');
    for (const QString &place : places) {
        if (!place.isEmpty())
            result.append(place);
    }
}

struct TWordEntry {
    QString value;
    QString locations;
};

// Rebuilds the word order of each page from the single words' places, then tries every stored word
// as the start of the phrase. With "red" at "2,5,0" and "car" at "2,6,0", the phrase "red car"
// gives "2,5,7".
void FindPhraseLocations(
    const std::vector<TWordEntry> &words, const QString &phrase, QStringList &result)
{
    const QStringList parts = phrase.toUpper().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    std::map<int, std::map<int, QString>> pages;
    for (const TWordEntry &word : words) {
        if (word.value.isEmpty())
            continue;
        const QStringList places = word.locations.split(u';');
        for (const QString &place : places) {
            const QStringList numbers = place.split(u',');
            if (numbers.size() != 3)
                continue;
            bool pageOk = false;
            bool indexOk = false;
            const int page = numbers.at(0).trimmed().toInt(&pageOk);
            const int index = numbers.at(1).trimmed().toInt(&indexOk);
            // Sorted maps put the words of a page in index order whatever their order in the file.
            // Two words with the same page and index share one slot, and the later one stays.
            if (pageOk && indexOk)
                pages[page][index] = word.value;
        }
    }
    QStringList found;
    for (const auto &[page, stored] : pages) {
        for (auto start = stored.begin(); start != stored.end(); ++start) {
            if (start->second.toUpper() != parts.first())
                continue;
            auto next = start;
            int matched = 1;
            // The next word is the next one stored on the page, whatever its index, so a gap in
            // the numbers does not break a phrase. A mismatch or the end of the page leaves
            // matched below the number of parts.
            for (++next; matched < parts.size() && next != stored.end(); ++next, ++matched) {
                if (next->second.toUpper() != parts.at(matched))
                    break;
            }
            if (matched == parts.size())
                found.append(QString::asprintf("%d,%d,%d", page, start->first, int(phrase.size())));
        }
    }
    result.append(found);
}

} // namespace

// The device must already be open for reading. Places are appended, so a caller that wants a fresh
// list clears it first.
void ReadWordLocationsFrom(QIODevice &xml, QStringList &result, const QString &searchText)
{
    QXmlStreamReader reader(&xml);
    if (!reader.readNextStartElement() || reader.name() != u"words"_s)
        return;
    std::vector<TWordEntry> words;
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes attributes = reader.attributes();
        words.push_back({ attributes.value(u"values"_s).toString(),
            attributes.value(u"locations"_s).toString() });
        // Moves to the end of the child element; otherwise the next readNextStartElement would
        // meet that end, return false and stop the loop after one word.
        reader.skipCurrentElement();
    }
    // An XML error is only logged: the words read before it are still searched.
    if (reader.hasError())
        qCDebug(lcDocuments) << "word file:" << reader.errorString();
    if (searchText.contains(u' ')) {
        FindPhraseLocations(words, searchText, result);
        return;
    }
    for (const TWordEntry &word : words) {
        if (word.value.compare(searchText, Qt::CaseInsensitive) == 0)
            AddPlaces(word.locations, result);
    }
}

void ReadWordLocationsIn(const QString &documentFolder, const QString &documentFile,
    const QString &key, QStringList &result, const QString &searchText)
{
    result.clear();
    const QString plainName = WordLocationFileName(documentFolder, documentFile);
    if (plainName.isEmpty())
        return;
    const QFileInfo plain(FindPathNoCase(plainName));
    const QFileInfo packed(FindPathNoCase(plainName + u'z'));

    QByteArray xml;
    bool have = false;
    // The compressed copy is taken only when it is strictly newer or stands alone; with equal
    // times the plain file is read.
    if (packed.isFile() && (!plain.isFile() || packed.lastModified() > plain.lastModified())) {
        QByteArray data;
        if (ReadAll(packed.filePath(), data))
            have = UnpackCompressed(data, key, xml);
        if (!have)
            qCDebug(lcDocuments) << "compressed word file not readable:" << packed.filePath();
    }
    // Also reached when the compressed copy was chosen but could not be unpacked, so an older
    // plain file still serves.
    if (!have && plain.isFile()) {
        QByteArray data;
        if (!ReadAll(plain.filePath(), data))
            return;
        // a plain copy of an enciphered document is enciphered as well
        have = !key.isEmpty() && Decipher(data, key, xml);
        // With no key, or when deciphering fails, the bytes are parsed as they stand, which also
        // covers a plain copy that was never enciphered.
        if (!have) {
            xml = data;
            have = true;
        }
    }
    if (!have)
        return;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    ReadWordLocationsFrom(buffer, result, searchText);
}

void ReadWordLocations(TZubDbs &database, const QString &documentFile, const QString &key,
    QStringList &result, const QString &searchText)
{
    ReadWordLocationsIn(database.GetConfig().GetPdfPath(), documentFile, key, result, searchText);
}
