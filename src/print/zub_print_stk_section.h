#pragma once

// The sections of catalogue layouts. The parts-list section prints the
// parts lists of all assemblies: for each assembly the child section made
// for its parts-list type, whose pages (drawing, parts-list, start and end
// pages) interleave the assembly's drawings and entries sheet by sheet.
// Three control sections print nothing of their own: the keyword-index
// control prepares the keyword data and sets the sort and grouping of a
// following keyword index, the page-number control restarts the numbering,
// and the multilingual section prints its pages once per print language.

#include "print/zub_print_layout_structure.h"

#include <set>

class TPrintDataObjectCatalog;

// The print order of a parts-list type section's pages.
class TPrintPropertyStkSortTyp
    : public TPrintPropertyClass<TPrintPropertyStkSortTyp, TPrintPropertyOptionList>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyStkSortTyp";
    using TPrintPropertyClass::TPrintPropertyClass;
    QStringList OptionTexts() const override;
};

class TPrintStkLstSection : public TPrintNodeClass<TPrintStkLstSection, TPrintSection>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintStkLstSection";

    explicit TPrintStkLstSection(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool AcceptsChildClass(const QString &className) override;
    int GetTypeSectionCount() const;
    class TPrintStkLstTypSection *GetTypeSection(int index) const;
    // The last type section of exactly that type; else the first; none without.
    class TPrintStkLstTypSection *FindTypeSection(const QString &partsListType) const;
    bool Print() override;

    TPrintPropertyUseImageIndex *UseImageIndex;
};

class TPrintStkLstTypSection : public TPrintNodeClass<TPrintStkLstTypSection, TPrintSection>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintStkLstTypSection";

    explicit TPrintStkLstTypSection(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool AcceptsChildClass(const QString &className) override;
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    int GetDataContext() override { return 5; }
    bool Print() override;

    TPrintPropertyString *EbenenTyp;
    TPrintPropertyStkSortTyp *PrintTyp;
    TPrintPropertyUseImageIndex *UseImageIndex;

private:
    // The sections before page i not printed yet, then page i.
    bool PrintPage(int index, std::set<TPrintConfigBaseObject *> &printed);
    TPrintPage *PageAt(int index) const;
    int PageKind(int index) const;
    void PrepareSheets(TPrintDataObjectCatalog &provider);
    bool PrintInSequence(
        TPrintDataObjectCatalog &provider, std::set<TPrintConfigBaseObject *> &printed);
    bool PrintRepeating(
        TPrintDataObjectCatalog &provider, std::set<TPrintConfigBaseObject *> &printed);
    bool PrintEndPages(
        TPrintDataObjectCatalog &provider, std::set<TPrintConfigBaseObject *> &printed);
    std::vector<int> m_pages;
};

class TPrintDataControlSection : public TPrintNodeClass<TPrintDataControlSection, TPrintSection>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintDataControlSection";

    explicit TPrintDataControlSection(TPrintConfigBaseObject *owner);
    QString DisplayName() override;
    bool AcceptsChildClass(const QString &) override { return false; }
    // Always true.
    bool Print() override;

    TPrintPropertyBool *StichWortRewind;
    TPrintPropertyBool *StichWortReReadAllItems;
    TPrintPropertySort *StichWortSort;
    TPrintPropertyGrouping *StichWortGrouping;
};

class TPrintPageNumberConfigSection
    : public TPrintNodeClass<TPrintPageNumberConfigSection, TPrintSection>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPageNumberConfigSection";

    explicit TPrintPageNumberConfigSection(TPrintConfigBaseObject *owner);
    QString DisplayName() override;
    bool AcceptsChildClass(const QString &) override { return false; }
};

class TPrintMultiLanguageSection : public TPrintNodeClass<TPrintMultiLanguageSection, TPrintSection>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintMultiLanguageSection";

    explicit TPrintMultiLanguageSection(TPrintConfigBaseObject *owner);
    QString DisplayName() override;
    // The pages once for each of the first multilangcount print languages.
    bool Print() override;

    TPrintPropertyInteger *MultiLangCount;
};

// Registers the sections of catalogue layouts.
void RegisterCatalogSectionClasses();
