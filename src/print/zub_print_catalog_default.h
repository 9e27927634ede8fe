#pragma once

// The catalogue layout the program prints with when none is stored: a table
// of contents, then every assembly below the root with its drawings, one to
// a page, then its parts list with the columns of the on-screen list, then
// the keyword index; each page headed by the chapter and the assembly and
// numbered; a PDF outline of the assemblies.

#include <QString>

#include <functional>

class TPrintConfig;

// Replaces the layout's sections by the default ones.
void BuildDefaultCatalogLayout(TPrintConfig &layout);
// The default table of contents (chapter, assembly, page) and keyword index
// (keyword, pages), each a section added at the end of the layout.
void AddDefaultContentsSection(TPrintConfig &layout);
void AddDefaultKeywordIndexSection(TPrintConfig &layout);
// The page index: the parts-list pages of the layout join it with their
// page, chapter and assembly text, and a page-index section at the end of
// the layout lists them.
void AddDefaultPageIndexSection(TPrintConfig &layout);
// A title page before everything else, printed once in each of the first
// print languages (up to the count); the title in each interface language.
void AddDefaultTitleSection(TPrintConfig &layout,
    const std::function<QString(const QString &language)> &title, int languages);
