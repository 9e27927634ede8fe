// The project's overrides of the data dictionary in a real project file:
// lengths and length classes, types, marks that joined fields ignore, user
// tables, fields and indexes, fallback keys, the type configuration of each
// field type, writing a description and reading it back, and the lifetime of
// the shared dictionary.

#include "model/zub_catalogue_schema.h"
#include "model/zub_type_config.h"
#include "support/zub_test_clock.h"

#include "dictionary_test_fixture.h"

using namespace Qt::StringLiterals;
using namespace dictionarytest;

namespace
{

// --- sizes, types and marks ------------------------------------------------------------

TEST_F(DictionaryTest, Overrides_FieldSizeSpreadsToItsLengthClass)
{
    // The override names a single field, yet the loop expects 30 in all fields of length class 1
    // that are not multilingual, in whatever table they stand: a Size stored for one member of a
    // class becomes the length of the class.
    SetField(u"KATALOG"_s, u"K_VARI"_s, u"Size"_s, 30);
    const TZubDataBaseDescription description = Read();
    int classOne = 0;
    for (int t = 0; t < description.TableCount(); ++t) {
        const TZubDataBaseTable &table = *description.GetTable(t);
        for (int f = 0; f < table.FieldCount(); ++f) {
            const TZubDataBaseField &field = *table.GetField(f);
            // Multilingual fields take the text-number length instead.
            if (field.LengthClass != 1 || field.MultiLanguage)
                continue;
            ++classOne;
            EXPECT_EQ(field.Size(), 30)
                << table.Name.toStdString() << "." << field.Name().toStdString();
        }
    }
    // Guards the loop against passing without a check: if no field matched the filter, none of the
    // comparisons above would run. At least 51 fields must have been compared.
    EXPECT_GT(classOne, 50);
    // Other classes keep their lengths.
    EXPECT_EQ(description.FindField(u"KATALOG"_s, u"K_VER"_s)->Size(), 5);
}

// Two settings compete for length class 1 here: 30 from the Size of one of its fields and 20 from
// the class length stored as an attribute of the tables key. The class length decides even though
// it is the smaller one, so the result is not the maximum of the two.
TEST_F(DictionaryTest, Overrides_ClassLengthWinsOverLargerFields)
{
    SetField(u"KATALOG"_s, u"K_VARI"_s, u"Size"_s, 30);
    config->WriteAttributeInteger(DictionaryKey::Tables.toString(), u"DefaultLenMatNr"_s, 20);
    const TZubDataBaseDescription description = Read();
    EXPECT_EQ(description.FindField(u"KATALOG"_s, u"K_VARI"_s)->Size(), 20);
    // Neither override names M_MATNR or SC_ST_DEST; they get the 20 through their length class,
    // which shows that the class length reaches other tables too.
    EXPECT_EQ(description.FindField(u"MAT"_s, u"M_MATNR"_s)->Size(), 20);
    EXPECT_EQ(description.FindField(u"S_CHAIN"_s, u"SC_ST_DEST"_s)->Size(), 20);
    EXPECT_EQ(description.ConfiguredLengthOfClass(1), 20);
}

// One read covers overrides that must be ignored and overrides that must work, so a rule that is
// too strict fails as well as one that is too lax. K_POS and K_MENGEART are given the same new
// type: the first stays a String, the second becomes an Aufzaehlung.
TEST_F(DictionaryTest, Overrides_FixedSizeAndFixedTypeStay)
{
    SetField(u"KATALOG"_s, u"T_STAMP"_s, u"Size"_s, 20); // fixed size
    SetField(u"KATALOG"_s, u"K_SEQNR"_s, u"Typ"_s, FeldTyp::String); // fixed type
    SetField(u"KATALOG"_s, u"K_POS"_s, u"Typ"_s, FeldTyp::Aufzaehlung); // fixed type
    SetField(u"KATALOG"_s, u"K_MENGEART"_s, u"Typ"_s, FeldTyp::Aufzaehlung);
    // Length class 0 takes D_FILE out of the class it shares with other fields. Its Size of 120
    // then applies to this field alone, unlike the Size of K_VARI above, which spreads.
    SetField(u"DOKU"_s, u"D_FILE"_s, u"LaengenTyp"_s, 0);
    SetField(u"DOKU"_s, u"D_FILE"_s, u"Size"_s, 120);
    SetField(u"PREISE"_s, u"P_PREIS"_s, u"Typ"_s, FeldTyp::String);
    const TZubDataBaseDescription description = Read();
    EXPECT_EQ(description.FindField(u"KATALOG"_s, u"T_STAMP"_s)->Size(), 8);
    EXPECT_EQ(description.FindField(u"KATALOG"_s, u"K_SEQNR"_s)->Type(), FeldTyp::Integer);
    EXPECT_EQ(description.FindField(u"KATALOG"_s, u"K_POS"_s)->Type(), FeldTyp::String);
    const TZubDataBaseField *unit = description.FindField(u"KATALOG"_s, u"K_MENGEART"_s);
    EXPECT_EQ(unit->Type(), FeldTyp::Aufzaehlung);
    // The settings object has to match the overridden type. dynamic_cast gives null if the field
    // still carries settings of another class, so the check covers more than the type number.
    EXPECT_TRUE(dynamic_cast<const TEnumTypeConfig *>(unit->TypeConfig()));
    const TZubDataBaseField *file = description.FindField(u"DOKU"_s, u"D_FILE"_s);
    EXPECT_EQ(file->LengthClass, 0);
    EXPECT_EQ(file->Size(), 120);
    // Its old class keeps its length.
    EXPECT_EQ(description.FindField(u"BEST_H"_s, u"B_USER"_s)->Size(), 50);
    // The price type is stored again while the dictionary is read.
    EXPECT_EQ(description.FindField(u"PREISE"_s, u"P_PREIS"_s)->Type(), FeldTyp::Preis);
    // This asks the configuration and not the description: the String written above has been
    // replaced under the field's key. Reading a dictionary can therefore change stored values,
    // which matters to code that expects a plain read.
    EXPECT_EQ(config->ReadInteger(DictionaryFieldKey(u"PREISE"_s, u"P_PREIS"_s) + u"\\Typ"_s, 0),
        FeldTyp::Preis);
}

// The same three marks are set on K_VARI, which ignores them, and on K_POS, which takes them.
// Marks stored as false are tried on two further fields, which must stay case-insensitive all the
// same.
TEST_F(DictionaryTest, Overrides_JoinedFieldsIgnoreTheMarks)
{
    SetFieldBool(u"KATALOG"_s, u"K_VARI"_s, u"MehrSprachig"_s, true);
    SetFieldBool(u"KATALOG"_s, u"K_VARI"_s, u"Array"_s, true);
    SetFieldBool(u"KATALOG"_s, u"K_VARI"_s, u"CaseInsensitive"_s, true);
    SetFieldBool(u"KATALOG"_s, u"K_POS"_s, u"MehrSprachig"_s, true);
    SetFieldBool(u"KATALOG"_s, u"K_POS"_s, u"Array"_s, true);
    SetFieldBool(u"KATALOG"_s, u"K_POS"_s, u"CaseInsensitive"_s, true);
    SetFieldBool(u"SPRACHE"_s, u"S_BENENN"_s, u"CaseInsensitive"_s, false);
    SetFieldBool(u"MAT"_s, u"M_BESTNR"_s, u"MehrSprachig"_s, false);
    // K_POS becomes multilingual through the mark above and must then have the size of S_TEXTNR.
    // The check compares the two sizes with each other and not with 36, so it holds whatever
    // length S_TEXTNR ends up with.
    SetField(u"SPRACHE"_s, u"S_TEXTNR"_s, u"Size"_s, 36);

    const TZubDataBaseDescription description = Read();
    const TZubDataBaseField *assembly = description.FindField(u"KATALOG"_s, u"K_VARI"_s);
    EXPECT_FALSE(assembly->MultiLanguage);
    // The whole value is compared and not single bits, so a bit added by one of the ignored marks
    // makes the check fail.
    EXPECT_EQ(assembly->Flags, 13);
    const TZubDataBaseField *position = description.FindField(u"KATALOG"_s, u"K_POS"_s);
    EXPECT_TRUE(position->MultiLanguage);
    EXPECT_EQ(position->Flags, 5 | FieldFlag::Array | FieldFlag::CaseInsensitive);
    // A multilingual field holds a text number.
    EXPECT_EQ(position->Size(), description.FindField(u"SPRACHE"_s, u"S_TEXTNR"_s)->Size());
    EXPECT_TRUE(description.FindField(u"SPRACHE"_s, u"S_BENENN"_s)->IsCaseInsensitive());
    // Only MehrSprachig was stored for M_BESTNR, as false. That must not cost the field its
    // case-insensitivity.
    EXPECT_TRUE(description.FindField(u"MAT"_s, u"M_BESTNR"_s)->IsCaseInsensitive());
}

TEST_F(DictionaryTest, Overrides_CaptionsPerLanguage)
{
    TZubMultiSprache caption;
    caption.SetText(u"DE"_s, u"Position"_s);
    caption.SetText(u"EN"_s, u"Item"_s);
    config->WriteMultiSprache(
        DictionaryFieldKey(u"KATALOG"_s, u"K_POS"_s) + u"\\Bezeichnung"_s, caption);
    const TZubDataBaseDescription description = Read();
    const TZubDataBaseField *position = description.FindField(u"KATALOG"_s, u"K_POS"_s);
    EXPECT_EQ(position->UserCaption.GetText(u"EN"_s), u"Item"_s);
    EXPECT_EQ(position->UserCaption.GetText(u"DE"_s), u"Position"_s);
    // A language without a caption gives an empty text and does not fall back to the German or
    // English one. QString compares null and empty as equal, so the check accepts either.
    EXPECT_EQ(position->UserCaption.GetText(u"FR"_s), QString());
}

// --- user tables, fields and indexes -----------------------------------------------------

TEST_F(DictionaryTest, Overrides_UserTableGetsTheTimeStamp)
{
    // This one Size value is the whole declaration of both the table and its field. The rest comes
    // from defaults: the type is String, the flags are FieldFlag::Default, and the time stamp
    // field is added behind the project's own field.
    config->WriteInteger(DictionaryFieldKey(u"MYTAB"_s, u"A"_s) + u"\\Size"_s, 50);
    const TZubDataBaseDescription description = Read();
    const TZubDataBaseTable *table = description.FindTable(u"MYTAB"_s);
    ASSERT_TRUE(table);
    // Comparing pointers shows that the user table is the last entry of the description, behind
    // the built-in tables.
    EXPECT_EQ(description.GetTable(description.TableCount() - 1), table);
    EXPECT_TRUE(table->IsUserTable());
    // 6 is the value without any stored options. The next test stores UseInFilter and gets the
    // same 6 with the InFilter bit added.
    EXPECT_EQ(table->Flags, 6);
    EXPECT_TRUE(table->Caption.isEmpty());
    EXPECT_EQ(FieldNames(*table), (QStringList { u"A"_s, u"T_STAMP"_s }));
    const TZubDataBaseField *a = table->FindField(u"A"_s);
    EXPECT_EQ(a->Type(), FeldTyp::String);
    EXPECT_EQ(a->Size(), 50);
    EXPECT_EQ(a->Flags, FieldFlag::Default);
    EXPECT_TRUE(a->IsUserField());
    const TZubDataBaseField *stamp = table->FindField(u"T_STAMP"_s);
    EXPECT_EQ(stamp->Size(), 8);
    EXPECT_EQ(stamp->Flags, 15);
    EXPECT_EQ(stamp->BuiltInCaption, u"!!Zeitstempel-Feld"_s);
    EXPECT_TRUE(table->UserOptions.UseInUpdate);
    EXPECT_TRUE(table->UserOptions.AllwaysCopy);
    EXPECT_FALSE(table->UserOptions.UseInFilter);
    // The project declared no index, and the time stamp that was added does not serve as a key, so
    // callers must expect null here.
    EXPECT_FALSE(table->GetPrimaryIndex());
}

TEST_F(DictionaryTest, Overrides_UserTableOptionsAndOwnTimeStamp)
{
    const QString tableKey = DictionaryTableKey(u"MYTAB"_s);
    // Here the project declares the time stamp itself. It must not be added a second time, and it
    // keeps the project's 12 instead of the usual 8, but it still gets the flags and the caption
    // of a time stamp. In the built-in KATALOG the size of T_STAMP cannot be changed this way.
    config->WriteInteger(DictionaryFieldKey(u"MYTAB"_s, u"T_STAMP"_s) + u"\\Size"_s, 12);
    // Both stored options are the opposite of their defaults in the test before, so a value that
    // was not read would show. AllwaysCopy is left out and has to keep its default of true.
    config->WriteBool(tableKey + u"\\UserOptions\\UseInFilter"_s, true);
    config->WriteBool(tableKey + u"\\UserOptions\\UseInUpdate"_s, false);
    // A built-in table ignores its options key.
    config->WriteBool(DictionaryTableKey(u"MAT"_s) + u"\\UserOptions\\UseInUpdate"_s, false);
    const TZubDataBaseDescription description = Read();
    const TZubDataBaseTable *table = description.FindTable(u"MYTAB"_s);
    ASSERT_TRUE(table);
    EXPECT_EQ(FieldNames(*table), QStringList { u"T_STAMP"_s });
    EXPECT_EQ(table->FindField(u"T_STAMP"_s)->Flags, 15);
    EXPECT_EQ(table->FindField(u"T_STAMP"_s)->Size(), 12);
    EXPECT_EQ(table->FindField(u"T_STAMP"_s)->BuiltInCaption, u"!!Zeitstempel-Feld"_s);
    // UseInUpdate was switched off as well but leaves the flags alone: the 6 is the same as with
    // the option on. Of these two options only UseInFilter shows up in the flags.
    EXPECT_EQ(table->Flags, 6 | TableFlag::InFilter);
    EXPECT_TRUE(table->UserOptions.UseInFilter);
    EXPECT_FALSE(table->UserOptions.UseInUpdate);
    EXPECT_TRUE(table->UserOptions.AllwaysCopy);
    EXPECT_TRUE(description.FindTable(u"MAT"_s)->UserOptions.UseInUpdate);
}

TEST_F(DictionaryTest, Overrides_UserFieldsAndIndexes)
{
    // The name is stored in lower case, while the index below and the description use M_EXTRA.
    // Reading has to bring it to upper case and produce one field, which the count further down
    // checks.
    config->WriteInteger(DictionaryFieldKey(u"MAT"_s, u"m_extra"_s) + u"\\Size"_s, 12);
    config->WriteInteger(DictionaryFieldKey(u"MAT"_s, u"m_extra"_s) + u"\\Typ"_s, FeldTyp::Integer);
    const QString indexes = DictionaryTableKey(u"MAT"_s) + u"\\UserIndexe"_s;
    config->WriteStrings(indexes + u"\\Erster\\Fields"_s, { u"M_EXTRA"_s, u"M_VER"_s });
    config->WriteBool(indexes + u"\\Erster\\Unique"_s, true);
    config->WriteBool(indexes + u"\\Leer\\Unique"_s, true); // no fields: dropped
    config->WriteStrings(indexes + u"\\Zweiter\\Fields"_s, { u"M_STATUS"_s });

    const TZubDataBaseDescription description = Read();
    const TZubDataBaseTable *table = description.FindTable(u"MAT"_s);
    EXPECT_EQ(FieldNames(*table).last(), u"M_EXTRA"_s);
    EXPECT_EQ(FieldNames(*table).count(u"M_EXTRA"_s), 1);
    const TZubDataBaseField *extra = table->FindField(u"M_EXTRA"_s);
    EXPECT_EQ(extra->Size(), 12); // read from the sub-key as it is written
    EXPECT_EQ(extra->Type(), FeldTyp::Integer);
    EXPECT_TRUE(extra->IsUserField());
    EXPECT_FALSE(table->IsUserTable());
    // Three index keys were stored and two survive. The remaining ones close up, so Zweiter is
    // found at position 1 and the dropped Leer leaves no gap.
    ASSERT_EQ(table->UserIndexCount(), 2);
    EXPECT_EQ(table->GetUserIndex(0)->Fields, (QStringList { u"M_EXTRA"_s, u"M_VER"_s }));
    EXPECT_TRUE(table->GetUserIndex(0)->Unique);
    EXPECT_EQ(table->GetUserIndex(1)->Fields, QStringList { u"M_STATUS"_s });
    // No Unique value was stored for this index; a missing one counts as false.
    EXPECT_FALSE(table->GetUserIndex(1)->Unique);
    // The built-in key stays the primary key.
    QStringList key;
    // Erster is unique too, and a unique user index can be the key of a table that has no built-in
    // one, as S_ITEMS shows in the next test. For MAT the built-in key has to come first.
    table->GetPrimaryKeyFields(key);
    EXPECT_EQ(key, (QStringList { u"M_MATNR"_s, u"M_VER"_s }));
}

TEST_F(DictionaryTest, Overrides_FallbackKeyForUserTablesWithoutOne)
{
    // S_SET, S_ITEMS and VOLLTEXT are the project's own tables below 5.1.
    config->SetDatabaseVersion(5.0);
    // ST_BESTFLAG is declared with the two key fields so that the test can tell a chosen key from
    // one made of all declared fields: it must not turn up in the fallback key.
    for (const char *field : { "ST_ST_NR", "ST_VER", "ST_BESTFLAG" })
        config->WriteInteger(
            DictionaryFieldKey(u"S_SET"_s, QString::fromUtf8(field)) + u"\\Size"_s, 24);
    // OTHER is deliberately not a field the fallback looks for, so VOLLTEXT has a field but
    // nothing to build a key from.
    config->WriteInteger(DictionaryFieldKey(u"VOLLTEXT"_s, u"OTHER"_s) + u"\\Size"_s, 24);
    config->WriteInteger(DictionaryFieldKey(u"S_ITEMS"_s, u"SI_ST_NR"_s) + u"\\Size"_s, 24);
    const QString indexes = DictionaryTableKey(u"S_ITEMS"_s) + u"\\UserIndexe"_s;
    config->WriteStrings(indexes + u"\\Index0\\Fields"_s, { u"SI_ST_NR"_s });
    config->WriteBool(indexes + u"\\Index0\\Unique"_s, true);

    const TZubDataBaseDescription description = Read();
    const TZubDataBaseTable *set = description.FindTable(u"S_SET"_s);
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->IsUserTable());
    // The fallback key is filed among the built-in indexes although S_SET is a user table. Code
    // that looks for the project's own indexes must not expect it among the user indexes.
    ASSERT_EQ(set->BuiltInIndexCount(), 1);
    EXPECT_EQ(set->GetBuiltInIndex(0)->Fields, (QStringList { u"ST_ST_NR"_s, u"ST_VER"_s }));
    EXPECT_TRUE(set->GetBuiltInIndex(0)->Unique);
    // None of the fallback fields: no key.
    EXPECT_FALSE(description.FindTable(u"VOLLTEXT"_s)->GetPrimaryIndex());
    // A unique user index already is the key.
    EXPECT_EQ(description.FindTable(u"S_ITEMS"_s)->BuiltInIndexCount(), 0);
}

