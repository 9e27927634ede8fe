#pragma once

// What the update journeys share: the options menu's entries clicked as the
// user opens them, an update's row of a manager ticked, a window's picture.

#include "zub_program_fixture.h"

#include "update/widgets/zub_update_manager_base.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>

namespace zubtest
{

class TUpdateJourneyTest : public TProgramTest
{
protected:
    // Clicks the entry of the options menu, as the user opens it.
    void ClickOptionsEntry(const QString &name)
    {
        auto *options = window->findChild<QMenu *>(QStringLiteral("Optionen1"));
        ASSERT_NE(options, nullptr);
        QAction *entry = window->MenuItem(name);
        ASSERT_NE(entry, nullptr);
        auto *bar = window->findChild<QMenuBar *>();
        QTest::mouseClick(
            bar, Qt::LeftButton, {}, bar->actionGeometry(options->menuAction()).center());
        Settle();
        ASSERT_TRUE(options->isVisible());
        ASSERT_TRUE(entry->isVisible() && entry->isEnabled()) << entry->toolTip().toStdString();
        QTest::mouseClick(options, Qt::LeftButton, {}, options->actionGeometry(entry).center());
    }

    // The user ticks the update's row with the space key.
    static void TickRow(TZubUpdateManagerBase &form, const QString &rowNumber)
    {
        for (int row = 0; row < form.RowCount(); ++row) {
            if (form.RowNumber(row) != rowNumber)
                continue;
            QTableWidget *grid = form.GridUpdate;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                grid->visualItemRect(grid->item(row, 1)).center());
            QTest::keyClick(grid, Qt::Key_Space);
        }
    }

    static void SaveWidgetPicture(QWidget &widget, const QString &name)
    {
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        widget.grab().save(pictures + u'/' + name + QStringLiteral(".png"), "PNG");
    }
};

} // namespace zubtest
