package zq;

import java.sql.ResultSet;
import java.sql.SQLException;

/**
 * Reads rows of a JDBC result in bulk for the program's database bridge, so
 * that one call into the VM brings the texts of many cells instead of one.
 * The program defines this class itself in the VM it runs in.
 */
public final class QKJdbcRows {
    private QKJdbcRows() {
    }

    /** The layout's head: rows read, whether the cursor went past the last row, the first row's number. */
    public static final int HEAD = 3;

    /**
     * Reads the current row and the rows after it, at most maxRows, each
     * column i (from 0) whose read[i] is set with getString(i + 1), exactly
     * as a caller asking cell by cell would. Answers the texts one after
     * the other; layout (HEAD + maxRows * read.length values) receives the
     * rows read, 1 when the cursor stepped past the last row (else it stays
     * on the last row read), the number of the first row read, then per row
     * and column the length of the cell's text, -1 for SQL NULL and for a
     * column that is not read.
     */
    public static String readRows(ResultSet result, boolean[] read, int maxRows, int[] layout)
            throws SQLException {
        final int columns = read.length;
        final StringBuilder texts = new StringBuilder(maxRows * columns * 8);
        layout[2] = result.getRow();
        int rows = 0;
        int at = HEAD;
        boolean ended = false;
        while (true) {
            for (int c = 0; c < columns; ++c) {
                String text = read[c] ? result.getString(c + 1) : null;
                if (text == null) {
                    layout[at++] = -1;
                } else {
                    layout[at++] = text.length();
                    texts.append(text);
                }
            }
            ++rows;
            if (rows >= maxRows) {
                break;
            }
            if (!result.next()) {
                ended = true;
                break;
            }
        }
        layout[0] = rows;
        layout[1] = ended ? 1 : 0;
        return texts.toString();
    }
}
