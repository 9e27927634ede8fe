// User notes on the demo catalogue in a real H2 database: the next running
// number, the categories in the configuration, saving a note with its
// attachments and reading it back, a failing save that keeps the old note,
// the note editor's attachments, the notes page's objects per context and
// the notes mark of the parts list.

#include "relatedinfo/widgets/zub_notes_list_form.h"
#include "app/widgets/zub_related_info_services.h"
#include "relatedinfo/widgets/zub_notiz_editor.h"
#include "relatedinfo/widgets/zub_related_info_doku_links.h"
#include "relatedinfo/widgets/zub_related_info_notiz.h"
#include "relatedinfo/zub_note_categories.h"
#include "relatedinfo/zub_notiz.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "controls/zub_qk_tree_view.h"
#include "documents/widgets/zub_kapitel_tree.h"
#include "documents/widgets/zub_links_to_doku.h"
#include "documents/zub_doku_link_target.h"
#include "documents/zub_doku_position.h"
#include "foundation/archive/zub_zip.h"
#include "model/zub_record.h"
#include "partslist/widgets/zub_stueck_list_form.h"
#include "partslist/zub_stueck_rows.h"
#include "ui/widgets/zub_form_utils.h"

#include "zub_demo_h2.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// --- the next running number ---------------------------------------------------------------

struct TLfdNrCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters, digits or underscores, as googletest requires.
    const char *Name;
    QStringList Used;
    // In all five cases this is the number of entries in Used, written with five digits: 00000 and
    // 00005 give 00002, so the gap at 00001 is not filled. An entry that is no number counts too.
    QString Expected;
};

class NextLfdNr : public testing::TestWithParam<TLfdNrCase>
{
};

TEST_P(NextLfdNr, TakesTheNextFreeNumber)
{
    EXPECT_EQ(NextNoteLfdNr(GetParam().Used), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Notes, NextLfdNr,
    testing::Values(
        TLfdNrCase { "Consecutive", { u"00000"_s, u"00001"_s, u"00002"_s }, u"00003"_s },
        TLfdNrCase { "Gap", { u"00000"_s, u"00005"_s }, u"00002"_s },
        TLfdNrCase { "None", {}, u"00000"_s },
        TLfdNrCase { "OneTaken", { u"00004"_s }, u"00001"_s },
        TLfdNrCase { "NotANumber", { u"abc"_s, u"00000"_s }, u"00002"_s }),
    [](const testing::TestParamInfo<TLfdNrCase> &info) { return std::string(info.param.Name); });

// --- the fixture ---------------------------------------------------------------------------

QByteArray FileBytes(const QString &path)
{
    // A file that cannot be opened gives empty bytes, the same as an empty file, so tests compare
    // the result with content that is not empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure as well. The file is closed when the object goes, so the
    // bytes can be read by path after the return.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Adds to the demo database a form attached to it, which serves as owner for the forms under test,
// and the language of the database. The helpers take a note row of the demo, turn it into the
// parameters of its object and read notes back through them.
class NotesH2 : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        TDemoH2Test::SetUp();
        owner = std::make_unique<TZubForm>();
        demo.Attach(*owner);
        language = config.GetDataBaseSprache();
    }
    void TearDown() override
    {
        // The form is attached to the demo, so it goes before the base class takes the demo down.
        owner.reset();
        TDemoH2Test::TearDown();
    }

    // The demo's note row of a kind.
    TZubRecord NoteRow(const QString &typ)
    {
        TZubRecords rows;
        dbs.ReadRecordsWithoutBlobs(rows, u"NOTIZ"_s, false, { typ }, { u"N_TYP"_s });
        EXPECT_GT(rows.Count(), 0) << typ.toStdString();
        // Without a row the EXPECT above has already failed the test; the empty record lets it go
        // on without following a null pointer.
        return rows.Count() > 0 ? *rows.GetRecord(0) : TZubRecord();
    }

    // The parameter of a note row's own object.
    static TNotizParameterList OwnParameters(const TZubRecord &row)
    {
        TNotizParameterList list;
        AddNotizParameter(list, row.ValueOrEmpty(u"N_TYP"_s), row.ValueOrEmpty(u"N_KVARI"_s),
            row.ValueOrEmpty(u"N_KVER"_s), row.ValueOrEmpty(u"N_SPRACH"_s),
            row.ValueOrEmpty(u"N_KLFDNR"_s), row.ValueOrEmpty(u"N_DVER"_s), false);
        return list;
    }

    // Reads all notes of the object afresh and picks the one with the number, so what the tests
    // compare comes from the database and not from the note they saved. Null means that there is
    // no such row. An attachment comes as a file of its own, which the caller removes with
    // DeleteAttachmentZip.
    std::unique_ptr<TNotiz> Reload(const TNotizParameterList &parameters, const QString &lfdNr)
    {
        TZubRecords rows;
        ReadNotesOfParameter(dbs, parameters.Items(0), false, rows);
        for (int i = 0; i < rows.Count(); ++i) {
            if (rows.GetRecord(i)->ValueOrEmpty(u"N_LFDNR"_s) == lfdNr)
                return NoteFromRecord(dbs, *rows.GetRecord(i), parameters, 0, false);
        }
        return nullptr;
    }

    std::unique_ptr<TZubForm> owner;
    QString language;
};

// --- categories ----------------------------------------------------------------------------

