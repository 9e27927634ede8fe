/*
 * Turns RTF bytes into the content of a QTextDocument in a single pass. Run splits the input into
 * braces, control words, escapes and plain text. An opening brace pushes a copy of the current
 * group state and a closing one drops it, so formatting ends with its group. Bytes gather in a
 * buffer until FlushBytes decodes them and sends them, by the group's destination, into the
 * document or a collected string. Font, colour and style tables have to come before the text that
 * uses them, as their numbers are looked up at once.
 */
#include "documents/widgets/zub_rtf_reader.h"

#include <QHash>
#include <QImage>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// Where the content of a group goes; control words set it and nested groups inherit it through
// Push.
enum class TDest { Text, Skip, FontTable, ColorTable, StyleSheet, Picture, FieldInstruction };

// Everything that ends with a group. A field added here is copied into nested groups unless Push
// resets it.
struct TState {
    TDest dest = TDest::Text;
    QTextCharFormat charFormat;
    QTextBlockFormat blockFormat;
    int unicodeSkip = 1;
    bool inTable = false;
    // text of a table entry, a style name or a field instruction
    QString collected;
    // -1 means that no number was read; Pop then stores no table entry.
    int fontNumber = -1;
    int styleNumber = -1;
    // pictures
    QByteArray hex;
    // Stays empty for kinds other than PNG and JPEG, which makes InsertPicture leave the picture
    // out.
    QByteArray pictureKind;
    int pictureWidthGoal = 0;
    int pictureHeightGoal = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    // the field this group belongs to (its instruction once read)
    std::shared_ptr<QString> fieldInstruction;
    // an ignorable destination ("\*") was announced for this group
    bool starred = false;
};

struct TStyle {
    QTextCharFormat charFormat;
    QTextBlockFormat blockFormat;
};

// A twip is 1/1440 inch and the layout counts 96 pixels per inch, so 15 twips make a pixel: 720
// become 48.
qreal TwipsToPixels(int twips)
{
    return twips / 15.0;
}

// Reads one text into one document. It holds a reference to the bytes, so they must outlive the
// reader. Run does not reset the tables and counters, which is why ReadRtf makes a new reader for
// a call.
class TRtfReader
{
public:
    TRtfReader(const QByteArray &rtf, QTextDocument &document)
        : m_rtf(rtf)
        , m_document(document)
        , m_cursor(&document)
        , m_decoder("windows-1252")
    {
    }

    TRtfReadResult Run();

private:
    // Don't keep the reference across a Push or Pop, which may move or remove the element.
    TState &State() { return m_stack.back(); }
    void Push();
    void Pop();
    void ControlWord(const QByteArray &word, bool hasParam, int param);
    void Bytes(const QByteArray &bytes);
    void Text(const QString &text);
    void FlushBytes();
    void EndParagraph(bool pageBreakAfter);
    void EnterTableCell();
    void LeaveTable();
    void InsertPicture(const TState &state);
    void ApplyFont(QTextCharFormat &format, int number);
    void SetCodePage(int codePage);

    const QByteArray &m_rtf;
    QTextDocument &m_document;
    QTextCursor m_cursor;
    QStringDecoder m_decoder;
    // Holds at least one entry once Run has set it up, because Pop refuses to remove the last.
    std::vector<TState> m_stack;
    // Raw bytes not yet decoded. Code that changes the format or inserts text directly has to
    // flush them first, or they would come out in the wrong order or format.
    QByteArray m_pendingBytes;
    int m_skipChars = 0;
    QHash<int, QString> m_fonts;
    QList<QColor> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    QHash<int, TStyle> m_styles;
    int m_defaultFont = -1;
    // Set by \page: the paragraph now being filled gets a page break before it when its format is
    // written.
    bool m_breakBeforeCurrent = false;
    // Belongs to the document; null while the cursor is outside a table.
    QTextTable *m_table = nullptr;
    int m_tableColumns = 0;
    int m_row = 0;
    int m_column = 0;
    // The row is closed, but the next one is added when content for it arrives, so no empty row
    // trails the table.
    bool m_rowEnded = false;
    int m_pictureCount = 0;
    TRtfReadResult m_result;
};

// 65001 means UTF-8; other numbers are asked for by name, 1251 as windows-1251. If Qt has no such
// decoder, the present one stays in use.
void TRtfReader::SetCodePage(int codePage)
{
    const QByteArray name
        = codePage == 65001 ? QByteArray("UTF-8") : "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    if (decoder.isValid())
        m_decoder = std::move(decoder);
}

