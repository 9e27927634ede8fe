#pragma once

// What the tests of the layout editor's dialogs share: a project file to
// store properties in and read them back, and a helper that presses a
// button of a dialog's button bar while the dialog runs modally.

#include "print_layout_property_nodes.h"

#include "print/zub_print_layout_structure.h"

#include "dialog_driver.h"

#include "print/editor/widgets/zub_print_editor_services.h"

#include "ui/widgets/zub_button_panel.h"

#include <QListWidget>
#include <QTest>

namespace editortest
{

// A layout root whose kind and language offer the tests set.
class TEditorTestRoot : public TPrintNodeClass<TEditorTestRoot, TPrintConfigBase>
{
public:
    static constexpr QStringView StaticClassName = u"TEditorTestRoot";
    using TPrintNodeClass::TPrintNodeClass;

    int GetLayoutKind() override { return Kind; }
    int GetHelpDialogKind() override { return Kind; }
    int GetDataContext() override { return DataContext; }
    bool IsMultiLanguage() override { return Languages > 0; }
    int GetLanguageCount() override { return Languages; }
    bool AllowsControlFileFields() override { return ControlFile; }
    bool AllowsPartPropertyFields() override { return PartProperties; }
    QString ChooseDataField(const QStringList &tables, const QString &current, quint32 options,
        int dataContext) override
    {
        ChooserCalls.append(tables.join(u',') + u'|' + current + u'|' + QString::number(options)
            + u'|' + QString::number(dataContext));
        return ChooserAnswer;
    }

    int Kind = 0;
    int DataContext = 0;
    int Languages = 0;
    bool ControlFile = false;
    bool PartProperties = false;
    // The field chooser stands in for the user's choice.
    QString ChooserAnswer;
    QStringList ChooserCalls;
};

// A dialog test with a project file; dialogs are shown modally.
class TEditorDialogTest : public zubtest::TInteractiveDialogTest
{
protected:
    void SetUp() override
    {
        zubtest::TInteractiveDialogTest::SetUp();
        printtest::RegisterTestClasses();
        RegisterPrintEditorServices();
        Config = printtest::OpenProject(printtest::NewProjectFile());
        List = std::make_unique<TPrintConfigList>(nullptr, Config.get());
        Root = new TEditorTestRoot(List.get());
        Node = new printtest::TPropertyNode(Root);
    }

    // The property written into the project file and read into the copy.
    template <class T> void StoreAndRead(T &property, T &copy)
    {
        const QString path = QStringLiteral("PRINT\\Objects\\o1\\") + property.Key;
        property.SaveToConfig(*Config, path);
        copy.LoadFromConfig(*Config, path);
    }

    std::unique_ptr<TZubConfigExe> Config;
    // PRINT with one layout root holding a node of every property class.
    std::unique_ptr<TPrintConfigList> List;
    TEditorTestRoot *Root = nullptr;
    printtest::TPropertyNode *Node = nullptr;
};

// Clicks the button of the bar with the mouse.
inline void ClickButton(TQKButtonPanel *bar, TQKButtonType type)
{
    TQKControlButton *button = bar->GetButton(type);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The texts of a list's rows, top to bottom.
inline QStringList ListRows(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

} // namespace editortest
