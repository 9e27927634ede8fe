/*
 * Writes exceptions and fatal signals to a log, along two separate paths. For exceptions,
 * RecordRaisedException notes the stack per thread at the raise; later LogAndShow matches that
 * record to the caught exception, appends the entry through WriteCrashLogEntry and passes the
 * message to the show hook. For signals, CrashSignalHandler lets a handler installed earlier go
 * first, or has WriteSignalEntry build the entry in static buffers and then ends the program.
 * InstallCrashSignalHandlers has to fill the path, program line and UTC offset before a signal
 * arrives, and SetCrashLogFileName refreshes them, because the handler cannot use Qt strings or
 * allocate.
 */
#include "foundation/system/zub_crash_log.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_abort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/system/zub_personal_dir.h"
#include "foundation/system/zub_system_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kMaxFrames = 64;

// Guards g_fileNameOverride only. It is not recursive, so no routine that calls CrashLogFileName
// may hold it.
QMutex g_fileNameMutex;
QString g_fileNameOverride;

// Atomic because raises on any thread read it while another thread may switch it.
std::atomic<bool> g_tracking { false };
// The handler constructed last; not owned, and cleared by that handler's own destructor.
TExceptionHandler *g_handler = nullptr;

// The stack of the last exception raised on this thread.
struct TRaisedStack {
    // Used only as an identity to compare with a caught exception, and not dereferenced: the
    // exception may be gone by then.
    void *object = nullptr;
    void *frames[kMaxFrames];
    int count = 0;
    int first = 0; // the raising procedure's frame
};

// The index of the frame after the one that returns to the address, so
// that the walk's own frames (and those of a sanitizer's interceptor) are
// left out; fallback when the address is not among the frames.
int FrameAfter(void *const *frames, int count, const void *returnAddress, int fallback)
{
    // With frames {walk, hook, raiser} and the return address inside the hook, the match is at
    // index 1 and the result 2, the raiser.
    for (int i = 0; i < count; ++i) {
        if (frames[i] == returnAddress)
            return i + 1;
    }
    // Limited to count, so that a very short walk yields an empty rest instead of an index past
    // the end.
    return qMin(count, fallback);
}
// One record per thread, so recording needs no lock; in return, the stack can only be fetched on
// the thread that raised the exception.
thread_local TRaisedStack t_raised;

QString Demangled(const char *name)
{
    // Null comes back for names that are not mangled C++ names, such as those of C functions;
    // these are shown unchanged. A result is allocated with malloc and must be released with free.
    int status = 0;
    char *plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (plain == nullptr)
        return QString::fromUtf8(name);
    QString result = QString::fromUtf8(plain);
    std::free(plain);
    return result;
}

QString Hex(quintptr value, int digits = 0)
{
    // digits is a minimum width: Hex(0x1a, 4) gives "0x001a", and a longer value is not cut.
    return u"0x"_s + QString::number(value, 16).rightJustified(digits, u'0');
}

// Formats addresses as "[0x000000000040123a] program + 0x123a  Name() + 0x1a". Each part after the
// address depends on what dladdr finds: the module offset is counted from the load address, so it
// stays comparable between runs that load the module elsewhere, and the procedure is left out when
// no symbol is known.
QStringList FrameLines(void *const *frames, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const auto address = reinterpret_cast<quintptr>(frames[i]);
        QString line = u'[' + Hex(address, 2 * int(sizeof(void *))) + u']';
        Dl_info info {};
        if (dladdr(frames[i], &info) != 0 && info.dli_fname != nullptr) {
            line += u' ' + QFileInfo(QFile::decodeName(info.dli_fname)).fileName() + u" + "_s
                + Hex(address - reinterpret_cast<quintptr>(info.dli_fbase));
            if (info.dli_sname != nullptr) {
                line += u"  "_s + Demangled(info.dli_sname) + u" + "_s
                    + Hex(address - reinterpret_cast<quintptr>(info.dli_saddr));
            }
        }
        lines.append(line);
    }
    return lines;
}

