// Translation of whole forms with real widgets (offscreen): the records of the
// translated properties, re-translation after a language change, and the way
// back to the marked source texts.

#include "langpack_fixture.h"
#include "ui/widgets/zub_qkform.h"
#include "ui/widgets/zub_translate_widgets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// A form with one of each kind of translated text.
struct TestForm {
    // The !! in front marks a source text for translation. All widgets hang below the form, so one
    // TranslateComponent call on the form reaches them.
    TestForm()
    {
        form = std::make_unique<TQKForm>();
        form->setWindowTitle(u"!!Datei"_s);
        label = new QLabel(u"!!Abbrechen"_s, form.get());
        label->setToolTip(u"!!Hilfe"_s);
        button = new QPushButton(u"!!Schließen"_s, form.get());
        group = new QGroupBox(u"!!Öffnen"_s, form.get());
        // This is a child of the group, not of the form itself. Its marked text is field content,
        // and the tests expect it to stay "!!Abbrechen" in every language.
        edit = new QLineEdit(u"!!Abbrechen"_s, group);
        combo = new QComboBox(form.get());
        combo->addItems({ u"!!Öffnen"_s, u"!!Schließen"_s });
        table = new QTableWidget(2, 2, form.get());
        // The second header tests a text that none of the tested languages changes: it merely
        // loses its marker.
        table->setHorizontalHeaderLabels({ u"!!Datei"_s, u"!!Nur auf Deutsch"_s });
        tabs = new QTabWidget(form.get());
        tabs->addTab(new QWidget, u"!!Hilfe"_s);
        action = new QAction(u"!!Löschen"_s, form.get());
    }

    // The expected lists in the tests are compared by position, so a new entry here needs one at
    // the same place in each of them. Index 5 is the line edit.
    QStringList Texts() const
    {
        return { form->windowTitle(), label->text(), label->toolTip(), button->text(),
            group->title(), edit->text(), combo->itemText(0), combo->itemText(1),
            table->horizontalHeaderItem(0)->text(), table->horizontalHeaderItem(1)->text(),
            tabs->tabText(0), action->text() };
    }

    // Owns the widgets behind the raw pointers below, directly or through their parents; the
    // pointers dangle once the form is gone.
    std::unique_ptr<TQKForm> form;
    QLabel *label;
    QPushButton *button;
    QGroupBox *group;
    QLineEdit *edit;
    QComboBox *combo;
    QTableWidget *table;
    QTabWidget *tabs;
    QAction *action;
};

// Records per owner and key anywhere in the tree.
QMap<QString, int> RecordCounts(QObject *root)
{
    QMap<QString, int> counts;
    const QList<TUebersetzungsobject *> records = root->findChildren<TUebersetzungsobject *>();
    for (const TUebersetzungsobject *record : records) {
        // The address keeps two owners of the same class apart. The parent can't be null, as
        // findChildren returns only objects below the root.
        const QString owner = QString::fromLatin1(record->parent()->metaObject()->className())
            + u'@' + QString::number(reinterpret_cast<quintptr>(record->parent()), 16);
        // A new key starts at 0, so a single record gives 1 and a duplicate for the same property
        // gives 2.
        counts[owner + u'/' + record->PropertyName] += 1;
    }
    return counts;
}

class FormTranslation : public langtest::TranslationTest
{
protected:
    void SetUp() override
    {
        TranslationTest::SetUp();
        // The packs are not loaded here, so a test can also run without them; the others call
        // LoadPacks themselves.
        InstallWidgetTranslation();
    }
};

// The test form, translated into French once.
class FrenchForm : public FormTranslation
{
protected:
    void SetUp() override
    {
        FormTranslation::SetUp();
        LoadPacks();
        SetLanguage(u"FR"_s);
        // Built only now, after the base set-up and the choice of language, and not together with
        // the fixture object.
        f.emplace();
        TranslateComponent(f->form.get());
    }
    void TearDown() override
    {
        // The widgets and their records go first, while everything the base fixture set up still
        // stands.
        f.reset();
        FormTranslation::TearDown();
    }

    std::optional<TestForm> f;
};

