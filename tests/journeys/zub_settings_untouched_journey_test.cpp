// Settings looked at, not changed: the user opens every settings window, page
// and dialog of the program on the demo (the quotation system's settings with
// each of its pages, the language dialog, the price choice, the e-mail
// options, the price import's settings, the print layouts and the printer
// setup of the catalogue layout), leaves each once
// with OK and once with Abbrechen (a window without Abbrechen with its
// "Schließen" and with the window's close button) without touching anything.
// The catalogue's project file, the quotation project file and the user's
// settings are the same, byte for byte, as before; so they are after a switch
// of the interface language there and back (but for the languages chosen)
// and after a restart of the program. The quotes' prices stay those of the
// demo: 0.15 and 4.55 in euro, 0.16 and 5.00 in US dollar.
//
// Not settings windows, so not here: "Aktualisierung..." (starts an update),
// "Aktualisiere Benutzereinstellungen..." (takes the catalogue's user
// settings over, as it says), the print and export dialogs.

#include "zub_journey_helpers.h"
#include "zub_journey_places.h"
#include "zub_program_fixture.h"

#include "app/widgets/zub_language_select.h"
#include "exchange/widgets/zub_price_import_choice.h"
#include "exchange/widgets/zub_price_import_dialog.h"
#include "exchange/widgets/zub_price_import_wizard.h"
#include "catalogue/zub_dbs.h"
#include "controls/zub_param_list_box.h"
#include "orders/zub_order_fields.h"
#include "orders/zub_order_items.h"
#include "orders/zub_order_lists.h"
#include "print/editor/widgets/zub_print_layouts_form.h"
#include "print/editor/widgets/zub_print_object_properties.h"
#include "print/editor/widgets/zub_print_property_dlg_setup.h"
#include "print/widgets/zub_select_printer.h"
#include "print/zub_print_layout_objects.h"
#include "quotation/widgets/zub_pricing_config.h"
#include "quotation/widgets/zub_quotation_page.h"
#include "quotation/widgets/zub_quotation_settings.h"
#include "quotation/zub_order_prices.h"
#include "quotation/zub_quotation_database.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_task_dialog.h"
#include "ui/zub_interaction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTextDocumentFragment>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// How the user leaves a window.
enum class TLeave { Ok, Cancel };

const char *LeaveName(TLeave leave)
{
    return leave == TLeave::Ok ? "OK" : "Abbrechen";
}

// The stored files the user's settings live in.
struct TStoredFiles {
    QByteArray Project;
    QByteArray Quotation;
    QByteArray User;
};

QByteArray FileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where two texts first differ, with the lines that follow after, for a
// failure's message.
std::string FirstDifference(const QByteArray &before, const QByteArray &after)
{
    const QList<QByteArray> a = before.split('\n');
    const QList<QByteArray> b = after.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray left = i < a.size() ? a.at(i) : QByteArray("(none)");
        const QByteArray right = i < b.size() ? b.at(i) : QByteArray("(none)");
        if (left == right)
            continue;
        std::string text = "line " + std::to_string(i + 1) + ": before \""
            + left.trimmed().toStdString() + "\", after \"" + right.trimmed().toStdString()
            + "\"; after that:";
        for (qsizetype j = i + 1; j < std::min(b.size(), i + 12); ++j)
            text += ' ' + b.at(j).trimmed().toStdString();
        return text;
    }
    return "the same lines";
}

// A change of the stored files that is no fault: the lines it may add or
// change, and why.
struct TListedChange {
    QRegularExpression Lines;
    const char *Reason;
};

// The text without the lines of the listed changes.
QByteArray WithoutListed(const QByteArray &text, const QList<TListedChange> &listed)
{
    QList<QByteArray> kept;
    for (const QByteArray &line : text.split('\n')) {
        const QString readable = QString::fromUtf8(line).trimmed();
        if (std::none_of(listed.cbegin(), listed.cend(),
                [&](const TListedChange &change) { return change.Lines.match(readable).hasMatch(); }))
            kept.append(line);
    }
    return kept.join('\n');
}

