#include "print/zub_pdf_outline.h"

#include "foundation/core/zub_exception.h"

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

// The text of the dictionary that starts at or after from, without the
// outer "<<" and ">>"; strings inside are skipped whole.
QByteArray DictionaryAt(const QByteArray &pdf, qsizetype from)
{
    const qsizetype start = pdf.indexOf("<<", from);
    if (start < 0)
        Unreadable("dictionary");
    int depth = 0;
    for (qsizetype i = start; i < pdf.size(); ++i) {
        const char c = pdf.at(i);
        if (c == '(') {
            int nesting = 0;
            for (; i < pdf.size(); ++i) {
                if (pdf.at(i) == '\\')
                    ++i;
                else if (pdf.at(i) == '(')
                    ++nesting;
                else if (pdf.at(i) == ')' && --nesting == 0)
                    break;
            }
        } else if (c == '<' && i + 1 < pdf.size() && pdf.at(i + 1) == '<') {
            ++depth;
            ++i;
        } else if (c == '<') {
            i = pdf.indexOf('>', i);
            if (i < 0)
                break;
        } else if (c == '>' && i + 1 < pdf.size() && pdf.at(i + 1) == '>') {
            if (--depth == 0)
                return pdf.mid(start + 2, i - start - 2);
            ++i;
        }
    }
    Unreadable("dictionary end");
}

// Where the last version of each object starts ("N 0 obj").
using TObjectOffsets = std::map<int, qsizetype>;

TObjectOffsets ObjectOffsets(const QByteArray &pdf)
{
    TObjectOffsets offsets;
    for (qsizetype at = pdf.indexOf(" 0 obj"); at >= 0; at = pdf.indexOf(" 0 obj", at + 6)) {
        qsizetype digits = at;
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(pdf.at(digits - 1))))
            --digits;
        if (digits == at || (digits > 0 && !std::isspace(static_cast<unsigned char>(pdf.at(digits - 1)))))
            continue;
        offsets[pdf.mid(digits, at - digits).toInt()] = at + 6;
    }
    return offsets;
}

QByteArray ObjectDictionary(const QByteArray &pdf, const TObjectOffsets &offsets, int number)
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
void CollectPages(const QByteArray &pdf, const TObjectOffsets &offsets, int node,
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
    if (entries.empty())
        return;
    const qsizetype startXref = pdf.lastIndexOf("startxref");
    if (startXref < 0)
        Unreadable("startxref");
    const QByteArray previous = pdf.mid(startXref + 9, 24).trimmed().split('\n').value(0).trimmed();
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (trailerAt < 0)
        Unreadable("trailer");
    const QByteArray trailer = DictionaryAt(pdf, trailerAt);
    const int size = Capture(trailer, u"/Size\\s+(\\d+)"_s).toInt();
    const int root = Reference(trailer, u"Root"_s);
    if (size <= 0 || root < 0)
        Unreadable("trailer");
    const QString info = Capture(trailer, u"/Info\\s+(\\d+\\s+\\d+\\s+R)"_s);
    const QString id = Capture(trailer, u"(/ID\\s*\\[[^\\]]*\\])"_s);
    const TObjectOffsets objects = ObjectOffsets(pdf);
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

    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    std::vector<std::pair<int, qsizetype>> offsets;
    const auto object = [&](int objectNumber, const QByteArray &body) {
        offsets.emplace_back(objectNumber, pdf.size() + update.size());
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

    const qsizetype xref = pdf.size() + update.size();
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
    pdf += update;
}
