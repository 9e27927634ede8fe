#include "app/widgets/zub_program_entry.h"

#include "app/app_logging.h"
#include "app/widgets/zub_api_host_services.h"
#include "app/widgets/zub_cd_watch.h"
#include "app/widgets/zub_main_selection.h"
#include "app/widgets/zub_main_window.h"
#include "ui/widgets/zub_qkform.h"
#include "config/zub_config.h"
#include "ui/widgets/zub_form.h"
#include "app/widgets/zub_about_box.h"
#include "app/widgets/zub_link_pages.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/widgets/zub_parts_list_page.h"
#include "app/widgets/zub_related_info_window.h"
#include "app/widgets/zub_start_bild.h"
#include "app/widgets/zub_system_info_form.h"
#include "app/widgets/zub_update_manager_services.h"
#include "app/zub_catalog_structure.h"
#include "app/zub_link_commands.h"
#include "app/zub_local_folder_step.h"
#include "app/zub_program_names.h"
#include "authoring/widgets/zub_authoring_services.h"
#include "config/widgets/zub_config_services.h"
#include "controls/zub_controls_services.h"
#include "database/widgets/zub_database_services.h"
#include "database/java/zub_java_class_archive.h"
#include "database/java/zub_java_runtime.h"
#include "database/zub_local_database.h"
#include "documents/widgets/zub_documents_services.h"
#include "documents/widgets/zub_doku_view_modules.h"
#include "documents/widgets/zub_doku_view_parts.h"
#include "documents/zub_doku_link_target.h"
#include "documents/zub_doku_position.h"
#include "documents/zub_pdf_komm.h"
#include "app/widgets/zub_exchange_services.h"
#include "exchange/widgets/zub_price_import_dialog.h"
#include "exchange/widgets/zub_price_import_wizard.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/system/zub_crash_log.h"
#include "foundation/system/zub_personal_dir.h"
#include "foundation/system/zub_process_memory.h"
#include "foundation/system/zub_service_mode.h"
#include "foundation/system/zub_single_instance.h"
#include "foundation/system/zub_system_folders.h"
#include "orders/widgets/zub_email_dialogs.h"
#include "orders/widgets/zub_orders_services.h"
#include "orders/widgets/zub_std_bestell.h"
#include "partslist/widgets/zub_select_baugruppe.h"
#include "app/widgets/zub_related_info_services.h"
#include "print/editor/widgets/zub_print_editor_services.h"
#include "print/editor/widgets/zub_print_layouts_form.h"
#include "print/runs/widgets/zub_parts_list_print_run.h"
#include "print/widgets/zub_print_services.h"
#include "quotation/widgets/zub_order_print_services.h"
#include "quotation/widgets/zub_quotation_page.h"
#include "schematics/widgets/zub_schematics_services.h"
#include "schematics/zub_edocu_mechanik_links.h"
#include "search/widgets/zub_create_search_index.h"
#include "search/widgets/zub_search_form_services.h"
#include "search/widgets/zub_search_services.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "search/zub_docu_search.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_ui_services.h"
#include "ui/widgets/zub_window_places.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "update/widgets/zub_update_services.h"
#include "update/zub_update_importer.h"
#include "viewers/widgets/zub_viewers_services.h"
#include "viewers/zub_image_worker_client.h"

#include <QApplication>
#include <QDBusConnection>
#include <QStandardPaths>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// An exception nobody caught, after the crash log has it: the program's own
// exceptions and all others alike in the error box with their message.
void ShowUnhandledException(const std::exception_ptr &exception, const QString &message, bool)
{
    QString details;
    try {
        if (exception)
            std::rethrow_exception(exception);
    } catch (const std::exception &e) {
        details = GetExceptionDetails(e);
    } catch (...) {
    }
    ShowErrorWithDetails(message, details);
}

QStringList ArgumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