TEST_F(NotesH2, Categories_SavingThreeOverFiveLeavesElem0ToElem2)
{
    // the demo has categories; this catalogue starts without them
    config.DeleteKey(u"VIEWER\\Notes\\Category"_s);
    const QString key = u"VIEWER\\Notes\\Category\\Items"_s;
    TNoteCategoryList five;
    for (int i = 0; i < 5; ++i) {
        TZubMultiSprache title;
        title.SetText(language, u"Alt "_s + QString::number(i));
        five.Add(u"old"_s + QString::number(i), title);
    }
    five.SaveToConfig(config, key);
    // sub-keys of other names go too
    config.WriteString(key + u"\\Extra\\Key"_s, u"extra"_s);

    TNoteCategoryList three;
    // The key A appears twice on purpose, to show that a search by key returns the first of them.
    for (const QString &name : { u"A"_s, u"B"_s, u"A"_s }) {
        TZubMultiSprache title;
        title.SetText(language, u"Titel "_s + name);
        three.Add(name, title);
    }
    three.Items(2)->Title.Clear(); // no title: the key shows
    three.SaveToConfig(config, key);

    QStringList subKeys = config.ReadSubKeys(key);
    subKeys.sort();
    EXPECT_EQ(subKeys, (QStringList { u"Elem0"_s, u"Elem1"_s, u"Elem2"_s }));

    // while categories are off, none exists
    EXPECT_EQ(IndexOfNoteCategory(config, u"B"_s), -1);
    EXPECT_EQ(GetNoteCategoryTitle(config, u"A"_s, language), u"---"_s);
    EXPECT_TRUE(GetNoteCategoryKey(config, 0).isEmpty());
    config.WriteBool(u"VIEWER\\Notes\\Category\\Enabled"_s, true);
    EXPECT_EQ(IndexOfNoteCategory(config, u"A"_s), 0) << "the first of two with the same key";
    EXPECT_EQ(GetNoteCategoryKey(config, 1), u"B"_s);
    // Three categories have the indexes 0 to 2, so 3 is the first one past the end and gives an
    // empty key instead of failing.
    EXPECT_TRUE(GetNoteCategoryKey(config, 3).isEmpty());
    EXPECT_EQ(GetNoteCategoryTitle(config, u"B"_s, language), u"Titel B"_s);
    EXPECT_EQ(GetNoteCategoryTitle(config, u"missing"_s, language), u"---"_s);
    QStringList titles;
    GetNoteCategoryTitles(titles, config, language);
    // The third title was cleared before saving, so its key A stands in its place.
    EXPECT_EQ(titles, (QStringList { u"Titel A"_s, u"Titel B"_s, u"A"_s }));
}

// --- saving --------------------------------------------------------------------------------

