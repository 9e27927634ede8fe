#pragma once

// The option pages that choose and set up the database a configuration
// describes: the general page (database type, recreate tables on delete)
// with the unavailable drivers listed, and the properties page that embeds
// the chosen driver's own settings form. They read and write the
// configuration and database object of their owner. Pages that change table
// structures derive from the tables base, which repairs the configured field
// lists after saving.

#include "quotation/zub_field_list_repair.h"

#include "ui/widgets/zub_data_forms.h"

#include <QList>
#include <QStringList>

#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TConfigureForm;

class TFormOptDBTablesBaseForm : public TBrovanOptForm
{
    Q_OBJECT

public:
    using TBrovanOptForm::TBrovanOptForm;

    bool StructureChanged = false;
    TFieldRenameList Renames;

    // The field lists follow a changed structure.
    void AfterSave() override;
};

class TFormOptDBAll : public TFormOptDBTablesBaseForm
{
    Q_OBJECT

public:
    explicit TFormOptDBAll(QWidget *owner = nullptr);
    ~TFormOptDBAll() override;

    QGroupBox *RadioGroupTyp = nullptr;
    QList<QRadioButton *> TypeButtons;
    QCheckBox *CheckBoxCreateTableOnDelete = nullptr;
    QPushButton *ButtonEinstellung = nullptr;
    QPushButton *ButtonDBDriverError = nullptr;
    bool ServerOnly = false;

    void LoadData() override;
    void SaveData() override;
    void SetEmbedded(bool embedded) override;

    const QStringList &TypeKeys() const { return m_keys; }
    // -1 when none is selected.
    int SelectedIndex() const;
    QString SelectedKey() const;
    bool TypeChanged() const { return SelectedKey() != m_loadedKey; }
    void RememberType() { m_loadedKey = SelectedKey(); }
    bool SelectedTypeAvailable() const;
    // The information on the types whose drivers are missing.
    QString MissingDriversText();
    void SettingsClick();

private:
    QStringList m_keys;
    QStringList m_captions;
    QString m_loadedKey;
};

class TFormOptDBSpezial : public TBrovanOptForm
{
    Q_OBJECT

public:
    explicit TFormOptDBSpezial(QWidget *owner = nullptr);
    ~TFormOptDBSpezial() override;

    QWidget *PanelMain = nullptr;

    void LoadData() override;
    void SaveData() override;
    void CheckData(bool &ok, QStringList &messages) override;
    void SetActive(bool active) override;
    // New defaults for the driver form, which then reads its values again.
    void ResetDriverDefaults(const QString &serverPath, const QString &port, bool first,
        bool second, const QString &server);
    TConfigureForm *DriverForm() const;

private:
    std::unique_ptr<QObject> m_driverForm;
};
