#include "print/editor/widgets/zub_print_editor_services.h"

#include "print/editor/widgets/zub_dlg_select_picture.h"
#include "print/editor/widgets/zub_print_property_dlg_position.h"
#include "print/editor/widgets/zub_rahmen_dlg.h"

#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_property.h"

#include <QDialog>

void RegisterPrintEditorServices()
{
    // the position and size of page objects
    RegisterPrintPropertyEditor(TPrintPropertyPosition::StaticClassName.toString(),
        [](TPrintProperty &property, const QPoint &point) {
            auto &position = static_cast<TPrintPropertyPosition &>(property);
            return TFormPrintPropertyDlgPosition::Execute(point, position, property.MassSystem())
                    == QDialog::Accepted
                ? 1
                : 2;
        });
    // frame lines
    RegisterPrintPropertyEditor(TPrintPropertyFrame::StaticClassName.toString(),
        [](TPrintProperty &property, const QPoint &point) {
            auto &frame = static_cast<TPrintPropertyFrame &>(property);
            return TFormRahmenDlg::Execute(point, frame.Frame) == QDialog::Accepted ? 1 : 2;
        });
    // where a graphic object takes its picture from
    RegisterPrintPropertyEditor(TPrintPropertyGraphic::StaticClassName.toString(),
        [](TPrintProperty &property, const QPoint &point) {
            auto &graphic = static_cast<TPrintPropertyGraphic &>(property);
            return TFormDlgSelectPicture::Execute(point, graphic) == QDialog::Accepted ? 1 : 2;
        });
}
