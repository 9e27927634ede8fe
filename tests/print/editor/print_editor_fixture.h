#pragma once

// What the tests of the layout editor's dialogs share: a project file to
// store properties in and read them back, and a helper that presses a
// button of a dialog's button bar while the dialog runs modally.

#include "print_layout_test_nodes.h"

#include "dialog_driver.h"

#include "print/editor/widgets/zub_print_editor_services.h"

#include "ui/widgets/zub_button_panel.h"

#include <QTest>

namespace editortest
{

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
    }

    // The property written into the project file and read into the copy.
    template <class T> void StoreAndRead(T &property, T &copy)
    {
        const QString path = QStringLiteral("PRINT\\Objects\\o1\\") + property.Key;
        property.SaveToConfig(*Config, path);
        copy.LoadFromConfig(*Config, path);
    }

    std::unique_ptr<TZubConfigExe> Config;
};

// Clicks the button of the bar with the mouse.
inline void ClickButton(TQKButtonPanel *bar, TQKButtonType type)
{
    TQKControlButton *button = bar->GetButton(type);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace editortest
