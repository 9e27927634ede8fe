/*
 * Runs two windows over the configuration's variants, both built on the same list-and-buttons
 * panel. The dialog works on whole variants, while the chooser works on the copies of one key and
 * also remembers names that do not hold that key yet. The chooser's new button opens the dialog
 * through OnChooseVariant, and the name picked there comes back as a list entry. Both refill their
 * lists from GetConfig() after a change. QKKKey must be set before the chooser is filled or
 * changed.
 */
#include "exchange/widgets/zub_import_variants.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_input_dialogs.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Parent of all variant paths: with QKKKey "Import\Orders", the variant "Metric" is looked up at
// "Variants\Metric\Import\Orders".
const QString VariantsKey = u"Variants"_s;

// Narrower than QChar::isLetter, which would also accept letters such as "ä".
bool IsAsciiLetter(QChar ch)
{
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

// The list, the new and delete buttons beside it.
void BuildListPanel(
    QWidget *panel, QListWidget *&list, QPushButton *&buttonNew, QPushButton *&buttonDelete)
{
    auto *layout = new QHBoxLayout(panel);
    list = new QListWidget(panel);
    list->setObjectName(u"ListBox"_s);
    layout->addWidget(list, 1);
    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    buttonNew = Translated(new QPushButton(panel), u"!!Neu..."_s);
    buttonNew->setObjectName(u"ButtonNew"_s);
    buttonDelete = Translated(new QPushButton(panel), u"!!Löschen..."_s);
    buttonDelete->setObjectName(u"ButtonDelete"_s);
    buttons->addWidget(buttonNew);
    buttons->addWidget(buttonDelete);
    // The stretch keeps both buttons at the top, beside the start of the list.
    buttons->addStretch();
}

} // namespace

bool IsValidVariantName(const QString &name)
{
    return VariantNameError(name).isEmpty();
}

// The name becomes one part of a key path, so a backslash in it would split the path; the loop
// refuses it. The loop also tests the first character again: a dotless "ı" has the upper case "I"
// and passes the first test, but is refused here. "9a" gets the first message, "a b" the second.
QString VariantNameError(const QString &name)
{
    if (name.isEmpty() || !IsAsciiLetter(name[0].toUpper()))
        return TranslateW(u"!!Der Name muss mit einem der Zeichen \"a..z, A..Z\" beginnen"_s);
    for (QChar ch : name)
        if (!IsAsciiLetter(ch) && !(ch >= u'0' && ch <= u'9') && ch != u'.' && ch != u'_'
            && ch != u'-')
            return TranslateW(u"!!Die angegebene Bezeichnung ist nicht erlaubt. Es sind nur die "
                              u"Zeichen \"a..z, A..Z, 0..9\", sowie \".\", \"_\" und \"-\" "
                              u"erlaubt."_s);
    return QString();
}

// --- the dialog of all variants -------------------------------------------------------------

TFormDlgSelectKonfig::TFormDlgSelectKonfig(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormDlgSelectKonfig"_s);
    SetCaptionTranslated(this, u"!!Variante wählen"_s);
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QWidget(this);
    layout->addWidget(panel, 1);
    BuildListPanel(panel, ListBox, ButtonNew, ButtonDelete);
    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    layout->addWidget(ButtonPanel);
    ButtonPanel->SetOnClickOk([this](QObject *) { accept(); });
    ButtonPanel->SetClickEvent(btAbbrechen, [this](QObject *) { reject(); });
    AskName = [](QString &name) {
        return InputBox(TranslateW(u"!!Variante"_s),
            TranslateW(u"!!Geben Sie den Namen der neuen Variante ein:"_s), name, false);
    };
    connect(ButtonNew, &QPushButton::clicked, this, &TFormDlgSelectKonfig::NewVariant);
    connect(ButtonDelete, &QPushButton::clicked, this, &TFormDlgSelectKonfig::DeleteVariant);
    connect(ListBox, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // A double click counts as OK only while OK could be clicked itself.
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] {
        if (TQKControlButton *ok = ButtonPanel->GetButton(btOK); ok && ok->isEnabled())
            accept();
    });
}

