// A catalogue the user cannot write (a CD, a network share, an installed
// package): its files are marked read-only before the program starts. The
// user orders a part into a new basket on the quotation page as on a
// catalogue of their own; the quotation database the user writes is their
// copy in their data folder, made from the one that came with the
// catalogue, and the catalogue's files stay as they were. A second start
// meets the same basket.

#include "zub_order_journey_helpers.h"

#include "app/widgets/zub_main_window.h"
#include "config/zub_config.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "quotation/widgets/zub_order_items_form.h"
#include "quotation/widgets/zub_quotation_page.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/widgets/zub_task_dialog_form.h"
#include "ui/zub_interaction.h"

#include <QCommandLinkButton>
#include <QCryptographicHash>
#include <QDirIterator>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// The files the database engine keeps beside an open database while the
// program runs; they come and go with each start.
bool IsEngineRunFile(const QString &name)
{
    return name.endsWith(u".h2lck"_s) || name.endsWith(u".lock.db"_s)
        || name.endsWith(u".trace.db"_s);
}

// Every file of the folder with the hash of its content, one line each.
QStringList FolderSums(const QString &root)
{
    QStringList sums;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (IsEngineRunFile(it.fileName()))
            continue;
        QFile file(path);
        QByteArray sum = "unreadable";
        if (file.open(QIODevice::ReadOnly)) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&file);
            sum = hash.result().toHex();
        }
        sums += QDir(root).relativeFilePath(path) + u' ' + QString::fromLatin1(sum);
    }
    sums.sort();
    return sums;
}

// Read-only for everyone: files and folders lose their write permissions
// (back with writable = true, so the test's folder can be removed).
void MarkTree(const QString &root, bool writable)
{
    const QFileDevice::Permissions write
        = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
        | QFileDevice::WriteOther;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    QStringList paths { root };
    while (it.hasNext())
        paths += it.next();
    for (const QString &path : std::as_const(paths)) {
        const QFileDevice::Permissions now = QFile::permissions(path);
        QFile::setPermissions(path, writable ? now | QFileDevice::WriteOwner : now & ~write);
    }
}

class ReadOnlyCatalogueJourney : public TOrderingJourney
{
protected:
    void TearDown() override
    {
        TOrderingJourney::TearDown();
        ResetInteractionMode();
        MarkTree(CatalogueFolder(), true);
    }

    QString CatalogueFolder() const { return QFileInfo(project).absolutePath(); }

    TFormQuotation *ConnectedPage()
    {
        auto *host = qobject_cast<TFormStdQuotation *>(window->OrderPage());
        if (host == nullptr)
            return nullptr;
        TFormQuotation *page = host->Quotation();
        return WaitUntil([&] { return page->QuotationDbs()->IsConnected(); }) ? page : nullptr;
    }
};

} // namespace

TEST_F(ReadOnlyCatalogueJourney, BasketMadeInTheUsersOwnQuotationDatabase_CatalogueUntouched)
{
    const QString catalogue = CatalogueFolder();
    MarkTree(catalogue, false);
    const QStringList before = FolderSums(catalogue);
    ASSERT_FALSE(before.isEmpty());

    StartProgram();
    ASSERT_TRUE(window->Config()->CdStart) << "the read-only catalogue is not taken as one";
    TFormQuotation *page = ConnectedPage();
    ASSERT_NE(page, nullptr) << "the quotation database does not connect";
    SetNonInteractive(false);
    const QString userFolder = window->Config()->GetUserPath();
    const QString ownProject = userFolder + u"/Angebote/Angebote.zqo"_s;
    EXPECT_TRUE(QFileInfo(ownProject).isFile()) << "no copy in " << userFolder.toStdString();
    EXPECT_TRUE(QFileInfo(userFolder + u"/Angebote/Data/ZQData.mv.db"_s).isFile());

    TOrderPlace place;
    ASSERT_TRUE(FindPlace(place));
    TFormStdStueckListe *list = OpenPlace(place);
    ASSERT_NE(list, nullptr);
    const int good = list->FindRowByLfdNr(place.Orderable);
    // "Neuen Warenkorb anlegen", then the quantity as it is
    WhenModal<TQKCustomTaskDialog>([](TQKCustomTaskDialog &box) {
        const QList<QCommandLinkButton *> links = box.findChildren<QCommandLinkButton *>();
        ASSERT_EQ(links.size(), 2);
        QTest::mouseClick(links[0], Qt::LeftButton);
    });
    WhenModal<TFormStdDlgMengeNeu>(
        [](TFormStdDlgMengeNeu &dialog) { QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton); });
    ClickRow(list, good, u"ImgShopBasket"_s);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabOrder; }));
    ASSERT_TRUE(WaitUntil([&] {
        return page->QuotationDbs()->GetRecordCount(u"ORDERITEM"_s) == 1
            && page->Items->GridBestelliste->RowCount() == 1;
    })) << "the basket line is not there";
    Settle();
    SavePicture(u"read_only_catalogue_basket"_s);

    window->close();
    window.reset();
    SetMainForm(nullptr);
    EXPECT_EQ(FolderSums(catalogue), before) << "the program wrote into the catalogue";

    // the same user's next start meets the same basket
    ResetInteractionMode();
    StartProgram();
    page = ConnectedPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->QuotationDbs()->GetRecordCount(u"ORDERITEM"_s), 1);
}