void TRtfReader::Push()
{
    // The bytes read so far belong to the outer group and need its state.
    FlushBytes();
    TState copy = m_stack.back();
    copy.collected.clear();
    copy.hex.clear();
    copy.starred = false;
    // Text in a group nested inside a font entry must not be stored under that entry's number.
    if (copy.dest == TDest::FontTable)
        copy.fontNumber = -1;
    m_stack.push_back(std::move(copy));
}

// Closes a group. Table entries, pictures and field instructions are complete at this point, so
// they are stored here.
void TRtfReader::Pop()
{
    // Has to run before the state is removed, as the last bytes go into this group's text or
    // collected string.
    FlushBytes();
    // A surplus closing brace is ignored.
    if (m_stack.size() <= 1)
        return;
    TState ended = std::move(m_stack.back());
    m_stack.pop_back();
    TState &outer = m_stack.back();
    switch (ended.dest) {
    case TDest::FontTable:
        // An entry is a group inside the table's group, so both levels have this destination; the
        // table's own group does not pass the test. The separator is removed: "Arial;" is stored
        // as Arial.
        if (outer.dest == TDest::FontTable && ended.fontNumber >= 0 && !ended.collected.isEmpty())
            m_fonts.insert(ended.fontNumber, ended.collected.trimmed().remove(u';'));
        break;
    case TDest::StyleSheet:
        if (outer.dest == TDest::StyleSheet && ended.styleNumber >= 0)
            m_styles.insert(ended.styleNumber, { ended.charFormat, ended.blockFormat });
        break;
    case TDest::Picture:
        // InsertPicture asks State() for the surroundings, so the picture's own state must already
        // be off the stack. Groups nested inside a picture are discarded.
        if (outer.dest != TDest::Picture)
            InsertPicture(ended);
        break;
    case TDest::FieldInstruction:
        // The outermost instruction group writes the finished text; nested ones hand theirs up to
        // it.
        if (ended.fieldInstruction && outer.dest != TDest::FieldInstruction)
            *ended.fieldInstruction += ended.collected;
        else if (outer.dest == TDest::FieldInstruction)
            outer.collected += ended.collected;
        break;
    default:
        break;
    }
}

void TRtfReader::ApplyFont(QTextCharFormat &format, int number)
{
    const auto found = m_fonts.constFind(number);
    if (found != m_fonts.constEnd())
        format.setFontFamilies({ *found });
    // The number is recorded even if the font table has no such entry; the family then stays as it
    // was.
    format.setProperty(QTextFormat::UserProperty, number);
}

// Decodes the gathered bytes in one go, so a character written as several hex escapes comes out
// whole: in UTF-8, \'c3\'a9 gives one é.
void TRtfReader::FlushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    const QByteArray bytes = std::exchange(m_pendingBytes, {});
    const QString text = m_decoder(bytes);
    TState &state = State();
    switch (state.dest) {
    case TDest::Text:
        Text(text);
        break;
    case TDest::FontTable:
    case TDest::StyleSheet:
    case TDest::FieldInstruction:
        state.collected += text;
        break;
    default:
        break;
    }
}

void TRtfReader::Bytes(const QByteArray &bytes)
{
    // Picture data stays as hex digits and takes no part in the skipping below.
    if (State().dest == TDest::Picture) {
        State().hex += bytes;
        return;
    }
    for (char c : bytes) {
        if (m_skipChars > 0) {
            --m_skipChars;
            continue;
        }
        if (State().dest == TDest::ColorTable) {
            // A semicolon ends a colour even when no parts were given: in "{\colortbl;\red255;}"
            // the first one makes black at index 0, and red gets index 1.
            if (c == ';') {
                m_colors.append(QColor(m_red, m_green, m_blue));
                m_red = m_green = m_blue = 0;
            }
            continue;
        }
        m_pendingBytes += c;
    }
}

void TRtfReader::Text(const QString &text)
{
    TState &state = State();
    if (state.dest != TDest::Text) {
        if (state.dest == TDest::FontTable || state.dest == TDest::StyleSheet
            || state.dest == TDest::FieldInstruction)
            state.collected += text;
        return;
    }
    if (text.isEmpty())
        return;
    // Content moves the cursor into or out of a table, not \intbl or \pard themselves. A \pard
    // between two rows therefore does not split the table.
    if (state.inTable)
        EnterTableCell();
    else if (m_table)
        LeaveTable();
    m_cursor.insertText(text, state.charFormat);
}

