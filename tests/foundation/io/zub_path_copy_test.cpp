#include "foundation/io/zub_path_copy.h"

#include "support/zub_test_support.h"
#include "support/zub_test_user.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

class RecordingBar : public IQKProgressBar
{
public:
    void SetMax(int max) override { this->max = max; }
    void SetPosition(int position) override
    {
        if (!positions.isEmpty() && position < positions.last())
            wentBack = true;
        positions.append(position);
    }
    void SetVisible(bool visible) override { shown.append(visible); }

    int max = -1;
    QList<int> positions;
    QList<bool> shown;
    bool wentBack = false;
};

class PathCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_source = m_dir.path() + u"/source"_s;
        m_target = m_dir.path() + u"/target"_s;
    }
    void TearDown() override { SetAppTitleHooks({}); }

    void Write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = m_source + u'/' + relative;
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Copied(const QString &relative) const
    {
        QFile file(m_target + u'/' + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList TargetFiles() const
    {
        QStringList files;
        QDirIterator it(m_target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next().mid(m_target.size() + 1));
        files.sort();
        return files;
    }

    QTemporaryDir m_dir { zubtest::ScratchDir() + u"/copy-XXXXXX"_s };
    QString m_source;
    QString m_target;
};

TEST_F(PathCopy, CopyPathEx_CopiesTreeWithoutIgnoredFilesOfTheSourceFolder)
{
    Write(u"a.txt"_s, "alpha");
    Write(u".hidden"_s, "h");
    Write(u"Thumbs.db"_s, "thumbnail cache");
    Write(u"sub/b.txt"_s, "beta");
    Write(u"sub/pspspbrwsw.jbf"_s, "jbf");
    RecordingBar bar;
    QStringList errors;
    EXPECT_TRUE(
        TQKPathCopy::CopyPathEx(m_source, m_target + u'/', IgnoredCopyFiles, &bar, &errors));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(TargetFiles(),
        (QStringList { u".hidden"_s, u"a.txt"_s, u"sub/b.txt"_s, u"sub/pspspbrwsw.jbf"_s }));
    EXPECT_EQ(Copied(u"sub/b.txt"_s), "beta");
    EXPECT_EQ(bar.max, 5 + 1 + 4 + 3);
    ASSERT_FALSE(bar.positions.isEmpty());
    EXPECT_EQ(bar.positions.last(), bar.max);
    EXPECT_EQ(bar.shown, (QList<bool> { true, false }));
}

TEST_F(PathCopy, Execute_ExcludedFolderLeavesOutItsWholeTree)
{
    Write(u"a.txt"_s, "alpha");
    Write(u"sub/b.txt"_s, "beta");
    Write(u"sub/deeper/c.txt"_s, "gamma");
    Write(u"subway.txt"_s, "not below sub");
    TQKPathCopy copier;
    copier.Excluded = { u"SUB"_s };
    EXPECT_TRUE(copier.Execute(m_source, m_target));
    EXPECT_EQ(TargetFiles(), (QStringList { u"a.txt"_s, u"subway.txt"_s }));

    EXPECT_FALSE(copier.Execute(QString(), m_target));
    EXPECT_FALSE(TQKPathCopy::CopyPath(m_source, QString()));
}

TEST_F(PathCopy, Execute_OntoItselfThroughALinkKeepsTheFiles)
{
    Write(u"a.txt"_s, "alpha");
    Write(u"sub/b.txt"_s, "beta");
    ASSERT_TRUE(QFile::link(m_source, m_target));
    EXPECT_TRUE(TQKPathCopy::CopyPath(m_source, m_target));
    EXPECT_EQ(Copied(u"a.txt"_s), "alpha");
    EXPECT_EQ(Copied(u"sub/b.txt"_s), "beta");
}

TEST_F(PathCopy, Execute_UnreadableFileReportedAndCopyGoesOn)
{
    Write(u"a.txt"_s, "alpha");
    Write(u"sub/b.txt"_s, "beta");
    Write(u"sub/c.txt"_s, "gamma");
    const QString locked = m_source + u"/sub/b.txt"_s;
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));

    // Root reads the file anyway: the copy runs as an ordinary user.
    zubtest::RunAsOrdinaryUser({ m_dir.path() }, [&] {
        ASSERT_FALSE(QFile(locked).open(QIODevice::ReadOnly));
        TQKPathCopy copier;
        EXPECT_FALSE(copier.Execute(m_source, m_target));
        ASSERT_EQ(copier.Errors.size(), 1);
        EXPECT_TRUE(copier.Errors.first().startsWith(locked + u": "_s))
            << copier.Errors.first().toStdString();
        EXPECT_EQ(TargetFiles(), (QStringList { u"a.txt"_s, u"sub/c.txt"_s }));
    });
}

TEST_F(PathCopy, Execute_TargetThatCannotBeCreatedReportedAndCopyGoesOn)
{
    Write(u"a.txt"_s, "alpha");
    Write(u"sub/b.txt"_s, "beta");
    Write(u"z.txt"_s, "zeta");
    // The target's "sub" is a file, so no file can be created below it.
    QDir().mkpath(m_target);
    QFile blocker(m_target + u"/sub"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QStringList errors { u"earlier"_s };
    EXPECT_FALSE(TQKPathCopy::CopyPath(m_source, m_target, nullptr, &errors));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.at(1).startsWith(m_source + u"/sub/b.txt: "_s))
        << errors.at(1).toStdString();
    EXPECT_EQ(Copied(u"a.txt"_s), "alpha");
    EXPECT_EQ(Copied(u"z.txt"_s), "zeta");
}

TEST_F(PathCopy, Execute_OverTwoGibibytesScalesProgressAndTitleToTheMaximum)
{
    Write(u"small.txt"_s, "small");
    Write(u"big/huge.bin"_s, QByteArray());
    const qint64 hugeSize = 3LL * 1024 * 1024 * 1024;
    ASSERT_TRUE(QFile::resize(m_source + u"/big/huge.bin"_s, hugeSize)); // sparse
    // The huge file must not really be copied: its target folder is a file.
    QDir().mkpath(m_target);
    QFile blocker(m_target + u"/big"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QString title = u"Catalogue"_s;
    QStringList minimizedTitles;
    SetAppTitleHooks({ [&] { return title; }, [&](const QString &text) { title = text; },
        [&](const QString &text) { minimizedTitles.append(text); } });
    RecordingBar bar;
    EXPECT_FALSE(TQKPathCopy::CopyPath(m_source, m_target, &bar));

    const qint64 total = hugeSize + 5;
    EXPECT_EQ(bar.max, int(total / 2));
    EXPECT_EQ(bar.positions.last(), bar.max);
    EXPECT_FALSE(bar.wentBack);
    EXPECT_EQ(minimizedTitles, (QStringList { u" 0%"_s, u" 100%"_s }));
    EXPECT_EQ(title, u"Catalogue"_s);
    EXPECT_EQ(Copied(u"small.txt"_s), "small");
}

} // namespace
