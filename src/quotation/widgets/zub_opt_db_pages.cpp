/*
 * Provides option pages for choosing the database type and for editing the settings of its driver.
 * The general page builds a radio button per type, keeps keys, captions and buttons matched by
 * index, and on saving hands the chosen key to both the database object and the configuration. The
 * properties page borrows the controls of a driver form, which exists only from loading until the
 * page is left, and passes loading, checking and saving on to it. A shared base repairs configured
 * field lists after a save that changed the table structure.
 */
#include "quotation/widgets/zub_opt_db_pages.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "database/widgets/zub_configure_form.h"
#include "foundation/text/zub_format.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Runs after the base class has finished its own step. Either a structure change or a pending
// rename is enough to start the repair; both marks are cleared afterwards, so the next save does
// not apply the same renames again.
void TFormOptDBTablesBaseForm::AfterSave()
{
    TBrovanOptForm::AfterSave();
    if (!StructureChanged && Renames.isEmpty())
        return;
    RepairConfiguredFieldLists(*GetConfig(), Renames);
    Renames.clear();
    StructureChanged = false;
}

// ---------------------------------------------------------------------------
// The general page

TFormOptDBAll::TFormOptDBAll(QWidget *owner)
    : TFormOptDBTablesBaseForm(owner)
{
    setObjectName(u"FormOptDBAll"_s);
    SetTitle(TranslateW(u"!!Datenbank allgemein"_s));
    setProperty("HelpContext", 8006);
    auto *layout = new QVBoxLayout(this);
    RadioGroupTyp = Translated(new QGroupBox(this), u"!!Typ"_s);
    RadioGroupTyp->setObjectName(u"RadioGroupTyp"_s);
    // The group's layout stays empty until LoadData adds the buttons, as the types come from the
    // database object.
    new QVBoxLayout(RadioGroupTyp);
    layout->addWidget(RadioGroupTyp);
    CheckBoxCreateTableOnDelete = new QCheckBox(
        TranslateW(u"!!Tabellen neu erzeugen, anstatt alle Datensätze zu löschen"_s), this);
    CheckBoxCreateTableOnDelete->setObjectName(u"CheckBoxCreateTableOnDelete"_s);
    layout->addWidget(CheckBoxCreateTableOnDelete);
    auto *buttons = new QHBoxLayout;
    ButtonEinstellung = Translated(new QPushButton(this), u"!!Einstellungen"_s);
    ButtonEinstellung->setObjectName(u"ButtonEinstellung"_s);
    ButtonDBDriverError = Translated(new QPushButton(this), u"!!Info"_s);
    ButtonDBDriverError->setObjectName(u"ButtonDBDriverError"_s);
    ButtonDBDriverError->hide();
    buttons->addWidget(ButtonEinstellung);
    buttons->addWidget(ButtonDBDriverError);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(ButtonEinstellung, &QPushButton::clicked, this, &TFormOptDBAll::SettingsClick);
    connect(ButtonDBDriverError, &QPushButton::clicked, this,
        [this] { NotifyUser(MissingDriversText(), mtInformation); });
    InitForm();
}

TFormOptDBAll::~TFormOptDBAll() = default;

