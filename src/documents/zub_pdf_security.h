#pragma once

// PDF security for copied documents: an owner password and the permissions a
// reader gets, written by PDFBox 2 (128-bit key, no user password) through
// the Java VM in the process. The owner password never leaves the process.

#include <QString>

// The program's permission sets, one bit each in the order extract content,
// modify, print degraded, modify annotations, fill in forms, extract for
// accessibility, assemble, print.
inline constexpr int kPdfPermissionsWithPrint = 149;
inline constexpr int kPdfPermissionsNoPrint = 16;

// PDFBox's jar; fontbox2.jar and commons-logging.jar are taken from the same
// folder. Default: the system's pdfbox2.jar.
QString PdfBoxJarPath();
void SetPdfBoxJarPath(const QString &path);
// Our jar with the class that calls PDFBox. Default: QKJava/zq_pdfprotect.jar
// in the program folder.
QString PdfProtectJarPath();
void SetPdfProtectJarPath(const QString &path);

// The owner password used when a caller gives none: a setting of the
// installation (10 printable characters). Until one is set the process uses
// a random one, so that nobody can lift the restrictions.
QString PdfDefaultOwnerPassword();
void SetPdfDefaultOwnerPassword(const QString &password);

// Both jars and the Java runtime are there.
bool IsPdfSecurityAvailable();

// EncryptPdf with the permission set with printing or without it.
bool SetPdfSecurity(
    const QString &source, const QString &target, const QString &ownerPassword, bool allowPrint);
// Writes an enciphered copy of source to target; an existing target (other
// than the source) is deleted first. False on failure, with the reason in
// GetLastPdfSecurityError.
bool EncryptPdf(
    const QString &source, const QString &target, const QString &ownerPassword, int permissions);
// The reason of the last failure; empty after a success.
QString GetLastPdfSecurityError();

// The permission set a reader without the owner password gets; -1 for a PDF
// that is not enciphered. Raises QKException when the file cannot be read.
int ReadPdfPermissions(const QString &file);