// Puts the cursor into an open row: it creates the table at the first content, adds a row after a
// closed one and returns at once in the middle of a row.
void TRtfReader::EnterTableCell()
{
    if (m_table && !m_rowEnded)
        return;
    if (!m_table) {
        // The count comes from the \cellx words since the last \trowd; without any, the table gets
        // one column.
        const int columns = std::max(1, m_tableColumns);
        // This block may carry the format given to it at the end of the paragraph before, which is
        // not meant for the table.
        m_cursor.setBlockFormat(QTextBlockFormat());
        QTextTableFormat format;
        format.setBorder(1);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        m_table = m_cursor.insertTable(1, columns, format);
        m_row = 0;
    } else {
        m_table->appendRows(1);
        ++m_row;
        // The table can grow but not shrink: after a row of 2 cells, a row of 3 adds a column, and
        // a later row of 2 leaves its third cell empty.
        if (m_tableColumns > m_table->columns())
            m_table->appendColumns(m_tableColumns - m_table->columns());
    }
    m_column = 0;
    m_rowEnded = false;
    m_cursor = m_table->cellAt(m_row, 0).firstCursorPosition();
}

void TRtfReader::LeaveTable()
{
    if (!m_table)
        return;
    m_cursor = m_table->lastCursorPosition();
    // Qt keeps a block behind a table, so one step from its last position leads out of it.
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_rowEnded = false;
}

void TRtfReader::EndParagraph(bool pageBreakAfter)
{
    FlushBytes();
    TState &state = State();
    if (state.inTable)
        EnterTableCell();
    else if (m_table)
        LeaveTable();
    QTextBlockFormat format = state.blockFormat;
    // In "A\page B\par", \page ends A and sets the flag; \par then gives B the page break and
    // clears the flag.
    if (m_breakBeforeCurrent)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // RTF applies the properties in force at the end of a paragraph to all of it, so the block
    // gets its format here and not when it is opened.
    m_cursor.setBlockFormat(format);
    m_cursor.insertBlock(state.blockFormat, state.charFormat);
    m_breakBeforeCurrent = pageBreakAfter;
}

void TRtfReader::InsertPicture(const TState &state)
{
    const QByteArray data = QByteArray::fromHex(state.hex);
    QImage image;
    if (state.pictureKind.isEmpty() || !image.loadFromData(data))
        return; // metafiles and unknown kinds are not shown
    // The running number keeps the names apart; a second resource of the same name would replace
    // the first.
    const QString name = u"rtfpicture:"_s + QString::number(++m_pictureCount);
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // Without both goals the image keeps its own size.
    if (state.pictureWidthGoal > 0 && state.pictureHeightGoal > 0) {
        format.setWidth(TwipsToPixels(state.pictureWidthGoal));
        format.setHeight(TwipsToPixels(state.pictureHeightGoal));
    }
    TState &outer = State();
    if (outer.inTable)
        EnterTableCell();
    else if (m_table)
        LeaveTable();
    m_cursor.insertImage(format);
}