void TFormOptDBAll::LoadData()
{
    TZubDbsBase *database = GetDbs();
    m_loadedKey = GetConfig()->ReadString(u"DATABASE\\TYP"_s, u"H2Database"_s);
    database->GetDataBaseTypes(m_keys, m_captions, false);
    // The page can be loaded more than once. Deleting the old buttons also takes them out of the
    // group's layout, so the types do not appear twice.
    qDeleteAll(TypeButtons);
    TypeButtons.clear();
    bool missing = false;
    for (int i = 0; i < m_keys.size(); ++i) {
        auto *radio = new QRadioButton(
            m_keys[i] + u" ("_s + TranslateW(m_captions.value(i)) + u')', RadioGroupTyp);
        radio->setObjectName(u"RadioGroupTyp"_s + QString::number(i));
        const bool available = database->IsDriverKindAvailable(m_keys[i]);
        // Types without a usable driver stay visible but cannot be chosen, and one such type is
        // enough to show the info button.
        radio->setEnabled(available);
        missing = missing || !available;
        RadioGroupTyp->layout()->addWidget(radio);
        // The clicked signal comes from the user's action and not from setChecked, so preselecting
        // a type below does not move a wizard on. The search stops at the nearest wizard among the
        // parents; without one a click only selects.
        connect(radio, &QRadioButton::clicked, this, [this] {
            for (QObject *p = parent(); p; p = p->parent()) {
                if (auto *wizard = qobject_cast<TBrovanWizardOptForm *>(p)) {
                    wizard->WizardStep();
                    break;
                }
            }
        });
        TypeButtons.append(radio);
    }
    ButtonDBDriverError->setVisible(missing);
    const int selected = int(m_keys.indexOf(m_loadedKey));
    // A stored key that is not among the offered types gives -1, and the first button is checked
    // instead.
    if (!TypeButtons.isEmpty())
        TypeButtons[selected >= 0 ? selected : 0]->setChecked(true);
    CheckBoxCreateTableOnDelete->setChecked(
        GetConfig()->ReadBool(u"DATABASE\\CreateOnDelete"_s, true));
    if (ServerOnly) {
        QStringList local;
        QStringList captions;
        database->GetDataBaseTypes(local, captions, true);
        for (int i = 0; i < m_keys.size(); ++i) {
            if (local.contains(m_keys[i])) {
                // Qt does not let the checked button of an exclusive group be unchecked, so
                // exclusivity is lifted for the moment. If the checked type was a local one, no
                // button remains checked and SelectedIndex returns -1.
                TypeButtons[i]->setAutoExclusive(false);
                TypeButtons[i]->setChecked(false);
                TypeButtons[i]->setAutoExclusive(true);
                TypeButtons[i]->setEnabled(false);
            }
        }
    }
    // Leaves 30 units a button plus 8 for the group: four types give 4 * 30 + 8 = 128 before
    // scaling.
    RadioGroupTyp->setMinimumHeight(ScaleValue(int(m_keys.size()) * 30 + 8));
}

int TFormOptDBAll::SelectedIndex() const
{
    for (int i = 0; i < TypeButtons.size(); ++i) {
        if (TypeButtons[i]->isChecked())
            return i;
    }
    return -1;
}

QString TFormOptDBAll::SelectedKey() const
{
    const int index = SelectedIndex();
    return index >= 0 ? m_keys.value(index) : QString();
}

bool TFormOptDBAll::SelectedTypeAvailable() const
{
    // A button can be checked and disabled at once, for instance when the stored type's driver is
    // missing, so being checked is not enough.
    const int index = SelectedIndex();
    return index >= 0 && TypeButtons[index]->isEnabled();
}

void TFormOptDBAll::SaveData()
{
    TZubConfig *config = GetConfig();
    const QString key = SelectedKey();
    // With no type selected the key is empty; the stored type then stays, and only the check box
    // is written.
    if (!key.isEmpty()) {
        GetDbs()->SetDataBaseTyp(key);
        config->WriteString(u"DATABASE\\TYP"_s, key);
    }
    config->WriteBool(u"DATABASE\\CreateOnDelete"_s, CheckBoxCreateTableOnDelete->isChecked());
}

void TFormOptDBAll::SetEmbedded(bool embedded)
{
    TFormOptDBTablesBaseForm::SetEmbedded(embedded);
    ButtonEinstellung->setVisible(!embedded);
}