// The message of the exception; own is set for the program's exceptions,
// silent for the silent abort, and object to the thrown object where it can
// be found.
QString ExceptionMessage(
    const std::exception_ptr &exception, bool &own, bool &silent, const void *&object)
{
    // The outputs are reset first, since the branches below set only those that differ from these
    // defaults.
    own = false;
    silent = false;
    object = nullptr;
    try {
        // Rethrowing is the way to get at the type inside an exception_ptr. The catch clauses are
        // tried from top to bottom, so the narrow types have to stay above std::exception.
        std::rethrow_exception(exception);
    } catch (const EAbort &e) {
        own = true;
        silent = true;
        // The cast to const void * yields the address of the complete object, even where e refers
        // to a base part inside it. That is the address recorded at the raise, so the two can be
        // compared.
        object = dynamic_cast<const void *>(&e);
        return e.WideMessage();
    } catch (const QKException &e) {
        own = true;
        object = dynamic_cast<const void *>(&e);
        return e.WideMessage();
    } catch (const std::exception &e) {
        object = dynamic_cast<const void *>(&e);
        return GetExceptionMessage(e);
    } catch (...) {
        // An object that is not a std::exception offers no message, only its type. object stays
        // null here, so RecordedExceptionStack finds no match and LogAndShow falls back to the
        // current stack.
        const std::type_info *type = abi::__cxa_current_exception_type();
        return u"Unknown exception"_s
            + (type != nullptr ? u" of type "_s + Demangled(type->name()) : QString());
    }
}

void LogAndShow(const std::exception_ptr &exception, const TShowExceptionHook &showHook);
void RefreshCrashSignalTexts();

} // namespace

// ---------------------------------------------------------------------------
// The log file

QString CrashLogFileName()
{
    {
        // The inner block releases the lock before the folder lookup below, which may take time or
        // raise.
        QMutexLocker lock(&g_fileNameMutex);
        if (!g_fileNameOverride.isEmpty())
            return g_fileNameOverride;
    }
    return GetPersonalDir(GetMyDocumentsDir(), false) + u"/XLVFail.log"_s;
}

void SetCrashLogFileName(const QString &fileName)
{
    {
        QMutexLocker lock(&g_fileNameMutex);
        g_fileNameOverride = fileName;
    }
    // Must follow the release of the lock: the refresh calls CrashLogFileName, which takes the
    // same mutex and would otherwise deadlock.
    RefreshCrashSignalTexts();
}

QStringList CrashLogEntryLines(
    const QDateTime &time, const QString &message, const QStringList &stackLines)
{
    QStringList lines;
    lines.append(time.toString(u"dd.MM.yyyy hh:mm"_s));
    lines.append(GetExeName() + u", ["_s + GetFileVersionText() + u']');
    lines.append(QString());
    // CR LF is reduced to LF before splitting, so "A\r\nB" and "A\nB" both give two lines without
    // a stray CR; WriteCrashLogEntry later joins the lines with CR LF.
    lines.append(QString(message).replace(u"\r\n"_s, u"\n"_s).split(u'\n'));
    lines.append(QString());
    lines.append(stackLines);
    lines.append(QString());
    lines.append(u"---"_s);
    return lines;
}

void WriteCrashLogEntry(const QString &message, const QStringList &stackLines)
{
    try {
        const QStringList lines
            = CrashLogEntryLines(QDateTime::currentDateTime(), message, stackLines);
        const QString fileName = CrashLogFileName();
        QDir().mkpath(QFileInfo(fileName).path());
        AppendToLogFile(fileName, lines.join(u"\r\n"_s), true, true, kCrashLogMaxSize);
    } catch (...) {
        // A broken disk must not cause a second failure.
    }
}