TEST_F(DictionaryTest, Overrides_PriceDigitsFollowTheFinalSize)
{
    const QString priceKey
        = DictionaryFieldKey(u"PREISE"_s, u"P_PREIS"_s) + u"\\TypeConfiguration"_s;
    // The stored 3 is expected to be overruled, while the 4 decimals are kept and enter the
    // calculation.
    config->WriteInteger(priceKey + u"\\PricePreDecCount"_s, 3);
    config->WriteInteger(priceKey + u"\\PriceDecCount"_s, 4);
    // A user price field of class 0 keeps what the project says.
    const QString userKey = DictionaryFieldKey(u"MYPRICE"_s, u"PRICE"_s);
    config->WriteInteger(userKey + u"\\Typ"_s, FeldTyp::Preis);
    config->WriteInteger(userKey + u"\\TypeConfiguration\\PricePreDecCount"_s, 3);
    // The size is written for K_VARI only, yet the digits of P_PREIS are worked out from it. The
    // lengths of the classes must therefore be settled before the price digits are calculated.
    SetField(u"KATALOG"_s, u"K_VARI"_s, u"Size"_s, 30);

    const TZubDataBaseDescription description = Read();
    const auto *price = dynamic_cast<const TPriceTypeConfig *>(
        description.FindField(u"PREISE"_s, u"P_PREIS"_s)->TypeConfig());
    ASSERT_TRUE(price);
    EXPECT_EQ(price->PriceDecCount, 4);
    // With a size of 30 and 4 decimals this is 30 - 4 - 1 = 25 digits before the decimals, in
    // place of the stored 3.
    EXPECT_EQ(price->PricePreDecCount, 30 - 4 - 1);
    const auto *user = dynamic_cast<const TPriceTypeConfig *>(
        description.FindField(u"MYPRICE"_s, u"PRICE"_s)->TypeConfig());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->PricePreDecCount, 3);
}

