#pragma once

// The system report of the support tool: a plain-text description of the
// machine, its settings, the software the viewer relies on and the installed
// program files, for the support staff. It is shown read-only, saved as a
// UTF-16 text file, or packed with the program's failure logs into a zip for
// the support address.
//
// Technical texts of the report are English and not translated.

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class TZubConfig;

// FormatFileInfo flags, applied in the order 1, 4, 2, 8.
inline constexpr int fiDateTime = 1;
inline constexpr int fiSize = 2;
inline constexpr int fiVersion = 4;
inline constexpr int fiCrc32 = 8;
inline constexpr int fiAll = fiDateTime | fiSize | fiVersion | fiCrc32;

// The name of a file ("a/b.txt" relative to the base folder when one is given,
// else the file name) followed by ": ", then per flag: fiDateTime " " and the
// last-write time "yyyy-mm-dd hh:nn:ss"; fiVersion ", V " and the file
// version (commas as points, no blanks) when it has one; fiSize ", <n>kB"
// (bytes / 1024, truncated); fiCrc32 ", CRC32=<crc>" (the zip CRC-32 of the
// content in lower-case hexadecimal). Empty when the file does not exist.
QString FormatFileInfo(const QString &path, int flags, const QString &baseDir = QString());

// The version text of a file: the program's own version for the program
// file, the version a program library (plug-in, language pack) exports, or
// empty.
QString GetModuleFileVersion(const QString &path);

// The text split at "." keeping n parts ("2.0.50727", 2 -> "2.0"); a text
// with fewer parts stays whole.
QString TruncateVersion(const QString &text, int n);

// One monitor as the Display section describes it.
struct TMonitorInfo {
    QRect Geometry;
    QRect WorkArea;
    bool Primary = false;
};

// The largest gap between loaded modules, walking them in list order from
// address 0: the end of one (base + size) to the base of the next.
struct TFreeBlock {
    quint64 Start = 0;
    quint64 End = 0;
    quint64 Size() const { return End - Start; }
};
TFreeBlock FindMaxFreeBlock(const QList<QPair<quint64, quint64>> &baseAndSize);

// The facts of /proc/cpuinfo the CPU section shows.
struct TCpuInfo {
    QString Name;
    QString VendorId;
    int Family = 0;
    int Model = 0;
    int Stepping = 0;
    int SpeedMHz = 0;
    int LogicalCores = 0;
    int PhysicalCores = 0;
};
TCpuInfo ParseCpuInfo(const QByteArray &cpuinfo);

// The maker behind a processor's vendor id ("GenuineIntel" -> "Intel").
QString CpuManufacturer(const QString &vendorId);

// "Server: <host>, Port: <port>" for a proxy setting such as
// "http://proxy:3128" or "proxy:3128"; "No Proxy" for an empty one.
QString ProxyLineFor(const QString &setting);

// The program that opens a MIME type, from mimeapps.list files in the given
// folders (earlier folders win); empty when none names one.
QString DefaultApplicationFor(const QString &mimeType, const QStringList &folders);

// What the report cannot ask by itself; the window fills these in.
struct TSystemReportProbes {
    // The names of the installed printers.
    std::function<QStringList()> Printers;
    // The monitors of the screen; empty without a GUI.
    std::function<QList<TMonitorInfo>()> Monitors;
};

class TSystemReport
{
public:
    // Asked after every listed file; true stops the listing.
    std::function<bool()> Cancelled;
    TSystemReportProbes Probes;

    const QStringList &Lines() const { return m_lines; }
    QString Text() const { return m_lines.join(u'\n'); }
    void Clear();

    // 3 x level blanks, then name + ": " + value, the name alone when the
    // value is empty, or an empty line when both are.
    void AddReportLine(int level, const QString &name, const QString &value = QString());
    // A section title at level 0, after an empty line unless it is the first.
    void AddSection(const QString &title);
    static QString BoolText(bool value)
    {
        return value ? QStringLiteral("True") : QStringLiteral("False");
    }

    // The whole report: the date line, the system, runtime and installation
    // sections.
    void Collect(const QString &installDir, bool recursive, bool withCrc, TZubConfig *config);
    void AddDateLine(const QDateTime &now);
    void AddSystemSections();
    void AddRuntimeSections();
    void AddInstallationSections(
        const QString &installDir, bool recursive, bool withCrc, TZubConfig *config);
    // One line (level 2) per file of the folder with its information line
    // relative to the folder, sorted, below subfolders too with recursive.
    void ListDirectoryFiles(const QString &folder, bool recursive, int flags);
    void AddMonitors(const QList<TMonitorInfo> &monitors);

private:
    QStringList m_lines;
    int m_sections = 0;
};

// Writes the lines as UTF-16 (little-endian) with a byte-order mark, CR LF
// between lines; raises QKException when the file cannot be written.
void SaveReportUtf16(const QStringList &lines, const QString &fileName);

// The files the support mail carries: the installation's "Uninstall.log" and
// the personal folder's "XLVFail.log" and "QKJNIFail.log".
QStringList SupportLogFiles(const QString &installDir, const QString &personalDir);
// Packs the existing ones of the files into a new zip, without paths; false
// when none exists (no archive is written then).
bool PackSupportFiles(const QStringList &files, const QString &zipName);

// The support address: VIEWER\SupportEmail, replaced by
// INSTALL\ExtSupport\SupportLink when INSTALL\ExtSupport\Active is true; both
// default to the maker's address.
inline constexpr char16_t kDefaultSupportEmail[] = u"support@vandrel.de";
QString SupportRecipient(TZubConfig *config);

// The mail the support tool sends.
struct TSupportMail {
    QString Recipient;
    QString Subject; // "Vandrel Support-Tool results"
    QString Body; // the report lines
    QString Attachment; // the zip
};
// Sends a support mail; the e-mail subsystem registers one. It shows its own
// settings first and reports failures itself; true when the mail went out.
using TSupportMailSender = std::function<bool(const TSupportMail &mail)>;
void SetSupportMailSender(TSupportMailSender sender);
const TSupportMailSender &SupportMailSender();