TFormDlgSelectKonfig::~TFormDlgSelectKonfig() = default;

void TFormDlgSelectKonfig::UpdateButtons()
{
    const bool selected = ListBox->currentRow() >= 0;
    if (TQKControlButton *ok = ButtonPanel->GetButton(btOK))
        ok->setEnabled(selected);
    ButtonDelete->setEnabled(selected);
}

// Keeps the row number, not the name: row 4 of a list that shrank to three entries becomes row 2,
// and no selection (-1) becomes row 0. The clamp needs at least one entry, as its upper bound
// would otherwise be -1.
void TFormDlgSelectKonfig::FillList()
{
    const int previous = ListBox->currentRow();
    ListBox->clear();
    ListBox->addItems(GetConfig()->GetVariants());
    if (ListBox->count() > 0)
        ListBox->setCurrentRow(std::clamp(previous, 0, ListBox->count() - 1));
    // Called directly so that the buttons are also right when the list stays empty and no row gets
    // selected.
    UpdateButtons();
}

QString TFormDlgSelectKonfig::GetSelectedVariant() const
{
    const QListWidgetItem *item = ListBox->currentItem();
    return item ? item->text() : QString();
}

// The last entry's name is offered as a starting point. A refused name stays in the variable, so
// the next question shows it again for correction. Cancelling or an empty answer ends the loop
// without creating anything.
void TFormDlgSelectKonfig::NewVariant()
{
    QString name = ListBox->count() > 0 ? ListBox->item(ListBox->count() - 1)->text() : QString();
    for (;;) {
        if (!AskName(name) || name.isEmpty())
            return;
        const QString error = VariantNameError(name);
        if (error.isEmpty())
            break;
        NotifyUser(error, mtError);
    }
    {
        TWaitCursor wait;
        GetConfig()->AddVariant(name);
    }
    FillList();
    const QList<QListWidgetItem *> found = ListBox->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        ListBox->setCurrentItem(found.first());
}

