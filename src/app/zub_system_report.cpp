/*
 * Builds the support report as a list of indented text lines and provides the helpers that save
 * it, pack the failure logs and find the mail recipient and sender. Collect clears the list and
 * then appends the date, system, runtime and installation parts in that order; their text goes
 * through AddSection and AddReportLine, which share the line list and the section counter. The
 * free functions near the top turn raw input such as /proc text, proxy settings or module ranges
 * into values and keep no state. Missing facts mostly show up as 0, an empty value or a short
 * notice, so the report goes on without them.
 */
#include "app/zub_system_report.h"

#include "config/zub_config.h"
#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "foundation/archive/zub_zip.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_file_save.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_paths.h"
#include "foundation/system/zub_environment.h"
#include "foundation/system/zub_general.h"
#include "foundation/system/zub_process_helpers.h"
#include "foundation/system/zub_registry.h"
#include "foundation/system/zub_system_folders.h"
#include "platform/zub_shared_library.h"
#include "platform/zub_system_info.h"
#include "plugins/sdk/zub_plugin_sdk.h"
#include "ui/zub_default_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <grp.h>
#include <langinfo.h>
#include <unistd.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

// A file that cannot be opened gives the same empty array as an empty file. Callers count on that:
// the parsers then yield their zero defaults, and DriveTypeText takes it as a sign to look at the
// parent device.
QByteArray ReadSystemFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The value of a /proc/meminfo line in kB; 0 when missing.
qint64 MemInfoKb(const QByteArray &meminfo, const QByteArray &name)
{
    for (const QByteArray &line : meminfo.split('\n')) {
        // The colon belongs to the comparison, so a name cannot match a longer key that starts
        // with it. From "MemTotal:  16314244 kB" the text behind the colon is trimmed to "16314244
        // kB", and its first word gives 16314244.
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Eight digits are a minimum width, not a limit: 11 becomes "0000000B", while a 64-bit address
// such as 7f0012345678 keeps its twelve digits.
QString Hex8(quint64 value)
{
    return u"%1"_s.arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

// Sets one bit per processor number: 0, 1 and 3 give binary 1011, shown as "0000000B". Numbers
// outside 0 to 63 are left out, since shifting a 64-bit value by 64 or more is undefined. An empty
// list gives "00000000".
QString MaskText(const QList<int> &processors)
{
    quint64 mask = 0;
    for (int processor : processors)
        if (processor >= 0 && processor < 64)
            mask |= quint64(1) << processor;
    return Hex8(mask);
}

QString Stamp(const QDateTime &time)
{
    return time.toString(u"yyyy-MM-dd hh:mm:ss"_s);
}

// Finds out by really creating a directory, which covers permissions, read-only mounts and full
// disks alike. The fresh UUID in the name keeps the probe from colliding with an existing entry,
// and the directory is removed again before returning.
bool CanCreateSubdirectory(const QString &folder)
{
    QDir dir(folder);
    const QString name = u"zubtest_"_s + QUuid::createUuid().toString(QUuid::Id128);
    if (!dir.mkdir(name))
        return false;
    dir.rmdir(name);
    return true;
}

// True for the effective user root or for membership in one of the four named groups. This tells
// whether the account belongs to administrators; the report shows the result of
// IsUserAdministrator on a separate line.
bool InAdministratorsGroup()
{
    if (geteuid() == 0)
        return true;
    // With size 0, getgroups just returns the number of supplementary groups; the second call
    // fills the list. Should that one fail, it returns -1 and the loop does not run, so the answer
    // is false.
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    QList<gid_t> groups(count);
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        // A group id without an entry in the group database gives null and is passed over.
        if (const group *entry = getgrgid(groups.at(i))) {
            const QByteArray name(entry->gr_name);
            if (name == "sudo" || name == "wheel" || name == "admin" || name == "root")
                return true;
        }
    }
    return false;
}

// The file system type is checked first, because network and memory file systems need not have a
// device under /dev. What remains is judged by its block device, and a volume without one ends as
// unknown.
QString DriveTypeText(const QStorageInfo &volume)
{
    const QByteArray kind = volume.fileSystemType().toLower();
    if (kind == "iso9660" || kind == "udf")
        return u"CD-ROM"_s;
    if (kind.startsWith("nfs") || kind == "cifs" || kind == "smbfs" || kind == "smb3"
        || kind == "sshfs" || kind.startsWith("fuse.sshfs") || kind == "9p")
        return u"Remote Drive"_s;
    if (kind == "tmpfs" || kind == "ramfs")
        return u"RAM-Disk"_s;
    // Resolves links, so that a name such as /dev/mapper/data becomes the kernel's own name, for
    // instance /dev/dm-0, under which /sys/class/block lists the device.
    const QString device = QFileInfo(QString::fromLocal8Bit(volume.device())).canonicalFilePath();
    if (device.startsWith(u"/dev/"_s)) {
        // The whole disk of a partition ("sdb1" -> "sdb") says whether it is removable.
        QString name = device.mid(5);
        QByteArray removable = ReadSystemFile(u"/sys/class/block/"_s + name + u"/removable"_s);
        // A partition has no "removable" file of its own. Its entry in /sys/class/block is a link
        // into the device tree, where the parent directory is the disk; resolving "sdb1/.."
        // therefore leads to the directory of sdb, whose file is read instead.
        if (removable.isEmpty()) {
            const QString disk
                = QFileInfo(u"/sys/class/block/"_s + name + u"/.."_s).canonicalFilePath();
            removable = ReadSystemFile(disk + u"/removable"_s);
        }
        if (removable.trimmed() == "1")
            return u"Removable Drive"_s;
        return u"Hard Disk"_s;
    }
    return u"Unknown drive type"_s;
}

} // namespace

// --- file information lines ---------------------------------------------------------

QString GetModuleFileVersion(const QString &path)
{
    // The version found by GetFileVersionText wins. Loading the file as a library is the second
    // choice and is tried just for names ending in ".so", because loading runs the library's
    // initialisation code.
    QString version = GetFileVersionText(path);
    if (!version.isEmpty() || !path.endsWith(u".so"_s, Qt::CaseInsensitive))
        return version;
    TZubModule module = ZubLoadModule(path, TZubModuleBinding::Lazy);
    if (!module)
        return QString();
    if (auto fn = reinterpret_cast<TZubGetFileVersionTextProc>(
            ZubModuleSymbol(module, "GetFileVersionText"))) {
        // The text is copied into the QString before ZubFreeModule, as the pointer may refer to
        // memory of the library. At most 64 bytes are read, so a text without a terminating zero
        // in that range is cut there.
        if (const char *text = fn())
            version = QString::fromUtf8(text, qsizetype(::strnlen(text, 64)));
    }
    ZubFreeModule(module);
    return version;
}

QString FormatFileInfo(const QString &path, int flags, const QString &baseDir)
{
    // Directories give an empty text just like missing files. With a base folder the name is the
    // relative path, which keeps files of the same name in different subfolders apart.
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return QString();
    const QString name = baseDir.isEmpty() ? info.fileName() : QDir(baseDir).relativeFilePath(path);
    QString result = name + u": "_s;
    if (flags & fiDateTime)
        result = u"%1 %2"_s.arg(result, Stamp(info.lastModified()));
    if (flags & fiVersion) {
        QString version = GetFileVersionText(path);
        version.replace(u',', u'.');
        version.remove(u' ');
        if (!version.isEmpty())
            result = u"%1, %2"_s.arg(result, u"V "_s + version);
    }
    if (flags & fiSize)
        result = u"%1, %2kB"_s.arg(result).arg(info.size() / 1024);
    if (flags & fiCrc32)
        result = u"%1, CRC32=%2"_s.arg(result).arg(GetFileCrc32(path), 0, 16);
    return result;
}

QString TruncateVersion(const QString &text, int n)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() <= n)
        return text;
    return parts.mid(0, n).join(u'.');
}

