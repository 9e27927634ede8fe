#pragma once

// The data provider of the current parts list's print: the one module the
// parts-list window shows, printed with the window's choices (which
// drawings, whether the entries, the visible section of the drawing) in the
// window's data language. It answers the function fields (page numbers,
// dates, the catalogue identifier), the module's head row and the head row
// of the top of its path, and fills database columns and part properties of
// the entries, also those read from a record higher up the path.

#include "print/zub_print_gear.h"
#include "print/zub_print_partslist_provider.h"

#include "model/zub_navigation_path.h"
#include "model/zub_record.h"

#include <QDateTime>

#include <functional>
#include <memory>

class TPrintDataObjectStkListe : public TPrintDataObjectBaseStkListen
{
public:
    TPrintDataObjectStkListe();
    ~TPrintDataObjectStkListe() override;

    QString GetPlaceholderValue(const QString &name, bool measuring) override;
    QString GetPrintLanguage() override { return PrintLanguage; }
    // The data language, whatever the field's own language choice says.
    QString GetLanguageCode(const QString &) override { return DataLanguage; }
    QString GetRootDrawingFile() override { return QString(); }
    // The plug-ins' value of a virtual field for the module's head row, else
    // for the current drawing.
    QString GetPluginFieldValue(const QString &table, const QString &field) override;
    // Loads the module and keeps the drawings and entries the choices ask for.
    void StartRun() override;
    // The module's head row, then its entries and drawings.
    void LoadAssembly(const QString &module, const QString &version, bool hasMatrixTable,
        const QString &drawingLanguage) override;
    const TZubRecord *GetCurrentRecord() override { return &CurrentRecord; }
    // K_EBENE of the head row; empty without one.
    QString GetModuleEbene() const;
    // The first head row along the path from the top, read once.
    const TZubRecord *GetRootRecord() override;
    void GetPathOfRecord(TNavigationPath &path, const TZubRecord *record) override;
    // The sort of the layout's section for the module's type.
    TPrintPropertySort *GetEntrySort() override;
    void FillRecordFields(bool fromHigherLevel, const TZubRecord *record,
        const std::vector<TPrintPropertyTextDataField *> &fields) override;
    void GetCropSettings(TPrintCropSettings &settings) override { settings = CropSettings; }

    TZubRecord CurrentRecord;
    QString Module;
    QString Version;
    TNavigationPath Path;
    QString PrintLanguage;
    QString DataLanguage;
    bool PrintAllDrawings = false;
    bool CurrentDrawingOnly = false;
    qint32 CurrentDrawingIndex = 0;
    bool PrintEntries = false;
    bool PrintDrawings = false;
    bool ItemsOfCurrentDrawing = false;
    bool AllDrawings = false;
    TPrintCropSettings CropSettings;
    // Today for the date and time fields.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

private:
    // The values of the part's properties of that name, one line each.
    QString PartPropertyText(const TZubRecord &record, const QString &name);

    std::unique_ptr<TZubRecord> m_rootRecord;
    bool m_rootRead = false;
};
