#pragma once

// The catalogue layout the program prints with when none is stored: a table
// of contents, then every assembly below the root with its drawings, one to
// a page, then its parts list with the columns of the on-screen list, then
// the keyword index; each page headed by the chapter and the assembly and
// numbered; a PDF outline of the assemblies.

class TPrintConfig;

// Replaces the layout's sections by the default ones.
void BuildDefaultCatalogLayout(TPrintConfig &layout);
// The default table of contents (chapter, assembly, page) and keyword index
// (keyword, pages), each a section added at the end of the layout.
void AddDefaultContentsSection(TPrintConfig &layout);
void AddDefaultKeywordIndexSection(TPrintConfig &layout);