// A button of the dialog by what it does: the program's own button panel, or
// a standard button box.
QAbstractButton *LeaveButton(QDialog &dialog, TLeave leave)
{
    for (TQKButtonPanel *panel : dialog.findChildren<TQKButtonPanel *>()) {
        QAbstractButton *button = panel->GetButton(leave == TLeave::Ok ? btOK : btAbbrechen);
        if (button != nullptr && button->isVisible())
            return button;
    }
    for (QDialogButtonBox *box : dialog.findChildren<QDialogButtonBox *>()) {
        QAbstractButton *button
            = box->button(leave == TLeave::Ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        if (button != nullptr && button->isVisible())
            return button;
    }
    return nullptr;
}

// Where the user's settings live: in the project file (the demo's project
// named on the command line, as scripts/run.sh starts it) or in their own
// file (the switch -USERCFG:).
struct TUserSettingsPlace {
    const char *Name;
    bool OwnFile;
};

class SettingsUntouchedJourney : public TProgramTest,
                                 public testing::WithParamInterface<TUserSettingsPlace>
{
protected:
    // The program started as the user starts it (the start picture clicked
    // away by itself); from then on the dialogs wait for the user.
    void Start()
    {
        StartProgram(GetParam().OwnFile ? QStringList { u"-USERCFG:"_s } : QStringList());
        if (HasFatalFailure())
            return;
        ASSERT_EQ(UserFile().isEmpty(), !GetParam().OwnFile) << UserFile().toStdString();
        SetNonInteractive(false);
    }

    void TearDown() override
    {
        SetNonInteractive(true);
        TProgramTest::TearDown();
    }

    QString QuotationFile() const
    {
        return QFileInfo(project).absolutePath() + u"/Angebote/Angebote.zqo"_s;
    }

    // The user's settings file; empty while the user's settings live in
    // the project file (a project named on the command line, as the demo is
    // started, runs without a user file of its own).
    QString UserFile() const { return window->Config()->GetUserFileName(); }

    TStoredFiles Stored() const
    {
        return { FileBytes(project), FileBytes(QuotationFile()),
            UserFile().isEmpty() ? QByteArray() : FileBytes(UserFile()) };
    }

    // The files are the same as before, byte for byte, but for the listed
    // changes.
    void ExpectUnchanged(const TStoredFiles &stored, const TStoredFiles &now,
        const QList<TListedChange> &listed = {}) const
    {
        const TStoredFiles before { WithoutListed(stored.Project, listed),
            WithoutListed(stored.Quotation, listed), WithoutListed(stored.User, listed) };
        const TStoredFiles after { WithoutListed(now.Project, listed),
            WithoutListed(now.Quotation, listed), WithoutListed(now.User, listed) };
        ASSERT_FALSE(before.Project.isEmpty());
        ASSERT_FALSE(before.Quotation.isEmpty());
        ASSERT_TRUE(UserFile().isEmpty() || !before.User.isEmpty()) << "no user settings file";
        EXPECT_TRUE(after.Project == before.Project)
            << "the project file changed, " << FirstDifference(before.Project, after.Project);
        EXPECT_TRUE(after.Quotation == before.Quotation)
            << "the quotation project file changed, "
            << FirstDifference(before.Quotation, after.Quotation);
        EXPECT_TRUE(after.User == before.User)
            << "the user settings changed, " << FirstDifference(before.User, after.User);
    }

    // The quotation page, shown by its button and connected to the demo's
    // quotation database.
    TFormQuotation *ConnectedQuotationPage()
    {
        auto *host = qobject_cast<TFormStdQuotation *>(window->OrderPage());
        if (host == nullptr)
            return nullptr;
        QTest::mouseClick(window->ButtonOrder(), Qt::LeftButton);
        Settle();
        TFormQuotation *page = host->Quotation();
        return WaitUntil([&] { return page->QuotationDbs()->IsConnected(); }) ? page : nullptr;
    }

    // A dialog of a menu entry: look sees it inside its loop, then the user
    // leaves it as told.
    template <class TDialog>
    void LeaveMenuDialog(const QString &entry, TLeave leave,
        const std::function<void(TDialog &)> &look = {})
    {
        bool shown = false;
        WhenModal<TDialog>([&](TDialog &dialog) {
            shown = true;
            Settle();
            if (look)
                look(dialog);
            QAbstractButton *button = LeaveButton(dialog, leave);
            if (button == nullptr) {
                ADD_FAILURE() << entry.toStdString() << " has no button " << LeaveName(leave);
                dialog.reject();
                return;
            }
            EXPECT_TRUE(button->isEnabled())
                << entry.toStdString() << ": " << LeaveName(leave) << " is disabled";
            QTest::mouseClick(button, Qt::LeftButton);
            if (dialog.isVisible()) {
                ADD_FAILURE() << entry.toStdString() << " stays open after " << LeaveName(leave);
                dialog.reject();
            }
        });
        ClickMenuEntry(*window, entry);
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        Settle();
        EXPECT_TRUE(shown) << "no dialog opened from " << entry.toStdString();
    }

    // The quotation settings: every page shown by its button, then the
    // window left by "Schließen" (OK) or by its close button (Abbrechen).
    void LeaveQuotationSettings(TLeave leave, QStringList *pages = nullptr)
    {
        // the quotation system's menu works while its page is shown
        ASSERT_NE(ConnectedQuotationPage(), nullptr);
        bool shown = false;
        WhenModal<TFormSettings>([&](TFormSettings &settings) {
            shown = true;
            for (const TFormSettings::TPageEntry &entry : settings.Pages()) {
                if (!entry.Button->isEnabled())
                    continue;
                QTest::mouseClick(entry.Button, Qt::LeftButton);
                Settle();
                if (pages != nullptr)
                    pages->append(entry.Button->text());
                // the price page's tabs, each looked at
                if (auto *prices = qobject_cast<TFormPricingConfig *>(entry.Page)) {
                    for (int tab = 0; tab < prices->PageControl->count(); ++tab) {
                        prices->PageControl->setCurrentIndex(tab);
                        Settle();
                    }
                    prices->PageControl->setCurrentIndex(0);
                }
            }
            if (leave == TLeave::Ok)
                QTest::mouseClick(settings.btnClose, Qt::LeftButton);
            else
                settings.close();
        });
        ClickMenuEntry(*window, u"MenuQuotationSettings"_s);
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        Settle();
        EXPECT_TRUE(shown) << "the quotation settings did not open";
        QTest::mouseClick(window->Pages().front()->ToolButton.data(), Qt::LeftButton);
        Settle();
    }

    // The price file dialog (left with Abbrechen: its other button loads the
    // file) and from it the price import's settings ("Importeinstellungen..."),
    // left with "Schließen" (OK) or its close button (Abbrechen).
    void LeavePriceImportSettings(TLeave leave)
    {
        bool shown = false;
        bool wizardShown = false;
        WhenModal<TFormPreisDlg>([&](TFormPreisDlg &dialog) {
            shown = true;
            WhenModal<TFormPreisExcelImport>([&](TFormPreisExcelImport &wizard) {
                wizardShown = true;
                Settle();
                // Abbrechen shows while an import runs; before, the window's
                // close button
                QAbstractButton *button
                    = wizard.ButtonPanel->GetButton(leave == TLeave::Ok ? btSchliessen : btEnde);
                if (leave == TLeave::Cancel && (button == nullptr || !button->isVisible())) {
                    wizard.close();
                    return;
                }
                if (button == nullptr || !button->isVisible()) {
                    ADD_FAILURE() << "the price import's settings have no " << LeaveName(leave);
                    wizard.close();
                    return;
                }
                QTest::mouseClick(button, Qt::LeftButton);
            });
            ASSERT_NE(dialog.BtnSetup, nullptr);
            QTest::mouseClick(dialog.BtnSetup, Qt::LeftButton);
            QTest::mouseClick(dialog.ButtonPanel->GetButton(btAbbrechen), Qt::LeftButton);
        });
        ClickMenuEntry(*window, u"mnu_ImportPreise"_s);
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        Settle();
        EXPECT_TRUE(shown) << "the price file dialog did not open";
        EXPECT_TRUE(wizardShown) << "the price import's settings did not open";
    }

    // The print layouts' window, opened from the options menu; null (with a
    // failure) when it did not show.
    TFormPrintLayouts *OpenPrintLayouts()
    {
        ClickMenuEntry(*window, u"mnu_PrintLayouts"_s);
        TFormPrintLayouts *layouts = nullptr;
        if (!WaitUntil([&] {
                layouts = window->findChild<TFormPrintLayouts *>();
                return layouts != nullptr && layouts->isVisible();
            })) {
            ADD_FAILURE() << "the print layouts did not open";
            return nullptr;
        }
        Settle();
        return layouts;
    }

    // The print layouts' window (not modal), left with "Schließen" (OK) or
    // with its close button (Abbrechen).
    void LeavePrintLayouts(TLeave leave)
    {
        TFormPrintLayouts *layouts = OpenPrintLayouts();
        ASSERT_NE(layouts, nullptr);
        const QPointer<TFormPrintLayouts> shown(layouts);
        if (leave == TLeave::Ok)
            QTest::mouseClick(layouts->ButtonPanel->GetButton(btSchliessen), Qt::LeftButton);
        else
            layouts->close();
        EXPECT_TRUE(WaitUntil([&] { return shown.isNull() || !shown->isVisible(); }))
            << "the print layouts stay open after " << LeaveName(leave);
        Settle();
    }

    // The printer setup of the demo's catalogue layout, from the print
    // layouts' window: the setup's node chosen in the tree, its value clicked
    // in the inspector; the dialog left with "Einstellungen" and OK in the
    // printer choice (OK) or with "Abbruch" (Abbrechen); then the window
    // closed with "Schließen".
    void LeavePrinterSetup(TLeave leave)
    {
        TFormPrintLayouts *layouts = OpenPrintLayouts();
        ASSERT_NE(layouts, nullptr);
        const QPointer<TFormPrintLayouts> layoutsWindow(layouts);
        QTreeWidget *tree = layouts->TreeNodes;
        QTreeWidgetItem *setupNode = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it && setupNode == nullptr; ++it) {
            if (dynamic_cast<TPrintDevSetup *>(TFormPrintLayouts::NodeOf(*it)))
                setupNode = *it;
        }
        ASSERT_NE(setupNode, nullptr) << "the demo's layouts hold no printer setup";
        tree->scrollToItem(setupNode);
        QTest::mouseClick(
            tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(setupNode).center());
        Settle();
        auto *inspector = qobject_cast<TFormPrintObjectProperties *>(layouts->PropertyForm());
        ASSERT_NE(inspector, nullptr);
        const int line = inspector->LineOfKey(u"Setup"_s);
        ASSERT_GE(line, 0);
        TQKMyHTMLListBox *list = inspector->ParameterList->ListBox();
        list->scrollToItem(list->item(line));
        const QRect link = list->FirstLinkRect(line);
        ASSERT_FALSE(link.isEmpty());
        bool shown = false;
        bool choiceShown = false;
        WhenModal<TFormPrintPropertyDlgSetup>([&](TFormPrintPropertyDlgSetup &dialog) {
            shown = true;
            Settle();
            if (leave == TLeave::Cancel) {
                QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
                return;
            }
            WhenModal<TFormQKPrinterSetupFileDlg>([&](TFormQKPrinterSetupFileDlg &choice) {
                choiceShown = true;
                Settle();
                auto *box = choice.findChild<QDialogButtonBox *>();
                ASSERT_NE(box, nullptr);
                QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
            QTest::mouseClick(dialog.Btn_Setup, Qt::LeftButton);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the printer setup stays open after OK";
                dialog.reject();
            }
        });
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, link.center());
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        Settle();
        EXPECT_TRUE(shown) << "the printer setup did not open";
        EXPECT_EQ(choiceShown, leave == TLeave::Ok) << "the printer choice";
        if (layoutsWindow.isNull())
            return;
        // nothing was changed: closing asks nothing
        WhenModal<TQKCustomTaskDialog>([&](TQKCustomTaskDialog &box) {
            QStringList texts;
            for (const QLabel *label : box.findChildren<QLabel *>())
                texts << QTextDocumentFragment::fromHtml(label->text()).toPlainText();
            ADD_FAILURE() << "closing the untouched layouts asks: "
                          << texts.join(u' ').simplified().toStdString();
            box.reject();
        });
        QTest::mouseClick(layouts->ButtonPanel->GetButton(btSchliessen), Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] {
            return layoutsWindow.isNull() || !layoutsWindow->isVisible();
        })) << "the print layouts stay open";
        Settle();
    }

    // The language dialog: the interface language chosen, then OK.
    void SwitchLanguage(const QString &language)
    {
        LeaveMenuDialog<TFormStdSpracheSelect>(
            u"Sprache1"_s, TLeave::Ok, [&](TFormStdSpracheSelect &dialog) {
                TLanguageCombo *combo = dialog.InterfacePicker->cbxSprache;
                combo->setFocus();
                for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Up }) {
                    for (int i = 0; i < combo->count() && combo->ActSprache() != language; ++i)
                        QTest::keyClick(combo, key);
                }
            });
        ASSERT_EQ(GetLanguage(), language);
    }

    // The two parts' quote prices as the quotation system computes them from
    // the stored settings, in the quote's currency: the dealer's country and
    // currency given (empty: the dealer's default).
    QStringList QuotePrices(const QString &country, const QString &currency)
    {
        TOrderZubConfig quotation;
        if (!quotation.OpenConfigFile(QuotationFile(), true))
            return { u"no quotation project"_s };
        quotation.SetCatalogueConfig(window->Config());
        auto *catalogue = dynamic_cast<TZubDbs *>(window->Dbs());
        if (catalogue == nullptr)
            return { u"no catalogue database"_s };
        TOrder order;
        order.SetUseLkz(country);
        order.SetUseWkz(currency);
        for (const QString &listed : { u"0.15"_s, u"4.55"_s }) {
            TZubRecords rows;
            catalogue->ReadRecords(rows, u"PREISE"_s, { listed, u"EUR"_s, u"DE"_s },
                { u"P_PREIS"_s, u"P_WKZ"_s, u"P_IDKEY"_s });
            if (rows.Count() != 1)
                return { u"no part listed at "_s + listed };
            auto item = std::make_unique<TBasketItem>();
            item->SetItemKind(BasketItemKind::Mechanik);
            item->SetMatNr(rows.GetRecord(0)->Value(u"P_MATNR"_s));
            item->SetMVer(rows.GetRecord(0)->Value(u"P_MVER"_s));
            item->SetInQuote(true);
            order.Items.Add(std::move(item));
        }
        TOrderFormLogic logic(*window->Config(), quotation, *catalogue);
        logic.InitOrderCurrencies(order);
        logic.CalcItemPrices(QuoteSection.toString(), order, 1);
        QStringList prices;
        for (int i = 0; i < order.Items.Count(); ++i)
            prices.append(order.Items.GetItem(i)->QuoteCalc.ItemPrice().ToFixedText(2));
        return prices;
    }

    void ExpectDemoPrices()
    {
        EXPECT_EQ(QuotePrices({}, {}), (QStringList { u"0.15"_s, u"4.55"_s }));
        EXPECT_EQ(QuotePrices(u"US"_s, u"USD"_s), (QStringList { u"0.16"_s, u"5.00"_s }));
    }

    // The prices the catalogue page's parts list shows, row by row (its
    // column "Preis", in English "Price"); none when it shows no prices.
    QStringList ShownPrices()
    {
        QTest::mouseClick(window->Pages().front()->ToolButton.data(), Qt::LeftButton);
        Settle();
        TMainPartsListPage *page = FirstPartsListPage(*window);
        if (page == nullptr || page->PartsList() == nullptr)
            return {};
        TFormStdStueckListe *list = page->PartsList();
        if (!WaitUntil([&] { return list->Frame()->RowCount() > 0; }))
            return {};
        QAbstractItemModel *model = list->Frame()->GridListe()->model();
        int column = -1;
        for (int c = 0; c < model->columnCount() && column < 0; ++c) {
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            if (title.startsWith(u"Preis"_s) || title.startsWith(u"Price"_s))
                column = c;
        }
        QStringList prices;
        for (int r = 0; column >= 0 && r < model->rowCount(); ++r) {
            const QString text
                = QTextDocumentFragment::fromHtml(model->index(r, column).data().toString())
                      .toPlainText()
                      .trimmed();
            if (!text.isEmpty())
                prices.append(text);
        }
        return prices;
    }

    // The languages the user chose are kept as chosen, for the next start:
    // after the way back, the languages the program started in without them.
    static QList<TListedChange> LanguagesChosen()
    {
        return { { QRegularExpression(
                       u"^<(ViewerSprache|DataBaseSprache|DokuSprache)>sDE</\\1>$"_s),
            "the languages the user chose, kept for the next start" } };
    }

    void Restart()
    {
        SetNonInteractive(true);
        window->close();
        window.reset();
        SetMainForm(nullptr);
        Start();
    }
};

