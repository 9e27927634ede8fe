import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.sql.Connection;
import java.sql.DriverManager;
import java.sql.PreparedStatement;
import java.sql.ResultSet;

// Runs one select the way the H2 driver does: the text prepared, every
// parameter bound as a string at its position. Prints the rows, one per line,
// the columns separated by tabs, SQL null as "null".
// Arguments: JDBC URL, select text, parameter values in order.
public class ZubSqlH2Bind {
    public static void main(String[] args) throws Exception {
        PrintStream out = new PrintStream(System.out, true, StandardCharsets.UTF_8);
        try (Connection connection = DriverManager.getConnection(args[0], "sa", "");
             PreparedStatement statement = connection.prepareStatement(args[1])) {
            for (int i = 2; i < args.length; i++)
                statement.setString(i - 1, args[i]);
            try (ResultSet rows = statement.executeQuery()) {
                int columns = rows.getMetaData().getColumnCount();
                StringBuilder text = new StringBuilder();
                while (rows.next()) {
                    for (int i = 1; i <= columns; i++) {
                        if (i > 1)
                            text.append('\t');
                        String value = rows.getString(i);
                        text.append(value == null ? "null" : value);
                    }
                    text.append('\n');
                }
                out.print(text);
            }
        }
    }
}
