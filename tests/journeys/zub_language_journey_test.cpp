// The languages: the program finds its German and English language packs in
// its folder; the user opens "Optionen" > "Sprache...", chooses English for
// the user interface in the language dialog and confirms; the main menu, the
// dialogs and the messages are English from then on. After a switch, every
// page, window and dialog of the program (zub_journey_places.cpp) shows its
// texts in the new language: none is a text of the language left behind.

#include "zub_journey_helpers.h"
#include "zub_journey_places.h"
#include "zub_program_fixture.h"
#include "zub_user_stand_in.h"

#include "app/widgets/zub_language_select.h"
#include "controls/zub_date_time_picker.h"
#include "demo/zub_demo_catalogue.h"
#include "demo/zub_demo_content.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"
#include "ui/zub_language_packs.h"
#include "ui/zub_translate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QTextDocumentFragment>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// The screen the journeys run on: 1600 x 1000, or the size ZUB_JOURNEY_SCREEN
// names ("1024x700"), given to the offscreen platform before the application
// starts.
const bool ScreenConfigured = [] {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return false;
    const QByteArray size = qgetenv("ZUB_JOURNEY_SCREEN");
    const QList<QByteArray> parts = (size.isEmpty() ? QByteArray("1600x1000") : size).split('x');
    if (parts.size() != 2)
        return false;
    const QString file = QDir::tempPath() + u"/zub-journey-screen-"_s
        + QString::fromLatin1(parts[0] + 'x' + parts[1]) + u".json"_s;
    QFile config(file);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    config.write("{ \"screens\": [ { \"name\": \"journey\", \"x\": 0, \"y\": 0, \"width\": "
        + parts[0] + ", \"height\": " + parts[1]
        + ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.toLocal8Bit());
    return true;
}();

// A text as the tables are compared: without the accelerator marks and the
// surrounding blanks.
QString Comparable(const QString &text)
{
    QString result = text;
    result.replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u'\x01', u'&');
    return result.trimmed();
}

// The language tables of the loaded packs: which texts belong to the
// language left behind and to the language switched to.
class TLanguageTables
{
public:
    TLanguageTables(const QString &from, const QString &to)
    {
        TQKLPluginManager *manager = GetLanguagePluginManager();
        TQKLPlugin *source = manager != nullptr ? manager->FindPlugin(from) : nullptr;
        TQKLPlugin *target = manager != nullptr ? manager->FindPlugin(to) : nullptr;
        if (source == nullptr || target == nullptr)
            return;
        const int last = std::max(source->MaxEntry, target->MaxEntry);
        for (int number = 1; number <= last; ++number) {
            const QString own = source->GetText(number);
            const QString other = target->GetText(number);
            if (IsMissingTextMark(own, from) || IsMissingTextMark(other, to))
                continue;
            m_targetTexts.insert(Comparable(other));
            if (Comparable(own) != Comparable(other))
                m_sourceOnly.insert(Comparable(own), other);
        }
    }

    bool IsLoaded() const { return !m_targetTexts.isEmpty(); }
    // The text of the other language when the text is one of the language left
    // behind only (not a text of both tables); empty otherwise.
    QString LeftBehind(const QString &text) const
    {
        const QString key = Comparable(text);
        if (key.isEmpty() || m_targetTexts.contains(key))
            return QString();
        return m_sourceOnly.value(key);
    }

private:
    QSet<QString> m_targetTexts;
    QHash<QString, QString> m_sourceOnly;
};

// One text on the screen: where it is (the object names from the window
// down) and what it says.
struct TShownText {
    QString Where;
    QString Text;
};

QString PathOf(const QObject *object)
{
    QStringList names;
    for (const QObject *o = object; o != nullptr; o = o->parent()) {
        const QString name = o->objectName();
        names.prepend(name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name);
        if (o->isWidgetType() && static_cast<const QWidget *>(o)->isWindow())
            break;
    }
    return names.join(u'/');
}

