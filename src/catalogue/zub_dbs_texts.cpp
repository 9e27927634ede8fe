// The database object's multilingual texts: a multilingual field holds a text
// number, and table SPRACHE holds one row per field, text number and language.
// From database version 5.4 a row may carry a text id that several fields and
// rows share; such texts are kept equal and survive the rows that use them.

#include "catalogue/zub_dbs_base.h"

#include "catalogue/catalogue_logging.h"
#include "model/zub_catalogue_names.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_multi_sprache.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

const QString SFeld = u"S_FELD"_s;
const QString STextNr = u"S_TEXTNR"_s;
const QString SSprach = u"S_SPRACH"_s;
const QString SBenenn = u"S_BENENN"_s;
// Filled only from TextIdVersion on; the writing code asks UsesTextIds before it sets this field.
const QString STextId = u"S_TEXTID"_s;

// Text ids count from this database version on.
constexpr double TextIdVersion = 5.4;

bool UsesTextIds(TZubConfig &config)
{
    // The small margin lets a version that was rounded to just under 5.4, such as 5.3999999995,
    // count as 5.4, while 5.3 stays below.
    return config.GetDatabaseVersion() >= TextIdVersion - 1e-9;
}

// Leading and trailing blanks and control characters removed.
QString TrimText(const QString &text)
{
    // Everything up to code 32 is cut. For " \tAB \n" begin stops at 2 and end at 4, which leaves
    // "AB". In a text of blanks only, begin meets end and the result is empty; a no-break space is
    // above 32 and stays.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

// The owning table and field of an S_FELD value ("MAT.M_TEXTNR").
void SplitField(const QString &sprField, QString &table, QString &field)
{
    // Only the first dot separates. A value without a dot is taken as the table, with an empty
    // field.
    const qsizetype dot = sprField.indexOf(u'.');
    table = dot < 0 ? sprField : sprField.left(dot);
    field = dot < 0 ? QString() : sprField.mid(dot + 1);
}

// Characters below 128 stay, 128 to 255 become two hexadecimal digits, others
// four.
QString TextNumberBase(const QString &startText)
{
    // "AÄ" becomes "AC4", and a euro sign becomes "20AC". Different texts can give the same base,
    // as "AC4" itself does here, so the result is only a proposal that NewTextNumber checks for
    // being free.
    QString base;
    for (const QChar c : startText) {
        const ushort code = c.unicode();
        if (code < 128)
            base += c;
        else if (code < 256)
            base += QString::number(code, 16).toUpper().rightJustified(2, u'0');
        else
            base += QString::number(code, 16).toUpper().rightJustified(4, u'0');
    }
    return base;
}

const QStringList &TextKeyNames()
{
    // TextKey returns its values in this same order; changing one without the other would make
    // updates and deletes pair names with the wrong values.
    static const QStringList names { SFeld, STextNr, SSprach };
    return names;
}

QStringList TextKey(const TZubRecord &row)
{
    return { row.ValueOrEmpty(SFeld), row.ValueOrEmpty(STextNr), row.ValueOrEmpty(SSprach) };
}

int TextNrSize(TZubConfig &config)
{
    const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
    const TZubDataBaseField *field = ref->GetDescription()->FindField(Sprache, STextNr);
    // 0 means that the dictionary does not know the field. Candidates cut to that length are
    // empty, and TakeOverTextId then turns to NewTextNumber.
    return field ? field->Size() : 0;
}

} // namespace

// --- reading ----------------------------------------------------------------------------