QString TFormOptDBAll::MissingDriversText()
{
    QStringList lines {
        TranslateW(
            u"!!Die folgenden Datenbanken sind aufgrund von fehlenden Treibern nicht verfügbar:"_s),
        QString()
    };
    TZubDbsBase *database = GetDbs();
    for (int i = 0; i < TypeButtons.size(); ++i) {
        if (TypeButtons[i]->isEnabled())
            continue;
        QString error;
        // Works by index: button i was built from m_keys[i], so the key for the driver's error
        // text need not be read back from the caption.
        database->GetDriverKindError(m_keys[i], error);
        lines.append(WideFormat(u"%s:   %s"_s, { TypeButtons[i]->text(), error }));
    }
    return lines.join(u"\r\n"_s);
}

void TFormOptDBAll::SettingsClick()
{
    // The question comes only when the selected type has changed, and declining it leaves
    // everything as it was. Saving first matters because SaveData sets the type on the database
    // object, whose driver settings are then shown; if saving fails, they are not opened.
    if (TypeChanged()
        && !AskUserYesNo(
            TranslateW(
                u"!!Bevor Sie Einstellungen vornehmen können, muss die Konfiguration gespeichert werden."_s)
            + u"\r\n"_s + TranslateW(u"!!Soll die Konfiguration jetzt gespeichert werden?"_s)))
        return;
    if (Save())
        GetDbs()->ShowDriverSettings();
}

// ---------------------------------------------------------------------------
// The properties page

TFormOptDBSpezial::TFormOptDBSpezial(QWidget *owner)
    : TBrovanOptForm(owner)
{
    setObjectName(u"FormOptDBSpezial"_s);
    SetTitle(TranslateW(u"!!Datenbank Eigenschaften:"_s));
    setProperty("HelpContext", 8001);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    new QVBoxLayout(PanelMain);
    layout->addWidget(PanelMain);
    InitForm();
}

TFormOptDBSpezial::~TFormOptDBSpezial()
{
    // The driver form goes before the base destructor deletes PanelMain, which holds the form's
    // embedded controls.
    m_driverForm.reset();
}

TConfigureForm *TFormOptDBSpezial::DriverForm() const
{
    // Null when there is no form, or when the driver's form is of another class; the callers then
    // do nothing.
    return qobject_cast<TConfigureForm *>(m_driverForm.get());
}

void TFormOptDBSpezial::LoadData()
{
    // The old form is released before its successor is created, so the controls of two drivers are
    // not in the panel together.
    m_driverForm.reset();
    m_driverForm = GetDbs()->CreateDriverSettingsForm();
    if (TConfigureForm *form = DriverForm()) {
        form->EmbedControls(PanelMain);
        form->LoadSettings();
    }
}

void TFormOptDBSpezial::SaveData()
{
    if (TConfigureForm *form = DriverForm())
        form->SaveSettings();
}

void TFormOptDBSpezial::CheckData(bool &ok, QStringList &messages)
{
    // the driver form knows what its values must be
    if (TConfigureForm *form = DriverForm())
        form->CheckData(ok, messages);
}

void TFormOptDBSpezial::SetActive(bool active)
{
    TBrovanOptForm::SetActive(active);
    if (active) {
        // Loading on each activation picks up the driver form for the type that is set now, which
        // may have changed on another page since the last visit.
        LoadData();
    } else if (m_driverForm) {
        // Saving has to come before the reset, since CheckData and SaveData reach the entered
        // values through the form and do nothing without it.
        Save();
        m_driverForm.reset();
    }
}

void TFormOptDBSpezial::ResetDriverDefaults(
    const QString &serverPath, const QString &port, bool first, bool second, const QString &server)
{
    TConfigureForm *form = DriverForm();
    if (!form)
        return;
    form->DefaultServer = server;
    form->DefaultPort = port;
    // The server path is taken over only for a form restricted to server mode; otherwise the form
    // keeps its own default.
    if (form->ServerModeOnly)
        form->DefaultServerPath = serverPath;
    form->UseConfiguredServer = first;
    form->ShowPasswordPanel = second;
    // Loaded again last, after the defaults and switches are set, so that the load can take them
    // into account.
    form->LoadSettings();
}