TEST_F(FrenchForm, TranslatingTwiceKeepsOneRecordPerProperty)
{
    const QMap<QString, int> first = RecordCounts(f->form.get());
    TranslateComponent(f->form.get());
    const QMap<QString, int> second = RecordCounts(f->form.get());

    // The keys hold the owners' addresses, so equality also shows that no record moved to another
    // object.
    EXPECT_EQ(first, second);
    // Title, label text and hint, button, group, two combo items, two table
    // headers, one tab, the action.
    EXPECT_EQ(second.size(), 11);
    for (auto it = second.cbegin(); it != second.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();

    // Hilfe reads Help under French just as under English. The line edit is the one text of the
    // twelve without a record, hence the eleven above.
    EXPECT_EQ(f->Texts(),
        (QStringList { u"Fichier"_s, u"Annuler"_s, u"Help"_s, u"Fermer"_s, u"Ouvrir"_s,
            u"!!Abbrechen"_s, u"Ouvrir"_s, u"Fermer"_s, u"Fichier"_s, u"Nur auf Deutsch"_s,
            u"Help"_s, u"Supprimer"_s }));
}

// After the set-up the captions read French and have lost their markers, so the new language can
// only come from the records.
TEST_F(FrenchForm, LanguageChangeTranslatesAgainFromTheNumbers)
{
    SetLanguage(u"EN"_s);
    TranslateComponent(f->form.get());
    EXPECT_EQ(f->Texts(),
        (QStringList { u"File"_s, u"Cancel"_s, u"Help"_s, u"Close"_s, u"Open"_s, u"!!Abbrechen"_s,
            u"Open"_s, u"Close"_s, u"File"_s, u"Nur auf Deutsch"_s, u"Help"_s, u"Delete"_s }));

    // Back in German the captions are the plain source texts, Datei and not !!Datei.
    SetLanguage(u"DE"_s);
    TranslateComponent(f->form.get());
    EXPECT_EQ(f->Texts(),
        (QStringList { u"Datei"_s, u"Abbrechen"_s, u"Hilfe"_s, u"Schließen"_s, u"Öffnen"_s,
            u"!!Abbrechen"_s, u"Öffnen"_s, u"Schließen"_s, u"Datei"_s, u"Nur auf Deutsch"_s,
            u"Hilfe"_s, u"Löschen"_s }));
}

// Afterwards the item texts, headers and tab have neither a marker nor a record, while window
// title, label, button, group and action can be translated anew.
TEST_F(FrenchForm, UntranslateRestoresTheMarkedCaptions)
{
    UntranslateComponent(f->form.get());

    EXPECT_TRUE(f->form->findChildren<TUebersetzungsobject *>().isEmpty());
    // Properties come back; item texts keep their translation.
    EXPECT_EQ(f->Texts(),
        (QStringList { u"!!Datei"_s, u"!!Abbrechen"_s, u"!!Hilfe"_s, u"!!Schließen"_s,
            u"!!Öffnen"_s, u"!!Abbrechen"_s, u"Ouvrir"_s, u"Fermer"_s, u"Fichier"_s,
            u"Nur auf Deutsch"_s, u"Help"_s, u"!!Löschen"_s }));
}

TEST_F(FrenchForm, CaptionChangedByCode_IsNotOverwrittenByTheOldRecord)
{
    // Makes sure that a record for Schließen exists; if it won over the new caption below, the
    // button would read Fermer again.
    ASSERT_EQ(f->button->text(), u"Fermer"_s);

    // a new marked caption set by code replaces the record
    f->button->setText(u"!!Öffnen"_s);
    TranslateComponent(f->button);
    EXPECT_EQ(f->button->text(), u"Ouvrir"_s);
    // The new source text takes the place of the old record and doesn't add a second one.
    EXPECT_EQ(f->button->findChildren<TUebersetzungsobject *>().size(), 1);

    // a text of its own (a name, a count) stays through a language change,
    // the other captions follow
    f->label->setText(u"Motor M1"_s);
    SetLanguage(u"EN"_s);
    TranslateComponent(f->form.get());
    // The record of this property would have given Cancel. The text has no marker and is not the
    // Annuler that the translation put there, so it counts as the program's own.
    EXPECT_EQ(f->label->text(), u"Motor M1"_s);
    EXPECT_EQ(f->label->toolTip(), u"Help"_s);
    EXPECT_EQ(f->button->text(), u"Open"_s);
    SetLanguage(u"FR"_s);

    // The button still reads Open, since switching to French alone doesn't touch it. Ouvrir
    // therefore shows that this call sets and translates in one step.
    SetCaptionTranslated(f->button, u"!!Öffnen"_s);
    EXPECT_EQ(f->button->text(), u"Ouvrir"_s);
    EXPECT_EQ(f->button->findChildren<TUebersetzungsobject *>().size(), 1);

    // The two lists run in parallel: text gets !!OK and toolTip gets !!Hilfe.
    SetPropertiesTranslated(f->button, { u"text"_s, u"toolTip"_s }, { u"!!OK"_s, u"!!Hilfe"_s });
    EXPECT_EQ(f->button->text(), u"OK"_s);
    EXPECT_EQ(f->button->toolTip(), u"Help"_s);
}

TEST_F(FormTranslation, ApplicationReachesItsWindows)
{
    LoadPacks();
    SetLanguage(u"FR"_s);
    // The window has no parent and is no child of qApp, so a walk through the application's child
    // objects alone would miss it.
    auto window = std::make_unique<TQKForm>();
    window->setWindowTitle(u"!!Öffnen"_s);
    // The display name belongs to the whole process; it is kept here and put back at the end for
    // the tests that follow.
    const QString displayName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(u"!!Hilfe"_s);

    TranslateComponent(qApp);
    EXPECT_EQ(window->windowTitle(), u"Ouvrir"_s);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u"Help"_s);

    UntranslateComponent(qApp);
    EXPECT_EQ(window->windowTitle(), u"!!Öffnen"_s);
    QGuiApplication::setApplicationDisplayName(displayName);
}