namespace
{

// The standard order window as the main window's order page, answering the
// link command and the plug-ins' page actions.
class TStandardOrderPage : public TFormStdBestell, public IZubOrderLinkPage
{
public:
    using TFormStdBestell::TFormStdBestell;
    bool ShowOrder(int orderNumber, bool testOnly) override
    {
        return TFormStdBestell::ShowOrder(orderNumber, testOnly);
    }
    void InitPage() override { TFormStdBestell::InitPage(); }
};

// What the application folder registers: the start dialogue, the main
// window's pages, and the wiring between the feature folders through the
// main window's link commands.
namespace
{

// The configuration of the open catalogue's main window, null before its
// project file is mounted.
TZubConfig *MainWindowConfig()
{
    auto *main = qobject_cast<TZubForm *>(GetMainForm());
    TZubConfig *config = main != nullptr ? main->GetConfig() : nullptr;
    return config != nullptr && config->HasConfigFile() ? config : nullptr;
}

} // namespace

void RegisterAppServices()
{
    RegisterStartDialog();
    // the start-up: the start picture while the catalogue opens, the watch of
    // the catalogue's medium, and the prices brought over into the user's
    // copy of the local database when the catalogue's are newer
    MainWindowFactories().startPicture = [](TZubConfig *config) -> std::unique_ptr<QWidget> {
        return std::make_unique<TZubStartBild>(nullptr, config);
    };
    MainWindowFactories().cdWatch = &CreateCdWatch;
    // F1 in a dialog opens the catalogue's help, as Hilfe > Inhalt does,
    // with the dialog's help context kept by the main window
    SetContextHelpHandler([](QWidget *, int context) {
        if (auto *main = qobject_cast<TMainWindow *>(GetMainForm())) {
            main->SetHelpContext(context);
            main->ShowHelpContents();
        }
    });
    // the windows open over their owners and where the user left them; the
    // places are the user's, kept in the user's own settings
    InstallWindowPlaces({
        [](const QString &key) {
            TZubConfig *config = MainWindowConfig();
            if (config == nullptr)
                return QByteArray();
            return QByteArray::fromBase64(
                config->ReadString(u"USER\\WindowPlaces\\"_s + key, QString()).toLatin1());
        },
        [](const QString &key, const QByteArray &geometry) {
            if (TZubConfig *config = MainWindowConfig())
                config->WriteString(u"USER\\WindowPlaces\\"_s + key,
                    QString::fromLatin1(geometry.toBase64()));
        },
    });
    // the About box of the help menu and of the program's end
    MainWindowFactories().aboutBox = [](QWidget *owner, TZubConfig *config, bool closeByTimer) {
        if (IsNonInteractive())
            qCInfo(lcApp) << "the About box is not shown: nobody can see it";
        else
            ShowAboutBox(owner, config, closeByTimer);
    };
    TZubLocalDatabaseFiles::SetPriceUpdater(
        [](TZubConfig &config, const QString &source, const QString &target) {
            UpdateLocalPrices(nullptr, config, source, target);
        });
    // what plug-ins reach through the API library: the owner form's
    // configuration, database, display object, languages and order page
    RegisterPluginHostServices();
    // the schematics open parts-list entries through the "E" link command,
    // the documentation asks the catalogue structure for its roots
    SetEDocuPartsListLinker(&LinkToPartsListEntry);
    SetConfiguredStructRootsService([](TZubConfig &config) { return HasStructureRoots(config); });
    // documents open linked documents through the "D2" link command; the
    // PDF view's "zublink?" links become link commands
    SetDokuLinkSender(&SendLinkCommand);
    SetDokuLinkParameterParser(&ParseLinkParameters);
    // the main window's pages that exist, and its related-information window
    RegisterCatalogPages();
    RegisterRelatedInfoWindow();
    // (the parts list's print run is the print folder's, its export the
    // exchange folder's)
    // the search forms choose their root in the assembly picker and ask the
    // main window whether a catalogue page can show a hit's assembly (the
    // parts-list entry command: the material command would look the
    // assembly number up among the materials and drop every hit whose
    // assembly is no material)
    SetAssemblyPickerService(&SelectAssembly);
    SetAssemblyLinkCheckService([](const QString &assembly, const QString &version) {
        return LinkToPartsListEntry(true, assembly, version, QString(), QString());
    });
    // the documentation search: only entries the main window can show are hits
    TZubDocuSearch::SetChapterEntryCheck([](const QString &language, const QString &node,
                                             const QString &version, const QString &lfdNr) {
        return LinkToChapterEntry(true, language, node, version, lfdNr);
    });
    // the search page with its five searches and the quick search bar
    MainWindowFactories().searchPage = [](QWidget *owner) { return CreateStdSearchPage(owner); };
    MainWindowFactories().priceDialog
        = [](QWidget *owner) -> QWidget * { return new TFormPreisDlg(owner); };
    // the price file of a price update package, imported unattended
    SetPriceUpdateImport(
        [](const QString &priceFile, const QString &logFile, bool keepOldPrices, bool fillPrices) {
            int errors = 0;
            int warnings = 0;
            // the main window answers the configuration and the database; the
            // vendor's file is read with the catalogue's own layout, never with
            // the one the user made for a supplier's files
            return RunPriceImport(GetMainForm(), TPriceImportLayout::Catalogue, priceFile, logFile,
                true, false, keepOldPrices, fillPrices, errors, warnings);
        });
    // the standard order window: order lists, header, basket and addresses
    MainWindowFactories().standardOrderPage
        = [](QWidget *owner) -> TFormBestell * { return new TStandardOrderPage(owner); };
    // the quotation system's page, when the catalogue configures it
    MainWindowFactories().quotationPage
        = [](QWidget *owner) -> TFormBestell * { return new TFormStdQuotation(owner); };
    // the system information's "build search index" link opens the wizard
    SetCreateSearchIndexHandler([](QWidget *owner, int mode) {
        ShowCreateSearchIndexDialog(owner, mode != 0);
    });
    // the print layouts' window of the options menu
    MainWindowFactories().printLayouts = [](QWidget *owner) {
        auto *form = dynamic_cast<TZubForm *>(owner);
        TZubConfig *config = form ? form->GetConfig() : nullptr;
        if (config)
            TFormPrintLayouts::ShowPrintLayouts(owner, *config);
    };
    // the e-mail settings of the options menu, in the user's settings where
    // the order window's e-mail reads them
    MainWindowFactories().emailSettings = [](QWidget *owner) {
        auto *form = dynamic_cast<TZubForm *>(owner);
        if (TZubConfig *config = form ? form->GetConfig() : nullptr)
            ShowEmailSettings(owner, *config);
    };
    // the update managers, the update reminder and the update report window
    RegisterUpdateManagerServices();
}

} // namespace