// Expects the ranges in ascending order, since a gap is measured from the end of the preceding
// entry. For base 1000 size 1000 and base 5000 size 1000 (hex), the first gap is 0 to 1000 and the
// second 2000 to 5000, so the second wins. Of equal gaps the earlier stays. The space behind the
// last module is not considered, and an empty list gives a block of size 0.
TFreeBlock FindMaxFreeBlock(const QList<QPair<quint64, quint64>> &baseAndSize)
{
    TFreeBlock best;
    quint64 end = 0;
    for (const auto &[base, size] : baseAndSize) {
        // The first test keeps the unsigned subtraction from wrapping round to a huge gap when
        // ranges touch or overlap.
        if (base > end && base - end > best.Size())
            best = { end, base };
        end = base + size;
    }
    return best;
}

// Counts the "processor" lines of the whole text but takes the other facts from the first
// processor's block, as the blocks of further processors repeat the same keys. Keys that do not
// occur leave their field at 0 or empty.
TCpuInfo ParseCpuInfo(const QByteArray &cpuinfo)
{
    TCpuInfo info;
    bool firstDone = false;
    for (const QByteArray &line : cpuinfo.split('\n')) {
        const int colon = line.indexOf(':');
        // A line without a colon, normally the blank line between two blocks, ends the first
        // block. Before any "processor" line it has no effect, so leading blank lines do no harm.
        if (colon < 0) {
            if (info.LogicalCores > 0)
                firstDone = true;
            continue;
        }
        const QByteArray key = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Handled before the firstDone test; otherwise the processors after the first block would
        // not be counted.
        if (key == "processor") {
            ++info.LogicalCores;
            continue;
        }
        if (firstDone)
            continue;
        if (key == "model name")
            info.Name = QString::fromUtf8(value).simplified();
        else if (key == "vendor_id")
            info.VendorId = QString::fromUtf8(value);
        else if (key == "cpu family")
            info.Family = value.toInt();
        else if (key == "model")
            info.Model = value.toInt();
        else if (key == "stepping")
            info.Stepping = value.toInt();
        else if (key == "cpu MHz")
            info.SpeedMHz = int(value.toDouble() + 0.5);
        else if (key == "cpu cores")
            info.PhysicalCores = value.toInt();
    }
    return info;
}