void TZubDbsBase::GetText(const QString &sprField, const QString &language, QString &text,
    bool fallback, const QString &textNumber)
{
    // An empty text number means that the field has no text, so the result is empty without a
    // read.
    text.clear();
    if (textNumber.isEmpty())
        return;
    // A missing row and a row of blanks both give an empty text, so both lead on to the fallback
    // languages.
    const auto readText = [&](const QString &code) {
        TZubRecord row;
        if (!ReadRecord(row, Sprache, { sprField, textNumber, code }, TextKeyNames()))
            return QString();
        return TrimText(row.ValueOrEmpty(SBenenn));
    };
    text = readText(language);
    if (!text.isEmpty() || !fallback)
        return;
    TZubConfig &config = GetConfig();
    if (!config.HasFallbackLanguages())
        return;
    const QStringList languages = config.GetFallbackLanguages();
    // The configured order decides: the first language with a text wins. The requested one is
    // skipped, as it was already found empty. If none has a text, the result stays empty.
    for (const QString &code : languages) {
        if (code == language)
            continue;
        text = readText(code);
        if (!text.isEmpty())
            return;
    }
}

// Reads many texts of one field and language at once, without fallback. Numbers that have no row
// get no entry, entries already in the map stay, and a row with a blank text gives an empty entry.
void TZubDbsBase::ReadTexts(std::map<QString, QString> &texts, const QString &sprField,
    const QString &language, const QStringList &textNumbers)
{
    QList<QStringList> keys;
    for (const QString &number : textNumbers) {
        if (!number.isEmpty())
            keys.append({ sprField, number, language });
    }
    TZubRecords rows;
    if (GetDataBaseTyp() == u"H2Database"_s) {
        // H2 answers alternatives of a field that is not first in the
        // table's index by reading every text of the field; a table of the
        // keys joined to SPRACHE reads each by its key, as GetText would
        ReadRecordsOfKeyList(rows, Sprache, TextKeyNames(), keys, true);
    } else {
        ReadRecordsOfKeys(rows, Sprache, TextKeyNames(), keys);
    }
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        // only the rows GetText reads by their exact key
        if (row.ValueOrEmpty(SFeld) == sprField && row.ValueOrEmpty(SSprach) == language)
            texts[row.ValueOrEmpty(STextNr)] = TrimText(row.ValueOrEmpty(SBenenn));
    }
}

QString TZubDbsBase::TrimStoredText(const QString &text)
{
    return TrimText(text);
}

void TZubDbsBase::GetFieldText(const QString &table, const QString &field, QString &text,
    bool fallback, const QString &textNumber, const QString &language)
{
    GetText(table + u'.' + field, language, text, fallback, textNumber);
}

// Loads all languages of one text number. A caller that passes records also receives the rows as
// read, which WriteMultiLangText later hands to WriteRows to save a second read. Unlike in
// GetText, the texts are not trimmed.
void TZubDbsBase::ReadMultiLangText(TZubMultiSprache &value, const QString &sprField,
    TZubRecords *records, const QString &textNumber)
{
    TZubRecords own;
    TZubRecords &rows = records ? *records : own;
    ReadRecords(rows, Sprache, { sprField, textNumber }, { SFeld, STextNr });
    value.Clear();
    const bool textIds = UsesTextIds(GetConfig());
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord *row = rows.GetRecord(i);
        value.SetText(row->ValueOrEmpty(SSprach), row->ValueOrEmpty(SBenenn));
    }
    // The last row read decides the id, since the rows of one number are taken to carry the same
    // one.
    if (textIds) {
        for (int i = 0; i < rows.Count(); ++i)
            value.SetTextId(rows.GetRecord(i)->ValueOrEmpty(STextId));
    }
}

// A blank id leaves value untouched, while an id without rows clears it; both return false.
bool TZubDbsBase::LoadTextById(TZubMultiSprache &value, const QString &textId)
{
    if (textId.trimmed().isEmpty())
        return false;
    value.Clear();
    TZubRecords rows;
    ReadRecords(rows, Sprache, { textId }, { STextId });
    if (rows.Count() == 0) {
        value.SetTextId(QString());
        return false;
    }
    value.SetTextId(textId);
    rows.Sort({ SSprach });
    // Several fields may hold rows of this id in the same language, and the last one read wins.
    // That makes no difference as long as MakeTextIdEqual has kept them equal.
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord *row = rows.GetRecord(i);
        value.SetText(row->ValueOrEmpty(SSprach), row->ValueOrEmpty(SBenenn));
    }
    return true;
}

