package zq;

import java.io.IOException;
import java.io.StringReader;
import java.nio.charset.Charset;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.security.GeneralSecurityException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.function.Supplier;

import org.apache.lucene.analysis.Analyzer;
import org.apache.lucene.analysis.CharArraySet;
import org.apache.lucene.analysis.TokenStream;
import org.apache.lucene.analysis.standard.StandardAnalyzer;
import org.apache.lucene.analysis.tokenattributes.CharTermAttribute;
import org.apache.lucene.analysis.tokenattributes.OffsetAttribute;
import org.apache.lucene.codecs.StoredFieldsReader;
import org.apache.lucene.document.Document;
import org.apache.lucene.document.DocumentStoredFieldVisitor;
import org.apache.lucene.document.Field;
import org.apache.lucene.document.StringField;
import org.apache.lucene.document.TextField;
import org.apache.lucene.index.CodecReader;
import org.apache.lucene.index.DirectoryReader;
import org.apache.lucene.index.IndexNotFoundException;
import org.apache.lucene.index.IndexWriter;
import org.apache.lucene.index.IndexWriterConfig;
import org.apache.lucene.index.LeafReader;
import org.apache.lucene.index.LeafReaderContext;
import org.apache.lucene.index.ReaderUtil;
import org.apache.lucene.index.Term;
import org.apache.lucene.queryparser.classic.QueryParser;
import org.apache.lucene.search.BooleanClause;
import org.apache.lucene.search.IndexSearcher;
import org.apache.lucene.search.MatchAllDocsQuery;
import org.apache.lucene.search.Query;
import org.apache.lucene.search.QueryVisitor;
import org.apache.lucene.search.ScoreDoc;
import org.apache.lucene.search.TermQuery;
import org.apache.lucene.search.TopDocs;
import org.apache.lucene.store.Directory;
import org.apache.lucene.store.FSDirectory;
import org.apache.lucene.store.Lock;
import org.apache.lucene.util.BytesRef;
import org.apache.lucene.util.automaton.ByteRunAutomaton;

/**
 * The full-text index of the catalogue viewer: static methods called through
 * JNI (and by the line-command main class QKLuceneStream). Every session is
 * named by the caller's instance id. Documents carry "key" (one term),
 * "content" (analysed text, stored) and "modified" (decimal milliseconds).
 *
 * Result codes: 0 success; 3 nothing to read (the folder holds no index);
 * 10 bad arguments; 11 no session of that id; 12 the index cannot be opened
 * (locked, damaged); 13 wrong password or damaged encrypted index; 14 other
 * input/output errors.
 */
public final class QKLuceneIndex {
    public static final int OK = 0;
    public static final int NO_INDEX = 3;
    public static final int BAD_ARGUMENTS = 10;
    public static final int NO_SESSION = 11;
    public static final int CANNOT_OPEN = 12;
    public static final int BAD_PASSWORD = 13;
    public static final int IO_ERROR = 14;

    static final String KEY = "key";
    static final String CONTENT = "content";
    static final String MODIFIED = "modified";
    static final String LOCK_NAME = "write.lock";
    static final long CACHED_CHARS = 8L * 1024 * 1024;

    private static final Map<String, WriteSession> writers = new HashMap<>();
    private static final Map<String, ReadSession> readers = new HashMap<>();
    private static String lastError = "";
    private static boolean debug;
    private static final StringBuilder debugText = new StringBuilder();

    private QKLuceneIndex() {}

    // --- sessions -------------------------------------------------------------

    /** Where an index lives: a folder, or (encrypted) a memory copy of it. */
    private static class Store {
        final Path folder;
        final QKIndexCrypt crypt; // null for a plain index
        Directory directory;

        Store(Path folder, QKIndexCrypt crypt) {
            this.folder = folder;
            this.crypt = crypt;
        }

        /** After a commit: an encrypted index is written back to its folder. */
        void persist() throws IOException, GeneralSecurityException {
            if (crypt != null)
                crypt.save(directory);
        }

        void close() {
            try {
                if (directory != null)
                    directory.close();
            } catch (IOException e) {
                trace("closing directory: " + e);
            }
            directory = null;
        }
    }

    private static final class WriteSession extends Store {
        IndexWriter writer;
        Lock folderLock; // encrypted index: the lock on the folder itself

