#pragma once

// What the record model of the authoring library asks of the program around
// it without opening windows itself: the questions it puts to the user and
// the copy of a document file into the document pool. The widgets side and
// the documents folder register their implementations at start-up; until
// then the questions answer Cancel (and log their text) and a document is
// copied as a plain file.

#include <QString>
#include <QStringList>

class IZubAuthoringQuestions
{
public:
    virtual ~IZubAuthoringQuestions() = default;
    // A choice box with the question icon, one command button per item and a
    // Cancel button: the index of the item chosen, -1 for Cancel.
    virtual int Choose(const QString &text, const QStringList &items) = 0;
    // The same with a check box below the items (apply to all); its final
    // state goes to checked.
    virtual int ChooseWithCheck(
        const QString &text, const QStringList &items, const QString &checkText, bool &checked)
        = 0;
};

// Installs the questions (not owned); null puts the default back.
void SetAuthoringQuestions(IZubAuthoringQuestions *questions);
// Never null.
IZubAuthoringQuestions &AuthoringQuestions();

class IZubDocumentCopy
{
public:
    virtual ~IZubDocumentCopy() = default;
    // Copies the document file to the target (an existing target is
    // overwritten), together with the files the document refers to where the
    // implementation knows the format; PDF files are copied unchanged. The
    // messages go to the list; false when the document itself was not copied.
    virtual bool CopyDocument(const QString &source, const QString &target, QStringList &messages)
        = 0;
};

// Installs the copy (not owned); null puts the plain file copy back.
void SetDocumentCopy(IZubDocumentCopy *copy);
// Never null.
IZubDocumentCopy &DocumentCopy();