// --- type configuration --------------------------------------------------------------

TEST_F(DictionaryTest, TypeConfiguration_DefaultsWhenNothingIsStored)
{
    // This is the only value stored, and it lies outside the field's own key. A price field
    // without a land code of its own takes it from here, so AT must appear in its settings.
    config->WriteString(u"USER\\Preis\\aktlkz"_s, u"AT"_s);
    const TZubDataBaseDescription description = Read();
    const auto *price = dynamic_cast<const TPriceTypeConfig *>(
        description.FindField(u"PREISE"_s, u"P_PREIS"_s)->TypeConfig());
    ASSERT_TRUE(price);
    EXPECT_TRUE(price->PriceUseDefCurr);
    EXPECT_EQ(price->PriceLandCode, u"AT"_s);
    EXPECT_TRUE(price->PriceUseOsSettings);
    EXPECT_EQ(price->PriceDecCount, 2);
    EXPECT_EQ(price->PriceDecChar, u","_s);
    EXPECT_FALSE(price->PriceShowCurrSymbol);
    EXPECT_EQ(price->PriceAlignment, 2);
    EXPECT_FALSE(price->PriceFontBold);
    EXPECT_FALSE(price->PriceShowAltText);

    const auto *format = dynamic_cast<const TFormatStringTypeConfig *>(
        description.FindField(u"KATALOG"_s, u"K_POS"_s)->TypeConfig());
    ASSERT_TRUE(format);
    // A String field has a settings object even when nothing is stored for it. HasData, and not a
    // null pointer, tells whether there is something in it.
    EXPECT_FALSE(format->HasData());
    const auto *boolean = dynamic_cast<const TBooleanTypeConfig *>(
        description.FindField(u"MAT"_s, u"M_BESTFLAG"_s)->TypeConfig());
    ASSERT_TRUE(boolean);
    EXPECT_EQ(boolean->BoolVisVariant, 0);
}