        WriteSession(Path folder, QKIndexCrypt crypt) {
            super(folder, crypt);
        }
    }

    private static final class ReadSession extends Store {
        DirectoryReader reader;
        IndexSearcher searcher;
        Query lastQuery;
        String lastField = CONTENT;
        // The contents of the documents whose keys were read last by id, by
        // key, for the words of those documents; at most CACHED_CHARS chars.
        final Map<String, String> contents = new HashMap<>();
        long contentChars;

        void forgetContents() {
            contents.clear();
            contentChars = 0;
        }

        ReadSession(Path folder, QKIndexCrypt crypt) {
            super(folder, crypt);
        }
    }

    static Analyzer newAnalyzer() {
        return new StandardAnalyzer(CharArraySet.EMPTY_SET);
    }

    private static synchronized int fail(int code, String text) {
        lastError = text;
        trace("error " + code + ": " + text);
        return code;
    }

    private static synchronized void trace(String text) {
        if (debug) {
            debugText.append(text).append('\n');
            System.err.println("zq_lucene: " + text);
        }
    }

    private static String describe(Throwable e) {
        String message = e.getMessage();
        return e.getClass().getSimpleName() + (message == null || message.isEmpty() ? "" : ": " + message);
    }

    /** The crypt of the initialization arguments, or null for a plain index. */
    private static QKIndexCrypt cryptFor(int version, Path folder, String cipher, String password) {
        if (version < 3 || cipher == null || cipher.isEmpty() || password == null || password.isEmpty())
            return null;
        return new QKIndexCrypt(folder, password);
    }

    private static int checkArguments(int version, String id, Object path, String cipher, String password) {
        if (version != 2 && version != 3)
            return fail(BAD_ARGUMENTS, "Unknown version " + version);
        if (id == null || id.isEmpty() || path == null || path.toString().isEmpty())
            return fail(BAD_ARGUMENTS, "Instance id and index path are required");
        if (version == 3 && password != null && !password.isEmpty() && !QKIndexCrypt.CIPHER.equals(cipher))
            return fail(BAD_ARGUMENTS, "Unknown cipher " + cipher);
        return OK;
    }

    private static int failure(Throwable e) {
        if (e instanceof GeneralSecurityException)
            return fail(BAD_PASSWORD, "Wrong password or damaged index (" + describe(e) + ")");
        if (e instanceof org.apache.lucene.store.LockObtainFailedException)
            return fail(CANNOT_OPEN, "The index is in use: " + describe(e));
        if (e instanceof org.apache.lucene.index.CorruptIndexException)
            return fail(CANNOT_OPEN, "The index is damaged: " + describe(e));
        return fail(IO_ERROR, describe(e));
    }

    // --- writing --------------------------------------------------------------

    public static synchronized int writeIndexInit(
        int version, String id, Object path, String cipher, String password, boolean create) {
        int check = checkArguments(version, id, path, cipher, password);
        if (check != OK)
            return check;
        if (writers.containsKey(id))
            return fail(CANNOT_OPEN, "A write session of " + id + " is open already");
        Path folder = Paths.get(path.toString());
        WriteSession session = new WriteSession(folder, cryptFor(version, folder, cipher, password));
        try {
            Files.createDirectories(folder);
            IndexWriterConfig config = new IndexWriterConfig(newAnalyzer());
            config.setOpenMode(create ? IndexWriterConfig.OpenMode.CREATE
                                      : IndexWriterConfig.OpenMode.CREATE_OR_APPEND);
            if (session.crypt != null) {
                if (!create)
                    session.crypt.verify(); // a wrong password fails before the folder is locked
                FSDirectory fs = FSDirectory.open(folder);
                session.folderLock = fs.obtainLock(LOCK_NAME);
                session.directory = session.crypt.load(create);
            } else {
                session.directory = FSDirectory.open(folder);
            }
            session.writer = new IndexWriter(session.directory, config);
        } catch (Throwable e) {
            abandon(session);
            return failure(e);
        }
        writers.put(id, session);
        trace("write session " + id + " on " + folder);
        return OK;
    }

