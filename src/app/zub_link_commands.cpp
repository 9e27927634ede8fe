/*
 * Translates between links and tab-separated commands, and between commands and calls on
 * IZubLinkHandlers. The LinkTo functions build a field list led by a code, and SendLinkCommand
 * joins it and passes it to the single registered receiver; RunLinkCommand splits such a text
 * again and chooses the handler by the first field. ParseLinkParameters reaches the same senders
 * from "name=value" pairs. The position of a field is its only label, so a sender and its branch
 * in RunLinkCommand must change together. The check flag travels beside the text and is not part
 * of it.
 */
#include "app/zub_link_commands.h"

#include "app/app_logging.h"

#include "model/zub_navigation_path.h"
#include "foundation/core/zub_codepage.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace
{

TLinkCommandReceiver &Receiver()
{
    static TLinkCommandReceiver receiver;
    return receiver;
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QStringList SplitLinkCommand(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList fields = text.split(u'\t');
    // One closing tab ends the last field and opens no new one: "M", tab, "A", tab gives two
    // fields. With two closing tabs an empty third field remains.
    if (text.endsWith(u'\t'))
        fields.removeLast();
    return fields;
}

QString JoinLinkCommand(const QStringList &fields)
{
    return fields.join(u'\t');
}

const QStringList &LinkCommandCodes()
{
    // These are the codes RunLinkCommand branches on; a new command needs its entry here and its
    // branch there.
    static const QStringList codes { u"D2"_s, u"K2"_s, u"K4"_s, u"K3"_s, u"E"_s, u"M"_s, u"I"_s,
        u"MI"_s, u"ES"_s, u"ED"_s, u"S"_s, u"BP"_s, u"BPP"_s, u"O"_s, u"UPLI"_s, u"EL"_s };
    return codes;
}

void LinkPathFromFields(const QStringList &fields, int first, TNavigationPath &path)
{
    path.Clear();
    // Reads pairs of module and version until both are empty. Reading past the end of the list
    // gives empty strings, which is what ends the loop; a module without a version is still added.
    for (int i = first;; i += 2) {
        const QString module = fields.value(i);
        const QString version = fields.value(i + 1);
        if (module.isEmpty() && version.isEmpty())
            break;
        path.AddModule(module, version);
    }
}

bool RunLinkCommand(IZubLinkHandlers &handlers, const QString &text, bool check)
{
    const QStringList fields = SplitLinkCommand(text);
    if (fields.isEmpty())
        return false;
    const QString &code = fields.front();
    // A missing field reads as an empty string, so short commands reach their handler with empty
    // values and are not rejected here.
    const auto f = [&fields](int index) { return fields.value(index); };
    if (code == u"D2"_s) {
        const bool shown = handlers.ShowDocument(check, f(4), f(1), f(2), f(3), f(5));
        // The fallback opens something, so it is left out when the caller only checks.
        if (!shown && !check)
            return handlers.OpenSingleDocument(f(4), f(1), f(2), f(3));
        return shown;
    }
    // K2 carries no language and takes the handlers' documentation language; K4 names it in its
    // first field, which moves the chapter and version one place on.
    if (code == u"K2"_s)
        return handlers.ShowChapter(check, handlers.DocumentationLanguage(), f(1), f(2));
    if (code == u"K4"_s)
        return handlers.ShowChapter(check, f(1), f(2), f(3));
    if (code == u"K3"_s)
        return handlers.ShowChapterEntry(check, f(1), f(2), f(3), f(4));
    if (code == u"E"_s)
        return handlers.ShowPartsListEntry(check, f(1), f(2), f(3), f(4), f(5));
    if (code == u"M"_s)
        return handlers.ShowMaterial(check, f(1), f(2));
    if (code == u"I"_s)
        return handlers.ShowDrawing(check, f(1), f(2));
    if (code == u"MI"_s)
        return handlers.ShowAssemblyAtDrawing(check, f(1), f(2), f(3), f(4));
    if (code == u"ES"_s)
        return handlers.ShowSchematic(check, f(1), f(2));
    if (code == u"ED"_s)
        return handlers.ShowSchematicItem(check, f(1), f(2), f(3), f(4));
    if (code == u"S"_s)
        return handlers.ShowStructureNode(check, f(1), f(2));
    if (code == u"BP"_s) {
        TNavigationPath path;
        LinkPathFromFields(fields, 1, path);
        return handlers.ShowNavigationPath(check, path);
    }
    if (code == u"BPP"_s) {
        TNavigationPath path;
        // Fields 1 to 3 belong to the row, so the path's pairs begin at 4, against 1 for BP.
        LinkPathFromFields(fields, 4, path);
        return handlers.ShowPathAndRow(check, f(1), f(2), f(3), path);
    }
    if (code == u"O"_s)
        return handlers.ShowOrder(check, f(1));
    if (code == u"UPLI"_s)
        return handlers.RefreshPartsLists(check);
    if (code == u"EL"_s)
        return handlers.ShowEntryAtDrawing(check, f(1), f(2), f(3), f(4), f(5));
    return false;
}

bool TLinkQueue::Append(const QString &text)
{
    // A full queue refuses the new command and keeps the older ones, which leave in the order they
    // came.
    if (m_commands.size() >= MaxCommands) {
        qCWarning(lcApp) << "link command dropped: the queue is full";
        return false;
    }
    m_commands.append(text);
    return true;
}

bool TLinkQueue::TakeFirst(QString &text)
{
    // On an empty queue the caller's text stays as it was.
    if (m_commands.isEmpty())
        return false;
    text = m_commands.takeFirst();
    return true;
}

// --- senders ----------------------------------------------------------------------------------

void SetLinkCommandReceiver(TLinkCommandReceiver receiver)
{
    Receiver() = std::move(receiver);
}

namespace
{

TAppRequestReceiver &AppRequestReceiver()
{
    static TAppRequestReceiver receiver;
    return receiver;
}

} // namespace

void SetAppRequestReceiver(TAppRequestReceiver receiver)
{
    AppRequestReceiver() = std::move(receiver);
}

bool SendAppRequest(int request)
{
    const TAppRequestReceiver &receiver = AppRequestReceiver();
    return receiver ? receiver(request) : false;
}

bool SendLinkCommand(bool check, const QStringList &fields)
{
    // Without a receiver the answer is false, the same as for a command that cannot be shown.
    const TLinkCommandReceiver &receiver = Receiver();
    if (!receiver)
        return false;
    // A tab inside a value (a "%09" in a hyperlink) would split it into
    // further fields and change the command: such a command is not sent.
    for (const QString &field : fields) {
        if (field.contains(u'\t')) {
            qCWarning(lcApp) << "link command refused: a value holds a tab";
            return false;
        }
    }
    return receiver(JoinLinkCommand(fields), check);
}

bool LinkToPartsListEntry(bool check, const QString &assembly, const QString &version,
    const QString &material, const QString &materialVersion)
{
    return SendLinkCommand(check, { u"E"_s, assembly, version, material, materialVersion });
}

bool LinkToModuleSheet(
    bool check, const QString &assembly, const QString &version, const QString &sheet)
{
    // The two empty material fields hold their places so that the sheet arrives as field 5, where
    // the E branch expects it.
    return SendLinkCommand(check, { u"E"_s, assembly, version, QString(), QString(), sheet });
}

bool LinkToChapter(bool check, const QString &language, const QString &node, const QString &version)
{
    return SendLinkCommand(check, { u"K4"_s, language, node, version });
}

bool LinkToChapterEntry(bool check, const QString &language, const QString &node,
    const QString &version, const QString &sequenceNo)
{
    return SendLinkCommand(check, { u"K3"_s, language, node, version, sequenceNo });
}

bool LinkToDocument(bool check, const QString &number, const QString &version,
    const QString &position, const QString &language, const QString &further)
{
    Q_UNUSED(further);
    return SendLinkCommand(check, { u"D2"_s, number, version, position, language });
}

bool LinkToMaterial(bool check, const QString &material, const QString &version)
{
    return SendLinkCommand(check, { u"M"_s, material, version });
}

bool LinkToDrawing(bool check, const QString &drawing, const QString &version)
{
    return SendLinkCommand(check, { u"I"_s, drawing, version });
}

bool LinkToModuleDrawing(bool check, const QString &assembly, const QString &version,
    const QString &drawing, const QString &drawingVersion)
{
    return SendLinkCommand(check, { u"MI"_s, assembly, version, drawing, drawingVersion });
}

bool LinkToEntryAtDrawing(bool check, const QString &assembly, const QString &version,
    const QString &row, const QString &drawing, const QString &drawingVersion)
{
    return SendLinkCommand(check, { u"EL"_s, assembly, version, row, drawing, drawingVersion });
}

// Turns a percent-encoded value into text by way of UTF-8 bytes: "%C3%A4" becomes the bytes C3 A4
// and then "ä". False means only that a "%" was followed by something other than hexadecimal
// digits. Bytes that are not valid UTF-8, such as a lone "%FC", give true with an empty text.
bool DecodeLinkParameter(const QString &value, QString &decoded)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'%') {
            if (i + 2 >= value.size())
                break; // fewer than two characters follow: the value ends
            const int high = HexDigit(value.at(i + 1));
            const int low = HexDigit(value.at(i + 2));
            if (high < 0 || low < 0)
                return false;
            bytes.append(char(high * 16 + low));
            i += 2;
        } else if (c.unicode() <= 0xFF) {
            // A plain character up to 0xFF stands for the single byte of that value, so it takes
            // part in the UTF-8 decoding below like an escaped one.
            bytes.append(char(c.unicode()));
        } else {
            bytes.append(WideToAnsi(QStringView(&c, 1)));
        }
    }
    // Stateless makes a sequence cut off at the end count as an error. The conversion runs when
    // the result is stored in a QString, so hasError has to be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    decoded = utf8.hasError() ? QString() : text;
    return true;
}

