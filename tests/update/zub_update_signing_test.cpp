// The vendor's side of a signed update source through the real signing tool
// zub-update-sign: a key pair made, a package and its list signed and both
// accepted by the program's checks; one byte changed in either, refused.
// And the catalogue's signed configuration as a source of trusted keys.

#include "update/zub_update_signing.h"

#include "update/zub_update_list.h"

#include "config/zub_config.h"
#include "config/zub_config_crypt.h"
#include "foundation/archive/zub_signature.h"

#include "support/zub_test_files.h"
#include "update_test_util.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Runs the tool; its exit code, with its output in output.
int SignTool(const QStringList &arguments, QString *output = nullptr)
{
    // Output and error text share one stream, so the startsWith check on the help also proves that
    // neither channel carried anything before it.
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QString::fromUtf8(ZUB_UPDATE_SIGN), arguments);
    // The limit is two minutes in milliseconds. A timeout is recorded as a failure with the
    // arguments that caused it, but the function still returns to its caller.
    EXPECT_TRUE(tool.waitForFinished(120000)) << arguments.join(u' ').toStdString();
    if (output)
        *output = QString::fromUtf8(tool.readAll());
    // A crashed process has no meaningful exit code; -1 differs from 0, 1 and 2, the codes the
    // tests expect, so a crash cannot pass for a refusal.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// XOR with 1 turns over the lowest bit, so the byte is sure to differ while the file keeps its
// length. The ASSERT leaves only this helper; an offset past the end is reported as a failure and
// the file stays as it was.
void FlipByte(const QString &fileName, qsizetype at)
{
    QByteArray bytes = zubtest::ReadBytes(fileName);
    ASSERT_LT(at, bytes.size());
    bytes[at] = char(bytes[at] ^ 0x01);
    zubtest::WriteBytes(fileName, bytes);
}

// The list of the folder checked as the update managers check it.
bool ListVerifies(const QString &folder, const QByteArray &key, QString *error)
{
    // A fresh object for each call, so that nothing a former check stored in the rows can
    // influence this one.
    TZubUpdates updates;
    updates.Folder = folder;
    if (!updates.Load()) {
        *error = u"not read"_s;
        return false;
    }
    // The list comes first, because the row used below can be relied on only once the list itself
    // has been verified.
    if (!VerifyUpdateList(updates, { key }, error))
        return false;
    // The short circuit keeps the text of the first failing check in error, and the tests compare
    // that text to tell which check refused. The package is checked against its row before its own
    // signature.
    return VerifyPackageOfRow(updates.Items(0), folder + u"/update_3.zip"_s, error)
        && VerifySignedPackage(folder + u"/update_3.zip"_s, key, error);
}

} // namespace

