/*
 * Ties the classes of layout properties to the dialogs that edit them. RegisterDialog wraps a
 * typed callback in one that takes a plain TPrintProperty and files it under the class's static
 * name, so an edit finds its dialog by that name. Print tables take a second route, a form factory
 * that hands out the table editor, and table rows a third, a row editor for height, automatic
 * height and filter. Callbacks whose dialogs end with a bool or a QDialog code turn it into 1 for
 * accepted and 2 otherwise. The registrations must be in place before an edit asks for its dialog.
 */
#include "print/editor/widgets/zub_print_editor_services.h"

#include "print/editor/widgets/zub_dlg_print_row_property.h"
#include "print/editor/widgets/zub_dlg_select_picture.h"
#include "print/editor/widgets/zub_formular_field_dlg.h"
#include "print/editor/widgets/zub_print_bookmark_dialogs.h"
#include "print/editor/widgets/zub_print_property_form.h"
#include "print/editor/widgets/zub_print_table_config.h"

#include "print/editor/widgets/zub_print_property_dlg_catalog.h"
#include "print/editor/widgets/zub_print_property_dlg_color.h"
#include "print/editor/widgets/zub_print_property_dlg_database_field.h"
#include "print/editor/widgets/zub_print_property_dlg_font.h"
#include "print/editor/widgets/zub_print_property_dlg_grouping.h"
#include "print/editor/widgets/zub_print_property_dlg_index_data.h"
#include "print/editor/widgets/zub_print_property_dlg_offset.h"
#include "print/editor/widgets/zub_print_property_dlg_options.h"
#include "print/editor/widgets/zub_print_property_dlg_position.h"
#include "print/editor/widgets/zub_print_property_dlg_setup.h"
#include "print/editor/widgets/zub_print_property_dlg_sort_field.h"
#include "print/editor/widgets/zub_print_property_module_filter_list.h"
#include "print/editor/widgets/zub_rahmen_dlg.h"

#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_font.h"
#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_page_control.h"
#include "print/zub_print_layout_properties.h"
#include "print/zub_print_layout_property.h"
#include "print/zub_print_layout_table.h"
#include "print/zub_print_layout_text_data.h"
#include "print/zub_print_partslist_objects.h"

namespace
{

// The dialog of a property class, opened with the property as that class.
template <class TProperty>
void RegisterDialog(std::function<int(TProperty &property, const QPoint &point)> dialog)
{
    // The class name is the key, so each TProperty needs a StaticClassName of its own; two classes
    // with one name would compete for the same entry. The callback is copied into the wrapper,
    // which lives on after this call returns.
    RegisterPrintPropertyEditor(TProperty::StaticClassName.toString(),
        [dialog](TPrintProperty &property, const QPoint &point) {
            // The wrapper receives the base class and has to get back to TProperty. If the object
            // is of another class, the cast gives null and the answer is mrCancel, as if the user
            // had left the dialog without a change.
            auto *typed = dynamic_cast<TProperty *>(&property);
            return typed ? dialog(*typed, point) : int(mrCancel);
        });
}

} // namespace

