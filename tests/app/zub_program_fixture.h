#pragma once

// The program as its user starts it: the composition root's registrations
// (RegisterProgramServices), then the main window made and started the way
// RunZubViewer does, on a fresh copy of the demo catalogue in H2, with the
// program folder of the built zubviewer (its plug-ins, language packs and
// Java jars). Every message the program writes through Qt's logging is kept,
// so that a test can look for faults in it.
//
// Targets that include it link app_widgets and Qt6::Test, call
// zub_test_uses_program(TARGET) (tests/app/CMakeLists.txt) and carry the
// labels of a test that starts the Java VM.

#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_program_entry.h"
#include "ui/widgets/zub_form_utils.h"

#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zubtest
{

// The lines the program logged through Qt since the handler was installed.
class TProgramLog
{
public:
    static TProgramLog &Instance()
    {
        static TProgramLog log;
        return log;
    }
    void Install()
    {
        if (m_previous == nullptr)
            m_previous = qInstallMessageHandler(&TProgramLog::Handle);
    }
    void Clear()
    {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
    }
    QStringList Lines()
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // The lines that hold the text.
    QStringList LinesWith(const QString &text)
    {
        return Lines().filter(text, Qt::CaseInsensitive);
    }
    // Called with every line as it is logged, on the thread that logs it
    // (empty: none). A test reacts to what the program says this way, at
    // the moment it says it.
    void SetWatcher(std::function<void(const QString &line)> watcher)
    {
        QMutexLocker lock(&m_mutex);
        m_watcher = std::move(watcher);
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        TProgramLog &log = Instance();
        const QString line = QString::fromLatin1(context.category ? context.category : "default")
            + QStringLiteral(": ") + message;
        std::function<void(const QString &)> watcher;
        {
            QMutexLocker lock(&log.m_mutex);
            log.m_lines += line;
            watcher = log.m_watcher;
        }
        if (watcher)
            watcher(line);
        if (log.m_previous != nullptr)
            log.m_previous(type, context, message);
    }

    QMutex m_mutex;
    QStringList m_lines;
    std::function<void(const QString &)> m_watcher;
    QtMessageHandler m_previous = nullptr;
};

// Processes events until the condition holds or the time (generous: CI
// machines are shared) runs out; answers whether it holds.
inline bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 60000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// Lets the window finish what it does while idle: the queued events run
// until none is left, then the window's idle work (buttons enabled, lists
// filled in), which its idle timer would run a moment later, and what that
// queued.
inline void SettleWindow()
{
    const auto drain = [] {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    };
    drain();
    ProcessMessagesAndIdle();
    drain();
}

class TProgramTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TProgramLog::Instance().Install();
        // once per process, as RunZubViewer does
        static const bool registered = [] {
            RegisterProgramServices();
            return true;
        }();
        (void)registered;
    }

    void SetUp() override
    {
        TProgramLog::Instance().Clear();
        folder = NewFolder();
        project = CopyDemoCatalogue(QString::fromUtf8(ZUB_DEMO_CATALOGUE), folder + QStringLiteral("/catalogue"));
        ASSERT_FALSE(project.isEmpty()) << "the demo catalogue could not be copied";
    }

    void TearDown() override
    {
        if (window) {
            window->close();
            window.reset();
        }
        SetMainForm(nullptr);
    }

    // The program folder: where the built zubviewer sits.
    static QString ProgramFolder()
    {
        return QFileInfo(QString::fromUtf8(ZUB_VIEWER)).absolutePath();
    }

    // Before StartProgram: the program starts from a folder of the test's
    // own, which links to everything the built program's folder holds and
    // holds copies of the files given (plug-ins, language packs) as well, so
    // that the program's own loaders find them.
    void UseProgramFolderWith(const QStringList &files)
    {
        const QString own = folder + QStringLiteral("/program");
        ASSERT_TRUE(QDir().mkpath(own));
        const QDir built(ProgramFolder());
        const QStringList entries
            = built.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &entry : entries) {
            ASSERT_TRUE(QFile::link(built.absoluteFilePath(entry), own + u'/' + entry))
                << entry.toStdString();
        }
        for (const QString &file : files) {
            const QString target = own + u'/' + QFileInfo(file).fileName();
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(file, target)) << file.toStdString();
        }
        programFolder = own;
    }

    // Starts the program on the copy with further command-line arguments, as
    // RunZubViewer starts it, shows the window and lets the start-up finish.
    void StartProgram(const QStringList &arguments = {})
    {
        LaunchProgram(arguments);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Settle();
    }

    // The first half of StartProgram: the window made, started and shown;
    // the work after opening the catalogue is still to come.
    void LaunchProgram(const QStringList &arguments = {})
    {
        TZubStartContext context;
        const QString programs = programFolder.isEmpty() ? ProgramFolder() : programFolder;
        context.arguments = QStringList {
            programs + QStringLiteral("/") + QFileInfo(QString::fromUtf8(ZUB_VIEWER)).fileName(),
            project
        } + arguments;
        context.programFolder = programs;
        window = std::make_unique<TMainWindow>(context);
        SetMainForm(window.get());
        ASSERT_TRUE(window->Start()) << "the program did not start, exit code "
                                     << window->ExitCode();
        window->show();
    }

    // Lets the window finish what it does while idle (SettleWindow).
    static void Settle() { SettleWindow(); }

    // The picture of the window's end state, build/journeys/<name>.png: as
    // the user sees it a moment later, once the program's idle work has run
    // twice (the first round records the history, the next sets its buttons).
    void SavePicture(const QString &name)
    {
        ProcessMessagesAndIdle();
        ProcessMessagesAndIdle();
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        const QString file = pictures + u'/' + name + QStringLiteral(".png");
        EXPECT_TRUE(window->grab().toImage().save(file, "PNG")) << file.toStdString();
    }

    QString folder;
    QString project;
    // The program folder StartProgram gives the program (its plug-ins, its
    // language packs); empty: the built zubviewer's.
    QString programFolder;
    std::unique_ptr<TMainWindow> window;
};

} // namespace zubtest