// The settings are written key by key in the form they have in a project file, without the writer.
// The test therefore pins the stored format itself, which a write and read back of the same code
// could change unnoticed.
TEST_F(DictionaryTest, TypeConfiguration_StoredForms)
{
    const QString picKey = DictionaryFieldKey(u"STRUKT"_s, u"S_ICON"_s) + u"\\TypeConfiguration"_s;
    config->WriteBool(picKey + u"\\UseConfigOrder"_s, true);
    // The number in the key name is not the position: Pic3 gets position 2 from its OrderPosition
    // attribute. XPicY counts as a picture as well, since its name contains Pic, while Other is
    // passed over.
    config->WriteString(picKey + u"\\Pic3"_s, u"rot"_s);
    config->WriteAttributeInteger(picKey + u"\\Pic3"_s, u"OrderPosition"_s, 2);
    config->WriteString(picKey + u"\\XPicY"_s, u"blau"_s);
    config->WriteString(picKey + u"\\Other"_s, u"nein"_s);

    const QString stringKey
        = DictionaryFieldKey(u"KATALOG"_s, u"K_POS"_s) + u"\\TypeConfiguration"_s;
    // The characters are stored between two bars, which are not part of the value: |-/| is read as
    // the two characters - and /.
    config->WriteString(stringKey + u"\\CharsToRemoveAtVisToDBConversion"_s, u"|-/|"_s);
    config->WriteString(stringKey + u"\\FormatStringsRegEx\\A\\FormatInDB"_s, u"(\\d+)"_s);
    config->WriteString(stringKey + u"\\FormatStringsRegEx\\A\\FormatVis\\DE"_s, u"Nr. $1"_s);

    // The type has to be overridden too, since the settings object read below is the one that
    // belongs to an Aufzaehlungsliste.
    SetField(u"KATALOG"_s, u"K_MENGEART"_s, u"Typ"_s, FeldTyp::Aufzaehlungsliste);
    const QString setKey
        = DictionaryFieldKey(u"KATALOG"_s, u"K_MENGEART"_s) + u"\\TypeConfiguration"_s;
    config->WriteString(setKey + u"\\SoEnumSeparator"_s, QString());
    // The separator is taken from the Value attribute and not from the text of the key. The blanks
    // around the slash belong to it and must survive.
    config->WriteAttribute(setKey + u"\\SoEnumSeparator"_s, u"Value"_s, u" / "_s);

    const TZubDataBaseDescription description = Read();
    const auto *pictures = dynamic_cast<const TPictureTypeConfig *>(
        description.FindField(u"STRUKT"_s, u"S_ICON"_s)->TypeConfig());
    ASSERT_TRUE(pictures);
    EXPECT_TRUE(pictures->UseConfigOrder);
    ASSERT_EQ(pictures->PicConfigs.Count(), 2);
    EXPECT_EQ(pictures->PicConfigs.PositionOfName(u"rot"_s), 2);
    // blau was stored without an OrderPosition and is kept with position -1.
    EXPECT_EQ(pictures->PicConfigs.PositionOfName(u"blau"_s), -1);
    // Looks up the index and not the position, because -1 as a position is also what blau has,
    // although it was added.
    EXPECT_EQ(pictures->PicConfigs.IndexOfName(u"nein"_s), -1);

    const auto *format = dynamic_cast<const TFormatStringTypeConfig *>(
        description.FindField(u"KATALOG"_s, u"K_POS"_s)->TypeConfig());
    ASSERT_TRUE(format);
    EXPECT_EQ(format->CharsToRemoveAtVisToDBConversion, u"-/"_s);
    ASSERT_EQ(format->FormatCount(), 1);
    EXPECT_EQ(format->GetFormatInDB(0), u"(\\d+)"_s);
    EXPECT_EQ(format->GetFormatVis(0)->GetText(u"DE"_s), u"Nr. $1"_s);

    const auto *set = dynamic_cast<const TSoEnumTypeConfig *>(
        description.FindField(u"KATALOG"_s, u"K_MENGEART"_s)->TypeConfig());
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Separator(), u" / "_s);
    EXPECT_FALSE(set->IsLineBreak());
}

