#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_general.h"
#include "foundation/gui/zub_open_document.h"
#include "platform/zub_registry_store.h"

#include "support/zub_test_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <map>

using namespace Qt::StringLiterals;

TEST(SplitAtChar, SplitsAtFirstSeparatorOnly)
{
    QString before = u"x"_s;
    QString after = u"y"_s;
    SplitAtChar(before, after, u"a=b=c"_s, u'=');
    EXPECT_EQ(before, u"a"_s);
    EXPECT_EQ(after, u"b=c"_s);
    SplitAtChar(before, after, u"abc"_s, u'=');
    EXPECT_EQ(before, QString());
    EXPECT_EQ(after, QString());
    SplitAtChar(before, after, u"=v"_s, u'=');
    EXPECT_EQ(before, QString());
    EXPECT_EQ(after, u"v"_s);

    QByteArray b;
    QByteArray a;
    SplitAnsiAtChar(b, a, "KEY=Wert"_ba, '=');
    EXPECT_EQ(b, "KEY"_ba);
    EXPECT_EQ(a, "Wert"_ba);
}

TEST(DottedNames, SplitAndNormalize)
{
    QString firstTwo;
    QString third;
    SplitDottedName(firstTwo, third, u"MAT.M_TEXTNR"_s);
    EXPECT_EQ(firstTwo, u"MAT.M_TEXTNR"_s);
    EXPECT_EQ(third, QString());
    SplitDottedName(firstTwo, third, u"MAT.M_TEXTNR.V"_s);
    EXPECT_EQ(firstTwo, u"MAT.M_TEXTNR"_s);
    EXPECT_EQ(third, u"V"_s);
    SplitDottedName(firstTwo, third, u"MAT"_s);
    EXPECT_EQ(firstTwo, u"MAT"_s);

    bool isV = false;
    SplitQualifiedNameV(firstTwo, isV, u"MAT.M_TEXTNR.V"_s);
    EXPECT_TRUE(isV);
    SplitQualifiedNameV(firstTwo, isV, u"MAT.M_TEXTNR.X"_s);
    EXPECT_FALSE(isV);

    const std::pair<QString, QString> normalized[] = {
        { u"[MAT].[M_TEXTNR]"_s, u"MAT.M_TEXTNR"_s },
        { u"MAT.M_TEXTNR"_s, u"MAT.M_TEXTNR"_s },
        { u"[ MAT ].M_TEXTNR.V"_s, u"MAT.M_TEXTNR.V"_s },
        { u"MAT.[M_TEXTNR].V"_s, u"MAT.[M_TEXTNR].V"_s }, // the part after "." is not bracketed
        { u"[MAT].[M_TEXTNR].V"_s, u"MAT.[M_TEXTNR].V"_s },
        { u"MAT.[M_TEXTNR]"_s, u"MAT.M_TEXTNR"_s },
        { u"[]"_s, u"[]"_s },
    };
    for (const auto &[input, expected] : normalized)
        EXPECT_EQ(NormalizeQualifiedName(input), expected) << input.toStdString();

    EXPECT_TRUE(HasBracketedPart("[MAT].X"_ba));
    EXPECT_FALSE(HasBracketedPart("MAT.X"_ba));
    EXPECT_EQ(Unbracket(u"[ a b ]"_s), u"a b"_s);
    EXPECT_EQ(MakeTableFieldName("MAT"_ba, "M_NR"_ba), "MAT.M_NR"_ba);
    EXPECT_EQ(MakeQualifiedName(u"MAT"_s, u"M_NR"_s, true), u"MAT.M_NR.V"_s);
}

TEST(Keys, RunningNumbers)
{
    EXPECT_EQ(LfdNrToStr(7), u"00007"_s);
    EXPECT_EQ(LfdNrToStr(123456), u"123456"_s);
    EXPECT_EQ(LfdNrToStr(0), u"00000"_s);
}

TEST(SplitValueList, FirstCommaActsAsSeparator)
{
    QStringList list { u"stale"_s };
    SplitValueList(u"A,B;C,D"_s, list);
    EXPECT_EQ(list, (QStringList { u"A"_s, u"B"_s, u"C,D"_s }));
    SplitValueList(QString(), list);
    EXPECT_TRUE(list.isEmpty());
    SplitValueList(u"A;"_s, list);
    EXPECT_EQ(list, QStringList { u"A"_s });
}

TEST(ClassNameInherits, WalksAncestorsButNotTheRoot)
{
    QBuffer buffer;
    EXPECT_TRUE(ObjectInheritsFromName(&buffer, "QBuffer"));
    EXPECT_TRUE(ObjectInheritsFromName(&buffer, "QIODevice"));
    EXPECT_FALSE(ObjectInheritsFromName(&buffer, "QObject"));
    EXPECT_FALSE(ObjectInheritsFromName(&buffer, "qbuffer"));
    EXPECT_FALSE(ObjectInheritsFromName(&buffer, "QTimer"));
    EXPECT_FALSE(ObjectInheritsFromName(nullptr, "QBuffer"));
    EXPECT_TRUE(ClassNameInherits(&QTimer::staticMetaObject, "QTimer"));
}

