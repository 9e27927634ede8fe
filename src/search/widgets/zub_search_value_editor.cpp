/*
 * Wraps an editor in three functions that read, write and list its values through the edit-control
 * functions; each holds a QPointer, so once the editor is destroyed reads give empty results and
 * writes do nothing.
 */
#include "search/widgets/zub_search_value_editor.h"

#include "controls/zub_edit_controls.h"

#include <QObject>
#include <QPointer>

TSearchValueEditor EditControlSearchValueEditor(QObject *editor)
{
    const QPointer<QObject> guarded(editor);
    TSearchValueEditor result;
    result.GetValue = [guarded] {
        QString text;
        if (guarded)
            EditControlGetValue(guarded, text);
        return text;
    };
    result.SetValue = [guarded](const QString &text) {
        if (guarded)
            EditControlSetValue(guarded, text);
    };
    result.GetValueList = [guarded](const QString &pattern) {
        QStringList list;
        if (guarded)
            EditControlGetValueList(guarded, list, pattern);
        return list;
    };
    return result;
}