// Every settings window, page and dialog, left untouched with OK and with
// Abbrechen.
TEST_P(SettingsUntouchedJourney, EverySettingsWindowLeftUntouched_StoresNothing)
{
    Start();
    ASSERT_NE(ConnectedQuotationPage(), nullptr) << "the demo's quotation database does not connect";
    QTest::mouseClick(window->Pages().front()->ToolButton.data(), Qt::LeftButton);
    Settle();
    ExpectDemoPrices();

    for (const TLeave leave : { TLeave::Ok, TLeave::Cancel }) {
        SCOPED_TRACE(LeaveName(leave));
        {
            SCOPED_TRACE("quotation settings");
            const TStoredFiles before = Stored();
            QStringList pages;
            LeaveQuotationSettings(leave, &pages);
            EXPECT_EQ(pages.size(), 9) << pages.join(u", "_s).toStdString();
            ExpectUnchanged(before, Stored());
        }
        for (const QString &entry :
            { u"Sprache1"_s, u"mnu_SelectPreise"_s, u"EmailOptionen1"_s }) {
            SCOPED_TRACE(entry.toStdString());
            const TStoredFiles before = Stored();
            if (entry == u"Sprache1"_s)
                LeaveMenuDialog<TFormStdSpracheSelect>(entry, leave);
            else if (entry == u"mnu_SelectPreise"_s)
                LeaveMenuDialog<TFormSelectPreise>(entry, leave);
            else
                LeaveMenuDialog<QDialog>(entry, leave);
            ExpectUnchanged(before, Stored());
        }
        {
            SCOPED_TRACE("price import settings");
            const TStoredFiles before = Stored();
            LeavePriceImportSettings(leave);
            ExpectUnchanged(before, Stored());
        }
        {
            SCOPED_TRACE("print layouts");
            const TStoredFiles before = Stored();
            LeavePrintLayouts(leave);
            ExpectUnchanged(before, Stored());
        }
        {
            SCOPED_TRACE("printer setup");
            const TStoredFiles before = Stored();
            LeavePrinterSetup(leave);
            ExpectUnchanged(before, Stored());
        }
    }
    ExpectDemoPrices();
    SavePicture(u"settings-untouched"_s);
}