// Must not be inlined: the return address would then belong to another routine and the wrong
// frames would be dropped.
__attribute__((noinline)) QStringList CurrentStackLines(int skip)
{
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // The caller's frame is the one returning to where this routine was called.
    const int caller = FrameAfter(frames, count, __builtin_return_address(0), 2) - 1;
    // The walk normally has this routine at index 0 and its caller at 1. With skip 1, first is 2,
    // so the caller itself is left out too; a skip beyond the stack gives no lines.
    const int first = qMin(count, caller + skip);
    return FrameLines(frames + first, count - first);
}

// ---------------------------------------------------------------------------
// Exception tracking

void SetExceptionTracking(bool on)
{
    if (on) {
        // Done before the flag is set, so that recording a raise does not have to make that costly
        // first walk.
        void *warmUp[2]; // the first walk loads the unwinder
        backtrace(warmUp, 2);
    }
    g_tracking = on;
}

bool ExceptionTracking()
{
    return g_tracking;
}

// Runs while an exception is being raised, so it may not throw, and it only stores raw addresses;
// turning them into text waits for RecordedExceptionStack. Each raise on the thread overwrites the
// previous record. It must stay out of line for its return address to lie in the hook.
__attribute__((noinline)) void RecordRaisedException(void *thrownObject) noexcept
{
    // Relaxed order is enough: the flag publishes no other data, and the record belongs to this
    // thread.
    if (!g_tracking.load(std::memory_order_relaxed))
        return;
    TRaisedStack &raised = t_raised;
    raised.object = thrownObject;
    raised.count = backtrace(raised.frames, kMaxFrames);
    // Leave out everything up to the hook, which returns to the raising
    // procedure.
    raised.first = FrameAfter(raised.frames, raised.count, __builtin_return_address(0), 2);
}

QStringList RecordedExceptionStack(const std::exception_ptr &exception)
{
    bool own = false;
    bool silent = false;
    const void *object = nullptr;
    // Called only to find the thrown object; the message and the two flags are not needed here.
    ExceptionMessage(exception, own, silent, object);
    const TRaisedStack &raised = t_raised;
    // An exception raised later on this thread, even one already caught, replaces the record. The
    // address then differs and an empty list is returned instead of a foreign stack.
    if (object == nullptr || object != raised.object || raised.count == 0)
        return {};
    return FrameLines(raised.frames + raised.first, raised.count - raised.first);
}

// ---------------------------------------------------------------------------
// The handler

TExceptionHandler::TExceptionHandler()
{
    SetExceptionTracking(true);
    g_handler = this;
}

TExceptionHandler::~TExceptionHandler()
{
    SetExceptionTracking(false);
    // A handler constructed later may have taken the place; it must not be unregistered by the end
    // of an earlier one.
    if (g_handler == this)
        g_handler = nullptr;
}

TExceptionHandler *TExceptionHandler::Instance()
{
    return g_handler;
}

void TExceptionHandler::LogAndShowException(const std::exception_ptr &exception)
{
    LogAndShow(exception, m_showHook);
}

namespace
{

void LogAndShow(const std::exception_ptr &exception, const TShowExceptionHook &showHook)
{
    bool own = false;
    bool silent = false;
    const void *object = nullptr;
    const QString message = ExceptionMessage(exception, own, silent, object);
    if (message.isEmpty())
        return;
    // Fetched before details are gathered and the log is written, because an exception raised and
    // caught in those steps would replace the record.
    QStringList stack = RecordedExceptionStack(exception);
    // The 1 leaves out LogAndShow itself, so the list starts at its caller.
    if (stack.isEmpty())
        stack = CurrentStackLines(1);
    QString logged = message;
    try {
        // The details go only into the log text; the user is shown the plain message. The
        // exception is rethrown because GetExceptionDetails needs the object.
        std::rethrow_exception(exception);
    } catch (const std::exception &e) {
        if (const QString details = GetExceptionDetails(e); !details.isEmpty())
            logged += u"\r\n"_s + details;
    } catch (...) {
    }
    WriteCrashLogEntry(logged, stack);
    // A silent abort is thus logged but not shown.
    if (silent)
        return;
    if (showHook)
        showHook(exception, message, own);
    else
        qCCritical(lcFoundation, "%s", qUtf8Printable(message));
}

} // namespace

