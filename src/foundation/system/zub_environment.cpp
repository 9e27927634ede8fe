/*
 * Answers questions about the machine, partly with fixed values and partly by looking at
 * environment variables, files, sysconf, mmap and Qt's font database. No results are stored here,
 * so a later call looks again and may answer differently. The extension tests reduce their
 * argument through NormalizedExt and compare it in ExtIn. The Java functions build on
 * CurrentJavaHome and JavaVersionOf, and the font getters share SystemFontFor. Missing data is
 * reported as an empty text, 0 or false.
 */
#include "foundation/system/zub_environment.h"

#include "foundation/core/foundation_logging.h"
#include "platform/zub_system_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QSysInfo>
#include <QVersionNumber>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace
{

// The embedded browser is a current engine; callers that ask for a minimum
// version of the browser component get the last one there was.
constexpr auto kEmbeddedBrowserVersion = u"11.0";
// Documents of the office kind are handed to the desktop's office program,
// which reads the formats introduced with version 12 (DOCX, DOCM).
constexpr int kOfficeVersion = 16;

// 64-bit on purpose: 2047 MB plus the 64 MB reserve is 2,213,543,936 bytes, which no longer fits a
// 32-bit int.
constexpr qint64 kMegabyte = 1024 * 1024;
constexpr int kMaxRequestMB = 2047;
constexpr qint64 kReserveBytes = 64 * kMegabyte;

// Removes one leading dot at most: ".pdf" and "pdf" both become "PDF", while "..pdf" becomes
// ".PDF" and matches no list. A lone "." becomes empty.
QString NormalizedExt(const QString &ext)
{
    QString result = ext.startsWith(u'.') ? ext.mid(1) : ext;
    return result.toUpper();
}

// The comparison is exact after normalising, so list items must be written in upper case and
// without a dot; a lower-case item would never match.
bool ExtIn(const QString &ext, std::initializer_list<const char16_t *> list)
{
    const QString normalized = NormalizedExt(ext);
    if (normalized.isEmpty())
        return false;
    return std::any_of(list.begin(), list.end(),
        [&](const char16_t *item) { return normalized == QStringView(item); });
}

// --- Java -------------------------------------------------------------------

QString JavaVersionOf(const QString &home)
{
    // A missing or unreadable release file yields an empty text, the same result as a file without
    // a version line. Callers treat both as version unknown.
    QFile release(home + u"/release"_s);
    if (!release.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!release.atEnd()) {
        const QString line = QString::fromUtf8(release.readLine()).trimmed();
        if (line.startsWith(u"JAVA_VERSION="_s)) {
            // 13 is the length of "JAVA_VERSION=". The line JAVA_VERSION="17.0.2" leaves the
            // quoted value, and the next step takes off the quotes to give 17.0.2.
            QString value = line.mid(13);
            // The length test matters because a single quote character would satisfy both the
            // start and the end test.
            if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return QString();
}

bool IsJavaHome(const QString &folder)
{
    // Without the empty test an unset folder would turn into "/bin/java", and the system's own
    // binary would make it look like a Java home.
    return !folder.isEmpty() && QFileInfo(folder + u"/bin/java"_s).isExecutable();
}

// The installation in use: JAVA_HOME, else the "java" on the search path,
// else the system's default one.
QString CurrentJavaHome()
{
    // A JAVA_HOME without an executable bin/java is passed over, and the search goes on.
    const QString fromEnvironment = qEnvironmentVariable("JAVA_HOME");
    if (IsJavaHome(fromEnvironment))
        return QDir::cleanPath(fromEnvironment);
    const QString java = QStandardPaths::findExecutable(u"java"_s);
    if (!java.isEmpty()) {
        // The "java" on the path is often a link such as /usr/bin/java. Resolving it first gives,
        // say, /usr/lib/jvm/java-17/bin/java, whose folder plus "/.." cleans to
        // /usr/lib/jvm/java-17. Unresolved, the home would come out as /usr.
        const QString home
            = QFileInfo(QFileInfo(java).canonicalFilePath()).dir().absolutePath() + u"/.."_s;
        if (IsJavaHome(home))
            return QDir::cleanPath(home);
    }
    // canonicalFilePath is empty when the path does not exist, and IsJavaHome then rejects it.
    const QString fallback = QFileInfo(u"/usr/lib/jvm/default-java"_s).canonicalFilePath();
    return IsJavaHome(fallback) ? fallback : QString();
}

// --- fonts ------------------------------------------------------------------

bool SystemFontFor(int index, QFont &font)
{
    // The font database needs a QGuiApplication. With a plain QCoreApplication, or no application
    // at all, the function fails here and leaves the font untouched.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    switch (index) {
    case 0:
        font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        return true;
    case 1:
        font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
        return true;
    case 2:
    case 3:
    case 4:
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        return true;
    default:
        return false;
    }
}

// Meta-object indexes count inherited members first, so QObject's own count is the index of the
// first method a derived class adds. Starting there keeps deleteLater, destroyed and the like out
// of the results.
int FirstAutomationMethod()
{
    return QObject::staticMetaObject.methodCount();
}

} // namespace

void CheckMinimumEnvironment()
{
    // With the fixed answers both tests pass: the version check compares 11.0 with 5.0.
    if (!IsWindows2000OrLater() || !IsIEVersionAtLeast(u"5.0"_s)) {
        qCCritical(lcFoundation) << "the system is too old to run MOLVERANT";
        std::exit(0);
    }
}

bool IsWindows2000OrLater()
{
    return true;
}
bool IsWindowsVistaOrLater()
{
    return true;
}
bool IsWindowsNT()
{
    return true;
}
bool IsWindowsXPOrLater()
{
    return true;
}

bool IsWindows64Bit()
{
    // This is the architecture of the running processor, not of the build. Names such as "x86_64"
    // and "arm64" contain "64"; "i386" and "arm" do not.
    const QString architecture = QSysInfo::currentCpuArchitecture();
    return architecture.contains(u"64"_s);
}

QString GetIEVersion(bool full)
{
    const QString version = QString::fromUtf16(kEmbeddedBrowserVersion);
    // "11.0" has exactly 4 characters, so both forms are equal now; a longer version text would
    // make them differ.
    return full ? version : version.left(4);
}

bool IsIEVersionAtLeast(const QString &version)
{
    const QString installed = GetIEVersion(true);
    if (installed.isEmpty())
        return false;
    // Compared number by number, so 11.0 is above 9.0, which a text comparison would get wrong. A
    // text without a leading number parses to the null version, and the result is then true.
    return QVersionNumber::fromString(installed) >= QVersionNumber::fromString(version);
}

int GetComServerVersion(const QString &progId)
{
    // The whole name must match apart from case; a name with a version suffix gets 0. IsWordExt
    // depends on this number.
    if (progId.compare(u"Word.Application"_s, Qt::CaseInsensitive) == 0)
        return kOfficeVersion;
    return 0;
}

bool IsActiveMovieVersionAtLeast(const QString &)
{
    return false;
}

bool IsAcrobatControlAvailable(QObject *)
{
    return true;
}

bool CanShowInBrowser(const QString &fileName)
{
    // Judges by the name alone, without opening the file. suffix() takes what follows the last
    // dot, so "a.b.pdf" counts as PDF, and a name without a dot gives false.
    const QString ext = QFileInfo(fileName).suffix();
    return ExtIn(ext,
        { u"PDF", u"HTM", u"HTML", u"XHTML", u"XML", u"TXT", u"GIF", u"JPG", u"JPEG", u"PNG",
            u"BMP", u"SVG", u"WEBP" });
}

bool IsUserAdministrator()
{
    return IsSystemAccount();
}

bool IsUACEnabled()
{
    return false;
}

bool IsDwmCompositionEnabled()
{
    return false;
}

QString GetJavaCurrentVersion()
{
    // Empty both when no installation is found and when the one found does not tell its version.
    const QString home = CurrentJavaHome();
    return home.isEmpty() ? QString() : JavaVersionOf(home);
}

QString GetJavaBrowserVersion()
{
    return QString();
}

QString GetJava6FamilyVersion()
{
    return QString();
}

QString GetJavaHome(const QString &valueName)
{
    QString version;
    if (valueName == u"CurrentVersion"_s)
        version = GetJavaCurrentVersion();
    else if (valueName == u"BrowserJavaVersion"_s)
        version = GetJavaBrowserVersion();
    else if (valueName == u"Java6FamilyVersion"_s)
        version = GetJava6FamilyVersion();
    // An unknown value name ends here too, as does a Java home without a readable version. An
    // empty version must not reach the search, where it would match an installation whose version
    // cannot be read.
    if (version.isEmpty())
        return QString();
    // The installation in use comes first, so it wins over others of the same version under
    // /usr/lib/jvm.
    QStringList candidates { CurrentJavaHome() };
    const QDir jvm(u"/usr/lib/jvm"_s);
    const QStringList entries = jvm.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Entries there are often links to one another. Resolved duplicates do no harm, since the
    // first match ends the search.
    for (const QString &entry : entries)
        candidates += QFileInfo(jvm.filePath(entry)).canonicalFilePath();
    for (const QString &home : std::as_const(candidates)) {
        if (IsJavaHome(home) && JavaVersionOf(home) == version)
            return home;
    }
    return QString();
}

quint64 GetTotalPhysicalMemory()
{
    // sysconf returns -1 when it cannot tell; the test below turns that into 0.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Both factors are widened before multiplying, so the product is 64-bit even where long is
    // not: 4,194,304 pages of 4,096 bytes give 17,179,869,184.
    return quint64(pages) * quint64(pageSize);
}

int GetMaxAllocatableMemory(int requestedMB)
{
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // The answer is a snapshot. Nothing stays reserved, so a later allocation of that size can
    // still fail.
    return MaxAllocatableMemoryWith(requestedMB, pageSize > 0 ? pageSize : 4096, [](qint64 bytes) {
        // Address space only: reserved without access and released at once.
        void *block = ::mmap(
            nullptr, size_t(bytes), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        // mmap signals failure with MAP_FAILED, not with a null pointer.
        if (block == MAP_FAILED)
            return false;
        ::munmap(block, size_t(bytes));
        return true;
    });
}

// Binary search over page counts. pageSize must be above 0, and canReserve must behave
// monotonically: if a size fails, larger ones fail too.
int MaxAllocatableMemoryWith(
    int requestedMB, qint64 pageSize, const std::function<bool(qint64 bytes)> &canReserve)
{
    // A negative request becomes 0, and the result is then 0 whatever canReserve says.
    const int cappedMB = std::clamp(requestedMB, 0, kMaxRequestMB);
    const qint64 fullPages = qint64(cappedMB) * kMegabyte / pageSize;
    const auto available
        = [&](qint64 pages) { return canReserve(pages * pageSize + kReserveBytes); };
    if (available(fullPages))
        return cappedMB;
    // The largest available count lies in [low, high): low is taken as
    // available, high is known not to be.
    qint64 low = 0;
    qint64 high = fullPages;
    // Halves the range until the bounds are neighbours. For 100 MB with 4,096-byte pages, high
    // starts at 25,600. If 114 MB can be reserved, 12,800 pages plus the reserve just fit, and the
    // loop ends with low 12,800 and high 12,801, giving 50 MB.
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        if (available(middle))
            low = middle;
        else
            high = middle;
    }
    // Rounds down to whole megabytes. 0 can also mean that not even the reserve was available,
    // because low = 0 is never tested.
    return int(low * pageSize / kMegabyte);
}

void GetSystemFont(int index, QFont &font)
{
    SystemFontFor(index, font);
}

int GetSystemFontSize(int index)
{
    QFont font;
    if (!SystemFontFor(index, font))
        return 0;
    // Qt returns -1 here for a font whose size is set in pixels, so callers may see -1 as well as
    // 0.
    return font.pointSize();
}

QString GetSystemFontName(int index)
{
    QFont font;
    if (!SystemFontFor(index, font))
        return QString();
    return font.family();
}

void GetInstalledFonts(QStringList &list)
{
    // Cleared before the application check, so old entries do not survive a call that finds no
    // fonts.
    list.clear();
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    list = QFontDatabase::families();
}

int LoadAvailableServerList(quint32, QStringList *list)
{
    if (list)
        list->clear();
    return kNoBrowserServersFound;
}

bool HasAutomationMethod(const QObject *object, const QString &name)
{
    if (!object)
        return false;
    const QMetaObject *meta = object->metaObject();
    for (int i = FirstAutomationMethod(); i < meta->methodCount(); ++i) {
        // name() carries no parameter list, so any overload matches. Case counts.
        if (QString::fromLatin1(meta->method(i).name()) == name)
            return true;
    }
    return false;
}

void ListAutomationMembers(const QObject *object, QStringList &list, bool functions, bool withIds)
{
    // The list is added to, not cleared, and a null object leaves it as it was.
    if (!object)
        return;
    const QMetaObject *meta = object->metaObject();
    const auto add = [&](int id, const QString &name) {
        // The id is the absolute meta-object index, the one QMetaObject::method() or property()
        // takes; an entry looks like "7 refresh". Overloads appear once per index.
        list += withIds ? u"%1 %2"_s.arg(id).arg(name) : name;
    };
    if (functions) {
        for (int i = FirstAutomationMethod(); i < meta->methodCount(); ++i)
            add(i, QString::fromLatin1(meta->method(i).name()));
    } else {
        // Skips QObject's own objectName in the same way.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
            add(i, QString::fromLatin1(meta->property(i).name()));
    }
}

bool IsVideoExt(const QString &ext)
{
    // Holds sound formats such as AIF, AU and SND too, for which IsAudioExt is false. The two
    // lists share no entry.
    return ExtIn(ext,
        { u"AIF", u"AIFC", u"AIFF", u"ASF", u"ASX", u"AU", u"AVI", u"IVF", u"M1V", u"MOV", u"MP2",
            u"MP2V", u"MPA", u"MPE", u"MPEG", u"MPG", u"MPV2", u"SND", u"QT", u"WM", u"WMV", u"WVX",
            u"MP4" });
}

bool IsAudioExt(const QString &ext)
{
    return ExtIn(ext, { u"M3U", u"MID", u"MIDI", u"MP3", u"RMI", u"WAV", u"WAX", u"WMA" });
}

bool IsMediaExt(const QString &ext)
{
    return IsAudioExt(ext) || IsVideoExt(ext);
}

bool IsMp4Ext(const QString &ext)
{
    // MP4 is in the IsVideoExt list as well, so code that treats it specially must test this
    // first.
    return ExtIn(ext, { u"MP4" });
}

bool IsExecutableExt(const QString &ext)
{
    return ExtIn(ext, { u"BAT", u"EXE", u"COM" });
}

bool IsRasterImageExt(const QString &ext)
{
    return ExtIn(ext, { u"JPG", u"PNG", u"BMP", u"WMF", u"TIF", u"TIFF" });
}

bool IsSvgExt(const QString &ext)
{
    return ExtIn(ext, { u"SVG", u"SVGZ" });
}

bool IsXvlExt(const QString &ext)
{
    return ExtIn(ext, { u"XV3", u"XV2" });
}

bool IsJtExt(const QString &ext)
{
    return ExtIn(ext, { u"JT" });
}

bool IsCgmExt(const QString &ext)
{
    return ExtIn(ext, { u"CGM", u"ISO", u"ISOZ" });
}

bool IsSmgExt(const QString &ext)
{
    return ExtIn(ext, { u"SMG" });
}

bool IsViewerDrawingExt(const QString &ext)
{
    // Differs from IsVectorOr3DExt by the CGM group alone: CGM, ISO and ISOZ pass here and fail
    // there.
    return IsSvgExt(ext) || IsXvlExt(ext) || IsJtExt(ext) || IsCgmExt(ext) || IsSmgExt(ext);
}

bool IsVectorOr3DExt(const QString &ext)
{
    return IsSvgExt(ext) || IsXvlExt(ext) || IsJtExt(ext) || IsSmgExt(ext);
}

bool IsBrowserTextExt(const QString &ext)
{
    return ExtIn(ext, { u"TXT", u"HTML", u"HTM", u"GIF" });
}

bool IsHtmlOrXmlExt(const QString &ext)
{
    return ExtIn(ext, { u"HTM", u"HTML", u"XML" });
}

bool IsExcelExt(const QString &ext)
{
    return ExtIn(ext, { u"XLS", u"XLSX", u"XLSM", u"XLSB" });
}

bool IsWordExt(const QString &ext)
{
    if (ExtIn(ext, { u"DOC" }))
        return true;
    // DOC is accepted without a version test. DOCX and DOCM depend on the reported office version,
    // now 16; below 12 they would be refused.
    return GetComServerVersion(u"Word.Application"_s) >= 12 && ExtIn(ext, { u"DOCX", u"DOCM" });
}
