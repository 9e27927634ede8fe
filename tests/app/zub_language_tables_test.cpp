// The program's language packs against its sources: every "!!" text in the
// sources has its number in the German pack and an English text in the
// English pack, and the English texts keep the placeholders and accelerators
// of the German ones. The sources are read at test time, so a new "!!" text
// without a table entry fails here.

#include "ui/zub_language_packs.h"

#include "support/zub_test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The string literals of a C++ source in order, escapes decoded, adjacent
// literals joined as the compiler joins them; comments and character
// literals are skipped.
QStringList StringLiterals(const QString &source)
{
    // One pass over the text by index. Each branch takes a construct whole and sets i just behind
    // it, so a quote inside a comment or a character literal never starts a string, and comment
    // marks inside a string are not taken for a comment.
    QStringList literals;
    qsizetype lastEnd = -1; // just behind the last literal
    const qsizetype n = source.size();
    // Looking ahead past the end yields a null character, which matches none of the characters
    // compared, so the lookahead branches need no bounds checks of their own.
    const auto at = [&](qsizetype i) { return i < n ? source.at(i) : QChar(); };
    // Joins a literal to the last one when only whitespace lies between them. The gap is measured
    // up to the prefix, not the quote; otherwise the u of a following u"zwei" would count as text
    // and split "!!Eins zwei" in two. A suffix or comma, as in "a"_s, "b", keeps literals apart.
    const auto add = [&](qsizetype prefixStart, qsizetype end, const QString &text) {
        const bool adjacent = lastEnd >= 0 && !literals.isEmpty()
            && QStringView(source).mid(lastEnd, prefixStart - lastEnd).trimmed().isEmpty();
        if (adjacent)
            literals.last() += text;
        else
            literals.append(text);
        lastEnd = end;
    };
    // Walks back over u, U, L and the 8 of u8. For a raw string it is given the position of the R,
    // so the prefix before that is found too.
    const auto prefixStart = [&](qsizetype quote) {
        qsizetype i = quote;
        while (i > 0
            && (source.at(i - 1) == u'u' || source.at(i - 1) == u'U' || source.at(i - 1) == u'L'
                || source.at(i - 1) == u'8'))
            --i;
        return i;
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = source.at(i);
        if (c == u'/' && at(i + 1) == u'/') {
            i = source.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && at(i + 1) == u'*') {
            const qsizetype end = source.indexOf(u"*/"_s, i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'') {
            // In 1'000 the quote has a digit on both sides. Read as a character literal, it would
            // run to the next quote on that line and swallow "!!Zahl" in the DigitSeparator case.
            if (i > 0 && source.at(i - 1).isDigit() && at(i + 1).isDigit()) {
                ++i; // a digit separator
                continue;
            }
            // A backslash steps over two characters, so '\'' ends at its last quote. The scan also
            // stops at a line end, which limits what a lone apostrophe can swallow to the rest of
            // its line.
            qsizetype j = i + 1;
            while (j < n && source.at(j) != u'\'' && source.at(j) != u'\n')
                j += source.at(j) == u'\\' ? 2 : 1;
            i = j + 1;
        } else if (c == u'R' && at(i + 1) == u'"') {
            // The closing mark is built from the delimiter between quote and parenthesis: R"-( is
            // closed by )-" and nothing shorter. The text between is taken as it stands, without
            // decoding escapes.
            const qsizetype open = source.indexOf(u'(', i);
            const QString close = u')' + source.mid(i + 2, open - i - 2) + u'"';
            const qsizetype end = source.indexOf(close, open);
            if (open < 0 || end < 0)
                break;
            add(prefixStart(i), end + close.size(), source.mid(open + 1, end - open - 1));
            i = end + close.size();
        } else if (c == u'"') {
            QString text;
            qsizetype j = i + 1;
            while (j < n && source.at(j) != u'"') {
                if (source.at(j) != u'\\') {
                    text += source.at(j++);
                    continue;
                }
                // Both characters of the escape are consumed before it is decoded, so an escaped
                // quote cannot end the literal. Escapes not listed below, such as \" and \\, yield
                // the character itself.
                const QChar e = at(j + 1);
                j += 2;
                if (e == u'n')
                    text += u'\n';
                else if (e == u't')
                    text += u'\t';
                else if (e == u'r')
                    text += u'\r';
                else if (e == u'0')
                    text += QChar(0);
                else if (e == u'x' || e == u'u') {
                    qsizetype k = j;
                    const qsizetype limit = e == u'u' ? j + 4 : n;
                    while (k < limit && k < n && isxdigit(source.at(k).toLatin1()))
                        ++k;
                    text += QChar(source.mid(j, k - j).toUShort(nullptr, 16));
                    j = k;
                } else
                    text += e;
            }
            add(prefixStart(i), j + 1, text);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return literals;
}

// One scanner case: a source text and the literals expected from it, in order and already decoded
// and joined.
struct TLiteralCase {
    const char *name;
    const char16_t *source;
    QStringList literals;
};

class StringLiteralsTest : public ::testing::TestWithParam<TLiteralCase>
{
};

TEST_P(StringLiteralsTest, Literals_AsTheCompilerSeesThem)
{
    EXPECT_EQ(StringLiterals(QString::fromUtf16(GetParam().source)), GetParam().literals);
}

// The sources are raw strings themselves, so their backslashes reach the scanner undecoded. The
// Raw case needs the delimiter "-" because its text contains )" and would otherwise end there.
INSTANTIATE_TEST_SUITE_P(StringLiterals, StringLiteralsTest,
    ::testing::Values(
        TLiteralCase { "Plain", uR"(f(u"!!Datei"_s, "x");)", { u"!!Datei"_s, u"x"_s } },
        TLiteralCase { "LineComment", uR"(// "!!Alt"
a = "!!Neu";)",
            { u"!!Neu"_s } },
        TLiteralCase {
            "BlockComment", uR"(/* "!!Alt" */ a = "!!Neu"; /* it's */)", { u"!!Neu"_s } },
        TLiteralCase { "Adjacent", uR"(TranslateW(u"!!Eins "
    u"zwei"); b = u"drei" + x;)",
            { u"!!Eins zwei"_s, u"drei"_s } },
        TLiteralCase { "Escapes", uR"(u"!!Feld \"%s\"\tA\\B\x41")", { u"!!Feld \"%s\"\tA\\BA"_s } },
        TLiteralCase { "CharLiterals", uR"(c == u'"' || c == '\'' ? "!!Ja" : "!!Nein")",
            { u"!!Ja"_s, u"!!Nein"_s } },
        TLiteralCase { "DigitSeparator", uR"(n = 1'000; s = "!!Zahl"; q = 'x';)", { u"!!Zahl"_s } },
        TLiteralCase {
            "Raw", uR"-(R"(!!Roh "text")" "!!Weiter")-", { u"!!Roh \"text\"!!Weiter"_s } }),
    [](const ::testing::TestParamInfo<TLiteralCase> &info) {
        // The name becomes part of the test's name, so it must be unique among the cases and hold
        // only letters, digits and underscores.
        return std::string(info.param.name);
    });

