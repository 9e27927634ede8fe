#include "foundation/io/zub_path_copy.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_string_utils.h"
#include "foundation/io/zub_wide_files.h"

#include <QFile>

#include <limits>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace
{

TAppTitleHooks &TitleHooks()
{
    static TAppTitleHooks hooks;
    return hooks;
}

// Shows the progress bar and remembers the application title; puts both back
// when the copy ends, however it ends.
class TCopyDisplay
{
public:
    explicit TCopyDisplay(IQKProgressBar *bar)
        : m_bar(bar)
    {
        if (TitleHooks().GetApplicationTitle)
            m_title = TitleHooks().GetApplicationTitle();
        if (m_bar != nullptr) {
            m_bar->SetPosition(0);
            m_bar->SetVisible(true);
        }
    }
    ~TCopyDisplay()
    {
        if (TitleHooks().SetApplicationTitle)
            TitleHooks().SetApplicationTitle(m_title);
        if (m_bar != nullptr)
            m_bar->SetVisible(false);
    }
    TCopyDisplay(const TCopyDisplay &) = delete;
    TCopyDisplay &operator=(const TCopyDisplay &) = delete;

    void SetMax(int max)
    {
        m_max = max;
        if (m_bar != nullptr) {
            m_bar->SetMax(max);
            m_bar->SetPosition(0);
        }
    }
    void SetPosition(int position)
    {
        if (m_bar != nullptr)
            m_bar->SetPosition(position);
        if (TitleHooks().SetApplicationTitleIfMinimized)
            TitleHooks().SetApplicationTitleIfMinimized(u' ' + PercentText(position, m_max));
    }

private:
    IQKProgressBar *m_bar;
    QString m_title;
    int m_max = 0;
};

// Both paths name the same file (the target folder is the source folder, or
// reaches it through a link): copying would truncate the source.
bool IsSameFile(const QString &source, const QString &target)
{
    struct stat a;
    struct stat b;
    return ::stat(QFile::encodeName(source).constData(), &a) == 0
        && ::stat(QFile::encodeName(target).constData(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

struct TFileToCopy {
    QString source;
    QString relative;
    qint64 size;
};

} // namespace

void SetAppTitleHooks(const TAppTitleHooks &hooks)
{
    TitleHooks() = hooks;
}

bool TQKPathCopy::IsExcluded(const QString &relativePath) const
{
    for (const QString &entry : Excluded) {
        const QString name = NormalizePath(entry);
        if (name.isEmpty())
            continue;
        if (relativePath.compare(name, Qt::CaseInsensitive) == 0
            || relativePath.startsWith(name + u'/', Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool TQKPathCopy::Execute(const QString &source, const QString &target)
{
    Errors.clear();
    // The root normalises to an empty path too; nobody copies a whole system.
    const QString sourceDir = NormalizePath(source);
    const QString targetDir = NormalizePath(target);
    if (sourceDir.isEmpty() || targetDir.isEmpty())
        return false;
    TCopyDisplay display(ProgressBar);

    QStringList relativePaths;
    CollectFiles(relativePaths, sourceDir, QString(), false, true, true);
    QList<TFileToCopy> files;
    files.reserve(relativePaths.size());
    qint64 total = 0;
    for (const QString &relative : std::as_const(relativePaths)) {
        if (IsExcluded(relative))
            continue;
        const QString path = sourceDir + u'/' + relative;
        const qint64 size = qMax<qint64>(FileSizeByName(path), 0);
        files.append({ path, relative, size });
        total += size;
    }

    constexpr qint64 kMaxInt = std::numeric_limits<int>::max();
    const qint64 divisor = total > kMaxInt ? total / kMaxInt + 1 : 1;
    display.SetMax(int(total / divisor));

    qint64 done = 0;
    for (const TFileToCopy &file : std::as_const(files)) {
        done += file.size;
        display.SetPosition(int(done / divisor));
        const QString targetFile = targetDir + u'/' + file.relative;
        try {
            if (!IsSameFile(file.source, targetFile))
                CopyFileWithProgress(file.source, targetFile, nullptr);
        } catch (const std::exception &e) {
            const QString reason = GetExceptionMessage(e);
            qCDebug(lcFoundation) << "copy failed:" << file.source << reason;
            Errors.append(u"%1: %2"_s.arg(file.source, reason));
        }
        ProcessAppMessages();
    }
    return Errors.isEmpty();
}

bool TQKPathCopy::CopyPath(
    const QString &source, const QString &target, IQKProgressBar *progressBar, QStringList *errors)
{
    return CopyPathEx(source, target, QStringList(), progressBar, errors);
}

bool TQKPathCopy::CopyPathEx(const QString &source, const QString &target,
    const QStringList &excluded, IQKProgressBar *progressBar, QStringList *errors)
{
    TQKPathCopy copier;
    copier.Excluded = excluded;
    copier.ProgressBar = progressBar;
    const bool copied = copier.Execute(source, target);
    if (errors != nullptr)
        errors->append(copier.Errors);
    return copied;
}