// The texts of a label: rich text as the user reads it, line by line.
QStringList LabelLines(const QLabel &label)
{
    QString text = label.text();
    if (label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    return text.split(QRegularExpression(u"[\\n\\x{2029}]"_s), Qt::SkipEmptyParts);
}

// The entries of a menu and of its submenus, as they show when it opens.
void CollectMenu(const QMenu &menu, const QString &where, QList<TShownText> &texts)
{
    for (QAction *action : menu.actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QString at = where + u'/' + action->objectName();
        texts.append({ at, action->text() });
        if (!action->toolTip().isEmpty() && action->toolTip() != Comparable(action->text()))
            texts.append({ at + u"(tool tip)"_s, action->toolTip() });
        if (action->menu() != nullptr)
            CollectMenu(*action->menu(), at, texts);
    }
}

// Every text the user sees in the widget and what it holds: window titles,
// labels, buttons, check boxes, group titles, tabs, column headers, menu
// entries, tool tips, edit fields' hints.
QList<TShownText> CollectShownTexts(QWidget &root)
{
    QList<TShownText> texts;
    QList<QWidget *> widgets = root.findChildren<QWidget *>();
    widgets.prepend(&root);
    for (QWidget *w : std::as_const(widgets)) {
        if (!w->isVisible())
            continue;
        const QString at = PathOf(w);
        const auto add = [&](const QString &text, const QString &what = QString()) {
            if (!text.isEmpty())
                texts.append({ what.isEmpty() ? at : at + u'(' + what + u')', text });
        };
        if (w->isWindow())
            add(w->windowTitle(), u"title"_s);
        add(w->toolTip(), u"tool tip"_s);
        if (auto *label = qobject_cast<QLabel *>(w)) {
            for (const QString &line : LabelLines(*label))
                add(line);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            add(button->text());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            add(group->title());
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                add(tabs->tabText(i), u"tab"_s);
                add(tabs->tabToolTip(i), u"tab tool tip"_s);
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            add(edit->placeholderText(), u"hint"_s);
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            QAbstractItemModel *model = header->model();
            for (int i = 0; model != nullptr && i < header->count(); ++i) {
                if (!header->isSectionHidden(i))
                    add(model->headerData(i, header->orientation()).toString(), u"column"_s);
            }
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (QAction *action : bar->actions()) {
                if (!action->isVisible())
                    continue;
                texts.append({ at + u'/' + action->objectName(), action->text() });
                if (action->menu() != nullptr)
                    CollectMenu(*action->menu(), at + u'/' + action->objectName(), texts);
            }
        } else if (auto *menu = qobject_cast<QMenu *>(w)) {
            CollectMenu(*menu, at, texts);
        }
    }
    return texts;
}

// The texts of the widget that do not fit the room they have: a label, a
// button, a tab, a grid's column title or a group box's title wider than its
// place, unless it is shortened with an ellipsis and its whole text is in a
// tool tip; and, with columnTitles, a grid's column without a title.
QStringList CutTexts(QWidget &root, bool columnTitles)
{
    QStringList cut;
    QList<QWidget *> widgets = root.findChildren<QWidget *>();
    widgets.prepend(&root);
    const auto wholeInTip = [](const QWidget &w, const QString &text) {
        return text.contains(QChar(0x2026)) && !w.toolTip().isEmpty();
    };
    for (QWidget *w : std::as_const(widgets)) {
        if (!w->isVisible() || w->width() <= 0)
            continue;
        const QString at = PathOf(w);
        if (auto *label = qobject_cast<QLabel *>(w)) {
            const QString text = Comparable(label->text());
            if (text.isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText
                || Qt::mightBeRichText(text) || text.contains(u'\n') || wholeInTip(*label, text))
                continue;
            const int room = label->contentsRect().width() - 2 * label->margin();
            const int needed = label->fontMetrics().horizontalAdvance(text);
            if (needed > room)
                cut += at + u": \""_s + text + u"\" needs "_s + QString::number(needed)
                    + u", has "_s + QString::number(room);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            const QString text = Comparable(button->text());
            if (text.isEmpty() || qobject_cast<QToolButton *>(w) != nullptr || wholeInTip(*button, text))
                continue;
            if (button->sizeHint().width() > button->width())
                cut += at + u": \""_s + text + u"\" needs "_s
                    + QString::number(button->sizeHint().width()) + u", has "_s
                    + QString::number(button->width());
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                const QString text = Comparable(tabs->tabText(i));
                const QRect tab = tabs->tabRect(i);
                const int needed = tabs->fontMetrics().horizontalAdvance(text);
                const bool shortened = tabs->elideMode() != Qt::ElideNone
                    && Comparable(tabs->tabToolTip(i)) == text;
                if ((needed > tab.width() && !shortened) || !tabs->rect().contains(tab))
                    cut += at + u"(tab): \""_s + text + u"\" needs "_s + QString::number(needed)
                        + u", has "_s + QString::number(tab.width());
            }
        } else if (auto *header = qobject_cast<QHeaderView *>(w); header != nullptr
                   && columnTitles && header->orientation() == Qt::Horizontal) {
            // every column of a grid says what it holds, its title whole
            QAbstractItemModel *model = header->model();
            const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int i = 0; model != nullptr && i < header->count(); ++i) {
                if (header->isSectionHidden(i) || header->sectionSize(i) <= 0)
                    continue;
                const QString text = model->headerData(i, Qt::Horizontal).toString();
                const QString column = at + u"(column "_s + QString::number(i) + u')';
                if (text.trimmed().isEmpty()) {
                    cut += column + u": no title"_s;
                    continue;
                }
                const int needed = header->fontMetrics().horizontalAdvance(text) + margin;
                if (needed > header->sectionSize(i))
                    cut += column + u": \""_s + text + u"\" needs "_s + QString::number(needed)
                        + u", has "_s + QString::number(header->sectionSize(i));
            }
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            const QString text = Comparable(group->title());
            const int needed = group->fontMetrics().horizontalAdvance(text) + 16;
            if (!text.isEmpty() && needed > group->width())
                cut += at + u": \""_s + text + u"\" needs "_s + QString::number(needed)
                    + u", has "_s + QString::number(group->width());
            // its frame whole inside the window
            QWidget *owner = group->window();
            const QRect frame(group->mapTo(owner, QPoint(0, 0)), group->size());
            if (!owner->rect().contains(frame))
                cut += at + u": the frame of \""_s + text + u"\" reaches out of its window"_s;
        }
    }
    return cut;
}

