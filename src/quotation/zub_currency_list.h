#pragma once

// The country and currency lists of the quotation settings: the default
// record (whose rate is always 1), the tab-separated exchange file of a list
// (8-bit or UTF-16) and the delivery address code as it is stored.

#include <QString>
#include <QStringList>

class TCurrencyRec;
class TLandCodeRecs;

// The record of the currency and country code; its rate becomes 1. -1 when
// none has them.
int FindDefaultCurrency(TLandCodeRecs &list, const QString &wkz, const QString &land);

// One line of the exchange file into the record: more than four fields are
// index, country, currency, text, language and, from seven fields, rate and
// tax; exactly four are country, currency, text, language. A single blank
// stands for an empty text or language; a code longer than its maximum is
// left empty. False for a line of fewer than four fields.
bool ReadCurrencyLine(
    const QString &line, int maxLandLength, int maxWkzLength, TCurrencyRec &record);
// The line of the record at the index: index, country, currency, text,
// language, rate, tax with "." as decimal separator.
QString CurrencyLine(int index, const TCurrencyRec &record);

// Clears the list and reads the file (8-bit, UTF-8 or UTF-16 as the file
// says); a record whose country is in the list already, or without both
// codes, is dropped. unicode tells whether the file was UTF-16. Raises when
// the file cannot be read; the list keeps what was read.
void LoadCurrencyFile(const QString &fileName, int maxLandLength, int maxWkzLength,
    TLandCodeRecs &list, bool &unicode);
// Writes the list as 8-bit text or, with unicode, as UTF-16.
void SaveCurrencyFile(const QString &fileName, const TLandCodeRecs &list, bool unicode);

// The delivery address code padded on the left with "0" to two characters.
QString DelAddrText(const QString &text);
