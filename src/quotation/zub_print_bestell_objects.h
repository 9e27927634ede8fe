#pragma once

// The nodes that order-list layouts add to the print layout model: the
// table of positions, the table of additional charges, the band printed once
// per position, the section that prints only for one order kind with its
// order-kind property, and the dealer logo. They read their data through the
// cursors of the order print provider and may only be placed inside an
// order layout.

#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_page_objects.h"
#include "print/zub_print_layout_table.h"

class TPrintConfigBestell;
class TPrintDataObjectBestell;
class TZubBestellListeBase;

// Whether the node or one of its owners is an order layout root.
bool LiesInOrderLayout(TPrintConfigBaseObject *node);
// The order layout root of the node (the node itself when it is one).
TPrintConfigBestell *OrderLayoutRoot(TPrintConfigBaseObject *node);

struct TPrintBestellCursor;

// A table whose rows are one cursor of the order print provider (the
// positions or the additional charges), with that cursor's column pass.
class TPrintBestellTable : public TPrintTableObject
{
public:
    TPrintBestellTable(TPrintConfigBaseObject *owner, const TPrintBestellCursor &cursor);

    void FillCells(int kind, TPrintTableObjectRows &rows) override;
    void RowsPlaced(int, TPrintTableObjectRows &) override { }
    void ApplyRowFilters(int kind, TPrintTableObjectRows &rows) override;
    bool IsEndOfData() override;
    bool HasData() override;
    void NextRecord() override;
    qint64 SaveDataPosition() override;
    void RestoreDataPosition(qint64 position) override;
    int GetColumnPage() override;
    void SetColumnPage(int index) override;

protected:
    TPrintDataObjectBestell *Provider();

private:
    const TPrintBestellCursor &m_cursor;
};

// The positions as the rows of one table.
class TPrintViewerBestellLstObject
    : public TPrintNodeClass<TPrintViewerBestellLstObject, TPrintBestellTable>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintViewerBestellLstObject";
    explicit TPrintViewerBestellLstObject(TPrintConfigBaseObject *owner);

    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    QString DisplayName() override;
    void GetDataState(int &state, bool &complete, bool &hasData) override;
};

// The additional charges as the rows of one table; its texts offer the
// fields of the charges' context (2).
class TPrintViewerBestellQuoteAddCharges
    : public TPrintNodeClass<TPrintViewerBestellQuoteAddCharges, TPrintBestellTable>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintViewerBestellQuoteAddCharges";
    explicit TPrintViewerBestellQuoteAddCharges(TPrintConfigBaseObject *owner);

    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    QString DisplayName() override;
    int GetDataContext() override { return 2; }
    void GetDataState(int &state, bool &complete, bool &hasData) override;
};

// A band printed once per position: it prints one position and moves on.
class TPrintBandBestellPosition : public TPrintNodeClass<TPrintBandBestellPosition, TPrintBand>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintBandBestellPosition";
    using TPrintNodeClass::TPrintNodeClass;

    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    QString DisplayName() override;
    bool HasMoreData() override;
    bool Print() override;
    void GetDataState(int &state, bool &complete, bool &hasData) override;
};

// The order kind a section prints for.
class TPrintPropertyOrderType : public TPrintPropertyClass<TPrintPropertyOrderType, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyOrderType";
    qint32 Number = 0;

    TPrintPropertyOrderType(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);

    // The source of the order layout the property's node sits in; none
    // outside one.
    TZubBestellListeBase *Source() const;
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return Number == 0; }
    void GetOptions(QStringList &options) const override;
    void SetOption(int index) override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// A section that prints only when the loaded order is of its order kind.
class TPrintBestellFormatTypSection
    : public TPrintNodeClass<TPrintBestellFormatTypSection, TPrintSection>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintBestellFormatTypSection";
    static constexpr QStringView QuoteName = u"TPrintQuoteTypSection";
    static constexpr QStringView OrderName = u"TPrintOrderTypSection";
    static constexpr QStringView RequestName = u"TPrintRequestTypSection";

    explicit TPrintBestellFormatTypSection(TPrintConfigBaseObject *owner);

    void SetRegisteredName(const QString &name) override;
    QString DisplayName() override;
    bool Print() override;

    TPrintPropertyOrderType *OrderType;
};

// The dealer logo of the quotation configuration.
class TPrintQuoteIconObject : public TPrintNodeClass<TPrintQuoteIconObject, TPrintDrawingObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintQuoteIconObject";
    using TPrintNodeClass::TPrintNodeClass;

    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    QString DisplayName() override;
    QString GetFileName() override { return m_file; }
    void PreparePage() override;
    bool Print() override;

private:
    QString m_file;
    bool m_fetched = false;
};