class LanguageJourney : public TProgramTest
{
protected:
    // The text of the structure tree's top node on the catalogue page.
    QString TreeRootText() const
    {
        TMainPartsListPage *page = FirstPartsListPage(*window);
        if (page == nullptr)
            return QString();
        QAbstractItemModel *model = page->Tree()->TreeView()->model();
        return model->index(0, 0).data().toString();
    }

    // The captions of the main menu bar, in order.
    QStringList MenuCaptions() const
    {
        QStringList captions;
        for (QAction *action : window->findChild<QMenuBar *>()->actions()) {
            if (action->isVisible() && action->menu() != nullptr)
                captions.append(action->text());
        }
        return captions;
    }

    // Opens "Sprache..." of the options menu with the mouse; answer runs
    // inside the language dialog.
    void OpenLanguageDialog(std::function<void(TFormStdSpracheSelect &)> answer)
    {
        auto *bar = window->findChild<QMenuBar *>();
        auto *options = window->findChild<QMenu *>(u"Optionen1"_s);
        auto *item = window->findChild<QAction *>(u"Sprache1"_s);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(options, nullptr);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(
            bar, Qt::LeftButton, {}, bar->actionGeometry(options->menuAction()).center());
        Settle();
        ASSERT_TRUE(options->isVisible());
        ASSERT_TRUE(item->isVisible() && item->isEnabled());
        bool shown = false;
        WhenModal<TFormStdSpracheSelect>([&](TFormStdSpracheSelect &dialog) {
            shown = true;
            answer(dialog);
        });
        QTest::mouseClick(options, Qt::LeftButton, {}, options->actionGeometry(item).center());
        Settle();
        ASSERT_TRUE(shown) << "the language dialog did not open";
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    }