bool ParseLinkParameters(bool check, const QString &text)
{
    QStringList names;
    QStringList values;
    const QStringList pairs = text.split(u'&');
    // Both lists grow together, so one index serves name and value. Only the first "=" separates:
    // "id=a=b" gives the value "a=b", and a pair without one gets an empty value.
    for (const QString &pair : pairs) {
        const qsizetype equals = pair.indexOf(u'=');
        names += equals < 0 ? pair : pair.left(equals);
        values += equals < 0 ? QString() : pair.mid(equals + 1);
    }
    const auto value = [&](const QString &name, QString &decoded) {
        // Names are compared exactly, and the first of several equal ones wins. An absent name is
        // no error and leaves the text empty; only a malformed escape gives false.
        const qsizetype at = names.indexOf(name);
        decoded.clear();
        return at < 0 || DecodeLinkParameter(values.at(at), decoded);
    };
    QString first;
    QString second;
    QString third;
    QString fourth;
    if (!value(u"id"_s, first))
        return false;
    // A filled "id" decides for the parts list, even if "dokunr" is present too.
    // "id=4711&version=2" sends E with 4711, 2 and two empty fields.
    if (!first.isEmpty()) {
        if (!value(u"version"_s, second) || !value(u"mat"_s, third)
            || !value(u"matversion"_s, fourth))
            return false;
        return LinkToPartsListEntry(check, first, second, third, fourth);
    }
    // Reached when "id" is absent, empty or not valid UTF-8. The document's language is sent
    // empty.
    if (!value(u"dokunr"_s, first))
        return false;
    if (!first.isEmpty()) {
        if (!value(u"dokuversion"_s, second) || !value(u"pos"_s, third))
            return false;
        return LinkToDocument(check, first, second, third, QString());
    }
    return false;
}
