#pragma once

// The base of every window that shows one assembly's parts list: it owns the
// drawing and parts-grid frame, turns the assembly's level into grid columns,
// fills the rows from the catalogue and computes the small icons at the left
// of each row in idle time, the rows in view first.

#include "documents/zub_doku_links.h"
#include "partslist/zub_parts_list_loader.h"
#include "schematics/zub_edocu_mechanik_links.h"
#include "ui/widgets/zub_page_forms.h"
#include "viewers/zub_icon_containers.h"

#include <functional>
#include <memory>

class TFormZeichnungStueckliste;
class TNavigationPath;
class TZubDbsBase;
class TZubConfig;
class TZubRecord;
class TZubRecords;

// The parts list's history mark: whether the history page is on in the
// catalogue's configuration, and whether a material has a history the user
// may see. The related-information pages set it at start-up; a window whose
// owner set its own hook keeps that.
struct TPartsListHistoryMark {
    std::function<bool(TZubConfig &config)> Enabled;
    std::function<bool(TZubDbsBase &database, const QString &material, const QString &version)>
        Has;
};
void SetPartsListHistoryMark(TPartsListHistoryMark mark);
const TPartsListHistoryMark &PartsListHistoryMark();

// The parts list's substitution mark: whether the substitution page is on in
// the catalogue's configuration, and whether an entry has a substitution
// chain (its own, its material's in the assembly or the material's). Set at
// start-up like the history mark.
struct TPartsListSubstitutionMark {
    std::function<bool(TZubConfig &config)> Enabled;
    std::function<bool(TZubDbsBase &database, const TZubRecord &katalog)> Has;
    // Has for all entries of a load at once, one answer per place.
    std::function<std::vector<bool>(TZubDbsBase &database,
        const std::vector<TPartsListPlace> &places)>
        HasAll;
};
void SetPartsListSubstitutionMark(TPartsListSubstitutionMark mark);
const TPartsListSubstitutionMark &PartsListSubstitutionMark();

class TZubStueckListForm : public TZubViewerForm
{
    Q_OBJECT

public:
    explicit TZubStueckListForm(QWidget *owner = nullptr);
    ~TZubStueckListForm() override;

    virtual void SetFilterDrawings(bool on) { m_filterDrawings = on; }
    virtual void SetNotesIconEnabled(bool on) { m_notesIcons = on; }
    virtual void SetDokuLinksEnabled(bool on);
    virtual int GetPluginIconCount() { return 0; }
    virtual bool IsPluginIconVisible(int icon, int row);
    virtual QImage GetPluginIconPicture(int icon, int row, QString &hint);
    virtual void SetupColumns(const QString &level);
    virtual void GetNavigationPath(TNavigationPath &path);

    void DoIdle(bool &done) override;

    // Reads the rows of the shown module; records restricts them to those
    // KATALOG keys. Nothing happens while the database is closed. A caller
    // that has read the module's head row gives it, so that it is not read
    // again for the module's level.
    void LoadPartsList(
        int sheet, const TZubRecords *records, bool flag, const TZubRecord *head = nullptr);
    void LoadIconOrder();
    void ComputeRowIcons(int row);
    void MarkRowIconsPending(int row);
    void MarkAllRowIconsPending();
    int FindRowByLfdNr(const QString &lfdnr) const;
    int ColumnOfField(const QString &name) const;

    // Whether the plug-ins let the field ("TABLE.FIELD") show in hints: each
    // plug-in is asked, one that refuses hides it; true without plug-ins.
    bool PluginsAllowField(const QString &name);

    bool IsDokuLinksEnabled() const { return m_dokuEnabled; }
    void SetOrderAsButton(bool on);
    void SetDokuAsButton(bool on);
    void SetRelInfoAsButton(bool on);
    void SetSmallButtons(bool on);
    bool IsOrderAsButton() const { return m_orderAsButton; }
    bool IsDokuAsButton() const { return m_dokuAsButton; }
    bool IsRelInfoAsButton() const { return m_relInfoAsButton; }
    void SetOrderEnabled(bool on);
    void SetRelatedInfoEnabled(bool on);

    TFormZeichnungStueckliste *Frame() const { return m_frame; }
    TQKIconOrderList &IconOrder() { return m_iconOrder; }
    TIconContainerPictureList &IconContainer() { return m_icons; }
    const TEbenenDaten &Layout() const;
    bool IconsPending() const { return m_iconsPending; }
    int TextNumberColumn() const { return m_textNumberColumn; }

    QString ModuleNumber;
    QString ModuleVersion;
    bool ShowUpdatedMark = false;
    bool SchematicIcons = false;
    bool NoInfoIcon = false;
    bool PartsListLoaded = false;
    // The part-history and substitution pages (their marks in column 11).
    bool HistoryPageEnabled = false;
    bool SubstitutionPageEnabled = false;
    // A plug-in's caption of a column; false when none gives one.
    std::function<bool(const QString &level, const QString &table, const QString &field,
        QString &caption)>
        FieldCaption;
    // Notes of the entry (from the notes module): whether any exist.
    std::function<bool(const TStueckRow &row)> HasNotes;
    // Hooks the owning window gives the reading (order rules, history,
    // substitutions); the plug-in hooks are set by the form itself. Without
    // order rules of the owner the catalogue's order flags decide
    // (orders/zub_order_rules.h).
    TPartsListLoadHooks LoadHooks;
    // The length of one idle slice.
    qint64 IdleSliceMs = 100;

private:
    TPartsListLoader &Loader();
    // Fills the reading's hooks the owning window left empty with the
    // plug-ins' answers: the fields they hide and want read, the values of
    // their bracketed fields, the display texts of the fields they claim.
    void AddPluginHooks(TPartsListLoadHooks &hooks);
    // A plug-in's caption of a column it claims; false when none does.
    bool PluginFieldCaption(
        const QString &level, const QString &table, const QString &field, QString &caption);
    // What every row's icons ask, found once for the rows that get their
    // icons together.
    struct TRowIconContext;
    TRowIconContext RowIconContext();
    void AddBuiltInIcon(QList<TImagePosRec> &icons, const QString &name);
    void AddKindIcons(QList<TImagePosRec> &icons, quint8 kind, int pluginIcon, int row,
        const TRowIconContext &context);
    // Gives the row its icons (the column is not widened); false without the row.
    bool SetRowIcons(int row, const TRowIconContext &context);
    // The pending rows of first .. last that the grid is about to paint get
    // their icons, the icon column widened once for them all; their document
    // and schematic links are read ahead together.
    void ComputePaintedRowIcons(int first, int last);

    TFormZeichnungStueckliste *m_frame = nullptr;
    std::unique_ptr<TPartsListLoader> m_loader;
    TZubDbsBase *m_loaderDatabase = nullptr;
    TQKIconOrderList m_iconOrder;
    TIconContainerPictureList m_icons;
    TIconContainerPictureList m_userIcons;
    bool m_iconsPending = false;
    // the document links of the rows being painted, while they get icons
    TDokuLinksAhead m_dokuAhead;
    TMechanikLinksAhead m_mechanikAhead;
    bool m_filterDrawings = false;
    bool m_notesIcons = false;
    bool m_dokuEnabled = false;
    bool m_orderEnabled = false;
    bool m_relatedInfoEnabled = true;
    bool m_orderAsButton = false;
    bool m_dokuAsButton = false;
    bool m_relInfoAsButton = false;
    int m_textNumberColumn = -1;
    int m_currentSheet = 1;
};