// --- text numbers -----------------------------------------------------------------------

void TZubDbsBase::NewTextNumber(
    const QString &sprField, const QString &startText, QString &textNumber)
{
    // Finds a number that is free within this field; the same number may exist under another
    // field. Nothing is reserved: the number is taken only once the caller has inserted a row with
    // it.
    const QString base = TextNumberBase(startText);
    QString table;
    QString field;
    SplitField(sprField, table, field);
    // The generator is seeded by the system; the numbers need not repeat.
    QRandomGenerator *random = QRandomGenerator::global();
    for (int candidate = 0; candidate <= 5000; ++candidate) {
        QString text;
        // The start text itself is tried first, then the same text behind a random hexadecimal
        // part: "4711", then for example "1A2B3C_4711". An empty start text goes straight to the
        // random form.
        if (candidate == 0 && !base.isEmpty())
            text = base;
        else
            text = QString::number(random->bounded(2147483647), 16).toUpper() + u'_' + base;
        // The number is cut to the length of the owning field before the test, because two long
        // candidates can become equal by cutting and only the cut form is stored.
        QString cut;
        TruncateToFieldLength(text, table, cut, true, field);
        if (!RecordExists(Sprache, { SFeld, STextNr }, { sprField, cut })) {
            textNumber = cut;
            return;
        }
    }
    const int size = TextNrSize(GetConfig());
    // The length chooses the message. For the base "4711" the limit is 4 + 4 = 8: a size of 10
    // means that no free number was found, while a size of 6 is reported as too short, with 6 and
    // 8 in the text.
    if (size >= 4 + base.size())
        throw QKException(
            TranslateW(u"!!Kann keine neue Textnummer vergeben mit Startwert:"_s) + startText);
    throw QKException(WideFormat(TranslateW(u"!!Länge der Materialnummer (Länge=%d) zu kurz, um "
                                            u"eindeutige Textnummer zu bestimmen (Länge=%d)"_s),
        { size, int(4 + base.size()) }));
}

// --- writing ----------------------------------------------------------------------------

namespace
{

// Helpers of the writes that only use the database object's public
// operations.
class TTextWriter
{
public:
    // The version is read once here, so a writer is made for a single write and not kept across a
    // change of the database version.
    explicit TTextWriter(TZubDbsBase &dbs)
        : m_dbs(dbs)
        , m_textIds(UsesTextIds(dbs.GetConfig()))
    {
    }

