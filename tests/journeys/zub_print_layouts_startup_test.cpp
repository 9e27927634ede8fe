// The print layouts in the running program: the start-up fills the print
// class registry, and the catalogue's stored layouts load through it (the
// demo catalogue stores none: an empty list, without error). No command of
// the program starts a catalogue print, so there is no window to reach.

#include "zub_program_fixture.h"

#include "app/widgets/zub_main_window.h"
#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_registry.h"

#include "config/zub_config.h"

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class PrintLayoutsAtStartUp : public TProgramTest
{
};

TEST_F(PrintLayoutsAtStartUp, RegistryIsFilledAndTheCataloguesLayoutsLoad)
{
    StartProgram();
    EXPECT_TRUE(PrintClassesRegistered());

    TZubConfig *config = window->Config();
    ASSERT_NE(config, nullptr);
    TPrintConfigList layouts(nullptr, config);
    ASSERT_NO_THROW(layouts.LoadLayouts(*config));
    // the catalogue's own catalogue layout, every node of it known
    ASSERT_EQ(layouts.GetLayoutCount(), 1);
    EXPECT_EQ(layouts.GetLayout(0)->GetLayoutKind(), 0);
    EXPECT_GT(layouts.GetLayout(0)->GetChildCount(), 5);
    EXPECT_TRUE(FindPrintClass(u"TPrintConfigList"_s) == nullptr);
    // The layout structure a stored layout is made of.
    for (const QString &name : { u"TPrintSection"_s, u"TPrintPage"_s, u"TPrintBand"_s,
             u"TPrintDeviceList"_s, u"TPrintPaperDevice"_s, u"TPrintPDFDevice"_s,
             // the page objects and printer setups a stored layout holds
             u"TPrintStaticDrawingObject"_s, u"TPrintDevSetup"_s,
             // the parts of the tables
             u"TPrintTableObjectRows"_s, u"TPrintTableObjectRow"_s, u"TPrintTableObjectCell"_s,
             // data texts and form fields
             u"TPrintDataTextObject"_s, u"TPrintDataTextFormularObject"_s,
             // the parts-list objects and the footnote table
             u"TPrintViewerDrawingObject"_s, u"TPrintViewerStkLstObject"_s,
             u"TPrintViewerStkLstAutoObject"_s, u"TPrintViewerStkLstHeading"_s,
             u"TPrintFootNodeTable"_s,
             // the catalogue layout: its root, sections, page index and objects
             u"TPrintConfig"_s, u"TPrintStkLstSection"_s, u"TPrintStkLstTypSection"_s,
             u"TPrintDataControlSection"_s, u"TPrintPageNumberConfigSection"_s,
             u"TPrintMultiLanguageSection"_s, u"TPrintPageIndexSection"_s,
             u"TPrintPageIndexTable"_s, u"TPrintStkLstObject"_s, u"TPrintStkDrawingObject"_s,
             u"TPrintPartsImagesObject"_s,
             // the printed contents and keyword index
             u"TPrintContentsSection"_s, u"TPrintContentsTable"_s,
             u"TPrintKeywordIndexSection"_s, u"TPrintKeywordIndexTable"_s })
        EXPECT_NE(FindPrintClass(name), nullptr) << name.toStdString();
    EXPECT_TRUE(TProgramLog::Instance()
                    .LinesWith(u"no handler registered for the print class registry"_s)
                    .isEmpty())
        << TProgramLog::Instance()
               .LinesWith(u"no handler registered for the print class registry"_s)
               .join(u'\n')
               .toStdString();
}

} // namespace