QString CpuManufacturer(const QString &vendorId)
{
    if (vendorId == u"GenuineIntel"_s)
        return u"Intel"_s;
    if (vendorId == u"AuthenticAMD"_s)
        return u"AMD"_s;
    if (vendorId == u"CentaurHauls"_s)
        return u"Centaur"_s;
    if (vendorId == u"HygonGenuine"_s)
        return u"Hygon"_s;
    // An unknown vendor id is shown as it is. An empty one stays empty, and the report line then
    // consists of the name alone.
    return vendorId;
}

QString ProxyLineFor(const QString &setting)
{
    const QString text = setting.trimmed();
    if (text.isEmpty())
        return u"No Proxy"_s;
    QUrl url(text.contains(u"://"_s) ? text : u"http://"_s + text);
    if (url.host().isEmpty())
        return u"No Proxy"_s;
    return u"Server: %1, Port: %2"_s.arg(url.host()).arg(url.port(0));
}

// Goes through the folders in order and looks in each for mimeapps.list before
// applications/mimeapps.list, because configuration folders hold the file directly and data
// folders below "applications". The first non-empty entry ends the search; files that are missing
// or cannot be opened are passed over.
QString DefaultApplicationFor(const QString &mimeType, const QStringList &folders)
{
    for (const QString &folder : folders) {
        for (const QString &name : { u"mimeapps.list"_s, u"applications/mimeapps.list"_s }) {
            const QString path = folder + u'/' + name;
            if (!QFileInfo::exists(path))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            bool inDefaults = false;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                if (line.startsWith(u'[')) {
                    // Each group header switches the flag on or off, so an entry for the same type
                    // under "[Added Associations]" is not taken for the default.
                    inDefaults = line == u"[Default Applications]"_s;
                    continue;
                }
                if (inDefaults && line.startsWith(mimeType + u'=')) {
                    // The value may be a list: from
                    // "application/pdf=first.desktop;second.desktop;" the result is
                    // "first.desktop". An empty value lets the search go on in later lines and
                    // files.
                    const QString value = line.mid(mimeType.size() + 1).section(u';', 0, 0);
                    if (!value.isEmpty())
                        return value;
                }
            }
        }
    }
    return QString();
}

// --- the report ----------------------------------------------------------------------

void TSystemReport::Clear()
{
    m_lines.clear();
    // The counter has to go back together with the lines, or the first section of a new report
    // would begin with an empty line.
    m_sections = 0;
}

void TSystemReport::AddReportLine(int level, const QString &name, const QString &value)
{
    if (name.isEmpty() && value.isEmpty()) {
        m_lines.append(QString());
        return;
    }
    // Level 2 with "Writeable" and "True" gives six blanks and "Writeable: True".
    const QString indent(3 * level, u' ');
    m_lines.append(value.isEmpty() ? indent + name : indent + name + u": "_s + value);
}

void TSystemReport::AddSection(const QString &title)
{
    // Counts sections, not lines. In a collected report the first section therefore follows the
    // date line directly, and later ones are set off by an empty line.
    if (m_sections > 0)
        AddReportLine(0, QString());
    ++m_sections;
    AddReportLine(0, title);
}

void TSystemReport::Collect(
    const QString &installDir, bool recursive, bool withCrc, TZubConfig *config)
{
    // Makes the object reusable: a second call replaces the earlier report instead of adding to
    // it.
    Clear();
    AddDateLine(QDateTime::currentDateTime());
    AddSystemSections();
    AddRuntimeSections();
    AddInstallationSections(installDir, recursive, withCrc, config);
}

void TSystemReport::AddDateLine(const QDateTime &now)
{
    // The default locale of the program, which may differ from the system locale listed under the
    // localization settings.
    const QLocale locale;
    AddReportLine(0, u"Date/Time"_s,
        locale.toString(now.date(), QLocale::ShortFormat) + u' '
            + locale.toString(now.time(), QLocale::LongFormat));
}