TEST_F(NotesH2, Save_WithAttachmentReadsBackTheSameBytes)
{
    const TZubRecord row = NoteRow(u"M"_s);
    const TNotizParameterList parameters = OwnParameters(row);
    const QString folder = zubtest::NewFolder();
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes.append(char(i * 7 % 251));
    // The umlaut in the name is part of the test: the file must have the same name after packing,
    // saving and unpacking.
    ASSERT_TRUE(WriteFile(folder + u"/Prüfbericht.bin"_s, bytes));

    TNotiz note;
    AssignNotizParameters(note.Parameters, parameters);
    note.Title = u"Neu"_s;
    note.Text = u"Mit Anlage"_s;
    note.ReportState = nrsToReport;
    note.LfdNr = NextNoteLfdNr({ row.ValueOrEmpty(u"N_LFDNR"_s) });
    note.AttachmentZip = NewNoteAttachmentZip();
    ASSERT_TRUE(ZipFiles({ folder + u"/Prüfbericht.bin"_s }, folder, note.AttachmentZip));
    QStringList errors;
    // The null key means that there is no earlier row to replace. The list holds the numbers
    // already in use for the object, here the one of the demo's note.
    SaveNote(dbs, note, nullptr, { row.ValueOrEmpty(u"N_LFDNR"_s) }, false, errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    std::unique_ptr<TNotiz> again = Reload(parameters, note.LfdNr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Title, u"Neu"_s);
    EXPECT_EQ(again->ReportState, nrsToReport);
    ASSERT_TRUE(again->HasAttachments());
    const QString unpacked = zubtest::NewFolder();
    ASSERT_TRUE(UnzipArchive(again->AttachmentZip, unpacked));
    EXPECT_EQ(FileBytes(unpacked + u"/Prüfbericht.bin"_s), bytes);
    EXPECT_TRUE(HasNotes(dbs, parameters));
    note.DeleteAttachmentZip();
    again->DeleteAttachmentZip();
    EXPECT_FALSE(QFile::exists(again->AttachmentZip));
}

TEST_F(NotesH2, Save_FailingInsertKeepsTheOldNote)
{
    const TZubRecord row = NoteRow(u"S"_s);
    const TNotizParameterList parameters = OwnParameters(row);
    const QString oldNumber = row.ValueOrEmpty(u"N_LFDNR"_s);
    // another row of the object that the list does not know of
    TZubRecord other = row;
    // Differs from the demo's note in number and title alone, so it belongs to the same object and
    // takes up the key that the edited note will ask for.
    other.SetValue(u"N_LFDNR"_s, u"00007"_s);
    other.SetValue(u"N_TITEL"_s, u"Andere"_s);
    dbs.InsertRecord(u"NOTIZ"_s, other);

    std::unique_ptr<TNotiz> note = Reload(parameters, oldNumber);
    ASSERT_NE(note, nullptr);
    // Keeps the key under which the note is stored now. SaveNote needs it to find the row to
    // replace, since the number in the edited note has changed by then.
    const TZubNoteKey oldKey = note->Key();
    TNotiz edited;
    edited.Assign(*note);
    edited.Title = u"Geändert"_s;
    edited.LfdNr = u"00007"_s; // the insert meets the other row's key
    QStringList errors;
    // The list of used numbers is empty, so SaveNote has no reason to move away from 00007 and the
    // database refuses the insert. The old row must come back with the rollback, and no
    // transaction may stay open.
    EXPECT_THROW(SaveNote(dbs, edited, &oldKey, {}, false, errors), std::exception);
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    std::unique_ptr<TNotiz> kept = Reload(parameters, oldNumber);
    ASSERT_NE(kept, nullptr) << "the old note went with the failed save";
    EXPECT_EQ(kept->Title, row.ValueOrEmpty(u"N_TITEL"_s));

    // the same edit with a free number replaces the row
    edited.LfdNr = oldNumber;
    // The note may keep its own number, because the row that holds it is the one being replaced.
    // 00007 is listed now, but the note no longer asks for it.
    SaveNote(dbs, edited, &oldKey, { u"00007"_s }, false, errors);
    EXPECT_EQ(Reload(parameters, oldNumber)->Title, u"Geändert"_s);
    // a number another listed note uses moves on
    TNotiz copy;
    copy.Assign(edited);
    SaveNote(dbs, copy, nullptr, { oldNumber, u"00007"_s }, false, errors);
    // SaveNote changes the number in the note passed to it. Two numbers are in use, so the copy
    // gets 00002, and DeleteNoteRow below finds the new row through the same object.
    EXPECT_EQ(copy.LfdNr, u"00002"_s);
    EXPECT_NE(Reload(parameters, u"00002"_s), nullptr);

    DeleteNoteRow(dbs, copy);
    EXPECT_EQ(Reload(parameters, u"00002"_s), nullptr);
}

// --- the editor ----------------------------------------------------------------------------

class NoteEditorH2 : public NotesH2
{
protected:
    void SetUp() override
    {
        NotesH2::SetUp();
        files = zubtest::NewFolder();
        // A material that need not exist: the editor works on the note object in memory, and these
        // tests do not write it to the database.
        AddNotizParameter(note.Parameters, u"M"_s, u"X"_s, u"1"_s, language, {}, {}, false);
        note.LfdNr = u"00000"_s;
        note.AttachmentZip = NewNoteAttachmentZip();
        // Read-only is lifted after loading, so that the tests can change the note. The editor
        // gets a copy: later changes are seen in editor->Note, while note keeps the path of the
        // zip for TearDown.
        editor = std::make_unique<TFormNotizenClientForm>(owner.get());
        editor->LoadNote(note);
        editor->SetReadOnly(false);
    }
    void TearDown() override
    {
        // The editor was built with the owner form, which the base class releases, so the editor
        // has to go first.
        editor.reset();
        note.DeleteAttachmentZip();
        NotesH2::TearDown();
    }

    // Writes into the one folder of the fixture, so a second call with the same name overwrites
    // the first file.
    QString File(const QString &name, const QByteArray &bytes)
    {
        const QString path = files + u'/' + name;
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    QString files;
    TNotiz note;
    std::unique_ptr<TFormNotizenClientForm> editor;
};

TEST_F(NoteEditorH2, Attachments_SameNameInOtherCaseIsRefused)
{
    editor->AddFiles({ File(u"bild.png"_s, "eins") });
    ASSERT_EQ(editor->Attachments.size(), 1);
    const QString other = zubtest::NewFolder();
    // Goes through a second folder, because on a file system that ignores case the two names would
    // mean the same file in one folder.
    QFile::copy(File(u"x"_s, "zwei"), other + u"/Bild.PNG"_s);
    editor->AddFiles({ other + u"/Bild.PNG"_s, File(u"plan.pdf"_s, "drei") });
    ASSERT_EQ(editor->Attachments.size(), 2) << "the other file of the same choice is added";
    // The refused file must not have replaced the content of the one already there.
    EXPECT_EQ(FileBytes(editor->Attachments.at(0)), QByteArray("eins"));
    EXPECT_TRUE(editor->Attachments.at(1).endsWith(u"/plan.pdf"_s));
    EXPECT_EQ(editor->GridFiles->item(0, 0)->text(), u"bild.png"_s);

    // packed and unpacked again by a second editor
    ASSERT_TRUE(editor->SaveToNote());
    // Loads the note that the first editor has just packed, so both files must have come through
    // the zip.
    TFormNotizenClientForm second(owner.get());
    second.LoadNote(editor->Note);
    EXPECT_EQ(second.Attachments.size(), 2);
}

TEST_F(NoteEditorH2, Closing_RemovesTheExtractedFilesAndKeepsTheZip)
{
    editor->AddFiles({ File(u"a.txt"_s, "a") });
    ASSERT_TRUE(editor->SaveToNote());
    const QString folder = editor->UnzipFolder;
    EXPECT_TRUE(QFile::exists(folder + u"/a.txt"_s));
    EXPECT_EQ(QFile(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions())
        << "others may read the attachments";
    // The extracted files belong to the editor and go with it. The zip belongs to the note, which
    // still has to be saved after the dialog closes.
    editor.reset();
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(QFile::exists(note.AttachmentZip));
}

TEST_F(NoteEditorH2, Attachments_DeletingTheLastRemovesTheZip)
{
    editor->AddFiles({ File(u"a.txt"_s, "a") });
    ASSERT_TRUE(editor->SaveToNote());
    ASSERT_TRUE(QFile::exists(note.AttachmentZip));
    TFormNotizenClientForm again(owner.get());
    again.LoadNote(editor->Note);
    ASSERT_EQ(again.Attachments.size(), 1);
    // Deleting works on the selected file. Once the list is empty there is no selection left, so
    // the button must be disabled again.
    again.SelectFile(0);
    EXPECT_TRUE(again.btnDeleteFile->isEnabled());
    again.DeleteSelectedFile();
    EXPECT_TRUE(again.Attachments.isEmpty());
    EXPECT_FALSE(again.btnDeleteFile->isEnabled());
    ASSERT_TRUE(again.SaveToNote());
    // The note hands its zip path to the editor, so this is the same file the editor packed. An
    // empty zip left here would be stored as an attachment.
    EXPECT_FALSE(QFile::exists(note.AttachmentZip));
    EXPECT_FALSE(again.Note.HasAttachments());
}

TEST_F(NoteEditorH2, Attachments_AboveTheBlobLimitKeepTheDialogOpen)
{
    // random bytes do not pack smaller
    QByteArray bytes(int(dbs.GetMaxBlobSize() + 1024), Qt::Uninitialized);
    // A fixed seed gives the same bytes in each run, so the outcome does not depend on chance.
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    editor->AddFiles({ File(u"gross.bin"_s, bytes) });
    bytes.clear();
    editor->show();
    editor->Save();
    // Three signs of a refused save: the dialog is still open, it is not accepted and no oversized
    // zip is left behind. The chosen file stays in the list, so the user can remove it and save
    // again.
    EXPECT_TRUE(editor->isVisible()) << "the dialog closed";
    EXPECT_NE(editor->result(), int(QDialog::Accepted));
    EXPECT_FALSE(QFile::exists(note.AttachmentZip));
    EXPECT_EQ(editor->Attachments.size(), 1) << "the files stay for the user to choose";
}

TEST_F(NoteEditorH2, Counter_SaysWhenTheFieldIsFull)
{
    // a text kept in a field of fixed size (the title's, 50 characters)
    TFormNotizenClientForm limited(owner.get());
    // Set before LoadNote, so that the note is loaded with the other field in place and the limit
    // is the one of the title column.
    limited.TextField = u"N_TITEL"_s;
    limited.LoadNote(note);
    limited.SetReadOnly(false);
    ASSERT_EQ(limited.MaxTextLength, 50);
    limited.MemoText->setPlainText(QString(10, u'x'));
    // 50 characters allowed less 10 typed leaves 40. With 50 typed the message changes, and of 60
    // the last ten are cut off.
    EXPECT_EQ(limited.LabelCounter->text(), u"Sie können noch 40 Zeichen eingeben."_s);
    limited.MemoText->setPlainText(QString(50, u'x'));
    EXPECT_TRUE(limited.LabelCounter->text().startsWith(u"Die maximale Zeichenzahl von 50"_s))
        << limited.LabelCounter->text().toStdString();
    limited.MemoText->setPlainText(QString(60, u'x'));
    EXPECT_EQ(limited.MemoText->toPlainText().size(), 50);
    // the memo field of notes has no limit: no counter
    EXPECT_EQ(editor->MaxTextLength, 0);
    EXPECT_FALSE(editor->LabelCounter->isVisibleTo(editor.get()));
}

TEST_F(NoteEditorH2, ReportedNote_EditingTheTitleAsksToReportAgain)
{
    TNotiz reported;
    reported.Assign(note);
    reported.ReportState = nrsReported;
    // The note now has three objects: 0 is the material from the fixture, 1 the assembly, which
    // has no entry number, and 2 the entry 00001 in it.
    AddNotizParameter(reported.Parameters, u"S"_s, u"Y"_s, u"1"_s, language, {}, {}, true);
    AddNotizParameter(reported.Parameters, u"S"_s, u"Y"_s, u"1"_s, language, u"00001"_s, {}, false);
    reported.ParameterIndex = 2;
    editor->LoadNote(reported);
    EXPECT_TRUE(editor->rbPartsList->isChecked());
    EXPECT_FALSE(editor->rbDrawing->isVisibleTo(editor.get()));
    EXPECT_TRUE(editor->LineType->isVisibleTo(editor.get()));
    EXPECT_TRUE(editor->CheckReportBack->isChecked());
    editor->EditTitle->setText(u"neu"_s);
    // A changed title makes the earlier report out of date, so the state falls back and the box is
    // cleared, without the user touching the box.
    EXPECT_EQ(editor->Note.ReportState, nrsNone);
    EXPECT_FALSE(editor->CheckReportBack->isChecked());
    // saving keeps the note on the entry, never on the assembly
    editor->rbMaterial->click();
    editor->rbPartsList->click();
    ASSERT_TRUE(editor->SaveToNote());
    EXPECT_EQ(editor->Note.ParameterIndex, 2);
    // one object: no kind line
    editor->LoadNote(note);
    EXPECT_FALSE(editor->LineType->isVisibleTo(editor.get()));
}

// --- the notes page and the list -----------------------------------------------------------

TEST_F(NotesH2, PageParameters_PerContext)
{
    TNotizParameterList list;
    // The assembly fields are empty here and its object is left out. With them filled, the second
    // call gives three objects, with the assembly at index 1 as a target that takes no new notes.
    PartsListNoteParameters(list, u"A"_s, u"1"_s, u"00003"_s, {}, {}, u"M1"_s, u"2"_s, u"DE"_s);
    ASSERT_EQ(list.Count(), 2) << "an entry without assembly: the entry and its material";
    EXPECT_EQ(list.Items(0).Typ, u"S"_s);
    EXPECT_EQ(list.Items(0).KLfdnr, u"00003"_s);
    EXPECT_EQ(list.Items(1).Typ, u"M"_s);
    EXPECT_EQ(list.Items(1).KVari, u"M1"_s);
    list.Clear();
    PartsListNoteParameters(
        list, u"A"_s, u"1"_s, u"00003"_s, u"B"_s, u"2"_s, u"M1"_s, u"2"_s, u"DE"_s);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.Items(1).ReadOnlyTarget);
    EXPECT_TRUE(list.Items(1).KLfdnr.isEmpty());
    list.Clear();
    // Chapter and document are both given here and the document wins: its language EN replaces the
    // DE of the chapter. The last call leaves the document empty and so gets the chapter with its
    // running number.
    DokuNoteParameters(list, u"DE"_s, u"N"_s, u"1"_s, u"00002"_s, u"EN"_s, u"D-1"_s, u"3"_s, {});
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).Sprach, u"EN"_s) << "a document's notes are in its language";
    EXPECT_TRUE(list.Items(0).IsDocumentWithoutChapter());
    list.Clear();
    DokuNoteParameters(list, u"DE"_s, u"N"_s, u"1"_s, u"00002"_s, {}, {}, {}, {});
    EXPECT_EQ(list.Items(0).KLfdnr, u"00002"_s);
    EXPECT_FALSE(list.Items(0).IsDocumentWithoutChapter());
}