// Every type's settings, written and read back through one field each.
TEST_F(DictionaryTest, TypeConfiguration_WriteAndReadBack)
{
    // The table is built in memory and takes no part in a dictionary read. Its name serves only to
    // form the keys under which the settings are written.
    TZubDataBaseTable table;
    table.Name = u"KATALOG"_s;
    // SetType comes before the settings are touched, because the type decides which class of
    // settings the field holds; the static_casts below rely on it. The table owns the field after
    // AddField, and the returned pointer is only borrowed.
    const auto add = [&](const char *name, TZubFeldTyp type) {
        auto field = std::make_unique<TZubDataBaseField>();
        field->SetName(QString::fromUtf8(name));
        field->SetType(type);
        return table.AddField(std::move(field));
    };

    // The order of the add calls matters: the read-back part addresses the fields by position,
    // from F_BOOL at 0 to F_TEXT at 5.
    TZubDataBaseField *boolean = add("F_BOOL", FeldTyp::Boolean);
    static_cast<TBooleanTypeConfig *>(boolean->TypeConfig())->BoolVisVariant = 3;

    TZubDataBaseField *priceField = add("F_PRICE", FeldTyp::Preis);
    auto *price = static_cast<TPriceTypeConfig *>(priceField->TypeConfig());
    // Wherever the defaults test above names a default, the value here differs from it, for
    // example 3 decimals instead of 2. A setting that is lost on the way cannot pass by falling
    // back to its default.
    price->PriceUseDefCurr = false;
    price->PriceLandCode = u"CH"_s;
    price->PriceUseOsSettings = false;
    price->PricePreDecCount = 6;
    price->PriceDecCount = 3;
    price->PriceDecChar = u"."_s;
    price->PriceShowCurrSymbol = true;
    price->PriceAlignment = 1;
    price->PriceFontBold = true;
    price->PriceShowAltText = true;

    TZubDataBaseField *pictureField = add("F_PIC", FeldTyp::Zusatzgrafik);
    auto *pictures = static_cast<TPictureTypeConfig *>(pictureField->TypeConfig());
    pictures->UseConfigOrder = true;
    pictures->AddPicConfig(u"ohne"_s, -1); // no position: not written
    pictures->AddPicConfig(u"gruen"_s, 1);
    // gelb is added after gruen but has the lower position. Read back, the names are asked for by
    // position, so the order of adding must not matter.
    pictures->AddPicConfig(u"gelb"_s, 0);

    TZubDataBaseField *enumField = add("F_ENUM", FeldTyp::Aufzaehlung);
    static_cast<TEnumTypeConfig *>(enumField->TypeConfig())->EnumListBox = true;

    TZubDataBaseField *setField = add("F_SET", FeldTyp::Aufzaehlungsliste);
    auto *set = static_cast<TSoEnumTypeConfig *>(setField->TypeConfig());
    // A line break is a state of its own and not a separator text: read back, IsLineBreak is true
    // and Separator() is empty.
    set->SetLineBreak(true);
    set->SoEnumListBox = true;

    TZubDataBaseField *stringField = add("F_TEXT", FeldTyp::String);
    auto *format = static_cast<TFormatStringTypeConfig *>(stringField->TypeConfig());
    format->FormatStringDB = u"#####"_s;
    format->FormatStringDBRegex = u"^\\d{5}$"_s;
    format->FormatStringVisualMultiSprach.SetText(u"DE"_s, u"## ###"_s);
    format->SetCharsToRemove(u" "_s);
    TZubMultiSprache visual;
    visual.SetText(u"EN"_s, u"No. $1"_s);
    format->AddFormat(u"(\\d+)"_s, visual);
    // A pair without a visible form still counts as a pair and has to come back, which makes two
    // formats below.
    format->AddFormat(u"x"_s, TZubMultiSprache());

    TZubDataBaseField *plainText = add("F_PLAIN", FeldTyp::String); // nothing to write

    for (int i = 0; i < table.FieldCount(); ++i) {
        const TZubDataBaseField &field = *table.GetField(i);
        config->WriteTypeConfiguration(DictionaryFieldKey(table.Name, field.Name()), field);
    }
    // A field with nothing to store leaves no keys behind, not even an empty TypeConfiguration.
    EXPECT_TRUE(config->ReadSubKeys(DictionaryFieldKey(table.Name, plainText->Name())).isEmpty());
    const QString picKey
        = DictionaryFieldKey(table.Name, pictureField->Name()) + u"\\TypeConfiguration"_s;
    // Three pictures were added but only two have a position, so two Pic keys exist. Their numbers
    // start at 1 and are not the positions, which are 0 and 1.
    EXPECT_EQ(
        config->ReadSubKeys(picKey), (QStringList { u"UseConfigOrder"_s, u"Pic1"_s, u"Pic2"_s }));
    // The single blank is written between bars, the counterpart of what the stored-forms test
    // reads.
    EXPECT_EQ(config->ReadString(DictionaryFieldKey(table.Name, stringField->Name())
                      + u"\\TypeConfiguration\\CharsToRemoveAtVisToDBConversion"_s,
                  QString()),
        u"| |"_s);

    TZubDataBaseTable readBack;
    // The copy supplies the fields and their types. Any settings that come along must go before
    // reading, or the checks below could pass on copied values without anything having been read.
    readBack.Assign(table);
    for (int i = 0; i < readBack.FieldCount(); ++i) {
        TZubDataBaseField &field = *readBack.GetField(i);
        field.SetType(FeldTyp::Memo); // fresh settings of the field's class
        // The type is restored before the read, so that the stored values land in settings of the
        // right class. Without this line the field would still be a Memo and the casts below would
        // be wrong.
        field.SetType(table.GetField(i)->Type());
        config->ReadTypeConfiguration(DictionaryFieldKey(table.Name, field.Name()), field);
    }

    const auto &b = *static_cast<const TBooleanTypeConfig *>(readBack.GetField(0)->TypeConfig());
    EXPECT_EQ(b.BoolVisVariant, 3);
    const auto &p = *static_cast<const TPriceTypeConfig *>(readBack.GetField(1)->TypeConfig());
    EXPECT_FALSE(p.PriceUseDefCurr);
    EXPECT_EQ(p.PriceLandCode, u"CH"_s);
    EXPECT_FALSE(p.PriceUseOsSettings);
    EXPECT_EQ(p.PricePreDecCount, 6);
    EXPECT_EQ(p.PriceDecCount, 3);
    EXPECT_EQ(p.PriceDecChar, u"."_s);
    EXPECT_TRUE(p.PriceShowCurrSymbol);
    EXPECT_EQ(p.PriceAlignment, 1);
    EXPECT_TRUE(p.PriceFontBold);
    EXPECT_TRUE(p.PriceShowAltText);
    const auto &pic = *static_cast<const TPictureTypeConfig *>(readBack.GetField(2)->TypeConfig());
    EXPECT_TRUE(pic.UseConfigOrder);
    EXPECT_EQ(pic.PicConfigs.Count(), 2);
    EXPECT_EQ(pic.PicConfigs.NameOfPosition(0), u"gelb"_s);
    EXPECT_EQ(pic.PicConfigs.NameOfPosition(1), u"gruen"_s);
    EXPECT_TRUE(
        static_cast<const TEnumTypeConfig *>(readBack.GetField(3)->TypeConfig())->EnumListBox);
    const auto &s = *static_cast<const TSoEnumTypeConfig *>(readBack.GetField(4)->TypeConfig());
    EXPECT_TRUE(s.IsLineBreak());
    EXPECT_TRUE(s.Separator().isEmpty());
    EXPECT_TRUE(s.SoEnumListBox);
    const auto &f
        = *static_cast<const TFormatStringTypeConfig *>(readBack.GetField(5)->TypeConfig());
    EXPECT_EQ(f.FormatStringDB, u"#####"_s);
    EXPECT_EQ(f.FormatStringDBRegex, u"^\\d{5}$"_s);
    EXPECT_EQ(f.FormatStringVisualMultiSprach.GetText(u"DE"_s), u"## ###"_s);
    EXPECT_EQ(f.CharsToRemoveAtVisToDBConversion, u" "_s);
    ASSERT_EQ(f.FormatCount(), 2);
    EXPECT_EQ(f.GetFormatInDB(0), u"(\\d+)"_s);
    EXPECT_EQ(f.GetFormatVis(0)->GetText(u"EN"_s), u"No. $1"_s);
    EXPECT_EQ(f.GetFormatInDB(1), u"x"_s);

    // Reading twice does not add the pairs twice.
    config->ReadTypeConfiguration(
        DictionaryFieldKey(table.Name, stringField->Name()), *readBack.GetField(5));
    // f still refers to the settings of field 5, so the second read has to refill that object. Two
    // pairs were stored, and appending instead of replacing would give four.
    EXPECT_EQ(f.FormatCount(), 2);

    // A field now of a type without settings keeps none of its old type's.
    config->WriteTypeConfiguration(DictionaryFieldKey(table.Name, boolean->Name()), *plainText);
    EXPECT_TRUE(config->ReadSubKeys(DictionaryFieldKey(table.Name, boolean->Name())).isEmpty());
}