// The order of the tests matters: destination words come first, then the words of the current
// destination, then formatting and characters. A word that matches nothing is ignored.
void TRtfReader::ControlWord(const QByteArray &word, bool hasParam, int param)
{
    TState &state = State();
    // The star applies to the very next word, so it is cleared whatever that word is.
    const bool starred = std::exchange(state.starred, false);
    const auto isDestination = [&](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (word == name)
                return true;
        }
        return false;
    };
    // destinations first
    if (word == "fonttbl") {
        state.dest = TDest::FontTable;
        return;
    }
    if (word == "colortbl") {
        state.dest = TDest::ColorTable;
        return;
    }
    if (word == "stylesheet") {
        state.dest = TDest::StyleSheet;
        return;
    }
    if (word == "pict") {
        state.dest = TDest::Picture;
        state.pictureKind.clear();
        return;
    }
    if (word == "fldinst") {
        state.dest = TDest::FieldInstruction;
        return;
    }
    if (word == "field") {
        // Made in the field's group, so the instruction and result groups inside it copy the same
        // pointer: what one writes, the other reads.
        state.fieldInstruction = std::make_shared<QString>();
        return;
    }
    if (word == "fldrslt") {
        state.dest = TDest::Text;
        const QString instruction = state.fieldInstruction ? state.fieldInstruction->trimmed() : QString();
        if (instruction.startsWith(u"HYPERLINK"_s, Qt::CaseInsensitive)) {
            QString target;
            QString anchor;
            // Odd parts stood between quotes. HYPERLINK "a.htm" \l "b" splits into a blank, a.htm,
            // \l, b and an empty part, giving a.htm#b; with \l "b" alone the target is #b.
            const QStringList parts = instruction.mid(9).split(u'"');
            bool nextIsAnchor = false;
            for (int i = 0; i < parts.size(); ++i) {
                if (i % 2 == 0) {
                    nextIsAnchor = parts.at(i).contains(u"\\l"_s);
                    continue;
                }
                if (nextIsAnchor)
                    anchor = parts.at(i);
                else if (target.isEmpty())
                    target = parts.at(i);
            }
            if (!anchor.isEmpty())
                target += u'#' + anchor;
            if (!target.isEmpty()) {
                m_result.hyperlinks.append(target);
                // The link is part of the group's character format, so it ends with the result
                // group.
                state.charFormat.setAnchor(true);
                state.charFormat.setAnchorHref(target);
            }
        }
        return;
    }
    // Must come before the test for the star, which would otherwise drop the content of
    // \*\shppict.
    if (word == "shppict" || word == "result")
        return; // their content is shown
    if (isDestination({ "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
            "footerr", "footerf", "footnote", "nonshppict", "object", "themedata",
            "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "listtable",
            "listoverridetable", "rsidtbl", "generator", "filetbl", "revtbl", "pgdsctbl",
            "bkmkstart", "bkmkend", "txfieldtext", "pntext", "pntxtb", "pntxta", "mmathPr",
            "xmlopen", "xmlclose", "annotation", "atnid", "atnauthor", "template" })) {
        state.dest = TDest::Skip;
        return;
    }
    // Known destinations written with a star, such as \*\fldinst, have returned before this point.
    if (starred) {
        // an ignorable destination this reader does not know
        state.dest = TDest::Skip;
        return;
    }
    if (state.dest == TDest::Skip)
        return;

    if (state.dest == TDest::ColorTable) {
        if (word == "red")
            m_red = param;
        else if (word == "green")
            m_green = param;
        else if (word == "blue")
            m_blue = param;
        return;
    }
    if (state.dest == TDest::Picture) {
        if (word == "pngblip")
            state.pictureKind = "png";
        else if (word == "jpegblip")
            state.pictureKind = "jpeg";
        else if (word == "picwgoal")
            state.pictureWidthGoal = param;
        else if (word == "pichgoal")
            state.pictureHeightGoal = param;
        else if (word == "picw")
            state.pictureWidth = param;
        else if (word == "pich")
            state.pictureHeight = param;
        return;
    }
    if (state.dest == TDest::FontTable) {
        if (word == "f")
            state.fontNumber = param;
        return;
    }

    // document properties
    if (word == "ansicpg") {
        SetCodePage(param);
        return;
    }
    if (word == "deff") {
        m_defaultFont = param;
        return;
    }
    if (word == "uc") {
        state.unicodeSkip = std::max(0, param);
        return;
    }
    if (word == "u") {
        FlushBytes();
        const QChar c(static_cast<char16_t>(param < 0 ? param + 65536 : param));
        if (state.dest == TDest::Text)
            Text(QString(c));
        else if (state.dest != TDest::Skip)
            state.collected += c;
        m_skipChars = state.unicodeSkip;
        return;
    }

    // in the text, the style sheet and field instructions
    if (word == "s" && state.dest == TDest::StyleSheet) {
        state.styleNumber = param;
        return;
    }
    // Bytes before this word still belong to the old format, so they go out before cf and bf
    // change.
    FlushBytes();
    QTextCharFormat &cf = state.charFormat;
    QTextBlockFormat &bf = state.blockFormat;
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParam || param != 0;
    if (word == "par") {
        if (state.dest == TDest::Text)
            EndParagraph(false);
    } else if (word == "page") {
        if (state.dest == TDest::Text)
            EndParagraph(true);
    } else if (word == "line") {
        Text(QString(QChar::LineSeparator));
    } else if (word == "tab") {
        Text(u"\t"_s);
    } else if (word == "emdash") {
        Text(QString(QChar(0x2014)));
    } else if (word == "endash") {
        Text(QString(QChar(0x2013)));
    } else if (word == "bullet") {
        Text(QString(QChar(0x2022)));
    } else if (word == "lquote") {
        Text(QString(QChar(0x2018)));
    } else if (word == "rquote") {
        Text(QString(QChar(0x2019)));
    } else if (word == "ldblquote") {
        Text(QString(QChar(0x201C)));
    } else if (word == "rdblquote") {
        Text(QString(QChar(0x201D)));
    } else if (word == "pard") {
        bf = QTextBlockFormat();
        state.inTable = false;
    } else if (word == "plain") {
        // \plain resets the character format, but the link comes from the field around it and has
        // to survive, or the rest of the result would not be clickable.
        const QTextCharFormat anchor = cf;
        cf = QTextCharFormat();
        if (m_defaultFont >= 0)
            ApplyFont(cf, m_defaultFont);
        if (anchor.isAnchor()) {
            cf.setAnchor(true);
            cf.setAnchorHref(anchor.anchorHref());
        }
    } else if (word == "b") {
        cf.setFontWeight(on ? QFont::Bold : QFont::Normal);
    } else if (word == "i") {
        cf.setFontItalic(on);
    } else if (word == "ul") {
        cf.setFontUnderline(on);
    } else if (word == "ulnone") {
        cf.setFontUnderline(false);
    } else if (word == "strike") {
        cf.setFontStrikeOut(on);
    } else if (word == "fs") {
        // The size is in half points: \fs24 gives 12 points.
        if (param > 0)
            cf.setFontPointSize(param / 2.0);
    } else if (word == "f") {
        ApplyFont(cf, param);
    } else if (word == "cf") {
        // Index 0, the automatic colour, and numbers outside the table remove the colour.
        if (param > 0 && param < m_colors.size())
            cf.setForeground(m_colors.at(param));
        else
            cf.clearForeground();
    } else if (word == "highlight" || word == "cb") {
        if (param > 0 && param < m_colors.size())
            cf.setBackground(m_colors.at(param));
        else
            cf.clearBackground();
    } else if (word == "super") {
        cf.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    } else if (word == "sub") {
        cf.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    } else if (word == "nosupersub") {
        cf.setVerticalAlignment(QTextCharFormat::AlignNormal);
    } else if (word == "ql") {
        bf.setAlignment(Qt::AlignLeft);
    } else if (word == "qc") {
        bf.setAlignment(Qt::AlignHCenter);
    } else if (word == "qr") {
        bf.setAlignment(Qt::AlignRight);
    } else if (word == "qj") {
        bf.setAlignment(Qt::AlignJustify);
    } else if (word == "li") {
        bf.setLeftMargin(TwipsToPixels(param));
    } else if (word == "ri") {
        bf.setRightMargin(TwipsToPixels(param));
    } else if (word == "fi") {
        bf.setTextIndent(TwipsToPixels(param));
    } else if (word == "sb") {
        bf.setTopMargin(TwipsToPixels(param));
    } else if (word == "sa") {
        bf.setBottomMargin(TwipsToPixels(param));
    } else if (word == "pagebb") {
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    } else if (word == "s") {
        const auto style = m_styles.constFind(param);
        if (style != m_styles.constEnd()) {
            // Merging overwrites what the style sets and keeps the rest; words after \s can still
            // change the outcome.
            bf.merge(style->blockFormat);
            cf.merge(style->charFormat);
        }
    } else if (word == "trowd") {
        // A row without its own \trowd is built with the count of the row before.
        m_tableColumns = 0;
    } else if (word == "cellx") {
        ++m_tableColumns;
    } else if (word == "intbl") {
        state.inTable = true;
    } else if (word == "cell" || word == "nestcell") {
        // Needed for empty cells, which have had no text to open the row; it also makes sure that
        // m_table is set below.
        EnterTableCell();
        // the next cell of the row; text after the last cell stays in it
        if (m_column + 1 < m_table->columns()) {
            ++m_column;
            m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
        }
    } else if (word == "row" || word == "nestrow") {
        if (m_table)
            m_rowEnded = true;
    }
}

