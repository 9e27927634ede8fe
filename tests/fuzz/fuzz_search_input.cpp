// What a search reads besides the database: the text the user types (split
// into words and given the wildcard settings), the word-location files of
// the documents that mark a hit's words (XML from the catalogue, read with
// the searched text) and the marked hit texts of the full-text index. Any
// input is read without a fault; a word never holds a separator, and the
// blanks of a text become wildcards when the setting asks for it.

#include "documents/zub_doku_words.h"
#include "foundation/text/zub_string_utils.h"
#include "search/zub_base_search.h"

#include "zub_fuzz_seeds.h"
#include "zub_fuzz_support.h"

#include <QBuffer>

using namespace Qt::StringLiterals;

namespace
{

void SplitAndMask(const QString &text, quint8 flags)
{
    QStringList words;
    SplitWords(text, &words);
    for (const QString &word : words) {
        if (word.isEmpty())
            zubfuzz::Fault("an empty word");
        for (QChar ch : word) {
            if (IsWordSeparator(ch))
                zubfuzz::Fault("a word holds a separator");
        }
    }
    const QString mask = ApplyWildcardSettings(text, flags);
    if ((flags & SpaceToWildCard) && mask.contains(u' '))
        zubfuzz::Fault("a blank survived the blank-to-wildcard setting");
    if (!mask.contains(QString(text).replace(u' ', (flags & SpaceToWildCard) ? u'*' : u' ')))
        zubfuzz::Fault("the mask lost the typed text");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    zubfuzz::StartApplication();
    zubfuzz::WriteSeedsIfEmpty(*argc, *argv,
        {
            { u"words"_s,
                "\x00inbetriebnahme der maschine\n<?xml version=\"1.0\"?><words>"
                "<w values=\"Inbetriebnahme\" locations=\"1,4,0;2,7,0\"/>"
                "<w values=\"der\" locations=\"1,5,0\"/><w values=\"Maschine\" "
                "locations=\"1,6,0;3,1,0\"/></words>" },
            { u"typed"_s,
                "\x01\x0bM8 x20 Schraube\xc2\xa0"
                "DIN*912?" },
            { u"hit"_s, "\x02plain text\n...vor @SUCH@Wort@/SUCH@ nach..." },
            { u"url"_s, "\x03http://127.0.0.1:8080/t0k3n/PDF/Handbuch.pdf#page=3" },
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0: {
        // The first line is the searched text, the rest the word file.
        const qsizetype end = bytes.indexOf('\n');
        const QString searched = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
        QBuffer xml;
        xml.setData(end < 0 ? QByteArray() : bytes.mid(end + 1));
        xml.open(QIODevice::ReadOnly);
        QStringList places;
        ReadWordLocationsFrom(xml, places, searched);
        break;
    }
    case 1:
        SplitAndMask(QString::fromUtf8(bytes.mid(1)), quint8(bytes.at(0)));
        break;
    case 2: {
        const qsizetype end = bytes.indexOf('\n');
        const QString plain = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
        const QString marked = end < 0 ? QString() : QString::fromUtf8(bytes.mid(end + 1));
        QString html;
        FormatSearchHitText(plain, marked, true, html);
        FormatSearchHitText(plain, marked, false, html);
        break;
    }
    default: {
        const QString url = QString::fromUtf8(bytes);
        QString result;
        IsLocalDokuServerUrl(url);
        LocalDokuServerUrlToPath(url, result);
        RemoveUrlPort(url, result);
        break;
    }
    }
    return 0;
}