// --- writing a whole description ----------------------------------------------------

TEST_F(DictionaryTest, Overrides_WrittenDescriptionReadsBackEqual)
{
    // A user table as the project declares it.
    const QString userKey = DictionaryTableKey(u"MYTAB"_s);
    // MYTAB is declared through the configuration and the other changes are made on the
    // description afterwards, so the write has to keep what was read and add what was changed.
    config->WriteInteger(DictionaryFieldKey(u"MYTAB"_s, u"MY_KEY"_s) + u"\\Size"_s, 12);
    config->WriteBool(userKey + u"\\UserOptions\\UseInUpdate"_s, false);
    config->WriteBool(userKey + u"\\UserOptions\\UseInFilter"_s, true);
    config->WriteStrings(userKey + u"\\UserIndexe\\Key\\Fields"_s, { u"MY_KEY"_s });
    config->WriteBool(userKey + u"\\UserIndexe\\Key\\Unique"_s, true);

    TZubDataBaseDescription written = Read();
    ASSERT_TRUE(written.HasTable(u"MYTAB"_s));
    // Changes the length of the whole class and not that of one field; K_VARI is checked for the
    // 32 at the end, after the trip through the file.
    written.SetLengthOfClass(1, 32);
    TZubDataBaseField *position = written.FindField(u"KATALOG"_s, u"K_POS"_s);
    position->MultiLanguage = true;
    position->Flags |= FieldFlag::Array | FieldFlag::CaseInsensitive;
    position->UserCaption.SetText(u"EN"_s, u"Item"_s);
    written.FindField(u"KATALOG"_s, u"K_MENGEART"_s)->SetType(FeldTyp::Aufzaehlung);

    TZubDataBaseTable *mat = written.FindTable(u"MAT"_s);
    auto extra = std::make_unique<TZubDataBaseField>();
    extra->SetName(u"M_EXTRA"_s);
    extra->SetSize(40);
    extra->SetType(FeldTyp::Float);
    // The table takes over the field, and extra is null from here on. It must not be used again.
    mat->AddField(std::move(extra));
    for (const auto &fields :
        { QStringList { u"M_EXTRA"_s }, QStringList { u"M_STATUS"_s, u"M_VER"_s } }) {
        auto index = std::make_unique<TZubDataBaseIndex>();
        index->Fields = fields;
        // The index with one field becomes unique and the one with two does not, so the comparison
        // of the Unique marks below meets both values.
        index->Unique = fields.size() == 1;
        mat->AddUserIndex(std::move(index));
    }

    config->WriteDataBaseDescription(written);
    // The writer names the index keys by their position, starting at Index0.
    EXPECT_EQ(config->ReadSubKeys(DictionaryTableKey(u"MAT"_s) + u"\\UserIndexe"_s),
        (QStringList { u"Index0"_s, u"Index1"_s }));

    // A fresh object over the same file.
    auto other = std::make_unique<TDictionaryConfig>();
    ASSERT_TRUE(other->OpenConfigFile(projectPath, true));
    TZubDataBaseDescription readBack;
    other->ReadDataBaseDescription(readBack, 0);

    // Has to stop the test on a difference: the loop pairs the tables of both descriptions by
    // index and dereferences both, which needs equal counts and the same order.
    ASSERT_EQ(TableNames(readBack), TableNames(written));
    for (int t = 0; t < written.TableCount(); ++t) {
        const TZubDataBaseTable &a = *written.GetTable(t);
        const TZubDataBaseTable &b = *readBack.GetTable(t);
        const std::string where = a.Name.toStdString();
        EXPECT_TRUE(a.SameAs(&b, false)) << where;
        EXPECT_EQ(a.Flags, b.Flags) << where;
        EXPECT_EQ(a.Caption, b.Caption) << where;
        EXPECT_EQ(a.UserOptions.UseInUpdate, b.UserOptions.UseInUpdate) << where;
        EXPECT_EQ(a.UserOptions.AllwaysCopy, b.UserOptions.AllwaysCopy) << where;
        EXPECT_EQ(a.UserOptions.UseInFilter, b.UserOptions.UseInFilter) << where;
        for (int i = 0; i < a.UserIndexCount(); ++i)
            EXPECT_EQ(a.GetUserIndex(i)->Unique, b.GetUserIndex(i)->Unique) << where;
        for (int f = 0; f < a.FieldCount(); ++f) {
            EXPECT_EQ(a.GetField(f)->UserCaption.GetText(u"EN"_s),
                b.GetField(f)->UserCaption.GetText(u"EN"_s))
                << where << "." << a.GetField(f)->Name().toStdString();
        }
    }
    EXPECT_EQ(readBack.FindField(u"KATALOG"_s, u"K_VARI"_s)->Size(), 32);
    EXPECT_EQ(readBack.FindField(u"MAT"_s, u"M_EXTRA"_s)->Type(), FeldTyp::Float);
}