TRtfReadResult TRtfReader::Run()
{
    // The document is emptied even if the input then proves not to be RTF.
    m_document.clear();
    m_cursor = QTextCursor(&m_document);
    // A base state below the file's own group, so State() works before the first brace and after
    // the last.
    m_stack.assign(1, TState());
    const QByteArray &in = m_rtf;
    const qsizetype size = in.size();
    qsizetype i = 0;
    while (i < size && QChar::isSpace(uchar(in.at(i))))
        ++i;
    if (!in.mid(i, 5).startsWith("{\\rtf"))
        return m_result;
    while (i < size) {
        const char c = in.at(i);
        if (c == '{') {
            Push();
            ++i;
        } else if (c == '}') {
            Pop();
            ++i;
        } else if (c == '\\') {
            ++i;
            // Input cut off after a backslash ends the loop; what was read so far is kept.
            if (i >= size)
                break;
            const char next = in.at(i);
            if (QChar::isLetter(uchar(next))) {
                const qsizetype start = i;
                while (i < size && QChar::isLetter(uchar(in.at(i))) && (in.at(i) & 0x80) == 0)
                    ++i;
                const QByteArray word = in.mid(start, i - start);
                bool hasParam = false;
                int param = 0;
                if (i < size && (in.at(i) == '-' || (in.at(i) >= '0' && in.at(i) <= '9'))) {
                    const qsizetype numberStart = i;
                    ++i;
                    while (i < size && in.at(i) >= '0' && in.at(i) <= '9')
                        ++i;
                    param = in.mid(numberStart, i - numberStart).toInt();
                    hasParam = true;
                }
                // One blank after a control word belongs to it; a second one is text.
                if (i < size && in.at(i) == ' ')
                    ++i;
                // The data may contain braces and backslashes, so it has to be stepped over by its
                // length. In a picture it is stored as hex, the form InsertPicture decodes.
                if (word == "bin") {
                    // binary picture data: taken as is
                    const QByteArray data = in.mid(i, param);
                    if (State().dest == TDest::Picture)
                        State().hex += data.toHex();
                    i += std::max(0, param);
                    continue;
                }
                ControlWord(word, hasParam, param);
            } else if (next == '\'') {
                const QByteArray hex = in.mid(i + 1, 2);
                // Steps over the quote and two digits; \'e9 passes on the byte 0xE9, which is é in
                // windows-1252.
                i += 3;
                if (State().dest == TDest::Picture)
                    continue;
                Bytes(QByteArray::fromHex(hex));
            } else if (next == '*') {
                State().starred = true;
                ++i;
            } else {
                ++i;
                // An escaped symbol counts as one fallback character, like a byte of text.
                if (m_skipChars > 0) {
                    --m_skipChars;
                    continue;
                }
                switch (next) {
                case '\\':
                case '{':
                case '}':
                    Bytes(QByteArray(1, next));
                    break;
                case '~':
                    FlushBytes();
                    Text(QString(QChar(0x00A0)));
                    break;
                case '_':
                    FlushBytes();
                    Text(QString(QChar(0x2011)));
                    break;
                // An escaped line end means the same as \par. Of a CR LF pair the LF is then
                // ignored as a bare line end.
                case '\n':
                case '\r':
                    if (State().dest == TDest::Text)
                        EndParagraph(false);
                    break;
                default:
                    break;
                }
            }
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else {
            const qsizetype start = i;
            while (i < size && in.at(i) != '{' && in.at(i) != '}' && in.at(i) != '\\'
                && in.at(i) != '\r' && in.at(i) != '\n')
                ++i;
            const TDest dest = State().dest;
            if (dest == TDest::Picture)
                State().hex += in.mid(start, i - start);
            else if (dest != TDest::Skip)
                Bytes(in.mid(start, i - start));
        }
    }
    // The last text may still be in the buffer and belong in a cell, so it is decoded before the
    // table is left.
    FlushBytes();
    if (m_table)
        LeaveTable();
    QTextBlockFormat last = State().blockFormat;
    // The last paragraph may have no \par, so a pending page break is applied here.
    if (m_breakBeforeCurrent)
        last.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.setBlockFormat(last);
    // The names come from a hash, so their order is not that of the font table.
    m_result.fontNames = m_fonts.values();
    // Reaching the end counts as success, even with groups left open.
    m_result.ok = true;
    return m_result;
}

} // namespace

TRtfReadResult ReadRtf(const QByteArray &rtf, QTextDocument &document)
{
    TRtfReader reader(rtf, document);
    return reader.Run();
}
