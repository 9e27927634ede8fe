#pragma once

// The quotation system as a dealer ships it with the demo catalogue: the
// catalogue's order page is the quotation system, whose database lies beside
// the catalogue (Angebote/Angebote.zqo, an H2 database below it) with the
// dealer, two customers and their addresses. Prices are listed in euro (base
// currency EUR, country DE); the dealer quotes in euro or in US dollar at the
// rate 1.1. The quote and order item columns show material, description,
// quantity, unit price and position price. Two parts of one assembly carry
// the list prices 0.15 and 4.55 EUR, which convert to 0.16 and 5.00 USD.

#include <QString>
#include <QStringList>

#include <span>

struct TDemoContent;
class TZubDbsBase;

// A person of a quotation database (USERTAB) with the address (ADDRESS).
struct TDemoPerson {
    const char16_t *Id;
    const char16_t *Type;
    const char16_t *Number;
    const char16_t *Company;
    const char16_t *Name;
    const char16_t *AddressId;
    const char16_t *Contact;
    const char16_t *Street;
    const char16_t *Zip;
    const char16_t *City;
    const char16_t *Country;
    const char16_t *Phone;
    const char16_t *Email;
};

namespace ZubDemo
{
// The quotation project's file, relative to the catalogue folder.
QString QuotationProjectFile();
// The list prices (EUR) of the two parts chosen for quotes.
QStringList QuotationListPrices();
} // namespace ZubDemo

// Gives the two parts their list prices in the written catalogue and writes
// the quotation project and database beside the catalogue's project file.
void WriteDemoQuotation(const TDemoContent &content, const QString &folder,
    const QString &projectFile);

// Writes the people with their addresses into a quotation database.
void WriteDemoPeople(TZubDbsBase &dbs, std::span<const TDemoPerson> people);