// --- the shared dictionary -----------------------------------------------------------

TEST_F(DictionaryTest, SharedDictionary_KeptForItsLifetimeAndVersion)
{
    // The test moves the time by hand and never waits. The clock is set up before the first
    // request, so that the age of the dictionary is measured with it from the start.
    zubtest::TManualClock clock;
    const IRefZubDataBaseDescription first = config->GetDataBaseDescriptionRef();
    // The limit itself still counts as valid: at exactly DictionaryLifetimeMs the same object is
    // returned, and one millisecond later a new one is built.
    clock.Advance(TZubConfig::DictionaryLifetimeMs);
    EXPECT_EQ(config->GetDataBaseDescriptionRef(), first);

    clock.Advance(1);
    const IRefZubDataBaseDescription second = config->GetDataBaseDescriptionRef();
    EXPECT_NE(second, first);
    // The configuration has let go of this dictionary, but the reference held here keeps it alive.
    // Callers may go on using what they hold, though it no longer follows changes.
    EXPECT_EQ(first->GetDescription()->TableCount(), CatalogueTableCount); // still usable

    // A change of version takes effect at once; the clock is not moved. The lack of QKARRAY at
    // 4.85 shows that the content is new and not just the object.
    config->SetDatabaseVersion(4.85);
    const IRefZubDataBaseDescription third = config->GetDataBaseDescriptionRef();
    EXPECT_NE(third, second);
    EXPECT_FALSE(third->GetDescription()->HasTable(u"QKARRAY"_s));

    TZubDataBaseDescription copy;
    // Filling a caller's own description uses the same content as the shared one and must not
    // replace it: the reference requested afterwards is still the third.
    config->GetDataBaseDescription(copy);
    EXPECT_EQ(TableNames(copy), TableNames(*third->GetDescription()));
    EXPECT_EQ(config->GetDataBaseDescriptionRef(), third);
}

