package zq;

import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.security.GeneralSecurityException;
import java.security.SecureRandom;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

import javax.crypto.Cipher;
import javax.crypto.SecretKeyFactory;
import javax.crypto.spec.IvParameterSpec;
import javax.crypto.spec.PBEKeySpec;
import javax.crypto.spec.SecretKeySpec;

import org.apache.lucene.store.ByteBuffersDirectory;
import org.apache.lucene.store.Directory;
import org.apache.lucene.store.IOContext;
import org.apache.lucene.store.IndexInput;
import org.apache.lucene.store.IndexOutput;
import org.apache.lucene.store.NoLockFactory;

/**
 * The files of an encrypted index. Each index file is stored on disk under its
 * own name as: the magic "ZQE1", a 16-byte salt, a 16-byte vector and the file
 * enciphered with the named cipher (AES/CBC/PKCS5Padding) under a key derived
 * from the password (PBKDF2 with HMAC-SHA256). The index is worked on in
 * memory: load() deciphers every file into a memory directory, save() writes
 * back what changed and removes what the index no longer uses.
 */
final class QKIndexCrypt {
    static final String CIPHER = "AES/CBC/PKCS5Padding";
    private static final byte[] MAGIC = {'Z', 'Q', 'E', '1'};
    private static final int SALT_LEN = 16;
    private static final int IV_LEN = 16;
    private static final int ITERATIONS = 20000;
    private static final String LOCK_NAME = "write.lock";
    private static final String TEMP_SUFFIX = ".zqtmp";

    private final Path folder;
    private final char[] password;
    private final Map<String, SecretKeySpec> keys = new HashMap<>();
    private final SecureRandom random = new SecureRandom();
    /** Names of the files as they were loaded from (or last saved to) disk. */
    private final Set<String> onDisk = new HashSet<>();

    QKIndexCrypt(Path folder, String password) {
        this.folder = folder;
        this.password = password.toCharArray();
    }

    static boolean isIndexFile(String name) {
        return !name.equals(LOCK_NAME) && !name.endsWith(TEMP_SUFFIX);
    }

    private SecretKeySpec key(byte[] salt) throws GeneralSecurityException {
        String id = Arrays.toString(salt);
        SecretKeySpec key = keys.get(id);
        if (key == null) {
            SecretKeyFactory factory = SecretKeyFactory.getInstance("PBKDF2WithHmacSHA256");
            byte[] raw = factory.generateSecret(new PBEKeySpec(password, salt, ITERATIONS, 128))
                             .getEncoded();
            key = new SecretKeySpec(raw, "AES");
            keys.put(id, key);
        }
        return key;
    }

    /**
     * Deciphers the folder's commit points (small files) to check the
     * password before anything is locked or loaded; nothing without an index.
     */
    void verify() throws IOException, GeneralSecurityException {
        if (!Files.isDirectory(folder))
            return;
        try (DirectoryStream<Path> files = Files.newDirectoryStream(folder, "segments*")) {
            for (Path file : files) {
                if (Files.isRegularFile(file) && isIndexFile(file.getFileName().toString()))
                    decipher(Files.readAllBytes(file));
            }
        }
    }

    /** A memory directory with the deciphered files of the folder (empty when it has none). */
    ByteBuffersDirectory load(boolean create) throws IOException, GeneralSecurityException {
        ByteBuffersDirectory memory = new ByteBuffersDirectory(NoLockFactory.INSTANCE);
        onDisk.clear();
        if (!Files.isDirectory(folder))
            return memory;
        try (DirectoryStream<Path> files = Files.newDirectoryStream(folder)) {
            for (Path file : files) {
                String name = file.getFileName().toString();
                if (!Files.isRegularFile(file) || !isIndexFile(name))
                    continue;
                if (create)
                    continue; // a new index: every old file goes at the next save
                byte[] plain = decipher(Files.readAllBytes(file));
                try (IndexOutput out = memory.createOutput(name, IOContext.DEFAULT)) {
                    out.writeBytes(plain, plain.length);
                }
                onDisk.add(name);
            }
        }
        return memory;
    }

    /**
     * Writes the files of the memory directory that are not on disk yet (the
     * commit point last), then deletes the files on disk that the index no
     * longer holds.
     */
    void save(Directory memory) throws IOException, GeneralSecurityException {
        Files.createDirectories(folder);
        byte[] salt = new byte[SALT_LEN];
        random.nextBytes(salt);
        String[] names = memory.listAll();
        Set<String> current = new HashSet<>(Arrays.asList(names));
        String[] ordered = names.clone();
        Arrays.sort(ordered, (a, b) -> Boolean.compare(a.startsWith("segments"), b.startsWith("segments")));
        for (String name : ordered) {
            if (onDisk.contains(name))
                continue; // index files are written once: the copy on disk is this one
            byte[] plain;
            try (IndexInput in = memory.openInput(name, IOContext.READONCE)) {
                long length = in.length();
                if (length > Integer.MAX_VALUE - 64)
                    throw new IOException("Index file too large for an encrypted index: " + name);
                plain = new byte[(int) length];
                in.readBytes(plain, 0, plain.length);
            }
            Path temp = folder.resolve(name + TEMP_SUFFIX);
            Files.write(temp, encipher(plain, salt));
            Files.move(temp, folder.resolve(name), StandardCopyOption.REPLACE_EXISTING,
                StandardCopyOption.ATOMIC_MOVE);
            onDisk.add(name);
        }
        try (DirectoryStream<Path> files = Files.newDirectoryStream(folder)) {
            for (Path file : files) {
                String name = file.getFileName().toString();
                if (Files.isRegularFile(file) && isIndexFile(name) && !current.contains(name)) {
                    Files.deleteIfExists(file);
                    onDisk.remove(name);
                }
            }
        }
    }

    private byte[] encipher(byte[] plain, byte[] salt) throws GeneralSecurityException {
        byte[] iv = new byte[IV_LEN];
        random.nextBytes(iv);
        Cipher cipher = Cipher.getInstance(CIPHER);
        cipher.init(Cipher.ENCRYPT_MODE, key(salt), new IvParameterSpec(iv));
        byte[] body = cipher.doFinal(plain);
        byte[] out = new byte[MAGIC.length + SALT_LEN + IV_LEN + body.length];
        System.arraycopy(MAGIC, 0, out, 0, MAGIC.length);
        System.arraycopy(salt, 0, out, MAGIC.length, SALT_LEN);
        System.arraycopy(iv, 0, out, MAGIC.length + SALT_LEN, IV_LEN);
        System.arraycopy(body, 0, out, MAGIC.length + SALT_LEN + IV_LEN, body.length);
        return out;
    }

    private byte[] decipher(byte[] stored) throws GeneralSecurityException, IOException {
        int head = MAGIC.length + SALT_LEN + IV_LEN;
        if (stored.length < head || !Arrays.equals(Arrays.copyOf(stored, MAGIC.length), MAGIC))
            throw new IOException("The index is not encrypted or its files are damaged");
        byte[] salt = Arrays.copyOfRange(stored, MAGIC.length, MAGIC.length + SALT_LEN);
        byte[] iv = Arrays.copyOfRange(stored, MAGIC.length + SALT_LEN, head);
        Cipher cipher = Cipher.getInstance(CIPHER);
        cipher.init(Cipher.DECRYPT_MODE, key(salt), new IvParameterSpec(iv));
        return cipher.doFinal(stored, head, stored.length - head);
    }
}