// Every "!!" text of the sources (without its marker) with the first file
// that holds it.
QMap<QString, QString> MarkedTextsOfSources(const QString &root)
{
    // Keyed by text, so the report of missing texts comes out sorted by text and a text used in
    // several files appears once.
    QMap<QString, QString> texts;
    QDirIterator it(root, { u"*.cpp"_s, u"*.h"_s }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString &literal : StringLiterals(QString::fromUtf8(file.readAll()))) {
            // A bare "!!" has no text behind the marker and is left out. The marker is cut off
            // because the packs are asked for the text without it.
            if (literal.size() > 2 && literal.startsWith(u"!!"_s)
                && !texts.contains(literal.mid(2)))
                texts.insert(literal.mid(2), QDir(root).relativeFilePath(path));
        }
    }
    return texts;
}

class LanguageTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder must be set before the packs are loaded, and the packs loaded before they can
        // be found. A failed assertion here keeps the test body from running, so the tests use
        // both pointers unchecked.
        m_packs.SetProgramDir(QString::fromUtf8(ZUB_PROGRAM_FOLDER));
        m_packs.LoadPlugins();
        m_german = m_packs.FindPlugin(u"DE"_s);
        m_english = m_packs.FindPlugin(u"EN"_s);
        ASSERT_NE(m_german, nullptr) << "no lang_de.so beside the viewer";
        ASSERT_NE(m_english, nullptr) << "no lang_en.so beside the viewer";
    }

    // A missing text can come back empty or as a mark standing in for it; both count as no English
    // text.
    bool HasEnglish(int number) const
    {
        const QString text = m_english->GetText(number);
        return !text.isEmpty() && !IsMissingTextMark(text, u"EN"_s);
    }

    TQKLPluginManager m_packs;
    TQKLPlugin *m_german = nullptr;
    TQKLPlugin *m_english = nullptr;
};

