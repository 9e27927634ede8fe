#include "print/zub_pdf_outline.h"

#include "foundation/core/zub_exception.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

[[noreturn]] void Unreadable(const char *what)
{
    throw QKException(u"PDF-Datei ohne lesbare Struktur: "_s + QString::fromLatin1(what));
}

// The file being read: bytes at an offset, read as they are needed, so
// that a file of any size is never held whole.
class TPdfReader
{
public:
    explicit TPdfReader(QIODevice &file)
        : m_file(file)
    {
    }
    qint64 Size() const { return m_file.size(); }
    QByteArray Read(qint64 at, qint64 length)
    {
        if (at < 0 || !m_file.seek(at))
            Unreadable("offset");
        return m_file.read(std::max<qint64>(0, std::min(length, Size() - at)));
    }

private:
    QIODevice &m_file;
};

// The end of the dictionary that starts at start in the bytes, after its
// closing ">>"; -1 when the bytes end first. Strings inside are skipped whole.
qsizetype DictionaryEnd(const QByteArray &bytes, qsizetype start)
{
    int depth = 0;
    for (qsizetype i = start; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '(') {
            int nesting = 0;
            for (; i < bytes.size(); ++i) {
                if (bytes.at(i) == '\\')
                    ++i;
                else if (bytes.at(i) == '(')
                    ++nesting;
                else if (bytes.at(i) == ')' && --nesting == 0)
                    break;
            }
        } else if (c == '<' && i + 1 < bytes.size() && bytes.at(i + 1) == '<') {
            ++depth;
            ++i;
        } else if (c == '<') {
            i = bytes.indexOf('>', i);
            if (i < 0)
                return -1;
        } else if (c == '>' && i + 1 < bytes.size() && bytes.at(i + 1) == '>') {
            if (--depth == 0)
                return i + 2;
            ++i;
        }
    }
    return -1;
}

// The text of the dictionary that starts at or after from, without the
// outer "<<" and ">>"; read in growing pieces until it closes.
QByteArray DictionaryAt(TPdfReader &pdf, qint64 from)
{
    for (qint64 length = 16 * 1024;; length *= 4) {
        const QByteArray bytes = pdf.Read(from, length);
        const qsizetype start = bytes.indexOf("<<");
        const qsizetype end = start < 0 ? -1 : DictionaryEnd(bytes, start);
        if (end >= 0)
            return bytes.mid(start + 2, end - start - 4);
        if (from + bytes.size() >= pdf.Size())
            Unreadable(start < 0 ? "dictionary" : "dictionary end");
    }
}

// Where the last version of each object starts (after "N 0 obj"), by its
// number. A classic cross-reference table is read where an object is asked
// for: only the places of its sections are kept, so that the offsets of a
// file of a hundred thousand objects are not all held. A file without one
// has every "N 0 obj" header found once.
class TObjectTable
{
public:
    TObjectTable(TPdfReader &pdf, qint64 crossReference)
        : m_pdf(pdf)
    {
        if (!ReadSections(crossReference)) {
            m_sections.clear();
            Scan();
        }
    }

    // -1 for an object the file does not have.
    qint64 Offset(int number) const
    {
        if (m_scanned) {
            const auto found = m_scanned->find(number);
            return found == m_scanned->end() ? -1 : found->second;
        }
        // a later section's entry in use stands for the object
        for (auto section = m_sections.rbegin(); section != m_sections.rend(); ++section) {
            if (number < section->First || number - section->First >= section->Count)
                continue;
            const QByteArray entry
                = m_pdf.Read(section->At + qint64(number - section->First) * 20, 20);
            if (entry.size() >= 18 && entry.at(17) == 'n')
                return entry.left(10).toLongLong();
        }
        return -1;
    }

private:
    struct TSection {
        int First = 0;
        int Count = 0;
        // where its entries start
        qint64 At = 0;
    };

