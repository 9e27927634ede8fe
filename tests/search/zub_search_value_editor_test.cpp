// Search values read from a real generated field editor, and the hook's
// text written back into it.

#include "search/widgets/zub_search_value_editor.h"

#include "model/zub_parts_list_layout.h"
#include "controls/zub_edit_control.h"
#include "controls/zub_edit_controls.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SearchValueEditor, ReadsAndWritesTheFieldEditor)
{
    QWidget form;
    auto *editor = new TQKEditControl(&form, nullptr, nullptr, u"MAT"_s, u"M_BESTNR"_s, u"DE"_s,
        u"DE"_s, u" b-12 "_s, &form, ekRecordEdit, false, u"DE"_s);
    const TSearchValueEditor view = EditControlSearchValueEditor(editor);
    TStuecklistenFeld field;
    field.SetName(u"MAT.M_BESTNR"_s);
    TStuecklistenFelder fields;
    QStringList values;
    const TSearchValueHook upper
        = [](const QString &, const QString &, bool &update, QString &editorText, QString &value) {
              update = true;
              editorText = editorText.toUpper();
              value = value.toUpper();
              return true;
          };
    CollectSearchValue(&fields, &values, &field, {}, upper, false, WildCardEnd, 0, &view);
    EXPECT_EQ(values, QStringList { u"B-12*"_s });
    QString shown;
    EditControlGetValue(editor, shown);
    EXPECT_EQ(shown, u"B-12"_s);

    // an editor that is gone reads as empty and adds nothing
    delete editor;
    CollectSearchValue(&fields, &values, &field, {}, upper, false, WildCardEnd, 0, &view);
    EXPECT_EQ(values.size(), 1);
}
