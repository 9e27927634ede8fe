#pragma once

// What the catalogue views, the print layouts and the orders get from the
// plug-ins: the row a row icon is asked about, the descriptions of plug-in
// columns and order fields, and the walks over all plug-ins that order lists
// and order files make.

#include "plugins/zub_plugin_records.h"

#include <QList>
#include <QString>
#include <QStringList>

class TAPIPluginManager;
class TNavigationPath;
class TZubRecord;

// A row of a view: its letter ("K" parts-list rows, "I" drawing rows, "D"
// documentation chapters), Value1 ... Value19 and the navigation path.
struct TPluginRow {
    QString View;
    TApiRowValues Values;
    const TNavigationPath *Path = nullptr;
};

// A plug-in column of a table for the field chooser.
struct TPluginColumn {
    bool Flag = false;
    QString Text1;
    QString Text2;
};

// One entry a plug-in lists for a parts-list entry.
struct TPluginEntryInfo {
    bool Visible = true;
    bool Flag = true;
    QString Text;
};

// A virtual field's description.
struct TPluginVirtualField {
    QString Table;
    QString Field;
    QString TableCaption;
    QString FieldCaption;
};

// One order field of a plug-in.
struct TPluginOrderField {
    int PluginIndex = -1;
    QString Section;
    QString Name;
    QString Caption;
    QString ColumnCaption; // the column's caption in order lists and files
};

// A plug-in's order channel.
struct TPluginOrderChannel {
    QString Text1;
    QString Text2;
    QString Text3;
};

// The order fields of every plug-in, in load order and field order, in the
// list's language.
QList<TPluginOrderField> CollectPluginOrderFields(
    TAPIPluginManager *manager, const QString &language);
// The values of the fields for one order row: order files pass the row's
// record, no second record and flag false; the order list its row record,
// its previous record and flag true.
QStringList PluginOrderFieldValues(TAPIPluginManager *manager,
    const QList<TPluginOrderField> &fields, const TZubRecord *record, const TZubRecord *record2,
    bool flag);

// The value passed through every plug-in in load order; a non-empty answer
// replaces it.
QString PassOrderTextThroughPlugins(TAPIPluginManager *manager, const QString &text1,
    const QString &text2, const QString &current, const QString &text4);
// The distinct non-empty answers of all plug-ins, in load order.
QStringList CollectOrderListTexts(
    TAPIPluginManager *manager, const QString &text1, const QString &text2);
