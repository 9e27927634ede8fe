/*
 * Teaches the translation code about Qt widgets: it changes their fonts, translates the texts held
 * in lists, tabs and headers, and finds the application's windows. InstallWidgetTranslation
 * registers one translator object, whose methods are then called with a component each. Each text
 * is passed to the supplied translate function with a key made of a fixed prefix and its position,
 * and is written back only if it changed. The key prefixes and the numbering from 0 are thus a
 * contract with whatever the translations are looked up in.
 */
#include "ui/widgets/zub_translate_widgets.h"

#include "ui/zub_translate.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBox>
#include <QTreeWidget>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace
{

// Calls translate for each of count texts (also empty ones) and writes back
// the texts that changed.
template <typename GetFn, typename SetFn, typename TranslateFn>
void TranslateItems(
    int count, const QString &keyPrefix, GetFn get, SetFn set, const TranslateFn &translate)
{
    // The index is appended to the prefix, so the third entry of a combo box has the key Items2.
    // Moving entries changes their keys. The count is taken once, so set must not add or remove
    // entries.
    for (int i = 0; i < count; ++i) {
        const QString value = get(i);
        const QString result = translate(value, keyPrefix + QString::number(i));
        if (result != value)
            set(i, result);
    }
}

class TWidgetTranslator : public IComponentTranslator
{
public:
    void TranslateFonts(QObject *component) override
    {
        // Objects that are not widgets, and widgets without a parent, are left as they are.
        auto *widget = qobject_cast<QWidget *>(component);
        if (widget == nullptr || widget->parentWidget() == nullptr)
            return;
        QFont font = widget->font();
        const QString family = GetTranslationFontName();
        // Returning early avoids giving the widget an explicit font when the family is already
        // right.
        if (font.family() == family)
            return;
        // A symbol font (glyphs on a button) keeps its family.
        if (QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::Symbol))
            return;
        // Only the family is replaced; size, weight and style stay as they were.
        font.setFamily(family);
        widget->setFont(font);
    }

    // Answers true once the class is recognised, even if no text changed, and false for other
    // classes. The casts also accept subclasses. None of the tested classes derives from another,
    // so the order of the tests does not affect the result.
    bool TranslateClassTexts(QObject *component, const TTranslateFn &translate) override
    {
        if (auto *dialog = qobject_cast<QFileDialog *>(component)) {
            // This is a copy of the dialog's list. The dialog takes its filters only as a whole,
            // so changes are collected here and handed over once at the end.
            QStringList filters = dialog->nameFilters();
            bool changed = false;
            TranslateItems(
                static_cast<int>(filters.size()), u"FileType"_s,
                [&](int i) { return filters.at(i); },
                [&](int i, const QString &text) {
                    filters[i] = text;
                    changed = true;
                },
                translate);
            if (changed)
                dialog->setNameFilters(filters);
            return true;
        }
        if (auto *table = qobject_cast<QTableWidget *>(component)) {
            // The header row is the fixed row 0 of the table.
            for (int column = 0; column < table->columnCount(); ++column) {
                // A column whose header was never given an item has none, and its default number
                // needs no translation.
                QTableWidgetItem *item = table->horizontalHeaderItem(column);
                if (item == nullptr)
                    continue;
                const QString value = item->text();
                // The key holds column, then row: the third column gives Cells2;0.
                const QString result
                    = translate(value, u"Cells"_s + QString::number(column) + u";0"_s);
                if (result != value)
                    item->setText(result);
            }
            return true;
        }
        if (auto *tree = qobject_cast<QTreeWidget *>(component)) {
            // Only the column headings are translated; the tree's rows are left alone.
            QTreeWidgetItem *header = tree->headerItem();
            if (header != nullptr) {
                TranslateItems(
                    header->columnCount(), u"HeaderSections"_s,
                    [&](int i) { return header->text(i); },
                    [&](int i, const QString &text) { header->setText(i, text); }, translate);
            }
            return true;
        }
        // Texts are replaced in place, so the number of entries and the current index do not
        // change.
        if (auto *combo = qobject_cast<QComboBox *>(component)) {
            TranslateItems(
                combo->count(), u"Items"_s, [&](int i) { return combo->itemText(i); },
                [&](int i, const QString &text) { combo->setItemText(i, text); }, translate);
            return true;
        }
        if (auto *list = qobject_cast<QListWidget *>(component)) {
            TranslateItems(
                list->count(), u"Items"_s, [&](int i) { return list->item(i)->text(); },
                [&](int i, const QString &text) { list->item(i)->setText(text); }, translate);
            return true;
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(component)) {
            TranslateItems(
                tabs->count(), u"Tabs"_s, [&](int i) { return tabs->tabText(i); },
                [&](int i, const QString &text) { tabs->setTabText(i, text); }, translate);
            return true;
        }
        // Pages of a tool box use the same key prefix as those of a tab widget.
        if (auto *toolBox = qobject_cast<QToolBox *>(component)) {
            TranslateItems(
                toolBox->count(), u"Tabs"_s, [&](int i) { return toolBox->itemText(i); },
                [&](int i, const QString &text) { toolBox->setItemText(i, text); }, translate);
            return true;
        }
        return false;
    }

    bool OwnedComponents(QObject *component, QObjectList &owned) override
    {
        // The application owns its windows: those without a parent window
        // (the others are reached through their parents).
        if (component != QCoreApplication::instance()
            || qobject_cast<QApplication *>(component) == nullptr)
            return false;
        // Clearing removes entries left from an earlier use of the list. When the answer is false
        // the list is not touched.
        owned.clear();
        // Hidden windows are in this list too, so they are included before they are first shown.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (window->parentWidget() == nullptr)
                owned.append(window);
        }
        return true;
    }
};

} // namespace

void InstallWidgetTranslation()
{
    // The object is created on the first call and lives until the program ends, so the registered
    // pointer stays valid. Further calls register the same object again.
    static TWidgetTranslator translator;
    SetComponentTranslator(&translator);
}