void RegisterProgramServices()
{
    // the program's version, as the About box and the system report tell it
    QCoreApplication::setApplicationVersion(QStringLiteral(ZUB_PROGRAM_VERSION));
    // floor by floor, lowest first
    RegisterUiServices();
    RegisterConfigServices();
    RegisterDatabaseServices();
    RegisterControlsServices();
    RegisterViewersServices();
    RegisterAuthoringServices();
    RegisterExchangeServices();
    RegisterDocumentsServices();
    RegisterSchematicsServices();
    RegisterSearchServices();
    RegisterRelatedInfoServices();
    RegisterPrintServices();
    RegisterPrintRunServices();
    RegisterPrintEditorServices();
    RegisterOrdersServices();
    RegisterQuotationServices();
    RegisterUpdateServices();
    RegisterAppServices();
}

namespace
{

// The service: the main window is made but never shown; the service
// manager's stop request ends the loop.
int RunService(TQKService &service, const QStringList &arguments)
{
    const TServiceStart start = DecideServiceStart(arguments,
        MakeServiceName(QStringView(kServiceName).toString()),
        QProcessEnvironment::systemEnvironment());
    // Writing or removing the unit file needs no catalogue.
    if (start == TServiceStart::Install || start == TServiceStart::Uninstall)
        return service.Run();

    TZubStartContext context = TZubStartContext::FromProcess();
    context.serviceMode = true;
    auto window = std::make_unique<TMainWindow>(context);
    SetMainForm(window.get());
    if (!window->Start())
        return window->ExitCode();
    // the database closes before the machine sleeps
    window->WatchPowerEvents(QDBusConnection::systemBus());
    const int exitCode = service.Run();
    window.reset();
    return exitCode;
}

} // namespace

