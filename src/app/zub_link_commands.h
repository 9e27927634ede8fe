#pragma once

// Link commands: how other windows, plug-ins and other instances make the
// main window open something. A command is a text of tab-separated fields,
// the command code first ("E", "EL", "M", "I", "MI", "D2", "K2", "K4", "K3",
// "ES", "ED", "S", "BP", "BPP", "O", "UPLI"). The main window checks a command
// at once (can a page show it?), queues it and runs it a moment later, one
// command per posted event.
//
// This file holds the text format, the interpreter that hands a command to
// its handler, the bounded queue, the senders other windows use and the
// decoder of a document's internal hyperlinks ("id=...&version=...").

#include <QString>
#include <QStringList>

#include <functional>

class TNavigationPath;

// The two requests of a link message: check and queue, check only.
inline constexpr int LinkCheckAndQueue = 0x4A15;
inline constexpr int LinkCheckOnly = 0x4A16;

// The fields of a command: split at tabs; a tab at the very end adds no
// field; an empty text has none.
QStringList SplitLinkCommand(const QString &text);
// The fields joined by tabs, no tab at the end.
QString JoinLinkCommand(const QStringList &fields);
// The codes in the order the interpreter compares them.
const QStringList &LinkCommandCodes();

// The path of "BP" and "BPP": pairs of module number and version from the
// field given, root first, up to the first pair whose two fields are empty.
void LinkPathFromFields(const QStringList &fields, int first, TNavigationPath &path);

// The handlers of the commands. With check a handler only answers whether a
// page can show the target and changes nothing; without it it shows it.
class IZubLinkHandlers
{
public:
    virtual ~IZubLinkHandlers() = default;

    // The documentation language ("K2" opens the chapter in it).
    virtual QString DocumentationLanguage() = 0;

    virtual bool ShowDocument(bool check, const QString &language, const QString &number,
        const QString &version, const QString &position, const QString &furtherKey)
        = 0;
    // "D2" when no documentation page knows the document: the document in a
    // window of its own.
    virtual bool OpenSingleDocument(const QString &language, const QString &number,
        const QString &version, const QString &position)
        = 0;
    virtual bool ShowChapter(
        bool check, const QString &language, const QString &node, const QString &version)
        = 0;
    virtual bool ShowChapterEntry(bool check, const QString &language, const QString &node,
        const QString &version, const QString &sequenceNo)
        = 0;
    virtual bool ShowPartsListEntry(bool check, const QString &assembly, const QString &version,
        const QString &material, const QString &materialVersion, const QString &sheet)
        = 0;
    virtual bool ShowMaterial(bool check, const QString &material, const QString &version) = 0;
    virtual bool ShowDrawing(bool check, const QString &drawing, const QString &version) = 0;
    virtual bool ShowAssemblyAtDrawing(bool check, const QString &assembly, const QString &version,
        const QString &drawing, const QString &drawingVersion)
        = 0;
    virtual bool ShowEntryAtDrawing(bool check, const QString &assembly, const QString &version,
        const QString &row, const QString &drawing, const QString &drawingVersion)
        = 0;
    virtual bool ShowSchematic(bool check, const QString &node, const QString &version) = 0;
    virtual bool ShowSchematicItem(bool check, const QString &node, const QString &version,
        const QString &item, const QString &itemVersion)
        = 0;
    virtual bool ShowStructureNode(bool check, const QString &node, const QString &version) = 0;
    virtual bool ShowNavigationPath(bool check, const TNavigationPath &path) = 0;
    virtual bool ShowPathAndRow(bool check, const QString &assembly, const QString &version,
        const QString &row, const TNavigationPath &path)
        = 0;
    virtual bool ShowOrder(bool check, const QString &orderNumber) = 0;
    virtual bool RefreshPartsLists(bool check) = 0;
};

// Hands the command to its handler; false for an empty text or an unknown
// code (compared exactly). Every handler gets the check flag: a check never
// changes what is shown. "D2" in execute mode that no page shows opens the
// document on its own. Exceptions of the handlers pass to the caller.
bool RunLinkCommand(IZubLinkHandlers &handlers, const QString &text, bool check);

// The queue of commands waiting to run: first in, first out, and bounded, so
// that a sender that floods it cannot exhaust the memory.
class TLinkQueue
{
public:
    static constexpr int MaxCommands = 1000;

    // False (the command dropped) when the queue is full.
    bool Append(const QString &text);
    // The first command, taken out; false when there is none.
    bool TakeFirst(QString &text);
    int Count() const { return int(m_commands.size()); }
    bool IsEmpty() const { return m_commands.isEmpty(); }
    const QStringList &Commands() const { return m_commands; }
    void Clear() { m_commands.clear(); }

private:
    QStringList m_commands;
};

// --- senders --------------------------------------------------------------------------------
// Who takes the commands: the main window registers itself (text, check)
// and answers whether a page can show the command; none before it exists.
using TLinkCommandReceiver = std::function<bool(const QString &text, bool check)>;
void SetLinkCommandReceiver(TLinkCommandReceiver receiver);

// Who takes the numbered application requests plug-ins send (the price
// file again, the filter's message, the settings-changed refresh).
using TAppRequestReceiver = std::function<bool(int request)>;
void SetAppRequestReceiver(TAppRequestReceiver receiver);
// False when nobody takes requests or the number is unknown.
bool SendAppRequest(int request);

// Joins the fields (the code first) and hands them to the main window: with
// check it only answers, without it the command is queued and runs later.
// False when nobody takes commands, no page can show it, or a field holds a
// tab (it would become a field separator); nothing is sent then.
bool SendLinkCommand(bool check, const QStringList &fields);

bool LinkToPartsListEntry(bool check, const QString &assembly, const QString &version,
    const QString &material, const QString &materialVersion);
bool LinkToModuleSheet(
    bool check, const QString &assembly, const QString &version, const QString &sheet);
bool LinkToChapter(
    bool check, const QString &language, const QString &node, const QString &version);
bool LinkToChapterEntry(bool check, const QString &language, const QString &node,
    const QString &version, const QString &sequenceNo);
// The further text is not sent.
bool LinkToDocument(bool check, const QString &number, const QString &version,
    const QString &position, const QString &language, const QString &further = QString());
bool LinkToMaterial(bool check, const QString &material, const QString &version);
bool LinkToDrawing(bool check, const QString &drawing, const QString &version);
bool LinkToModuleDrawing(bool check, const QString &assembly, const QString &version,
    const QString &drawing, const QString &drawingVersion);
bool LinkToEntryAtDrawing(bool check, const QString &assembly, const QString &version,
    const QString &row, const QString &drawing, const QString &drawingVersion);

// A value of a document's internal hyperlink: "%XX" gives the byte XX, a "%"
// with fewer than two characters after it ends the value, any other
// character its own byte (Windows-1252 above U+00FF); the bytes read as
// UTF-8 (an invalid sequence gives an empty value). False for a "%" followed
// by two characters that are not hexadecimal digits.
bool DecodeLinkParameter(const QString &value, QString &decoded);
// The name=value pairs of a hyperlink ("&" between pairs) as a command: "id"
// (with "version", "mat", "matversion") a parts-list entry, else "dokunr"
// (with "dokuversion", "pos") a document. False when it names neither or a
// value is malformed or holds a tab; nothing is sent then.
bool ParseLinkParameters(bool check, const QString &text);