void TFormDlgSelectKonfig::DeleteVariant()
{
    const QString name = GetSelectedVariant();
    if (name.isEmpty())
        return;
    QString text
        = TranslateW(u"!!Die Variante wird vollständig gelöscht! Dies kann sich an folgenden "
                     u"Stellen auswirken:"_s)
        + u"\n"_s;
    for (const char16_t *area :
        { u"!!Import", u"!!Export", u"!!Grundeinstellungen", u"!!Sprachen", u"!!Stückliste",
            u"!!Anzeige 2D/3D", u"!!Zusatzinformationen", u"!!Notizen", u"!!Filter", u"!!Preise",
            u"!!Suche", u"!!Bestellsystem", u"!!Installation", u"!!Viewer" })
        text += u"\n\t- "_s + TranslateW(QString::fromUtf16(area));
    text += u"\n\n\n"_s + TranslateW(u"!!Möchten Sie die Variante wirklich löschen?"_s);
    if (AskUser(text, mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    GetConfig()->DeleteVariant(name);
    // FillList restores the row number, so the selection moves up first: with A, B, C and B
    // deleted, row 1 becomes 0 and A is selected. Deleting the first entry leaves row 0, where its
    // successor moves in.
    const int row = ListBox->currentRow();
    if (row > 0)
        ListBox->setCurrentRow(row - 1);
    FillList();
}

QString ChooseVariant(QWidget *owner)
{
    TFormDlgSelectKonfig dialog(owner);
    // The constructor leaves the list empty, so it is filled before the dialog shows.
    dialog.FillList();
    if (dialog.ShowModal() != QDialog::Accepted)
        return QString();
    return dialog.GetSelectedVariant();
}

// --- the variants of one key ------------------------------------------------------------------

TFormSelectKonfig::TFormSelectKonfig(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormSelectKonfig"_s);
    SetCaptionTranslated(this, u"!!Variante wählen"_s);
    PanelMain = new QWidget(this);
    BuildListPanel(PanelMain, ListBox, ButtonNew, ButtonDelete);
    EmbedPanel(PanelMain, this);
    OnChooseVariant = [](QWidget *ownerWidget) { return ChooseVariant(ownerWidget); };
    connect(ButtonNew, &QPushButton::clicked, this, &TFormSelectKonfig::NewVariant);
    connect(ButtonDelete, &QPushButton::clicked, this, &TFormSelectKonfig::DeleteVariant);
    connect(ListBox, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
}

TFormSelectKonfig::~TFormSelectKonfig() = default;

// Moves the whole panel into a host's widget; a null parent brings it back into this window.
void TFormSelectKonfig::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent ? parent : this);
}

// With an empty key the path built for deleting would name the variant itself instead of one key
// inside it.
void TFormSelectKonfig::RequireKey() const
{
    if (QKKKey.isEmpty())
        throw QKException(u"Error: TFormSelectKonfig variable QKKKey must not be empty"_s);
}

// Row 0, the standard configuration, cannot be deleted, hence "> 0" where the dialog tests ">= 0".
void TFormSelectKonfig::UpdateButtons()
{
    ButtonDelete->setEnabled(ListBox->currentRow() > 0);
}

// Rebuilds the rows but keeps the selection by name, since rows may shift. With the variants A and
// B, of which only A holds the key, and B in NewVariants, the rows are standard, A, B.
void TFormSelectKonfig::FillList()
{
    RequireKey();
    const QString previous = GetSelectedVariant();
    TZubConfig &config = *GetConfig();
    ListBox->clear();
    ListBox->addItem(TranslateW(u"!![ Standardkonfiguration ]"_s));
    for (const QString &name : config.GetVariants())
        if (config.KeyExists(VariantsKey + u'\\' + name + u'\\' + QKKKey)) {
            // Once the variant holds the key it is listed from the configuration; left in
            // NewVariants it would appear twice.
            NewVariants.removeAll(name);
            ListBox->addItem(name);
        }
    ListBox->addItems(NewVariants);
    SelectVariant(previous);
}

QString TFormSelectKonfig::GetSelectedVariant() const
{
    const int row = ListBox->currentRow();
    return row > 0 ? ListBox->item(row)->text() : QString();
}

// The search starts at 1 because row 0 shows a translated caption, not a variant name. An empty or
// unknown name, such as one just deleted, falls back to row 0.
void TFormSelectKonfig::SelectVariant(const QString &name)
{
    int row = 0;
    for (int i = 1; i < ListBox->count(); ++i)
        if (ListBox->item(i)->text() == name) {
            row = i;
            break;
        }
    if (ListBox->count() > 0)
        ListBox->setCurrentRow(row);
    UpdateButtons();
}

// Writes nothing for the key; the name is only remembered until the variant holds it. The list is
// refilled even after a cancel, because variants may have been deleted in the dialog meanwhile.
void TFormSelectKonfig::NewVariant()
{
    RequireKey();
    const QString name = OnChooseVariant(this);
    if (!name.isEmpty() && !NewVariants.contains(name))
        NewVariants.append(name);
    FillList();
    if (!name.isEmpty())
        SelectVariant(name);
}

void TFormSelectKonfig::DeleteVariant()
{
    RequireKey();
    const QString name = GetSelectedVariant();
    if (name.isEmpty())
        return;
    if (AskUser(TranslateW(u"!!Möchten Sie die Variante wirklich löschen?"_s), mtConfirmation,
            mbYesNo, mbNo)
        != mrYes)
        return;
    {
        TWaitCursor wait;
        TZubConfig &config = *GetConfig();
        const QString variantKey = VariantsKey + u'\\' + name;
        config.DeleteKey(variantKey + u'\\' + QKKKey);
        config.CleanupVariantKeys(variantKey);
    }
    // Without this a name chosen in this window would come straight back through FillList.
    NewVariants.removeAll(name);
    FillList();
}