// The callbacks passed in here capture nothing, so they can be kept for as long as the program
// runs. What they edit reaches them as an argument at the time of the edit.
void RegisterPrintEditorServices()
{
    // the small dialogs of the layout properties, one per property class
    RegisterDialog<TPrintPropertyOffset>([](TPrintPropertyOffset &property, const QPoint &point) {
        // The dialog gets the bare Offset instead of the property, so the unit system has to
        // travel beside it as an argument of its own.
        return TFormPrintPropertyDlgOffset::Execute(point, property.Offset, property.MassSystem());
    });
    RegisterDialog<TPrintPropertyAlign>([](TPrintPropertyAlign &property, const QPoint &point) {
        return TPropertyDlgAlign::Execute(point, property);
    });
    RegisterDialog<TPrintPropertyFont>([](TPrintPropertyFont &property, const QPoint &point) {
        return TFormPrintPropertyDlgFont::Execute(point, property);
    });
    RegisterDialog<TPrintPropertyFontHeadline>(
        [](TPrintPropertyFontHeadline &property, const QPoint &point) {
            // Plain and headline fonts share one dialog class but enter it by different functions,
            // which is why the headline class needs its own registration. The colour of the second
            // row is handled the same way below.
            return TFormPrintPropertyDlgFont::ExecuteHeadline(point, property);
        });
    RegisterDialog<TPrintPropertyFlagOption>(
        [](TPrintPropertyFlagOption &property, const QPoint &point) {
            return TFormPrintPropertyDlgFlagOption::Execute(point, property);
        });
    RegisterDialog<TPrintPropertySetup>([](TPrintPropertySetup &property, const QPoint &point) {
        return TFormPrintPropertyDlgSetup::Execute(point, property);
    });
    RegisterDialog<TPrintPropertyColor>([](TPrintPropertyColor &property, const QPoint &point) {
        return TFormPrintPropertyDlgColor::Execute(point, property);
    });
    RegisterDialog<TPrintPropertyColorSecondRow>(
        [](TPrintPropertyColorSecondRow &property, const QPoint &point) {
            return TFormPrintPropertyDlgColor::ExecuteSecondRow(point, property);
        });
    RegisterDialog<TPrintPropertyFillChar>(
        [](TPrintPropertyFillChar &property, const QPoint &point) {
            return TFormPrintPropertyDlgFillChar::Execute(point, property, property.MassSystem());
        });
    RegisterDialog<TPrintPropertyPageCounter>(
        [](TPrintPropertyPageCounter &property, const QPoint &point) {
            return TFormPrintPropertyDlgPageCounter::Execute(point, property);
        });
    RegisterDialog<TPrintPropertyPageSize>(
        [](TPrintPropertyPageSize &property, const QPoint &point) {
            return TFormPrintPropertyDlgPageSize::Execute(point, property);
        });
    RegisterDialog<TPrintPropertyBroschuerendruck>(
        [](TPrintPropertyBroschuerendruck &property, const QPoint &point) {
            // Active and PagesFollows go in as two separate members, so the dialog is not tied to
            // the property class.
            return TFormPrintPropertyDlgBroschuerendruck::Execute(
                point, property.Active, property.PagesFollows);
        });
    RegisterDialog<TPrintPropertyAutoPageSize>(
        [](TPrintPropertyAutoPageSize &property, const QPoint &point) {
            return TFormPrintPropertyAutoPageSize::Execute(point, property);
        });
    RegisterDialog<TPrintPropertySortInhalt>(
        [](TPrintPropertySortInhalt &property, const QPoint &point) {
            return TFormPrintPropertyDlgInhaltSortField::Execute(point, property);
        });
    RegisterDialog<TPrintPropertyUseImageIndex>(
        [](TPrintPropertyUseImageIndex &property, const QPoint &point) {
            // OwnerConfig is asked here, while the property is still at hand; the bare Value would
            // not lead the dialog back to its owner.
            return TFormPrintPropertyDlgUseImageIndex::Execute(
                point, property.Value, OwnerConfig(property));
        });
    // the PDF bookmarks of catalogue layouts and their assembly headings
    RegisterDialog<TPrintPropertyPDFBookMarks>(
        [](TPrintPropertyPDFBookMarks &property, const QPoint &point) {
            return TFormPrintPropertyDlgPDFBookmarks::Execute(point, property);
        });
    RegisterDialog<TNamedTextData>([](TNamedTextData &text, const QPoint &point) {
        return TFormPrintPropertyDlgNamedTextData::Execute(point, text);
    });
    // the field lists: sort, page index, table of contents, and the
    // grouping of the keyword index, which edits its fields as a sort
    RegisterDialog<TPrintPropertySort>([](TPrintPropertySort &property, const QPoint &point) {
        return TFormPrintPropertyDlgSortField::Execute(point, property);
    });
    RegisterDialog<TPrintPropertyPageIndexData>(
        [](TPrintPropertyPageIndexData &property, const QPoint &point) {
            return TFormPrintPropertyDlgPageIndexData::Execute(point, property);
        });
    RegisterDialog<TPrintPropertyMainIndexData>(
        [](TPrintPropertyMainIndexData &property, const QPoint &point) {
            return TFormPrintPropertyDlgMainIndexData::Execute(point, property);
        });
    RegisterDialog<TPrintPropertyGrouping>(
        [](TPrintPropertyGrouping &property, const QPoint &point) {
            return TFormPrintPropertyDlgGrouping::Execute(point, property);
        });
    // the assemblies a catalogue print leaves out, and a page template's
    // data-dependent page control
    RegisterDialog<TPrintPropertyModuleFilterList>([](TPrintPropertyModuleFilterList &property,
                                                       const QPoint &point) {
        return TFormPrintPropertyModuleFilterList::Execute(point, property, OwnerConfig(property));
    });
    RegisterDialog<TPrintPropertyPageDataFlow>(
        [](TPrintPropertyPageDataFlow &property, const QPoint &point) {
            return TFormPrintPropertyDlgPageDataFlow::Execute(point, property);
        });
    // a print table is edited in the table editor; the automatic parts-list
    // table, which makes its columns itself, in the inspector
    static const bool tableEditor = [] {
        // The initializer of a function-local static runs on the first call only, so calling
        // RegisterPrintEditorServices() again adds no second factory. The RegisterDialog calls
        // around it do run again.
        RegisterPropertyFormFactory(
            [](TPrintConfigBaseObject &node, QWidget *owner) -> TPrintPropertyForm * {
                // Null means that this factory has no form for the node. That is the answer for
                // anything but a table, and also for a TPrintViewerStkLstAutoObject, which the
                // second cast turns away even if the first one succeeded.
                auto *table = dynamic_cast<TPrintTableObject *>(&node);
                if (!table || dynamic_cast<TPrintViewerStkLstAutoObject *>(&node))
                    return nullptr;
                // The table is set before the editor is handed out, so the caller gets a form that
                // already has its subject.
                auto *editor = new TFormPrintPropertyDlgTableConfig(owner);
                editor->SetTable(table);
                return editor;
            });
        return true;
    }();
    (void)tableEditor;
    // the position and size of page objects
    RegisterDialog<TPrintPropertyPosition>(
        [](TPrintPropertyPosition &property, const QPoint &point) {
            // Execute ends with a QDialog code here, in which a rejected dialog is 0. The mapping
            // makes that a 2 and an accepted one a 1; frame lines and pictures below do the same.
            return TFormPrintPropertyDlgPosition::Execute(point, property, property.MassSystem())
                    == QDialog::Accepted
                ? 1
                : 2;
        });
    // frame lines
    RegisterDialog<TPrintPropertyFrame>([](TPrintPropertyFrame &property, const QPoint &point) {
        return TFormRahmenDlg::Execute(point, property.Frame) == QDialog::Accepted ? 1 : 2;
    });
    // where a graphic object takes its picture from
    RegisterDialog<TPrintPropertyGraphic>([](TPrintPropertyGraphic &property, const QPoint &point) {
        return TFormDlgSelectPicture::Execute(point, property) == QDialog::Accepted ? 1 : 2;
    });
    // the filter of sections, pages, page objects and table rows
    RegisterDialog<TPrintPropertyRowFilter>([](TPrintPropertyRowFilter &property, const QPoint &) {
        // The row dialog also asks for a height and an automatic-height flag, which a filter by
        // itself does not have. These two locals fill the places: whatever the dialog leaves in
        // them is dropped on return, and the filter in property is what remains of the edit.
        double rowHeight = 100;
        bool autoHeight = true;
        // A bool comes back here, so true becomes 1 and false 2. The last argument is false,
        // whereas the row editor at the end, which keeps height and flag, passes true.
        return TFormDlgPrintRowProperty::Execute(
                   rowHeight, autoHeight, property, MassSystemCm, true, 0, false)
            ? 1
            : 2;
    });
    // data-bound texts; a section bookmark's text offers only the section texts
    RegisterDialog<TPrintPropertyTextData>(
        [](TPrintPropertyTextData &property, const QPoint &point) {
            return TFormPrintPropertyDlgDataBaseField::Execute(point, property);
        });
    RegisterDialog<TPrintPropertyPDFSectionText>(
        [](TPrintPropertyPDFSectionText &property, const QPoint &point) {
            // The section text hands over its own data context as a third argument; the plain
            // data-bound text above goes without one.
            return TFormPrintPropertyDlgDataBaseField::Execute(
                point, property, property.GetDataContext());
        });
    // the boxes of a form field
    RegisterDialog<TPrintPropertyFormularFieldStyle>(
        [](TPrintPropertyFormularFieldStyle &property, const QPoint &point) {
            return TFormFormularFieldDlg::Execute(point, property, property.MassSystem());
        });
    // a table row's height, automatic height and filter, from the table
    // editor's row header
    RegisterTableRowEditor(
        [](TPrintTableObjectRow &row, int massSystem, bool higherLevelLookup, int dataContext) {
            // Height and flag are edited as local copies, so when the dialog returns false the row
            // keeps both as they were. The filter is handed over as the row's own object, not as a
            // copy made here.
            double height = row.GetFixedHeight();
            bool autoHeight = row.AutoHeight->Value;
            if (!TFormDlgPrintRowProperty::Execute(height, autoHeight, *row.RowFilter, massSystem,
                    higherLevelLookup, dataContext, true))
                return false;
            // Reached only when the dialog was accepted. The true reports that acceptance, not a
            // difference: a row that goes in with height 12 and comes out with 12 is still written
            // and still returns true.
            row.SetHeight(height);
            row.AutoHeight->Value = autoHeight;
            return true;
        });
}