    /** Ends a session that failed: nothing is written, every lock goes. */
    private static void abandon(WriteSession session) {
        try {
            if (session.writer != null)
                session.writer.rollback();
        } catch (Throwable e) {
            trace("rollback: " + e);
        }
        session.writer = null;
        session.close();
        releaseFolderLock(session);
    }

    private static void releaseFolderLock(WriteSession session) {
        try {
            if (session.folderLock != null)
                session.folderLock.close();
        } catch (IOException e) {
            trace("releasing lock: " + e);
        }
        session.folderLock = null;
        // Lucene leaves the released lock's file behind; its absence tells
        // watchers that the writer is done.
        try {
            Files.deleteIfExists(session.folder.resolve(LOCK_NAME));
        } catch (IOException e) {
            trace("removing write.lock: " + e);
        }
    }

    static Document newDocument(String key, String text, long modified) {
        Document document = new Document();
        document.add(new StringField(KEY, key, Field.Store.YES));
        document.add(new TextField(CONTENT, text == null ? "" : text, Field.Store.YES));
        document.add(new StringField(MODIFIED, Long.toString(modified), Field.Store.YES));
        return document;
    }

    /** Adds a text under its key (a document of the same key is replaced); null on failure. */
    public static synchronized Document writeIndexAddTextFile(
        String id, String key, String text, long modified, String unused1, String unused2) {
        WriteSession session = writers.get(id);
        if (session == null) {
            fail(NO_SESSION, "No write session " + id);
            return null;
        }
        if (key == null || key.isEmpty()) {
            fail(BAD_ARGUMENTS, "A document needs a key");
            return null;
        }
        try {
            Document document = newDocument(key, text, modified);
            session.writer.updateDocument(new Term(KEY, key), document);
            return document;
        } catch (Throwable e) {
            failure(e);
            return null;
        }
    }

    /** Adds files (read in the encoding) under their keys. */
    public static synchronized boolean writeIndexAddTextFiles(
        String id, String[] fileNames, String[] keys, String encoding) {
        if (fileNames == null || keys == null || fileNames.length != keys.length) {
            fail(BAD_ARGUMENTS, "File names and keys do not match");
            return false;
        }
        Charset charset;
        try {
            charset = Charset.forName(encoding == null || encoding.isEmpty() || encoding.equalsIgnoreCase("UTF8")
                    ? "UTF-8" : encoding);
        } catch (RuntimeException e) {
            fail(BAD_ARGUMENTS, "Unknown encoding " + encoding);
            return false;
        }
        for (int i = 0; i < fileNames.length; i++) {
            try {
                Path file = Paths.get(fileNames[i]);
                String text = new String(Files.readAllBytes(file), charset);
                long modified = Files.getLastModifiedTime(file).toMillis() / 1000 * 1000;
                if (writeIndexAddTextFile(id, keys[i], text, modified, null, null) == null)
                    return false;
            } catch (Throwable e) {
                failure(e);
                return false;
            }
        }
        return true;
    }

    public static synchronized int writeIndexOptimize(String id) {
        WriteSession session = writers.get(id);
        if (session == null)
            return fail(NO_SESSION, "No write session " + id);
        try {
            session.writer.forceMerge(1);
            return OK;
        } catch (Throwable e) {
            return failure(e);
        }
    }

    /** Commits and ends the write session; write.lock is gone afterwards. */
    public static synchronized int writeIndexClose(String id) {
        WriteSession session = writers.remove(id);
        if (session == null)
            return fail(NO_SESSION, "No write session " + id);
        try {
            session.writer.commit();
            session.writer.close();
            session.writer = null;
            session.persist();
        } catch (Throwable e) {
            abandon(session);
            return failure(e);
        }
        session.close();
        releaseFolderLock(session);
        trace("write session " + id + " closed");
        return OK;
    }

    /** Commits and ends every open write session (the line-command main at the end of its input). */
    static synchronized void closeAll() {
        for (String id : new ArrayList<>(writers.keySet()))
            writeIndexClose(id);
    }

    /** Ends every open session without committing (the line-command main on a fatal error). */
    static synchronized void abandonAll() {
        for (WriteSession session : writers.values())
            abandon(session);
        writers.clear();
    }

    // --- reading --------------------------------------------------------------