class CurrentUserName : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_user = qgetenv("USERNAME");
        m_domain = qgetenv("USERDOMAIN");
    }
    void TearDown() override
    {
        Restore("USERNAME", m_user);
        Restore("USERDOMAIN", m_domain);
    }
    static void Restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray m_user;
    QByteArray m_domain;
};

TEST_F(CurrentUserName, UsesEnvironmentAndNeverALoneBackslash)
{
    qputenv("USERNAME", "mueller");
    qputenv("USERDOMAIN", "WERK");
    EXPECT_EQ(GetCurrentUserName(false), u"mueller"_s);
    EXPECT_EQ(GetCurrentUserName(true), u"WERK\\mueller"_s);

    qunsetenv("USERDOMAIN");
    EXPECT_EQ(GetCurrentUserName(true), u"mueller"_s);
    const QString withComputer = GetCurrentUserName(true, true);
    EXPECT_TRUE(withComputer.endsWith(u"\\mueller"_s)) << withComputer.toStdString();
    EXPECT_FALSE(withComputer.startsWith(u'\\'));

    // Without the variable: the system's name of the process's user.
    qunsetenv("USERNAME");
    const QString system = GetCurrentUserName(false);
    EXPECT_FALSE(system.isEmpty());
    EXPECT_FALSE(system.contains(u'\\'));
}

class SystemId : public ::testing::Test
{
protected:
    void TearDown() override { SetSystemIdStore({}); }
};

TEST_F(SystemId, CreatedOnceAndSharedByProcesses)
{
    const QRegularExpression form(u"^[0-9A-F]{32}$"_s);
    // A fresh user: no id stored yet.
    const QString key = u"SOFTWARE\\Vandrel\\Viewer\\System"_s;
    TRegKey open;
    if (TRegistryStore::OpenKey(HKEY_CURRENT_USER, key, true, false, &open) == 0)
        TRegistryStore::DeleteValue(open, u"SystemId"_s);
    EXPECT_EQ(GetSystemId(false), QString());

    // Two other processes of the same installation start while this one
    // creates the id: all three see the same.
    const QString appName = QCoreApplication::applicationName();
    QProcess first;
    QProcess second;
    for (QProcess *probe : { &first, &second })
        probe->start(QString::fromUtf8(ZUB_SYSTEM_ID_PROBE), { appName });
    const QString id = GetSystemId(true);
    EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(GetSystemId(false), id);
    EXPECT_EQ(GetSystemId(true), id);
    TRegValue stored;
    EXPECT_EQ(TRegistryStore::ReadValue(HKEY_CURRENT_USER, key, u"SystemId"_s, &stored), 0);
    EXPECT_EQ(stored.text, id);
    for (QProcess *probe : { &first, &second }) {
        ASSERT_TRUE(probe->waitForFinished(120000));
        EXPECT_EQ(probe->exitCode(), 0) << probe->readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromLatin1(probe->readAllStandardOutput()).trimmed(), id);
    }
}

TEST_F(SystemId, StoreCanBeReplaced)
{
    std::map<QString, QString> registry;
    int writes = 0;
    SetSystemIdStore({ [&] { return registry[u"SystemId"_s]; },
        [&](const QString &value) {
            ++writes;
            registry[u"SystemId"_s] = value;
        } });
    EXPECT_EQ(GetSystemId(false), QString());
    EXPECT_EQ(writes, 0);
    const QString id = GetSystemId(true);
    EXPECT_EQ(id, registry[u"SystemId"_s]);
    EXPECT_EQ(GetSystemId(true), id);
    EXPECT_EQ(writes, 1);

    SetSystemIdStore({ [] { return QString(); },
        [](const QString &) { throw QKException(u"Registry write error"_s); } });
    EXPECT_THROW(GetSystemId(true), QKException);
}

struct LocalCopyCase {
    const char *name;
    QString source;
    QString base;
    QString extension;
    QString expected; // empty: no local copy
};

void PrintTo(const LocalCopyCase &c, std::ostream *os)
{
    *os << c.name;
}

class MakeLocalCopyPathTest : public ::testing::TestWithParam<LocalCopyCase>
{
};

TEST_P(MakeLocalCopyPathTest, BuildsPathBelowBase)
{
    const LocalCopyCase &c = GetParam();
    EXPECT_EQ(MakeLocalCopyPath(c.source, c.base, c.extension), c.expected);
}

