#include "print/zub_pdf_outline.h"

#include "foundation/core/zub_exception.h"

#include <QBuffer>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>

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

// Where the last version of each object starts (after "N 0 obj").
using TObjectOffsets = std::map<int, qint64>;

// The offsets of the cross-reference section at the offset (a classic
// table): false when there is none there.
bool ReadCrossReference(TPdfReader &pdf, qint64 at, TObjectOffsets &offsets)
{
    QByteArray head = pdf.Read(at, 64);
    if (!head.startsWith("xref"))
        return false;
    qint64 position = at + 4;
    for (;;) {
        head = pdf.Read(position, 64);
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
        const QByteArray entries = pdf.Read(position, qint64(count) * 20);
        if (entries.size() < qsizetype(count) * 20)
            return false;
        for (int n = 0; n < count; ++n) {
            const QByteArray entry = entries.mid(qsizetype(n) * 20, 20);
            if (entry.size() >= 18 && entry.at(17) == 'n')
                offsets[first + n] = entry.left(10).toLongLong();
        }
        position += qint64(count) * 20;
    }
}

TObjectOffsets ObjectOffsets(TPdfReader &pdf, qint64 crossReference)
{
    TObjectOffsets offsets;
    if (ReadCrossReference(pdf, crossReference, offsets))
        return offsets;
    // no table where the trailer says: every "N 0 obj" of the file, in
    // pieces that overlap by the length of a header
    offsets.clear();
    constexpr qint64 Piece = 1 << 20;
    for (qint64 from = 0; from < pdf.Size(); from += Piece) {
        const QByteArray bytes = pdf.Read(from, Piece + 32);
        for (qsizetype at = bytes.indexOf(" 0 obj"); at >= 0 && at < Piece;
             at = bytes.indexOf(" 0 obj", at + 6)) {
            qsizetype digits = at;
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(bytes.at(digits - 1))))
                --digits;
            if (digits == at
                || (digits > 0 && !std::isspace(static_cast<unsigned char>(bytes.at(digits - 1))))
                || (digits == 0 && from > 0))
                continue;
            offsets[bytes.mid(digits, at - digits).toInt()] = from + digits;
        }
    }
    return offsets;
}

QByteArray ObjectDictionary(TPdfReader &pdf, const TObjectOffsets &offsets, int number)
{
    const auto found = offsets.find(number);
    if (found == offsets.end())
        Unreadable("object");
    return DictionaryAt(pdf, found->second);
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
void CollectPages(TPdfReader &pdf, const TObjectOffsets &offsets, int node,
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

struct TOutlineNode {
    const TPdfOutlineEntry *entry = nullptr;
    std::vector<TOutlineNode *> children;
    TOutlineNode *parent = nullptr;
    int object = 0;
};

int Descendants(const TOutlineNode &node)
{
    int count = 0;
    for (const TOutlineNode *child : node.children)
        count += 1 + Descendants(*child);
    return count;
}

} // namespace

void AppendPdfOutline(QByteArray &pdf, const std::vector<TPdfOutlineEntry> &entries)
{
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadWrite);
    AppendPdfOutline(buffer, entries);
}

void AppendPdfOutline(QIODevice &file, const std::vector<TPdfOutlineEntry> &entries)
{
    if (entries.empty())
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
    const TObjectOffsets objects = ObjectOffsets(pdf, previous.toLongLong());
    QString catalog = QString::fromLatin1(ObjectDictionary(pdf, objects, root));
    std::vector<int> pages;
    CollectPages(pdf, objects, Reference(catalog.toLatin1(), u"Pages"_s), pages);

    // the tree, each entry under its nearest given ancestor
    std::vector<std::unique_ptr<TOutlineNode>> nodes;
    TOutlineNode top;
    std::map<QString, TOutlineNode *> byKey;
    for (const TPdfOutlineEntry &entry : entries) {
        if (entry.PageIndex < 0 || entry.PageIndex >= int(pages.size()))
            continue;
        nodes.push_back(std::make_unique<TOutlineNode>());
        TOutlineNode *node = nodes.back().get();
        node->entry = &entry;
        TOutlineNode *parent = &top;
        QString key = entry.ParentKey;
        while (!key.isEmpty()) {
            if (auto found = byKey.find(key); found != byKey.end()) {
                parent = found->second;
                break;
            }
            key.truncate(std::max<qsizetype>(0, key.lastIndexOf(u';')));
        }
        node->parent = parent;
        parent->children.push_back(node);
        byKey[entry.Key] = node;
    }
    if (nodes.empty())
        return;

    int next = size;
    top.object = next++;
    const std::function<void(TOutlineNode &)> number = [&](TOutlineNode &node) {
        for (TOutlineNode *child : node.children) {
            child->object = next++;
            number(*child);
        }
    };
    number(top);
    const int newCatalog = next++;

    QByteArray update = pdf.Read(fileSize - 1, 1) == "\n" ? QByteArray() : QByteArray("\n");
    std::vector<std::pair<int, qint64>> offsets;
    const auto object = [&](int objectNumber, const QByteArray &body) {
        offsets.emplace_back(objectNumber, fileSize + update.size());
        update += QByteArray::number(objectNumber) + " 0 obj\n<<" + body + ">>\nendobj\n";
    };
    const auto ref = [](int objectNumber) { return QByteArray::number(objectNumber) + " 0 R"; };
    const auto links = [&](const TOutlineNode &node) {
        QByteArray body;
        if (!node.children.empty()) {
            body += " /First " + ref(node.children.front()->object) + " /Last "
                + ref(node.children.back()->object) + " /Count "
                + QByteArray::number(Descendants(node));
        }
        return body;
    };
    object(top.object, " /Type /Outlines" + links(top) + ' ');
    const std::function<void(const TOutlineNode &)> write = [&](const TOutlineNode &node) {
        for (size_t i = 0; i < node.children.size(); ++i) {
            const TOutlineNode &child = *node.children[i];
            QByteArray body = " /Title " + PdfText(child.entry->Title) + " /Parent "
                + ref(node.object) + " /Dest [" + ref(pages[child.entry->PageIndex])
                + " /XYZ null null null]";
            if (i > 0)
                body += " /Prev " + ref(node.children[i - 1]->object);
            if (i + 1 < node.children.size())
                body += " /Next " + ref(node.children[i + 1]->object);
            object(child.object, body + links(child) + ' ');
            write(child);
        }
    };
    write(top);
    catalog.remove(QRegularExpression(u"/(Outlines\\s+\\d+\\s+\\d+\\s+R|PageMode\\s*/\\w+)"_s));
    object(newCatalog,
        catalog.toLatin1() + " /Outlines " + ref(top.object) + " /PageMode /UseOutlines ");

    const qint64 xref = fileSize + update.size();
    update += "xref\n" + QByteArray::number(size) + ' ' + QByteArray::number(next - size) + '\n';
    std::sort(offsets.begin(), offsets.end());
    for (const auto &[objectNumber, offset] : offsets) {
        Q_UNUSED(objectNumber);
        update += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    update += "trailer\n<< /Size " + QByteArray::number(next) + " /Root " + ref(newCatalog);
    if (!info.isEmpty())
        update += " /Info " + info.toLatin1();
    if (!id.isEmpty())
        update += ' ' + id.toLatin1();
    update += " /Prev " + previous + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    if (!file.seek(fileSize) || file.write(update) != update.size())
        throw QKException(u"PDF-Datei: das Inhaltsverzeichnis kann nicht geschrieben werden: "_s
            + file.errorString());
}