    public static synchronized int readIndexInit(
        int version, String id, Object path, String cipher, String password, int flags) {
        int check = checkArguments(version, id, path, cipher, password);
        if (check != OK)
            return check;
        if (readers.containsKey(id))
            return fail(CANNOT_OPEN, "A read session of " + id + " is open already");
        Path folder = Paths.get(path.toString());
        if (!Files.isDirectory(folder))
            return fail(NO_INDEX, "No index in " + folder);
        ReadSession session = new ReadSession(folder, cryptFor(version, folder, cipher, password));
        try {
            session.directory = session.crypt != null ? session.crypt.load(false) : FSDirectory.open(folder);
            session.reader = DirectoryReader.open(session.directory);
            session.searcher = new IndexSearcher(session.reader);
        } catch (IndexNotFoundException e) {
            session.close();
            return fail(NO_INDEX, "No index in " + folder);
        } catch (Throwable e) {
            closeReader(session);
            return failure(e);
        }
        readers.put(id, session);
        trace("read session " + id + " on " + folder);
        return OK;
    }

    private static void closeReader(ReadSession session) {
        try {
            if (session.reader != null)
                session.reader.close();
        } catch (IOException e) {
            trace("closing reader: " + e);
        }
        session.reader = null;
        session.searcher = null;
        session.close();
    }

    public static synchronized int readIndexClose(String id) {
        ReadSession session = readers.remove(id);
        if (session == null)
            return fail(NO_SESSION, "No read session " + id);
        closeReader(session);
        return OK;
    }

    private static ReadSession reader(String id) {
        ReadSession session = readers.get(id);
        if (session == null)
            fail(NO_SESSION, "No read session " + id);
        return session;
    }

    private static Query parse(ReadSession session, String query, String field) throws Exception {
        String trimmed = query == null ? "" : query.trim();
        if (trimmed.equals("*") || trimmed.equals("*:*"))
            return new MatchAllDocsQuery();
        if (KEY.equals(field) || MODIFIED.equals(field))
            return new TermQuery(new Term(field, trimmed));
        QueryParser parser = new QueryParser(field, newAnalyzer());
        parser.setAllowLeadingWildcard(true);
        parser.setDefaultOperator(QueryParser.Operator.AND);
        return parser.parse(trimmed);
    }

    private static int[] search(ReadSession session, String query, String field) throws Exception {
        Query parsed = parse(session, query, field);
        session.lastQuery = parsed;
        session.lastField = field;
        int count = Math.max(1, session.reader.maxDoc());
        TopDocs top = session.searcher.search(parsed, count);
        int[] ids = new int[top.scoreDocs.length];
        int i = 0;
        for (ScoreDoc hit : top.scoreDocs)
            ids[i++] = hit.doc;
        return ids;
    }

    public static synchronized int[] readIndexFindDocumentIds(String id, String query, String field) {
        ReadSession session = reader(id);
        if (session == null)
            return new int[0];
        try {
            return search(session, query, field);
        } catch (Throwable e) {
            failure(e);
            return new int[0];
        }
    }

    public static synchronized Document[] readIndexFindDocuments(String id, String query, String field) {
        int[] ids = readIndexFindDocumentIds(id, query, field);
        List<Document> documents = new ArrayList<>();
        for (int docId : ids) {
            Document document = readIndexGetDocumentWithId(id, docId);
            if (document != null)
                documents.add(document);
        }
        return documents.toArray(new Document[0]);
    }

    public static synchronized String[] readIndexFindDocumentKeys(String id, String query, String field) {
        int[] ids = readIndexFindDocumentIds(id, query, field);
        List<String> keys = new ArrayList<>();
        for (int docId : ids) {
            String key = readIndexGetDocumentKeyWithId(id, docId);
            if (!key.isEmpty())
                keys.add(key);
        }
        return keys.toArray(new String[0]);
    }

    public static synchronized Document readIndexGetDocumentWithId(String id, int docId) {
        ReadSession session = reader(id);
        if (session == null)
            return null;
        if (docId < 0 || docId >= session.reader.maxDoc()) {
            fail(BAD_ARGUMENTS, "No document " + docId);
            return null;
        }
        try {
            return session.searcher.doc(docId);
        } catch (Throwable e) {
            failure(e);
            return null;
        }
    }