    // The text number a field takes when it shares the text of the id; the
    // rows known for the write replace the known rows.
    QString TakeOverTextId(const QString &sprField, const QString &textId, const QString &startText,
        TZubRecords &known, QStringList *errors)
    {
        // There are three cases: the field already has rows of the id and their number is used;
        // only other fields have some and one field's rows are copied; or nobody has any and a
        // first row is created.
        TZubRecords rows;
        m_dbs.ReadRecords(rows, Sprache, { textId }, { STextId });
        known.Clear();
        if (rows.Count() > 0) {
            bool ownRows = false;
            for (int i = 0; i < rows.Count() && !ownRows; ++i)
                ownRows = rows.GetRecord(i)->ValueOrEmpty(SFeld) == sprField;
            // The rows of just one field are taken, because the rows of several fields would
            // collide once they all carry sprField.
            const QString keep = ownRows ? sprField : rows.GetRecord(0)->ValueOrEmpty(SFeld);
            for (int i = 0; i < rows.Count(); ++i) {
                if (rows.GetRecord(i)->ValueOrEmpty(SFeld) == keep)
                    known.Add(*rows.GetRecord(i));
            }
            if (!ownRows) {
                // Only the field name changes; number, language, text and id are copied. A row of
                // another field with number 4711 and language DE becomes sprField, 4711, DE.
                for (int i = 0; i < known.Count(); ++i)
                    known.GetRecord(i)->SetValue(SFeld, sprField);
                m_dbs.InsertRecords(Sprache, known, QString(), errors);
            }
            // known cannot be empty here, as keep was taken from one of the rows.
            return known.GetRecord(0)->ValueOrEmpty(STextNr);
        }

        const int size = TextNrSize(m_dbs.GetConfig());
        QString textNumber;
        // The id is tried before the start text, each cut to the size of S_TEXTNR: with a size of
        // 8, "ABCDEFGHIJ" is tried as "ABCDEFGH". If neither is free, or the free one is empty,
        // NewTextNumber decides.
        for (const QString &candidate : { textId.left(size), startText.left(size) }) {
            if (!m_dbs.RecordExists(Sprache, { SFeld, STextNr }, { sprField, candidate })) {
                textNumber = candidate;
                break;
            }
        }
        if (textNumber.isEmpty())
            m_dbs.NewTextNumber(sprField, startText, textNumber);
        // An id exists only through its rows, so one with an empty text is inserted at once. If
        // the value has no texts, it is what keeps the id; otherwise WriteRows finds it in known
        // and updates it.
        TZubRecord row;
        row.SetValue(SFeld, sprField);
        row.SetValue(SSprach, u"DE"_s);
        row.SetValue(STextNr, textNumber);
        row.SetValue(SBenenn, QString());
        row.SetValue(STextId, textId);
        m_dbs.InsertRecord(Sprache, row);
        known.Add(row);
        return textNumber;
    }

    // Brings the rows of one text to the value's languages; rows of other
    // languages stay.
    void WriteRows(const QString &sprField, const QString &textNumber, TZubRecords *known,
        QStringList *errors, const TZubMultiSprache &value)
    {
        TZubRecords own;
        if (!known) {
            m_dbs.ReadRecords(own, Sprache, { sprField, textNumber }, { SFeld, STextNr });
            known = &own;
        }
        // One known row of another field or number, or with a language code that is not in upper
        // case, makes the whole list unfit for updates. This happens when a text gives up its id:
        // known still holds the old number while sprField already has a new one.
        bool stale = false;
        for (int i = 0; i < known->Count() && !stale; ++i) {
            const TZubRecord *row = known->GetRecord(i);
            const QString code = row->ValueOrEmpty(SSprach);
            stale = row->ValueOrEmpty(SFeld) != sprField || row->ValueOrEmpty(STextNr) != textNumber
                || code != code.toUpper();
        }

        TZubRecords inserts;
        for (int i = 0; i < value.Count(); ++i) {
            TZubRecord built;
            built.SetValue(SFeld, sprField);
            built.SetValue(SSprach, value.GetLanguage(i));
            built.SetValue(STextNr, textNumber);
            built.SetValue(SBenenn, value.GetTextAt(i));
            if (m_textIds)
                built.SetValue(STextId, value.TextId());

            const TZubRecord *match = nullptr;
            for (int k = 0; k < known->Count() && !match; ++k) {
                const TZubRecord *row = known->GetRecord(k);
                if (row->ValueOrEmpty(SFeld) == sprField && row->ValueOrEmpty(STextNr) == textNumber
                    && row->ValueOrEmpty(SSprach) == value.GetLanguage(i))
                    match = row;
            }
            // When the list is stale, each language is deleted by its key before it is inserted,
            // so that a row already there does not clash with the new one.
            if (!match || stale) {
                if (stale)
                    m_dbs.DeleteWhere(Sprache, TextKeyNames(), TextKey(built));
                inserts.Add(built);
                continue;
            }
            // Only fields that the new row sets and the read row has are compared, and equal rows
            // cause no write.
            bool differs = false;
            for (int f = 0; f < built.FieldCount() && !differs; ++f) {
                const QString name = built.GetField(f)->Name();
                if (name != u"T_STAMP"_s && match->HasField(name))
                    differs = match->Value(name) != built.Value(name);
            }
            if (differs) {
                const QStringList key = TextKey(built);
                m_dbs.UpdateRecord(Sprache, TextKeyNames(), errors, built, key);
            }
        }
        if (inserts.Count() == 0)
            return;
        // The second attempt starts from this copy, whatever the first one left in inserts. If it
        // fails too, the exception goes to the caller.
        const TZubRecords copy = inserts;
        try {
            m_dbs.InsertRecords(Sprache, inserts, QString(), errors);
        } catch (const QKException &error) {
            // Rows written meanwhile by someone else: replace them once.
            qCDebug(lcCatalogue) << "texts inserted again after:" << error.Message();
            inserts = copy;
            for (int i = 0; i < inserts.Count(); ++i)
                m_dbs.DeleteWhere(Sprache, TextKeyNames(), TextKey(*inserts.GetRecord(i)));
            m_dbs.InsertRecords(Sprache, inserts, QString(), errors);
        }
    }