INSTANTIATE_TEST_SUITE_P(General, MakeLocalCopyPathTest,
    ::testing::Values(LocalCopyCase { "WindowsSource", u"C:\\Docs\\a.pdf"_s, u"/var/cache/zub/"_s,
                          u".XML"_s, u"/var/cache/zub/C/Docs/a.pdf.xml"_s },
        LocalCopyCase { "NativeSource", u"/media/dvd/Docs/a.pdf"_s, u"/var/cache/zub"_s, u".xml"_s,
            u"/var/cache/zub/media/dvd/Docs/a.pdf.xml"_s },
        LocalCopyCase { "BelowBase", u"/var/cache/zub/C/Docs/a.pdf"_s, u"/var/cache/zub"_s,
            u".xml"_s, u"/var/cache/zub/C/Docs/a.pdf.xml"_s },
        LocalCopyCase { "SiblingOfBase", u"/var/cache/zub2/a.pdf"_s, u"/var/cache/zub"_s, u".xml"_s,
            u"/var/cache/zub/var/cache/zub2/a.pdf.xml"_s },
        LocalCopyCase { "UncSource", u"\\\\server\\share\\a.pdf"_s, u"/c"_s, u".xml"_s,
            u"/c/server/share/a.pdf.xml"_s },
        LocalCopyCase { "DotsStayingInside", u"/docs/sub/../a.pdf"_s, u"/c"_s, u".xml"_s,
            u"/c/docs/a.pdf.xml"_s },
        LocalCopyCase {
            "HttpAddress", u"https://example.com/a.pdf"_s, u"/c"_s, u".xml"_s, QString() },
        LocalCopyCase { "EmptySource", QString(), u"/c"_s, u".xml"_s, QString() }),
    [](const ::testing::TestParamInfo<LocalCopyCase> &info) {
        return std::string(info.param.name);
    });

TEST(MakeLocalCopyPath, RefusesPathLeavingBase)
{
    EXPECT_THROW(
        MakeLocalCopyPath(u"..\\..\\etc\\passwd"_s, u"/var/cache/zub"_s, u".xml"_s), QKException);
    EXPECT_THROW(
        MakeLocalCopyPath(u"C:..\\..\\..\\home\\x"_s, u"/var/cache/zub"_s, u".xml"_s), QKException);
    EXPECT_THROW(
        MakeLocalCopyPath(u"docs/../../zub2/a"_s, u"/var/cache/zub"_s, QString()), QKException);
}

// Receives what the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

class OpenDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDesktopServices::setUrlHandler(u"file"_s, &m_catcher, "open");
        QDesktopServices::setUrlHandler(u"https"_s, &m_catcher, "open");
        m_dir = zubtest::ScratchDir();
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(u"file"_s);
        QDesktopServices::unsetUrlHandler(u"https"_s);
        SetOpenExecutableQuestion({});
    }
    QString MakeFile(const QString &name, bool executable)
    {
        const QString path = m_dir + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho hi\n");
        file.close();
        QFile::setPermissions(path,
            QFile::ReadOwner | QFile::WriteOwner
                | (executable ? QFile::ExeOwner : QFile::Permissions()));
        return path;
    }
    UrlCatcher m_catcher;
    QString m_dir;
};

TEST_F(OpenDocumentTest, OpensDocumentsButNotPrograms)
{
    const QString pdf = MakeFile(u"manual.pdf"_s, false);
    EXPECT_TRUE(OpenDocument(pdf));
    ASSERT_EQ(m_catcher.urls.size(), 1);
    EXPECT_EQ(m_catcher.urls.at(0), QUrl::fromLocalFile(pdf));

    EXPECT_TRUE(OpenDocument(u"https://example.com/a.pdf"_s));
    EXPECT_TRUE(OpenDocument(m_dir)); // a folder
    EXPECT_EQ(m_catcher.urls.size(), 3);

    // Without a question installed, anything that could run is refused.
    m_catcher.urls.clear();
    for (const QString &name :
        { u"manual2.pdf"_s, u"Setup.EXE"_s, u"start.desktop"_s, u"run.bat"_s }) {
        const QString path = MakeFile(name, name == u"manual2.pdf"_s);
        EXPECT_TRUE(IsExecutableDocument(path)) << name.toStdString();
        EXPECT_FALSE(OpenDocument(path)) << name.toStdString();
    }
    EXPECT_FALSE(OpenDocument(m_dir + u"/missing.pdf"_s));
    EXPECT_FALSE(OpenDocument(QString()));
    EXPECT_TRUE(m_catcher.urls.isEmpty());

    // A link named like a document to a program is a program too.
    const QString link = m_dir + u"/link.pdf"_s;
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(m_dir + u"/start.desktop"_s, link));
    EXPECT_TRUE(IsExecutableDocument(link));
}

TEST_F(OpenDocumentTest, AsksBeforeOpeningProgram)
{
    const QString program = MakeFile(u"tool.sh"_s, true);
    QStringList asked;
    bool answer = false;
    SetOpenExecutableQuestion([&](const QString &path) {
        asked.append(path);
        return answer;
    });
    EXPECT_FALSE(OpenDocument(program));
    answer = true;
    EXPECT_TRUE(OpenDocument(program));
    EXPECT_EQ(asked, (QStringList { program, program }));
    EXPECT_EQ(m_catcher.urls.size(), 1);
}

TEST(SetScreenCursor, RestoresCursorWhenLastReferenceGoes)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const auto wait = SetScreenCursor(QCursor(Qt::WaitCursor));
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        auto copy = wait;
        try {
            const auto busy = SetScreenCursor(QCursor(Qt::BusyCursor));
            throw QKException(u"leaves the scope"_s);
        } catch (const QKException &) {
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

#include "zub_general_test.moc"