TEST_F(DictionaryTest, SharedDictionary_DroppedWhenADescriptionIsWritten)
{
    const IRefZubDataBaseDescription first = config->GetDataBaseDescriptionRef();
    // Works on a copy, so the shared dictionary that others may hold does not change under them.
    // The edit becomes visible only through the write and the next request.
    TZubDataBaseDescription description = *first->GetDescription();
    description.FindField(u"KATALOG"_s, u"K_POS"_s)->MultiLanguage = true;
    config->WriteDataBaseDescription(description);
    // No time is advanced and no version set between the two requests, so the write alone has to
    // drop the shared dictionary.
    const IRefZubDataBaseDescription second = config->GetDataBaseDescriptionRef();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->GetDescription()->IsMultiLanguage(u"KATALOG"_s, u"K_POS"_s));
}

TEST_F(DictionaryTest, Overrides_GivenVersionIsUsed)
{
    // The version of the configuration and the versions passed in differ on purpose. ETRANS is
    // missing at 4.85 although the configuration says 6.1, so the argument decides; without one,
    // the last line expects QKARRAY, which 4.85 does not have.
    config->SetDatabaseVersion(6.1);
    EXPECT_FALSE(Read(4.85).HasTable(u"ETRANS"_s));
    EXPECT_TRUE(Read(5.6).HasTable(u"ETRANS"_s));
    EXPECT_TRUE(Read().HasTable(u"QKARRAY"_s));
}

} // namespace
