// Link commands from other windows, plug-ins and instances, and the internal
// hyperlinks of documents: any text is interpreted without a fault, and a
// hyperlink never makes a command with more fields than its code takes.

#include "app/zub_link_commands.h"

#include "model/zub_navigation_path.h"

#include "zub_fuzz_seeds.h"

using namespace Qt::StringLiterals;

namespace
{

// Handlers that only answer; a check never changes what is shown.
class TNoHandlers : public IZubLinkHandlers
{
public:
    QString DocumentationLanguage() override { return u"DE"_s; }
    bool ShowDocument(bool, const QString &, const QString &, const QString &, const QString &,
        const QString &) override
    {
        // The only handler here that answers false, so that RunLinkCommand also meets a document
        // that could not be shown.
        return false;
    }
    bool OpenSingleDocument(
        const QString &, const QString &, const QString &, const QString &) override
    {
        return true;
    }
    bool ShowChapter(bool, const QString &, const QString &, const QString &) override
    {
        return true;
    }
    bool ShowChapterEntry(
        bool, const QString &, const QString &, const QString &, const QString &) override
    {
        return true;
    }
    bool ShowPartsListEntry(bool, const QString &, const QString &, const QString &,
        const QString &, const QString &) override
    {
        return true;
    }
    bool ShowMaterial(bool, const QString &, const QString &) override { return true; }
    bool ShowDrawing(bool, const QString &, const QString &) override { return true; }
    bool ShowAssemblyAtDrawing(
        bool, const QString &, const QString &, const QString &, const QString &) override
    {
        return true;
    }
    bool ShowEntryAtDrawing(bool, const QString &, const QString &, const QString &,
        const QString &, const QString &) override
    {
        return true;
    }
    bool ShowSchematic(bool, const QString &, const QString &) override { return true; }
    bool ShowSchematicItem(
        bool, const QString &, const QString &, const QString &, const QString &) override
    {
        return true;
    }
    bool ShowStructureNode(bool, const QString &, const QString &) override { return true; }
    bool ShowNavigationPath(bool, const TNavigationPath &) override { return true; }
    bool ShowPathAndRow(
        bool, const QString &, const QString &, const QString &, const TNavigationPath &) override
    {
        return true;
    }
    bool ShowOrder(bool, const QString &) override { return true; }
    bool RefreshPartsLists(bool) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Some literals are split after the first byte because a hex escape takes in every hex digit
    // that follows: without the split, the d of dokunr would become part of \x01. The i of id is
    // no hex digit, so those texts stay whole.
    zubfuzz::WriteSeedsIfEmpty(*argc, *argv,
        {
            { u"entry"_s, "\x01id=A%20B&version=1&mat=M&matversion=2" },
            { u"document"_s, "\x01" "dokunr=D1&dokuversion=2&pos=5" },
            { u"utf8"_s, "\x01id=%C3%A4&mat=%E2%82%AC" },
            { u"command_e"_s, "\x00" "E\tA\t1\tM\t2\t3" },
            { u"command_bpp"_s, "\x00" "BPP\tA\t1\t7\tR\t1\tS\t2\t\t" },
            { u"command_d2"_s, "\x00" "D2\tD\t1\tp\tDE\tx" },
        });
    // Commands made from hyperlinks: at most the code and four values.
    SetLinkCommandReceiver([](const QString &text, bool) {
        // Five fields are the code and four values. A tab separates fields in the command seeds,
        // so a tab that came out of a decoded hyperlink value (%09) and went into the command as
        // it is could add a sixth.
        if (SplitLinkCommand(text).size() > 5)
            zubfuzz::Fault("a hyperlink value became further command fields");
        // Reports the command as taken without running it. The receiver is set once and stays in
        // place for all inputs.
        return true;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte only chooses the branch, the rest is the text. Invalid UTF-8 becomes
    // replacement characters, so any bytes make a string; an input of one byte gives an empty
    // text.
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    // The remainder gives every byte value a branch: 3 runs a command, 4 parses parameters, 5
    // decodes a single value.
    switch (data[0] % 3) {
    case 0: {
        TNoHandlers handlers;
        // The same text runs with both values of the flag, so neither depends on the input to be
        // reached. The handlers hold no state, so the first run leaves nothing behind in them for
        // the second.
        RunLinkCommand(handlers, text, true);
        RunLinkCommand(handlers, text, false);
        break;
    }
    case 1:
        ParseLinkParameters(true, text);
        break;
    default: {
        QString decoded;
        // Neither the result nor the decoded text is checked; a malformed value may be refused.
        DecodeLinkParameter(text, decoded);
        break;
    }
    }
    return 0;
}