    // Chooses the interface language in the language dialog and confirms.
    void SwitchTo(const QString &language)
    {
        OpenLanguageDialog([&](TFormStdSpracheSelect &dialog) {
            TLanguageCombo *combo = dialog.InterfacePicker->cbxSprache;
            ASSERT_TRUE(combo->Codes().contains(language)) << language.toStdString();
            combo->setFocus();
            for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Up }) {
                for (int i = 0; i < combo->count() && combo->ActSprache() != language; ++i)
                    QTest::keyClick(combo, key);
            }
            QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
        });
        Settle();
        ASSERT_EQ(GetLanguage(), language);
    }

    // Walks every place of the program and fails for each text shown there
    // that belongs to the language left behind, naming where it is.
    void ExpectNoTextLeftBehind(const QString &from, const QString &to)
    {
        const TLanguageTables tables(from, to);
        ASSERT_TRUE(tables.IsLoaded()) << "the language packs are not loaded";
        // the window as large as the screen lets it be, as the user has it
        const QRect screen = window->screen()->availableGeometry();
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        window->setGeometry(screen.adjusted(inner.left() - outer.left(), inner.top() - outer.top(),
            inner.right() - outer.right(), inner.bottom() - outer.bottom()));
        Settle();
        int looked = 0;
        for (const TJourneyPlace &place : JourneyPlaces()) {
            SCOPED_TRACE(place.Name.toStdString());
            place.Visit(*window, [&](QWidget &shown) {
                const QList<TShownText> texts = CollectShownTexts(shown);
                looked += int(texts.size());
                for (const TShownText &text : texts) {
                    const QString other = tables.LeftBehind(text.Text);
                    EXPECT_TRUE(other.isEmpty())
                        << text.Where.toStdString() << ": \"" << text.Text.toStdString()
                        << "\" (" << to.toStdString() << ": \"" << other.toStdString() << "\")";
                }
                // and every text shows whole, every window inside the screen,
                // a dialog over the window it belongs to
                for (const QString &cut : CutTexts(shown, place.ColumnTitles))
                    ADD_FAILURE() << "cut: " << cut.toStdString();
                if (shown.isWindow() && &shown != window.get()
                    && qobject_cast<QMenu *>(&shown) == nullptr) {
                    const QRect frame = shown.frameGeometry();
                    EXPECT_TRUE(screen.contains(frame))
                        << PathOf(&shown).toStdString() << " lies beyond the screen: " << frame.x()
                        << ',' << frame.y() << ' ' << frame.width() << 'x' << frame.height();
                    EXPECT_TRUE(window->frameGeometry().contains(frame.center()))
                        << PathOf(&shown).toStdString() << " opens away from the main window";
                }
            });
            if (HasFatalFailure())
                return;
        }
        // the walk saw the program
        EXPECT_GT(looked, 200);
    }

    // The display formats of the date fields the order page shows.
    QStringList OrderPageDateFormats()
    {
        QTest::mouseClick(window->ButtonOrder(), Qt::LeftButton);
        Settle();
        QStringList formats;
        for (TQKDateTimePicker *picker : window->findChildren<TQKDateTimePicker *>()) {
            if (picker->isVisible())
                formats.append(picker->displayFormat());
        }
        QTest::mouseClick(window->Pages().front()->ToolButton.data(), Qt::LeftButton);
        Settle();
        return formats;
    }

    // Qt's own texts follow the language: the standard buttons of a button
    // box and the context menu of an edit field.
    static QStringList QtOwnTexts()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts = { box.button(QDialogButtonBox::Cancel)->text() };
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(Comparable(action->text().section(u'\t', 0, 0)));
        }
        return texts;
    }
};

