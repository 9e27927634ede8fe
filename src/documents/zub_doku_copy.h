#pragma once

// Copying a document together with the files it refers to, keeping their
// places relative to the document: export, records stored with their
// documents, the update import and the save-as of enciphered documents.
// On the way PDF files can receive PDF security, and files can be enciphered
// or deciphered with the file cipher under a document key.

#include "documents/zub_doku_parsers.h"

#include <QString>
#include <QStringList>

// Copies the source file to the target (a plain copy that leaves a target of
// the same size and content alone) or, with a key, enciphers or deciphers it
// into the target. The target's folder is created. Raises QKException.
void CopyOrEncipherFile(const QString &source, const QString &target, const QString &key,
    TDokuCipher cipher = TDokuCipher::Encipher);

// Copies a document and its references. A key enciphers every copied file;
// a PDF copied with a key or without the right to print receives PDF
// security. Messages are appended to the list when one is given. True when
// the document was copied; raises nothing.
bool CopyDokuWithReferences(const QString &source, const QString &target, bool allowPrint,
    const QString &key, QStringList *messages);
// The same for the update import. The references are read from the file
// itself; the document's address on the local server (sourceUrl) is not
// needed for that and only accepted for the callers' sake.
bool CopyDokuWithReferencesEx(const QString &source, const QString &target, bool allowPrint,
    const QString &key, QStringList *messages, const QString &sourceUrl);
// The update import of enciphered documents: the document and its references
// are copied as they are; the references are read from the deciphered
// document. Raises QKException on errors.
bool CopyDokuThroughServer(const QString &source, const QString &target, const QString &key,
    QStringList *messages, const QString &sourceUrl);
// Save-as of an enciphered document: the document and its references are
// deciphered with the key into the target's place (copied plainly without a
// key). Raises nothing.
bool CopyDokuDeciphered(
    const QString &source, const QString &target, const QString &key, QStringList *messages);

// Installs the copy with references for the document pool. Call once at
// start-up.
void RegisterDocumentCopy();