TEST_F(NotesH2, PageForm_TakesTheObjectsOfItsContext)
{
    TRelatedInfoNotiz page(owner.get());
    auto *form = qobject_cast<TRelatedInfoNotizForm *>(page.CreateDetailForm());
    // The cast gives null if the page creates another kind of form, so the test stops here instead
    // of using a wrong pointer.
    ASSERT_NE(form, nullptr);
    TNotizParameterList parameters;
    page.SetImageKey({ u"Z1"_s, u"2"_s });
    form->BuildParameters(page, parameters);
    ASSERT_EQ(parameters.Count(), 1);
    EXPECT_EQ(parameters.Items(0).Typ, u"B"_s);
    EXPECT_EQ(parameters.Items(0).Sprach, language);
    page.SetDokuKey({ u"EN"_s, u"N1"_s, u"1"_s, u"00004"_s, QString(), QString(), QString(),
        QString() });
    // The list still holds the drawing from the call before, and the page still had its drawing
    // key when the chapter key was set. A count of 1 shows that the list is built anew and that
    // the latest key decides.
    form->BuildParameters(page, parameters);
    ASSERT_EQ(parameters.Count(), 1);
    EXPECT_EQ(parameters.Items(0).Typ, u"K"_s);
    EXPECT_EQ(parameters.Items(0).KVari, u"N1"_s);
    EXPECT_EQ(parameters.Items(0).Sprach, u"EN"_s) << "a chapter's notes are in its language";
    EXPECT_EQ(parameters.Items(0).KLfdnr, u"00004"_s);
    page.SetPartsListKey({ { u"A"_s, u"1"_s, u"00002"_s, QString(), QString(), u"M"_s, u"1"_s,
                             QString(), QString() } },
        nullptr);
    form->LoadFromPage(&page);
    // The entry has no assembly, so its objects are the entry itself and its material.
    EXPECT_EQ(form->Notes()->Parameters.Count(), 2);
    EXPECT_TRUE(form->PanelMain->isAncestorOf(form->Notes()->GridNotes));
    EXPECT_TRUE(form->Notes()->btnClose->isHidden()) << "inside the page the window closes";
}

