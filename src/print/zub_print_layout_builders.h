#pragma once

// Small builders of the default layouts that the program makes when none is
// stored: objects placed on a page, data texts with fields and a format per
// interface language, and tables whose columns follow a parts-list level.

#include <QList>
#include <QString>

#include <functional>

class TPrintDataTextObject;
class TPrintPage;
class TPrintPageObject;
class TPrintPropertyColor;
class TPrintPropertyColorSecondRow;
class TPrintPropertyFontHeadline;
class TPrintViewerStkLstObject;
class TStuecklistenFelder;

// Position and size in tenth-millimetres.
void PlacePageObject(TPrintPageObject &object, double x, double y, double width, double height);

// A field of a data text: its kind (tdkFunction, tdkDatabase …) and value.
struct TDefaultTextField {
    quint8 Kind = 0;
    QString Value;
};

// A data text on the page with the fields and, for every interface language
// of the catalogue, the format that language gets (%1 … the fields).
TPrintDataTextObject *AddDefaultDataText(TPrintPage &page, const QString &name,
    const QList<TDefaultTextField> &fields,
    const std::function<QString(const QString &language)> &format);

// One header row and one data row: a column per visible field of the level,
// the widths shared out over the table's width, the header captions in every
// interface language of the catalogue (language empty) or in that language.
// The colours and the header font are taken when given.
void BuildLevelColumns(TPrintViewerStkLstObject &table, const TStuecklistenFelder &level,
    const QString &language, const TPrintPropertyColor *backColor = nullptr,
    const TPrintPropertyColorSecondRow *secondRowColor = nullptr,
    const TPrintPropertyFontHeadline *headerFont = nullptr);