    /**
     * The keys of the documents (an empty text where a document has none or
     * the id is wrong), each document read once: their contents are kept for
     * readIndexGetWordsAndContexts, in place of those kept before.
     */
    public static synchronized String[] readIndexGetDocumentKeysWithIds(String id, int[] docIds) {
        ReadSession session = reader(id);
        if (session == null || docIds == null)
            return new String[0];
        session.forgetContents();
        Document[] documents = readKeysAndContents(id, session, docIds);
        String[] keys = new String[docIds.length];
        for (int i = 0; i < docIds.length; i++) {
            Document document = documents[i];
            String key = document == null ? null : document.get(KEY);
            keys[i] = key == null ? "" : key;
            String content = document == null ? null : document.get(CONTENT);
            if (key != null && content != null
                && session.contentChars + content.length() <= CACHED_CHARS) {
                session.contents.put(key, content);
                session.contentChars += content.length();
            }
        }
        return keys;
    }

    /**
     * The key and content of each document (null where the id is wrong or
     * the read failed), the documents read in the order of their ids: the
     * stored documents are kept in compressed blocks, and a segment's reader
     * for sequential reads unpacks each block once for all its documents
     * rather than once for each.
     */
    private static Document[] readKeysAndContents(String id, ReadSession session, int[] docIds) {
        Document[] documents = new Document[docIds.length];
        long[] order = new long[docIds.length];
        for (int i = 0; i < docIds.length; i++)
            order[i] = ((long) docIds[i] << 32) | i;
        Arrays.sort(order);
        List<LeafReaderContext> leaves = session.reader.leaves();
        StoredFieldsReader[] sequential = new StoredFieldsReader[leaves.size()];
        for (long entry : order) {
            int at = (int) (entry & 0xffffffffL);
            int docId = docIds[at];
            if (docId < 0 || docId >= session.reader.maxDoc()) {
                fail(BAD_ARGUMENTS, "No document " + docId);
                continue;
            }
            try {
                int leafIndex = ReaderUtil.subIndex(docId, leaves);
                LeafReaderContext leaf = leaves.get(leafIndex);
                LeafReader reader = leaf.reader();
                DocumentStoredFieldVisitor visitor = new DocumentStoredFieldVisitor(KEY, CONTENT);
                if (reader instanceof CodecReader) {
                    if (sequential[leafIndex] == null)
                        sequential[leafIndex] = ((CodecReader) reader).getFieldsReader().getMergeInstance();
                    sequential[leafIndex].visitDocument(docId - leaf.docBase, visitor);
                } else {
                    reader.document(docId - leaf.docBase, visitor);
                }
                documents[at] = visitor.getDocument();
            } catch (Throwable e) {
                failure(e);
            }
        }
        return documents;
    }

    public static synchronized String readIndexGetDocumentKeyWithId(String id, int docId) {
        Document document = readIndexGetDocumentWithId(id, docId);
        String key = document == null ? null : document.get(KEY);
        return key == null ? "" : key;
    }

    public static synchronized Document readIndexGetDocumentWithKey(String id, String key) {
        ReadSession session = reader(id);
        if (session == null)
            return null;
        try {
            TopDocs top = session.searcher.search(new TermQuery(new Term(KEY, key)), 1);
            if (top.scoreDocs.length == 0)
                return null;
            return session.searcher.doc(top.scoreDocs[0].doc);
        } catch (Throwable e) {
            failure(e);
            return null;
        }
    }

    /** Removes the documents of the keys and reopens the session's view. */
    public static synchronized boolean readIndexRemoveDocuments(String id, String[] keys) {
        ReadSession session = reader(id);
        if (session == null || keys == null)
            return false;
        session.forgetContents();
        try {
            IndexWriterConfig config = new IndexWriterConfig(newAnalyzer());
            config.setOpenMode(IndexWriterConfig.OpenMode.APPEND);
            Lock folderLock = null;
            if (session.crypt != null)
                folderLock = FSDirectory.open(session.folder).obtainLock(LOCK_NAME);
            try (IndexWriter writer = new IndexWriter(session.directory, config)) {
                Term[] terms = new Term[keys.length];
                for (int i = 0; i < keys.length; i++)
                    terms[i] = new Term(KEY, keys[i]);
                writer.deleteDocuments(terms);
                writer.commit();
            } finally {
                try {
                    session.persist();
                } finally {
                    if (folderLock != null)
                        folderLock.close();
                    Files.deleteIfExists(session.folder.resolve(LOCK_NAME));
                }
            }
            DirectoryReader changed = DirectoryReader.openIfChanged(session.reader);
            if (changed != null) {
                session.reader.close();
                session.reader = changed;
                session.searcher = new IndexSearcher(changed);
            }
            return true;
        } catch (Throwable e) {
            failure(e);
            return false;
        }
    }