int RunZubViewer(int &argc, char **argv)
{
    // before any thread exists: the allocator's arenas are made per thread
    ConfigureProcessAllocator();
    const QStringList arguments = ArgumentsOf(argc, argv);

    // 1. the service test (before the application exists: the service runs
    // offscreen)
    const bool serviceMode = InitServiceMode(QStringView(kServiceName).toString(),
        QStringView(kServiceDisplayName).toString(), arguments);
    // the document views loaded when first needed, after the application
    // exists, ask for what they need of it now
    PrepareDokuViewModules();
    // every exception an event handler lets through reaches the crash log
    TCrashLoggingApplication<QApplication> application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    // The crash log: the fatal signals are taken now, before anything creates
    // the Java VM, which then keeps this handler and passes on every signal
    // it does not handle itself. Exception tracking records where each
    // exception was raised; the handler writes and shows what nobody caught.
    InstallCrashSignalHandlers();
    TExceptionHandler exceptionHandler;
    exceptionHandler.SetShowHook(&ShowUnhandledException);
    try {
        RegisterProgramServices();
        if (serviceMode) {
            SetNonInteractive(true);
            TQKService *service = GetQKService();
            if (service == nullptr)
                return ecStartupError;
            return RunService(*service, arguments);
        }

        // 2. the user configuration switch
        SetPersonalDirOverride(UserConfigSwitchValue(arguments));
        // the crash log of a fatal signal moves with the personal folder
        InstallCrashSignalHandlers();

        // 3. the write test of the personal folder
        const QString personal = GetPersonalDir(GetMyDocumentsDir(), false);
        if (!IsDirectoryWritable(personal)) {
            const QString message = PathNotWritableMessage(personal);
            qCWarning(lcApp).noquote() << message;
            TaskMessageBoxCaptions(nullptr, QStringView(kWriteTestCaption).toString(), {}, mbOK,
                TMsgDlgButtons { mbOK }, mtError, message);
            return ecPersonalFolderNotWritable;
        }

        // the Java classes of earlier sessions, mapped from the cache
        UseJavaClassArchive(
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/java"_s);

        // 4., 5. the single-instance rule: hand over to a running instance
        PrepareSingleInstance(QStringView(kInstancePrefix).toString(), arguments);
        const TSingleInstanceNames names = SingleInstanceNames();
        if (ForwardToRunningInstance(names,
                { QStringView(kLinkSwitch).toString(), QStringView(kChapterLinkSwitch).toString() },
                false, arguments)) {
            qCInfo(lcApp) << "the command line was handed to the running instance";
            return ecOk;
        }

        // 6. the instance lock, and the answer to second starts
        TSingleInstanceServer instanceServer;
        instanceServer.Start(names);
        if (instanceServer.IsAnswering())
            qCInfo(lcApp) << "this instance answers second starts";

        // 7. the application and the main window
        SetApplicationTitle(QStringView(kStartApplicationTitle).toString());
        auto window = std::make_unique<TMainWindow>(TZubStartContext::FromProcess());
        SetMainForm(window.get());
        window->AttachInstanceServer(&instanceServer);
        if (!window->Start())
            return window->ExitCode();
        TranslateComponent(&application);
        window->WatchPowerEvents(QDBusConnection::systemBus());
        // a PDF reader's plug-in reaches the viewer through its channel; the
        // lines of its link commands become the command's fields
        QObject::connect(GetAcrobatApp(), &TQKAcrobatApp::OnZubLinkCommando, window.get(),
            [](const QString &commando) { SendLinkCommand(false, commando.split(u"\r\n"_s)); });
        window->show();
        const int exitCode = QApplication::exec();
        window.reset();
        // the image worker ends with the program
        FreeImageWorkerForm();

        // 8. the instance lock is released with the server
        instanceServer.Stop();
        // the classes this session loaded become the next start's archive
        WriteJavaClassArchive(GetJavaExePath());
        return exitCode;
    } catch (const std::exception &e) {
        qCCritical(lcApp).noquote() << "the program ended on an error:" << GetExceptionMessage(e);
        HandleUnhandledException(std::current_exception());
        return ecStartupError;
    } catch (...) {
        qCCritical(lcApp) << "the program ended on an unknown error";
        HandleUnhandledException(std::current_exception());
        return ecStartupError;
    }
}