void TSystemReport::AddSystemSections()
{
    AddSection(u"System"_s);
    AddReportLine(1, u"Computername"_s, QSysInfo::machineHostName());
    AddReportLine(1, u"Username"_s, GetCurrentUserName(false));
    AddReportLine(1, u"Administrator"_s, BoolText(InAdministratorsGroup()));
    AddReportLine(1, u"Run as Admin"_s, BoolText(IsUserAdministrator()));
    AddReportLine(1, u"Operation System"_s,
        u"%1, V %2"_s.arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion()));
    AddReportLine(1, u"64-Bit System"_s, BoolText(IsWindows64Bit()));
    AddReportLine(1, u"Desktop"_s, qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    // a plain core application (the service, tests) has no window system
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        AddReportLine(1, u"Window System"_s, QGuiApplication::platformName());
    AddReportLine(1, u"SID"_s, AccountIdText(quint32(geteuid())));

    AddSection(u"Localization Settings"_s);
    AddReportLine(1, u"Locale"_s, QLocale::system().name());
    AddReportLine(1, u"UI Languages"_s, QLocale::system().uiLanguages().join(u", "_s));
    AddReportLine(1, u"Actual Codepage"_s, QString::fromLatin1(nl_langinfo(CODESET)));

    AddSection(u"Windows Paths"_s);
    // The table is built in full before any line is added; the loop below then treats the entries
    // alike, so a further folder needs just one more row.
    const QList<QPair<QString, QString>> paths {
        { u"PersonalDir"_s, GetMyDocumentsDir() },
        { u"TempDirEx"_s, GetTempDirFromEnvironment() },
        { u"TempDir"_s, QDir::tempPath() },
        { u"CommonFilesDir"_s, GetCommonFilesDir() },
        { u"ProgramFilesDir"_s, GetProgramFilesDir() },
        { u"CommonAppDataDir"_s, GetSpecialFolderPath(CSIDL_COMMON_APPDATA) },
        { u"WindowsDir"_s, GetWindowsDir() },
        { u"SystemDir"_s, GetSystemDir() },
    };
    for (const auto &[name, path] : paths) {
        AddReportLine(1, name, path);
        // The write probes run for existing directories only. They really touch the folder:
        // CanCreateSubdirectory creates a directory there and removes it again.
        if (!path.isEmpty() && QFileInfo(path).isDir()) {
            AddReportLine(2, u"Writeable"_s, BoolText(IsDirectoryWritableByFile(path)));
            AddReportLine(2, u"Can Create Dir"_s, BoolText(CanCreateSubdirectory(path)));
        } else {
            AddReportLine(2, u"Path doesn't exist"_s);
        }
    }

    AddSection(u"Proxy settings"_s);
    // The lower-case variable has precedence; the upper-case one is asked when the first is unset
    // or empty.
    const auto proxy = [](const char *lower, const char *upper) {
        const QString value = qEnvironmentVariable(lower);
        return value.isEmpty() ? qEnvironmentVariable(upper) : value;
    };
    AddReportLine(2, u"http"_s, ProxyLineFor(proxy("http_proxy", "HTTP_PROXY")));
    AddReportLine(2, u"https"_s, ProxyLineFor(proxy("https_proxy", "HTTPS_PROXY")));
    AddReportLine(2, u"ftp"_s, ProxyLineFor(proxy("ftp_proxy", "FTP_PROXY")));

    AddSection(u"CPU"_s);
    const TCpuInfo cpu = ParseCpuInfo(ReadSystemFile(u"/proc/cpuinfo"_s));
    AddReportLine(1, u"CPU-Data"_s);
    AddReportLine(2, u"Family"_s, QString::number(cpu.Family));
    AddReportLine(2, u"Model"_s, QString::number(cpu.Model));
    AddReportLine(2, u"Stepping"_s, QString::number(cpu.Stepping));
    AddReportLine(2, u"Speed (MHz)"_s, QString::number(cpu.SpeedMHz));
    // When /proc/cpuinfo has no "processor" line or cannot be read, Qt's thread count stands in,
    // so that the line does not show 0.
    AddReportLine(2, u"LogicalCore"_s,
        QString::number(cpu.LogicalCores > 0 ? cpu.LogicalCores : QThread::idealThreadCount()));
    AddReportLine(2, u"PhysicalCore"_s, QString::number(cpu.PhysicalCores));
    AddReportLine(2, u"Name"_s, cpu.Name.trimmed());
    AddReportLine(2, u"Manufacturer"_s, CpuManufacturer(cpu.VendorId));
    AddReportLine(2, u"VendorIDString"_s, cpu.VendorId);
    AddReportLine(2, u"CPU-Sockets"_s, QString::number(ProcessorPackageCount()));

    AddSection(u"Process Infos"_s);
    AddReportLine(1, u"Mask"_s);
    AddReportLine(2, u"ProcessAffinityMask"_s, MaskText(GetProcessAffinity()));
    QList<int> all;
    // Counts the configured processors, including those offline at the moment. If sysconf fails
    // with -1, the list stays empty and the mask is shown as "00000000".
    const long configured = sysconf(_SC_NPROCESSORS_CONF);
    for (long i = 0; i < configured; ++i)
        all.append(int(i));
    AddReportLine(2, u"SystemAffinityMask"_s, MaskText(all));
    const QDir nodes(u"/sys/devices/system/node"_s);
    const QStringList nodeNames = nodes.entryList({ u"node*"_s }, QDir::Dirs, QDir::Name);
    if (!nodeNames.isEmpty()) {
        AddReportLine(1, u"Nodes"_s, QString::number(nodeNames.size()));
        for (const QString &node : nodeNames) {
            // The kernel writes the map in groups of 32 bits with commas between them;
            // "00000000,0000ffff" is shown as "000000000000ffff". The label is what follows
            // "node", so node0 appears as "0".
            QString mask = QString::fromLatin1(
                ReadSystemFile(nodes.filePath(node + u"/cpumap"_s)).trimmed());
            AddReportLine(2, node.mid(4), mask.remove(u','));
        }
    }

    AddSection(u"RAM"_s);
    // Read once and used again for the swap lines of the Harddisk section, so the memory and swap
    // figures come from the same moment. The values are in kB; dividing by 1024 gives whole MB,
    // rounded down, and a missing key shows 0.
    const QByteArray meminfo = ReadSystemFile(u"/proc/meminfo"_s);
    AddReportLine(1, u"Physical RAM available for OS (MB)"_s,
        QString::number(MemInfoKb(meminfo, "MemTotal") / 1024));
    AddReportLine(1, u"Physical RAM free for OS (MB)"_s,
        QString::number(MemInfoKb(meminfo, "MemFree") / 1024));
    AddReportLine(1, u"Memory free for Process (MB)"_s,
        QString::number(MemInfoKb(meminfo, "MemAvailable") / 1024));
    AddReportLine(
        1, u"Biggest Heap-Block for Process(MB)"_s, QString::number(GetMaxAllocatableMemory(4096)));

    AddSection(u"Loaded DLL's"_s);
    QList<QStringList> modules;
    ListLoadedModules(modules);
    QList<QPair<quint64, quint64>> ranges;
    for (const QStringList &row : modules) {
        // path, version, company, "$" base, "$" size
        AddReportLine(1,
            u"%1, %2, %3, %4, %5"_s.arg(
                row.value(3), row.value(0), row.value(1), row.value(2), row.value(4)));
        // Base and size carry a leading "$", which is cut off before the hexadecimal conversion.
        // Text that cannot be converted counts as 0.
        ranges.append({ row.value(3).mid(1).toULongLong(nullptr, 16),
            row.value(4).mid(1).toULongLong(nullptr, 16) });
    }
    const TFreeBlock block = FindMaxFreeBlock(ranges);
    AddReportLine(1,
        u"Max Free Block: $%1 - $%2 ($%3) = %4 MB"_s
            .arg(Hex8(block.Start), Hex8(block.End), Hex8(block.Size()))
            .arg(block.Size() / (1024 * 1024)));

    AddSection(u"Display"_s);
    // The cast comes first because a plain core application must not be asked for screens. A GUI
    // application without a screen also ends in the "No display" line.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        && QGuiApplication::primaryScreen()) {
        const QScreen *primary = QGuiApplication::primaryScreen();
        const auto size
            = [](const QRect &rect) { return u"%1 x %2"_s.arg(rect.width()).arg(rect.height()); };
        // The three sizes differ in scope: the primary screen alone, the virtual desktop that
        // spans the screens belonging to it, and the primary screen without areas such as panels.
        AddReportLine(1, u"Display resolution"_s, size(primary->geometry()));
        AddReportLine(1, u"Desktop resolution"_s, size(primary->virtualGeometry()));
        AddReportLine(1, u"WorkArea resolution"_s, size(primary->availableGeometry()));
        // The physical value follows from the size the screen reports, the logical ones below from
        // the resolution used to convert font sizes, so they can differ on the same screen.
        AddReportLine(
            1, u"DPI-Resolution"_s, QString::number(qRound(primary->physicalDotsPerInch())));
        AddReportLine(
            1, u"DPI-Resolution x"_s, QString::number(qRound(primary->logicalDotsPerInchX())));
        AddReportLine(
            1, u"DPI-Resolution y"_s, QString::number(qRound(primary->logicalDotsPerInchY())));
        AddReportLine(1, u"Color-Depth"_s, QString::number(primary->depth()));
        QList<TMonitorInfo> monitors;
        for (const QScreen *screen : QGuiApplication::screens())
            monitors.append({ screen->geometry(), screen->availableGeometry(), screen == primary });
        AddMonitors(monitors);
    } else {
        AddReportLine(1, u"No display"_s);
    }

    AddSection(u"Harddisk"_s);
    AddReportLine(
        1, u"Size Swapfile (MB)"_s, QString::number(MemInfoKb(meminfo, "SwapTotal") / 1024));
    AddReportLine(
        1, u"Free Space Swapfile (MB)"_s, QString::number(MemInfoKb(meminfo, "SwapFree") / 1024));
    AddReportLine(1, u"My Documents"_s, GetMyDocumentsDir());
    AddReportLine(1, u"Temporary Directory"_s, QDir::tempPath());
    AddReportLine(1, u"Drives"_s);
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid())
            continue;
        // Ready volumes without capacity, such as proc, match neither branch and get no line. A
        // volume that is not ready is listed with its drive type alone, since it has no sizes to
        // show.
        if (volume.isReady() && volume.bytesTotal() > 0) {
            AddReportLine(2, volume.rootPath(),
                u"%1 MB of %2 MB free, File-System: %3, DriveType: %4"_s
                    .arg(volume.bytesAvailable() / (1024 * 1024))
                    .arg(volume.bytesTotal() / (1024 * 1024))
                    .arg(QString::fromLatin1(volume.fileSystemType()), DriveTypeText(volume)));
        } else if (!volume.isReady()) {
            AddReportLine(2, volume.rootPath(), u"DriveType: "_s + DriveTypeText(volume));
        }
    }

    AddSection(u"Printer"_s);
    // Calling an empty std::function would throw, so without a probe the section consists of its
    // title.
    if (Probes.Printers)
        for (const QString &printer : Probes.Printers())
            AddReportLine(1, printer);
}