void HandleUnhandledException(const std::exception_ptr &exception)
{
    if (TExceptionHandler *handler = TExceptionHandler::Instance())
        handler->LogAndShowException(exception);
    else
        LogAndShow(exception, {});
}

// ---------------------------------------------------------------------------
// Fatal signals. Everything below the handler's entry uses only what may run
// in a signal handler: the texts it needs are prepared beforehand.

namespace
{

constexpr int kCrashSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

// Indexed by signal number. Holds the action that was in force before ours; CrashSignalHandler
// calls it and may change it to the default.
struct sigaction g_previous[NSIG];
bool g_taken[NSIG] = {};

// Prepared when the handlers are installed (and refreshed by later calls).
char g_logPath[4096];
char g_oldLogPath[4096];
char16_t g_programLine[2048];
size_t g_programLineLength = 0;
long g_utcOffset = 0;

// The id of the thread writing an entry, 0 when there is none. It works as a lock that a signal
// handler may take, which a mutex is not.
std::atomic<pid_t> g_writingThread { 0 };
// How deep this thread is in handlers called from ours (initial-exec: no
// allocation on first use inside a handler).
thread_local int t_chainDepth __attribute__((tls_model("initial-exec"))) = 0;

// A SIGSEGV from an exhausted stack can only be handled on another stack. The memory is static, as
// nothing can be allocated at that point.
alignas(16) char g_alternateStack[64 * 1024];

// A UTF-16 buffer filled by the handler.
struct TWideBuffer {
    char16_t text[32768];
    size_t length = 0;

    void Add(char16_t ch)
    {
        // Once the buffer is full, further characters are dropped, so an overlong entry is cut at
        // the end instead of writing past the array.
        if (length < sizeof(text) / sizeof(text[0]))
            text[length++] = ch;
    }
    void Add(const char *ascii)
    {
        while (*ascii != 0)
            Add(char16_t(static_cast<unsigned char>(*ascii++)));
    }
    void Add(const char16_t *wide, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Add(wide[i]);
    }
    // Stands in for the printf family, which may not run in a signal handler. Digits are produced
    // from the lowest up and then added in reverse: Number(7, 10, 2) collects '7', '0' and adds
    // "07". The do loop makes 0 come out as one digit. base may be at most 16 in practice, up to
    // 36 by the letters.
    void Number(unsigned long long value, int base, int minDigits)
    {
        char digits[32];
        int n = 0;
        do {
            const int digit = int(value % unsigned(base));
            digits[n++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
            value /= unsigned(base);
        } while (value != 0 && n < 32);
        while (n < minDigits && n < 32)
            digits[n++] = '0';
        while (n > 0)
            Add(char16_t(digits[--n]));
    }
    void LineEnd() { Add("\r\n"); }
    // UTF-8 bytes, each LF as CR LF.
    void AddUtf8(const char *bytes, size_t count)
    {
        size_t i = 0;
        while (i < count) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == '\n') {
                LineEnd();
                ++i;
            } else if (b < 0x80) {
                Add(char16_t(b));
                ++i;
            } else {
                // The lead byte tells how many bytes follow, and the mask keeps its payload bits.
                // For E2 82 AC, extra is 2 and code starts as 2; the next bytes make it 0x82 and
                // then 0x20AC, the euro sign. The test of i against count stops a sequence cut off
                // at the end from reading beyond the data.
                int extra = b >= 0xF0 ? 3 : (b >= 0xE0 ? 2 : (b >= 0xC0 ? 1 : 0));
                char32_t code = b & (0x3F >> extra);
                ++i;
                for (; extra > 0 && i < count; --extra, ++i)
                    code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
                if (code >= 0x10000) {
                    // Codes above 0xFFFF need a surrogate pair: 0x1F600 becomes 0xF600 here and is
                    // added as D83D DE00.
                    code -= 0x10000;
                    Add(char16_t(0xD800 + (code >> 10)));
                    Add(char16_t(0xDC00 + (code & 0x3FF)));
                } else {
                    Add(char16_t(code));
                }
            }
        }
    }
};

