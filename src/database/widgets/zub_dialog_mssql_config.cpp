#include "database/widgets/zub_dialog_mssql_config.h"

#include "database/widgets/zub_login_dialog.h"
#include "database/zub_dbs_mssql.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{
constexpr TQKPersistStringType EncodingTypes[3] = { pstString, pstUTF8String, pstWideString };
} // namespace

TDialogADOMSSQLConfig::TDialogADOMSSQLConfig(TZubDbsDatabaseADOMSSQL *driver, QWidget *owner)
    : TConfigureForm(owner)
    , m_driver(driver)
{
    setObjectName(u"DialogADOMSSQLConfig"_s);
    SetCaption(TranslateW(u"!!MS-SQL-Datenbank konfigurieren"_s));
    SetHelpContext(8006);
    ServerLister = [] {
        QStringList list;
        ListSqlServers(list);
        return list;
    };
    DatabaseLister = [](const QString &server, const QString &library, const QString &user,
                         bool native, const QString &password) {
        QStringList list;
        LoadAvailableDatabases(server, library, user, list, native, password);
        return list;
    };
    BuildFrame();
    auto *layout = new QVBoxLayout(PanelControls);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *rows = new QWidget(PanelControls);
    auto *rowsForm = new QFormLayout(rows);
    rowsForm->setContentsMargins(0, 0, 0, 0);
    EditMaxTransaktion = new QSpinBox(rows);
    EditMaxTransaktion->setObjectName(u"EditMaxTransaktion"_s);
    EditMaxTransaktion->setRange(0, 100000000);
    auto *rowLimit = new QWidget(rows);
    auto *rowLimitLayout = new QHBoxLayout(rowLimit);
    rowLimitLayout->setContentsMargins(0, 0, 0, 0);
    rowLimitLayout->addWidget(EditMaxTransaktion);
    rowLimitLayout->addWidget(Translated(new QLabel(rowLimit), u"!!0 = unbegrenzt"_s));
    rowsForm->addRow(TranslateW(u"!!Anzahl der maximalen Datensätze pro Transaktion"_s), rowLimit);
    layout->addWidget(rows);

    auto *configuration = Translated(new QGroupBox(PanelControls), u"!!Konfigurationsdaten"_s);
    auto *configurationForm = new QFormLayout(configuration);
    cbxDataSource = new TZubDropDownComboBox(configuration);
    cbxDataSource->setObjectName(u"cbxDataSource"_s);
    cbxDataSource->setEditable(true);
    cbxDataSource->setToolTip(u"<SERVER>\\<INSTANZNAME>,<PORT>"_s);
    cbxInitialCatalog = new TZubDropDownComboBox(configuration);
    cbxInitialCatalog->setObjectName(u"cbxInitialCatalog"_s);
    cbxInitialCatalog->setEditable(true);
    configurationForm->addRow(TranslateW(u"!!Server:"_s), cbxDataSource);
    configurationForm->addRow(TranslateW(u"!!Datenbank:"_s), cbxInitialCatalog);
    layout->addWidget(configuration);

    rgrQKPersistStringType
        = Translated(new QGroupBox(PanelControls), u"!!Codierung für internationalen Einsatz"_s);
    rgrQKPersistStringType->setObjectName(u"rgrQKPersistStringType"_s);
    auto *encodingLayout = new QVBoxLayout(rgrQKPersistStringType);
    const QString encodingCaptions[3]
        = { u"!!ANSI-String"_s, u"!!UTF-8 Codierung"_s, u"!!Unicode-String"_s };
    for (int i = 0; i < 3; ++i) {
        EncodingButtons[i]
            = new QRadioButton(TranslateW(encodingCaptions[i]), rgrQKPersistStringType);
        encodingLayout->addWidget(EncodingButtons[i]);
    }
    EncodingButtons[2]->setChecked(true);
    layout->addWidget(rgrQKPersistStringType);

    ButtonLoginInfos = Translated(new QPushButton(PanelControls), u"!!Anmeldeinformationen"_s);
    ButtonLoginInfos->setObjectName(u"ButtonLoginInfos"_s);
    layout->addWidget(ButtonLoginInfos, 0, Qt::AlignLeft);

    gbxDBLib = Translated(new QGroupBox(PanelControls), u"!!Erweitert"_s);
    gbxDBLib->setObjectName(u"gbxDBLib"_s);
    auto *advanced = new QFormLayout(gbxDBLib);
    cbxNetworkLibrary = new QComboBox(gbxDBLib);
    cbxNetworkLibrary->setObjectName(u"cbxNetworkLibrary"_s);
    for (const TNetworkLibrary &library : NetworkLibraries)
        cbxNetworkLibrary->addItem(TranslateW(QString::fromUtf16(library.Caption)));
    cbxNetworkLibrary->setCurrentIndex(0);
    advanced->addRow(TranslateW(u"!!Netzbibliothek:"_s), cbxNetworkLibrary);
    cbxUseNTSecurity
        = Translated(new QCheckBox(gbxDBLib), u"!!Windows-Authentifizierung verwenden"_s);
    cbxUseSnapShot
        = Translated(new QCheckBox(gbxDBLib), u"!!Snapshot Isolation verwenden (falls möglich)"_s);
    cbxUseNativeClient = Translated(new QCheckBox(gbxDBLib), u"!!Native Client verwenden"_s);
    cbxUseNVarcharMax = new QCheckBox(
        TranslateW(u"!!nvarchar/varbinary(max) statt ntext/image verwenden"_s), gbxDBLib);
    cbxUseNTSecurity->setObjectName(u"cbxUseNTSecurity"_s);
    cbxUseSnapShot->setObjectName(u"cbxUseSnapShot"_s);
    cbxUseNativeClient->setObjectName(u"cbxUseNativeClient"_s);
    cbxUseNVarcharMax->setObjectName(u"cbxUseNVarcharMax"_s);
    for (QCheckBox *box :
        { cbxUseNTSecurity, cbxUseSnapShot, cbxUseNativeClient, cbxUseNVarcharMax })
        advanced->addRow(box);
    layout->addWidget(gbxDBLib);

    cbxDataSource->OnDropDown = [this] { DropDownServers(); };
    cbxInitialCatalog->OnDropDown = [this] { DropDownDatabases(); };
    connect(cbxDataSource, &QComboBox::editTextChanged, this, [this] { ServerChanged(); });
    connect(cbxNetworkLibrary, &QComboBox::currentIndexChanged, this, [this] { ServerChanged(); });
    connect(ButtonLoginInfos, &QPushButton::clicked, this, [this] { ShowLoginInfos(); });
    SetTabOrderByPosition(this);
}