TEST_F(NotesH2, DocumentFoundBySearch_ListsItsNotesReadOnly)
{
    const TZubRecord row = NoteRow(u"K"_s);
    // a second note of the same document made under a chapter title
    TZubRecord chapter = row;
    // The row differs in the chapter title and the number, so it shows that a document's notes are
    // found whatever chapter they were made under.
    chapter.SetValue(u"N_KVER"_s, u"Kapitel 4"_s);
    chapter.SetValue(u"N_LFDNR"_s, u"00002"_s);
    dbs.InsertRecord(u"NOTIZ"_s, chapter);
    TNotizParameterList parameters;
    // A search knows the document but no chapter, so the first four fields are empty. Without a
    // chapter a new note would have no place, which is why the buttons that change notes are
    // hidden and the one that shows them stays.
    DokuNoteParameters(parameters, {}, {}, {}, {}, row.ValueOrEmpty(u"N_SPRACH"_s),
        row.ValueOrEmpty(u"N_KVARI"_s), row.ValueOrEmpty(u"N_DVER"_s), {});

    TFormStdNotizen list(owner.get());
    list.SetParameters(parameters);
    EXPECT_EQ(list.Notes.Count(), 2);
    EXPECT_EQ(list.GridNotes->rowCount(), 4) << "two rows per note";
    EXPECT_TRUE(list.btnNew->isHidden());
    EXPECT_TRUE(list.btnEdit->isHidden());
    EXPECT_TRUE(list.btnDelete->isHidden());
    EXPECT_FALSE(list.btnShow->isHidden());
}