TEST_F(LanguageJourney, LanguageDialog_SwitchesTheInterfaceToEnglish)
{
    StartProgram();
    // the demo's order page is the quotation system, with its menu
    EXPECT_EQ(MenuCaptions(),
        QStringList({ u"&Datei"_s, u"&Ansicht"_s, u"D&rucken"_s, u"&Notizen"_s, u"Optionen"_s,
            u"Angebot-/Bestellsystem"_s, u"&Hilfe"_s }));
    EXPECT_TRUE(TreeRootText().contains(u"Maschine DM 200"_s)) << TreeRootText().toStdString();

    // the dialog offers both packs; the user picks English with the keyboard
    // in the interface language's box and confirms
    QStringList offered;
    OpenLanguageDialog([&](TFormStdSpracheSelect &dialog) {
        TLanguageCombo *combo = dialog.InterfacePicker->cbxSprache;
        offered = combo->Codes();
        combo->setFocus();
        for (int i = 0; i < combo->count() && combo->ActSprache() != u"EN"_s; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        dialog.grab().save(pictures + u"/language-dialog.png"_s, "PNG");
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    EXPECT_TRUE(offered.contains(u"DE"_s) && offered.contains(u"EN"_s))
        << offered.join(u',').toStdString();
    ASSERT_EQ(GetLanguage(), u"EN"_s);

    // the menus
    Settle();
    EXPECT_EQ(MenuCaptions(),
        QStringList({ u"&File"_s, u"&View"_s, u"P&rint"_s, u"&Notes"_s, u"Options"_s,
            u"Quotation/order system"_s, u"&Help"_s }));
    EXPECT_EQ(window->findChild<QAction *>(u"Menu_Exit"_s)->text(), u"E&xit"_s);
    EXPECT_EQ(window->findChild<QAction *>(u"Sprache1"_s)->text(), u"Language..."_s);
    EXPECT_EQ(window->ButtonHauptauswahl()->text(), u"&Main selection"_s);
    // the catalogue's texts: the dialog's catalogue language follows the
    // interface language
    EXPECT_TRUE(WaitUntil([&] { return TreeRootText().contains(u"Machine DM 200"_s); }))
        << TreeRootText().toStdString();
    // the messages
    EXPECT_EQ(TranslateW(u"!!Datei nicht gefunden:"_s), u"File not found:"_s);

    // a dialog opened now speaks English too; the user leaves it unchanged
    QString section;
    OpenLanguageDialog([&](TFormStdSpracheSelect &dialog) {
        section = dialog.pnlOberflaeche->title();
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btAbbrechen), Qt::LeftButton);
    });
    EXPECT_EQ(section, u"Interface language"_s);

    // the choice is the user's: the next start speaks English from the start
    window->close();
    window.reset();
    SetMainForm(nullptr);
    SetLanguage(u"DE"_s);
    StartProgram();
    EXPECT_EQ(GetLanguage(), u"EN"_s);
    EXPECT_EQ(MenuCaptions(),
        QStringList({ u"&File"_s, u"&View"_s, u"P&rint"_s, u"&Notes"_s, u"Options"_s,
            u"Quotation/order system"_s, u"&Help"_s }));
    SavePicture(u"language-english"_s);
}

// German to English: every place shows English, Qt's own texts included;
// the window title and the program's name too.
// Dates follow the interface language: the date field of the standard order
// window (the customer edition's order page; the quotation system of the
// dealer edition shows no date field).
TEST_F(LanguageJourney, OrderDates_FollowTheInterfaceLanguage)
{
    UseCustomerEdition(project);
    StartProgram();
    ASSERT_EQ(GetLanguage(), u"DE"_s);
    const QStringList germanDates = OrderPageDateFormats();
    ASSERT_FALSE(germanDates.isEmpty()) << "the order page shows no date field";
    for (const QString &format : germanDates)
        EXPECT_EQ(format, u"dd.MM.yyyy"_s);
    SwitchTo(u"EN"_s);
    const QStringList englishDates = OrderPageDateFormats();
    ASSERT_FALSE(englishDates.isEmpty());
    for (const QString &format : englishDates)
        EXPECT_EQ(format, u"M/d/yyyy"_s);
}

// Numbers follow the interface language: a parts list shows the quantity
// the catalogue stores as "7,1" and the price of the same row with the
// German decimal comma; after the switch to English the open list shows
// both with a point.
TEST_F(LanguageJourney, PartsListNumbers_FollowTheInterfaceLanguage)
{
    // a row of the demo with a quantity that has decimals and a priced part
    const TDemoContent content = BuildDemoContent(1, TDemoCatalogueOptions {}.Seed);
    QString assembly;
    QString material;
    QString quantity;
    for (const TDemoAssembly &candidate : content.Assemblies) {
        for (const TDemoRow &row : candidate.Rows) {
            if (row.Material < 0 || row.SubAssembly >= 0 || !row.Quantity.contains(u','))
                continue;
            const TDemoMaterial &part = content.Materials.at(size_t(row.Material));
            if (part.PriceCents <= 0 || part.IsAssembly)
                continue;
            assembly = candidate.Number;
            material = part.Number;
            quantity = row.Quantity;
            break;
        }
        if (!assembly.isEmpty())
            break;
    }
    ASSERT_FALSE(assembly.isEmpty()) << "the demo has no quantity with decimals";

    // the quantity and price cells of the row, as the user reads them: first
    // on the way down to the assembly, then in the list that stays open
    const auto shown = [&](bool walk, QString &shownQuantity, QString &shownPrice) {
        TFormStdStueckListe *list = nullptr;
        if (walk) {
            list = WalkToAssembly(*window, assembly, DemoVersion());
        } else if (TMainPartsListPage *page = FirstPartsListPage(*window)) {
            list = page->PartsList();
            ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 0; }));
        }
        ASSERT_NE(list, nullptr);
        TFormZeichnungStueckliste &frame = *list->Frame();
        int quantityColumn = -1;
        int priceColumn = -1;
        for (int c = PartsColumn::FirstLayoutColumn; c < frame.ColumnCount(); ++c) {
            if (frame.Column(c).TableName == u"KATALOG" && frame.Column(c).FieldName == u"K_MENGE")
                quantityColumn = c;
            if (frame.Column(c).TableName == u"PREISE" && frame.Column(c).FieldName == u"P_PREIS")
                priceColumn = c;
        }
        ASSERT_GE(quantityColumn, 0);
        ASSERT_GE(priceColumn, 0);
        const auto plain = [&](int row, int column) {
            return QTextDocumentFragment::fromHtml(list->RowCellText(row, column))
                .toPlainText()
                .trimmed();
        };
        const int columns = frame.GridListe()->model()->columnCount();
        for (int row = 0; row < list->RowCountOfList(); ++row) {
            for (int column = 0; column < columns; ++column) {
                if (plain(row, column) != material)
                    continue;
                shownQuantity = plain(row, quantityColumn);
                shownPrice = plain(row, priceColumn);
                ClickPartsListRow(*list, row);
                // the price in view beside the quantity
                frame.GridListe()->scrollTo(frame.GridListe()->model()->index(row, priceColumn));
                SettleEvents();
                return;
            }
        }
        ADD_FAILURE() << "the parts list does not show " << material.toStdString();
    };
    // a price: digits, the decimal character, two decimals, maybe a currency
    const auto priceWith = [](QChar decimal) {
        return QRegularExpression(u"^(\\D*\\s)?\\d+\\"_s + decimal + u"\\d\\d(\\s\\D*)?$"_s);
    };

    StartProgram();
    ASSERT_EQ(GetLanguage(), u"DE"_s);
    QString germanQuantity;
    QString germanPrice;
    ASSERT_NO_FATAL_FAILURE(shown(true, germanQuantity, germanPrice));
    EXPECT_EQ(germanQuantity, quantity);
    EXPECT_TRUE(priceWith(u',').match(germanPrice).hasMatch()) << germanPrice.toStdString();
    SavePicture(u"language-numbers-german"_s);

    SwitchTo(u"EN"_s);
    QString englishQuantity;
    QString englishPrice;
    ASSERT_NO_FATAL_FAILURE(shown(false, englishQuantity, englishPrice));
    EXPECT_EQ(englishQuantity, QString(quantity).replace(u',', u'.'));
    EXPECT_TRUE(priceWith(u'.').match(englishPrice).hasMatch()) << englishPrice.toStdString();
    QString germanDigits = germanPrice;
    EXPECT_EQ(englishPrice, germanDigits.replace(u',', u'.')) << "the same price";
    SavePicture(u"language-numbers-english"_s);
}