TEST(UpdateSignTool, KeysPackageAndList_RoundTrip_OneChangedByteIsRefused)
{
    QString help;
    EXPECT_EQ(SignTool({ u"--help"_s }, &help), 0);
    EXPECT_TRUE(help.contains(u"zub-update-sign keygen"_s)) << help.toStdString();
    EXPECT_TRUE(help.startsWith(u"zub-update-sign: "_s))
        << "nothing but the tool's own text: " << help.toStdString();
    // Exit code 2 stands for a wrong command line; a well-formed command that the tool refuses to
    // carry out gives 1.
    EXPECT_EQ(SignTool({ u"package"_s }), 2) << "wrong use";

    const QString keys = zubtest::NewFolder();
    ASSERT_EQ(SignTool({ u"keygen"_s, keys + u"/vendor.key"_s, keys + u"/vendor.pub"_s }), 0);
    // Only the read bits of group and others are masked out and compared with the empty set; the
    // owner's bits do not matter here.
    EXPECT_EQ(QFile::permissions(keys + u"/vendor.key"_s) & (QFile::ReadGroup | QFile::ReadOther),
        QFile::Permissions()) << "the private key is its owner's alone";
    // The public key file is hex text: 64 digits become 32 bytes, and trimming drops a line end.
    // fromHex skips characters that are not hex digits, so the size check is what notices a
    // damaged file.
    const QByteArray publicKey
        = QByteArray::fromHex(zubtest::ReadBytes(keys + u"/vendor.pub"_s).trimmed());
    ASSERT_EQ(publicKey.size(), 32);

    const QString content = zubtest::NewFolder();
    zubtest::WriteBytes(content + u"/MAT.xml"_s, "<MAT><File Name=\"mat1.xml\"/></MAT>");
    zubtest::WriteBytes(content + u"/Doku/handbuch.txt"_s, "Handbuch");
    const QString source = zubtest::NewFolder();
    // The package has to lie in the source folder before the list is signed, since the list
    // command refuses a row whose package is missing.
    ASSERT_EQ(SignTool({ u"package"_s, u"--key"_s, keys + u"/vendor.key"_s, content,
                  source + u"/update_3.zip"_s }),
        0);
    zubtest::WriteBytes(source + u"/update.txt"_s,
        "UpdNr\tKatalogkennung\tDatum\tBeschreibung\tZipdatei\tverfuegbar\tTyp\r\n"
        "3\tXLV\t20260101\tDaten\tupdate_3.zip\tJ\tD\r\n");
    QString output;
    // The 3 after --reinstall is the number in the UpdNr column, not the position of the row,
    // which is 0 here.
    ASSERT_EQ(SignTool({ u"list"_s, u"--key"_s, keys + u"/vendor.key"_s, u"--reinstall"_s, u"3"_s,
                  source },
                  &output),
        0)
        << output.toStdString();

    QString error;
    EXPECT_TRUE(ListVerifies(source, publicKey, &error)) << error.toStdString();
    // ListVerifies keeps its rows to itself, so the list is loaded and verified once more here to
    // look at the signed values. They are read after VerifyUpdateList, which takes them from the
    // signed data.
    TZubUpdates updates;
    updates.Folder = source;
    ASSERT_TRUE(updates.Load());
    ASSERT_TRUE(VerifyUpdateList(updates, { publicKey }, &error));
    EXPECT_TRUE(updates.Items(0).SignedReinstall);
    EXPECT_FALSE(updates.Items(0).SignedNeedAdmin);
    EXPECT_EQ(updates.Items(0).SignedSize, QFileInfo(source + u"/update_3.zip"_s).size())
        << "the download is bounded by the signed size";
    // The key is a well-formed one derived from 32 fixed bytes, so the refusal comes from the
    // signature not matching and not from a malformed key.
    EXPECT_FALSE(ListVerifies(source, Ed25519PublicKeyOf(QByteArray(32, '\x01')), &error))
        << "another vendor's key";
    EXPECT_EQ(error, u"Die Signatur der Updateliste ist ungültig"_s);

    // one byte of the list, of the package
    const QString altered = zubtest::NewFolder();
    // ListVerifies needs all three files. Altering a copy leaves the source intact for the package
    // check further down, where only the package may differ.
    for (const QString &file : { u"update.txt"_s, u"update.manifest"_s, u"update_3.zip"_s })
        ASSERT_TRUE(QFile::copy(source + u'/' + file, altered + u'/' + file));
    // Offset 40 is the Z of Zipdatei in the header line: 5+1+14+1+5+1+12+1 bytes come before it.
    // It becomes '[', and since no update row changes, the refusal shows that the header is
    // covered too.
    FlipByte(altered + u"/update.txt"_s, 40);
    EXPECT_FALSE(ListVerifies(altered, publicKey, &error));
    EXPECT_EQ(error, u"Die Updateliste wurde verändert"_s);

    // The list and its manifest are still good here, so the check gets as far as the row's package
    // and the message can name both file and number.
    FlipByte(source + u"/update_3.zip"_s, 60);
    EXPECT_FALSE(ListVerifies(source, publicKey, &error));
    EXPECT_EQ(error, u"Das Updatepaket update_3.zip gehört nicht zum Update 3"_s);

    // a list naming a package that is not there is not signed
    zubtest::WriteBytes(source + u"/update.txt"_s,
        "UpdNr\tKatalogkennung\tDatum\tBeschreibung\tZipdatei\tverfuegbar\tTyp\r\n"
        "4\tXLV\t20260101\tDaten\tupdate_4.zip\tJ\tD\r\n");
    EXPECT_EQ(SignTool({ u"list"_s, u"--key"_s, keys + u"/vendor.key"_s, source }, &output), 1);
    EXPECT_TRUE(output.contains(u"update_4.zip"_s)) << output.toStdString();
}