    // --- words and contexts -----------------------------------------------------

    /** What the last query of a session looks for in one field. */
    private static final class Matcher {
        final Set<BytesRef> terms = new HashSet<>();
        final List<ByteRunAutomaton> automata = new ArrayList<>();

        boolean matches(BytesRef term) {
            if (terms.contains(term))
                return true;
            for (ByteRunAutomaton automaton : automata) {
                if (automaton.run(term.bytes, term.offset, term.length))
                    return true;
            }
            return false;
        }

        boolean isEmpty() {
            return terms.isEmpty() && automata.isEmpty();
        }
    }

    private static Matcher matcherOf(Query query, String field) {
        Matcher matcher = new Matcher();
        if (query == null)
            return matcher;
        query.visit(new QueryVisitor() {
            @Override
            public boolean acceptField(String name) {
                return field.equals(name);
            }

            @Override
            public void consumeTerms(Query q, Term... terms) {
                for (Term term : terms)
                    matcher.terms.add(BytesRef.deepCopyOf(term.bytes()));
            }

            @Override
            public void consumeTermsMatching(Query q, String name, Supplier<ByteRunAutomaton> automaton) {
                matcher.automata.add(automaton.get());
            }

            @Override
            public QueryVisitor getSubVisitor(BooleanClause.Occur occur, Query parent) {
                return occur == BooleanClause.Occur.MUST_NOT ? QueryVisitor.EMPTY_VISITOR : this;
            }
        });
        return matcher;
    }

    /** One token of a text: its analysed term and where it stands. */
    private static final class Token {
        final BytesRef term;
        final int start;
        final int end;

        Token(BytesRef term, int start, int end) {
            this.term = term;
            this.start = start;
            this.end = end;
        }
    }

    private static List<Token> tokens(String text) throws IOException {
        try (Analyzer analyzer = newAnalyzer()) {
            return tokens(analyzer, text);
        }
    }

    private static List<Token> tokens(Analyzer analyzer, String text) throws IOException {
        List<Token> list = new ArrayList<>();
        try (TokenStream stream = analyzer.tokenStream(CONTENT, new StringReader(text))) {
            CharTermAttribute term = stream.addAttribute(CharTermAttribute.class);
            OffsetAttribute offset = stream.addAttribute(OffsetAttribute.class);
            stream.reset();
            while (stream.incrementToken())
                list.add(new Token(new BytesRef(term), offset.startOffset(), offset.endOffset()));
            stream.end();
        }
        return list;
    }

    private static String contentOf(String id, String key) {
        Document document = readIndexGetDocumentWithKey(id, key);
        String content = document == null ? null : document.get(CONTENT);
        return content == null ? "" : content;
    }

    /**
     * The words of the document that the session's last query found, in the
     * order they first stand in the text; as written in the text (asWritten)
     * or as index terms. The marks are not used for words.
     */
    public static synchronized String[] readIndexGetWords(
        String id, String key, boolean asWritten, String startMark, String endMark) {
        ReadSession session = reader(id);
        if (session == null)
            return new String[0];
        try {
            Matcher matcher = matcherOf(session.lastQuery, session.lastField);
            if (matcher.isEmpty())
                return new String[0];
            String content = contentOf(id, key);
            Set<String> words = new LinkedHashSet<>();
            for (Token token : tokens(content)) {
                if (matcher.matches(token.term))
                    words.add(asWritten ? content.substring(token.start, token.end) : token.term.utf8ToString());
            }
            return words.toArray(new String[0]);
        } catch (Throwable e) {
            failure(e);
            return new String[0];
        }
    }