// LoadPacks is not called. Markers go wherever they stand, so !!Ab!!brechen becomes Abbrechen, and
// no record keeps the source text.
TEST_F(FormTranslation, WithoutManagerEveryMarkerIsRemoved)
{
    TestForm f;
    f.label->setText(u"!!Ab!!brechen"_s);
    TranslateComponent(f.form.get());
    EXPECT_EQ(f.label->text(), u"Abbrechen"_s);
    EXPECT_EQ(f.form->windowTitle(), u"Datei"_s);
    EXPECT_TRUE(f.form->findChildren<TUebersetzungsobject *>().isEmpty());
}

TEST_F(FormTranslation, PlatformTextsFollowTheLanguage)
{
    LoadPacks();
    SetLanguage(u"FR"_s);
    TranslatePlatformTexts();
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Annuler"_s);
    EXPECT_EQ(GetCalendarTexts().ClearButton, u"Supprimer"_s);
    // The packs have no month names: German stands.
    EXPECT_EQ(GetLongMonthNames().at(2), u"März"_s);

    SetLanguage(u"EN"_s);
    TranslatePlatformTexts();
    // The box already exists at this switch, so its button changes only when the pending language
    // change events are delivered.
    QCoreApplication::processEvents();
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Cancel"_s);
    EXPECT_EQ(GetCalendarTexts().CancelButton, u"Cancel"_s);
}

// Qt's own texts (from the system's Qt translations), the format of dates and
// numbers, and the retranslate path of the forms follow every switch.
TEST_F(FormTranslation, LanguageSwitch_ReachesQtsTextsTheFormatsAndTheForms)
{
    class TCountingForm : public TQKForm
    {
    public:
        // Counts the calls that reach a form through the virtual method.
        void LanguageChanged() override { ++changes; }
        int changes = 0;
    };
    LoadPacks();
    TCountingForm form;
    QLineEdit edit;
    // the last entry of an edit field's context menu selects all
    const auto selectAll = [&edit] {
        // The menu is created anew on each call and so carries the current texts; the caller owns
        // it.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        // Cuts off a shortcut that follows the text after a tab.
        return menu->actions().last()->text().section(u'\t', 0, 0);
    };
    // Day 28 can't be a month, so the order of day and month shows in the result; 1234.5 likewise
    // shows both the grouping and the decimal sign.
    const QDate date(2026, 12, 28);
    struct TCase {
        QString language;
        QString selectAll;
        QString date;
        QString number;
    };
    // German comes twice to check the way back from English as well.
    const TCase cases[] = {
        { u"DE"_s, u"Alles auswählen"_s, u"28.12.26"_s, u"1.234,5"_s },
        { u"EN"_s, u"Select All"_s, u"12/28/26"_s, u"1,234.5"_s },
        { u"DE"_s, u"Alles auswählen"_s, u"28.12.26"_s, u"1.234,5"_s },
    };
    int changes = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        SetLanguage(c.language);
        TranslatePlatformTexts();
        QCoreApplication::processEvents();
        EXPECT_EQ(selectAll(), c.selectAll);
        // QLocale() stands for the default locale, so the switch must have replaced that one.
        EXPECT_EQ(QLocale().toString(date, QLocale::ShortFormat), c.date);
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), c.number);
        // Asks for at least one more call than at the end of the round before, not for an exact
        // number.
        EXPECT_GT(form.changes, changes);
        changes = form.changes;
        // the font dialog finds a bold font's style among the family's
        QFontDialog fonts;
        QFont bold(u"DejaVu Sans"_s, 12);
        bold.setBold(true);
        fonts.setCurrentFont(bold);
        EXPECT_TRUE(fonts.currentFont().bold());
    }
    // the tests after this one start from English Qt texts and C formats
    SetLanguage(u"EN"_s);
    TranslatePlatformTexts();
    QCoreApplication::processEvents();
    // Has to come last: the switch to English above sets the default locale too and would replace
    // the C formats.
    QLocale::setDefault(QLocale::c());
}

} // namespace
