// The base dialog form and the form utilities with real widgets (offscreen).

#include "support/zub_test_support.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_qkform.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// Holds the global main form for one scope. Declared after the window it names, it is destroyed
// first and clears the pointer before the window goes, also when an assertion leaves the test
// early.
class MainFormGuard
{
public:
    explicit MainFormGuard(QWidget *form) { SetMainForm(form); }
    ~MainFormGuard() { SetMainForm(nullptr); }
};

// Runs check inside the form's modal loop, then closes the form.
void RunModal(TQKForm &form, const std::function<void()> &check)
{
    // A zero timer fires once an event loop runs, which here is the one inside ShowModal. reject()
    // then ends that loop, so RunModal returns after the check.
    QTimer::singleShot(0, &form, [&form, check] {
        check();
        form.reject();
    });
    form.ShowModal();
}

TEST(QKForm, CaptionDropsTheDebugPrefix)
{
    // The prefix counts only at the start and only whole, with its last blank: "DEBUG -Suche"
    // stays as it is, and the bare prefix leaves an empty caption.
    const std::pair<QString, QString> cases[] = {
        { u"DEBUG - Suche"_s, u"Suche"_s },
        { u"DEBUG -Suche"_s, u"DEBUG -Suche"_s },
        { u"Suche DEBUG - "_s, u"Suche DEBUG - "_s },
        { u"DEBUG - "_s, QString() },
    };
    TQKForm form;
    for (const auto &[caption, expected] : cases) {
        form.SetCaption(caption);
        EXPECT_EQ(form.GetCaption(), expected) << caption.toStdString();
    }
}

class HighDpiForm : public TQKForm
{
protected:
    // Qt asks this for a widget's logical DPI, so the form believes it is on a 144 DPI screen and
    // scales by 144 / 96 = 1.5 on any machine.
    int metric(PaintDeviceMetric m) const override
    {
        if (m == PdmDpiX || m == PdmDpiY)
            return 144;
        return TQKForm::metric(m);
    }
};

TEST(QKForm, SizesAreScaledFrom96Dpi)
{
    HighDpiForm form;
    form.setMinimumWidth(300);
    EXPECT_EQ(form.ScaleValue(100), 150);
    EXPECT_EQ(form.ScaleValue(1), 2); // 1.5 rounds up
    form.ensurePolished();
    EXPECT_EQ(form.minimumWidth(), 450);
    EXPECT_EQ(form.minimumHeight(), 0);
    // Polishing again must not scale again: 300 becomes 450 once, and a second pass would make it
    // 675.
    form.ensurePolished();
    EXPECT_EQ(form.minimumWidth(), 450);

    HighDpiForm sizeable;
    sizeable.resize(200, 100);
    // Two calls on purpose: the first turns 200 x 100 into 300 x 150, the second must leave it
    // there.
    sizeable.ScaleSizeOnce();
    sizeable.ScaleSizeOnce();
    EXPECT_EQ(sizeable.width(), 300);
    EXPECT_EQ(sizeable.height(), 150);
    EXPECT_TRUE(sizeable.SizeScaled());
    HighDpiForm fixed;
    // A form of fixed size keeps its 200 pixels but still counts as scaled.
    fixed.setFixedSize(200, 100);
    fixed.ScaleSizeOnce();
    EXPECT_EQ(fixed.width(), 200);
    EXPECT_TRUE(fixed.SizeScaled());

    TQKForm normal;
    normal.setMinimumWidth(300);
    normal.ensurePolished();
    // This form has the real DPI of the platform, so the expected width is computed and not
    // written down.
    EXPECT_EQ(normal.minimumWidth(), MulDiv(300, normal.logicalDpiX(), 96));
}

TEST(QKForm, MinimizingAModalDialogMinimizesTheApplication)
{
    QWidget main;
    main.show();
    MainFormGuard guard(&main);
    SetApplicationTitle(u"Katalog"_s);

    TQKForm dialog(&main, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
    bool minimizedMeanwhile = false;
    QString titleMeanwhile;
    RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ(GetTopModalForm(), &dialog);
        // Minimizing the dialog has to take the main window with it and mark the dialog for
        // restoring; the title can then show the progress.
        dialog.setWindowState(Qt::WindowMinimized);
        minimizedMeanwhile = main.isMinimized() && dialog.RestoreAfterModal();
        SetApplicationTitleIfMinimized(u"45 %"_s);
        titleMeanwhile = GetApplicationTitle();
    });

    EXPECT_TRUE(minimizedMeanwhile);
    EXPECT_EQ(titleMeanwhile, u"45 %"_s);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_EQ(GetApplicationTitle(), u"Katalog"_s);
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_EQ(GetTopModalForm(), nullptr);
    // The main window is restored by now, so this title must be ignored and the normal one stay.
    SetApplicationTitleIfMinimized(u"50 %"_s);
    EXPECT_EQ(GetApplicationTitle(), u"Katalog"_s);
}

class ProgressLikeForm : public TQKForm
{
public:
    using TQKForm::TQKForm;
    bool AllowFocusBesideModal() const override { return true; }
};