int TDialogADOMSSQLConfig::SelectedEncoding() const
{
    for (int i = 0; i < 3; ++i) {
        if (EncodingButtons[i]->isChecked())
            return i;
    }
    return 2;
}

void TDialogADOMSSQLConfig::LoadSettings()
{
    for (int i = 0; i < 3; ++i)
        EncodingButtons[i]->setChecked(EncodingTypes[i] == m_driver->PersistStringType());
    int library = 0;
    for (int i = 0; i < int(std::size(NetworkLibraries)); ++i) {
        if (m_driver->NetworkLibrary == QString::fromUtf16(NetworkLibraries[i].Name))
            library = i;
    }
    cbxNetworkLibrary->setCurrentIndex(library);
    cbxUseNTSecurity->setChecked(m_driver->UseNTSecurity);
    cbxUseSnapShot->setChecked(m_driver->UseSnapShotIsolation);
    cbxUseNativeClient->setChecked(m_driver->UseNativeClient);
    cbxUseNVarcharMax->setChecked(m_driver->UseNVarcharMax);
    cbxDataSource->setEditText(m_driver->DataSource);
    cbxInitialCatalog->setEditText(m_driver->InitialCatalog);
    EditMaxTransaktion->setValue(m_driver->MaxTransactionRows());
    m_user = m_driver->LoginUser();
    m_password = m_driver->CurrentLoginPassword();
}

void TDialogADOMSSQLConfig::showEvent(QShowEvent *event)
{
    TConfigureForm::showEvent(event);
    // Unicode is the choice for every new database: the other encodings
    // are shown only where a database still uses one.
    if (!event->spontaneous() && SelectedEncoding() == 2) {
        rgrQKPersistStringType->hide();
        adjustSize();
    }
}

void TDialogADOMSSQLConfig::SaveSettings()
{
    m_driver->SetPersistStringType(EncodingTypes[SelectedEncoding()]);
    m_driver->DataSource = cbxDataSource->currentText().trimmed();
    m_driver->InitialCatalog = cbxInitialCatalog->currentText().trimmed();
    m_driver->NetworkLibrary
        = QString::fromUtf16(NetworkLibraries[qMax(0, cbxNetworkLibrary->currentIndex())].Name);
    m_driver->UseNTSecurity = cbxUseNTSecurity->isChecked();
    m_driver->UseSnapShotIsolation = cbxUseSnapShot->isChecked();
    m_driver->UseNativeClient = cbxUseNativeClient->isChecked();
    m_driver->UseNVarcharMax = cbxUseNVarcharMax->isChecked();
    m_driver->SetMaxTransactionRows(EditMaxTransaktion->value());
    m_driver->SaveDriverSettings();
    m_driver->Reconnect();
}

