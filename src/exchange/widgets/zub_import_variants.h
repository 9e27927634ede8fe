#pragma once

// The windows that manage configuration variants (the sub-keys of
// "Variants", each holding copies of ordinary keys):
//  - TFormDlgSelectKonfig lists every variant and creates and deletes them;
//  - TFormSelectKonfig lists the variants that hold one configuration key
//    (a wizard's settings key) and lets the user pick one; deleting there
//    removes only that key's settings from the variant.

#include "ui/widgets/zub_form.h"

#include <functional>

class QListWidget;
class QPushButton;
class TQKButtonPanel;

// A variant name: a letter A-Z or a-z, then letters, digits, ".", "_", "-".
bool IsValidVariantName(const QString &name);
// Why a name is refused (translated); empty for a valid name.
QString VariantNameError(const QString &name);

class TFormDlgSelectKonfig : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormDlgSelectKonfig(QWidget *owner = nullptr);
    ~TFormDlgSelectKonfig() override;

    void FillList();
    QString GetSelectedVariant() const;
    // Asks for a name until it is valid or the user cancels, then creates the
    // variant (an existing one stays) and selects it.
    void NewVariant();
    // After the confirmation, deletes the selected variant with all its keys.
    void DeleteVariant();

    // The user's answer for a new name (the input box); a test stands in.
    std::function<bool(QString &name)> AskName;

    QListWidget *ListBox = nullptr;
    QPushButton *ButtonNew = nullptr;
    QPushButton *ButtonDelete = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

private:
    void UpdateButtons();
};

// Shows the dialog; the selected name after OK, else an empty text.
QString ChooseVariant(QWidget *owner);

class TFormSelectKonfig : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormSelectKonfig(QWidget *owner = nullptr);
    ~TFormSelectKonfig() override;

    // Entry 0 the standard configuration, then the variants holding QKKKey,
    // then the new names chosen that do not hold it yet.
    void FillList();
    // Empty for the standard configuration and for no selection.
    QString GetSelectedVariant() const;
    void SelectVariant(const QString &name);
    // Lets the user choose a variant in the dialog and lists it.
    void NewVariant();
    // After the question, removes this key's settings from the selected
    // variant (a variant holding other settings stays).
    void DeleteVariant();

    void EmbedInto(QWidget *parent) override;

    QString QKKKey;
    QStringList NewVariants;
    // The dialog's answer; a test stands in for the user.
    std::function<QString(QWidget *owner)> OnChooseVariant;

    QWidget *PanelMain = nullptr;
    QListWidget *ListBox = nullptr;
    QPushButton *ButtonNew = nullptr;
    QPushButton *ButtonDelete = nullptr;

private:
    void RequireKey() const;
    void UpdateButtons();
};