TEST_F(LanguageJourney, GermanToEnglish_EveryPlaceShowsEnglish)
{
    StartProgram();
    ASSERT_EQ(GetLanguage(), u"DE"_s);
    EXPECT_TRUE(QtOwnTexts().contains(u"Abbrechen"_s)) << QtOwnTexts().join(u',').toStdString();
    EXPECT_TRUE(QtOwnTexts().contains(u"Alles auswählen"_s))
        << QtOwnTexts().join(u',').toStdString();

    SwitchTo(u"EN"_s);
    EXPECT_TRUE(QtOwnTexts().contains(u"Cancel"_s)) << QtOwnTexts().join(u',').toStdString();
    EXPECT_TRUE(QtOwnTexts().contains(u"Select All"_s)) << QtOwnTexts().join(u',').toStdString();
    EXPECT_FALSE(QGuiApplication::applicationDisplayName().contains(u"Teilekatalog"_s))
        << QGuiApplication::applicationDisplayName().toStdString();
    ExpectNoTextLeftBehind(u"DE"_s, u"EN"_s);
    SavePicture(u"language-all-english"_s);
}

// The column the user chose for the quick search stays chosen across a
// switch; only its caption follows the language.
TEST_F(LanguageJourney, QuickSearchColumn_StaysChosenAcrossASwitch)
{
    StartProgram();
    const auto chooser = [&]() -> QComboBox * {
        if (OpenPageOfKind<TZubForm>(*window, u"D"_s) == nullptr)
            return nullptr;
        for (QComboBox *combo : window->findChildren<QComboBox *>(u"cbxSearchColumn"_s)) {
            if (combo->isVisible())
                return combo;
        }
        return nullptr;
    };
    QComboBox *combo = chooser();
    ASSERT_NE(combo, nullptr) << "the documentation page has no quick search";
    ASSERT_GE(combo->count(), 2);
    combo->setFocus();
    const int first = combo->currentIndex();
    QTest::keyClick(combo, first + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
    Settle();
    const int chosen = combo->currentIndex();
    ASSERT_NE(chosen, first);
    const QString german = combo->currentText();
    SwitchTo(u"EN"_s);
    combo = chooser();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), chosen) << "the quick search went back to its first column";
    SwitchTo(u"DE"_s);
    combo = chooser();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), german);
}