    // Every row of the id takes the field's text of its language.
    // The texts just written (field and number) are the reference of their
    // id: every other row of the id, of another field or of another number of
    // the same field, takes their text in its language.
    void MakeTextIdEqual(const QString &sprField, const QString &number, const QString &textId,
        QStringList *errors)
    {
        // The reference is read back from the database, so WriteRows must have run before. Only
        // existing rows are changed: a language that another field lacks is not added there.
        TZubRecords rows;
        m_dbs.ReadRecords(rows, Sprache, { textId }, { STextId });
        rows.Sort({ SSprach });
        const auto isOwn = [&](const TZubRecord &row) {
            return row.ValueOrEmpty(SFeld) == sprField && row.ValueOrEmpty(STextNr) == number;
        };
        for (int i = 0; i < rows.Count(); ++i) {
            TZubRecord *row = rows.GetRecord(i);
            if (isOwn(*row))
                continue;
            const QString code = row->ValueOrEmpty(SSprach);
            // If the own text is "Schraube" in DE, another row with "Bolzen" in DE takes
            // "Schraube". Where the own text has no row in a language, the reference stays empty
            // and the other row's text is emptied.
            QString reference;
            for (int k = 0; k < rows.Count(); ++k) {
                const TZubRecord *own = rows.GetRecord(k);
                if (isOwn(*own) && own->ValueOrEmpty(SSprach) == code) {
                    reference = own->ValueOrEmpty(SBenenn);
                    break;
                }
            }
            if (row->ValueOrEmpty(SBenenn) == reference)
                continue;
            row->SetValue(SBenenn, reference);
            const QStringList key = TextKey(*row);
            m_dbs.UpdateRecord(Sprache, TextKeyNames(), errors, *row, key);
        }
    }

private:
    // Only a reference is held, so the writer must not outlive the database object.
    TZubDbsBase &m_dbs;
    bool m_textIds;
};

} // namespace