    // The sections of the table at the offset: false when there is none
    // there or it is cut short.
    bool ReadSections(qint64 at)
    {
        QByteArray head = m_pdf.Read(at, 64);
        if (!head.startsWith("xref"))
            return false;
        qint64 position = at + 4;
        for (;;) {
            head = m_pdf.Read(position, 64);
            qsizetype i = 0;
            while (i < head.size() && std::isspace(static_cast<unsigned char>(head.at(i))))
                ++i;
            if (head.mid(i).startsWith("trailer"))
                return true;
            const qsizetype lineEnd = head.indexOf('\n', i);
            if (lineEnd < 0)
                return false;
            const QList<QByteArray> numbers = head.mid(i, lineEnd - i).simplified().split(' ');
            bool firstOk = false;
            bool countOk = false;
            const int first = numbers.value(0).toInt(&firstOk);
            const int count = numbers.value(1).toInt(&countOk);
            if (numbers.size() != 2 || !firstOk || !countOk || count < 0)
                return false;
            position += lineEnd + 1;
            if (position + qint64(count) * 20 > m_pdf.Size())
                return false;
            m_sections.push_back({ first, count, position });
            position += qint64(count) * 20;
        }
    }

    // Every "N 0 obj" of the file, in pieces that overlap by the length of a
    // header.
    void Scan()
    {
        m_scanned.emplace();
        constexpr qint64 Piece = 1 << 20;
        for (qint64 from = 0; from < m_pdf.Size(); from += Piece) {
            const QByteArray bytes = m_pdf.Read(from, Piece + 32);
            for (qsizetype at = bytes.indexOf(" 0 obj"); at >= 0 && at < Piece;
                 at = bytes.indexOf(" 0 obj", at + 6)) {
                qsizetype digits = at;
                while (digits > 0 && std::isdigit(static_cast<unsigned char>(bytes.at(digits - 1))))
                    --digits;
                if (digits == at
                    || (digits > 0 && !std::isspace(static_cast<unsigned char>(bytes.at(digits - 1))))
                    || (digits == 0 && from > 0))
                    continue;
                (*m_scanned)[bytes.mid(digits, at - digits).toInt()] = from + digits;
            }
        }
    }

    TPdfReader &m_pdf;
    std::vector<TSection> m_sections;
    std::optional<std::map<int, qint64>> m_scanned;
};

QByteArray ObjectDictionary(TPdfReader &pdf, const TObjectTable &objects, int number)
{
    const qint64 offset = objects.Offset(number);
    if (offset < 0)
        Unreadable("object");
    return DictionaryAt(pdf, offset);
}

QString Capture(const QByteArray &dictionary, const QString &pattern)
{
    return QRegularExpression(pattern).match(QString::fromLatin1(dictionary)).captured(1);
}

int Reference(const QByteArray &dictionary, const QString &key)
{
    const QString number = Capture(dictionary, u"/%1\\s+(\\d+)\\s+\\d+\\s+R"_s.arg(key));
    return number.isEmpty() ? -1 : number.toInt();
}

// The page objects in order, through nested page trees.
void CollectPages(TPdfReader &pdf, const TObjectTable &offsets, int node,
    std::vector<int> &pages, int depth = 0)
{
    if (depth > 32)
        Unreadable("page tree");
    const QByteArray dictionary = ObjectDictionary(pdf, offsets, node);
    if (!QRegularExpression(u"/Type\\s*/Pages\\b"_s).match(QString::fromLatin1(dictionary)).hasMatch()) {
        pages.push_back(node);
        return;
    }
    const QString kids = Capture(dictionary, u"/Kids\\s*\\[([^\\]]*)\\]"_s);
    auto it = QRegularExpression(u"(\\d+)\\s+\\d+\\s+R"_s).globalMatch(kids);
    while (it.hasNext())
        CollectPages(pdf, offsets, it.next().captured(1).toInt(), pages, depth + 1);
}

// A text string of the PDF: UTF-16 big endian with its byte order mark.
QByteArray PdfText(const QString &text)
{
    QByteArray bytes("\xFE\xFF");
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

// A node of the outline tree: its entry, its parent, its first and last
// children and its siblings before and after (-1 for none), the number of
// its descendants and its object.
struct TOutlineNode {
    qint32 Entry = -1;
    qint32 Parent = -1;
    qint32 First = -1;
    qint32 Last = -1;
    qint32 Prev = -1;
    qint32 Next = -1;
    qint32 Descendants = 0;
    qint32 Object = 0;
};

// The update appended to the file, written in pieces as it is made.
class TUpdateWriter
{
public:
    static constexpr qsizetype PieceBytes = 64 * 1024;

    TUpdateWriter(QIODevice &file, qint64 at)
        : m_file(file)
        , m_at(at)
    {
        m_piece.reserve(PieceBytes + 1024);
    }
    // Where the next byte goes in the file.
    qint64 Position() const { return m_at + m_piece.size(); }
    void Append(const QByteArray &bytes)
    {
        m_piece += bytes;
        if (m_piece.size() >= PieceBytes)
            Flush();
    }
    void Flush()
    {
        if (m_piece.isEmpty())
            return;
        if (!m_file.seek(m_at) || m_file.write(m_piece) != m_piece.size())
            throw QKException(u"PDF-Datei: das Inhaltsverzeichnis kann nicht geschrieben werden: "_s
                + m_file.errorString());
        m_at += m_piece.size();
        m_piece.resize(0);
    }

private:
    QIODevice &m_file;
    qint64 m_at = 0;
    QByteArray m_piece;
};

} // namespace