// "Anzeige von Preisen" offers the demo's prices, in either interface
// language: its country DE in euro for every language, chosen as stored; OK
// works and changes nothing.
TEST_P(SettingsUntouchedJourney, PriceChoice_ListsTheDemosPrices)
{
    Start();
    const auto rows = [](QTableWidget &grid) {
        QStringList texts;
        for (int row = 0; row < grid.rowCount(); ++row)
            texts.append(grid.item(row, 0)->text() + u'/' + grid.item(row, 1)->text() + u'/'
                + grid.item(row, 2)->text());
        return texts;
    };
    const TStoredFiles before = Stored();
    for (const QString &language : { u"DE"_s, u"EN"_s }) {
        SCOPED_TRACE(language.toStdString());
        if (language != GetLanguage())
            SwitchLanguage(language);
        QStringList offered;
        int chosen = -1;
        bool all = false;
        LeaveMenuDialog<TFormSelectPreise>(u"mnu_SelectPreise"_s, TLeave::Ok,
            [&](TFormSelectPreise &dialog) {
                offered = rows(*dialog.Grid1);
                chosen = dialog.RowChosen ? dialog.ClickedRow : -1;
                all = dialog.rbAll->isChecked();
                SaveWindowPicture(dialog, u"settings-price-choice-"_s + language.toLower());
            });
        EXPECT_EQ(offered, QStringList { (language == u"DE"_s ? u"Alle"_s : u"All"_s) + u"/DE/EUR"_s });
        EXPECT_EQ(chosen, 0);
        EXPECT_TRUE(all);
        EXPECT_EQ(window->Config()->ReadString(u"USER\\Preis\\aktlkz"_s, QString()), u"DE"_s);
        EXPECT_EQ(window->Config()->GetCurrency(), u"EUR"_s);
    }
    SwitchLanguage(u"DE"_s);
    ExpectUnchanged(before, Stored(), LanguagesChosen());
}