// Static because its text alone takes 65,536 bytes, as much as the whole alternate stack.
// g_writingThread keeps two threads from filling it together.
TWideBuffer g_entry;

const char *SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// The civil date of a day count since 1970-01-01.
void CivilFromDays(long days, int &year, int &month, int &day)
{
    // Moves day 0 to 1 March of year 0. With years starting in March, the leap day is the last day
    // of a year and needs no special case; an era is the 400-year cycle of 146,097 days. For days
    // = 0: era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306, mp 10, which gives day 1, month 1
    // and year 369 + 1600 + 1 = 1970.
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February count as the end of the March-based year before, hence the added 1.
    year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// write may accept only part of the data or be interrupted by a signal, so it is repeated for the
// rest. Any other error ends the attempt silently, as a crashing program has nobody to report it
// to.
void WriteAll(int fd, const void *data, size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes += written;
        size -= size_t(written);
    }
}

void WriteSignalEntry(int signal, const siginfo_t *info)
{
    const pid_t self = pid_t(::syscall(SYS_gettid));
    pid_t expected = 0;
    // Only the thread that changes 0 to its own id goes on. On failure, expected receives the id
    // of the thread holding it, which tells a nested fault from a crash on a second thread.
    if (!g_writingThread.compare_exchange_strong(expected, self)) {
        if (expected == self)
            return; // a fault while writing: no second attempt
        // Another thread is writing its entry: give it time to finish.
        for (int i = 0; i < 50 && g_writingThread.load() != 0; ++i) {
            // 50 pauses of 100 ms, so at most about 5 seconds. Returning at once would let
            // CrashSignalHandler end the program in the middle of the other thread's entry.
            const timespec pause { 0, 100 * 1000 * 1000 };
            ::nanosleep(&pause, nullptr);
        }
        return;
    }
    // PrepareSignalTexts leaves the path empty when the log's name could not be found.
    if (g_logPath[0] == 0)
        return;

    void *frames[kMaxFrames];
    const int frameCount = backtrace(frames, kMaxFrames);

    int year = 0;
    int month = 0;
    int day = 0;
    const long local = long(::time(nullptr)) + g_utcOffset;
    // Division rounds toward zero, so negative times are shifted to round down: -1 gives day -1,
    // and the next line gives second 86399, that is 23:59:59.
    CivilFromDays(local >= 0 ? local / 86400 : (local - 86399) / 86400, year, month, day);
    const long seconds = ((local % 86400) + 86400) % 86400;
    const int hour = int(seconds / 3600);
    const int minute = int(seconds / 60 % 60);
    const int second = int(seconds % 60);

    TWideBuffer &entry = g_entry;
    entry.length = 0;
    // The log file's time stamp and dash lines.
    entry.Number(unsigned(year), 10, 4);
    entry.Add("-");
    entry.Number(unsigned(month), 10, 2);
    entry.Add("-");
    entry.Number(unsigned(day), 10, 2);
    entry.Add(" ");
    entry.Number(unsigned(hour), 10, 2);
    entry.Add(":");
    entry.Number(unsigned(minute), 10, 2);
    entry.Add(":");
    entry.Number(unsigned(second), 10, 2);
    entry.LineEnd();
    entry.Add("----------------------------------------");
    entry.LineEnd();
    // The entry.
    entry.Number(unsigned(day), 10, 2);
    entry.Add(".");
    entry.Number(unsigned(month), 10, 2);
    entry.Add(".");
    entry.Number(unsigned(year), 10, 4);
    entry.Add(" ");
    entry.Number(unsigned(hour), 10, 2);
    entry.Add(":");
    entry.Number(unsigned(minute), 10, 2);
    entry.LineEnd();
    entry.Add(g_programLine, g_programLineLength);
    entry.LineEnd();
    entry.LineEnd();
    entry.Add("Fatal signal ");
    entry.Number(unsigned(signal), 10, 1);
    entry.Add(" (");
    entry.Add(SignalName(signal));
    entry.Add(")");
    // SIGABRT comes from a call such as abort, not from a faulting access, so it has no address to
    // show.
    if (signal != SIGABRT && info != nullptr) {
        entry.Add(" at address 0x");
        entry.Number(reinterpret_cast<quintptr>(info->si_addr), 16, 1);
    }
    entry.LineEnd();
    entry.LineEnd();
    int pipeEnds[2];
    // backtrace_symbols_fd needs no allocation but writes UTF-8 bytes to a descriptor, while the
    // log is UTF-16; the pipe brings the text back for conversion. Everything is written before
    // the first read, so the lines of at most kMaxFrames frames must fit into the pipe's buffer.
    if (::pipe2(pipeEnds, O_CLOEXEC) == 0) {
        backtrace_symbols_fd(frames, frameCount, pipeEnds[1]);
        ::close(pipeEnds[1]);
        char chunk[4096];
        // Ends when read returns 0, which requires that the writing end was closed before.
        for (;;) {
            const ssize_t got = ::read(pipeEnds[0], chunk, sizeof(chunk));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            entry.AddUtf8(chunk, size_t(got));
        }
        ::close(pipeEnds[0]);
    } else {
        for (int i = 0; i < frameCount; ++i) {
            entry.Add("[0x");
            entry.Number(reinterpret_cast<quintptr>(frames[i]), 16, 1);
            entry.Add("]");
            entry.LineEnd();
        }
    }
    entry.LineEnd();
    entry.Add("---");
    entry.LineEnd();
    entry.LineEnd();

    struct stat status {
    };
    // Has to come before open, so that O_CREAT starts a new file under the old name. rename
    // replaces an existing older log.
    if (::stat(g_logPath, &status) == 0 && status.st_size > kCrashLogMaxSize)
        ::rename(g_logPath, g_oldLogPath);
    const int fd = ::open(g_logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // The byte order mark belongs only at the start of the file; entries appended later must
        // not repeat it.
        if (::fstat(fd, &status) == 0 && status.st_size == 0)
            WriteAll(fd, "\xFF\xFE", 2);
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the log is UTF-16LE");
        WriteAll(fd, entry.text, entry.length * sizeof(char16_t));
        ::close(fd);
    }
    // Releases the claim, which also ends the waiting loop of another crashing thread.
    g_writingThread = 0;
}