void TDialogADOMSSQLConfig::ServerChanged()
{
    if (cbxDataSource->currentText() != m_driver->DataSource) {
        m_user.clear();
        m_password.clear();
    } else {
        m_user = m_driver->LoginUser();
        m_password = m_driver->CurrentLoginPassword();
    }
    cbxInitialCatalog->clear();
}

void TDialogADOMSSQLConfig::DropDownServers()
{
    if (cbxDataSource->count() > 0 || !ServerLister)
        return;
    const QString text = cbxDataSource->currentText();
    QStringList servers;
    {
        auto cursor = CreateWaitCursor();
        servers = ServerLister();
    }
    cbxDataSource->addItems(servers);
    cbxDataSource->setEditText(text);
}

void TDialogADOMSSQLConfig::DropDownDatabases()
{
    if (m_filling || cbxInitialCatalog->count() > 0)
        return;
    m_filling = true;
    const QString text = cbxInitialCatalog->currentText();
    const QString server = cbxDataSource->currentText().trimmed();
    const bool windows = cbxUseNTSecurity->isChecked();
    try {
        if (server.isEmpty()) {
            m_filling = false;
            return;
        }
        if (windows) {
            m_user.clear();
            m_password.clear();
        } else if (m_user.isEmpty()
            && !ShowDatabaseLoginDialog(
                QString::fromUtf16(mssql::Kind), server, u"master"_s, m_user, m_password)) {
            m_filling = false;
            return;
        }
        QStringList databases;
        {
            auto cursor = CreateWaitCursor();
            databases = DatabaseLister(server,
                QString::fromUtf16(
                    NetworkLibraries[qMax(0, cbxNetworkLibrary->currentIndex())].Name),
                m_user, cbxUseNativeClient->isChecked(), m_password);
        }
        if (databases.isEmpty()) {
            m_user.clear();
            m_password.clear();
        } else {
            m_driver->SetLogin(m_user, m_password);
            m_driver->UseNTSecurity = windows;
        }
        cbxInitialCatalog->addItems(databases);
    } catch (const std::exception &) {
        m_user.clear();
        m_password.clear();
        cbxInitialCatalog->clear();
        cbxInitialCatalog->addItem(TranslateW(u"!!<Datenbanken nicht bestimmbar>"_s));
    }
    cbxInitialCatalog->setEditText(text);
    m_filling = false;
}

void TDialogADOMSSQLConfig::ShowLoginInfos()
{
    if (OnLoginInfo) {
        OnLoginInfo(true);
        return;
    }
    IZubConfigNat *settings = m_driver->Config() ? m_driver->Config()->GetSettings() : nullptr;
    ShowLoginInfoDialog(QString::fromUtf16(mssql::Kind), true, settings);
}

QString TDialogADOMSSQLConfig::GetSettingText(int setting) const
{
    switch (setting) {
    case 3:
        return m_driver->DataSource;
    case 5:
        return m_driver->InitialCatalog;
    case 9:
        return QString::number(m_driver->MaxTransactionRows());
    case 10:
        return m_driver->NetworkLibrary;
    case 11:
        return m_driver->UseNTSecurity ? u"1"_s : u"0"_s;
    case 12:
        return m_driver->UseSnapShotIsolation ? u"1"_s : u"0"_s;
    case 15:
        return m_driver->UseNativeClient ? u"1"_s : u"0"_s;
    case 16:
        return m_driver->UseNVarcharMax ? u"1"_s : u"0"_s;
    default:
        return QString();
    }
}

void TDialogADOMSSQLConfig::SetSettingText(int setting, const QString &text)
{
    switch (setting) {
    case 3:
        m_driver->DataSource = text;
        break;
    case 5:
        m_driver->InitialCatalog = text;
        break;
    case 9: {
        bool ok = false;
        const int rows = text.trimmed().toInt(&ok);
        m_driver->SetMaxTransactionRows(ok ? rows : 0);
        break;
    }
    case 10:
        m_driver->NetworkLibrary = text;
        break;
    case 11:
        m_driver->UseNTSecurity = TextToBool(text);
        break;
    case 12:
        m_driver->UseSnapShotIsolation = TextToBool(text);
        break;
    case 15:
        m_driver->UseNativeClient = TextToBool(text);
        break;
    case 16:
        m_driver->UseNVarcharMax = TextToBool(text);
        break;
    default:
        break;
    }
}

#include "moc_zub_dialog_mssql_config.cpp"