TEST_F(NotesH2, ChapterNote_LinksToThePageOfTheChapterItWasMadeUnder)
{
    const TZubRecord row = NoteRow(u"K"_s);
    const QString document = row.ValueOrEmpty(u"N_KVARI"_s);
    const QString version = row.ValueOrEmpty(u"N_DVER"_s);
    TZubRecords all;
    dbs.ReadRecords(all, u"KAPITEL"_s, { document, version }, { u"K_NR"_s, u"K_NRVER"_s });
    ASSERT_GT(all.Count(), 0) << "the demo's document has no chapter";
    // Copied as a pattern for the added chapters, so their remaining columns hold valid values and
    // they belong to the same document. Its page is also the one expected when no title fits.
    const TZubRecord first = *all.GetRecord(0);
    const QString documentLanguage = first.ValueOrEmpty(u"K_DSPRACH"_s);
    // two more chapters of the document, with titles longer than the note's
    // field for them (ten characters): the note keeps the title's start
    const struct {
        const char *title;
        const char *page;
    } added[] = { { "Kapitel 4 Antrieb", "12" }, { "Schmierplan der Achsen", "14" } };
    int lfdNr = 900;
    for (const auto &chapter : added) {
        TZubRecord record = first;
        record.SetValue(u"K_LFDNR"_s, QString::number(++lfdNr));
        record.SetValue(u"K_TEXT"_s, QString::fromUtf8(chapter.title));
        record.SetValue(u"K_SEITE"_s, QString::fromUtf8(chapter.page));
        dbs.InsertRecord(u"KAPITEL"_s, record);
    }
    QStringList sent;
    // Takes the place of the real receiver: it records the fields and answers true, as if the link
    // had been followed.
    SetDokuLinkSender([&sent](bool, const QStringList &fields) {
        sent = fields;
        return true;
    });
    // The sender is global and refers to the local list, so it must be removed before that list
    // goes, also when the test ends early.
    const auto reset = qScopeGuard([] { SetDokuLinkSender({}); });
    const struct {
        const char *title;
        QString page;
    } cases[] = {
        { "Kapitel 4", u"12"_s }, // cut at the space after "4"
        { "Schmierpla", u"14"_s },
        { "Kapitel 9", first.ValueOrEmpty(u"K_SEITE"_s) }, // no such chapter: the first's page
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TNotiz note;
        AddNotizParameter(note.Parameters, u"K"_s, document, QString::fromUtf8(c.title),
            documentLanguage, QString(), version, false);
        // Without this a link that was not sent could pass on the fields of the case before it.
        sent.clear();
        EXPECT_TRUE(FollowNoteLink(dbs, note, false));
        EXPECT_EQ(sent, (QStringList { u"D2"_s, document, version, c.page, QString() }));
    }
}

TEST_F(NotesH2, List_ShowsTheNotesOfAnEntryAndSaysWhenThereAreNone)
{
    const TZubRecord row = NoteRow(u"S"_s);
    TNotizParameterList parameters;
    // The material "none" has no notes, so the one note found belongs to the entry. It still
    // counts as a second object, which makes the column for the kind appear.
    PartsListNoteParameters(parameters, row.ValueOrEmpty(u"N_KVARI"_s),
        row.ValueOrEmpty(u"N_KVER"_s), row.ValueOrEmpty(u"N_KLFDNR"_s), {}, {}, u"none"_s, {},
        language);
    TFormStdNotizen list(owner.get());
    list.SetParameters(parameters);
    ASSERT_EQ(list.Notes.Count(), 1);
    // The cells hold rich text, so a title with & or < in it stands there in its escaped form.
    EXPECT_TRUE(list.GridNotes->item(0, TFormStdNotizen::colTitle)
                    ->text()
                    .contains(row.ValueOrEmpty(u"N_TITEL"_s).toHtmlEscaped()));
    EXPECT_TRUE(list.GridNotes->item(1, TFormStdNotizen::colTitle)->text().contains(u"..."_s));
    EXPECT_FALSE(list.GridNotes->isColumnHidden(TFormStdNotizen::colType)) << "two objects";
    EXPECT_TRUE(list.GridNotes->isColumnHidden(TFormStdNotizen::colLink));
    // No note is selected after loading; the button comes on with the selection.
    EXPECT_FALSE(list.btnEdit->isEnabled());
    list.SelectNote(0);
    EXPECT_TRUE(list.btnEdit->isEnabled());

    // deleting it leaves the list empty and tells the marks, a moment later
    QSignalSpy changed(&NotesEvents(), &TNotesEvents::NotesChanged);
    list.DeleteClick();
    // The list deletes at once but announces it through the event loop, so the count is still 0
    // here and wait has to run the loop until the signal comes.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(changed.wait(30000));
    EXPECT_EQ(list.Notes.Count(), 0);
    EXPECT_FALSE(HasNotes(dbs, parameters));
    // An empty list still has one row, which carries the message instead of a note.
    ASSERT_EQ(list.GridNotes->rowCount(), 1);
    EXPECT_EQ(list.GridNotes->item(0, TFormStdNotizen::ColumnCount - 1)->text(),
        u"Keine Notiz vorhanden"_s);
    // the page hides the link column: the text stands in the title column as
    // well, the last one shown, and in no column before it
    for (int column = 0; column < TFormStdNotizen::ColumnCount - 1; ++column) {
        const QTableWidgetItem *cell = list.GridNotes->item(0, column);
        // A column without an item counts as empty, so the test accepts both a missing cell and a
        // blank one.
        EXPECT_EQ(cell ? cell->text() : QString(),
            column == TFormStdNotizen::colTitle ? u"Keine Notiz vorhanden"_s : QString())
            << "column " << column;
    }
}

