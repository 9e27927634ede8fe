#include "app/widgets/zub_main_window.h"

#include "app/app_logging.h"

#include "config/zub_config.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TMainWindow::TMainWindow(const TZubStartContext &context, QWidget *owner)
    : TZubViewerMainForm(context, owner)
{
    setObjectName(u"MainWindow"_s);
}

TMainWindow::~TMainWindow() = default;

bool TMainWindow::InitMainWindow(bool withStartDialog)
{
    Q_UNUSED(withStartDialog);
    Trace(u"Main..."_s);
    Trace(u"Open config file (2)"_s);
    Trace(u"-Init Plug-ins"_s);
    InitPlugins();
    Trace(u"-Main window"_s);
    if (m_status == nullptr) {
        auto *layout = new QVBoxLayout(this);
        m_status = new QLabel(this);
        m_status->setObjectName(u"StatusText"_s);
        layout->addWidget(m_status);
    }
    resize(ScaleValue(800), ScaleValue(600));
    return true;
}

void TMainWindow::SettingsChanged()
{
    TZubViewerMainForm::SettingsChanged();
    const QString title = Config() ? Config()->GetCatalogIdentifier(false) : QString();
    setWindowTitle(title.isEmpty() ? u"ZUB"_s : title);
    if (m_status != nullptr)
        m_status->setText(ProjectFile());
}

bool TMainWindow::DoAfterOpen(bool withDisplayMode)
{
    Q_UNUSED(withDisplayMode);
    Trace(u"After open"_s);
    CloseStartScreen();
    m_afterOpenDone = true;
    Q_EMIT StartFinished();
    return true;
}

void TMainWindow::ShowStartScreen()
{
    // The start picture comes with its own window; the service shows none.
}

void TMainWindow::CloseStartScreen()
{
}

bool TMainWindow::SelectProjectFile(QString &fileName)
{
    if (Context().serviceMode || IsNonInteractive()) {
        qCWarning(lcApp) << "no project file chosen: nobody can be asked";
        return false;
    }
    return OpenFileDialog(this, u"qkk"_s,
        TranslateW(u"!!Projektdateien"_s) + u" (*.qkk)|*.qkk"_s, Context().programFolder,
        TranslateW(u"!!Projektdatei öffnen"_s), fileName);
}

#include "moc_zub_main_window.cpp"