// Tells whether there is a function to call. SIG_DFL and SIG_IGN are markers, not functions, and
// the flags decide which of the two handler fields is valid.
bool IsHandler(const struct sigaction &action)
{
    if (action.sa_flags & SA_SIGINFO)
        return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void CrashSignalHandler(int signal, siginfo_t *info, void *context)
{
    // Code interrupted by a signal that the earlier handler resolves goes on running and must find
    // its errno unchanged.
    const int savedErrno = errno;
    struct sigaction &previous = g_previous[signal];
    // A non-zero depth means the earlier handler itself crashed or called abort. It is not asked
    // again; the signal is logged and ends the program.
    if (IsHandler(previous) && t_chainDepth == 0) {
        // The handler that was there before gets the signal first; when it
        // returns, it has dealt with it.
        ++t_chainDepth;
        // The earlier handler expects the signals of its own mask to be blocked while it runs. The
        // system applies only our mask, which is empty, so this is done by hand.
        sigset_t oldMask;
        ::pthread_sigmask(SIG_BLOCK, &previous.sa_mask, &oldMask);
        if (previous.sa_flags & SA_SIGINFO)
            previous.sa_sigaction(signal, info, context);
        else
            previous.sa_handler(signal);
        ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
        // Such a handler asked to be called once. The system would have reset it to the default,
        // so the next such signal is no longer passed on but logged.
        if (previous.sa_flags & SA_RESETHAND) {
            previous.sa_flags &= ~SA_SIGINFO;
            previous.sa_handler = SIG_DFL;
        }
        --t_chainDepth;
        errno = savedErrno;
        return;
    }

    WriteSignalEntry(signal, info);

    // End the way the signal would have ended the program without us.
    struct sigaction defaultAction {
    };
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signal, &defaultAction, nullptr);
    // The signal is blocked while its handler runs, so raise would only leave it pending.
    // Unblocked, it ends the program with the default action, and the parent process sees the true
    // signal.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void CopyPath(char *target, size_t capacity, const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    // A path that is too long is cut to leave room for the final zero byte; the C file functions
    // in the handler depend on it.
    const size_t length = qMin(size_t(bytes.size()), capacity - 1);
    std::memcpy(target, bytes.constData(), length);
    target[length] = 0;
}