// The customer edition, whose order page is the standard order window with
// its basket and order lists: every place in English, then in German again.
TEST_F(LanguageJourney, CustomerEdition_EveryPlaceInBothLanguages)
{
    UseCustomerEdition(project);
    StartProgram();
    ASSERT_EQ(GetLanguage(), u"DE"_s);
    SwitchTo(u"EN"_s);
    ExpectNoTextLeftBehind(u"DE"_s, u"EN"_s);
    SwitchTo(u"DE"_s);
    ExpectNoTextLeftBehind(u"EN"_s, u"DE"_s);
    SavePicture(u"language-customer-edition"_s);
}

// English back to German: the user's English start, switched to German.
TEST_F(LanguageJourney, EnglishToGerman_EveryPlaceShowsGerman)
{
    StartProgram();
    SwitchTo(u"EN"_s);
    // the next start comes up in English from the start picture on; the
    // user clicks it away and switches back
    window->close();
    window.reset();
    SetMainForm(nullptr);
    SetLanguage(u"DE"_s);
    QList<TShownText> startTexts;
    SetNonInteractive(false);
    {
        TUserStandIn::TChoices choices;
        choices.beforeStartPicture = [&](TZubStartBild *shown) {
            startTexts = CollectShownTexts(*shown);
        };
        TUserStandIn user(choices);
        StartProgram();
    }
    SetNonInteractive(true);
    ASSERT_EQ(GetLanguage(), u"EN"_s);
    {
        const TLanguageTables tables(u"DE"_s, u"EN"_s);
        EXPECT_FALSE(startTexts.isEmpty()) << "the start picture was not shown";
        for (const TShownText &text : std::as_const(startTexts)) {
            EXPECT_TRUE(tables.LeftBehind(text.Text).isEmpty())
                << text.Where.toStdString() << ": \"" << text.Text.toStdString() << '"';
        }
    }
    SwitchTo(u"DE"_s);
    EXPECT_TRUE(QtOwnTexts().contains(u"Abbrechen"_s)) << QtOwnTexts().join(u',').toStdString();
    ExpectNoTextLeftBehind(u"EN"_s, u"DE"_s);
    SavePicture(u"language-all-german"_s);
}

} // namespace