void TPdfOutlineEntries::Add(
    const QString &parentKey, const QString &key, const QString &title, int pageIndex)
{
    m_entries.push_back({ m_keys.Encode(parentKey), m_keys.Encode(key), pageIndex, title });
}

TPdfOutlineEntry TPdfOutlineEntries::At(int index) const
{
    const TEntry &entry = m_entries.at(size_t(index));
    return { m_keys.Decode(entry.ParentKey), m_keys.Decode(entry.Key), entry.Title,
        entry.PageIndex };
}

void TPdfOutlineEntries::Clear()
{
    std::deque<TEntry>().swap(m_entries);
    m_keys.Clear();
}

void AppendPdfOutline(QByteArray &pdf, const std::vector<TPdfOutlineEntry> &entries)
{
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadWrite);
    AppendPdfOutline(buffer, entries);
}

void AppendPdfOutline(QIODevice &file, const std::vector<TPdfOutlineEntry> &entries)
{
    TPdfOutlineEntries compact;
    for (const TPdfOutlineEntry &entry : entries)
        compact.Add(entry.ParentKey, entry.Key, entry.Title, entry.PageIndex);
    AppendPdfOutline(file, compact);
}

void AppendPdfOutline(QIODevice &file, TPdfOutlineEntries &entries)
{
    if (entries.IsEmpty())
        return;
    TPdfReader pdf(file);
    const qint64 fileSize = pdf.Size();
    // the trailer and the cross-reference offset stand at the end
    const qint64 tailStart = std::max<qint64>(0, fileSize - 4096);
    const QByteArray tail = pdf.Read(tailStart, fileSize - tailStart);
    const qsizetype startXref = tail.lastIndexOf("startxref");
    if (startXref < 0)
        Unreadable("startxref");
    const QByteArray previous = tail.mid(startXref + 9, 24).trimmed().split('\n').value(0).trimmed();
    const qsizetype trailerAt = tail.lastIndexOf("trailer");
    if (trailerAt < 0)
        Unreadable("trailer");
    const QByteArray trailer = DictionaryAt(pdf, tailStart + trailerAt);
    const int size = Capture(trailer, u"/Size\\s+(\\d+)"_s).toInt();
    const int root = Reference(trailer, u"Root"_s);
    if (size <= 0 || root < 0)
        Unreadable("trailer");
    const QString info = Capture(trailer, u"/Info\\s+(\\d+\\s+\\d+\\s+R)"_s);
    const QString id = Capture(trailer, u"(/ID\\s*\\[[^\\]]*\\])"_s);
    std::vector<int> pages;
    QString catalog;
    {
        const TObjectTable objects(pdf, previous.toLongLong());
        catalog = QString::fromLatin1(ObjectDictionary(pdf, objects, root));
        CollectPages(pdf, objects, Reference(catalog.toLatin1(), u"Pages"_s), pages);
    }

    // the tree, each entry under its nearest given ancestor; node 0 is the
    // outline's own, a parent always before its children
    std::vector<TOutlineNode> nodes(1);
    // the node of each key given so far, by the key's number (an empty key
    // is never looked for)
    QHash<quint32, qint32> nodeOfKey;
    const quint32 emptyKey = entries.m_keys.Find(QString());
    for (int e = 0; e < entries.Count(); ++e) {
        const TPdfOutlineEntries::TEntry &entry = entries.m_entries[size_t(e)];
        if (entry.PageIndex < 0 || entry.PageIndex >= int(pages.size()))
            continue;
        const qint32 node = qint32(nodes.size());
        qint32 parent = 0;
        // the parent's key as given, else ever shorter up to the top level
        if (const auto found = nodeOfKey.constFind(entry.ParentKey); found != nodeOfKey.cend()) {
            parent = *found;
        } else {
            QString key = entries.m_keys.Decode(entry.ParentKey);
            while (!key.isEmpty()) {
                const quint32 cell = entries.m_keys.Find(key);
                if (const auto shorter = nodeOfKey.constFind(cell);
                    cell != TPrintTextPool::NoText && shorter != nodeOfKey.cend()) {
                    parent = *shorter;
                    break;
                }
                key.truncate(std::max<qsizetype>(0, key.lastIndexOf(u';')));
            }
        }
        TOutlineNode added;
        added.Entry = e;
        added.Parent = parent;
        added.Prev = nodes[size_t(parent)].Last;
        if (added.Prev >= 0)
            nodes[size_t(added.Prev)].Next = node;
        else
            nodes[size_t(parent)].First = node;
        nodes[size_t(parent)].Last = node;
        nodes.push_back(added);
        if (entry.Key != emptyKey)
            nodeOfKey.insert(entry.Key, node);
    }
    nodeOfKey = {};
    if (nodes.size() == 1)
        return;
    for (size_t n = nodes.size() - 1; n > 0; --n)
        nodes[size_t(nodes[n].Parent)].Descendants += 1 + nodes[n].Descendants;

    // depth first, a node before its children: the objects are numbered and
    // written in that order
    const auto depthFirst = [&nodes](const auto &visit) {
        std::vector<qint32> stack { 0 };
        while (!stack.empty()) {
            const qint32 node = stack.back();
            stack.pop_back();
            visit(nodes[size_t(node)]);
            for (qint32 child = nodes[size_t(node)].Last; child >= 0;
                 child = nodes[size_t(child)].Prev)
                stack.push_back(child);
        }
    };
    int next = size;
    depthFirst([&next](TOutlineNode &node) { node.Object = next++; });
    const int newCatalog = next++;

    TUpdateWriter update(file, fileSize);
    if (pdf.Read(fileSize - 1, 1) != "\n")
        update.Append("\n");
    // the objects' offsets in the order of their numbers
    std::vector<qint64> offsets;
    offsets.reserve(size_t(next - size));
    const auto object = [&](const QByteArray &body) {
        offsets.push_back(update.Position());
        update.Append(QByteArray::number(size + qint64(offsets.size()) - 1) + " 0 obj\n<<" + body
            + ">>\nendobj\n");
    };
    const auto ref = [](int objectNumber) { return QByteArray::number(objectNumber) + " 0 R"; };
    const auto links = [&](const TOutlineNode &node) {
        QByteArray body;
        if (node.First >= 0) {
            body += " /First " + ref(nodes[size_t(node.First)].Object) + " /Last "
                + ref(nodes[size_t(node.Last)].Object) + " /Count "
                + QByteArray::number(node.Descendants);
        }
        return body;
    };
    depthFirst([&](const TOutlineNode &node) {
        if (node.Entry < 0) {
            object(" /Type /Outlines" + links(node) + ' ');
            return;
        }
        const TPdfOutlineEntries::TEntry &entry = entries.m_entries[size_t(node.Entry)];
        QByteArray body = " /Title " + PdfText(entry.Title) + " /Parent "
            + ref(nodes[size_t(node.Parent)].Object) + " /Dest ["
            + ref(pages[size_t(entry.PageIndex)]) + " /XYZ null null null]";
        if (node.Prev >= 0)
            body += " /Prev " + ref(nodes[size_t(node.Prev)].Object);
        if (node.Next >= 0)
            body += " /Next " + ref(nodes[size_t(node.Next)].Object);
        object(body + links(node) + ' ');
    });
    catalog.remove(QRegularExpression(u"/(Outlines\\s+\\d+\\s+\\d+\\s+R|PageMode\\s*/\\w+)"_s));
    object(catalog.toLatin1() + " /Outlines " + ref(nodes.front().Object)
        + " /PageMode /UseOutlines ");

    const qint64 xref = update.Position();
    update.Append(
        "xref\n" + QByteArray::number(size) + ' ' + QByteArray::number(next - size) + '\n');
    for (const qint64 offset : offsets)
        update.Append(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
    QByteArray end = "trailer\n<< /Size " + QByteArray::number(next) + " /Root " + ref(newCatalog);
    if (!info.isEmpty())
        end += " /Info " + info.toLatin1();
    if (!id.isEmpty())
        end += ' ' + id.toLatin1();
    end += " /Prev " + previous + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    update.Append(end);
    update.Flush();
}