// The interface language switched to English and back, then a restart: the
// stored files are as they were, the quotes' prices too.
TEST_P(SettingsUntouchedJourney, LanguageThereAndBack_AndRestart_StoreNothing)
{
    Start();
    ASSERT_NE(ConnectedQuotationPage(), nullptr);
    QTest::mouseClick(window->Pages().front()->ToolButton.data(), Qt::LeftButton);
    Settle();
    const TStoredFiles before = Stored();
    const QList<TListedChange> language = LanguagesChosen();
    const QStringList prices = ShownPrices();
    ASSERT_FALSE(prices.isEmpty()) << "the parts list shows no prices";
    SwitchLanguage(u"EN"_s);
    EXPECT_EQ(ShownPrices().size(), prices.size()) << "prices blank in English";
    SwitchLanguage(u"DE"_s);
    EXPECT_EQ(ShownPrices(), prices);
    ExpectUnchanged(before, Stored(), language);
    ExpectDemoPrices();

    // the quotation settings' pages visited in English leave the prices too
    SwitchLanguage(u"EN"_s);
    LeaveQuotationSettings(TLeave::Ok);
    SwitchLanguage(u"DE"_s);
    ExpectUnchanged(before, Stored(), language);

    // a restart: what the program stored at the first start stays so
    const TStoredFiles beforeRestart = Stored();
    Restart();
    ASSERT_NE(ConnectedQuotationPage(), nullptr);
    ExpectUnchanged(beforeRestart, Stored());
    ExpectDemoPrices();
    EXPECT_EQ(ShownPrices(), prices);
    SavePicture(u"settings-language-restart"_s);
}

INSTANTIATE_TEST_SUITE_P(UserSettings, SettingsUntouchedJourney,
    testing::Values(TUserSettingsPlace { "InTheProjectFile", false },
        TUserSettingsPlace { "InTheirOwnFile", true }),
    [](const testing::TestParamInfo<TUserSettingsPlace> &row) {
        return std::string(row.param.Name);
    });

} // namespace