TEST_F(NotesH2, Overview_ListsEveryNoteAndTestsTheirLinks)
{
    TFormStdNotizen overview(owner.get());
    overview.LoadOverview();
    TZubRecords all;
    dbs.ReadRecordsWithoutBlobs(all, u"NOTIZ"_s, false, {}, {});
    // Empty filters read the whole table, so the overview must hold as many notes as the database
    // has, whatever object they belong to.
    EXPECT_EQ(overview.Notes.Count(), all.Count());
    EXPECT_FALSE(overview.GridNotes->isColumnHidden(TFormStdNotizen::colLink));
    EXPECT_FALSE(overview.GridNotes->isColumnHidden(TFormStdNotizen::colType));
    overview.resize(600, 800);
    overview.show();
    // nobody takes link commands here: every object counts as missing
    while (overview.TestNextLink()) { }
    for (int i = 0; i < overview.Notes.Count(); ++i) {
        EXPECT_EQ(overview.Notes.Items(i)->LinkState, nlsMissing);
        EXPECT_TRUE(
            overview.GridNotes->item(TFormStdNotizen::RowOfNote(i), TFormStdNotizen::colLink)
                ->text()
                .contains(u"ImgBrokenLink"_s));
    }
}

TEST_F(NotesH2, Pages_SettingsAndData)
{
    const QString notesKey = u"DATABASE\\RelatedInfo\\Image\\Notiz"_s;
    TRelatedInfoNotiz notes(owner.get());
    notes.LoadSettings(notesKey);
    // These are the settings of the demo as loaded. The flag is then turned to the opposite, so
    // the value read back must come from SaveSettings.
    EXPECT_FALSE(notes.ShowNotesInAllLanguages);
    EXPECT_TRUE(notes.ShowNotesOverview);
    notes.ShowNotesInAllLanguages = true;
    notes.SaveSettings(notesKey);
    EXPECT_TRUE(config.ReadBool(notesKey + u"\\ShowNotesInAllLanguages"_s, false));
    // a drawing's page and a chapter entry's have their notes as a parts-list
    // entry has; no key, no notes
    notes.SetImageKey({ u"Z1"_s, u"1"_s });
    EXPECT_TRUE(notes.HasData());
    // An empty key must clear what the key before it left behind; otherwise the page would offer
    // the notes of the last drawing.
    notes.SetImageKey({ QString(), QString() });
    EXPECT_FALSE(notes.HasData());
    notes.SetDokuKey({ u"DE"_s, u"DOKU"_s, u"1"_s, u"00001"_s, {}, {}, {}, {} });
    EXPECT_TRUE(notes.HasData());
    notes.SetDokuKey({});
    EXPECT_FALSE(notes.HasData());

    const QString linksKey = u"VIEWER\\MitDokuLink"_s;
    TRelatedInfoDokuLinks links(owner.get());
    // Set before loading, as it is the value that counts when the configuration says nothing about
    // the page.
    links.DefVisible = true;
    links.LoadSettings(linksKey);
    EXPECT_TRUE(links.IsInPlace(rpVisible));
    EXPECT_FALSE(links.SyncVersion);
    EXPECT_EQ(links.SyncColumn, u"K_VER"_s) << "no SyncColumn: the entry's K_VER";
    EXPECT_TRUE(links.PageKey.isEmpty()) << "the key is not kept";
    links.SetInPlace(rpVisible, false);
    links.SyncVersion = true;
    links.SyncColumn = u"K_MVER"_s;
    links.SaveSettings(linksKey);
    // The visible flag is stored in the key itself and not below it. The default given here is
    // true, so false proves that the value was written.
    EXPECT_FALSE(config.ReadBool(linksKey, true));
    // A new page with DefVisible left alone shows that the three values come from the
    // configuration and not from the object that saved them.
    TRelatedInfoDokuLinks again(owner.get());
    again.LoadSettings(linksKey);
    EXPECT_FALSE(again.IsInPlace(rpVisible));
    EXPECT_TRUE(again.SyncVersion);
    EXPECT_EQ(again.SyncColumn, u"K_MVER"_s);
}