// Merges the value into the stored texts, settles which number the text gets, writes the rows and
// returns the number, which is empty if no text is left. The caller must store it in the owning
// record. No transaction is started here, so a caller that needs all or nothing has to open one.
void TZubDbsBase::WriteMultiLangText(const QString &sprField, const QString &startText,
    QString &textNumber, QStringList *errors, const TZubMultiSprache &value,
    const QString &oldTextNumber)
{
    TTextWriter writer(*this);
    const bool textIds = UsesTextIds(GetConfig());
    TZubMultiSprache working;
    TZubRecords known;
    bool haveKnown = false;
    // working starts with the stored texts, so languages that value does not mention are kept.
    if (!oldTextNumber.isEmpty()) {
        ReadMultiLangText(working, sprField, &known, oldTextNumber);
        haveKnown = true;
    }
    const QString oldId = textIds ? working.TextId() : QString();
    const QString newId = textIds ? value.TextId() : QString();
    // Loading clears working, so on a change of id the texts of the new id replace those of the
    // old number. For an id without rows it ends up empty and only the texts of value remain.
    if (!newId.isEmpty() && newId != oldId)
        LoadTextById(working, newId);

    // Needed after the loading as well, because LoadTextById leaves the id empty when it finds no
    // rows.
    working.SetTextId(newId);
    for (int i = 0; i < value.Count(); ++i)
        working.SetText(value.GetLanguage(i), value.GetTextAt(i));

    const auto takeOver = [&]() {
        haveKnown = true;
        return writer.TakeOverTextId(sprField, newId, startText, known, errors);
    };
    // The number is kept only if there was one and the id is unchanged. A new id leads to
    // takeOver; an id given up leads to a fresh number, so that the shared rows are not
    // overwritten. An empty text without an id leaves number empty.
    QString number;
    if (working.IsEmpty()) {
        if (!newId.isEmpty())
            number = takeOver();
    } else if (!oldTextNumber.isEmpty()) {
        if (oldId != newId) {
            if (!newId.isEmpty())
                number = takeOver();
            else
                NewTextNumber(sprField, startText, number);
        } else {
            number = oldTextNumber;
        }
    } else if (newId.isEmpty()) {
        NewTextNumber(sprField, startText, number);
    } else {
        number = takeOver();
    }

    // Old rows go only if they carried no id; those with an id may serve other fields. As number
    // differs from the old one, the rows written below are not touched.
    if (number != oldTextNumber && !oldTextNumber.isEmpty() && oldId.isEmpty())
        DeleteWhere(Sprache, { SFeld, STextNr }, { sprField, oldTextNumber });

    if (!number.isEmpty()) {
        // With an id but no languages, takeOver has already made sure of a row, and there is
        // nothing to write.
        if (newId.isEmpty() || working.Count() > 0)
            writer.WriteRows(sprField, number, haveKnown ? &known : nullptr, errors, working);
        if (!newId.isEmpty())
            writer.MakeTextIdEqual(sprField, number, newId, errors);
    }
    // Set last, so an exception above leaves the caller's number as it was.
    textNumber = number;
}

// Writes the text of one field of one record and stores the number in that record if it changed. A
// null record is read by its key, and if it does not exist nothing is written. The first key value
// serves as the start text of a new number.
void TZubDbsBase::WriteFieldMultiLang(const QString &table, const QStringList &keyNames,
    TZubRecord *record, QStringList *errors, const TZubMultiSprache &value, const QString &field,
    const QStringList &keyValues)
{
    if (keyValues.isEmpty() || keyValues.size() != keyNames.size())
        throw QKException(TranslateW(u"!!Ungültiger Schlüssel"_s));
    const QString sprField = table + u'.' + field;
    TZubRecord read;
    if (!record) {
        if (!ReadRecordByLists(read, table, keyValues, keyNames))
            return;
        record = &read;
    }
    const QString oldNumber = record->ValueOrEmpty(field);
    QString number;
    WriteMultiLangText(sprField, keyValues.first(), number, errors, value, oldNumber);
    // An unchanged number means that only rows in SPRACHE had to change, so the owning record is
    // not updated.
    if (number == oldNumber)
        return;
    record->SetValue(field, number);
    // Only the text number is written: the row's other fields stay as they
    // are in the database.
    TZubRecord change;
    change.SetValue(field, number);
    UpdateRecordByLists(table, keyNames, errors, change, keyValues);
}