// Uses QString, allocation and localtime_r, so it must run in normal code and not in the handler.
void PrepareSignalTexts()
{
    QString logPath;
    try {
        logPath = CrashLogFileName();
    } catch (...) {
    }
    const QFileInfo info(logPath);
    const QString suffix = info.suffix();
    // "XLVFail.log" gives "XLVFail_2.log" in the same folder; a name without a suffix gets just
    // "_2".
    const QString oldPath = info.path() + u'/' + info.completeBaseName() + u"_2"_s
        + (suffix.isEmpty() ? QString() : u'.' + suffix);
    CopyPath(g_logPath, sizeof(g_logPath), logPath);
    CopyPath(g_oldLogPath, sizeof(g_oldLogPath), oldPath);

    const QString programLine = GetExeName() + u", ["_s + GetFileVersionText() + u']';
    // Counted in UTF-16 units and without a terminator, so the length must be stored along with
    // the text.
    g_programLineLength = qMin(size_t(programLine.size()), std::size(g_programLine));
    std::memcpy(g_programLine, programLine.utf16(), g_programLineLength * sizeof(char16_t));

    const time_t now = ::time(nullptr);
    tm localParts {};
    ::localtime_r(&now, &localParts);
    // Taken here because time zone lookup may not run in a handler. The offset stays fixed until
    // the texts are prepared again.
    g_utcOffset = localParts.tm_gmtoff;
}

void RefreshCrashSignalTexts()
{
    for (const int signal : kCrashSignals) {
        // One taken signal is enough, since the texts are shared by all. With none taken nothing
        // needs refreshing, as installing prepares them anyway.
        if (g_taken[signal]) {
            PrepareSignalTexts();
            return;
        }
    }
}

} // namespace

bool InstallCrashSignalHandlers()
{
    // Comes before the first sigaction, so a signal arriving right after it already finds the
    // texts ready.
    PrepareSignalTexts();
    void *warmUp[2]; // the first walk loads the unwinder: not in a handler
    backtrace(warmUp, 2);

    stack_t current {};
    // An alternate stack already set up for this thread is kept. The setting applies to the
    // calling thread only.
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t alternate {};
        alternate.ss_sp = g_alternateStack;
        alternate.ss_size = sizeof(g_alternateStack);
        ::sigaltstack(&alternate, nullptr);
    }

    bool any = false;
    for (const int signal : kCrashSignals) {
        // Taking a signal twice would store our own handler in g_previous, and CrashSignalHandler
        // would then pass the signal to itself.
        if (g_taken[signal]) {
            any = true;
            continue;
        }
        struct sigaction action {
        };
        action.sa_sigaction = CrashSignalHandler;
        // SA_SIGINFO supplies the fault address, and SA_ONSTACK makes the handler run on the
        // alternate stack where the thread has one.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        if (::sigaction(signal, &action, &g_previous[signal]) == 0) {
            g_taken[signal] = true;
            any = true;
        } else {
            qCWarning(lcFoundation, "Crash handler for signal %d not installed: %s", signal,
                std::strerror(errno));
        }
    }
    return any;
}