TEST_F(NotesH2, DokuLinksPage_ListsTheDocumentsOfTheEntry)
{
    TZubRecords links;
    dbs.ReadRecords(links, u"DOKULINK"_s, {}, {});
    ASSERT_GT(links.Count(), 0);
    // The entry's key is made from the fields of a link that exists, so the page must find at
    // least this one. Assembly and running number stay empty, as the link does not name them here.
    const TZubRecord &link = *links.GetRecord(0);
    TRelatedInfoDokuLinks page(owner.get());
    page.LoadSettings(u"VIEWER\\MitDokuLink"_s);
    page.SetPartsListKey({ { link.ValueOrEmpty(u"D_KVARI"_s), link.ValueOrEmpty(u"D_KVER"_s),
                             QString(), QString(), QString(), link.ValueOrEmpty(u"D_MATNR"_s),
                             link.ValueOrEmpty(u"D_MVER"_s), QString(), QString() } },
        nullptr);
    auto *form = qobject_cast<TRelatedInfoDokuLinksForm *>(page.CreateDetailForm());
    ASSERT_NE(form, nullptr);
    form->LoadFromPage(&page);
    EXPECT_GT(form->Links()->DocumentLinkCount(), 0);
    EXPECT_TRUE(form->PanelMain->isAncestorOf(form->Links()->Tree()));
}

// --- the parts list's mark -----------------------------------------------------------------

TEST_F(NotesH2, PartsListMark_TrueForARowWithANoteOnly)
{
    const TZubRecord note = NoteRow(u"S"_s);
    TZubStueckListForm form(owner.get());
    // HasNotes is a callable that the form's constructor has to set; the ASSERT stops the test
    // before an empty one is called.
    ASSERT_TRUE(form.HasNotes);
    TStueckRow row(PartsColumn::FirstLayoutColumn);
    row.Values[PartsColumn::KVari] = note.ValueOrEmpty(u"N_KVARI"_s);
    row.Values[PartsColumn::KVer] = note.ValueOrEmpty(u"N_KVER"_s);
    row.Values[PartsColumn::KLfdnr] = note.ValueOrEmpty(u"N_KLFDNR"_s);
    EXPECT_TRUE(form.HasNotes(row));
    // No entry has this number, so the note of the old entry must no longer mark the row.
    row.Values[PartsColumn::KLfdnr] = u"99999"_s;
    EXPECT_FALSE(form.HasNotes(row));
    // the material's note marks every row of the material
    const TZubRecord material = NoteRow(u"M"_s);
    // The row keeps the entry number without notes, so the mark can come from the material alone.
    row.Values[PartsColumn::KMatnr] = material.ValueOrEmpty(u"N_KVARI"_s);
    row.Values[PartsColumn::KMver] = material.ValueOrEmpty(u"N_KVER"_s);
    EXPECT_TRUE(form.HasNotes(row));
}

// --- the chapter tree's mark ---------------------------------------------------------------

TEST_F(NotesH2, ChapterTreeMark_AnswersFromTheMainWindowsCatalogue)
{
    RegisterRelatedInfoServices();
    // The tree asks through the registered services, which reach the catalogue by way of the main
    // form. Both have to be in place before the first question about a mark.
    SetMainForm(owner.get());
    TZubKapitelTreeView tree(owner.get());
    tree.SetNotesEnabled(true);
    TDokuKapitelPosition root;
    root.SetRoot(language);
    tree.SetPosition(root);
    tree.SetActive(true);
    // Loads the chapters now instead of when the event loop gets to it, so the search for an item
    // below finds them.
    tree.LoadIfPending();
    QTreeWidgetItem *item = nullptr;
    for (QTreeWidgetItemIterator it(tree.Tree()); *it != nullptr && item == nullptr; ++it) {
        // Takes the first item that carries data and has a parent, which leaves out the top level
        // of the tree.
        if (TZubKapitelTreeView::ItemData(*it) != nullptr && (*it)->parent() != nullptr)
            item = *it;
    }
    ASSERT_NE(item, nullptr) << "the demo's chapter tree is empty";
    EXPECT_FALSE(tree.ItemHasNotes(item));

    // a note made on the item
    const QStringList key = TZubKapitelTreeView::ItemData(item)->GetNoteKey();
    TZubRecord row;
    // The parts of the item's key are not in the order of the note's columns: object, version,
    // language, running number and document version stand at 0 to 4, so each is assigned by its
    // index.
    row.SetValue(u"N_SPRACH"_s, key.at(2));
    row.SetValue(u"N_TYP"_s, u"K"_s);
    row.SetValue(u"N_KVARI"_s, key.at(0));
    row.SetValue(u"N_KVER"_s, key.at(1));
    row.SetValue(u"N_KLFDNR"_s, key.at(3));
    row.SetValue(u"N_DVER"_s, key.at(4));
    row.SetValue(u"N_LFDNR"_s, u"00000"_s);
    row.SetValue(u"N_TITEL"_s, u"Kapitel"_s);
    dbs.InsertRecord(u"NOTIZ"_s, row);
    // The answer for an item is remembered from the first question, so the new row does not show
    // yet. Code that adds or deletes notes has to reset the marks.
    EXPECT_FALSE(tree.ItemHasNotes(item)) << "asked once until the marks are reset";
    tree.ResetNoteMarks();
    EXPECT_TRUE(tree.ItemHasNotes(item));
    // The main form is global, and the owner form is destroyed in TearDown. Later tests must not
    // find a pointer to it.
    SetMainForm(nullptr);
}

} // namespace