TEST(QKForm, FocusGoesBackToTheTopModalForm)
{
    // With no modal form open there is nothing to repair, and the answer is false.
    EXPECT_FALSE(RepairModalFocus());

    QWidget main;
    main.show();
    TQKForm dialog(&main);
    dialog.setWindowModality(Qt::WindowModal);
    TQKForm other(&main);
    ProgressLikeForm progress(&main);

    const auto activate = [](QWidget &w) {
        w.show();
        w.activateWindow();
        QApplication::processEvents();
        return QApplication::activeWindow() == &w;
    };
    RunModal(dialog, [&] {
        // Asserted because the repair proves nothing unless the other window really took the
        // activation.
        ASSERT_TRUE(activate(other));
        EXPECT_TRUE(RepairModalFocus());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &dialog);

        // A form that allows focus beside a modal one keeps the activation, and the repair reports
        // that it did nothing.
        ASSERT_TRUE(activate(progress));
        EXPECT_FALSE(RepairModalFocus());
        EXPECT_EQ(QApplication::activeWindow(), &progress);
    });
}

TEST(QKForm, F1AsksTheHelpHookForTheContext)
{
    QWidget *helpForm = nullptr;
    int helpContext = 0;
    SetContextHelpHandler([&](QWidget *form, int context) {
        helpForm = form;
        helpContext = context;
    });
    TQKForm form;
    form.SetHelpContext(4711);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &press);
    // The handler refers to local variables of this test, so it must be gone before they are.
    SetContextHelpHandler({});
    EXPECT_EQ(helpForm, &form);
    EXPECT_EQ(helpContext, 4711);
}

TEST(FormUtils, TabOrderFollowsRowsThenColumns)
{
    QWidget form;
    form.resize(400, 300);
    const auto edit = [&](QWidget *parent, const char *name, int x, int y) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(x, y, 100, 24);
        return e;
    };
    // Created in a scrambled order; the group box holds the third row.
    auto *group = new QGroupBox(&form);
    group->setGeometry(10, 100, 300, 60);
    // Positions in the group box count from its own corner: y = 20 here is 120 in the form.
    // Compared unmapped, g1 and g2 would come before the row at y = 50.
    edit(group, "g2", 120, 20);
    edit(&form, "b2", 120, 50);
    edit(&form, "a3", 230, 14); // overlaps the first row: ordered by its left edge
    edit(&form, "a1", 10, 10);
    edit(group, "g1", 10, 20);
    edit(&form, "b1", 10, 50);
    edit(&form, "a2", 120, 10);

    SetTabOrderByPosition(&form);

    QStringList order;
    // The focus chain is a ring that also holds the form and the group box, so the walk goes round
    // once from a1 and keeps the line edits.
    QWidget *start = form.findChild<QLineEdit *>(u"a1"_s);
    QWidget *w = start;
    do {
        if (qobject_cast<QLineEdit *>(w) != nullptr)
            order.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != start);
    EXPECT_EQ(
        order, (QStringList { u"a1"_s, u"a2"_s, u"a3"_s, u"b1"_s, u"b2"_s, u"g1"_s, u"g2"_s }));
}

TEST(FormUtils, FormTitleDropsAnExistingFileName)
{
    // The file must exist, as this is what tells a file name from ordinary title text; the same
    // path with ".fehlt" added stays in the title.
    const QString file = zubtest::ScratchDir() + u"/Stückliste.pdf"_s;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TQKForm form;
    form.SetCaption(u"Stückliste - "_s + file);
    EXPECT_EQ(GetFormTitle(&form), u"Stückliste"_s);
    form.SetCaption(u"Stückliste - "_s + file + u".fehlt"_s);
    EXPECT_EQ(GetFormTitle(&form), u"Stückliste - "_s + file + u".fehlt"_s);
    EXPECT_EQ(GetFormTitle(nullptr), QString());
}

TEST(FormUtils, PlaceAtCursorKeepsTheFormOnTheScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->geometry();
    QCursor::setPos(area.bottomRight() - QPoint(5, 5));
    if (QCursor::pos() != area.bottomRight() - QPoint(5, 5))
        GTEST_SKIP() << "the platform does not move the mouse";
    TQKForm form;
    form.resize(300, 200);
    form.PlaceAtCursor();
    // A form of 300 x 200 does not fit between the cursor and the corner 5 pixels away, so it is
    // moved back until its frame ends exactly at the corner.
    EXPECT_TRUE(area.contains(form.frameGeometry())) << form.x() << "," << form.y();
    EXPECT_EQ(form.frameGeometry().bottomRight(), area.bottomRight());

    QCursor::setPos(area.topLeft() + QPoint(10, 10));
    form.PlaceAtCursor();
    EXPECT_EQ(form.pos(), area.topLeft());
}

TEST(FormUtils, MainHandleWaitCursorAndDisabledControls)
{
    SetMainForm(nullptr);
    try {
        GetMainApplicationHandle();
        ADD_FAILURE() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"MainApplicationHandle not set"_s);
    }

    {
        auto holder = CreateWaitCursor();
        // Both copies share one wait cursor: letting go of the first keeps it, and the end of the
        // block drops the second and with it the cursor.
        auto second = holder;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        holder.reset();
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    QWidget form;
    auto *keep = new QGroupBox(&form);
    auto *inner = new QLineEdit(keep);
    auto *other = new QLineEdit(&form);
    // In Qt a widget counts as disabled when its parent is, so keep and inner being enabled also
    // shows that the form itself was left alone.
    DisableControlsExcept(&form, { keep });
    EXPECT_TRUE(keep->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_FALSE(other->isEnabled());
}

} // namespace
