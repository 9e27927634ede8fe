package zq;

import java.io.File;
import java.io.IOException;

import org.apache.pdfbox.pdmodel.PDDocument;
import org.apache.pdfbox.pdmodel.encryption.AccessPermission;
import org.apache.pdfbox.pdmodel.encryption.StandardProtectionPolicy;

/**
 * PDF security for copied documents: an owner password and a set of user
 * permissions (no user password, so every reader opens the file). The
 * program calls the static methods through the VM in its process, so the
 * owner password never shows on a command line.
 *
 * The permission set is the program's 8-bit set, one bit each, in this
 * order: extract content, modify, print degraded, modify annotations, fill
 * in forms, extract for accessibility, assemble, print.
 */
public final class QKPdfProtect {
    private QKPdfProtect() {
    }

    private static final int EXTRACT = 1;
    private static final int MODIFY = 2;
    private static final int PRINT_DEGRADED = 4;
    private static final int MODIFY_ANNOTATIONS = 8;
    private static final int FILL_IN_FORM = 16;
    private static final int EXTRACT_ACCESSIBILITY = 32;
    private static final int ASSEMBLE = 64;
    private static final int PRINT = 128;

    /** Writes an enciphered copy of source to target (128-bit key). */
    public static void encrypt(String source, String target, String ownerPassword, int permissions)
            throws IOException {
        AccessPermission access = new AccessPermission();
        access.setCanExtractContent((permissions & EXTRACT) != 0);
        access.setCanModify((permissions & MODIFY) != 0);
        // Printing at full quality is what readers call "faithful"; the
        // degraded bit alone allows a low-resolution print.
        access.setCanPrintFaithful((permissions & PRINT_DEGRADED) != 0);
        access.setCanModifyAnnotations((permissions & MODIFY_ANNOTATIONS) != 0);
        access.setCanFillInForm((permissions & FILL_IN_FORM) != 0);
        access.setCanExtractForAccessibility((permissions & EXTRACT_ACCESSIBILITY) != 0);
        access.setCanAssembleDocument((permissions & ASSEMBLE) != 0);
        access.setCanPrint((permissions & PRINT) != 0);

        StandardProtectionPolicy policy = new StandardProtectionPolicy(ownerPassword, "", access);
        policy.setEncryptionKeyLength(128);
        try (PDDocument document = PDDocument.load(new File(source))) {
            if (document.isEncrypted()) {
                throw new IOException("The document is enciphered already");
            }
            document.protect(policy);
            document.save(new File(target));
        }
    }

    /**
     * The permission set a reader without the owner password gets, in the
     * same bits; -1 when the document is not enciphered.
     */
    public static int readPermissions(String file) throws IOException {
        try (PDDocument document = PDDocument.load(new File(file))) {
            if (!document.isEncrypted()) {
                return -1;
            }
            AccessPermission access = document.getCurrentAccessPermission();
            int set = 0;
            if (access.canExtractContent()) set |= EXTRACT;
            if (access.canModify()) set |= MODIFY;
            if (access.canPrintFaithful()) set |= PRINT_DEGRADED;
            if (access.canModifyAnnotations()) set |= MODIFY_ANNOTATIONS;
            if (access.canFillInForm()) set |= FILL_IN_FORM;
            if (access.canExtractForAccessibility()) set |= EXTRACT_ACCESSIBILITY;
            if (access.canAssembleDocument()) set |= ASSEMBLE;
            if (access.canPrint()) set |= PRINT;
            return set;
        }
    }
}
