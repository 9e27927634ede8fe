package zq;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.Reader;
import java.nio.charset.StandardCharsets;

/**
 * Writes an index on the commands that arrive on standard input and answers
 * nothing. A command is a list of UTF-8 fields joined by LF and ended by
 * CR LF; a text field is preceded by its length in UTF-16 code units, so it
 * may hold line breaks itself.
 *
 *   writeIndexInit        version, id, path, cipher, password, "true"/"false"
 *   writeIndexAddTextFile id, key, length, text, modified, (empty), (empty)
 *   writeIndexClose       id
 *
 * The process ends with 0 at the end of its input. A command that fails ends
 * it at once with the command's result code (any open session is dropped
 * without being committed), so the caller sees the failure in the exit code.
 */
public final class QKLuceneStream {
    private final Reader in;

    private QKLuceneStream(Reader in) {
        this.in = in;
    }

    /** Thrown at the end of input inside a command. */
    private static final class EndOfInput extends IOException {
        private static final long serialVersionUID = 1L;
    }

    /** A field up to its LF; the last field of a command loses the CR before it. */
    private String field(boolean last) throws IOException {
        StringBuilder text = new StringBuilder();
        int c;
        while ((c = in.read()) != -1) {
            if (c == '\n') {
                if (last && text.length() > 0 && text.charAt(text.length() - 1) == '\r')
                    text.setLength(text.length() - 1);
                return text.toString();
            }
            text.append((char) c);
        }
        throw new EndOfInput();
    }

    /** Exactly length UTF-16 code units, then the LF that ends the field. */
    private String text(int length) throws IOException {
        char[] buffer = new char[length];
        int done = 0;
        while (done < length) {
            int got = in.read(buffer, done, length - done);
            if (got < 0)
                throw new EndOfInput();
            done += got;
        }
        int end = in.read();
        if (end == -1)
            throw new EndOfInput();
        if (end != '\n')
            throw new IOException("The text field is longer than its length says");
        return new String(buffer);
    }

    /** Skips the rest of an unknown command: everything up to CR LF. */
    private void skipCommand() throws IOException {
        int previous = 0;
        int c;
        while ((c = in.read()) != -1) {
            if (previous == '\r' && c == '\n')
                return;
            previous = c;
        }
    }

    private static void die(int code, String text) {
        System.err.println("zq_lucene: " + text);
        QKLuceneIndex.abandonAll();
        System.exit(code == 0 ? 1 : code);
    }

    private void run() throws IOException {
        while (true) {
            String command;
            try {
                command = field(false);
            } catch (EndOfInput e) {
                return; // input closed between commands
            }
            switch (command) {
                case "writeIndexInit": {
                    int version = Integer.parseInt(field(false).trim());
                    String id = field(false);
                    String path = field(false);
                    String cipher = field(false);
                    String password = field(false);
                    boolean create = Boolean.parseBoolean(field(true).trim());
                    int result = QKLuceneIndex.writeIndexInit(version, id, path, cipher, password, create);
                    if (result != QKLuceneIndex.OK)
                        die(result, QKLuceneIndex.getLastError());
                    break;
                }
                case "writeIndexAddTextFile": {
                    String id = field(false);
                    String key = field(false);
                    int length = Integer.parseInt(field(false).trim());
                    String text = text(length);
                    String modifiedText = field(false).trim();
                    field(false);
                    field(true);
                    long modified = modifiedText.isEmpty() ? 0 : Long.parseLong(modifiedText);
                    if (QKLuceneIndex.writeIndexAddTextFile(id, key, text, modified, null, null) == null)
                        die(QKLuceneIndex.IO_ERROR, QKLuceneIndex.getLastError());
                    break;
                }
                case "writeIndexClose": {
                    int result = QKLuceneIndex.writeIndexClose(field(true));
                    if (result != QKLuceneIndex.OK)
                        die(result, QKLuceneIndex.getLastError());
                    break;
                }
                default:
                    System.err.println("zq_lucene: unknown command " + command);
                    skipCommand();
                    break;
            }
        }
    }

    public static void main(String[] args) {
        Reader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        try {
            new QKLuceneStream(in).run();
        } catch (EndOfInput e) {
            die(QKLuceneIndex.BAD_ARGUMENTS, "input ended inside a command");
        } catch (IOException | RuntimeException e) {
            die(QKLuceneIndex.BAD_ARGUMENTS, "bad command: " + e);
        }
        // End of input: sessions still open are committed, as a close would.
        QKLuceneIndex.closeAll();
        System.exit(0);
    }
}