void TSystemReport::AddMonitors(const QList<TMonitorInfo> &monitors)
{
    AddReportLine(1, u"Monitors"_s);
    for (int i = 0; i < monitors.size(); ++i) {
        const TMonitorInfo &monitor = monitors.at(i);
        // Numbers follow the list position and start at 0.
        AddReportLine(2,
            monitor.Primary ? u"Monitor-No.: %1 (Primary)"_s.arg(i) : u"Monitor-No.: %1"_s.arg(i));
        AddReportLine(
            3, u"Left = %1, Top = %2"_s.arg(monitor.Geometry.left()).arg(monitor.Geometry.top()));
        AddReportLine(3,
            u"Width = %1, Height = %2"_s.arg(monitor.Geometry.width())
                .arg(monitor.Geometry.height()));
        const QRect &work = monitor.WorkArea;
        // Shown as left, top, right, bottom, with right and bottom just outside the area: left 0,
        // top 27, 1920 by 1053 gives "0,27,1920,1080". The sums are used because QRect::right()
        // and bottom() are one less than these edges.
        AddReportLine(3,
            u"Workarea=%1,%2,%3,%4"_s.arg(work.left())
                .arg(work.top())
                .arg(work.left() + work.width())
                .arg(work.top() + work.height()));
    }
}

