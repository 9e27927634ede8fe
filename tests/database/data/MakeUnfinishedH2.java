// Writes unfinished/ZQData.mv.db: a catalogue whose writing process ended
// without closing it (as a killed program leaves it). H2 opens such a file
// only for writing, which finishes it; for reading it answers "The database
// is read only". Run: java -cp /usr/share/java/h2.jar MakeUnfinishedH2.java
import java.sql.Connection;
import java.sql.DriverManager;
import java.sql.Statement;

public class MakeUnfinishedH2 {
    public static void main(String[] args) throws Exception {
        Connection c = DriverManager.getConnection("jdbc:h2:split:./unfinished/ZQData", "qk", "zq");
        Statement s = c.createStatement();
        s.execute("create table LEFTOVER(A int)");
        c.setAutoCommit(false);
        for (int i = 0; i < 1000; i++)
            s.execute("insert into LEFTOVER values(" + i + ")");
        Runtime.getRuntime().halt(0);
    }
}
