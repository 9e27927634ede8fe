// Catalogues that are damaged: a project file that is not a project, a
// catalogue database cut short, a drawing file that is gone. Each ends in a
// message the user can read in the window, and the program goes on or ends
// cleanly; nothing is left silently empty.

#include "zub_journey_helpers.h"
#include "zub_user_stand_in.h"

#include "database/java/zub_java_bridge.h"
#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "partslist/widgets/zub_tree_view.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "ui/zub_interaction.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

#include <cstdio>
#include <unistd.h>


using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class BadCatalogueJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        ResetInteractionMode();
        TProgramTest::TearDown();
    }

    QString Catalogue() const { return folder + u"/catalogue"_s; }

    // Starts the program, which may end during its start (the user answers
    // every box meanwhile). False when the window did not even start.
    bool StartAnswered()
    {
        TZubStartContext context;
        context.arguments = QStringList { ProgramFolder() + u"/zubviewer"_s, project };
        context.programFolder = ProgramFolder();
        window = std::make_unique<TMainWindow>(context);
        SetMainForm(window.get());
        const bool started = window->Start();
        if (started)
            window->show();
        return started;
    }

    // The picture of a window other than the main window.
    static void SaveWidgetPicture(QWidget *widget, const QString &name)
    {
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        widget->grab().toImage().save(pictures + u'/' + name + u".png"_s, "PNG");
    }
};

// Standard error of the process goes to a file while it lives.
class TStandardErrorCatcher
{
public:
    explicit TStandardErrorCatcher(const QString &file)
        : m_file(file)
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        std::FILE *target = std::fopen(QFile::encodeName(file).constData(), "w");
        if (target != nullptr) {
            ::dup2(::fileno(target), STDERR_FILENO);
            std::fclose(target);
        }
    }
    ~TStandardErrorCatcher() { Restore(); }
    // Standard error back where it was; what was written meanwhile.
    QByteArray Restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString m_file;
    int m_saved = -1;
};

// What a message box that shows looks like: its text, and whether it fits
// the screen.
struct TBoxSeen {
    QString text;
    QSize size;
};

} // namespace

TEST_F(BadCatalogueJourney, DatabaseCutShort_SaysItIsDamagedInABoxThatFitsTheScreen)
{
    const QString data = Catalogue() + u"/Data/ZQData.mv.db"_s;
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(20 * 1024));
    }
    std::vector<TBoxSeen> boxes;
    TUserStandIn::TChoices choices;
    choices.beforeBox = [&](const QString &text) {
        QWidget *box = QApplication::activeModalWidget();
        boxes.push_back({ text, box ? box->frameGeometry().size() : QSize() });
        if (box != nullptr && boxes.size() == 1)
            SaveWidgetPicture(box, u"bad-catalogue-database"_s);
    };
    SetNonInteractive(false);
    TUserStandIn user(choices);
    TStandardErrorCatcher standardError(folder + u"/stderr.txt"_s);
    ASSERT_TRUE(StartAnswered());
    // without its database the program ends
    ASSERT_TRUE(WaitUntil([this] { return window->IsTerminating() || !window->isVisible(); }));
    EXPECT_FALSE(window->IsCatalogueOpen());
    const QByteArray written = standardError.Restore();

    ASSERT_FALSE(boxes.empty()) << "no message: " << user.Seen().join(u'\n').toStdString();
    const TBoxSeen &first = boxes.front();
    EXPECT_TRUE(first.text.contains(u"Die Datenbank des Katalogs ist beschädigt oder leer."_s))
        << first.text.toStdString();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(first.size.width(), screen.width());
    EXPECT_LE(first.size.height(), screen.height());
    // the missing tables are in the log, the Java exceptions with their
    // stack traces in the program's Java fail log, not on standard error
    EXPECT_FALSE(TProgramLog::Instance().LinesWith(u"(KATALOG)"_s).isEmpty());
    EXPECT_FALSE(written.contains("org.h2.")) << written.left(2000).toStdString();
    QFile failLog(JniFailLogFileName());
    ASSERT_TRUE(failLog.open(QIODevice::ReadOnly)) << JniFailLogFileName().toStdString();
    const QString logged = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(failLog.readAll().constData()), failLog.size() / 2);
    EXPECT_TRUE(logged.contains(u"this database is empty"_s));
    EXPECT_TRUE(logged.contains(u"at org.h2."_s)) << "the fail log holds no stack trace";
}

TEST_F(BadCatalogueJourney, DamagedProjectFile_SaysItCannotBeOpenedAndEnds)
{
    {
        // the project file cut off in the middle of its settings
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray head = file.read(400);
        ASSERT_TRUE(file.resize(0));
        file.seek(0);
        file.write(head);
    }
    SetNonInteractive(false);
    TUserStandIn user;
    EXPECT_FALSE(StartAnswered()) << "the program started on a damaged project file";
    const QStringList boxes = user.SeenWith(u"box: "_s);
    ASSERT_EQ(boxes.size(), 1) << user.Seen().join(u'\n').toStdString();
    EXPECT_EQ(boxes.first(), u"box: Could not open File "_s + project);
    // the program ends with its start-up error, its window never shown
    EXPECT_NE(window->ExitCode(), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->IsCatalogueOpen());
    EXPECT_FALSE(TProgramLog::Instance().LinesWith(u"Premature end of document"_s).isEmpty())
        << "the log does not say what is wrong with the file";
}

TEST_F(BadCatalogueJourney, MissingDrawing_IsSaidWhereItWouldShow_TheListStays)
{
    {
        // the first machine's drawing is named but its data is gone
        auto data = OpenH2Connection(
            BuildH2Url(u"jdbc:h2:split:"_s, Catalogue() + u"/Data/ZQData"_s, QString(), false),
            u"qk"_s, QString::fromUtf16(h2::DefaultUserPassword));
        data->ExecuteSQL(u"update pool set p_data = null where p_images in "
                         "(select i_images from images where i_tiffname = '310010')"_s);
    }
    StartProgram();
    auto *page = OpenPageOfKind<TMainPartsListPage>(*window, u"K"_s);
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe &list = *page->PartsList();
    ASSERT_TRUE(WaitUntil([&] { return list.RowCountOfList() > 0; }));
    Settle();
    QLabel *message = list.Frame()->DrawingMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible()) << "the drawing pane is silently empty";
    EXPECT_EQ(message->text(), u"Die Zeichnung Z310010-1 ist nicht vorhanden."_s);
    EXPECT_FALSE(TProgramLog::Instance().LinesWith(u"Z310010-1"_s).isEmpty());
    SavePicture(u"bad-catalogue-drawing"_s);

    // the next assembly has its drawing again: the message goes
    QTreeView *tree = page->Tree()->TreeView();
    const QModelIndex top = tree->model()->index(0, 0);
    tree->expand(top);
    Settle();
    const QModelIndex child = tree->model()->index(0, 0, top);
    ASSERT_TRUE(child.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(child).center());
    ASSERT_TRUE(WaitUntil([&] { return list.ModuleNumber != u"310010"_s; }));
    Settle();
    EXPECT_FALSE(message->isVisible());
}