void TSystemReport::AddRuntimeSections()
{
    AddSection(u"Java via JNI"_s);
    // The details are asked for only when a Java VM is there; otherwise one line says so and the
    // remaining sections follow as usual.
    if (GetJavaVM() != nullptr) {
        AddReportLine(1, u"Used Java-Directory: "_s + GetJavaDir());
        const auto fileLine = [](const QString &label, const QString &path) {
            QDateTime time;
            // A time that stays invalid leaves the date part of the line empty; the name and
            // version are still shown.
            GetFileDateTime(path, time);
            return u"%1: %2, Version: %3, FileData: %4"_s.arg(label, QFileInfo(path).fileName(),
                GetFileVersionText(path), time.isValid() ? Stamp(time) : QString());
        };
        AddReportLine(1, fileLine(u"Java-Exe"_s, GetJavaExePath()));
        AddReportLine(1, fileLine(u"JVM-Dll"_s, GetJvmDllPath()));
        AddReportLine(1, u"Avail Memory for JNI: %1 MB"_s.arg(GetJavaVMHeapLimitMB()));
        qint64 freeBytes = 0, totalBytes = 0, maxBytes = 0;
        // A failure here must not end the report. The values start at 0, so the lines below can be
        // written in that case too.
        try {
            GetJavaMemoryInfo(freeBytes, totalBytes, maxBytes);
        } catch (const std::exception &) {
        }
        AddReportLine(1, u"JVM Free Memory: "_s + FormatByteSize(freeBytes));
        AddReportLine(1, u"JVM Total Memory: "_s + FormatByteSize(totalBytes));
        AddReportLine(1, u"JVM Max Memory: "_s + FormatByteSize(maxBytes));
        // The room by which the heap can still grow, not counting free memory inside it: a maximum
        // of 4096 MB with 256 MB allocated gives 3840 MB.
        AddReportLine(1, u"JVM Avail Free Memory: "_s + FormatByteSize(maxBytes - totalBytes));
        QStringList jars;
        GetJavaJarList(jars);
        if (!jars.isEmpty()) {
            AddReportLine(1, u"Used Jars"_s);
            for (const QString &jar : jars) {
                // The listed jar entry is resolved against the program folder to read the file's
                // date, while the line shows the bare file name.
                const QString path = JavaJarPath(jar, GetProgramDir());
                QDateTime time;
                GetFileDateTime(path, time);
                AddReportLine(2,
                    u"%1, FileData: %2"_s.arg(
                        QFileInfo(jar).fileName(), time.isValid() ? Stamp(time) : QString()));
            }
        }
    } else {
        AddReportLine(1, u"JNI not loaded"_s);
    }

    AddSection(u"Image Viewer"_s);
    AddReportLine(1, u"2D Viewer"_s);
    AddReportLine(2, u"SVG Viewer"_s);
    AddReportLine(3, u"Version: "_s + QString::fromLatin1(qVersion()));
    AddReportLine(3, u"File: "_s + u"built in (Qt SVG)"_s);
    AddReportLine(1, u"3D Viewer"_s);
    for (const QString &name : { u"XVL Viewer"_s, u"JT Viewer"_s, u"SolidWorks Composer Player"_s,
             u"PTC Arbortext IsoView"_s }) {
        AddReportLine(2, name);
        AddReportLine(3, u"No Info available"_s);
    }

    AddSection(u"PDF-Viewer"_s);
    AddReportLine(1, u"Offline PDF-Viewer"_s);
    // The order matters, as DefaultApplicationFor takes the first match: configuration folders
    // come before data folders, and Qt puts the user's own folder at the head of each group.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ConfigLocation);
    folders += QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString application = DefaultApplicationFor(u"application/pdf"_s, folders);
    if (application.isEmpty())
        AddReportLine(2, u"No Application Assigned"_s);
    else
        AddReportLine(2, u"Name"_s, application);
    AddReportLine(1, u"Built-in PDF-Viewer"_s);
    AddReportLine(2, u"Viewable"_s, BoolText(true));

    AddSection(u"Runtimes"_s);
    AddReportLine(1, u"Java"_s);
    AddReportLine(2, u"Main Version"_s, GetJavaCurrentVersion());
    AddReportLine(2, u"Installation Directory"_s, GetJavaHome(u"CurrentVersion"_s));
    AddReportLine(1, u"Qt"_s);
    AddReportLine(2, u"Version"_s, QString::fromLatin1(qVersion()));

    AddSection(u"DB-Access"_s);
    AddReportLine(1, u"ODBC"_s);
    const QString odbcIni = u"/etc/odbcinst.ini"_s;
    if (QFileInfo::exists(odbcIni)) {
        QSettings drivers(odbcIni, QSettings::IniFormat);
        // In the driver manager's INI file a driver is described by a group of its own, so the
        // group names serve as the driver list.
        for (const QString &driver : drivers.childGroups())
            AddReportLine(2, u"Driver"_s, driver);
    } else {
        AddReportLine(2, u"No driver manager configuration"_s);
    }
}