    /**
     * Up to maxCount places of the word in the document: the text from
     * charsBefore characters before it to charsAfter characters behind it,
     * line breaks and runs of blanks as one blank, the word itself between the
     * marks.
     */
    public static synchronized String[] readIndexGetContexts(String id, String key, String word,
        String startMark, String endMark, int charsBefore, int charsAfter, int maxCount) {
        ReadSession session = reader(id);
        if (session == null)
            return new String[0];
        try {
            String content = contentOf(id, key);
            List<Token> wordTokens = tokens(word == null ? "" : word);
            if (wordTokens.isEmpty())
                return new String[0];
            BytesRef wanted = wordTokens.get(0).term;
            List<String> contexts = new ArrayList<>();
            for (Token token : tokens(content)) {
                if (contexts.size() >= Math.max(1, maxCount))
                    break;
                if (!token.term.equals(wanted))
                    continue;
                contexts.add(contextAt(content, token, startMark, endMark, charsBefore, charsAfter));
            }
            return contexts.toArray(new String[0]);
        } catch (Throwable e) {
            failure(e);
            return new String[0];
        }
    }

    /**
     * The found words of several documents in one call, each with its first
     * context as readIndexGetContexts gives it (empty without contexts): for
     * every key the number of its words, then word and context by turns.
     */
    public static synchronized String[] readIndexGetWordsAndContexts(String id, String[] keys,
        String startMark, String endMark, int charsBefore, int charsAfter, boolean withContexts) {
        ReadSession session = reader(id);
        if (session == null || keys == null)
            return new String[0];
        try (Analyzer analyzer = newAnalyzer()) {
            Matcher matcher = matcherOf(session.lastQuery, session.lastField);
            List<String> answer = new ArrayList<>();
            for (String key : keys) {
                if (matcher.isEmpty()) {
                    answer.add("0");
                    continue;
                }
                String kept = session.contents.get(key);
                String content = kept != null ? kept : contentOf(id, key);
                List<Token> tokens = tokens(analyzer, content);
                Set<String> words = new LinkedHashSet<>();
                for (Token token : tokens) {
                    if (matcher.matches(token.term))
                        words.add(content.substring(token.start, token.end));
                }
                answer.add(String.valueOf(words.size()));
                for (String word : words) {
                    answer.add(word);
                    answer.add(withContexts
                        ? firstContext(analyzer, content, tokens, word, startMark, endMark, charsBefore, charsAfter)
                        : "");
                }
            }
            return answer.toArray(new String[0]);
        } catch (Throwable e) {
            failure(e);
            return new String[0];
        } finally {
            session.forgetContents();
        }
    }

    private static String firstContext(Analyzer analyzer, String content, List<Token> tokens, String word,
        String startMark, String endMark, int charsBefore, int charsAfter) throws IOException {
        List<Token> wordTokens = tokens(analyzer, word);
        if (wordTokens.isEmpty())
            return "";
        BytesRef wanted = wordTokens.get(0).term;
        for (Token token : tokens) {
            if (token.term.equals(wanted))
                return contextAt(content, token, startMark, endMark, charsBefore, charsAfter);
        }
        return "";
    }

    private static String contextAt(String content, Token token, String startMark, String endMark,
        int charsBefore, int charsAfter) {
        int from = Math.max(0, token.start - Math.max(0, charsBefore));
        int to = Math.min(content.length(), token.end + Math.max(0, charsAfter));
        return squeeze(content.substring(from, token.start)) + (startMark == null ? "" : startMark)
            + content.substring(token.start, token.end) + (endMark == null ? "" : endMark)
            + squeeze(content.substring(token.end, to));
    }

    /** Each run of white space (blank, tab, line break, vertical tab, form feed) as one blank. */
    private static String squeeze(String text) {
        StringBuilder squeezed = new StringBuilder(text.length());
        boolean inRun = false;
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            boolean space = c == ' ' || c == '\t' || c == '\n' || c == 0x0B || c == '\f' || c == '\r';
            if (!space)
                squeezed.append(c);
            else if (!inRun)
                squeezed.append(' ');
            inRun = space;
        }
        return squeezed.toString();
    }

    // --- diagnostics -------------------------------------------------------------

    public static synchronized String getLastError() {
        return lastError;
    }

    public static synchronized String getDebugString() {
        return debugText.toString();
    }

    public static synchronized void setDebug(boolean on) {
        debug = on;
    }
}