TEST_F(LanguageTablesTest, EveryMarkedTextOfTheSources_HasAnEnglishText)
{
    const QMap<QString, QString> texts
        = MarkedTextsOfSources(QString::fromUtf8(ZUB_PROGRAM_SOURCES));
    // Without this floor a wrong source folder would give an empty map, and the test would pass
    // having compared nothing.
    ASSERT_GT(texts.size(), 1000) << "the sources were not found";

    QStringList missing;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        // The way to the English text leads through the German pack: text to number, then number
        // to English text. The two failures are reported apart because they concern different
        // tables.
        const int number = m_packs.GetTextNumber(it.key());
        if (number < 1)
            missing.append(it.value() + u": \""_s + it.key() + u"\" is not in lang_de.txt"_s);
        else if (!HasEnglish(number))
            missing.append(it.value() + u": \""_s + it.key() + u"\" (number "_s
                + QString::number(number) + u") has no text in lang_en.txt"_s);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts lack a translation:\n"
                                   << missing.join(u'\n').toStdString();
}

TEST_F(LanguageTablesTest, EnglishTexts_KeepPlaceholdersAndAccelerators)
{
    // Matches %s, %d and %f, the first two digits-free or with a precision as in %.2f, and
    // numbered places such as %1.
    static const QRegularExpression placeholder(u"%(\\.\\d+)?[sdf]|%\\d"_s);
    static const QRegularExpression accelerator(u"&[^&\\s]"_s);
    // Accelerators are reduced to a bare "&" because the letter may differ between languages:
    // "&Datei" and "&File" both give one "&". Placeholders keep their full text.
    const auto marks = [](const QString &text, const QRegularExpression &pattern) {
        QStringList found;
        for (const auto &match : pattern.globalMatch(text))
            found.append(pattern == accelerator ? u"&"_s : match.captured());
        return found;
    };

    QStringList faults;
    ASSERT_GT(m_german->MaxEntry, 0);
    for (int number = 1; number <= m_german->MaxEntry; ++number) {
        // Numbers without an English text are no fault here; the test above reports those that the
        // sources use.
        if (!HasEnglish(number))
            continue;
        const QString german = m_german->GetText(number);
        const QString english = m_english->GetText(number);
        // The lists are compared in order, so "%s %d" against "%d %s" is a fault even though both
        // hold the same placeholders. For accelerators this comes down to comparing their number.
        if (marks(german, placeholder) != marks(english, placeholder)
            || marks(german, accelerator) != marks(english, accelerator))
            faults.append(
                QString::number(number) + u": \""_s + german + u"\" -> \""_s + english + u'"');
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

} // namespace