void TSystemReport::AddInstallationSections(
    const QString &installDir, bool recursive, bool withCrc, TZubConfig *config)
{
    Q_UNUSED(config);
    AddSection(u"MOLVERANT"_s);
    QString dir = installDir;
    // Removes trailing slashes so that the paths built below have single separators: "/opt/app//"
    // becomes "/opt/app". The length test keeps the root folder "/" from becoming empty.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    // The checksum is optional because it needs the content of each file, whereas the other
    // details are cheap by comparison.
    const int flags = fiDateTime | fiSize | fiVersion | (withCrc ? fiCrc32 : 0);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        AddReportLine(1, u"Installation not found"_s);
        return;
    }
    const QString authoring = dir + u"/Keldmar/Keldmar.exe"_s;
    // This file decides on the layout. When it exists, versions, settings and the two program
    // folders are listed separately; otherwise the given folder is listed as a whole.
    if (QFileInfo::exists(authoring)) {
        AddReportLine(1, u"Installation-Directory MOLVERANT"_s, dir);
        AddReportLine(1, u"Version Keldmar"_s, GetFileVersionText(authoring));
        AddReportLine(1, u"Version Tessory"_s, GetFileVersionText(dir + u"/Tessory/Zub.exe"_s));
        AddReportLine(1, u"Actual Project-File"_s,
            RegReadStringDef(TRegRoot::CurrentUser, TZubConfig::RegistryKey.toString(),
                u"LastFile"_s, QString()));
        AddReportLine(1, u"Used Font"_s, GetDefaultFontName());
        AddSection(u"Directory Info"_s);
        AddReportLine(1, u"Directory"_s, dir);
        // FormatFileInfo returns an empty text for a missing file, so the line then shows the bare
        // label.
        AddReportLine(2, u"QKUninstall.exe"_s, FormatFileInfo(dir + u"/Qkuninstall.exe"_s, fiAll));
        AddReportLine(2, u"Uninstall.log"_s, FormatFileInfo(dir + u"/Uninstall.log"_s, fiAll));
        AddReportLine(1, u"Directory"_s, dir + u"/Keldmar"_s);
        ListDirectoryFiles(dir + u"/Keldmar"_s, recursive, flags);
        AddReportLine(1, u"Directory"_s, dir + u"/Tessory"_s);
        ListDirectoryFiles(dir + u"/Tessory"_s, recursive, flags);
    } else {
        AddReportLine(1, u"Searched directory"_s, dir);
        ListDirectoryFiles(dir, recursive, flags);
    }
}