// Writes a text known only by its id. The first row found supplies the field and number to write
// under, and WriteMultiLangText passes the result on to the other rows of the id. A blank id does
// nothing.
void TZubDbsBase::StoreTextById(
    const QString &textId, const TZubMultiSprache &value, QStringList *errors)
{
    if (textId.trimmed().isEmpty())
        return;
    TZubMultiSprache copy(value);
    copy.SetTextId(textId);
    TZubRecords rows;
    ReadRecords(rows, Sprache, { textId }, { STextId });
    QString number;
    if (rows.Count() == 0) {
        // An id without rows needs some field to belong to, and this one is used. No record of the
        // table is written, so the new number appears only in SPRACHE.
        const QString field = u"MAT.M_TEXTNR"_s;
        QString start;
        NewTextNumber(field, QString(), start);
        WriteMultiLangText(field, start, number, errors, copy, QString());
        return;
    }
    const QString field = rows.GetRecord(0)->ValueOrEmpty(SFeld);
    const QString oldNumber = rows.GetRecord(0)->ValueOrEmpty(STextNr);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord *row = rows.GetRecord(i);
        // Languages that value lacks are filled from the stored rows: if value brings only DE, a
        // stored EN text stays. The first row of a language wins, as HasLanguage is true from then
        // on.
        if (row->ValueOrEmpty(SFeld) == field && !copy.HasLanguage(row->ValueOrEmpty(SSprach)))
            copy.SetText(row->ValueOrEmpty(SSprach), row->ValueOrEmpty(SBenenn));
    }
    WriteMultiLangText(field, oldNumber, number, errors, copy, oldNumber);
}

// --- deleting ---------------------------------------------------------------------------

void TZubDbsBase::DeleteFieldTexts(
    const QString &table, const QString &field, const QString &textNumber)
{
    if (textNumber.isEmpty())
        return;
    const QString sprField = table + u'.' + field;
    if (UsesTextIds(GetConfig())) {
        TZubRecord row;
        // One row stands for all languages of the number. If it carries an id, the text stays
        // because other fields may share it; if there is no row, there is nothing to delete.
        if (!ReadRecord(row, Sprache, { sprField, textNumber }, { SFeld, STextNr })
            || !row.ValueOrEmpty(STextId).isEmpty())
            return;
    }
    DeleteWhere(Sprache, { SFeld, STextNr }, { sprField, textNumber });
}

namespace
{

// Goes by the fields the row contains, so the row must have been read with all its fields; the
// text of a field left out would stay behind.
QStringList MultiLanguageFields(TZubDbsBase &dbs, const QString &table, const TZubRecord &row)
{
    const IRefZubDataBaseDescription ref = dbs.GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref->GetDescription();
    QStringList fields;
    for (int i = 0; i < row.FieldCount(); ++i) {
        const QString name = row.GetField(i)->Name();
        if (dictionary->IsMultiLanguage(table, name))
            fields.append(name);
    }
    return fields;
}

} // namespace

void TZubDbsBase::DeleteWhereWithTexts(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    StartTransaction();
    try {
        // The text numbers stand only in the records, so these are read before they are deleted.
        // Both deletions share one transaction, so a failure leaves neither texts without a record
        // nor a record without its texts.
        TZubRecords rows;
        ReadRecords(rows, table, keyValues, keyNames);
        if (rows.Count() > 0) {
            // All rows come from the same table, so the first one is enough to find the
            // multilingual fields.
            const QStringList fields = MultiLanguageFields(*this, table, *rows.GetRecord(0));
            for (const QString &field : fields) {
                for (int i = 0; i < rows.Count(); ++i)
                    DeleteFieldTexts(table, field, rows.GetRecord(i)->ValueOrEmpty(field));
            }
        }
        DeleteWhere(table, keyNames, keyValues);
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

// Takes the texts of one row only, so the key has to identify a single record; for a key that
// matches several, DeleteWhereWithTexts handles each row. Without a match it returns before a
// transaction is started.
void TZubDbsBase::DeleteRecordWithTexts(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    TZubRecord row;
    if (!ReadRecord(row, table, keyValues, keyNames))
        return;
    StartTransaction();
    try {
        const QStringList fields = MultiLanguageFields(*this, table, row);
        for (const QString &field : fields)
            DeleteFieldTexts(table, field, row.ValueOrEmpty(field));
        DeleteWhere(table, keyNames, keyValues);
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}