// Flags that cannot apply, and a list without its header line, are the
// vendor's mistakes: the tool says so and signs nothing.
TEST(UpdateSignTool, RefusesFlagsThatCannotApply_AndAListWithoutUpdates)
{
    const QString keys = zubtest::NewFolder();
    ASSERT_EQ(SignTool({ u"keygen"_s, keys + u"/vendor.key"_s, keys + u"/vendor.pub"_s }), 0);
    const QString key = keys + u"/vendor.key"_s;
    const QByteArray header
        = "UpdNr\tKatalogkennung\tDatum\tBeschreibung\tZipdatei\tverfuegbar\tTyp\r\n";
    // Row 3 has type D and row 4 type A. The admin flag is accepted for the second and refused for
    // the first as not being a program update.
    const QByteArray rows = "3\tXLV\t20260101\tDaten\tupdate_3.zip\tJ\tD\r\n"
                            "4\tXLV\t20260101\tProgramm\tprogupd_4.zip\tJ\tA\r\n";
    // The last case keeps only the first row up to its line end. That row is then taken for the
    // header line, which leaves no update to sign.
    const struct {
        const char *name;
        QByteArray list;
        QStringList flags;
        const char16_t *said; // empty: signed
    } cases[] = {
        { "flags_that_apply", header + rows, { u"--reinstall"_s, u"3"_s, u"--admin"_s, u"4"_s }, u"" },
        { "reinstall_of_a_number_not_listed", header + rows, { u"--reinstall"_s, u"9"_s },
            u"Das Update 9 steht nicht in der Updateliste" },
        { "admin_of_a_number_not_listed", header + rows, { u"--admin"_s, u"9"_s },
            u"Das Update 9 steht nicht in der Updateliste" },
        { "admin_on_a_data_row", header + rows, { u"--admin"_s, u"3"_s },
            u"Das Update 3 ist kein Programmupdate" },
        { "no_header_line", rows.left(rows.indexOf('\n') + 1), {},
            u"enthält kein Update (die erste Zeile ist die Kopfzeile)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a manifest found afterwards can only come from this run
        // of the tool.
        const QString source = zubtest::NewFolder();
        zubtest::WriteBytes(source + u"/update.txt"_s, c.list);
        // A few plain bytes are enough: the first case is signed with them, so the list command
        // needs the packages to exist but does not demand that they are signed themselves.
        zubtest::WriteBytes(source + u"/update_3.zip"_s, "data");
        zubtest::WriteBytes(source + u"/progupd_4.zip"_s, "program");
        QString output;
        const int code = SignTool(
            QStringList { u"list"_s, u"--key"_s, key } + c.flags + QStringList { source }, &output);
        const QString said = QString::fromUtf16(c.said);
        if (said.isEmpty()) {
            EXPECT_EQ(code, 0) << output.toStdString();
            EXPECT_TRUE(QFileInfo::exists(source + u"/update.manifest"_s));
        } else {
            EXPECT_EQ(code, 1) << output.toStdString();
            EXPECT_TRUE(output.contains(said)) << output.toStdString();
            EXPECT_FALSE(QFileInfo::exists(source + u"/update.manifest"_s));
        }
    }
}

TEST(UpdateKeys, TheCataloguesSignedSection_AddsItsKeys_OnlyWhileItsSignatureHolds)
{
    updatetest::TProjectFiles project;
    auto config = project.Open();
    const QByteArray vendor = Ed25519PublicKeyOf(QByteArray(32, '\x22'));
    const QString section = CatalogueUpdateSignerSection.toString();
    // Without the catalogue's section only the built-in key is accepted.
    EXPECT_EQ(AcceptedUpdateKeys(config.get()), QList<QByteArray>({ UpdateSignerPublicKey() }));

    config->WriteStrings(section + u"\\PublicKeys"_s, { QString::fromLatin1(vendor.toHex()) });
    EXPECT_EQ(AcceptedUpdateKeys(config.get()).size(), 1) << "not signed yet";
    // The signature is stored as a value inside the section it signs. Signing has to follow the
    // writing of the keys, because a later change to them makes it invalid.
    ASSERT_TRUE(config->SignSection(section, section + u'\\' + SignatureValueName.toString()));
    // The lists are compared in order: the built-in key stands first, the catalogue's keys follow.
    EXPECT_EQ(AcceptedUpdateKeys(config.get()),
        QList<QByteArray>({ UpdateSignerPublicKey(), vendor }));

    // a key slipped in afterwards breaks the signature: none of them counts
    config->WriteStrings(section + u"\\PublicKeys"_s,
        { QString::fromLatin1(vendor.toHex()),
            QString::fromLatin1(Ed25519PublicKeyOf(QByteArray(32, '\x33')).toHex()) });
    // The vendor's key is dropped as well, although it was accepted a moment ago: the section
    // counts as a whole, and the built-in key remains.
    EXPECT_EQ(AcceptedUpdateKeys(config.get()), QList<QByteArray>({ UpdateSignerPublicKey() }));
}

// The names an update list may give: letters of both cases, digits, dot, minus and
// underscore, not starting with a dot; the characters around each range are refused.
TEST(UpdateNames, PlainNames_TheWholeRangesAndNothingBeside)
{
    struct Row {
        const char16_t *name;
        bool plain;
    };
    // The second row holds both ends of each range and the three permitted signs. The last is a
    // letter in Unicode but not in ASCII, so a general letter test would wrongly let it through.
    for (const Row &row : {
             Row { u"update_7.zip", true },
             Row { u"AZaz09.-_", true },
             Row { u"Z", true },
             Row { u"z", true },
             Row { u"9", true },
             Row { u"", false },
             Row { u".update", false },
             Row { u"@", false }, // before A
             Row { u"[", false }, // after Z
             Row { u"`", false }, // before a
             Row { u"{", false }, // after z
             Row { u"/", false }, // before 0
             Row { u":", false }, // after 9
             Row { u"a/b", false },
             Row { u"a b", false },
             Row { u"\u00e4", false },
         }) {
        EXPECT_EQ(IsPlainUpdateName(QString::fromUtf16(row.name)), row.plain)
            << QString::fromUtf16(row.name).toStdString();
    }
}