void TSystemReport::ListDirectoryFiles(const QString &folder, bool recursive, int flags)
{
    QStringList files;
    CollectFiles(files, folder, QString(), true, recursive, false);
    for (const QString &file : files) {
        // Asked before the next file is examined, which can take long with checksums. Lines
        // already added stay in the report. The stop applies to this listing alone: a following
        // listing asks again, so the callback has to keep answering true to end that one as well.
        if (Cancelled && Cancelled())
            return;
        // A file that has vanished since the folder was read gives an empty text and thus an empty
        // line.
        AddReportLine(2, FormatFileInfo(file, flags, folder));
    }
}

// --- saving and mailing ------------------------------------------------------------------

void SaveReportUtf16(const QStringList &lines, const QString &fileName)
{
    // The last line gets its line break too, so an empty list still produces one CR LF after the
    // byte-order mark.
    const QString text = lines.join(u"\r\n"_s) + u"\r\n"_s;
    QByteArray bytes("\xFF\xFE", 2);
    // The bytes are split by hand, which makes the file little-endian on any machine: the euro
    // sign, 20AC, is written as AC 20. Characters beyond 16 bits are already two units in the
    // QString and go out as that pair.
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    SaveFileOrRaise(fileName, bytes);
}

// Just puts the paths together; whether the files exist is checked by PackSupportFiles.
QStringList SupportLogFiles(const QString &installDir, const QString &personalDir)
{
    return { installDir + u"/Uninstall.log"_s, personalDir + u"/XLVFail.log"_s,
        personalDir + u"/QKJNIFail.log"_s };
}

bool PackSupportFiles(const QStringList &files, const QString &zipName)
{
    QStringList existing;
    for (const QString &file : files)
        if (QFileInfo(file).isFile())
            existing.append(file);
    // Leaves before ZipFiles is called, so no archive is begun without content. Past this point
    // the result is that of ZipFiles.
    if (existing.isEmpty())
        return false;
    return ZipFiles(existing, QString(), zipName);
}

QString SupportRecipient(TZubConfig *config)
{
    const QString fallback = QString::fromUtf16(kDefaultSupportEmail);
    if (!config)
        return fallback;
    // With the external support switched on, a missing SupportLink leads to the built-in address
    // and not to VIEWER\SupportEmail. Without a configuration the built-in address is used as
    // well.
    if (config->ReadBool(u"INSTALL\\ExtSupport\\Active"_s, false))
        return config->ReadString(u"INSTALL\\ExtSupport\\SupportLink"_s, fallback);
    return config->ReadString(u"VIEWER\\SupportEmail"_s, fallback);
}

namespace
{
TSupportMailSender &MailSenderSlot()
{
    // A static inside the function is created on first use, so a sender can be registered even
    // during the start of other static objects, whatever their order.
    static TSupportMailSender sender;
    return sender;
}
} // namespace

// Replaces an earlier sender; an empty function removes it.
void SetSupportMailSender(TSupportMailSender sender)
{
    MailSenderSlot() = std::move(sender);
}

// The result is empty until a sender has been set, so test it before calling. The reference refers
// to the shared slot and shows later changes.
const TSupportMailSender &SupportMailSender()
{
    return MailSenderSlot();
}
